/*
 * Tests OutputPageLogic, which edits the filters, crossovers, gains, delays, mix levels and link
 * groups of the 12 outputs in the document tree. Outputs are linked when they share a g_LinkGroup
 * value. Edits made to the current output (g_CurOutput) reach linked outputs only where a test
 * expects them to. RecordingOwner captures the owner callbacks and device frames, and
 * ScriptedPrompts answers yes/no boxes. The question lambda turns each question into "q" plus its
 * number, so tests can tell which question was asked. TearDown checks that no callback ran under a
 * lock and that both locks end free.
 */
#include "pages/output/core/OutputPageLogic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "model/DeviceImage.h"
#include "model/Filter.h"
#include "model/KTV_Data.h"
#include "model/KTV_OutData.h"
#include "model/LinkTables.h"
#include "model/ProcessState.h"
#include "model/SpeakerGroupTable.h"
#include "model/SpeakerTypes.h"
#include "pages/output/core/OutputPageOwner.h"
#include "pages/output/core/RecordingOwner.h"
#include "platform/ProcessReset.h"
#include "support/core/ScriptedPrompts.h"

namespace {

class OutputPageLogicTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tree.BindAsDocumentTree();
    // Puts the logic on the synchronised path; the second half of ApplyLinkGroup's test clears it
    // to take the other path.
    g_DeviceSynced = 1;
    logic.AttachData(&tree);
    logic.SetOwner(&owner);
  }
  void TearDown() override {
    EXPECT_FALSE(owner.lockHeld);
    EXPECT_TRUE(RecordingOwner::LocksFree()) << "every path leaves both locks free";
  }
  // Out and F dereference without checks, so tests pass them only outputs 0..11 and existing
  // bands.
  CKTV_OutData& Out(int i) { return *tree.GetOutData(i); }
  CFilter& F(int out, int band) { return *Out(out).GetFilter(band); }
  // Sets group values for the listed outputs only; the others keep their current values, by
  // default their own index, as the first case below relies on.
  void Link(std::initializer_list<std::pair<int, int>> groups) {
    for (auto [o, g] : groups) g_LinkGroup[o] = g;
  }

  CKTV_Data tree;
  ScriptedPrompts prompts;
  RecordingOwner owner;
  OutputPageLogic logic{prompts, [](OutputPageLogic::Question q) {
                          return "q" + std::to_string(static_cast<int>(q));
                        }};
};

}  // namespace

// Each edit reaches exactly the other members of the current output's group.
TEST_F(OutputPageLogicTest, BandEditsReachTheOtherMembersOnly) {
  struct Case {
    std::vector<std::pair<int, int>> groups;
    int current;
    std::vector<int> reached;
  };
  // Case 3: outputs 2 and 5 share 7, so editing 2 reaches 5. Output 9 holds 2, which equals output
  // 2's index but not its group value, and output 7 was moved to 21. Case 4: output 9's value 2 is
  // shared by nobody.
  const Case cases[] = {
      {{}, 1, {}},                             // default groups: nobody
      {{{1, 20}, {3, 20}, {7, 20}}, 1, {3, 7}},  // 1, 3, 7 share a value
      // {2:7, 5:7, 9:2}; output 7 moved off its start value 7.
      {{{2, 7}, {5, 7}, {9, 2}, {7, 21}}, 2, {5}},
      {{{2, 7}, {5, 7}, {9, 2}, {7, 21}}, 9, {}},
  };
  for (const Case& c : cases) {
    // Each case starts from reset process state and a fresh tree, so earlier edits and groups do
    // not carry over; the fixture's tree is reattached at the end, before t is destroyed.
    ResetProcessState();
    CKTV_Data t;
    t.BindAsDocumentTree();
    g_DeviceSynced = 1;
    logic.AttachData(&t);
    for (auto [o, g] : c.groups) g_LinkGroup[o] = g;
    g_CurOutput = c.current;
    // Different starting frequencies: the members take the value, not a step.
    for (int i = 0; i < 12; ++i) t.GetOutData(i)->GetFilter(4)->SetFreq(300 + i, 0);
    // Clearing the dirty flags makes IsDirty show only what the three edits below touched.
    for (int i = 0; i < 12; ++i) t.GetOutData(i)->ClearDirty(0);
    ASSERT_TRUE(logic.SetBandFreq(4, 2500));
    ASSERT_TRUE(logic.SetBandQ(4, 120));
    ASSERT_TRUE(logic.SetBandGain(4, 260));
    for (int i = 0; i < 12; ++i) {
      const bool reached = i == c.current || std::find(c.reached.begin(), c.reached.end(), i) != c.reached.end();
      CFilter* f = t.GetOutData(i)->GetFilter(4);
      EXPECT_EQ(f->GetFreq() == 2500, reached) << "output " << i << " current " << c.current;
      EXPECT_EQ(f->GetBandwidthIndex() == 120, reached) << i;
      EXPECT_EQ(f->GetGainCode() == 260, reached) << i;
      EXPECT_EQ(f->IsDirty() != 0, reached) << i;
      // Band 5 stays clean: an edit touches only the band it names.
      EXPECT_EQ(t.GetOutData(i)->GetFilter(5)->IsDirty(), 0);
    }
    // The current output is marked edited after the three edits.
    EXPECT_EQ(LinkTables.OutputEdited[c.current], 1);
    logic.AttachData(&tree);
  }
}

