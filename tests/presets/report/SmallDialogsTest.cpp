// The file dialog wrapper over scripted prompts, the one-button notice and
// the save question.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "ScriptedReportPrompts.h"
#include "controls/widgets/TransparentStatic.h"
#include "model/ProcessState.h"
#include "presets/report/FileDialogST.h"
#include "presets/report/SaveData_Dlg.h"
#include "presets/report/WarnDlg.h"
#include "support/ShotSheet.h"
#include "support/core/ScriptedPrompts.h"

namespace {
// Each dialog built in these tests takes both scripted sources: single files come from
// prompts.files, while selection lists, folders and the log of folder questions live in the second
// source.
struct FileDialogSTTest : ::testing::Test {
  ScriptedPrompts prompts;
  ScriptedReportPrompts more;
};
}  // namespace

// Built with false as its first argument, the dialog records its request as a save request. The
// chosen path "/data/a.xls" splits into name "a", extension ".xls" (dot kept) and folder "/data/"
// (trailing slash kept). The drive part is empty because the path has no drive.
TEST_F(FileDialogSTTest, SplitsTheChosenPath) {
  prompts.files.push_back("/data/a.xls");
  CFileDialogST dlg(prompts, more, false, "xls", "a.xls", 0, "Excel(*.xls)");
  dlg.SetInitialFolder("/data");
  ASSERT_EQ(dlg.DoModal(), prompt::kOk);
  ASSERT_EQ(prompts.fileRequests.size(), 1u);
  EXPECT_TRUE(prompts.fileRequests[0].save);
  EXPECT_EQ(prompts.fileRequests[0].folder, "/data");
  EXPECT_EQ(dlg.GetPathName(), "/data/a.xls");
  EXPECT_EQ(dlg.GetFileName(), "a.xls");
  EXPECT_EQ(dlg.GetNamePart(), "a");
  EXPECT_EQ(dlg.GetExtensionPart(), ".xls");
  EXPECT_EQ(dlg.GetFolderPart(), "/data/");
  EXPECT_EQ(dlg.GetDrivePart(), "");
}

// A walk over a single selection must yield the same list as a multi-select with one file. This
// holds whether the answer came from a file list or a single file.
TEST_F(FileDialogSTTest, WalksTheSelection) {
  struct Case {
    unsigned flags;
    std::vector<std::string> chosen;
  } cases[] = {{CFileDialogST::kAllowMultiSelect, {"/data/a.xls", "/data/b.xls"}},
               {CFileDialogST::kAllowMultiSelect, {"/data/a.xls"}},
               {0, {"/data/a.xls"}}};
  for (const Case& c : cases) {
    // Which scripted queue answers depends on the flag. A multi-select dialog takes its paths from
    // more.fileLists, and a plain one takes them from prompts.files.
    if (c.flags & CFileDialogST::kAllowMultiSelect)
      more.fileLists.push_back(c.chosen);
    else
      prompts.files.push_back(c.chosen[0]);
    CFileDialogST dlg(prompts, more, true, "", "", c.flags);
    ASSERT_EQ(dlg.DoModal(), prompt::kOk);
    std::vector<std::string> walked;
    // GetNextPathName returns the path at pos and moves pos on. The loop ends once pos becomes
    // kNoPosition, so one chosen file gives exactly one iteration.
    for (int pos = dlg.GetStartPosition(); pos != CFileDialogST::kNoPosition;) walked.push_back(dlg.GetNextPathName(pos));
    EXPECT_EQ(walked, c.chosen);
  }
}

// Nothing is queued here, so DoModal answers cancel, leaving no start position and an empty path.
TEST_F(FileDialogSTTest, CancelAndFolder) {
  CFileDialogST dlg(prompts, more, true);
  EXPECT_EQ(dlg.DoModal(), prompt::kCancel);
  EXPECT_EQ(dlg.GetStartPosition(), CFileDialogST::kNoPosition);
  EXPECT_EQ(dlg.GetPathName(), "");
  // A cancelled folder question is still logged in more.asked. Each log entry reads "folder
  // <title> <start>", so an empty start folder leaves a trailing space.
  EXPECT_EQ(dlg.BrowseForFolder("Pick", "/data"), prompt::kCancel);
  more.folders.push_back("/music");
  EXPECT_EQ(dlg.BrowseForFolder("Pick", ""), prompt::kOk);
  EXPECT_EQ(dlg.GetSelectedFolder(), "/music");
  EXPECT_EQ(more.asked, (std::vector<std::string>{"folder Pick /data", "folder Pick "}));
}

