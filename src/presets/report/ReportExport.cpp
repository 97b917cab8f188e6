#include "presets/report/ReportExport.h"

#include <sys/stat.h>
#include <xlsxwriter.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include "logic/Prompts.h"
#include "platform/AtomicFile.h"
#include "presets/report/core/FilePath.h"
#include "presets/report/core/PrintTable.h"
#include "res/core/StringTable.h"

namespace reportexport {

namespace {
constexpr const char* kExtension = ".xlsx";
// The box of a failed write: type 0 (OK) with the export's code per language.
constexpr int kFailCodeEnglish = -3;
constexpr int kFailCodeChinese = -2;

std::string Text(int id, bool chinese) { return std::string(CStringTable::Text(id, chinese)); }
}  // namespace

bool WriteWorkbook(const IPrintTable& table, const std::string& path, std::string* error) {
  lxw_workbook* book = workbook_new(path.c_str());
  if (!book) {
    if (error) *error = "cannot create the workbook";
    return false;
  }
  lxw_worksheet* sheet = workbook_add_worksheet(book, kSheetName);
  lxw_error err = sheet ? LXW_NO_ERROR : LXW_ERROR_MEMORY_MALLOC_FAILED;
  auto put = [&](int row, int column, const std::string& text) {
    // An empty text is no cell at all.
    if (err != LXW_NO_ERROR || text.empty()) return;
    err = worksheet_write_string(sheet, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column), text.c_str(),
                                 nullptr);
  };
  const int columns = table.ColumnCount();
  for (int c = 0; c < columns; ++c) put(0, c, table.Title(c));
  for (int r = 0; r < table.RowCount(); ++r)
    for (int c = 0; c < columns; ++c) put(r + 1, c, table.Cell(r, c));
  const lxw_error closed = workbook_close(book);
  if (err == LXW_NO_ERROR) err = closed;
  if (err != LXW_NO_ERROR && error) *error = lxw_strerror(err);
  return err == LXW_NO_ERROR;
}

Result Export(const IPrintTable& table, IPrompts& prompts, const std::string& startDir, int graphMode,
              bool chinese) {
  if (graphMode != 1 && graphMode != 2) return Result::kSkipped;
  if (table.RowCount() <= 0) return Result::kSkipped;

  const std::string folder = filepath::Join(startDir, "MusicFile/Kelbo");
  QDir().mkpath(QString::fromStdString(folder));
  FileRequest request;
  request.save = true;
  request.title = Text(strid::kReportExport, chinese);
  request.folder = folder;
  request.fileName = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss")).toStdString() + kExtension;
  request.filter = Text(strid::kReportExportFilter, chinese);
  request.defaultSuffix = "xlsx";
  std::string path = prompts.ChooseFile(request);
  if (path.empty()) return Result::kCancelled;
  if (!filepath::HasExtension(path, kExtension)) {
    path += kExtension;
    // The dialog asked about the name as typed, not about this one.
    if (QFileInfo::exists(QString::fromStdString(path)) &&
        prompts.MessageBox(CStringTable::Text(TextRef{strid::kMsgBoxReplaceFile, {path}}, chinese),
                           prompt::kTypeYesNo, 0) != prompt::kYes)
      return Result::kCancelled;
  }

  const QString target = QString::fromStdString(path);
  std::string error;
  bool ok = false;
  {
    // A name of our own in the target's folder, so the rename stays on one
    // file system and never half-replaces the target.
    QTemporaryFile temp(QFileInfo(target).absolutePath() + QStringLiteral("/.export-XXXXXX.xlsx"));
    if (!temp.open()) {
      error = temp.errorString().toStdString();
    } else {
      const std::string tempPath = temp.fileName().toStdString();
      temp.close();
      ok = WriteWorkbook(table, tempPath, &error);
      if (ok) {
        // The temporary name is private; the report is an ordinary file: a
        // replaced one keeps its mode, a new one follows the umask.
        struct stat st {};
        const unsigned mode =
            ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : AtomicFile::ModeForNewFile();
        ::chmod(tempPath.c_str(), mode);
        ok = std::rename(tempPath.c_str(), path.c_str()) == 0;
        if (ok)
          temp.setAutoRemove(false);
        else
          error = std::strerror(errno);
      }
    }
  }
  if (ok) return Result::kWritten;
  prompts.MessageBox(CStringTable::Text(TextRef{strid::kReportExportFailed, {path, error}}, chinese), prompt::kTypeOk,
                     chinese ? kFailCodeChinese : kFailCodeEnglish);
  return Result::kFailed;
}

}  // namespace reportexport
