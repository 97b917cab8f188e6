/*
 * Drives the form logic through a recording view that serves as both the form and the timer host.
 * Before each test the parameter image is reset and a tree is bound as the document tree. Tests
 * feed images and system data, press buttons and fire timers. They then check the globals the
 * logic writes and what the view was asked to show, check and send. Sent commands are encoded as
 * command*100+index, so 600 means command 6, index 0.
 */
#include "logic/FormLogic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "logic/FormLayout.h"
#include "model/DeviceImage.h"
#include "model/GlobalObjects.h"
#include "model/ImageDefaults.h"
#include "model/KTV_Data.h"
#include "model/MixSourceTable.h"
#include "model/ProcessState.h"
#include "model/SpeakerTypes.h"

namespace {

// Records what the logic asks of the form, in order, as short texts.
class RecordingFormView : public IFormView, public ITimerHost {
 public:
  // Each show call both logs itself and keeps the last state, so tests can read visibility
  // directly.
  void ShowPageContainer(bool s) override { Call("container", s); container = s; }
  void ShowOutputPage(bool s) override { Call("output", s); outputPage = s; }
  void ShowMatrix(bool s) override { Call("matrix", s); matrix = s; }
  void ShowStrips(bool s) override { Call("strips", s); strips = s; }
  void SetCheck(int id, bool c) override { checks[id] = c; }
  // Reading an id never set inserts and returns false, through std::map's operator[].
  bool GetCheck(int id) override { return checks[id]; }
  void SelectInputItem(int item) override { inputItem = item; }
  void FillMixerItems(int selected) override { mixerItem = selected; }
  void ShowMixerWarning(bool on) override { mixerWarning = on; }
  void ShowPresetName(const std::string& n, bool c) override { name = n, custom = c; }
  void ShowMasterLevel(int level, bool m) override { masterLevel = level, muted = m; }
  void ShowStripSpeakerTypes() override { Call("types", true); }
  void OutputPageUpdateStripEnable() override { Call("strip enable", true); }
  void OutputPageShowChannel() override { Call("show channel", true); }
  void ReloadStripsAndPage() override { Call("reload strips", true); }
  void ReloadAdvancedDialog() override { Call("reload advanced", true); }
  void Repaint() override { Call("repaint", true); }
  // Encodes command and index as command*100+index, so both fit in one int comparison.
  void SendCommand(int command, int index) override { sent.push_back(command * 100 + index); }
  void QueuePresetNameRead() override { Call("name read", true); }
  void ImageApplied() override { Call("applied", true); }
  void StartTimer(int id, int) override { Call("timer", id); }
  void KillTimer(int id) override { Call("kill", id); }

  // Booleans log as 0 or 1, so true shows as "container 1".
  void Call(const std::string& what, int v) { calls.push_back(what + " " + std::to_string(v)); }

  std::vector<std::string> calls;
  std::map<int, bool> checks;
  std::vector<int> sent;
  // Starts with the container and strips visible and both pages hidden, so a test sees which ones
  // the logic changed.
  bool container = true, outputPage = false, matrix = false, strips = true, custom = false, muted = false,
       mixerWarning = false;
  int inputItem = -1, mixerItem = -1, masterLevel = -1;
  std::string name;
};

class FormLogicTest : public ::testing::Test {
 protected:
  // The image must hold its defaults before the tree binds to it, and the logic needs the tree
  // before any test call.
  void SetUp() override {
    InitParameterImage();
    tree.BindAsDocumentTree();
    logic.SetTree(&tree);
  }
  // Puts '!' in the lock flag byte of all output blocks of preset 0 and copies six password
  // characters into output 0's block.
  static void Lock(const char* password) {
    for (int i = 0; i < image::kOutputCount; ++i) BlockBase(0, device::kTypeOutput, i)[image::kOutLockFlag] = '!';
    std::memcpy(BlockBase(0, device::kTypeOutput, 0) + image::kOutPassword, password, 6);
  }

