#include "controls/widgets/core/CellColourTable.h"

#include <algorithm>

void CellColourTable::Lookup(int row, int col, Colour& text, Colour& back) const {
  for (const Entry& e : m_entries)
    if (e.row == row && e.col == col) {
      text = e.text;
      back = e.back;
    }
}

void CellColourTable::RowDeleted(int row) {
  std::erase_if(m_entries, [row](const Entry& e) { return e.row == row; });
  for (Entry& e : m_entries)
    if (e.row > row) --e.row;
}
