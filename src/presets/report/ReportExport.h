// Writes a table to a spreadsheet file the installer names: one sheet
// "Kelbo", the column titles in row 1, then the rows, every cell as text.
// The file is written beside its target and renamed over it only when the
// whole workbook closed cleanly, so a failed export leaves the old file.
#pragma once

#include <string>

class IPrintTable;
class IPrompts;

namespace reportexport {

enum class Result { kSkipped, kCancelled, kWritten, kFailed };

inline constexpr const char* kSheetName = "Kelbo";

// Writes the table to `path` (replacing it); on failure `error` says why.
bool WriteWorkbook(const IPrintTable& table, const std::string& path, std::string* error);

// The Export button: only in graph modes 1 and 2 and for a table with rows;
// asks for the file in <startDir>/MusicFile/Kelbo and writes it, telling the
// installer when the write fails.
Result Export(const IPrintTable& table, IPrompts& prompts, const std::string& startDir, int graphMode,
              bool chinese);

}  // namespace reportexport