  CKTV_Data tree;
  RecordingFormView view;
  // The same view is passed twice, once as the form and once as the timer host.
  FormLogic logic{view, view};
};

// A locked image sets g_OutputLocked, takes the six-character password and checks the lock box. It
// hides the container, the strips and both pages, and ends with a repaint.
TEST_F(FormLogicTest, ALockedImageHidesThePageAreaAndTakesThePassword) {
  Lock("123456");
  ASSERT_TRUE(logic.OnImageReceived(0));
  EXPECT_EQ(g_OutputLocked, 1);
  EXPECT_EQ(g_LockPassword, "123456");
  EXPECT_TRUE(view.checks[form::kLock]);
  EXPECT_FALSE(view.container);
  EXPECT_FALSE(view.strips);
  EXPECT_FALSE(view.outputPage);
  EXPECT_FALSE(view.matrix);
  EXPECT_EQ(view.calls.back(), "repaint 1");
}

// An earlier lock is set first. Both states of the swap check then show the matrix when checked
// and the output page otherwise.
TEST_F(FormLogicTest, AnUnlockedImageClearsAnOldLockAndShowsThePageTheMixerButtonChose) {
  g_OutputLocked = 1;
  view.checks[form::kLock] = true;
  for (bool mixer : {false, true}) {
    view.checks[form::kPageSwap] = mixer;
    ASSERT_TRUE(logic.OnImageReceived(0));
    EXPECT_EQ(g_OutputLocked, 0);
    EXPECT_FALSE(view.checks[form::kLock]);
    EXPECT_TRUE(view.container);
    EXPECT_TRUE(view.strips);
    EXPECT_EQ(view.matrix, mixer);
    EXPECT_EQ(view.outputPage, !mixer);
  }
}

TEST_F(FormLogicTest, ImageReceivedLoadsTheTreeAppliesAndShowsTheName) {
  g_TransferBusy = 1;
  g_PresetModified = 1;
  g_SystemBlock7[7] = 1;
  g_SystemBlock8[4] = 255;
  std::memcpy(g_WorkingPreset, "E2E\0", 4);
  // Every output starts in group 3, so output 5 being back in group 5 shows the groups were reset
  // per output.
  for (int i = 0; i < device::kOutputCount; ++i) g_LinkGroup[i] = 3;
  ASSERT_TRUE(logic.OnImageReceived(0));
  EXPECT_EQ(g_TransferBusy, 0);
  EXPECT_EQ(g_PresetModified, 0);
  EXPECT_EQ(g_LinkGroup[5], 5);
  EXPECT_TRUE(view.checks[form::kSystemFlag]);
  // Byte 4 of block 8 is 255, which maps to the mixer's off item 4.
  EXPECT_EQ(view.mixerItem, 4);  // OFF
  EXPECT_EQ(view.name, "E2E");
  EXPECT_FALSE(view.custom);
  EXPECT_NE(std::find(view.calls.begin(), view.calls.end(), "applied 1"), view.calls.end());
}

// Preset byte 7 is refused before anything changes. The call returns false, the lock stays off and
// the view gets no call.
TEST_F(FormLogicTest, APresetByteAboveSixChangesNothing) {
  Lock("123456");
  EXPECT_FALSE(logic.OnImageReceived(7));
  EXPECT_EQ(g_OutputLocked, 0);
  EXPECT_TRUE(view.calls.empty());
}

TEST_F(FormLogicTest, CustomNameShowsTheChineseCustomNameOnlyInChineseWithNoStoredPreset) {
  std::memcpy(g_WorkingPreset, "Custom\0", 7);
  const struct {
    int chinese, selected;
    bool custom;
  } cases[] = {{1, 0, true}, {0, 0, false}, {1, 2, false}};
  for (const auto& c : cases) {
    g_Chinese = c.chinese;
    g_SelectedPreset = static_cast<uint8_t>(c.selected);
    logic.ShowReceivedPresetName();
    EXPECT_EQ(view.name, "Custom");
    EXPECT_EQ(view.custom, c.custom);
  }
}

TEST_F(FormLogicTest, SystemDataClearsDuplicateSpeakerTypesAndSendsBothBlocks) {
  std::memset(g_SystemBlock6, 0, 8);
  std::memset(g_SystemBlock7, 0, 4);
  g_SystemBlock6[0] = 6;
  // The later copy of type 6, in slot 3, is cleared, and both system blocks 6 and 7 are sent as
  // 600 and 700.
  g_SystemBlock6[3] = 6;  // the same type twice
  g_SystemBlock8[4] = 255;
  g_SystemBlock2[0] = 3;
  g_MapLocked = 1;
  logic.OnSystemDataReceived(0);
  EXPECT_EQ(g_SystemBlock6[0], 6);
  EXPECT_EQ(g_SystemBlock6[3], 0);
  EXPECT_EQ(view.sent, (std::vector<int>{600, 700}));
  EXPECT_EQ(g_MixSourceTable.current, MixSourceTable::kOff);
  EXPECT_EQ(view.mixerItem, 4);
  // Input code 3 shows as item 1 and becomes g_CurSource. The map lock is cleared, the strips
  // enable once and a preset-name read comes last.
  EXPECT_EQ(view.inputItem, 1);  // AUX
  EXPECT_EQ(g_CurSource, 3);
  EXPECT_EQ(g_MapLocked, 0);
  EXPECT_EQ(std::count(view.calls.begin(), view.calls.end(), "strip enable 1"), 1);
  EXPECT_EQ(view.calls.back(), "name read 1");
}

// With no repeated type nothing is sent, and slot 1's type 12 reaches output 1.
TEST_F(FormLogicTest, SystemDataWithoutDuplicatesSendsNothing) {
  std::memset(g_SystemBlock6, 0, 8);
  std::memset(g_SystemBlock7, 0, 4);
  g_SystemBlock6[0] = 6;
  g_SystemBlock6[1] = 12;
  logic.OnSystemDataReceived(0);
  EXPECT_TRUE(view.sent.empty());
  EXPECT_EQ(tree.GetOutData(1)->GetSpeakerType(), 12);
}

// The device never sends a flag other than 0; if one comes, the outputs keep
// the map they have instead of all becoming type 3.
TEST_F(FormLogicTest, SystemDataWithAFlagKeepsTheMap) {
  ASSERT_TRUE(ChangeSpeakerType(1, 12));
  // Keeps the map after ChangeSpeakerType so a flag of 1 can be shown to leave it unchanged.
  const std::vector<uint8_t> map(SpeakerTypeTable + speaker::kMapOffset,
                                 SpeakerTypeTable + speaker::kMapOffset + speaker::kOutputs);
  logic.OnSystemDataReceived(1);
  EXPECT_EQ(std::vector<uint8_t>(SpeakerTypeTable + speaker::kMapOffset,
                                 SpeakerTypeTable + speaker::kMapOffset + speaker::kOutputs),
            map);
  EXPECT_EQ(tree.GetOutData(1)->GetSpeakerType(), 12);
  EXPECT_TRUE(view.sent.empty());
}

// Each press toggles the swap check, and the pages follow it.
TEST_F(FormLogicTest, MixerButtonTwiceReturnsToTheOutputPage) {
  logic.OnSwapButton();
  EXPECT_TRUE(view.checks[form::kPageSwap]);
  EXPECT_TRUE(view.matrix);
  EXPECT_FALSE(view.outputPage);
  logic.OnSwapButton();
  EXPECT_FALSE(view.checks[form::kPageSwap]);
  EXPECT_FALSE(view.matrix);
  EXPECT_TRUE(view.outputPage);
}

TEST_F(FormLogicTest, ShowPageTwoLeavesTheOutputPageAndChecksItsButton) {
  g_CurPage = 1;
  logic.ShowPage(1, 0);
  EXPECT_TRUE(view.outputPage);
  // Moving to page 2 records it in g_CurPage, hides the output page and checks the page-2 button.
  logic.ShowPage(2, 1);
  EXPECT_EQ(g_CurPage, 2);
  EXPECT_FALSE(view.outputPage);
  EXPECT_TRUE(view.checks[form::kPage2]);
}

// Each press flips byte 7 of block 7, mirrors it on the check and sends command 7 index 0.
TEST_F(FormLogicTest, AmpDspFlipsBlockSevenByteSevenAndSendsCommandSeven) {
  g_SystemBlock7[7] = 0;
  logic.OnSystemFlagButton();
  EXPECT_EQ(g_SystemBlock7[7], 1);
  EXPECT_TRUE(view.checks[form::kSystemFlag]);
  logic.OnSystemFlagButton();
  EXPECT_EQ(g_SystemBlock7[7], 0);
  EXPECT_EQ(view.sent, (std::vector<int>{700, 700}));
}

TEST_F(FormLogicTest, ProgramButtonOfTheCurrentModeSendsNothingAndAModeAboveThreeNamesNoButton) {
  g_SystemBlock64[FormLogic::kProgramModeByte] = 1;
  // Pressing the current mode's button sends nothing. Another mode is stored and sent as 6400.
  // Mode 9 selects no button, so no check is touched.
  logic.OnProgramButton(1);
  EXPECT_TRUE(view.sent.empty());
  logic.OnProgramButton(3);
  EXPECT_EQ(g_SystemBlock64[FormLogic::kProgramModeByte], 3);
  EXPECT_EQ(view.sent, (std::vector<int>{6400}));
  g_SystemBlock64[FormLogic::kProgramModeByte] = 9;
  view.checks.clear();
  logic.SelectProgramButton(0, 0);
  EXPECT_TRUE(view.checks.empty());
}

// The master level of 67 is capped at 60. The shown level comes from byte 4 of block 2, and byte 6
// of block 5 at 0 shows as muted.
TEST_F(FormLogicTest, RefreshStripsCapsTheMasterLevelAndShowsTheSourceLevel) {
  image::PutU16(g_SystemBlock5, 67);
  g_SystemBlock5[6] = 0;
  g_SystemBlock2[0] = 2;
  g_SystemBlock2[4] = 33;
  logic.RefreshStrips();
  EXPECT_EQ(image::GetU16(g_SystemBlock5), 60);
  EXPECT_EQ(view.masterLevel, 33);
  EXPECT_TRUE(view.muted);
  // The open advanced dialog reloads with the strips, after the master level.
  EXPECT_EQ(view.calls, (std::vector<std::string>{"reload advanced 1", "reload strips 1"}));
}

TEST_F(FormLogicTest, InputSourceSentOnlyOnRequestAndTheMixerWarningFollowsTheCodes) {
  g_SystemBlock8[4] = 0;
  g_SystemBlock2[0] = 0;
  // The first argument is a source code, and code 0 shows item 2 as the selector table maps it.
  // The second argument asks for a send. The warning is on while input and mixer codes are both 0,
  // and off once they differ.
  logic.SelectInputSource(0, 0);
  EXPECT_TRUE(view.sent.empty());
  EXPECT_EQ(view.inputItem, 2);
  EXPECT_TRUE(view.mixerWarning);
  EXPECT_EQ(g_MixerSourceIsInput, 1);
  logic.SelectInputSource(1, 1);
  EXPECT_EQ(g_SystemBlock2[0], 1);
  EXPECT_EQ(g_CurSource, 1);
  EXPECT_EQ(view.sent, (std::vector<int>{200}));
  EXPECT_FALSE(view.mixerWarning);
}

// The logic's busy period ends only on timer 9999, and timer 2 leaves it alone.
TEST_F(FormLogicTest, BusyPeriodEndsOnTimer9999) {
  logic.StartBusyTimer();
  EXPECT_TRUE(logic.Busy());
  EXPECT_FALSE(logic.OnTimer(2));
  EXPECT_TRUE(logic.Busy());
  EXPECT_TRUE(logic.OnTimer(9999));
  EXPECT_FALSE(logic.Busy());
}

TEST_F(FormLogicTest, SetProgramModeMovesTheSelectionAndSendsTheModes) {
  g_SystemBlock64[FormLogic::kProgramModeByte] = 0;
  view.checks[form::kProgram1] = true;
  // The check moves from kProgram1 to kProgram1+2 and mode 2 is sent as 6400. Mode 4 names no
  // button and sends nothing.
  logic.SetProgramMode(2);
  EXPECT_FALSE(view.checks[form::kProgram1]);
  EXPECT_TRUE(view.checks[form::kProgram1 + 2]);
  EXPECT_EQ(g_SystemBlock64[FormLogic::kProgramModeByte], 2);
  EXPECT_EQ(view.sent, (std::vector<int>{6400}));
  logic.SetProgramMode(4);  // names no button
  EXPECT_EQ(view.sent.size(), 1u);
}

TEST_F(FormLogicTest, MeterTimerFillsTheLevelEntriesWithOneValueAndTheGateOnlyWhenOn) {
  logic.EnableMeterTimer(true);
  EXPECT_EQ(view.calls.back(), "timer 1");
  // Twenty rounds alternate byte 4 of block 5 between 0 and 1. Each tick copies entry 6, in the
  // range 0 to 19, into entries 7 to 13. Entry 14 gets 0 to 5 only when the byte is 1 and
  // otherwise keeps the -1 set before the tick.
  for (int round = 0; round < 20; ++round) {
    g_DeviceStatus[14] = -1;
    g_SystemBlock5[4] = static_cast<uint8_t>(round % 2);
    ASSERT_TRUE(logic.OnTimer(FormLogic::kMeterTimer));
    for (int i = 7; i <= 13; ++i) EXPECT_EQ(g_DeviceStatus[i], g_DeviceStatus[6]);
    EXPECT_GE(g_DeviceStatus[6], 0);
    EXPECT_LT(g_DeviceStatus[6], 20);
    if (round % 2) {
      EXPECT_GE(g_DeviceStatus[14], 0);
      EXPECT_LT(g_DeviceStatus[14], 6);
    } else {
      EXPECT_EQ(g_DeviceStatus[14], -1);
    }
  }
  logic.EnableMeterTimer(false);
  EXPECT_EQ(view.calls.back(), "kill 1");
  // Once the meter timer is killed, a foreign timer id is not handled.
  EXPECT_FALSE(logic.OnTimer(2));
}

}  // namespace
