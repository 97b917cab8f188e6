// The fixed-password dialog typed at as the installer types: what opens
// it, what refuses, what the field lets in, that Esc never closes it; and
// its pictures in both languages.
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QTest>
#include <gtest/gtest.h>

#include "controls/widgets/BitButton.h"
#include "presets/password/Add_PW_Dlg.h"
#include "presets/password/PassWordEdit.h"
#include "res/core/StringTable.h"
#include "support/Shots.h"
#include "support/WidgetTestUtil.h"
#include "support/core/ScriptedPrompts.h"

namespace {

// Open makes the dialog active and waits for that before focusing the field, so key clicks reach
// the password edit.
class Add_PW_DlgTest : public ::testing::Test {
 protected:
  void Open() {
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    dlg.Edit()->setFocus(Qt::OtherFocusReason);
  }
  ScriptedPrompts prompts;
  // Declared after prompts because the dialog is built on it; members are destroyed in reverse
  // order, so the dialog goes first.
  CAdd_PW_Dlg dlg{prompts};
};

// Return inside the field with the right text sets Flag to 1 and accepts without any message.
TEST_F(Add_PW_DlgTest, RightPasswordAndEnterOpens) {
  Open();
  QTest::keyClicks(dlg.Edit(), "qe3174");
  QTest::keyClick(dlg.Edit(), Qt::Key_Return);
  EXPECT_EQ(dlg.Flag(), 1);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_TRUE(prompts.boxes.empty());
}

TEST_F(Add_PW_DlgTest, WrongPasswordShowsErrorAndStaysOpen) {
  Open();
  // Wrong case and one character short are both refused: the text stays, the dialog stays open,
  // and one error box appears with type 0 and code 0.
  for (const char* wrong : {"QE3174", "qe317"}) {
    dlg.Edit()->clear();
    prompts.boxes.clear();
    QTest::keyClicks(dlg.Edit(), wrong);
    QTest::keyClick(dlg.Edit(), Qt::Key_Enter);
    EXPECT_EQ(dlg.Flag(), 0) << wrong;
    EXPECT_TRUE(dlg.isVisible()) << wrong;
    EXPECT_EQ(dlg.Edit()->text(), wrong);
    ASSERT_EQ(prompts.boxes.size(), 1u) << wrong;
    EXPECT_EQ(prompts.boxes[0].text, "Password error!");
    EXPECT_EQ(prompts.boxes[0].type, 0);
    EXPECT_EQ(prompts.boxes[0].code, 0);
  }
}

// Space and '!' are dropped, and length stops at six, so "2345" after "ab1" adds only "234";
// input-method commits lose their non-ASCII bytes; Ctrl+V and Shift+Insert paste nothing; echo
// stays hidden.
TEST_F(Add_PW_DlgTest, OnlyLettersAndDigitsUpToSix) {
  Open();
  QTest::keyClicks(dlg.Edit(), "a b!1");
  EXPECT_EQ(dlg.Edit()->text(), "ab1");
  QTest::keyClicks(dlg.Edit(), "2345");
  EXPECT_EQ(dlg.Edit()->text(), "ab1234");
  QInputMethodEvent composed;
  composed.setCommitString(QString::fromUtf8("x\xe5\xaf\x86y"));
  dlg.Edit()->clear();
  QApplication::sendEvent(dlg.Edit(), &composed);
  EXPECT_EQ(dlg.Edit()->text(), "xy");
  QApplication::clipboard()->setText("qe3174");
  QTest::keyClick(dlg.Edit(), Qt::Key_V, Qt::ControlModifier);
  QTest::keyClick(dlg.Edit(), Qt::Key_Insert, Qt::ShiftModifier);
  EXPECT_EQ(dlg.Edit()->text(), "xy");
  EXPECT_EQ(dlg.Edit()->echoMode(), QLineEdit::Password);
}

// Esc in the field or on the dialog neither closes it nor clears the text; only the close button
// ends it, as Rejected with Flag 0.
TEST_F(Add_PW_DlgTest, EscNeverClosesAndCloseButtonCancels) {
  Open();
  QTest::keyClicks(dlg.Edit(), "qe");
  QTest::keyClick(dlg.Edit(), Qt::Key_Escape);
  QTest::keyClick(&dlg, Qt::Key_Escape);
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_EQ(dlg.Edit()->text(), "qe");
  QTest::keyClick(&dlg, Qt::Key_Return);  // Enter outside the field logs nobody in
  EXPECT_TRUE(prompts.boxes.empty());
  EXPECT_TRUE(dlg.isVisible());
  dlg.CloseButton()->click();
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_EQ(dlg.result(), QDialog::Rejected);
  EXPECT_EQ(dlg.Flag(), 0);
}

// For each language the dialog keeps a fixed 270x161 size and is shot with a partly typed
// password; LanguageScope sets the language for one pass.
TEST(Add_PW_DlgShotsTest, BothLanguages) {
  for (bool zh : {false, true}) {
    wt::LanguageScope language(zh);
    ScriptedPrompts prompts;
    CAdd_PW_Dlg dlg(prompts);
    EXPECT_EQ(dlg.size(), QSize(270, 161));
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    QTest::keyClicks(dlg.Edit(), "qe31");
    shots::Save(&dlg, QString("presets/password_%1").arg(zh ? "zh" : "en"));
  }
}

}  // namespace
