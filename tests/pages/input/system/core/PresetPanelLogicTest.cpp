// The preset and mode panel's decisions against recorders of the view.
#include <gtest/gtest.h>

#include "RecordingAdvSetingOwner.h"
#include "model/ProcessState.h"
#include "pages/input/system/core/PresetPanelLogic.h"
#include "res/core/StringTable.h"
#include "support/core/ScriptedPrompts.h"

namespace {

// The panel holds the recorder and the prompts, so they are declared before it and built first;
// each test starts from fresh ones.
class PresetPanelLogicTest : public ::testing::Test {
 protected:
  RecordingPanelOwner owner;
  ScriptedPrompts prompts;
  CPresetPanelLogic panel{owner, prompts};
};

TEST_F(PresetPanelLogicTest, OfflinePresetShowsFailureAndKeepsChecks) {
  owner.connected = true;
  // Recalling while connected reads preset 2 with progress, logged as "read 2 1".
  ASSERT_TRUE(panel.RecallPreset(2));
  owner.connected = false;
  // Offline, the recall shows one box with type 0 and code 0, sends no read and keeps preset 2
  // checked.
  EXPECT_FALSE(panel.RecallPreset(3));
  ASSERT_EQ(prompts.boxes.size(), 1u);
  EXPECT_EQ(prompts.boxes[0].text, "Connection failure!");
  EXPECT_EQ(prompts.boxes[0].type, 0);
  EXPECT_EQ(prompts.boxes[0].code, 0);
  EXPECT_EQ(panel.CheckedPreset(), 2);
  EXPECT_EQ(owner.calls, (std::vector<std::string>{"read 2 1"}));
}

TEST_F(PresetPanelLogicTest, PresetNumbersOutsideTheDeviceChangeNothing) {
  owner.connected = true;
  // Numbers 0, 7, 10 and -1 are refused before any read, and received 0, 7 and 11 leave the check
  // at 0, while 4 is taken.
  for (int n : {0, 7, 10, -1}) EXPECT_FALSE(panel.RecallPreset(n)) << n;
  EXPECT_TRUE(owner.calls.empty());
  for (int n : {0, 7, 11}) panel.OnPresetReceived(n);
  EXPECT_EQ(panel.CheckedPreset(), 0);
  panel.OnPresetReceived(4);
  EXPECT_EQ(panel.CheckedPreset(), 4);
}

TEST_F(PresetPanelLogicTest, LinkButtonAndLinkError) {
  panel.OnLinkButton();
  EXPECT_TRUE(panel.LinkChecked());
  panel.OnPresetReceived(3);
  // A link error clears both the link check and the checked preset.
  panel.OnLinkError();
  EXPECT_FALSE(panel.LinkChecked());
  EXPECT_EQ(panel.CheckedPreset(), 0);
  // With toggleConnects false, ToggleLink reports no connection, so the button leaves link and
  // preset unchecked.
  owner.toggleConnects = false;  // a connect still under way
  panel.OnPresetReceived(3);
  panel.OnLinkButton();
  EXPECT_FALSE(panel.LinkChecked());
  EXPECT_EQ(panel.CheckedPreset(), 0);
}

TEST_F(PresetPanelLogicTest, CloseAndAdvanced) {
  owner.progressShown = true;
  // Close is refused with End::None while the progress is shown.
  EXPECT_EQ(panel.OnClose(), CPresetPanelLogic::End::None);
  owner.progressShown = false;
  EXPECT_EQ(panel.OnClose(), CPresetPanelLogic::End::Cancel);
  owner.passwordResult = 0;
  EXPECT_EQ(panel.OnAdvanced(), CPresetPanelLogic::End::None);
  EXPECT_EQ(panel.Advanced(), 0);
  owner.passwordResult = 1;
  // Advanced returns Ok only when the password run returns 1, and Advanced() then holds that
  // result.
  EXPECT_EQ(panel.OnAdvanced(), CPresetPanelLogic::End::Ok);
  EXPECT_EQ(panel.Advanced(), 1);
}

TEST_F(PresetPanelLogicTest, LanguageKeepsScreenAndChecks) {
  owner.connected = true;
  panel.ShowModes();
  panel.RecallPreset(5);
  // The language switch leaves g_Chinese at 1, keeps screen 1 and preset 5, and calls
  // ApplyLanguage last.
  panel.OnLanguage();
  EXPECT_EQ(g_Chinese, 1);
  EXPECT_EQ(panel.Screen(), 1);
  EXPECT_EQ(panel.CheckedPreset(), 5);
  EXPECT_EQ(owner.calls.back(), "language");
}

}  // namespace
