// What the list printer and the spreadsheet export read of a table: column
// titles, widths and alignments, and the cell texts, all UTF-8. The report
// model implements it; a test can hand in any small table.
#pragma once

#include <string>

class IPrintTable {
 public:
  enum class Align { kLeft, kRight, kCentre };

  virtual ~IPrintTable() = default;
  virtual int ColumnCount() const = 0;
  virtual int RowCount() const = 0;
  virtual std::string Title(int column) const = 0;
  virtual int Width(int column) const = 0;
  virtual Align Alignment(int column) const = 0;
  // Empty outside the table.
  virtual std::string Cell(int row, int column) const = 0;
};
