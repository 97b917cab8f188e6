// The spreadsheet export read back with openpyxl: the sheet, the titles and
// every cell as text, and what happens to the target file on each path.
#include "presets/report/ReportExport.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <chrono>
#include <csignal>

#include "ReportFixture.h"
#include "model/GlobalObjects.h"
#include "presets/report/core/ReportModel.h"
#include "support/core/ScriptedPrompts.h"

namespace {

// Each sheet's name and its cells as [row][column] texts, null for no cell,
// with the Python type name of every value that is not text.
const char* kReadBack = R"(
import json, sys, openpyxl
book = openpyxl.load_workbook(sys.argv[1])
out = {}
for ws in book.worksheets:
    rows = []
    for row in ws.iter_rows():
        rows.append([None if c.value is None else (c.value if isinstance(c.value, str) else "<%s>" % type(c.value).__name__) for c in row])
    out[ws.title] = rows
print(json.dumps(out))
)";

// If Python or openpyxl fails, Run returns empty text, the parse gives an empty object, and later
// assertions fail instead of crashing.
QJsonObject ReadBack(const QString& path) {
  const QString json = report_fixture::Run(report_fixture::Python(), {QStringLiteral("-c"), QString::fromLatin1(kReadBack), path});
  return QJsonDocument::fromJson(json.toUtf8()).object();
}

// A small table with texts that must pass unchanged.
class TextTable : public IPrintTable {
 public:
  int ColumnCount() const override { return 3; }
  int RowCount() const override { return 2; }
  // The third title is empty, so its header cell must come back as no value.
  std::string Title(int c) const override { return c == 0 ? "Args" : c == 1 ? "CH1" : ""; }
  int Width(int) const override { return 80; }
  Align Alignment(int) const override { return Align::kCentre; }
  std::string Cell(int r, int c) const override {
    // CJK text, an apostrophe, digits that must stay text, and empty cells that must stay empty.
    static const char* const cells[2][3] = {{"均衡1类型", "it's", "50"}, {"", "x", ""}};
    return cells[r][c];
  }
};

class ReportExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    report_fixture::LoadTree(tree);
    // Graph mode 0 skips the export, so every test starts in mode 1.
    g_GraphMode = 1;
  }
  std::string Folder() const { return dir.path().toStdString() + "/MusicFile/Kelbo"; }
  reportexport::Result Export(const IPrintTable& table, bool chinese = false) {
    // The temporary directory is the base, so the export folder is dir/MusicFile/Kelbo.
    return reportexport::Export(table, prompts, dir.path().toStdString(), g_GraphMode, chinese);
  }
  // A file in the export folder holding `bytes`; returns its path.
  QString Existing(const char* name, const QByteArray& bytes) const {
    // The folder is made first so the file can be created; the path is returned even if the write
    // fails.
    QDir().mkpath(QString::fromStdString(Folder()));
    const QString path = QString::fromStdString(Folder()) + QLatin1Char('/') + QLatin1String(name);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
    return path;
  }
  static QByteArray Bytes(const QString& path) {
    QFile f(path);
    // An unreadable file gives an empty array, which differs from any expected contents.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  QTemporaryDir dir;
  CKTV_Data tree;
  ScriptedPrompts prompts;
};

}  // namespace

