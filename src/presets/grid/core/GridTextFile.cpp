/*
 * Writes the grid's text as comma-separated lines and reads such text back into a table, which
 * only then replaces the grid. Load reads the bytes through AtomicFile, bounded by kMaxBytes.
 * Parse checks them and splits them into a Table whose rows are cut or padded to the heading
 * line's width. Apply rebuilds the grid's columns, rows, texts and heights from that table. Save
 * writes Format's output in one AtomicFile::Write.
 */
#include "presets/grid/core/GridTextFile.h"

#include <algorithm>

#include "platform/AtomicFile.h"
#include "presets/grid/core/GridCore.h"

namespace {

bool NeedsQuotes(const std::string& s) { return s.find_first_of(",\"\r\n") != std::string::npos; }

// A quoted field doubles its quotes: a"b is written as "a""b".
void AppendField(std::string& out, const std::string& s) {
  if (!NeedsQuotes(s)) {
    out += s;
    return;
  }
  out += '"';
  for (char ch : s) {
    if (ch == '"') out += '"';
    out += ch;
  }
  out += '"';
}

// The lead byte gives the sequence length and its payload bits, and each following byte must have
// the form 10xxxxxx. For example, C0 80 decodes to 0, which is below 0x80 for a two-byte form, so
// it is rejected as overlong.
bool IsUtf8(std::string_view s) {
  size_t i = 0;
  const size_t n = s.size();
  while (i < n) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
      ++i;
      continue;
    }
    int len;
    uint32_t cp;
    if ((b & 0xE0) == 0xC0) len = 2, cp = b & 0x1F;
    else if ((b & 0xF0) == 0xE0) len = 3, cp = b & 0x0F;
    else if ((b & 0xF8) == 0xF0) len = 4, cp = b & 0x07;
    else return false;
    // A sequence cut off by the end of the text is rejected.
    if (n - i < static_cast<size_t>(len)) return false;
    for (int k = 1; k < len; ++k) {
      const auto c = static_cast<unsigned char>(s[i + k]);
      if ((c & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (c & 0x3F);
    }
    // Overlong forms, surrogates and values past the last code point.
    if ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) ||
        (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
      return false;
    i += len;
  }
  return true;
}

}  // namespace

// Every row is written, row 0 included, and each one ends with '\n', the last one too.
std::string GridTextFile::Format(const GridCore& grid) {
  std::string out;
  for (int r = 0; r < grid.GetRowCount(); ++r) {
    for (int c = 0; c < grid.GetColumnCount(); ++c) {
      if (c > 0) out += ',';
      AppendField(out, grid.GetItemText(r, c));
    }
    out += '\n';
  }
  return out;
}

