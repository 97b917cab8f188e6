/*
 * Tests LevelDelayLogic, which shows and edits a master level, input levels, output gains, speaker
 * position delays, speaker icons and group link buttons. The Page fake stores every view call in
 * arrays and every owner call as a text line, and it flags any owner call made while a lock is
 * held. Each test sets globals from the model headers: system block bytes, the speaker type table,
 * speaker groups, link groups, aux mode and the delay unit. LoadAll then refreshes the page. Map
 * writes speaker types, rebuilds the groups and loads, in that order.
 */
#include "pages/output/core/LevelDelayLogic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "model/Conversions.h"
#include "model/DeviceImage.h"
#include "model/KTV_Data.h"
#include "model/KTV_OutData.h"
#include "model/Music_InData.h"
#include "model/ProcessState.h"
#include "model/SpeakerGroupTable.h"
#include "model/SpeakerTypes.h"
#include "pages/output/core/RecordingOwner.h"

namespace {

using namespace leveldelay;

// The array sizes bound the indices the logic may use: 6 inputs, 8 output columns, 15 position
// fields, 24 icons and 12 link buttons.
struct Page : ILevelDelayView, ILevelDelayOwner {
  int master = -1;
  bool masterOn = false, linkIndicator = false;
  std::array<int, 6> input{};
  std::array<bool, 6> inputShown{};
  int source = -1;
  bool sourceFlagged = false;
  std::array<int, 8> gain{}, type{}, lamp{};
  std::array<bool, 8> on{}, polarity{};
  std::array<bool, 15> posShown{}, readOnly{};
  std::array<int, 15> posCode{};
  std::array<bool, 24> iconShown{}, iconChecked{};
  std::array<bool, 12> linkShown{}, linkChecked{};
  int unit = 0, focus = 0;
  std::vector<std::string> calls;
  bool lockHeld = false;

  void ShowMaster(int code, bool o) override { master = code, masterOn = o; }
  void ShowLinkIndicator(bool s) override { linkIndicator = s; }
  void ShowInputLevel(int k, int code) override { input[k] = code; }
  void ShowInputColumn(int k, bool s) override { inputShown[k] = s; }
  void ShowSource(int s) override { source = s; }
  void ShowSourceFaces(bool f) override { sourceFlagged = f; }
  void ShowOutputGain(int n, int code) override { gain[n] = code; }
  void ShowOutputOn(int n, bool o) override { on[n] = o; }
  void ShowOutputPolarity(int n, bool p) override { polarity[n] = p; }
  void ShowOutputType(int n, int t) override { type[n] = t; }
  void ShowLamp(int n, int level) override { lamp[n] = level; }
  void ShowPosition(int k, bool s) override { posShown[k] = s; }
  void SetPositionReadOnly(int k, bool r) override { readOnly[k] = r; }
  void ShowPositionCode(int k, int code) override { posCode[k] = code; }
  void ShowIcon(int i, bool s) override { iconShown[i] = s; }
  void CheckIcon(int i, bool c) override { iconChecked[i] = c; }
  void ShowLinkButton(int b, bool s, bool c) override { linkShown[b] = s, linkChecked[b] = c; }
  void ShowUnit(int u) override { unit = u; }
  void FocusControl(int id) override { focus = id; }

  void Note(const std::string& s) {
    // An owner call made while a RecordingOwner lock is taken sets lockHeld, which TearDown
    // rejects.
    if (!RecordingOwner::LocksFree()) lockHeld = true;
    calls.push_back(s);
  }
  void SetBlock5Pending(int o) override { Note("block5 " + std::to_string(o)); }
  void SendCommand(int c, int i) override { Note("send " + std::to_string(c) + " " + std::to_string(i)); }
  void NotifyInputPage(int f, int s) override { Note("601 " + std::to_string(f) + " " + std::to_string(s)); }
  void UpdateMixSource(int s, int a) override { Note("mix " + std::to_string(s) + " " + std::to_string(a)); }
  // Checked icons are reported as control ids kIconId + index.
  std::vector<int> Checked() const {
    std::vector<int> v;
    for (int i = 0; i < kIcons; ++i)
      if (iconChecked[i]) v.push_back(kIconId + i);
    return v;
  }
};

class LevelDelayLogicTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Resets the global delay unit, so each test starts in ms.
    ResetLevelDelayUnit();
    logic.AttachData(&tree);
    logic.SetOwner(&page);
  }
  void TearDown() override {
    EXPECT_FALSE(page.lockHeld);
    EXPECT_TRUE(RecordingOwner::LocksFree());
  }
  // Outputs take `types` (the rest none), the groups are rebuilt, the page loads.
  void Map(const std::vector<int>& types) {
    // Each output's type goes into the speaker type table at kMapOffset + output; outputs past the
    // list get type 0.
    for (int o = 0; o < kOutputs; ++o)
      SpeakerTypeTable[speaker::kMapOffset + o] = static_cast<uint8_t>(o < int(types.size()) ? types[o] : 0);
    // The groups must be rebuilt after the table write and before LoadAll, so the page reads the
    // new groups.
    g_SpeakerGroups.Build();
    logic.LoadAll();
  }
  int Delay(int o) { return tree.GetOutData(o)->GetDelay(); }
  CKTV_Data tree;
  Page page;
  LevelDelayLogic logic{page};
};

