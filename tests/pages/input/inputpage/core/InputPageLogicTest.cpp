/*
 * Drives InputPageLogic against a real tree, scripted prompts and a recording owner. Each test
 * sets the input state with StartInputState and calls one or more actions. It then compares what
 * was recorded: the owner's sends, the prompts asked, the returned change or outcome, and the
 * globals and system blocks read under ModelMutex. Questions come back as "q" plus their number,
 * so a test can tell which question was asked. After every test the owner's lock must be released
 * and all locks free.
 */
#include "pages/input/inputpage/core/InputPageLogic.h"

#include <gtest/gtest.h>

#include <mutex>

#include "model/DeviceImage.h"
#include "model/Filter.h"
#include "model/ImageDefaults.h"
#include "model/KTV_Data.h"
#include "model/MixSourceTable.h"
#include "model/Music_InData.h"
#include "model/ProcessState.h"
#include "pages/input/inputpage/core/RecordingInputOwner.h"
#include "support/core/ScriptedPrompts.h"

namespace {

// Turns each question into "q" followed by its number. For example, the bypass-all question shows
// up as "q0".
std::string Text(InputPageLogic::Question q) { return "q" + std::to_string(static_cast<int>(q)); }

struct InputPageLogicTest : ::testing::Test {
  CKTV_Data tree;
  ScriptedPrompts prompts;
  RecordingInputOwner owner;
  InputPageLogic logic{prompts, &Text};
  // The order matters here: the mix table is initialised and the tree bound first, and only then
  // are the tree and the owner attached to the logic.
  void SetUp() override {
    g_MixSourceTable.Init();
    tree.BindAsDocumentTree();
    owner.tree = &tree;
    logic.AttachData(&tree);
    logic.SetOwner(&owner);
  }
  void TearDown() override {
    EXPECT_FALSE(owner.lockHeld);
    EXPECT_TRUE(RecordingInputOwner::LocksFree());
  }
  static void Start(int source, int mode, int mixer = 6, int grey = 0) {
    StartInputState(source, mode, mixer, grey);
  }
};

}  // namespace

