// Printing the report to a PDF file through a scripted print prompt, read
// back with the poppler tools.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "ReportFixture.h"
#include "ScriptedReportPrompts.h"
#include "presets/report/ListCtrlPrint.h"
#include "presets/report/core/ReportModel.h"
#include "support/Shots.h"



namespace {

class ReportPrintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    report_fixture::LoadTree(tree);
  }
  QString Pdf() const { return dir.path() + QStringLiteral("/report.pdf"); }
  // Runs a print job of the table to the PDF file.
  bool PrintTable(const IPrintTable& table, CListCtrlPrint& job) {
    // The job keeps only a pointer to the table, so the table must outlive Print; %1 and %2 in the
    // page format take the page number and the page count.
    job.m_pList = &table;
    job.m_strHeading = QStringLiteral("Report\nPreset A");
    job.m_strFooter = QStringLiteral("Quorvantelmix 2026-12-12");
    job.m_strPageFormat = QStringLiteral("Page %1 of %2");
    return job.Print();
  }

  QTemporaryDir dir;
  CKTV_Data tree;
  ScriptedReportPrompts prompts;
};

// A table of one column and `rows` rows.
class SmallTable : public IPrintTable {
 public:
  explicit SmallTable(int rows) : m_rows(rows) {}
  int ColumnCount() const override { return 1; }
  int RowCount() const override { return m_rows; }
  std::string Title(int) const override { return "T"; }
  int Width(int) const override { return 10; }
  Align Alignment(int) const override { return Align::kLeft; }
  // Every cell is "x"; only the row count matters to these tests.
  std::string Cell(int, int) const override { return "x"; }

 private:
  int m_rows;
};

}  // namespace

// Landscape report with one scripted print answer; the page count is rows over rows per page,
// rounded up, so 200 rows at 50 per page give (200 + 49) / 50 = 4.
TEST_F(ReportPrintTest, PrintsEveryPageWithTitlesAndNumbers) {
  const report::ReportTable table(tree, false);
  prompts.prints.push_back({"", Pdf().toStdString(), 0, 0});
  CListCtrlPrint job(prompts);
  job.m_bLandscape = true;
  ASSERT_TRUE(PrintTable(table, job));
  ASSERT_EQ(prompts.asked.size(), 1u);
  const int pages = job.PageCount();
  ASSERT_GT(pages, 1);
  EXPECT_EQ(pages, (table.RowCount() + job.RowsPerPage() - 1) / job.RowsPerPage());

  // pdfinfo must report the same page count as the job.
  const QString info = report_fixture::Run(QStringLiteral("pdfinfo"), {Pdf()});
  EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(pages)))) << info.toStdString();
  EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Title:\\s+senza nome\\n")))) << info.toStdString();

  QString all;
  for (int p = 1; p <= pages; ++p) {
    const QString text =
        report_fixture::Run(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(p), QStringLiteral("-l"),
                                         QString::number(p), QStringLiteral("-layout"), Pdf(), QStringLiteral("-")});
    // Each page carries its own "Page p of n" line and repeats the column titles.
    EXPECT_TRUE(text.contains(QStringLiteral("Page %1 of %2").arg(p).arg(pages))) << p;
    for (const char* title : {"Args", "CH1", "CH6", "OUT1", "OUT12"}) EXPECT_TRUE(text.contains(title)) << p << title;
    all += text;
  }
  EXPECT_TRUE(all.contains(QStringLiteral("-12.5dB")));
  EXPECT_TRUE(all.contains(QStringLiteral("EQ31 Q")));

  // Page 1 is rendered at 90 dpi into one PNG named after this prefix for the screenshot.
  const QString prefix = dir.path() + QStringLiteral("/page");
  report_fixture::Run(QStringLiteral("pdftoppm"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
                                   QStringLiteral("-r"), QStringLiteral("90"), QStringLiteral("-png"),
                                   QStringLiteral("-singlefile"), Pdf(), prefix});
  const QImage page1(prefix + QStringLiteral(".png"));
  ASSERT_FALSE(page1.isNull());
  shots::Save(QPixmap::fromImage(page1), QStringLiteral("report_print_page1"));
}

TEST_F(ReportPrintTest, NothingToPrintOrCancelledWritesNothing) {
  const SmallTable empty(0);
  CListCtrlPrint job(prompts);
  prompts.prints.push_back({"", Pdf().toStdString(), 0, 0});
  // An empty table fails before the print question is ever asked.
  EXPECT_FALSE(PrintTable(empty, job));
  EXPECT_TRUE(prompts.asked.empty());

  prompts.prints.clear();
  const SmallTable one(1);
  CListCtrlPrint cancelled(prompts);
  // With no scripted answer the print question is cancelled: it is asked once and no PDF appears.
  EXPECT_FALSE(PrintTable(one, cancelled));
  EXPECT_EQ(prompts.asked.size(), 1u);
  EXPECT_FALSE(QFileInfo::exists(Pdf()));
}

// Three rows fit on one page, so the requested range 1 to 9 is clamped and the PDF has a single
// page.
TEST_F(ReportPrintTest, PageRangeIsClampedToTheDocument) {
  const SmallTable rows(3);
  prompts.prints.push_back({"", Pdf().toStdString(), 1, 9});
  CListCtrlPrint job(prompts);
  ASSERT_TRUE(PrintTable(rows, job));
  EXPECT_EQ(job.PageCount(), 1);
  const QString info = report_fixture::Run(QStringLiteral("pdfinfo"), {Pdf()});
  EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n")))) << info.toStdString();
}