TEST_F(OutputPageLogicTest, AnEqualValueChangesNothingButStillMarksEdited) {
  // Output 1 is linked to 0 but given 777, unlike output 0's value, so any copy would show.
  // Setting output 0's own value returns false and copies nothing, yet still marks output 0
  // edited.
  Link({{0, 5}, {1, 5}});
  F(1, 2).SetFreq(777, 0);
  Out(1).ClearDirty(0);
  EXPECT_FALSE(logic.SetBandFreq(2, F(0, 2).GetFreq()));
  EXPECT_NE(F(1, 2).GetFreq(), F(0, 2).GetFreq());
  EXPECT_EQ(LinkTables.OutputEdited[0], 1);
}

TEST_F(OutputPageLogicTest, ZeroDecibelsBypassesAndTheBypassButtonCannotUndoIt) {
  // Gain code 200 is 0 dB: setting it bypasses the band, while 250 does not.
  ASSERT_TRUE(logic.SetBandGain(3, 250));
  EXPECT_FALSE(F(0, 3).IsBypassed());
  ASSERT_TRUE(logic.SetBandGain(3, 200));
  EXPECT_TRUE(F(0, 3).IsBypassed());
  // The bypass button returns 1 here but leaves a 0 dB band bypassed.
  EXPECT_EQ(logic.ToggleBandBypass(3, true), 1);
  EXPECT_TRUE(F(0, 3).IsBypassed());
  // Another gain un-bypasses it.
  ASSERT_TRUE(logic.SetBandGain(3, 230));
  EXPECT_FALSE(F(0, 3).IsBypassed());
  // With gain 230, ToggleBandBypass(3, false) returns 1 and shows 200 while bypassed; the
  // following (3, true) returns 0 and brings back 230.
  EXPECT_EQ(logic.ToggleBandBypass(3, false), 1);
  EXPECT_EQ(F(0, 3).GetGainCode(), 200);  // shown as 0 dB while bypassed
  EXPECT_EQ(logic.ToggleBandBypass(3, true), 0);
  EXPECT_EQ(F(0, 3).GetGainCode(), 230);
}

TEST_F(OutputPageLogicTest, OutOfRangeIndexesDoNothing) {
  // Outputs -1 and 12 fall outside 0..11: the band edit returns false, all-bypass is Refused and
  // the per-output setters are ignored.
  for (int out : {-1, 12}) {
    g_CurOutput = out;
    EXPECT_FALSE(logic.SetBandFreq(1, 1000));
    EXPECT_EQ(logic.ToggleAllBypass(false), OutputPageLogic::Outcome::Refused);
    logic.SetPhase(out, 1);
    logic.SetDelay(out, 5);
    logic.SetGain(out, 5);
    logic.SetMixInputEnable(0, out, 0);
  }
  g_CurOutput = 0;
  // Bands -1, 33 and 40 are rejected by both calls. Band 31 is rejected by SetBandFreq too,
  // although OnGraphBandMoved accepts it as the HPF point.
  for (int band : {-1, 33, 40}) {
    EXPECT_FALSE(logic.SetBandFreq(band, 1000));
    EXPECT_FALSE(logic.OnGraphBandMoved(band));
  }
  EXPECT_FALSE(logic.SetBandFreq(31, 1000));  // crossover codes are not bands
  // None of these paths reaches the prompts, the owner or the edited table.
  EXPECT_TRUE(prompts.boxes.empty());
  EXPECT_TRUE(owner.calls.empty());
  for (int i = 0; i < 12; ++i) EXPECT_EQ(LinkTables.OutputEdited[i], 0);
}

