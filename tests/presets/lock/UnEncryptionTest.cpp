/*
 * Drives CUnEncryption through QTest, with its prompt boxes routed to ScriptedPrompts so
 * rejections can be counted and read. Mode 0 sets a password and rejects five characters, or six
 * with a leading or trailing space. Mode 1 unlocks with one to six characters, and its third
 * button, with the lock globals on, requests a reset.
 */
#include "presets/lock/UnEncryption.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "logic/Prompts.h"
#include "controls/widgets/TransparentStatic.h"
#include "model/GlobalObjects.h"
#include "model/ProcessState.h"
#include "res/Language.h"
#include "support/Shots.h"
#include "support/core/ScriptedPrompts.h"

namespace {

TEST(UnEncryptionTest, SetModeTakesOnlyValidPasswords) {
  struct Case {
    const char* typed;
    bool accepted;
  };
  const Case cases[] = {{"12345", false}, {" 12345", false}, {"12345 ", false},
                        {"abcdef", true},  {"12 345", true}};
  // A fresh dialog and prompt recorder per case keep earlier boxes and text out of each check.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    ScriptedPrompts prompts;
    CUnEncryption dlg(nullptr, &prompts);
    dlg.m_nMode = 0;
    dlg.show();
    EXPECT_EQ(dlg.Button3()->text(), "Cancel");
    EXPECT_EQ(dlg.PasswordEdit()->alignment(), Qt::AlignCenter);
    EXPECT_EQ(dlg.PasswordEdit()->maxLength(), 6);
    if (c.accepted) shots::Save(&dlg, "presets_lock_set_en");
    EXPECT_EQ(dlg.PasswordEdit()->echoMode(), QLineEdit::Password);
    QTest::keyClicks(dlg.PasswordEdit(), c.typed);
    QTest::mouseClick(dlg.OkButton(), Qt::LeftButton);
    // A rejected entry keeps the dialog open, empties the field and raises exactly one box. An
    // accepted one closes the dialog, raises no box, and the reply carries the text exactly as
    // typed, spaces included.
    EXPECT_EQ(dlg.isVisible(), !c.accepted);
    const PasswordReply r = dlg.Reply(dlg.result());
    EXPECT_EQ(r.ok, c.accepted);
    if (c.accepted) {
      EXPECT_EQ(r.text, c.typed);
      EXPECT_TRUE(prompts.boxes.empty());
    } else {
      EXPECT_TRUE(dlg.PasswordEdit()->text().isEmpty());
      ASSERT_EQ(prompts.boxes.size(), 1u);
      EXPECT_EQ(prompts.boxes[0].text, "The password length is incorrect, Please enter a 6-digit password!");
      EXPECT_EQ(prompts.boxes[0].code, 2000);
    }
  }
}

TEST(UnEncryptionTest, ResetOnlyFromButtonWithLockOn) {
  // Both globals are set before construction. With them set, mode 1 labels the third button
  // "reset".
  g_OutputLocked = 1;
  g_LockButtonUsed = 1;
  CUnEncryption dlg;
  dlg.m_nMode = 1;
  dlg.show();
  EXPECT_EQ(dlg.OkButton()->text(), "Unlock");
  EXPECT_EQ(dlg.Button3()->text(), "reset");
  EXPECT_EQ(dlg.windowTitle(), "Prompted");
  shots::Save(&dlg, "presets_lock_unlock_en");
  language::Apply(true);
  // Calling OnInitDialog again after the language switch relabels the dialog that is already open.
  dlg.OnInitDialog();
  EXPECT_EQ(dlg.OkButton()->text(), QString::fromUtf8("确定"));
  EXPECT_EQ(dlg.Button3()->text(), QString::fromUtf8("清除数据"));
  EXPECT_EQ(dlg.windowTitle(), QString::fromUtf8("提示"));
  shots::Save(&dlg, "presets_lock_unlock_zh");
  language::Apply(false);
  // Clicking reset ends with kCancel, but Reply still marks reset. Esc gives the same result code
  // without the mark.
  QTest::mouseClick(dlg.Button3(), Qt::LeftButton);
  EXPECT_EQ(dlg.result(), prompt::kCancel);
  EXPECT_TRUE(dlg.Reply(dlg.result()).reset);

  CUnEncryption esc;
  esc.m_nMode = 1;
  esc.show();
  QTest::keyClick(&esc, Qt::Key_Escape);
  EXPECT_EQ(esc.result(), prompt::kCancel);
  EXPECT_FALSE(esc.Reply(esc.result()).reset);
}


// An unlock accepts "1" and "12 34" verbatim. Pressing OK on an empty field leaves the dialog open
// and shows one box.
TEST(UnEncryptionTest, UnlockTakesOneToSixCharacters) {
  for (const char* typed : {"1", "12 34"}) {
    ScriptedPrompts prompts;
    CUnEncryption dlg(nullptr, &prompts);
    dlg.m_nMode = 1;
    dlg.show();
    QTest::keyClicks(dlg.PasswordEdit(), typed);
    QTest::mouseClick(dlg.OkButton(), Qt::LeftButton);
    EXPECT_EQ(dlg.Reply(dlg.result()).text, typed);
  }
  ScriptedPrompts prompts;
  CUnEncryption empty(nullptr, &prompts);
  empty.m_nMode = 1;
  empty.show();
  QTest::mouseClick(empty.OkButton(), Qt::LeftButton);
  EXPECT_TRUE(empty.isVisible());
  EXPECT_EQ(prompts.boxes.size(), 1u);
}

}  // namespace
