/*
 * Finds a column's own colour; nullopt when none was set.
 */
#include "controls/widgets/core/ListColourRecords.h"

std::optional<ListColourRecords::Colour> ListColourRecords::FindColumn(int col) const {
  const auto it = m_columns.find(col);
  if (it == m_columns.end()) return std::nullopt;
  return it->second;
}