TEST_F(ReportExportTest, EveryCellReadsBackAsItsText) {
  const report::ReportTable table(tree, false);
  const std::string path = Folder() + "/tuning.xlsx";
  prompts.files.push_back(path);
  const auto start = std::chrono::steady_clock::now();
  // The whole report table is written to the scripted path, and the request must be a save with
  // the Excel title and filter in the export folder.
  ASSERT_EQ(Export(table), reportexport::Result::kWritten);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  EXPECT_LT(ms.count(), 2000);  // the bench holds the real bound

  ASSERT_EQ(prompts.fileRequests.size(), 1u);
  const FileRequest& request = prompts.fileRequests[0];
  EXPECT_TRUE(request.save);
  EXPECT_EQ(request.title, "Export Excel");
  EXPECT_EQ(request.filter, "Excel(*.xlsx)");
  EXPECT_EQ(request.folder, Folder());
  // The suggested file name is 14 digits followed by .xlsx.
  EXPECT_TRUE(QString::fromStdString(request.fileName).contains(QRegularExpression(QStringLiteral("^\\d{14}\\.xlsx$"))));

  const QJsonObject book = ReadBack(QString::fromStdString(path));
  ASSERT_EQ(book.keys(), QStringList{QStringLiteral("Kelbo")});
  const QJsonArray rows = book.value(QStringLiteral("Kelbo")).toArray();
  // Row 0 holds the titles, so the sheet has one more row than the table.
  ASSERT_EQ(rows.size(), table.RowCount() + 1);
  for (int r = 0; r <= table.RowCount(); ++r) {
    const QJsonArray row = rows[r].toArray();
    for (int c = 0; c < table.ColumnCount(); ++c) {
      const std::string want = r == 0 ? table.Title(c) : table.Cell(r - 1, c);
      // A column past the end of the read row counts as no value, like an empty cell.
      const QJsonValue got = c < row.size() ? row[c] : QJsonValue();
      if (want.empty())
        EXPECT_TRUE(got.isNull() || got.isUndefined()) << r << "," << c;
      else
        EXPECT_EQ(got.toString().toStdString(), want) << r << "," << c;
    }
  }
}

// A name without an extension gets .xlsx added, "50" stays a string, and empty cells, title or
// body, come back as null.
TEST_F(ReportExportTest, TextsStayTextAndANameGetsItsExtension) {
  prompts.files.push_back(Folder() + "/plain");
  ASSERT_EQ(Export(TextTable()), reportexport::Result::kWritten);
  const QString path = QString::fromStdString(Folder() + "/plain.xlsx");
  ASSERT_TRUE(QFileInfo::exists(path));
  const QJsonArray rows = ReadBack(path).value(QStringLiteral("Kelbo")).toArray();
  ASSERT_EQ(rows.size(), 3);
  EXPECT_EQ(rows[0].toArray()[0].toString(), QStringLiteral("Args"));
  EXPECT_TRUE(rows[0].toArray()[2].isNull());
  EXPECT_EQ(rows[1].toArray()[0].toString(), QString::fromUtf8("均衡1类型"));
  EXPECT_EQ(rows[1].toArray()[1].toString(), QStringLiteral("it's"));
  EXPECT_EQ(rows[1].toArray()[2].toString(), QStringLiteral("50"));  // text, not a number
  EXPECT_TRUE(rows[2].toArray()[0].isNull());
}

