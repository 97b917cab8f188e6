/*
 * Tests the output-map logic: which speaker type each of the 12 outputs carries, the map buttons,
 * resetting and loading the map, locking it and the stereo link. One MapRecorder stands in for
 * both the view (owner) and the page. It writes every callback as a short string into a single
 * ordered list, so tests can compare exact sequences or look for single entries. Each test seeds
 * the type tables through SetMap and the image blocks directly, then reads results back through
 * Map, ImageMap and the document tree. ScriptedPrompts answers the message boxes, and TearDown
 * checks that no callback arrived while a RecordingOwner lock was held.
 */
#include "pages/output/core/OutputMapLogic.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "link/WindowMessages.h"
#include "model/DeviceImage.h"
#include "model/ImageDefaults.h"
#include "model/KTV_Data.h"
#include "model/KTV_OutData.h"
#include "model/ProcessState.h"
#include "model/SpeakerTypes.h"
#include "model/TreeState.h"
#include "pages/output/core/OutputMapOwner.h"
#include "pages/output/core/RecordingOwner.h"
#include "support/core/ScriptedPrompts.h"

namespace {

using Calls = std::vector<std::string>;

// Records the view's and the page's side in one list, in order.
struct MapRecorder : IOutputMapOwner, IOutputMapPage {
  // Both interfaces append here, so the order between view calls and page calls is kept and can be
  // checked.
  Calls calls;
  // Set by Note when any callback arrives while a RecordingOwner lock is taken; TearDown expects
  // it to stay false.
  bool lockHeld = false;
  // Scripted replies. resetAnswer is returned by AskResetMap, direction by AskStereoDirection (-1
  // cancels in these tests), loadResult by LoadOutputMap and applied by ApplyStereoPairs.
  int resetAnswer = 0;
  int direction = -1;
  int loadResult = 0;
  int applied = 1;
  // Gets one entry per call, so tests read the latest enabled state with back().
  std::vector<bool> typeButtonsEnabled;
  void Note(std::string s) {
    if (!RecordingOwner::LocksFree()) lockHeld = true;
    calls.push_back(std::move(s));
  }
  static std::string N(int v) { return std::to_string(v); }
  void SendOutputMap(int o, int all) override { Note("sendmap " + N(o) + " " + N(all)); }
  void SetMixColumnDefaults(int o, int t) override { Note("mix " + N(o) + " " + N(t)); }
  // Mirrors a link reset in the globals, so later checks on g_LinkGroup see each output back in
  // its own group (value i for output i).
  void ResetChannelLinks() override {
    Note("resetlinks");
    for (int i = 0; i < 12; ++i) g_LinkGroup[i] = i;
  }
  int ApplyStereoPairs(int d) override { Note("pairs " + N(d)); return applied; }
  void RefreshStrips() override { Note("refreshstrips"); }
  int LoadOutputMap() override { Note("loadmap"); return loadResult; }
  int SaveOutputMap() override { Note("savemap"); return 1; }
  void ResetStrip(int o) override { Note("strip " + N(o)); }
  void SetStripSelected(int o, bool on) override { Note("selected " + N(o) + " " + N(on)); }
  void SetStripTypeButtonsEnabled(bool on) override {
    typeButtonsEnabled.push_back(on);
    Note(std::string("typebuttons ") + (on ? "on" : "off"));
  }
  void PostViewMessage(unsigned m, intptr_t w, intptr_t l) override {
    Note("post " + N(static_cast<int>(m)) + " " + N(static_cast<int>(w)) + " " + N(static_cast<int>(l)));
  }
  void ShowMapButton(int t, bool c, int o) override {
    // Only types 1..24 are recorded; a call outside that range leaves no trace in calls.
    if (t >= 1 && t <= 24) Note("show " + N(t) + " " + N(c) + " " + N(o));
  }
  void HideMapButton(int t) override { Note("hide " + N(t)); }
  void HideAllMapButtons() override { Note("hideall"); }
  void SetMapButtonCheck(int t, bool c) override { Note("check " + N(t) + " " + N(c)); }
  // lockButtons and linkButtons keep the last state shown, next to the recorded call, so tests can
  // check the final state without scanning calls.
  void SetLockButtons(bool c) override { lockButtons = c; Note("lockbuttons " + N(c)); }
  void SetLinkButtons(bool c) override { linkButtons = c; Note("linkbuttons " + N(c)); }
  void ShowChannel() override { Note("showchannel"); }
  void LoadCrossover() override { Note("loadcrossover"); }
  void RedrawLinkedCurves(int o) override { Note("curves " + N(o)); }
  void RedrawGraph() override { Note("redraw"); }
  void UpdateDelayReadOnly() override { Note("delayreadonly"); }
  int AskResetMap() override { Note("askreset"); return resetAnswer; }
  int AskStereoDirection() override { Note("askdirection"); return direction; }
  bool lockButtons = false;
  bool linkButtons = false;
  // Linear search for an exact entry; used where order and neighbouring calls do not matter.
  bool Has(const std::string& s) const {
    for (const auto& c : calls)
      if (c == s) return true;
    return false;
  }
};

// Gives each prompt text a short fixed string, so tests can compare prompts.boxes[].text directly;
// the empty return only covers values outside the enum.
std::string MapText(OutputMapLogic::Text t) {
  switch (t) {
    case OutputMapLogic::Text::AskUnlock: return "unlock?";
    case OutputMapLogic::Text::AskLock: return "lock?";
    case OutputMapLogic::Text::EmptyMap: return "empty";
    case OutputMapLogic::Text::NoStereoPair: return "nopair";
  }
  return {};
}

// Reads the per-output type slots, which sit at SpeakerTypeTable[31] through [42] for outputs 0 to
// 11.
std::vector<int> Map() {
  std::vector<int> v;
  for (int i = 0; i < 12; ++i) v.push_back(SpeakerTypeTable[31 + i]);
  return v;
}
// Rebuilds the map as the device image stores it: outputs 0 to 7 come from g_SystemBlock6 and
// outputs 8 to 11 from g_SystemBlock7.
std::vector<int> ImageMap() {
  std::vector<int> v(g_SystemBlock6, g_SystemBlock6 + 8);
  v.insert(v.end(), g_SystemBlock7, g_SystemBlock7 + 4);
  return v;
}

class OutputMapLogicTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetDeviceImage();
    InitParameterImage();
    tree.BindAsDocumentTree();
    logic.AttachData(&tree);
    // The recorder is used twice, as the page in the constructor and as the owner here, so both
    // sides land in rec.calls.
    logic.SetOwner(&rec);
  }
  void TearDown() override {
    EXPECT_FALSE(rec.lockHeld);
    EXPECT_TRUE(RecordingOwner::LocksFree());
  }
  // Writes a 12-entry type list through LoadSpeakerMap. As ResetAnswers shows, this fills the type
  // tables but not the tree's per-output types.
  void SetMap(std::vector<int> types) {
    uint8_t m[12];
    for (int i = 0; i < 12; ++i) m[i] = static_cast<uint8_t>(types[i]);
    LoadSpeakerMap(m, false);
  }
  CKTV_Data tree;
  ScriptedPrompts prompts;
  MapRecorder rec;
  OutputMapLogic logic{prompts, rec, MapText};
};