// The table is cleared first, but an error can leave it holding the lines parsed before the error.
GridFileError GridTextFile::Parse(std::string_view s, Table& table) {
  table.clear();
  if (s.size() > kMaxBytes) return GridFileError::kTooLarge;
  if (s.substr(0, 3) == "\xEF\xBB\xBF") s.remove_prefix(3);
  if (s.find('\0') != std::string_view::npos || !IsUtf8(s)) return GridFileError::kNotText;
  size_t columns = 0;  // set by the heading line
  size_t cells = 0;
  size_t i = 0;
  const size_t n = s.size();
  // Sized once: growing them line by line touched about three times the
  // memory the table keeps, and fresh pages are what a large load pays for.
  table.reserve(std::min<size_t>(static_cast<size_t>(std::count(s.begin(), s.end(), '\n')) + 1, kMaxCells + 1));
  while (i < n) {
    std::vector<std::string> line;
    // The heading line reserves nothing, because its width is not yet known.
    line.reserve(table.empty() ? 0 : columns);
    std::string field;
    bool lineEnded = false;
    const auto endField = [&]() -> bool {
      // Fields past the heading line's width are dropped as they come, so a
      // line of commas cannot fill the memory.
      if (table.empty() || line.size() < columns) line.push_back(std::move(field));
      field.clear();
      // Returns false only while the heading line is read and has grown past kMaxColumns; later
      // lines drop their extra fields silently.
      return !table.empty() || line.size() <= kMaxColumns;
    };
    while (i < n && !lineEnded) {
      // A quote opens a quoted field only at the start of a field. Text after the closing quote
      // joins the same field, so "ab"c reads as abc.
      if (s[i] == '"' && field.empty()) {
        // A quoted field: up to the closing quote, doubled quotes kept once.
        ++i;
        bool closed = false;
        while (i < n) {
          if (s[i] == '"') {
            if (i + 1 < n && s[i + 1] == '"') {
              field += '"';
              i += 2;
              continue;
            }
            ++i;
            closed = true;
            break;
          }
          field += s[i++];
        }
        // A quote still open at the end of the text makes the file kNotText.
        if (!closed) return GridFileError::kNotText;
        continue;
      }
      const char ch = s[i];
      if (ch == ',') {
        ++i;
        if (!endField()) return GridFileError::kTooLarge;
      } else if (ch == '\n' || (ch == '\r' && i + 1 < n && s[i + 1] == '\n')) {
        i += ch == '\r' ? 2 : 1;
        lineEnded = true;
      } else {
        field += ch;
        ++i;
      }
    }
    // Ends the line's last field. A file that ends with '\n' adds no empty line, because the outer
    // loop stops at the end of the text.
    if (!endField()) return GridFileError::kTooLarge;
    if (table.empty()) columns = line.size();
    // For example, with 3 headings the line "a" becomes {"a", "", ""}.
    line.resize(columns);
    cells += columns;
    // The count includes the heading line, so 1,000 lines of 100 columns make exactly 100,000
    // cells and are accepted.
    if (cells > kMaxCells) return GridFileError::kTooLarge;
    table.push_back(std::move(line));
  }
  return GridFileError::kNone;
}

GridFileError GridTextFile::Save(const GridCore& grid, const std::string& path) {
  return AtomicFile::Write(path, Format(grid)) ? GridFileError::kNone : GridFileError::kCannotSave;
}

GridFileError GridTextFile::Load(const std::string& path, GridCore& grid) {
  AtomicFile::ReadStatus status{};
  const auto bytes = AtomicFile::Read(path, kMaxBytes, &status);
  // A read that failed for being too large maps to kTooLarge; every other read failure maps to
  // kCannotOpen.
  if (!bytes) return status == AtomicFile::ReadStatus::kTooLarge ? GridFileError::kTooLarge : GridFileError::kCannotOpen;
  Table table;
  const GridFileError e =
      Parse(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), table);
  if (e != GridFileError::kNone) return e;
  // Reached only when Parse succeeds, so a bad file leaves the grid unchanged.
  Apply(table, grid);
  return GridFileError::kNone;
}

void GridTextFile::Apply(const Table& table, GridCore& grid) {
  grid.DeleteAllItems();
  if (table.empty()) return;
  constexpr uint32_t kCentred = 0x25;  // centred, vertically centred, one line
  for (const std::string& heading : table[0]) grid.InsertColumn(heading, kCentred, -1);
  // The row count includes heading row 0, which is why the data rows start at 1.
  grid.SetRowCount(static_cast<int>(table.size()));
  for (size_t r = 1; r < table.size(); ++r) {
    const int row = static_cast<int>(r);
    for (size_t c = 0; c < table[r].size(); ++c) {
      grid.SetItemFormat(row, static_cast<int>(c), kCentred);
      grid.SetItemText(row, static_cast<int>(c), table[r][c]);
    }
    // Each row's height is set from the measured text of its first cell, or from an empty string
    // when the row has no cells.
    grid.SetRowHeight(row, grid.MeasureText(table[r].empty() ? std::string() : table[r][0], true).cy);
  }
  grid.AutoSizeColumns();
}
