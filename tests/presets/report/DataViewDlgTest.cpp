/*
 * Tests the report dialog built over the tree that report_fixture loads, with its prompts scripted
 * so no real window asks anything. It checks the titles and buttons in each language and that the
 * visible list matches the dialog's Table cell by cell. It also checks that header widths cannot
 * be dragged and that Export asks for a file in the MusicFile/Kelbo folder under the base path it
 * was given. "/nonexistent" is passed as the base where export is not exercised.
 */
#include "presets/report/DataViewDlg.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QFileInfo>
#include <QTest>

#include "ReportFixture.h"
#include "ScriptedReportPrompts.h"
#include "model/ProcessState.h"
#include "support/Shots.h"
#include "support/WidgetTestUtil.h"
#include "support/core/ScriptedPrompts.h"

namespace {

class DataViewDlgTest : public ::testing::Test {
 protected:
  // Each test gets a freshly loaded tree with the fixture's distinct output values.
  void SetUp() override { report_fixture::LoadTree(tree); }

  CKTV_Data tree;
  ScriptedPrompts prompts;
  ScriptedReportPrompts reportPrompts;
};

// Returns the first row whose column-0 text equals label, skipping rows with no item, or -1 when
// none match.
int RowOf(QTableWidget* list, const QString& label) {
  for (int r = 0; r < list->rowCount(); ++r)
    if (list->item(r, 0) && list->item(r, 0)->text() == label) return r;
  return -1;
}

}  // namespace

TEST_F(DataViewDlgTest, OpensFilledInEitherLanguage) {
  struct Case {
    bool chinese;
    const char* title;
    const char* print;
    const char* exportText;
    const char* out12;
    const char* gainLabel;
  } cases[] = {{false, "Report", "Print", "Export Excel", "OUT12", "Gain"},
               {true, "报表", "打印", "导出Excel", "输出12", "增益"}};
  for (const Case& c : cases) {
    // Set before the dialog is built, so its texts come out in that language.
    g_Chinese = c.chinese;
    CDataViewDlg dlg(&tree, prompts, reportPrompts, "/nonexistent");
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    QTableWidget* list = dlg.List();
    EXPECT_EQ(dlg.windowTitle(), QString::fromUtf8(c.title));
    EXPECT_EQ(dlg.PrintButton()->text(), QString::fromUtf8(c.print));
    EXPECT_EQ(dlg.ExportButton()->text(), QString::fromUtf8(c.exportText));
    ASSERT_EQ(list->columnCount(), 19);
    EXPECT_EQ(list->rowCount(), dlg.Table().RowCount());
    EXPECT_GT(list->rowCount(), 31 * 6);
    // Columns are Args, CH1 to CH6, then OUT1 to OUT12, 1 + 6 + 12 = 19, so column 18 is OUT12 and
    // column 7 is OUT1.
    EXPECT_EQ(list->horizontalHeaderItem(18)->text(), QString::fromUtf8(c.out12));
    const int gain = RowOf(list, QString::fromUtf8(c.gainLabel));
    ASSERT_GE(gain, 0);
    // Column 7 is output 0, whose gain LoadTree set, shown here as -12.5dB.
    EXPECT_EQ(list->item(gain, 7)->text(), QStringLiteral("-12.5dB"));
    // Every cell of the list is the table's cell.
    for (int r = 0; r < list->rowCount(); ++r)
      for (int col = 0; col < 19; ++col) {
        const QTableWidgetItem* item = list->item(r, col);
        // A missing item compares as an empty string, and ASSERT stops at the first mismatch
        // instead of flooding the log.
        ASSERT_EQ(item ? item->text().toStdString() : std::string(), dlg.Table().Cell(r, col));
      }
    EXPECT_EQ(list->palette().color(QPalette::Base), QColor(247, 247, 255));
    EXPECT_EQ(list->palette().color(QPalette::Text), QColor(0, 0, 255));
    EXPECT_TRUE(list->showGrid());
    EXPECT_EQ(list->selectionBehavior(), QAbstractItemView::SelectRows);
    shots::Save(&dlg, c.chinese ? QStringLiteral("report_dialog_zh") : QStringLiteral("report_dialog_en"));
  }
}

TEST_F(DataViewDlgTest, DraggingAHeaderDividerChangesNoWidth) {
  CDataViewDlg dlg(&tree, prompts, reportPrompts, "/nonexistent");
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
  QHeaderView* header = dlg.List()->horizontalHeader();
  // The last pixel of section 0 is its right divider; a 60-pixel drag right from there leaves
  // sections 0, 1 and 3 at 110, 90 and 80.
  const int divider = header->sectionViewportPosition(0) + header->sectionSize(0) - 1;
  const QPoint from(divider, header->height() / 2);
  QWidget* vp = header->viewport();
  QTest::mousePress(vp, Qt::LeftButton, {}, from);
  wt::Move(vp, from + QPoint(60, 0), Qt::LeftButton);
  QTest::mouseRelease(vp, Qt::LeftButton, {}, from + QPoint(60, 0));
  EXPECT_EQ(header->sectionSize(0), 110);
  EXPECT_EQ(header->sectionSize(1), 90);
  EXPECT_EQ(header->sectionSize(3), 80);
}

TEST_F(DataViewDlgTest, ExportButtonAsksForTheFileInTheKelboFolder) {
  QTemporaryDir dir;
  // Export is skipped in graph mode 0, so mode 1 is needed for the file request to happen.
  g_GraphMode = 1;
  CDataViewDlg dlg(&tree, prompts, reportPrompts, dir.path().toStdString());
  dlg.show();
  QTest::mouseClick(dlg.ExportButton(), Qt::LeftButton);
  ASSERT_EQ(prompts.fileRequests.size(), 1u);
  EXPECT_EQ(prompts.fileRequests[0].folder, dir.path().toStdString() + "/MusicFile/Kelbo");
  // The folder is created under the temporary base when the export is asked for.
  EXPECT_TRUE(QFileInfo(dir.path() + QStringLiteral("/MusicFile/Kelbo")).isDir());
}
