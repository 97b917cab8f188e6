#include "controls/widgets/core/ListColourRecords.h"

std::optional<ListColourRecords::Colour> ListColourRecords::FindColumn(int col) const {
  for (const Record& r : m_columns)
    if (r.col == col) return r.colour;
  return std::nullopt;
}

std::optional<ListColourRecords::Colour> ListColourRecords::FindCell(int col, int row) const {
  for (const Record& r : m_cells)
    if (r.col == col && r.row == row) return r.colour;
  return std::nullopt;
}
