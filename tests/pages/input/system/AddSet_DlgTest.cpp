// The preset and mode panel clicked as the installer clicks it, against
// recorders of the view; and its two screens in both languages.
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include "controls/widgets/BitButton.h"
#include "link/WindowMessages.h"
#include "model/ProcessState.h"
#include "pages/input/system/AddSet_Dlg.h"
#include "pages/input/system/core/RecordingAdvSetingOwner.h"
#include "support/Shots.h"
#include "support/WidgetTestUtil.h"
#include "support/core/LockProbe.h"
#include "support/core/ScriptedPrompts.h"

namespace {

// The dialog is built over a connection-and-transfer recorder and scripted prompts that collect
// message boxes instead of showing them.
class AddSet_DlgTest : public ::testing::Test {
 protected:
  RecordingPanelOwner owner;
  ScriptedPrompts prompts;
  CAddSet_Dlg dlg{owner, prompts};
};

// The dialog opens at a fixed 325x620 on screen 0, where Advanced is shown and the presets are
// hidden; the mode button swaps the two sets.
TEST_F(AddSet_DlgTest, OpensOnTheStartScreen) {
  EXPECT_EQ(dlg.size(), QSize(325, 620));
  EXPECT_EQ(dlg.Screen(), 0);
  dlg.show();
  EXPECT_TRUE(dlg.AdvancedButton()->isVisible());
  EXPECT_FALSE(dlg.PresetButton(1)->isVisible());
  dlg.ModeButton()->click();
  EXPECT_EQ(dlg.Screen(), 1);
  EXPECT_TRUE(dlg.PresetButton(6)->isVisible());
  EXPECT_FALSE(dlg.AdvancedButton()->isVisible());
}

// Offline, a preset click shows one failure box and leaves the preset unchecked. Connected, it
// asks to read preset 3 and checks it.
TEST_F(AddSet_DlgTest, PresetsOfflineAndConnected) {
  dlg.show();
  dlg.ModeButton()->click();
  dlg.PresetButton(3)->click();
  ASSERT_EQ(prompts.boxes.size(), 1u);
  EXPECT_EQ(prompts.boxes[0].text, "Connection failure!");
  EXPECT_FALSE(dlg.PresetButton(3)->GetCheck());
  owner.connected = true;
  dlg.PresetButton(3)->click();
  EXPECT_EQ(owner.calls, (std::vector<std::string>{"read 3 1"}));
  EXPECT_TRUE(dlg.PresetButton(3)->GetCheck());
  // Image notices carrying 0 or 7 leave the check on preset 3, while 4 moves it to preset 4; a
  // transfer error clears both the link and the preset checks.
  dlg.OnLinkNotice(UM_IMAGE_RECEIVED, 0);
  dlg.OnLinkNotice(UM_IMAGE_RECEIVED, 7);
  EXPECT_TRUE(dlg.PresetButton(3)->GetCheck());
  dlg.OnLinkNotice(UM_IMAGE_RECEIVED, 4);
  EXPECT_FALSE(dlg.PresetButton(3)->GetCheck());
  EXPECT_TRUE(dlg.PresetButton(4)->GetCheck());
  dlg.LinkButton()->click();
  EXPECT_TRUE(dlg.LinkButton()->GetCheck());
  dlg.OnLinkNotice(UM_TRANSFER_ERROR, 0);
  EXPECT_FALSE(dlg.LinkButton()->GetCheck());
  EXPECT_FALSE(dlg.PresetButton(4)->GetCheck());
  // Shows that the clicks and notices left no model lock held.
  EXPECT_TRUE(LocksFreeToAnotherThread());
}

// Close is ignored while the owner reports a progress display; once that is gone, the same click
// hides the dialog as rejected.
TEST_F(AddSet_DlgTest, CloseWaitsForTheTransfer) {
  dlg.show();
  owner.progressShown = true;
  dlg.CloseButton()->click();
  EXPECT_TRUE(dlg.isVisible());
  owner.progressShown = false;
  dlg.CloseButton()->click();
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_EQ(dlg.result(), QDialog::Rejected);
}

// A password result of 0 keeps the dialog open with Advanced() still 0; a result of 1 accepts it
// and records 1.
TEST_F(AddSet_DlgTest, AdvancedFollowsThePassword) {
  dlg.show();
  owner.passwordResult = 0;
  dlg.AdvancedButton()->click();
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_EQ(dlg.Advanced(), 0);
  owner.passwordResult = 1;
  dlg.AdvancedButton()->click();
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(dlg.Advanced(), 1);
}

// The switch sets g_Chinese to 1, keeps screen 1 and the checked preset, and tells the owner last.
TEST_F(AddSet_DlgTest, LanguageSwitchKeepsScreenAndChecks) {
  owner.connected = true;
  dlg.show();
  dlg.ModeButton()->click();
  dlg.PresetButton(2)->click();
  dlg.OnLanguage();
  EXPECT_EQ(g_Chinese, 1);
  EXPECT_EQ(dlg.Screen(), 1);
  EXPECT_TRUE(dlg.PresetButton(2)->GetCheck());
  EXPECT_EQ(owner.calls.back(), "language");
}

// Each language gets its own owner and dialog inside its LanguageScope; connected is set so the
// preset click checks a button instead of raising the failure box in the picture.
TEST(AddSet_DlgShotsTest, BothScreensBothLanguages) {
  for (bool zh : {false, true}) {
    wt::LanguageScope language(zh);
    RecordingPanelOwner owner;
    owner.connected = true;
    ScriptedPrompts prompts;
    CAddSet_Dlg dlg(owner, prompts);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    shots::Save(&dlg, QString("pages/system/panel_start_%1").arg(zh ? "zh" : "en"));
    dlg.ModeButton()->click();
    dlg.PresetButton(3)->click();
    shots::Save(&dlg, QString("pages/system/panel_modes_%1").arg(zh ? "zh" : "en"));
  }
}

}  // namespace