TEST_F(OutputPageLogicTest, AllBypassNoLeavesEverythingYesSendsInOrder) {
  // Outputs 0, 3 and 6 form group 14; outputs 1 and the rest stay alone.
  Link({{0, 14}, {3, 14}, {6, 14}});
  // No.
  prompts.boxAnswers = {prompt::kNo};
  // No returns Declined after one yes/no box showing question 0 with code -3, and leaves the
  // flags, the owner and the edited table untouched.
  EXPECT_EQ(logic.ToggleAllBypass(false), OutputPageLogic::Outcome::Declined);
  ASSERT_EQ(prompts.boxes.size(), 1u);
  EXPECT_EQ(prompts.boxes[0].text, "q0");
  EXPECT_EQ(prompts.boxes[0].type, prompt::kTypeYesNo);
  EXPECT_EQ(prompts.boxes[0].code, -3);
  EXPECT_FALSE(F(0, 0).IsBypassed() && F(0, 0).GetGlobalBypass());
  for (int i : {0, 3, 6}) EXPECT_EQ(F(i, 0).GetGlobalBypass(), 0);
  EXPECT_TRUE(owner.calls.empty());
  EXPECT_EQ(LinkTables.OutputEdited[0], 0);
  // The model is untouched while the question is open.
  prompts.whileBoxOpen = [&] { EXPECT_EQ(F(0, 0).GetGlobalBypass(), 0); };
  prompts.boxAnswers = {prompt::kYes};
  EXPECT_EQ(logic.ToggleAllBypass(false), OutputPageLogic::Outcome::Done);
  // Yes sets the global bypass across group 14 (checked on band 7) but not on unlinked output 1.
  // The owner handles current output 0 first, then members 3 and 6.
  for (int i : {0, 3, 6}) EXPECT_EQ(F(i, 7).GetGlobalBypass(), 1) << i;
  EXPECT_EQ(F(1, 7).GetGlobalBypass(), 0);
  EXPECT_EQ(owner.calls, (std::vector<std::string>{"off 0", "mutednolock 0", "muted 3", "muted 6"}));
  EXPECT_EQ(LinkTables.OutputEdited[0], 1);
}

TEST_F(OutputPageLogicTest, AllBypassOffWhileEveryBandIsBypassedAloneAsksNothing) {
  // Each of bands 0..30 is bypassed on its own. Turning all-bypass off is then Refused without any
  // box or owner call.
  for (int b = 0; b < 31; ++b) F(0, b).SetBypass(1);
  EXPECT_EQ(logic.ToggleAllBypass(true), OutputPageLogic::Outcome::Refused);
  EXPECT_TRUE(prompts.boxes.empty());
  EXPECT_TRUE(owner.calls.empty());
}

TEST_F(OutputPageLogicTest, ModeSwitchAndResetAskThenSendDefaultsOnce) {
  g_Chinese = 1;
  // The four answers feed the four boxes in order: No then Yes for the mode switch, No then Yes
  // for the reset.
  prompts.boxAnswers = {prompt::kNo, prompt::kYes, prompt::kNo, prompt::kYes};
  EXPECT_EQ(logic.SwitchEqMode(false), OutputPageLogic::Outcome::Declined);
  EXPECT_EQ(Out(0).GetEqMode(), 0);
  EXPECT_TRUE(owner.calls.empty());
  EXPECT_EQ(logic.SwitchEqMode(false), OutputPageLogic::Outcome::Done);
  EXPECT_EQ(Out(0).GetEqMode(), 1);
  EXPECT_EQ(logic.ResetEq(), OutputPageLogic::Outcome::Declined);
  EXPECT_EQ(logic.ResetEq(), OutputPageLogic::Outcome::Done);
  // Defaults are sent once per Done and never on Declined. Every box uses code -2: question 2 for
  // the switch, question 4 for the reset.
  EXPECT_EQ(owner.calls, (std::vector<std::string>{"eqdefaults", "eqdefaults"}));
  ASSERT_EQ(prompts.boxes.size(), 4u);
  EXPECT_EQ(prompts.boxes[0].text, "q2");  // PEQ to GEQ
  EXPECT_EQ(prompts.boxes[2].text, "q4");
  for (const auto& b : prompts.boxes) EXPECT_EQ(b.code, -2);
  EXPECT_EQ(Out(0).GetEqMode(), 1);
}