TEST(SaveData_Dlg, AnswersAsAMessageBox) {
  enum class End { Yes, No, Cancel, Esc, Close };
  struct Case {
    End how;
    int answer;
    int result;
  } cases[] = {{End::Yes, 6, 1}, {End::No, 7, 2}, {End::Cancel, 2, 2}, {End::Esc, 2, 2}, {End::Close, 2, 2}};
  for (const Case& c : cases) {
    // A fresh dialog for each case, so no answer carries over between cases.
    CSaveData_Dlg dlg;
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    // Before any button is pressed, Answer reads 1.
    EXPECT_EQ(dlg.Answer(), 1);
    switch (c.how) {
      case End::Yes: QTest::mouseClick(dlg.YesButton(), Qt::LeftButton); break;
      case End::No: QTest::mouseClick(dlg.NoButton(), Qt::LeftButton); break;
      case End::Cancel: QTest::mouseClick(dlg.CancelButton(), Qt::LeftButton); break;
      case End::Esc: QTest::keyClick(&dlg, Qt::Key_Escape); break;
      case End::Close: dlg.close(); break;
    }
    EXPECT_EQ(dlg.Answer(), c.answer);
    EXPECT_EQ(dlg.result(), c.result);
    // Every way of ending the dialog hides it.
    EXPECT_FALSE(dlg.isVisible());
  }
}

TEST(SmallDialogs, TextsInBothLanguages) {
  // The sheet collects pictures of every dialog shown below. It writes them out only when Save
  // runs at the end.
  ShotSheet sheet(QStringLiteral("report_small_dialogs"), 2, 1);
  struct Case {
    bool chinese;
    const char* caption;
    const char* question;
    const char* yes;
    const char* quit;
  } cases[] = {{false, "Prompting", "Whether to save the current Presets file?", "YES", "Quit"},
               {true, "提示", "是否保存当前预置文件?", "是", "退出"}};
  for (const Case& c : cases) {
    // The global language switch is set before each dialog is built, then the built texts are
    // compared with that language's row.
    g_Chinese = c.chinese;
    CSaveData_Dlg save;
    save.show();
    EXPECT_EQ(save.windowTitle(), QString::fromUtf8(c.caption));
    EXPECT_EQ(save.Question()->text(), QString::fromUtf8(c.question));
    EXPECT_EQ(save.YesButton()->text(), QString::fromUtf8(c.yes));
    sheet.Add(save.windowTitle(), &save);

    CWarnDlg warn;
    warn.m_strMessage = c.chinese ? QStringLiteral("") : QStringLiteral("The device is not connected.");
    warn.show();
    // The warning's caption is the same in both languages. Only its button text follows the
    // switch.
    EXPECT_EQ(warn.windowTitle(), QStringLiteral("Tarvex Software"));
    EXPECT_EQ(warn.OkButton()->text(), QString::fromUtf8(c.quit));
    // The message label shows whatever was assigned to m_strMessage before the dialog was shown.
    EXPECT_EQ(warn.MessageLabel()->text(), warn.m_strMessage);
    sheet.Add(warn.windowTitle(), &warn);
  }
  sheet.Save();
}

TEST(WarnDlg, ButtonIsOkAndEscCancels) {
  for (bool esc : {false, true}) {
    CWarnDlg dlg;
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    // With no message assigned, the label starts empty.
    EXPECT_EQ(dlg.MessageLabel()->text(), QString());
    if (esc)
      QTest::keyClick(&dlg, Qt::Key_Escape);
    else
      QTest::mouseClick(dlg.OkButton(), Qt::LeftButton);
    // Clicking the only button gives result 1, and Escape gives 2.
    EXPECT_EQ(dlg.result(), esc ? 2 : 1);
  }
}