// One table over the source, mode and Mixer edge cases: start, action, then
// blocks 2 and 8, the globals and the sends.
TEST_F(InputPageLogicTest, SourceAndModeTable) {
  // One row of the table: the starting state, the action, and the expected results. Those cover
  // the source, the AUX Mode, block 8 byte 4, the grey-out value and the pending block 8 flag.
  // They also cover the owner calls that begin with "command" and whether the change was applied.
  struct Case {
    const char* name;
    int source, mode, mixer, grey;
    std::function<InputPageLogic::Change(InputPageLogic&)> act;
    int wantSource, wantMode, wantMixerByte, wantGrey, wantPending8;
    std::vector<std::string> sends;
    bool applied;
  };
  using L = InputPageLogic;
  // Reading the first row as an example: starting from source 5 in mode 0, setting AUX Mode 1 ends
  // at source 3 in mode 1 with a single "command 2 0" send.
  const Case cases[] = {
      {"AUX3 then AUX Mode 1", 5, 0, 6, 0, [](L& l) { return l.SetAuxMode(1); }, 3, 1, 0xFF, 0, 0,
       {"command 2 0"}, true},
      {"AUX Mode 2 back to 0 keeps the source", 3, 2, 6, 0, [](L& l) { return l.SetAuxMode(0); }, 3, 0, 0xFF, 0, 0,
       {"command 2 0"}, true},
      {"current AUX Mode with grey-out", 1, 0, 6, 1, [](L& l) { return l.SetAuxMode(0); }, 1, 0, 0xFF, 0, 0,
       {"command 5 0"}, false},
      {"Mixer Hi.Level, source S/PDIF to Hi.Level", 0, 0, 1, 0, [](L& l) { return l.OnSourceButton(1); }, 1, 0, 0xFF, 0,
       1, {"command 2 0"}, true},
      {"source button of the current source", 2, 0, 6, 0, [](L& l) { return l.OnSourceButton(2); }, 2, 0, 0xFF, 0, 0,
       {}, false},
      {"panel click on the current source", 2, 0, 6, 0, [](L& l) { return l.OnPanelSource(2); }, 2, 0, 0xFF, 0, 0,
       {"command 2 0"}, true},
      {"source click clears grey-out", 0, 0, 6, 3, [](L& l) { return l.OnSourceButton(3); }, 3, 0, 0xFF, 0, 0,
       {"command 5 0", "command 2 0"}, true},
      {"SelectSource sends nothing", 0, 0, 6, 0, [](L& l) { return l.SelectSource(4); }, 4, 0, 0xFF, 0, 0, {}, true},
      {"SelectSource(9) changes nothing", 0, 0, 6, 0, [](L& l) { return l.SelectSource(9); }, 0, 0, 0xFF, 0, 0, {},
       false},
      {"panel source 7 changes nothing", 0, 0, 6, 2, [](L& l) { return l.OnPanelSource(7); }, 0, 0, 0xFF, 2, 0, {},
       false},
      {"AUX Mode 3 changes nothing", 0, 0, 6, 2, [](L& l) { return l.SetAuxMode(3); }, 0, 0, 0xFF, 2, 0, {}, false},
      {"AUX Mode 2 from AUX2", 4, 0, 6, 0, [](L& l) { return l.SetAuxMode(2); }, 3, 2, 0xFF, 0, 0, {"command 2 0"},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The recorded calls and the pending block 8 flag are cleared before each row, so each row's
    // expectations cover only its own action.
    owner.calls.clear();
    g_PendingSystem8 = 0;
    Start(c.source, c.mode, c.mixer, c.grey);
    const InputPageLogic::Change change = c.act(logic);
    std::vector<std::string> sends;
    // rfind with position 0 is a prefix test, so only the "command" entries are compared and peer
    // and selector calls are ignored.
    for (const std::string& s : owner.calls)
      if (s.rfind("command", 0) == 0) sends.push_back(s);
    EXPECT_EQ(sends, c.sends);
    EXPECT_EQ(change.applied, c.applied);
    EXPECT_EQ(g_CurSource, c.wantSource);
    EXPECT_EQ(g_AuxMode, c.wantMode);
    // The lock is held for the rest of the iteration while the blocks are read. Block 2 bytes 0
    // and 1 must equal the source and the mode, and block 5 byte 4 must equal the grey-out value.
    std::lock_guard lock(ModelMutex());
    EXPECT_EQ(g_SystemBlock2[0], c.wantSource);
    EXPECT_EQ(g_SystemBlock2[1], c.wantMode);
    EXPECT_EQ(g_SystemBlock8[4], c.wantMixerByte);
    EXPECT_EQ(g_SystemBlock5[4], c.wantGrey);
    EXPECT_EQ(g_PendingSystem8, c.wantPending8);
  }
}

TEST_F(InputPageLogicTest, FallbackToOffShowsTheSelectorsAndMarksBlock8) {
  // Starts with Mixer 1 (Hi.Level) on source 0. Choosing source 1 makes the Mixer fall back to
  // selection 6. Block 2 is sent directly, while block 8 is not sent but left to the change poll.
  Start(0, 0, 1);
  const auto c = logic.OnSourceButton(1);
  EXPECT_TRUE(c.mixerFellBack);
  EXPECT_EQ(InputPageLogic::MixerSelection(), 6);
  EXPECT_EQ(owner.Count("command 2 0"), 1);
  EXPECT_EQ(owner.Count("command 8 0"), 0) << "block 8 follows through the change poll";
  EXPECT_GE(owner.Count("selectors 1"), 1);
  EXPECT_EQ(owner.calls.front(), "peer 0 0") << "the peer hears the state before the change";
}

TEST_F(InputPageLogicTest, PopupAvailabilityIsReadFromTheCurrentRow) {
  Start(0, 0);
  logic.SelectSource(1);
  EXPECT_EQ(InputPageLogic::MixAvailability(), (std::array<int, 7>{1, 0, 1, 1, 0, 0, 1}));
  // Source 5 in AUX Mode 1 has no row: the last row stays.
  Start(1, 1);
  g_CurSource = 5;
  EXPECT_EQ(InputPageLogic::MixAvailability(), (std::array<int, 7>{1, 0, 1, 0, 0, 0, 1}));
  for (int mode = 0; mode <= 2; ++mode)
    for (int s = 0; s <= 6; ++s) {
      Start(s, mode);
      EXPECT_EQ(InputPageLogic::MixAvailability()[6], 1) << "OFF for every row";
    }
}

TEST_F(InputPageLogicTest, MixerAndHiLevelSendOnlyOnChange) {
  // The Mixer and Hi.Level setters return true, and send "command 8 0", only when the value really
  // changes. The current item, a repeated value and the out-of-range values 7 and 2 all return
  // false, which leaves exactly two sends.
  Start(0, 0, 6);
  EXPECT_FALSE(logic.SelectMixSource(6)) << "the current item sends nothing";
  EXPECT_TRUE(logic.SelectMixSource(2));
  EXPECT_FALSE(logic.SelectMixSource(7));
  EXPECT_TRUE(logic.SetHiLevelMode(1));
  EXPECT_FALSE(logic.SetHiLevelMode(1));
  EXPECT_FALSE(logic.SetHiLevelMode(2));
  EXPECT_EQ(owner.Count("command 8 0"), 2);
  std::lock_guard lock(ModelMutex());
  EXPECT_EQ(g_SystemBlock8[2], 1);
  EXPECT_EQ(g_SystemBlock8[3], 0);
  EXPECT_EQ(g_SystemBlock8[4], 2);
}

TEST_F(InputPageLogicTest, PeerChangeReachesTheMixerUpdate) {
  Start(3, 0, 5);
  g_CurSource = 5;  // the levels-and-delays page changed the source
  const auto c = logic.OnPeerChanged(0, 3);
  EXPECT_TRUE(c.applied);
  EXPECT_TRUE(c.mixerFellBack) << "AUX3 cannot mix itself";
  EXPECT_TRUE(owner.calls.size() >= 1);
  EXPECT_FALSE(logic.OnPeerChanged(0, 8).applied);
  EXPECT_TRUE(logic.OnPeerChanged(1, 5).greyCleared);
}

TEST_F(InputPageLogicTest, SourcesWithoutMusicInputEditNothing) {
  // Sources 4, 5 and 6 have no music input. Every equaliser action is refused there before any
  // question is asked or anything is sent.
  for (int s : {4, 5, 6}) {
    Start(s, 0);
    EXPECT_EQ(logic.Input(), nullptr);
    EXPECT_FALSE(logic.EqEnabled());
    EXPECT_FALSE(logic.SetBandGain(3, 150));
    EXPECT_EQ(logic.ToggleAllBypass(false), InputPageLogic::Outcome::Refused);
    EXPECT_EQ(logic.SwitchEqMode(false), InputPageLogic::Outcome::Refused);
    EXPECT_EQ(logic.ResetEq(), InputPageLogic::Outcome::Refused);
  }
  EXPECT_TRUE(prompts.boxes.empty());
  EXPECT_TRUE(owner.calls.empty());
}

TEST_F(InputPageLogicTest, EqualiserEdgeCases) {
  Start(1, 0);
  CFilter& f = *tree.GetMusicIn(1)->GetFilter(3);
  // Slider 200 is treated as 0 dB, so setting it bypasses the band, and toggling bypass then still
  // returns 1. Band indexes 31 and -1 fall outside the 31 bands that are used, 0..30.
  EXPECT_FALSE(logic.SetBandFreq(3, f.GetFreq())) << "an equal frequency changes nothing";
  EXPECT_TRUE(logic.SetBandGain(3, 230));
  EXPECT_TRUE(logic.SetBandGain(3, 200));
  EXPECT_TRUE(f.IsBypassed()) << "0 dB bypasses";
  EXPECT_EQ(logic.ToggleBandBypass(3, true), 1) << "a 0 dB band stays bypassed";
  EXPECT_FALSE(logic.SetBandGain(31, 150));
  EXPECT_FALSE(logic.SetBandGain(-1, 150));
}

TEST_F(InputPageLogicTest, BypassAllAsksFirstAndNoChangesNothingWhileOpen) {
  Start(1, 0);
  CMusic_InData& in = *tree.GetMusicIn(1);
  for (int b = 0; b < 31; ++b) in.GetFilter(b)->SetGainFromSlider(230);
  bool changedWhileOpen = false;
  // The hook runs while the box is open and records whether any band was already bypassed. This
  // proves that the model is only changed after the answer. A No leaves the model as it was, while
  // a Yes finishes by sending input channel 1.
  prompts.whileBoxOpen = [&] {
    std::lock_guard lock(ModelMutex());
    for (int b = 0; b < 31; ++b) changedWhileOpen |= in.GetFilter(b)->IsBypassed() != 0;
  };
  prompts.boxAnswers = {prompt::kNo};
  EXPECT_EQ(logic.ToggleAllBypass(false), InputPageLogic::Outcome::Declined);
  EXPECT_FALSE(changedWhileOpen);
  EXPECT_EQ(prompts.boxes.back().text, "q0");
  EXPECT_EQ(prompts.boxes.back().code, -3);
  EXPECT_FALSE(in.GetFilter(0)->IsBypassed());
  prompts.boxAnswers = {prompt::kYes};
  EXPECT_EQ(logic.ToggleAllBypass(false), InputPageLogic::Outcome::Done);
  EXPECT_EQ(logic.UpdateAllBypass(), 1);
  EXPECT_EQ(owner.calls.back(), "input channel 1");
}

TEST_F(InputPageLogicTest, EndingBypassAllWithEveryBandBypassedAsksNothing) {
  Start(0, 0);
  CMusic_InData& in = *tree.GetMusicIn(0);
  // Every band sits at 0 dB and the input is already globally bypassed. Ending bypass-all is
  // refused without showing any box.
  for (int b = 0; b < 31; ++b) in.GetFilter(b)->SetGainFromSlider(200);
  in.SetGlobalBypass(1);
  EXPECT_EQ(logic.ToggleAllBypass(true), InputPageLogic::Outcome::Refused);
  EXPECT_TRUE(prompts.boxes.empty());
}

TEST_F(InputPageLogicTest, ModeQuestionNoKeepsTheModel) {
  Start(2, 0);
  // Answering No to the mode question, which uses code -2, keeps the mode and sends nothing.
  // Answering Yes flips the mode between 0 and 1 and ends with a request for input 2's equaliser
  // defaults.
  g_Chinese = 1;
  const int mode = tree.GetMusicIn(2)->GetEqMode();
  EXPECT_EQ(logic.SwitchEqMode(mode != 0), InputPageLogic::Outcome::Declined);
  EXPECT_EQ(prompts.boxes.back().code, -2);
  EXPECT_EQ(tree.GetMusicIn(2)->GetEqMode(), mode);
  EXPECT_TRUE(owner.calls.empty());
  prompts.boxAnswers = {prompt::kYes};
  EXPECT_EQ(logic.SwitchEqMode(mode != 0), InputPageLogic::Outcome::Done);
  EXPECT_EQ(tree.GetMusicIn(2)->GetEqMode(), mode ? 0 : 1);
  EXPECT_EQ(owner.calls.back(), "input eq defaults 2");
}
