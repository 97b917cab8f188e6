// One value per cell of a list, the cell colours of the colour lists: any
// number of cells hold a value at once, setting a cell replaces that cell's
// value only, and erasing one leaves every other cell's. Rows deleted from or
// inserted into the list move the values of the rows below with them, so
// every row keeps its own.
//
// Threads: UI thread only, like the lists that own it.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <utility>

template <typename Value>
class CellMap {
 public:
  void Set(int row, int col, const Value& v) { m_cells[{row, col}] = v; }
  // True when the cell had a value.
  bool Erase(int row, int col) { return m_cells.erase({row, col}) != 0; }
  std::optional<Value> Find(int row, int col) const {
    const auto it = m_cells.find({row, col});
    if (it == m_cells.end()) return std::nullopt;
    return it->second;
  }
  // The row's values go; those of later rows move up one.
  void RowDeleted(int row) { Shift(row, -1); }
  // A row came in at `row`: the values from there on move down one.
  void RowInserted(int row) { Shift(row, +1); }
  void Clear() { m_cells.clear(); }
  size_t Size() const { return m_cells.size(); }

 private:
  void Shift(int row, int by) {
    std::map<std::pair<int, int>, Value> moved;
    for (const auto& [key, v] : m_cells) {
      if (key.first < row)
        moved.emplace(key, v);
      else if (by > 0)
        moved.emplace(std::pair{key.first + by, key.second}, v);
      else if (key.first > row)
        moved.emplace(std::pair{key.first + by, key.second}, v);
    }
    m_cells = std::move(moved);
  }

  std::map<std::pair<int, int>, Value> m_cells;  // (row, column) -> value
};
