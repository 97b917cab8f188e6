/*
 * Looks up a cell's colours, leaving the caller's text and back untouched when the cell has none.
 */
#include "controls/widgets/core/CellColourTable.h"

void CellColourTable::Lookup(int row, int col, Colour& text, Colour& back) const {
  if (const auto p = m_cells.Find(row, col)) {
    text = p->text;
    back = p->back;
  }
}