TEST(LevelDelayTables, PositionsAndIconsOfTheTypes) {
  struct Case {
    int type, field, icon;
  } cases[] = {{0, -1, -1}, {1, 0, 0},   {2, 1, 1},    {6, 1, 5},    {9, 5, 8},    {12, 4, 11},
               {13, 8, 15}, {15, 9, 17}, {18, 11, 20}, {19, 6, 12},  {21, 7, 14},  {22, 12, 21},
               {24, 14, 23}, {25, -1, -1}, {30, -1, -1}, {-3, -1, -1}, {99, -1, -1}};
  // Type 0, types 25 and above, and negative types have no field and no icon. The others map
  // through fixed tables, for example type 9 to field 5 and icon 8.
  for (const Case& c : cases) {
    EXPECT_EQ(PositionOfType(c.type), c.field) << c.type;
    EXPECT_EQ(IconOfType(c.type), c.icon) << c.type;
  }
  // The walk starts at the master and puts the first position field at index 7, after the master
  // and six inputs. It ends on the eighth output gain.
  EXPECT_EQ(WalkOrder().front(), kMasterField);
  EXPECT_EQ(WalkOrder()[7], kPositionField);
  EXPECT_EQ(WalkOrder().back(), kOutputGainField + 7);
}

TEST_F(LevelDelayLogicTest, MasterRaisedWhileOffSwitchesItOn) {
  // Master code 30 with on byte [6] at 0: a raise to 31 switches the master on and marks block 5
  // pending once.
  image::PutU16(g_SystemBlock5, 30);
  g_SystemBlock5[6] = 0;
  logic.LoadAll();
  EXPECT_FALSE(page.masterOn);
  logic.OnMasterLevel(31);
  EXPECT_EQ(image::GetU16(g_SystemBlock5), 31);
  EXPECT_EQ(g_SystemBlock5[6], 1);
  EXPECT_TRUE(page.masterOn);
  EXPECT_EQ(page.calls, std::vector<std::string>{"block5 1"});
  // The same code again, or one out of range clamped to it, sends nothing.
  logic.OnMasterLevel(31);
  logic.OnMasterLevel(500);
  EXPECT_EQ(image::GetU16(g_SystemBlock5), kMaxMaster);
  EXPECT_EQ(page.calls.size(), 2u);
  // OnMasterOn toggles byte [6] back to 0.
  logic.OnMasterOn();
  EXPECT_EQ(g_SystemBlock5[6], 0);
  EXPECT_FALSE(page.masterOn);
}

TEST_F(LevelDelayLogicTest, OutputGainSwitchesOnAndShowsOnLinkedColumns) {
  // Types 1, 2, 7 and 8 go to outputs 0 to 3, and outputs 0 and 2 share link value 0. Raising
  // output 0's gain switches it on, and column 2 shows output 2's own stored gain.
  Map({1, 2, 7, 8, 0});
  g_LinkGroup[0] = g_LinkGroup[2] = 0;
  tree.GetOutData(0)->SetOn(0);
  logic.LoadAll();
  logic.OnOutputGain(0, 550);
  EXPECT_EQ(tree.GetOutData(0)->GetGain(), 550);
  EXPECT_EQ(tree.GetOutData(0)->GetOn(), 1);
  EXPECT_TRUE(page.on[0]);
  EXPECT_EQ(page.gain[0], 550);
  EXPECT_EQ(page.gain[2], tree.GetOutData(2)->GetGain());
  // Output 0 selected, output 2 (type 7) marked as a member.
  EXPECT_EQ(page.Checked(), (std::vector<int>{kIconId + 0, kIconId + 6}));
  // On and polarity reach their own output only.
  logic.OnOutputPhase(2);
  EXPECT_EQ(tree.GetOutData(2)->GetPolarity(), 1);
  EXPECT_EQ(tree.GetOutData(0)->GetPolarity(), 0);
  EXPECT_TRUE(page.polarity[2]);
}

