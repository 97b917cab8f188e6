// The cell colours of the colour list: a text and a background colour per
// cell. Setting a cell again replaces its colours; any number of cells hold
// their own at once. Deleting a row drops its colours and moves those of
// later rows up one, inserting one moves them down, so every row keeps its
// own colours.
#pragma once

#include <cstddef>
#include <cstdint>

#include "controls/widgets/core/CellMap.h"

class CellColourTable {
 public:
  using Colour = uint32_t;  // 0x00BBGGRR

  void Add(int row, int col, Colour text, Colour back) { m_cells.Set(row, col, {text, back}); }
  void Clear() { m_cells.Clear(); }
  // The colours of a cell, or the defaults when it has none of its own.
  void Lookup(int row, int col, Colour& text, Colour& back) const;
  // A row was deleted from or inserted into the list.
  void RowDeleted(int row) { m_cells.RowDeleted(row); }
  void RowInserted(int row) { m_cells.RowInserted(row); }
  size_t Size() const { return m_cells.Size(); }

 private:
  struct Pair {
    Colour text = 0;
    Colour back = 0;
  };
  CellMap<Pair> m_cells;
};
