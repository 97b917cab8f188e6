// The machine-preset dialog's grid as the dialog builds it: 7 rows, 2
// columns, one fixed row and column, column 1 262 wide, single-row
// selection, not editable, centred single-line cells, row 1 selected, the
// blue grid lines, then the six slot numbers and names and the focus on
// (1, 1).
#pragma once

#include <string>

#include "presets/grid/core/GridCore.h"

inline void SetUpPresetGrid(GridCore& g, const GridLogFont& font,
                            const char* const names[6] = nullptr) {
  g.SetRowCount(7);
  g.SetFixedRowCount(1);
  g.SetColumnCount(2);
  g.SetFixedColumnCount(1);
  g.SetColumnWidth(1, 262);
  g.SetRowResize(false);
  g.SetSingleRowSelection(true);
  g.SetEditable(false);
  for (int r = 0; r < 7; ++r)
    for (int c = 0; c < 2; ++c) {
      GridItem item;
      item.row = r;
      item.col = c;
      item.mask = gridmask::kText | gridmask::kFormat;
      item.format = 0x8025;
      g.SetItem(&item);
    }
  g.SetSelectedRange(1, 0, 1, g.GetColumnCount() - 1);
  g.EnsureVisible(1, 0);
  g.SetGridColor(0xFF9933);
  g.OnSetFont(font);
  for (int n = 1; n <= 6; ++n) {
    g.SetItemText(n, 1, names ? names[n - 1] : "Preset " + std::to_string(n));
    g.SetItemText(n, 0, std::to_string(n));
  }
  g.SetItemText(0, 0, "No.");
  g.SetItemText(0, 1, "Preset");
  g.SetFocusCell(1, 1);
}