TEST_F(ReportExportTest, AnExistingFileIsReplaced) {
  const QString path = Existing("old.xlsx", "not a workbook");
  prompts.files.push_back(path.toStdString());
  ASSERT_EQ(Export(TextTable()), reportexport::Result::kWritten);
  EXPECT_EQ(ReadBack(path).keys(), QStringList{QStringLiteral("Kelbo")});
  // Hidden files are counted too, so any temporary file left beside the report would fail this.
  EXPECT_EQ(QDir(QString::fromStdString(Folder())).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

// A new report is an ordinary new file (0666 less the umask); a replaced one
// keeps the mode its owner gave it.
TEST_F(ReportExportTest, ANewReportFollowsTheUmaskAndAReplacedOneKeepsItsMode) {
  // Under umask 077 a new file gets 0666 & ~077 = 0600; the replaced file is chmod 0640 under
  // umask 022, which for a new file would give 0644, so 0640 proves its mode was kept.
  const mode_t old = ::umask(077);
  prompts.files.push_back(Folder() + "/strict.xlsx");
  EXPECT_EQ(Export(TextTable()), reportexport::Result::kWritten);
  ::umask(022);
  const QString kept = Existing("kept.xlsx", "old");
  ASSERT_EQ(::chmod(kept.toLocal8Bit().constData(), 0640), 0);
  prompts.files.push_back(kept.toStdString());
  EXPECT_EQ(Export(TextTable()), reportexport::Result::kWritten);
  ::umask(old);
  struct stat st {};
  ASSERT_EQ(::stat((Folder() + "/strict.xlsx").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  ASSERT_EQ(::stat(kept.toLocal8Bit().constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// "named" becomes "named.xlsx", which exists, so a Yes/No box comes first: No cancels and keeps
// "keep", Yes overwrites.
TEST_F(ReportExportTest, AnAddedExtensionThatNamesAnExistingFileAsksFirst) {
  const QString path = Existing("named.xlsx", "keep");
  for (int answer : {prompt::kNo, prompt::kYes}) {
    prompts.files.push_back(Folder() + "/named");
    prompts.boxAnswers.push_back(answer);
    EXPECT_EQ(Export(TextTable()),
              answer == prompt::kYes ? reportexport::Result::kWritten : reportexport::Result::kCancelled);
    EXPECT_EQ(Bytes(path) == "keep", answer == prompt::kNo);
  }
  ASSERT_EQ(prompts.boxes.size(), 2u);
  EXPECT_EQ(prompts.boxes[0].type, prompt::kTypeYesNo);
}

TEST_F(ReportExportTest, AFailedWriteKeepsTheOldFileAndSaysSo) {
  const QByteArray old(4096, 'k');
  const QString path = Existing("kept.xlsx", old);
  const report::ReportTable table(tree, true);
  prompts.files.push_back(path.toStdString());
  // Files may grow to 1 kB only: the workbook cannot be finished.
  rlimit before{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
  // SIGXFSZ would kill the process when the size limit is hit; ignoring it turns that into a
  // failed write the export has to report.
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = before;
  small.rlim_cur = 1024;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const reportexport::Result result = Export(table, true);
  // Limit and handler are restored before the checks, so a failed ASSERT cannot leave them in
  // place.
  setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_EQ(result, reportexport::Result::kFailed);
  // The 4096-byte original is intact and no second file remains, so the failed write left the
  // target untouched.
  EXPECT_EQ(Bytes(path), old);
  EXPECT_EQ(QDir(QString::fromStdString(Folder())).entryList(QDir::Files | QDir::Hidden).size(), 1);
  ASSERT_EQ(prompts.boxes.size(), 1u);
  EXPECT_EQ(prompts.boxes[0].type, 0);
  EXPECT_EQ(prompts.boxes[0].code, -2);
  // The error box has type 0 and code -2, and its text names the target file.
  EXPECT_NE(prompts.boxes[0].text.find("kept.xlsx"), std::string::npos);
}

// With no scripted file the chooser counts as cancelled; a table with no rows and graph mode 0 are
// both skipped without asking, even with a file scripted, and nothing is written.
TEST_F(ReportExportTest, CancelEmptyOrGraphModeZeroWriteNothing) {
  const report::ReportTable table(tree, false);
  EXPECT_EQ(Export(table), reportexport::Result::kCancelled);  // no file scripted
  EXPECT_EQ(prompts.fileRequests.size(), 1u);

  struct NoRows : TextTable {
    int RowCount() const override { return 0; }
  } empty;
  EXPECT_EQ(Export(empty), reportexport::Result::kSkipped);
  g_GraphMode = 0;
  prompts.files.push_back(Folder() + "/never.xlsx");
  EXPECT_EQ(Export(table), reportexport::Result::kSkipped);
  EXPECT_EQ(prompts.fileRequests.size(), 1u);
  EXPECT_TRUE(prompts.boxes.empty());
  EXPECT_TRUE(QDir(QString::fromStdString(Folder())).entryList(QDir::Files | QDir::Hidden).isEmpty());
}