TEST_F(LevelDelayLogicTest, UnassignedOutputShowsOnlyItsLabel) {
  // An output of type 0 shows type 0, and its gain field drops out of the walk.
  Map({1, 0, 2});
  EXPECT_EQ(page.type[1], 0);
  EXPECT_FALSE(logic.IsFieldShown(kOutputGainField + 1));
  EXPECT_TRUE(logic.IsFieldShown(kOutputGainField + 2));
}

TEST_F(LevelDelayLogicTest, AuxModesShowTheLastInputColumns) {
  struct Case {
    int mode;
    bool five, six;
  } cases[] = {{0, true, true}, {1, true, false}, {2, false, false}};
  for (const Case& c : cases) {
    g_AuxMode = c.mode;
    logic.LoadAll();
    EXPECT_EQ(page.inputShown[4], c.five) << c.mode;
    EXPECT_EQ(page.inputShown[5], c.six) << c.mode;
    EXPECT_EQ(logic.IsFieldShown(kInputField + 5), c.six) << c.mode;
  }
  g_AuxMode = 7;
  logic.ShowAuxColumns();
  EXPECT_FALSE(page.inputShown[4]);
}

TEST_F(LevelDelayLogicTest, InputColumnsFiveAndSixChangeNothing) {
  // Input 0 writes its gain to the tree. The fifth and sixth columns write no gain, select no
  // source and make no owner call.
  logic.OnInputLevel(0, 123);
  EXPECT_EQ(tree.GetMusicIn(0)->GetGain(), 123);
  const int source = g_CurSource;
  logic.OnInputLevel(4, 50);
  logic.OnInputLevel(5, 50);
  logic.SelectSource(4);
  logic.SelectSource(5);
  EXPECT_EQ(g_CurSource, source);
  EXPECT_TRUE(page.calls.empty());
  for (int k = 1; k < 4; ++k) EXPECT_NE(tree.GetMusicIn(k)->GetGain(), 50);
}

TEST_F(LevelDelayLogicTest, SourceButtonTellsTheInputPageTheOldState) {
  // Source 0 is current and byte [4] is 1. The input page first gets the old flag 1 and source 0,
  // then command 5 goes out, the mix source becomes 2, byte [4] is cleared, block 2 takes the
  // source and command 2 goes out.
  g_CurSource = 0;
  g_SystemBlock5[4] = 1;
  logic.SelectSource(2);
  EXPECT_EQ(page.calls, (std::vector<std::string>{"601 1 0", "send 5 0", "mix 2 0", "send 2 0"}));
  EXPECT_EQ(g_SystemBlock5[4], 0);
  EXPECT_EQ(g_SystemBlock2[0], 2);
  EXPECT_EQ(page.source, 2);
  // The current source again: the notice still goes, nothing else.
  page.calls.clear();
  logic.SelectSource(2);
  EXPECT_EQ(page.calls, std::vector<std::string>{"601 0 2"});
  // The input page's notice re-shows what changed.
  page.source = -1;
  // The page shows the stored source 2, not the 3 passed in.
  logic.OnSourceChanged(0, 3);
  EXPECT_EQ(page.source, 2);
}

TEST_F(LevelDelayLogicTest, TheWalkHoldsTheShownFieldsAndAFieldReachedSelectsItsColumn) {
  // Aux mode 2 hides inputs 5 and 6. Types 1, 2 and 22 on outputs 0, 1 and 7 show position fields
  // 0, 1 and 12 and the gain columns of only those outputs.
  g_AuxMode = 2;
  Map({1, 2, 0, 0, 0, 0, 0, 22});
  std::vector<int> walk;
  for (int id : WalkOrder())
    if (logic.IsFieldShown(id)) walk.push_back(id);
  // The shown field after `id` in the walk, wrapping.
  auto after = [&](int id) {
    const auto it = std::find(walk.begin(), walk.end(), id);
    // An id not in the walk gives 0; the last entry wraps to the first.
    return it == walk.end() ? 0 : (it + 1 == walk.end() ? walk.front() : *(it + 1));
  };
  // Input 4 is followed by the hidden columns 5, 6: the first position field.
  EXPECT_EQ(after(kInputField + 3), kPositionField + 0);
  EXPECT_EQ(after(kPositionField + 1), kPositionField + 12);
  EXPECT_EQ(after(kPositionField + 12), kOutputGainField);
  // From the last shown gain field back to the master.
  EXPECT_EQ(after(kOutputGainField + 7), kMasterField);
  EXPECT_EQ(walk.front(), kMasterField);
  // Field 0 belongs to output 0 (type 1), so column 0 is selected.
  logic.OnFieldFocused(kPositionField);
  EXPECT_EQ(logic.SelectedColumn(), 0);
}

