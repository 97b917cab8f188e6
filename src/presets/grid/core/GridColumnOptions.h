// The option lists of an option-list grid: a column with a list accepts only
// one of its texts in its scrolling rows. A second list for a column
// replaces the first, so what the installer is offered is what is checked.
#pragma once

#include <string>
#include <vector>

class GridColumnOptions {
 public:
  // Gives `column` the list; false for a fixed column.
  bool Set(int column, int fixedColumns, std::vector<std::string> options);
  // The column's list, or null when it has none.
  const std::vector<std::string>* Find(int column) const;
  // Whether `text` may stand in (row, column): no list, a fixed row, or an
  // exact (case-sensitive) match.
  bool Passes(int row, int column, int fixedRows, const std::string& text) const;
  void Clear() { m_entries.clear(); }

 private:
  struct Entry {
    int column;
    std::vector<std::string> options;
  };
  std::vector<Entry> m_entries;
};
