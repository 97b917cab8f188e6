// The Options menu's dialogs on their own, against a recorder of the view:
// what each shows for the stored bytes, what each edit stores and sends, the
// key rule, and that loading never asks the installer anything.
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>

#include "SettingsTestSupport.h"
#include "controls/fields/NumEdit.h"
#include "controls/fields/NumSpin.h"
#include "controls/widgets/BitButton.h"
#include "controls/widgets/ComBoxBtn.h"
#include "model/DeviceImage.h"
#include "pages/input/settings/DefSourceDlg.h"
#include "pages/input/settings/InputNoise.h"
#include "pages/input/settings/InputNoiseDlg.h"
#include "platform/ProcessReset.h"
#include "support/WidgetTestUtil.h"

namespace {

using namespace settingstest;
using Calls = std::vector<std::string>;

// Writes one byte of system block 5 under ModelMutex(); the value is cut to uint8_t, so callers
// pass 0..255. Set8 does the same for block 8.
void Set5(int byte, int v) {
  std::lock_guard lock(ModelMutex());
  g_SystemBlock5[byte] = static_cast<uint8_t>(v);
}
void Set8(int byte, int v) {
  std::lock_guard lock(ModelMutex());
  g_SystemBlock8[byte] = static_cast<uint8_t>(v);
}

// Each test gets a fresh view recorder and fresh scripted prompts. boxes is declared after prompts
// because its constructor captures them, and its destructor clears the message-box hook when the
// test ends.
class SettingsDialogsTest : public ::testing::Test {
 protected:
  RecordingSettingsOwner owner;
  ScriptedPrompts prompts;
  FieldBoxes boxes{prompts};
};

// The expected texts trace the codes. Attenuation shows 100 minus the byte, so 37 gives 63%. The
// gate shows OFF for codes up to 20 and the code minus 120 above that, so 21 gives -99dBu and 80
// gives -40dBu. Byte 7 of block 8 shows its code in seconds.
TEST_F(SettingsDialogsTest, AdvancedShowsTheStoredBytesInBothLanguages) {
  struct Case {
    const char* what;
    std::function<void()> store;
    std::function<CNumEdit*(CInputNoiseDlg&)> field;
    const char* english;
    const char* chinese;
  };
  // The field getters are lambdas, so one case table can reach the edits of a dialog that is only
  // built later, inside the loop.
  auto atten = [](CInputNoiseDlg& d) { return d.AttenuationEdit(); };
  auto gate = [](CInputNoiseDlg& d) { return d.GateEdit(); };
  auto byte7 = [](CInputNoiseDlg& d) { return d.Sys8Byte7Edit(); };
  const Case cases[] = {
      {"8.6 = 0", [] { Set8(6, 0); }, atten, "100%", "100%"},
      {"8.6 = 37", [] { Set8(6, 37); }, atten, "63%", "63%"},
      {"8.6 = 100", [] { Set8(6, 100); }, atten, "0%", "0%"},
      {"5.3 = 20", [] { Set5(3, 20); }, gate, "OFF", "关闭"},
      {"5.3 = 0", [] { Set5(3, 0); }, gate, "OFF", "关闭"},
      {"5.3 = 21", [] { Set5(3, 21); }, gate, "-99dBu", "-99dBu"},
      {"5.3 = 80", [] { Set5(3, 80); }, gate, "-40dBu", "-40dBu"},
      {"8.7 = 2", [] { Set8(7, 2); }, byte7, "2s", "2s"},
      {"8.7 = 30", [] { Set8(7, 30); }, byte7, "30s", "30s"},
      {"8.7 = 10", [] { Set8(7, 10); }, byte7, "10s", "10s"},
  };
  // Bytes are stored before the language loop, and a new dialog is built for each language, so
  // each dialog shows what it read at construction.
  for (const Case& c : cases) {
    c.store();
    for (bool zh : {false, true}) {
      wt::LanguageScope language(zh);
      CInputNoiseDlg dlg(owner, nullptr);
      EXPECT_EQ(c.field(dlg)->text(), QString::fromUtf8(zh ? c.chinese : c.english)) << c.what;
    }
  }
  // Building the dialogs and reading their fields must neither call the view nor raise a box.
  EXPECT_TRUE(owner.calls.empty());
  EXPECT_TRUE(prompts.calls.empty());
}

// These bytes are beyond what a field shows. 150 shows as 0% and 95 as -40dBu, the top shown
// values, and any gate code above 20 turns the switch on.
TEST_F(SettingsDialogsTest, LoadingNeverAsksAndKeepsBytesOutOfRange) {
  Set8(6, 150);
  Set5(3, 95);
  Set8(5, 9);
  Set8(7, 0);
  CInputNoiseDlg dlg(owner, nullptr);
  EXPECT_EQ(dlg.AttenuationEdit()->text(), "0%");
  EXPECT_EQ(dlg.GateEdit()->text(), "-40dBu");
  EXPECT_TRUE(dlg.GateButton()->GetCheck());
  // Neither a reload nor building the threshold dialog may rewrite the raw bytes; they stay out of
  // range in the image.
  dlg.ReloadValues();
  CInputNoise noise(owner);
  EXPECT_EQ(g_SystemBlock8[6], 150) << "stays until the installer edits it";
  EXPECT_EQ(g_SystemBlock5[3], 95);
  EXPECT_TRUE(prompts.calls.empty());
  EXPECT_TRUE(owner.calls.empty());
}

// The switch starts on at 55, then the image turns it off behind the dialog. The reload must
// follow the stored 0, so the next click turns the gate on at 45 (-75dBu) rather than off.
TEST_F(SettingsDialogsTest, ReloadShowsTheSwitchAsStoredAndTheNextClickDoesWhatItShows) {
  Set5(3, 55);
  Set8(6, 20);
  CInputNoiseDlg dlg(owner, nullptr);
  ASSERT_TRUE(dlg.GateButton()->GetCheck());
  Set5(3, 0);
  Set8(6, 100);
  Set8(7, 12);
  dlg.ReloadValues();
  EXPECT_FALSE(dlg.GateButton()->GetCheck());
  EXPECT_EQ(dlg.GateEdit()->text(), "OFF");
  EXPECT_EQ(dlg.AttenuationEdit()->text(), "0%");
  EXPECT_EQ(dlg.Sys8Byte7Edit()->text(), "12s");
  EXPECT_TRUE(owner.calls.empty()) << "a reload sends nothing";
  dlg.show();
  Click(dlg.GateButton());
  EXPECT_EQ(g_SystemBlock5[3], 45);
  EXPECT_TRUE(dlg.GateButton()->GetCheck());
  Click(dlg.GateButton());
  EXPECT_EQ(g_SystemBlock5[3], 0);
  // Each switch click sends block 5 once through the view, recorded as "send 5 0".
  EXPECT_EQ(owner.calls, (Calls{"send 5 0", "send 5 0"}));
}

// Setting the spin to 20 commits OFF as code 0 while the switch keeps its state. The identical
// second round changes nothing, so only one "block5 1" is recorded.
TEST_F(SettingsDialogsTest, ThresholdOffOverTheSwitchKeepsItAndRecommitsNothing) {
  Set5(3, 45);
  CInputNoiseDlg dlg(owner, nullptr);
  for (int round = 0; round < 2; ++round) {
    dlg.GateSpin()->LoadPos(20);
    dlg.OnGateEdit();
  }
  EXPECT_EQ(g_SystemBlock5[3], 0);
  EXPECT_TRUE(dlg.GateButton()->GetCheck()) << "the switch keeps its state";
  EXPECT_EQ(owner.calls, (Calls{"block5 1"}));
  // One step up from position 20 gives code 21, the lowest level, and a second view call.
  dlg.GateSpin()->OnDeltapos(1);
  EXPECT_EQ(g_SystemBlock5[3], 21);
  EXPECT_EQ(owner.calls.size(), 2u);
}

// Spins step from the stored code, not from the shown text: 10 steps to 11 and shows 11s. Block 8
// byte 5 goes from 2 to 3, and a second step stays at 3, yet each step is recorded as a send.
TEST_F(SettingsDialogsTest, HiddenByteFieldsStepFromTheStoredCode) {
  Set8(7, 10);
  Set8(5, 2);
  CInputNoiseDlg dlg(owner, nullptr);
  dlg.Sys8Byte7Spin()->OnDeltapos(1);
  EXPECT_EQ(g_SystemBlock8[7], 11);
  EXPECT_EQ(dlg.Sys8Byte7Edit()->text(), "11s");
  dlg.Sys8Byte5Spin()->OnDeltapos(1);
  dlg.Sys8Byte5Spin()->OnDeltapos(1);
  EXPECT_EQ(g_SystemBlock8[5], 3);
  EXPECT_EQ(owner.calls, (Calls{"send 8 0", "send 8 0"})) << "the second step is held at the top";
}

// For each of the three keys, typing 40 in the attenuation field commits 100 - 40 = 60 and raises
// the block 8 pending flag. The flag is cleared first so that it reflects this commit only.
TEST_F(SettingsDialogsTest, EnterAndEscCommitTheTypedValueAndNeverClose) {
  for (int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
    Set8(6, 0);
    g_PendingSystem8 = 0;
    CInputNoiseDlg dlg(owner, nullptr);
    ShowActive(dlg);
    Type(dlg.AttenuationEdit(), "40");
    QTest::keyClick(dlg.AttenuationEdit(), Qt::Key(key));
    EXPECT_TRUE(dlg.isVisible()) << key;
    EXPECT_EQ(QApplication::focusWidget(), &dlg);
    EXPECT_EQ(g_SystemBlock8[6], 60) << key;
    EXPECT_EQ(g_PendingSystem8, 1);
    // The same key pressed on the dialog itself must not close it either.
    QTest::keyClick(&dlg, Qt::Key(key));
    EXPECT_TRUE(dlg.isVisible());
  }
  // In the threshold dialog, -70 stores 50 (-70 + 120) in both byte 3 and byte 7 of block 5. The
  // field is enabled and shown by hand before typing.
  for (int key : {Qt::Key_Return, Qt::Key_Escape}) {
    Set5(3, 60);
    CInputNoise dlg(owner);
    dlg.GateEdit()->setEnabled(true);
    dlg.GateEdit()->show();
    ShowActive(dlg);
    Type(dlg.GateEdit(), "-70");
    QTest::keyClick(dlg.GateEdit(), Qt::Key(key));
    EXPECT_TRUE(dlg.isVisible()) << key;
    EXPECT_EQ(g_SystemBlock5[3], 50);
    EXPECT_EQ(g_SystemBlock5[7], 50);
  }
  EXPECT_TRUE(prompts.calls.empty());
}

// g_pNoiseDlg follows the advanced dialog's lifetime: it points at the dialog built, turns null
// when it is destroyed, and ResetProcessState() leaves it null.
TEST_F(SettingsDialogsTest, NoisePointerLivesWithTheAdvancedDialog) {
  auto dlg = std::make_unique<CInputNoiseDlg>(owner, nullptr);
  EXPECT_EQ(g_pNoiseDlg.data(), dlg.get());
  dlg.reset();
  EXPECT_TRUE(g_pNoiseDlg.isNull());
  ResetProcessState();
  EXPECT_TRUE(g_pNoiseDlg.isNull());
}

// Codes map to list items: 1 to Hi.Level, 3 to AUX and 0 to S/PDIF. Codes 2 and 255 select no item
// (-1) and leave the button text empty.
TEST_F(SettingsDialogsTest, PowerUpOpensOnTheStoredSourceInBothLanguages) {
  struct Case {
    int code;
    int item;
    const char* english;
    const char* chinese;
  } cases[] = {{1, 0, "Hi.Level", "高电平"}, {3, 1, "AUX", "低电平"}, {0, 2, "S/PDIF", "数字"},
               {2, -1, "", ""},              {255, -1, "", ""}};
  for (const Case& c : cases) {
    Set8(1, c.code);
    for (bool zh : {false, true}) {
      wt::LanguageScope language(zh);
      CDefSourceDlg dlg(owner);
      EXPECT_EQ(dlg.SourceButton()->GetCurSel(), c.item) << c.code;
      EXPECT_EQ(dlg.SourceButton()->text(), QString::fromUtf8(zh ? c.chinese : c.english)) << c.code;
      EXPECT_EQ(dlg.windowTitle(), zh ? QString::fromUtf8("开机默认音源") : QString("Boot up default source"));
    }
  }
  EXPECT_TRUE(owner.calls.empty());
}

// A notice stores a value only when its id is kNotifyId and an item is selected. Item 1 then
// stores code 3, and repeating the same pick sends nothing more, so one "send 8 0" is recorded.
TEST_F(SettingsDialogsTest, PowerUpStoresAPickOnceAndIgnoresStrayNotices) {
  Set8(1, 7);
  CDefSourceDlg dlg(owner);
  dlg.OnSourcePicked(CDefSourceDlg::kNotifyId, 1);
  EXPECT_EQ(g_SystemBlock8[1], 7) << "nothing selected: nothing stored";
  dlg.SourceButton()->SetCurSel(1);
  dlg.OnSourcePicked(2820, 1);
  EXPECT_EQ(g_SystemBlock8[1], 7) << "another list's notice";
  dlg.OnSourcePicked(CDefSourceDlg::kNotifyId, 1);
  dlg.OnSourcePicked(CDefSourceDlg::kNotifyId, 1);
  EXPECT_EQ(g_SystemBlock8[1], 3);
  EXPECT_EQ(owner.calls, (Calls{"send 8 0"}));
}

// Unlike the advanced dialog, Escape closes this one.
TEST_F(SettingsDialogsTest, EscClosesThePowerUpDialog) {
  CDefSourceDlg dlg(owner);
  ShowActive(dlg);
  QTest::keyClick(&dlg, Qt::Key_Escape);
  EXPECT_FALSE(dlg.isVisible());
}

// LoadPos(20) followed by OnGateEdit stores OFF as 0 in byte 3 and keeps 20 in byte 7. The switch
// still shows on, so the first click turns it off and the second stores 45.
TEST_F(SettingsDialogsTest, NoiseThresholdDialogLoadsStoresAndSwitchesAsTheAdvancedOne) {
  Set5(3, 60);
  CInputNoise dlg(owner);
  EXPECT_EQ(dlg.GateEdit()->text(), "-60dBu");
  EXPECT_TRUE(dlg.GateButton()->GetCheck());
  EXPECT_EQ(dlg.windowTitle(), "Input noise threshold set");
  dlg.GateSpin()->LoadPos(20);
  dlg.OnGateEdit();
  EXPECT_EQ(g_SystemBlock5[3], 0);
  EXPECT_EQ(g_SystemBlock5[7], 20);
  dlg.show();
  Click(dlg.GateButton());  // shows on: turns off
  Click(dlg.GateButton());
  EXPECT_EQ(g_SystemBlock5[3], 45);
  EXPECT_EQ(owner.calls, (Calls{"block5 1", "send 5 0", "send 5 0"}));
}

}  // namespace
