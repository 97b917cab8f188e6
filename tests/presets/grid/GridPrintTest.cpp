// Printing the grid into a PDF through a scripted print dialog, read back
// with the poppler tools: every row once, the headings, the header and the
// footer on every page.
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

#include "model/ProcessState.h"
#include "presets/grid/GridCtrl.h"
#include "support/Shots.h"
#include "support/core/ScriptedPrompts.h"

namespace {

// Answers the print dialog with a fixed request and a fixed clock, so the printed date is known in
// advance; asked counts how often the dialog was called.
struct ScriptedPrint : IGridPrintPrompt {
  GridPrintRequest answer;
  int asked = 0;
  GridPrintRequest ChoosePrinter() override {
    ++asked;
    return answer;
  }
  std::time_t Now() const override { return 1700000000; }
};

// Returns the tool's standard output, or an empty string if it has not finished within 60 seconds.
QString RunTool(const QString& tool, const QStringList& args) {
  QProcess p;
  p.start(tool, args);
  if (!p.waitForFinished(60000)) return {};
  return QString::fromUtf8(p.readAllStandardOutput());
}

// The fixture skips its tests when pdftotext is missing; pdfinfo and pdftoppm are run without a
// check.
bool HaveTools() { return !QStandardPaths::findExecutable("pdftotext").isEmpty(); }

struct GridPrintTest : ::testing::Test {
  QTemporaryDir dir;
  QWidget parent;
  // Owned by parent, whose window title has to appear on every printed page.
  CGridCtrl* g = new CGridCtrl(&parent);
  ScriptedPrint print;
  ScriptedPrompts prompts;
  void SetUp() override {
    if (!HaveTools()) GTEST_SKIP() << "poppler-utils missing (scripts/setup installs them)";
    parent.setWindowTitle("Grid test");
    parent.resize(400, 300);
    g->resize(400, 300);
    g->SetColumnCount(2);
    // A heading row plus 60 rows named R01 to R60, each 24 high, so that more than one page is
    // needed.
    g->SetRowCount(61);
    g->SetFixedRowCount(1);
    g->SetFixedColumnCount(1);
    g->OnSetFont({"Arial", 16, 400, false});
    g->SetColumnWidth(0, 60);
    g->SetColumnWidth(1, 200);
    for (int r = 0; r < 61; ++r) g->SetRowHeight(r, 24);
    g->SetItemText(0, 0, "No.");
    g->SetItemText(0, 1, "Name");
    for (int r = 1; r <= 60; ++r) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "R%02d", r);
      g->SetItemText(r, 1, buf);
    }
    g->SetPrintPrompt(&print);
    g->SetPrompts(&prompts);
    print.answer.ok = true;
    print.answer.pdfPath = dir.filePath("grid.pdf").toStdString();
  }
  void TearDown() override { g_Chinese = 0; }
  // Page count from PrintLayout for the paint rectangle of a high-resolution PDF printer, compared
  // with what pdfinfo reports.
  int ExpectedPages() const {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QRect paper = printer.pageLayout().paintRectPixels(printer.resolution());
    return static_cast<int>(g->PrintLayout(paper.width(), paper.height()).pages.size());
  }
  QString Page(int k) const {
    return RunTool("pdftotext", {"-f", QString::number(k), "-l", QString::number(k), "-layout",
                             QString::fromStdString(print.answer.pdfPath), "-"});
  }
};

// Every page must carry its Page k of n text, the column heading, the fixed text, the window title
// and the date formatted from the scripted time. Across all pages each row name appears exactly
// once, so no row is lost or repeated at a page break.
TEST_F(GridPrintTest, EveryRowOnceWithHeaderHeadingsAndFooterOnEveryPage) {
  ASSERT_TRUE(g->Print());
  const int n = ExpectedPages();
  ASSERT_GT(n, 1);
  const QString info = RunTool("pdfinfo", {QString::fromStdString(print.answer.pdfPath)});
  EXPECT_TRUE(info.contains(QRegularExpression(QString("Pages:\\s+%1\\b").arg(n)))) << info.toStdString();
  const QString date = QString::fromLocal8Bit(GridPrintDate(1700000000).c_str());
  QString all;
  for (int k = 1; k <= n; ++k) {
    const QString text = Page(k);
    all += text;
    EXPECT_TRUE(text.contains(QString("Page %1 of %2").arg(k).arg(n))) << k;
    EXPECT_TRUE(text.contains("Name")) << k;
    EXPECT_TRUE(text.contains("Quorvantelmix")) << k;
    EXPECT_TRUE(text.contains("Grid test")) << k;
    // simplified on both sides absorbs the spacing and line breaks that pdftotext puts into the
    // date.
    EXPECT_TRUE(text.simplified().contains(date.simplified())) << k << " " << date.toStdString();
  }
  for (int r = 1; r <= 60; ++r) {
    const QString name = QString("R%1").arg(r, 2, 10, QChar('0'));
    EXPECT_EQ(all.count(name), 1) << name.toStdString();
  }
  const QString png = dir.filePath("page");
  RunTool("pdftoppm", {"-png", "-r", "60", "-f", "1", "-l", "1", "-singlefile",
                   QString::fromStdString(print.answer.pdfPath), png});
  QPixmap shot(png + ".png");
  ASSERT_FALSE(shot.isNull());
  shots::Save(shot, "presets_grid_print_page1");
}

// A cancelled dialog returns false and writes no file. A grid with only its heading row still
// prints one page and shows no message box.
TEST_F(GridPrintTest, NoScrollingRowsIsOnePageAndCancelWritesNothing) {
  print.answer.ok = false;
  EXPECT_FALSE(g->Print());
  EXPECT_FALSE(QFile::exists(QString::fromStdString(print.answer.pdfPath)));
  print.answer.ok = true;
  g->SetRowCount(1);
  ASSERT_TRUE(g->Print());
  const QString info = RunTool("pdfinfo", {QString::fromStdString(print.answer.pdfPath)});
  EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+1\\b"))) << info.toStdString();
  EXPECT_TRUE(Page(1).contains("Page 1 of 1"));
  EXPECT_TRUE(prompts.boxes.empty());
}

TEST_F(GridPrintTest, ChineseFooterAndTitle) {
  g_Chinese = 1;
  parent.setWindowTitle("网格");
  g->SetRowCount(3);
  ASSERT_TRUE(g->Print());
  const QString text = Page(1);
  EXPECT_TRUE(text.contains("网格")) << text.toStdString();
  EXPECT_TRUE(text.contains("第 1 页，共 1 页")) << text.toStdString();
}

// An unwritable path makes Print return false after exactly one message box.
TEST_F(GridPrintTest, AFileThatCannotBeWrittenFailsWithItsMessage) {
  print.answer.pdfPath = "/nonexistent-folder/grid.pdf";
  EXPECT_FALSE(g->Print());
  ASSERT_EQ(prompts.boxes.size(), 1u);
  EXPECT_EQ(prompts.boxes[0].text, "Printing failed.");
}

}  // namespace