TEST_F(OutputPageLogicTest, CrossoverLimitsPerOutput) {
  // Outputs 0 and 2 share group 9; each output's HPF is kept at or below its own LPF.
  Link({{0, 9}, {2, 9}});
  Out(0).GetLPF()->SetFreq(5000, 0);
  Out(2).GetLPF()->SetFreq(2000, 0);
  // HPF 8000 with LPF 5000 becomes 5000; the partner's stays below its 2000.
  EXPECT_EQ(logic.SetHpfFreq(8000), 5000);
  EXPECT_EQ(Out(0).GetHPF()->GetFreq(), 5000);
  EXPECT_EQ(Out(2).GetHPF()->GetFreq(), 2000);
  // LPF below the HPF comes up to it, per output.
  Out(2).GetHPF()->SetFreq(6000, 0);
  // Output 0's HPF is 5000, so LPF 100 rises to 5000, which is returned; output 2 rises to its own
  // HPF of 6000.
  EXPECT_EQ(logic.SetLpfFreq(100), 5000);
  EXPECT_EQ(Out(0).GetLPF()->GetFreq(), 5000);
  EXPECT_EQ(Out(2).GetLPF()->GetFreq(), 6000);
  // A dragged point spreads with the same limits.
  Out(2).GetLPF()->SetFreq(2000, 0);
  Out(0).GetHPF()->SetFreq(3000, 0);
  // Band 31 is the HPF: output 0's 3000 spreads, but output 2 stops at its LPF of 2000.
  EXPECT_TRUE(logic.OnGraphBandMoved(31));
  EXPECT_EQ(Out(2).GetHPF()->GetFreq(), 2000);
  Out(0).GetLPF()->SetFreq(2500, 0);
  Out(2).GetHPF()->SetFreq(3500, 0);
  // Band 32 is the LPF: output 0's 2500 lies below output 2's HPF of 3500, so output 2's LPF
  // becomes 3500.
  EXPECT_TRUE(logic.OnGraphBandMoved(32));
  EXPECT_EQ(Out(2).GetLPF()->GetFreq(), 3500);
  // Family and slope: equal changes nothing, others spread.
  EXPECT_TRUE(logic.SetHpfSlope(0));
  EXPECT_EQ(Out(2).GetHPF()->GetSlope(), 0);
  EXPECT_FALSE(logic.SetHpfSlope(0));
  // Adding 1 modulo 3 picks a family unlike the current one. Family 3 and slope 9 are outside the
  // accepted ranges and return false.
  const int family = (Out(0).GetLPF()->GetFamily() + 1) % 3;
  EXPECT_TRUE(logic.SetLpfFamily(family));
  EXPECT_EQ(Out(2).GetLPF()->GetFamily(), family);
  EXPECT_FALSE(logic.SetLpfFamily(3));
  EXPECT_FALSE(logic.SetHpfSlope(9));
}

TEST_F(OutputPageLogicTest, GraphMoveCopiesTheWholeBand) {
  // Band 4 of output 0 is set directly, and the graph move copies its frequency, bandwidth and
  // gain to linked output 1.
  Link({{0, 1}, {1, 1}});
  F(0, 4).SetFreq(1234, 1);
  F(0, 4).SetBandwidthFromSlider(77);
  F(0, 4).SetGainFromSlider(281);
  EXPECT_TRUE(logic.OnGraphBandMoved(4));
  EXPECT_EQ(F(1, 4).GetFreq(), 1234);
  EXPECT_EQ(F(1, 4).GetBandwidthIndex(), 77);
  EXPECT_EQ(F(1, 4).GetGainCode(), 281);
  EXPECT_EQ(LinkTables.OutputEdited[0], 1);
}

