// The colour records of the self-drawn list: background and text colour per
// column and per cell. Each column and each cell holds at most one colour of
// its own, and any number of them hold one at once: setting one replaces
// only its own colour, clearing a cell leaves every other cell's, and a cell
// without a colour shows its column's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>

#include "controls/widgets/core/CellMap.h"

class ListColourRecords {
 public:
  using Colour = uint32_t;  // 0x00BBGGRR

  void SetColumn(int col, Colour c) { m_columns[col] = c; }
  void SetCell(int col, int row, Colour c) { m_cells.Set(row, col, c); }
  // Drops the cell's own colour; the column's shows again.
  void ClearCell(int col, int row) { m_cells.Erase(row, col); }
  void RowDeleted(int row) { m_cells.RowDeleted(row); }
  void RowInserted(int row) { m_cells.RowInserted(row); }
  void ClearCells() { m_cells.Clear(); }
  void Clear() {
    m_columns.clear();
    m_cells.Clear();
  }

  std::optional<Colour> FindColumn(int col) const;
  std::optional<Colour> FindCell(int col, int row) const { return m_cells.Find(row, col); }
  size_t CellCount() const { return m_cells.Size(); }
  size_t ColumnCount() const { return m_columns.size(); }

 private:
  std::map<int, Colour> m_columns;
  CellMap<Colour> m_cells;
};
