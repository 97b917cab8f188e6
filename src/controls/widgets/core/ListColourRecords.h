// The colour records of the self-drawn list: background and text colour per
// column and per cell, kept in the order they were given. The first record
// that matches wins, so a second colour for the same column changes nothing.
// The cell lists hold one cell each after SetCell: giving a cell a colour
// forgets every other cell's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

class ListColourRecords {
 public:
  using Colour = uint32_t;  // 0x00BBGGRR
  struct Record {
    int row = -1;  // -1 in column records
    int col = 0;
    Colour colour = 0;
  };

  // Appends a record; an earlier one of the same column keeps winning.
  void AddColumn(int col, Colour c) { m_columns.push_back({-1, col, c}); }
  // Appends one cell record.
  void AddCell(int col, int row, Colour c) { m_cells.push_back({row, col, c}); }
  // Empties the cell records, then adds one.
  void SetCell(int col, int row, Colour c) {
    m_cells.clear();
    AddCell(col, row, c);
  }
  void Clear() {
    m_columns.clear();
    m_cells.clear();
  }

  std::optional<Colour> FindColumn(int col) const;
  std::optional<Colour> FindCell(int col, int row) const;
  size_t CellCount() const { return m_cells.size(); }
  size_t ColumnCount() const { return m_columns.size(); }

 private:
  std::vector<Record> m_columns;
  std::vector<Record> m_cells;
};
