// The reset-map and left/right link questions: their answers from each
// button, Escape and the close box, their texts in both languages, and
// their pictures.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "controls/widgets/ButtonRadio.h"
#include "controls/widgets/TransparentStatic.h"
#include "pages/output/All_Link_Dlg.h"
#include "pages/output/ReMap_Dlg.h"
#include "res/Language.h"
#include "support/Shots.h"

namespace {

// Runs the dialog modally and presses Escape once its loop runs.
template <class Dlg>
int ExecWithEscape(Dlg& d) {
  QTimer::singleShot(0, &d, [&d] { QTest::keyClick(&d, Qt::Key_Escape); });
  return d.exec();
}

TEST(ReMapDlgTest, ButtonsGiveTheirChoices) {
  language::Apply(false);
  struct Case { int id; int choice; int result; };
  // Each case pairs a button id with the choice and the dialog result it must give.
  const Case cases[] = {{1, CReMap_Dlg::kClear, QDialog::Accepted},
                        {CReMap_Dlg::kIdDefault, CReMap_Dlg::kDefault, QDialog::Accepted},
                        {2, CReMap_Dlg::kCancelled, QDialog::Rejected}};
  for (const Case& c : cases) {
    // A fresh dialog for each case, since every click ends the dialog it lands on.
    CReMap_Dlg d;
    d.show();
    QTest::mouseClick(d.Button(c.id), Qt::LeftButton);
    EXPECT_EQ(d.Choice(), c.choice) << c.id;
    EXPECT_EQ(d.result(), c.result) << c.id;
  }
}

TEST(ReMapDlgTest, EscapeAndCloseBoxCancel) {
  CReMap_Dlg d;
  // Before any answer Choice already reads kClear; Escape must turn it into kCancelled along with
  // the Rejected result.
  EXPECT_EQ(d.Choice(), CReMap_Dlg::kClear);
  EXPECT_EQ(ExecWithEscape(d), QDialog::Rejected);
  EXPECT_EQ(d.Choice(), CReMap_Dlg::kCancelled);
  CReMap_Dlg closed;
  closed.show();
  // Closing through close() cancels the same way Escape does.
  closed.close();
  EXPECT_EQ(closed.Choice(), CReMap_Dlg::kCancelled);
}

TEST(ReMapDlgTest, Texts) {
  // Chinese first, then English; each dialog is built after its language is applied.
  language::Apply(true);
  CReMap_Dlg zh;
  EXPECT_EQ(zh.windowTitle(), QString::fromUtf8("提示"));
  EXPECT_EQ(zh.Button(1)->text(), QString::fromUtf8("清空"));
  EXPECT_EQ(zh.Text()->text(), QString::fromUtf8("输出配置清空或恢复默认"));
  language::Apply(false);
  CReMap_Dlg en;
  EXPECT_EQ(en.windowTitle(), "Prompting");
  EXPECT_EQ(en.Button(CReMap_Dlg::kIdDefault)->text(), "Default");
  EXPECT_EQ(en.Text()->text(), "Clear the output map or restore the default map");
}

TEST(AllLinkDlgTest, DirectionFromTheRadios) {
  language::Apply(false);
  CAll_Link_Dlg untouched;
  untouched.show();
  QTest::mouseClick(untouched.Button(1), Qt::LeftButton);
  EXPECT_EQ(untouched.result(), QDialog::Accepted);
  // With no radio clicked the accepted direction is 0.
  EXPECT_EQ(untouched.Direction(), 0);

  CAll_Link_Dlg right;
  right.show();
  // Clicks at (6, 8) inside the radio; the direction changes on the click itself, and OK
  // afterwards keeps it.
  QTest::mouseClick(right.Radio(CAll_Link_Dlg::kIdRightToLeft), Qt::LeftButton, {}, QPoint(6, 8));
  EXPECT_EQ(right.Direction(), 1) << "a radio click counts at once";
  QTest::mouseClick(right.Button(1), Qt::LeftButton);
  EXPECT_EQ(right.result(), QDialog::Accepted);
  EXPECT_EQ(right.Direction(), 1);
}

TEST(AllLinkDlgTest, EscapeAndCancelCancel) {
  CAll_Link_Dlg d;
  // Escape and the Cancel button, id 2, both reject.
  EXPECT_EQ(ExecWithEscape(d), QDialog::Rejected);
  CAll_Link_Dlg c;
  c.show();
  QTest::mouseClick(c.Button(2), Qt::LeftButton);
  EXPECT_EQ(c.result(), QDialog::Rejected);
}

TEST(AllLinkDlgTest, Texts) {
  language::Apply(true);
  CAll_Link_Dlg zh;
  EXPECT_EQ(zh.windowTitle(), QString::fromUtf8("提示"));
  EXPECT_EQ(zh.Radio(CAll_Link_Dlg::kIdLeftToRight)->text(), QString::fromUtf8("从左复制到右"));
  EXPECT_EQ(zh.Button(1)->text(), QString::fromUtf8("确定"));
  language::Apply(false);
  CAll_Link_Dlg en;
  EXPECT_EQ(en.windowTitle(), "Prompting");
  // The expected English text keeps its trailing space and is compared exactly.
  EXPECT_EQ(en.Radio(CAll_Link_Dlg::kIdRightToLeft)->text(), "Copy from right to left ");
}

TEST(MapDialogsShots, BothLanguages) {
  for (bool zh : {false, true}) {
    // Dialogs are built inside the loop after the switch, so each picture is in that language;
    // English is restored after the loop.
    language::Apply(zh);
    const QString lang = zh ? "zh" : "en";
    CReMap_Dlg reset;
    shots::Save(&reset, "output_remap_dlg_" + lang);
    CAll_Link_Dlg link;
    shots::Save(&link, "output_all_link_dlg_" + lang);
  }
  language::Apply(false);
}

}  // namespace
