// The grid's table as a text file of comma-separated values, UTF-8: the
// heading line is row 0, then one line per further row, so a saved table
// loads back equal. A field with a comma, a quote or a line break is written
// in double quotes with its quotes doubled. Lines end with "\n" ("\r\n" is
// read too); a leading byte-order mark is skipped. A save replaces the file
// whole or not at all; a load reads the whole file first and changes the grid
// only when every line has been understood. Files are untrusted: size,
// columns and cells are bounded, and only a regular file is read.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class GridCore;

enum class GridFileError {
  kNone,
  kCannotOpen,  // missing, unreadable, or not a regular file
  kTooLarge,
  kNotText,     // not UTF-8, a zero byte or a quote left open
  kCannotSave,
};

class GridTextFile {
 public:
  static constexpr size_t kMaxBytes = 16u << 20;
  static constexpr size_t kMaxColumns = 1024;
  static constexpr size_t kMaxCells = 100000;

  using Table = std::vector<std::vector<std::string>>;

  static std::string Format(const GridCore& grid);
  // Every line cut or padded to the heading line's width.
  static GridFileError Parse(std::string_view bytes, Table& table);
  static GridFileError Save(const GridCore& grid, const std::string& path);
  static GridFileError Load(const std::string& path, GridCore& grid);
  // Replaces the grid's table by `table` (row 0 the headings).
  static void Apply(const Table& table, GridCore& grid);
};