// The map that reset answer 2 produces; kEmptyMap, all zero, is what answer 1 produces.
const std::vector<int> kDefaultMap{6, 12, 15, 18, 0, 0, 0, 0, 0, 0, 22, 23};
const std::vector<int> kEmptyMap(12, 0);

// ButtonOfType gives 0 for type 0 and for type 25. The loop proves that each of the 24 ids
// 4600-4623 survives the round trip through TypeOfButton and back, so no two ids share a type.
TEST_F(OutputMapLogicTest, ButtonsAndTypesMapOneToOne) {
  EXPECT_EQ(OutputMapLogic::ButtonOfType(1), 4605);
  EXPECT_EQ(OutputMapLogic::ButtonOfType(23), 4623);
  EXPECT_EQ(OutputMapLogic::ButtonOfType(0), 0);
  EXPECT_EQ(OutputMapLogic::ButtonOfType(25), 0);
  for (int id = 4600; id < 4624; ++id)
    EXPECT_EQ(OutputMapLogic::ButtonOfType(OutputMapLogic::TypeOfButton(id)), id);
}

TEST_F(OutputMapLogicTest, MapButtonClicks) {
  SetMap(kDefaultMap);
  g_CurOutput = 0;
  logic.OnMapButton(6, true, 0);  // the current output's checked button
  EXPECT_TRUE(rec.calls.empty());
  // Moving to output 1 unchecks the old output's type 6, redraws output 0's linked curves, checks
  // type 12 and shows the channel, in that order.
  logic.OnMapButton(12, false, 1);
  EXPECT_EQ(rec.calls, (Calls{"check 6 0", "curves 0", "check 12 1", "showchannel"}));
  EXPECT_EQ(g_CurOutput, 1);
  // R-Subwoofer checked for an output that is not current still selects it.
  rec.calls.clear();
  // Type 23 sits on output 11, which becomes current even though the click arrived already
  // checked.
  logic.OnMapButton(23, true, 11);
  EXPECT_EQ(g_CurOutput, 11);
  logic.OnMapButton(23, true, 12);  // no output
  EXPECT_EQ(g_CurOutput, 11);
}