TEST_F(LevelDelayLogicTest, PositionsShowTheirOutputsAndTwoOnOneFieldShowTheLater) {
  // Outputs 0 (type 4) and 1 (type 2) both land on field 1, which shows the later output 1 with
  // code 300. Output 2 (type 19) shows field 6, and field 0 stays hidden.
  tree.GetOutData(0)->SetDelay(100);
  tree.GetOutData(1)->SetDelay(300);
  Map({4, 2, 19});
  EXPECT_EQ(logic.FieldOutput(1), 1);
  EXPECT_EQ(logic.SlotField(0), 1);
  EXPECT_EQ(page.posCode[1], 300);
  EXPECT_TRUE(page.iconShown[3]);
  EXPECT_TRUE(page.iconShown[1]);
  EXPECT_TRUE(page.posShown[6]);
  EXPECT_FALSE(page.posShown[0]);
  // A typed value changes only the field's output.
  logic.OnPositionChanged(1, 500);
  EXPECT_EQ(Delay(1), 500);
  EXPECT_EQ(Delay(0), 100);
  EXPECT_EQ(logic.SelectedColumn(), 1);
}

TEST_F(LevelDelayLogicTest, LinkedFrontLeftStepsEveryMemberFromItsOwnCode) {
  // Which button links front left depends on the way count recorded in the groups. Linking makes
  // fields 0 to 2 read-only. A +1 step on field 1 moves the midrange and the tweeter, each from
  // its own code, while the woofer stays at 1920.
  g_LevelDelayUnit = kUnitCm;
  tree.GetOutData(0)->SetDelay(200);   // tweeter
  tree.GetOutData(1)->SetDelay(1000);  // midrange
  tree.GetOutData(2)->SetDelay(1920);  // woofer at the top
  Map({1, 2, 3});
  ASSERT_EQ(g_SpeakerGroups[SpeakerGroupTable::kFrontLeftPresence], 0);
  const int button = g_SpeakerGroups[SpeakerGroupTable::kFrontLeftWay] == 4 ? 0 : -1;
  logic.OnGroupLink(button >= 0 ? button : 1);
  EXPECT_EQ(g_SpeakerGroups[SpeakerGroupTable::kFrontLeftPresence], 1);
  EXPECT_TRUE(logic.IsReadOnly(0));
  EXPECT_TRUE(logic.IsReadOnly(1));
  EXPECT_TRUE(page.readOnly[2]);
  logic.OnPositionStep(1, 1);
  EXPECT_EQ(Delay(1), StepDelayCentimetres(1000, 1));
  EXPECT_EQ(Delay(0), StepDelayCentimetres(200, 1));
  EXPECT_EQ(Delay(2), 1920);
  EXPECT_EQ(page.posCode[0], Delay(0));
  // Unlinked again: writable, steps stay on their field.
  logic.OnGroupLink(button >= 0 ? button : 1);
  EXPECT_FALSE(logic.IsReadOnly(0));
  EXPECT_FALSE(page.readOnly[1]);
  const int tweeter = Delay(0);
  logic.OnPositionStep(1, -1);
  EXPECT_EQ(Delay(0), tweeter);
}

TEST_F(LevelDelayLogicTest, TwoOutputsOnOneFieldStepFromTheirOwnCodes) {
  // Output 0 (full range, type 4) and output 1 (midrange, type 2) share
  // the front-left midrange field; a step spreads from output 1 to 0.
  tree.GetOutData(0)->SetDelay(100);
  // In the default ms unit a +5 step takes output 1 from 700 to 705 and output 0 from 100 to 105.
  tree.GetOutData(1)->SetDelay(700);
  Map({4, 2, 1});
  logic.OnGroupLink(g_SpeakerGroups[SpeakerGroupTable::kFrontLeftWay] == 4 ? 0 : 1);
  ASSERT_EQ(g_SpeakerGroups[SpeakerGroupTable::kFrontLeftPresence], 1);
  logic.OnPositionStep(1, 5);
  EXPECT_EQ(Delay(1), 705);
  EXPECT_EQ(Delay(0), 105);
  EXPECT_EQ(page.posCode[1], 705);  // the field shows its own output only
}

