// The channel-pair link and join-group questions: texts by pair, answers
// from the radios and buttons, Escape, and their pictures.
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "controls/widgets/ButtonRadio.h"
#include "controls/widgets/TransparentStatic.h"
#include "pages/output/CH_Link_Dlg.h"
#include "pages/output/ChangeGroupNum.h"
#include "res/Language.h"
#include "support/Shots.h"

namespace {

// Queues the key with a zero-delay timer so it is sent only after exec() has started its modal
// loop; a key sent before exec() would find no loop to end. Tying the timer to d means it never
// fires if the dialog is gone first.
template <class Dlg>
int ExecWithKey(Dlg& d, Qt::Key key) {
  QTimer::singleShot(0, &d, [&d, key] { QTest::keyClick(&d, key); });
  return d.exec();
}

TEST(CHLinkDlgTest, TextsByPair) {
  language::Apply(false);
  CCH_Link_Dlg d;
  // Pair 1 names CH3 and CH4, so the title and both radio texts depend on the pair number;
  // OnInitDialog runs after SetPair so the texts follow the new pair.
  d.SetPair(1);
  d.OnInitDialog();
  EXPECT_EQ(d.windowTitle(), "Linking of CH3 and CH4 channel");
  EXPECT_EQ(d.Radio(CCH_Link_Dlg::kIdFirst)->text(), "CH3 be applied? ");
  EXPECT_EQ(d.Radio(CCH_Link_Dlg::kIdSecond)->text(), "CH4 be applied? ");
  // The same dialog is reused: pairs 3 and -1 both get the plain "Link" title and an empty first
  // radio.
  for (int pair : {3, -1}) {
    d.SetPair(pair);
    d.OnInitDialog();
    EXPECT_EQ(d.windowTitle(), "Link");
    EXPECT_TRUE(d.Radio(CCH_Link_Dlg::kIdFirst)->text().isEmpty());
  }
}

TEST(CHLinkDlgTest, Answers) {
  CCH_Link_Dlg untouched;
  untouched.show();
  // Accepting without touching a radio leaves the first choice, 0.
  QTest::mouseClick(untouched.Button(1), Qt::LeftButton);
  EXPECT_EQ(untouched.result(), QDialog::Accepted);
  EXPECT_EQ(untouched.Choice(), 0);
  CCH_Link_Dlg second;
  second.show();
  // Clicks at (6, 7) inside the radio rather than at its centre; the choice reads 1 at once,
  // before any button is pressed.
  QTest::mouseClick(second.Radio(CCH_Link_Dlg::kIdSecond), Qt::LeftButton, {}, QPoint(6, 7));
  EXPECT_EQ(second.Choice(), 1);
  CCH_Link_Dlg escaped;
  EXPECT_EQ(ExecWithKey(escaped, Qt::Key_Escape), QDialog::Rejected);
}

TEST(ChangeGroupNumTest, OnlyEnabledGroupsAndTheirAnswers) {
  language::Apply(false);
  CChangeGroupNum d;
  // Only group 2 is enabled, so of buttons 1 to 4 only the second can be pressed, and pressing it
  // accepts with 2.
  d.EnableGroup(2, true);
  d.OnInitDialog();
  for (int g = 1; g <= 4; ++g) EXPECT_EQ(d.GroupButton(g)->isEnabled(), g == 2) << g;
  d.show();
  QTest::mouseClick(d.GroupButton(2), Qt::LeftButton);
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(d.Chosen(), 2);

  CChangeGroupNum four;
  four.EnableGroup(4, true);
  EXPECT_EQ(ExecWithKey(four, Qt::Key_Return), QDialog::Accepted);
  EXPECT_EQ(four.Chosen(), 4) << "Enter picks the default group 4";
  // Escape rejects and leaves Chosen at 0, meaning no group.
  CChangeGroupNum escaped;
  escaped.EnableGroup(1, true);
  EXPECT_EQ(ExecWithKey(escaped, Qt::Key_Escape), QDialog::Rejected);
  EXPECT_EQ(escaped.Chosen(), 0);
}

TEST(ChangeGroupNumTest, ChineseTexts) {
  // The language is applied before construction so the dialog is built with Chinese texts; it is
  // set back to English for the tests after.
  language::Apply(true);
  CChangeGroupNum d;
  EXPECT_EQ(d.windowTitle(), QString::fromUtf8("加入联调组"));
  language::Apply(false);
}

TEST(LinkDialogsShots, BothLanguages) {
  for (bool zh : {false, true}) {
    // Each pass builds fresh dialogs after the switch, so each picture shows that language's
    // texts.
    language::Apply(zh);
    const QString lang = zh ? "zh" : "en";
    CCH_Link_Dlg pair;
    pair.SetPair(0);
    pair.OnInitDialog();
    shots::Save(&pair, "output_pair_link_dlg_" + lang);
    CChangeGroupNum join;
    for (int g : {1, 2, 3}) join.EnableGroup(g, true);
    join.OnInitDialog();
    shots::Save(&join, "output_join_group_dlg_" + lang);
  }
  language::Apply(false);
}

}  // namespace
