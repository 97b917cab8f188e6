// The cell colours of the colour list: entries of (row, column, text colour,
// background colour) in the order they were added. The last entry for a cell
// wins. Deleting a row drops its entries and moves the entries of later rows
// up one, so every row keeps its own colours.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CellColourTable {
 public:
  using Colour = uint32_t;  // 0x00BBGGRR
  struct Entry {
    int row = -1;
    int col = -1;
    Colour text = 0;
    Colour back = 0;
  };

  void Add(int row, int col, Colour text, Colour back) { m_entries.push_back({row, col, text, back}); }
  void Clear() { m_entries.clear(); }
  // The colours of a cell, or the defaults when no entry names it.
  void Lookup(int row, int col, Colour& text, Colour& back) const;
  // A row was deleted from the list.
  void RowDeleted(int row);
  size_t Size() const { return m_entries.size(); }

 private:
  std::vector<Entry> m_entries;
};