TEST_F(LevelDelayLogicTest, FullRangeTypeNeverSpreads) {
  // Type 6 uses field 1. With presence set, +3 moves output 0 from 10 to 13, while output 1 (type
  // 1, field 0) stays at 0.
  tree.GetOutData(0)->SetDelay(10);
  Map({6, 1});
  g_SpeakerGroups.SetGroupState(SpeakerGroupTable::kFrontLeftPresence, 1);
  logic.OnPositionStep(1, 3);
  EXPECT_EQ(Delay(0), 13);
  EXPECT_EQ(Delay(1), 0);
}

TEST_F(LevelDelayLogicTest, UnitChangeKeepsCodesAndTheCurrentUnitDoesNothing) {
  // Switching to inches changes only the display unit, and code 777 stays. Pressing the current
  // unit, or the unknown 9, leaves the page untouched.
  tree.GetOutData(0)->SetDelay(777);
  Map({1});
  EXPECT_EQ(page.unit, kUnitMs);
  logic.OnUnitButton(kUnitInch);
  EXPECT_EQ(g_LevelDelayUnit, kUnitInch);
  EXPECT_EQ(page.unit, kUnitInch);
  EXPECT_EQ(Delay(0), 777);
  page.unit = 0;
  logic.OnUnitButton(kUnitInch);
  logic.OnUnitButton(9);
  EXPECT_EQ(page.unit, 0);
}

TEST_F(LevelDelayLogicTest, IconClickSelectsItsOutputAndFocusesItsField) {
  // Icon 22 selects column 4 and focuses position field 13. Icon 23 has no output and keeps column
  // 4. SelectColumn(-1) clears the marks but keeps the stored column.
  Map({0, 0, 0, 22, 23});
  logic.OnIconClicked(22);  // right subwoofer
  EXPECT_EQ(logic.SelectedColumn(), 4);
  EXPECT_EQ(page.focus, kPositionField + 13);
  EXPECT_EQ(page.Checked(), std::vector<int>{kIconId + 22});
  logic.OnIconClicked(23);  // no output of that type
  EXPECT_EQ(logic.SelectedColumn(), 4);
  logic.SelectColumn(-1);
  EXPECT_TRUE(page.Checked().empty());
  EXPECT_EQ(logic.SelectedColumn(), 4);
}

TEST_F(LevelDelayLogicTest, LinkButtonsFollowTheGroupStates) {
  // Buttons show only for groups with members, and pressing an empty one does nothing. Linking the
  // subwoofers makes fields 12 and 13 read-only, and the state survives a new fake and LoadAll.
  // Buttons -1 and 12 must pass without effect.
  Map({19, 20, 13, 14, 22, 23});
  EXPECT_TRUE(page.linkShown[10]);   // centre
  EXPECT_TRUE(page.linkShown[8]);    // rear left
  EXPECT_FALSE(page.linkShown[9]);   // rear right: no members
  EXPECT_TRUE(page.linkShown[11]);   // subwoofers
  logic.OnGroupLink(9);              // nothing to link
  EXPECT_FALSE(page.linkShown[9]);
  logic.OnGroupLink(11);
  EXPECT_TRUE(page.linkChecked[11]);
  EXPECT_TRUE(page.readOnly[12] && page.readOnly[13]);
  // A reload keeps the linked state and shows it.
  page = Page{};
  logic.LoadAll();
  EXPECT_TRUE(page.linkChecked[11]);
  EXPECT_TRUE(page.readOnly[13]);
  logic.OnGroupLink(-1);
  logic.OnGroupLink(12);
}

}  // namespace

namespace {

TEST_F(LevelDelayLogicTest, LampsAndLinkedOnFollowTheirSources) {
  // Lamps read g_DeviceStatus from index 6, one entry per output. Output 1 is toggled off, and
  // SetLinkedOn spreads its off flag to group members 0 and 3 but not to output 2. The icon of
  // output 3's type 8 stays checked.
  Map({1, 2, 7, 8});
  for (int n = 0; n < 8; ++n) g_DeviceStatus[6 + n] = 10 * n;
  logic.ShowLevels();
  EXPECT_EQ(page.lamp, (std::array<int, 8>{0, 10, 20, 30, 40, 50, 60, 70}));
  // Output 1 switched off, then its group (0, 1, 3) takes the last on flag.
  g_LinkGroup[0] = g_LinkGroup[1] = g_LinkGroup[3] = 9;
  logic.OnOutputOn(1);
  logic.SetLinkedOn(1, 0);
  EXPECT_EQ(tree.GetOutData(0)->GetOn(), 0);
  EXPECT_EQ(tree.GetOutData(3)->GetOn(), 0);
  EXPECT_EQ(tree.GetOutData(2)->GetOn(), 1);
  EXPECT_FALSE(page.on[3]);
  EXPECT_TRUE(page.iconChecked[IconOfType(8)]);
}

}  // namespace