TEST_F(OutputPageLogicTest, OutputGainUnmutesDelayAndPhaseStayWithTheOutput) {
  // Output 0 starts muted and a new gain turns it on; setting the same gain again returns false.
  Out(0).SetOn(0);
  EXPECT_TRUE(logic.SetOutputGain(550));
  EXPECT_EQ(Out(0).GetOn(), 1);
  EXPECT_EQ(Out(0).GetGain(), 550);
  EXPECT_FALSE(logic.SetOutputGain(550));
  // Even with output 1 linked, delay and polarity stay on output 0, and neither marks output 0
  // edited.
  Link({{0, 3}, {1, 3}});
  EXPECT_TRUE(logic.SetCurrentDelay(960));
  EXPECT_EQ(Out(1).GetDelay(), 0);
  EXPECT_EQ(logic.TogglePolarity(false), 1);
  EXPECT_EQ(Out(0).GetPolarity(), 1);
  EXPECT_EQ(Out(1).GetPolarity(), 0);
  EXPECT_EQ(LinkTables.OutputEdited[0], 0);
}

TEST_F(OutputPageLogicTest, DelayStepSpreadsOnlyWhileTheGroupIsLinked) {
  // Clears every type slot, then gives outputs 0, 1 and 4 types 1 to 3 in both the table and the
  // tree before the speaker groups are rebuilt.
  for (int k = 0; k < 12; ++k) SpeakerTypeTable[31 + k] = 0;
  SpeakerTypeTable[31 + 0] = 1;  // front-left tweeter
  SpeakerTypeTable[31 + 1] = 2;  // front-left midrange
  SpeakerTypeTable[31 + 4] = 3;  // front-left woofer
  for (int o : {0, 1, 4}) Out(o).SetSpeakerTypeOnly(SpeakerTypeTable[31 + o]);
  g_SpeakerGroups.Build();
  ASSERT_NE(g_SpeakerGroups[SpeakerGroupTable::kFrontLeftPresence], 1);
  // While the group state is not 1, a step leaves member output 1 alone.
  logic.StepGroupDelay(OutputPageLogic::kDelaySpinMs, 5);
  EXPECT_EQ(Out(1).GetDelay(), 0);
  // With group state 1, members step by 5. Output 1's 1918 clamps to 1920 and output 4 goes from 0
  // to 5, while current output 0 is left to its own spin.
  ASSERT_TRUE(g_SpeakerGroups.SetGroupState(SpeakerGroupTable::kFrontLeftPresence, 1));
  Out(1).SetDelay(1918);
  logic.StepGroupDelay(OutputPageLogic::kDelaySpinMs, 5);
  EXPECT_EQ(Out(1).GetDelay(), 1920);  // clamped
  EXPECT_EQ(Out(4).GetDelay(), 5);
  EXPECT_EQ(Out(0).GetDelay(), 0);  // the current output's own spin steps it
  // Stepping -10 from 5 stops at 0.
  logic.StepGroupDelay(OutputPageLogic::kDelaySpinMs, -10);
  EXPECT_EQ(Out(4).GetDelay(), 0);
  // Unknown spin id 999 changes nothing; a +5 step would have shown 5.
  logic.StepGroupDelay(999, 5);
  EXPECT_EQ(Out(4).GetDelay(), 0);
}

TEST_F(OutputPageLogicTest, MixInputEnableUsesTheStoredLevel) {
  // The stored level 42 for input 3 is what enabling restores; disabling writes 0.
  logic.SetMixLevelMember(3, 42);
  logic.SetMixInputEnable(3, 4, 0);
  EXPECT_EQ(Out(4).GetMixLevel(3), 0);
  logic.SetMixInputEnable(3, 4, 1);
  EXPECT_EQ(Out(4).GetMixLevel(3), 42);
  logic.SetMixInputEnable(6, 4, 0);  // the view sets 6..15 itself
  EXPECT_EQ(Out(4).GetMixLevel(6), 100);
}