TEST_F(OutputMapLogicTest, ResetAnswers) {
  struct Case { int answer; std::vector<int> map; };
  // Answer 1 empties the map, answer 2 loads kDefaultMap, and answer 0 cancels, keeping the seeded
  // {1, 7, ...}.
  const Case cases[] = {{1, kEmptyMap}, {2, kDefaultMap}, {0, {1, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}};
  for (const Case& c : cases) {
    SetMap({1, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    // Seeds the image with the same 1 and 7, so ImageMap matches the map before the reset.
    std::memcpy(g_SystemBlock6, "\x01\x07\0\0\0\0\0\0", 8);
    std::memset(g_SystemBlock7, 0, 4);
    g_MapLocked = 1;
    g_CurOutput = 1;
    rec.calls.clear();
    rec.resetAnswer = c.answer;
    logic.ResetOutputMap();
    EXPECT_EQ(Map(), c.map) << c.answer;
    EXPECT_EQ(ImageMap(), c.map) << c.answer;
    // On cancel the tree still holds 6, left there by the answer-2 case before it. Because SetMap
    // does not reach the tree, this check depends on the case order.
    EXPECT_EQ(tree.GetOutData(0)->GetSpeakerType(), c.answer ? c.map[0] : 6) << c.answer;
    if (c.answer == 0) {
      EXPECT_EQ(rec.calls, Calls{"askreset"});
      EXPECT_EQ(g_MapLocked, 1);
      continue;
    }
    // Each accepted answer unlocks the map and sends the whole map (output 0, all flag 1). It also
    // selects current output 1, deselects output 0, resets links and sets mix defaults for output
    // 0's new type.
    EXPECT_EQ(g_MapLocked, 0);
    EXPECT_FALSE(rec.lockButtons);
    EXPECT_TRUE(rec.Has("sendmap 0 1"));
    EXPECT_TRUE(rec.Has("selected 1 1"));
    EXPECT_TRUE(rec.Has("selected 0 0"));
    EXPECT_TRUE(rec.Has("resetlinks"));
    EXPECT_TRUE(rec.Has("mix 0 " + std::to_string(c.map[0])));
  }
}

TEST_F(OutputMapLogicTest, DefaultMapShowsItsButtons) {
  SetMap(kEmptyMap);
  g_CurOutput = 2;
  rec.resetAnswer = 2;
  // With output 2 current, only type 15 (output 2's type) shows checked; each shown button carries
  // its output number last.
  logic.ResetOutputMap();
  EXPECT_TRUE(rec.Has("hideall"));
  EXPECT_TRUE(rec.Has("show 6 0 0"));
  EXPECT_TRUE(rec.Has("show 15 1 2"));
  EXPECT_TRUE(rec.Has("show 23 0 11"));
}

TEST_F(OutputMapLogicTest, MapLock) {
  SetMap(kEmptyMap);
  // An all-zero map cannot be locked: the result is an OK box with the empty-map text and no
  // change of state.
  EXPECT_FALSE(logic.ToggleMapLock());
  ASSERT_EQ(prompts.boxes.size(), 1u);
  EXPECT_EQ(prompts.boxes[0].text, "empty");
  EXPECT_EQ(prompts.boxes[0].type, prompt::kTypeOk);
  EXPECT_EQ(g_MapLocked, 0);

  // Type 6 sits on output 3 only, and current output 0 has no type, so locking posts a strip
  // select for output 3.
  SetMap({0, 0, 0, 6, 0, 0, 0, 0, 0, 0, 0, 0});
  g_CurOutput = 0;
  // The No answer leaves the map unlocked; the later Yes locks it, turns the lock buttons on and
  // disables the strip type buttons.
  prompts.boxAnswers = {prompt::kNo};
  EXPECT_FALSE(logic.ToggleMapLock());
  EXPECT_EQ(g_MapLocked, 0);
  prompts.boxAnswers = {prompt::kYes};
  EXPECT_TRUE(logic.ToggleMapLock());
  EXPECT_EQ(g_MapLocked, 1);
  EXPECT_TRUE(rec.lockButtons);
  EXPECT_TRUE(rec.Has("typebuttons off"));
  EXPECT_TRUE(rec.Has("post " + std::to_string(UM_STRIP_SELECT) + " 3 0"));
  EXPECT_EQ(prompts.boxes.back().text, "lock?");

  prompts.boxAnswers = {prompt::kYes};
  // Joins output 1 to output 0's group, so the unlock has a merged group to undo.
  g_LinkGroup[1] = 0;
  EXPECT_TRUE(logic.ToggleMapLock());
  EXPECT_EQ(prompts.boxes.back().text, "unlock?");
  EXPECT_EQ(g_MapLocked, 0);
  EXPECT_FALSE(rec.lockButtons);
  EXPECT_EQ(g_LinkGroup[1], 1) << "unlocking makes every output its own group";
}

TEST_F(OutputMapLogicTest, CheckMapLock) {
  SetMap(kEmptyMap);
  logic.CheckMapLock();  // unlocked: nothing
  EXPECT_TRUE(rec.calls.empty());
  // Locked with an empty map, the check drops the lock.
  g_MapLocked = 1;
  logic.CheckMapLock();
  EXPECT_EQ(g_MapLocked, 0);
  EXPECT_FALSE(rec.lockButtons);

  // Locked with type 19 on output 5 alone: the lock stays and the current output moves to 5, the
  // only mapped output.
  SetMap({0, 0, 0, 0, 0, 19, 0, 0, 0, 0, 0, 0});
  g_MapLocked = 1;
  g_CurOutput = 0;
  logic.CheckMapLock();
  EXPECT_EQ(g_MapLocked, 1);
  EXPECT_EQ(g_CurOutput, 5);
}

TEST_F(OutputMapLogicTest, MapFile) {
  SetMap(kDefaultMap);
  std::memcpy(g_SystemBlock6, "\x06\x0c\x0f\x12\0\0\0\0", 8);
  g_MapLocked = 1;
  // A failed load (result 0) records only the call and keeps both the map and the lock.
  rec.loadResult = 0;
  logic.OnLoadMapFile();
  EXPECT_EQ(rec.calls, Calls{"loadmap"});
  EXPECT_EQ(Map(), kDefaultMap);
  EXPECT_EQ(g_MapLocked, 1);

  // What a file would leave: its types (a duplicate and a stray byte) and crossovers.
  std::memcpy(g_SystemBlock6, "\x01\x07\x13\x01\x63\0\0\0", 8);
  std::memcpy(g_SystemBlock7, "\0\0\x16\x17", 4);
  for (int i = 0; i < 12; ++i) g_CrossoverTable[i] = {0x64, 0, 1, 2, 0x10, 0x27, 1, 2};
  // After a successful load the map is rebuilt from the image. Output 3's repeated 1 and output
  // 4's out-of-range value become 0, and outputs 10 and 11 take 22 and 23 from g_SystemBlock7. The
  // map ends unlocked, with the whole map sent.
  rec.loadResult = 1;
  logic.OnLoadMapFile();
  const std::vector<int> expected{1, 7, 19, 0, 0, 0, 0, 0, 0, 0, 22, 23};
  EXPECT_EQ(Map(), expected);
  EXPECT_EQ(ImageMap(), expected);
  EXPECT_EQ(tree.GetOutData(2)->GetSpeakerType(), 19);
  EXPECT_TRUE(rec.Has("sendmap 0 1"));
  EXPECT_EQ(g_MapLocked, 0);
  EXPECT_FALSE(rec.lockButtons);
}

TEST_F(OutputMapLogicTest, StereoLinkWithoutPairsIsRefused) {
  // Types 19 and 24 form no stereo pair, so the link is refused before any direction question is
  // asked.
  SetMap({19, 24, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  EXPECT_FALSE(logic.ToggleStereoLink());
  ASSERT_EQ(prompts.boxes.size(), 1u);
  EXPECT_EQ(prompts.boxes[0].text, "nopair");
  EXPECT_EQ(g_LinkActive, 0);
  EXPECT_FALSE(rec.Has("askdirection"));
}

TEST_F(OutputMapLogicTest, StereoLinkCancelChangesNothing) {
  SetMap(kDefaultMap);
  // A -1 from the direction question cancels: only the question is recorded, and lock and link
  // stay off.
  rec.direction = -1;
  EXPECT_FALSE(logic.ToggleStereoLink());
  EXPECT_EQ(rec.calls, Calls{"askdirection"});
  EXPECT_EQ(g_MapLocked, 0);
  EXPECT_EQ(g_LinkActive, 0);
}

TEST_F(OutputMapLogicTest, StereoLinkAndItsEnd) {
  SetMap(kDefaultMap);
  g_CurOutput = 0;
  // Direction 1 is passed on to ApplyStereoPairs. Linking also locks the map, shows both the lock
  // and link buttons and disables the type buttons.
  rec.direction = 1;
  EXPECT_TRUE(logic.ToggleStereoLink());
  EXPECT_TRUE(rec.Has("pairs 1"));
  EXPECT_TRUE(rec.Has("refreshstrips"));
  EXPECT_EQ(g_MapLocked, 1);
  EXPECT_EQ(g_LinkActive, 1);
  EXPECT_TRUE(rec.lockButtons);
  EXPECT_TRUE(rec.linkButtons);
  EXPECT_EQ(rec.typeButtonsEnabled.back(), false);
  // {0,1}, {2,3}, {10,11} are the default map's stereo pairs.
  EXPECT_EQ(g_StereoPairs[0].first, 0);
  EXPECT_EQ(g_StereoPairs[0].second, 1);

  rec.calls.clear();
  // g_LinkGroup holds atomics, hence load(). Output 1 joins output 0's group, so
  // MarkLinkedOutputs(0) selects it, redraws and checks type 12, which is output 1's button.
  g_LinkGroup[1] = g_LinkGroup[0].load();
  logic.MarkLinkedOutputs(0);
  EXPECT_EQ(rec.calls, (Calls{"selected 1 1", "redraw", "check 12 1"}));

  // A second toggle ends the link, unlocks the map, enables the type buttons again and gives every
  // output back its own group.
  EXPECT_TRUE(logic.ToggleStereoLink());
  EXPECT_EQ(g_LinkActive, 0);
  EXPECT_EQ(g_MapLocked, 0);
  EXPECT_FALSE(rec.lockButtons) << "the lock buttons show the lock";
  EXPECT_FALSE(rec.linkButtons);
  EXPECT_EQ(rec.typeButtonsEnabled.back(), true);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(g_LinkGroup[i], i);
}

TEST_F(OutputMapLogicTest, OneOutputTakesAType) {
  SetMap(kDefaultMap);
  g_CurOutput = 4;
  // Assigning type 19 to current output 4 writes its slot and image byte and shows the button
  // checked. It then sends output 4 alone (all flag 0) and reloads the crossover.
  logic.SetOutputSpeakerType(4, 19);
  EXPECT_EQ(SpeakerTypeTable[31 + 4], 19);
  EXPECT_EQ(SpeakerTypeTable[19], 2);
  EXPECT_EQ(g_SystemBlock6[4], 19);
  EXPECT_TRUE(rec.Has("show 19 1 4"));
  EXPECT_TRUE(rec.Has("sendmap 4 0"));
  EXPECT_TRUE(rec.Has("loadcrossover"));
  rec.calls.clear();
  // Type 31 and output 12 are both out of range and produce no calls.
  logic.SetOutputSpeakerType(4, 31);
  logic.SetOutputSpeakerType(12, 1);
  EXPECT_TRUE(rec.calls.empty());
}

}  // namespace
