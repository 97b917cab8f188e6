/*
 * Keeps per-column option lists in insertion order and checks texts against them by linear search.
 */
#include "presets/grid/core/GridColumnOptions.h"

#include <algorithm>

bool GridColumnOptions::Set(int column, int fixedColumns, std::vector<std::string> options) {
  // Negative or fixed columns are refused; an existing entry is replaced in place.
  if (column < fixedColumns || column < 0) return false;
  for (Entry& e : m_entries)
    if (e.column == column) {
      e.options = std::move(options);
      return true;
    }
  m_entries.push_back({column, std::move(options)});
  return true;
}

const std::vector<std::string>* GridColumnOptions::Find(int column) const {
  for (const Entry& e : m_entries)
    if (e.column == column) return &e.options;
  return nullptr;
}

bool GridColumnOptions::Passes(int row, int column, int fixedRows, const std::string& text) const {
  const std::vector<std::string>* options = Find(column);
  // Columns without a list and the fixed heading rows accept any text.
  if (!options || row < fixedRows) return true;
  return std::find(options->begin(), options->end(), text) != options->end();
}