TEST_F(OutputPageLogicTest, StripSettersAndTheUncalledOnes) {
  // SetOutputOn(5, 0) mutes output 5, and SetGain then unmutes it while storing 300.
  logic.SetPhase(5, 1);
  logic.SetDelay(5, 96);
  logic.SetOutputOn(5, 0);
  EXPECT_EQ(Out(5).GetPolarity(), 1);
  EXPECT_EQ(Out(5).GetDelay(), 96);
  EXPECT_EQ(Out(5).GetOn(), 0);
  logic.SetGain(5, 300);
  EXPECT_EQ(Out(5).GetGain(), 300);
  EXPECT_EQ(Out(5).GetOn(), 1);
  logic.ToggleOutputOn(5);
  EXPECT_EQ(Out(5).GetOn(), 0);
  // PropagateOn reaches output 6 in group 8 but not unlinked output 7.
  Link({{5, 8}, {6, 8}});
  logic.PropagateOn(5, 0);
  EXPECT_EQ(Out(6).GetOn(), 0);
  EXPECT_EQ(Out(7).GetOn(), 1);
  // Mask 0b101 has bit 2 besides output 0's own bit 0, so it has other members; 0b1 has only bit
  // 0.
  EXPECT_TRUE(OutputPageLogic::HasLinkMaskMembers(0b101, 0));
  EXPECT_FALSE(OutputPageLogic::HasLinkMaskMembers(0b1, 0));
  logic.MarkAllGainsDirty();
  for (int i = 0; i < 12; ++i) EXPECT_EQ(Out(i).IsGainDirty(), 1);
  // CopyOutput forwards to the owner only for valid outputs; target 12 is dropped.
  logic.CopyOutput(2, 3);
  logic.CopyOutput(2, 12);
  EXPECT_EQ(owner.calls, std::vector<std::string>{"copy 2 3"});
}

TEST_F(OutputPageLogicTest, MasterVolumeStoresUnmutesAndMarksBlock5) {
  // Byte 6 starts at 0. The first call stores 45 as a 16-bit value, sets byte 6 to 1 and reports
  // block 5 once. The repeat with 45 and the change to 67 produce no further owner call.
  g_SystemBlock5[6] = 0;
  logic.SetMasterVolume(45);
  EXPECT_EQ(image::GetU16(g_SystemBlock5), 45);
  EXPECT_EQ(g_SystemBlock5[6], 1);
  logic.SetMasterVolume(45);
  logic.SetMasterVolume(67);
  EXPECT_EQ(owner.calls, std::vector<std::string>{"block5 1"});
}

TEST_F(OutputPageLogicTest, ModeRecordGivesTheCurrentOutputsDelay) {
  g_CurOutput = 2;
  // With byte 96 set to 1, the delay 480 is read from offset 24 + 4, the slot the test pairs with
  // output 2. Any other byte 96 value, here 9, gives -1.
  g_SystemBlock64[96] = 1;
  image::PutU16(g_SystemBlock64 + 24 + 4, 480);
  EXPECT_EQ(logic.LoadDelayFromModeRecord(), 480);
  g_SystemBlock64[96] = 9;
  EXPECT_EQ(logic.LoadDelayFromModeRecord(), -1);
}

TEST_F(OutputPageLogicTest, ApplyLinkGroupMutesCopiesAndRestoresUnderTheDeviceLock) {
  // Each output is alone in its mask except outputs 2 and 5, which share bits 2 and 5, so both
  // masks are 4 + 32 = 36.
  std::array<int, 12> masks{};
  for (int i = 0; i < 12; ++i) masks[i] = 1 << i;
  masks[2] = masks[5] = (1 << 2) | (1 << 5);
  Out(5).SetOn(0);
  // Synchronised: the group value becomes the shared mask 36. The copy from 2 to 5 sits between
  // two enqueues on each side, then comes the sync. Output 5 returns to its own off state, output
  // 2 stays on with its gain dirt cleared, the link becomes active and four frames are recorded.
  logic.ApplyLinkGroup(2, masks);
  EXPECT_EQ(g_LinkGroup[2], 36);
  EXPECT_EQ(g_LinkGroup[5], 36);
  EXPECT_EQ(owner.calls, (std::vector<std::string>{"enqueue", "enqueue", "copyplain 2 5", "enqueue", "enqueue",
                                                   "sync 2 36"}));
  EXPECT_EQ(Out(2).GetOn(), 1);
  EXPECT_EQ(Out(5).GetOn(), 0) << "back to its own state";
  EXPECT_EQ(Out(2).IsGainDirty(), 0);
  EXPECT_EQ(g_LinkActive, 1);
  ASSERT_EQ(owner.frames.size(), 4u);
  // Not synchronised: copied and shown, nothing muted.
  owner.calls.clear();
  // Without sync, only the copy and the sync are recorded, with nothing enqueued.
  g_DeviceSynced = 0;
  logic.ApplyLinkGroup(5, masks);
  EXPECT_EQ(owner.calls, (std::vector<std::string>{"copyplain 5 2", "sync 5 36"}));
  // Output 12 is ignored, so no calls are added.
  logic.ApplyLinkGroup(12, masks);
  EXPECT_EQ(owner.calls.size(), 2u);
}
