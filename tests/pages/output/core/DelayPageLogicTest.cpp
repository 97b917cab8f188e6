/*
 * Drives DelayPageLogic against one fake that serves as both view and owner and records what each
 * of twelve strips shows, while scripted prompts answer the clear question. Link groups live in
 * the global g_DelayLinkGroup array, which is reset before each test. Delay codes live in the
 * CKTV_Data tree attached at setup. The tests cover steps at the 0 and 1920 ends, group members
 * clamping on their own, group buttons and selection marks, select posts, the confirmed clear and
 * the focus ring order. Teardown fails if a main strip was updated while a lock was held.
 */
#include "pages/output/core/DelayPageLogic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "link/WindowMessages.h"
#include "model/KTV_Data.h"
#include "model/KTV_OutData.h"
#include "model/ProcessState.h"
#include "pages/output/core/RecordingOwner.h"
#include "support/core/ScriptedPrompts.h"

namespace {

using namespace delaypage;

// Every array is indexed by output 0 to 11.
struct DelayStrips : IDelayPageView, IDelayPageOwner {
  std::array<int, 12> shown{}, group{}, mainStrip{};
  std::array<bool, 12> selected{}, sliderSet{};
  std::vector<std::string> posts;
  int mainUpdates = 0;
  bool lockHeld = false;
  void ShowDelay(int o, int code, bool slider) override {
    shown[o] = code;
    sliderSet[o] = slider;
  }
  void SetSelected(int o, bool on) override { selected[o] = on; }
  void ShowGroup(int o, int g) override { group[o] = g; }
  void ShowStripDelay(int o, int code) override {
    // Notes any main-strip update made while a RecordingOwner lock is taken; TearDown rejects it.
    if (!RecordingOwner::LocksFree()) lockHeld = true;
    mainStrip[o] = code;
    ++mainUpdates;
  }
  void PostViewMessage(unsigned m, intptr_t w, intptr_t) override {
    // Each post is kept as "message wparam" text; the lparam is dropped.
    posts.push_back(std::to_string(m) + " " + std::to_string(w));
  }
  std::vector<int> Selected() const {
    std::vector<int> v;
    for (int i = 0; i < 12; ++i)
      if (selected[i]) v.push_back(i);
    return v;
  }
};

class DelayPageLogicTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The globals outlive each test, so groups left by an earlier test are cleared first.
    ResetDelayLinkGroups();
    logic.AttachData(&tree);
    logic.SetOwner(&strips);
  }
  void TearDown() override {
    EXPECT_FALSE(strips.lockHeld);
    EXPECT_TRUE(RecordingOwner::LocksFree());
  }
  // Reads output o's stored delay code straight from the tree.
  int Code(int o) { return tree.GetOutData(o)->GetDelay(); }
  void SetCode(int o, int c) { tree.GetOutData(o)->SetDelay(c); }
  CKTV_Data tree;
  ScriptedPrompts prompts;
  DelayStrips strips;
  // The third argument supplies the clear prompt's text, which ClearAsksFirst expects to see in
  // the box.
  DelayPageLogic logic{prompts, strips, [] { return std::string("clear?"); }};
};

// At 1920 output 0 cannot step up, and at 0 it cannot step down. A failed step leaves partner 1 at
// 500 and updates no main strip. From 0, one step up takes output 0 to 1 and its partner from 500
// to 501.
TEST_F(DelayPageLogicTest, StepsStopAtTheEnds) {
  g_DelayLinkGroup[0] = g_DelayLinkGroup[1] = 1;
  SetCode(0, 1920);
  SetCode(1, 500);
  EXPECT_FALSE(logic.StepUp(0));
  SetCode(0, 0);
  EXPECT_FALSE(logic.StepDown(0));
  EXPECT_EQ(Code(1), 500);
  EXPECT_EQ(strips.mainUpdates, 0);
  EXPECT_TRUE(logic.StepUp(0));
  EXPECT_EQ(Code(0), 1);
  EXPECT_EQ(Code(1), 501);
}

// Raising output 0 from 100 to 150 is +50, which would take output 1 from 1900 to 1950. Output 1
// clamps at 1920 on its own while output 0 keeps 150. Going back to 100 is -50, so output 1 goes
// from 1920 to 1870; the clamp is not undone.
TEST_F(DelayPageLogicTest, GroupMembersClampOnTheirOwn) {
  g_DelayLinkGroup[0] = g_DelayLinkGroup[1] = 1;
  g_DelayLinkGroup[2] = 2;
  SetCode(0, 100);
  SetCode(1, 1900);
  SetCode(2, 50);
  EXPECT_TRUE(logic.ChangeDelay(0, 150, true));
  EXPECT_EQ(Code(1), 1920);
  EXPECT_EQ(strips.shown[1], 1920);
  EXPECT_TRUE(strips.sliderSet[1]);
  EXPECT_FALSE(strips.sliderSet[0]) << "the slider that moved is not set again";
  EXPECT_EQ(strips.mainStrip[0], 150);
  EXPECT_EQ(strips.mainStrip[1], 1920);
  EXPECT_TRUE(logic.ChangeDelay(0, 100));
  EXPECT_EQ(Code(1), 1870);
  EXPECT_EQ(Code(2), 50) << "another group stays";
  EXPECT_FALSE(logic.ChangeDelay(0, 100)) << "the stored code changes nothing";
  // Output 5 is in no group, so 5000 clamps to 1920 and only output 5 changes.
  EXPECT_TRUE(logic.ChangeDelay(5, 5000));
  EXPECT_EQ(Code(5), 1920);
  EXPECT_EQ(strips.mainStrip[5], 1920) << "an output alone moves alone, shown at once";
  // Output 12 lies outside 0 to 11 and is rejected.
  EXPECT_FALSE(logic.ChangeDelay(12, 10));
}

TEST_F(DelayPageLogicTest, GroupButtonsAndMarks) {
  g_CurOutput = 0;
  logic.RefreshAll();
  // Marks show the current output's group; with output 0 current and in no group, only 0 is
  // marked.
  EXPECT_EQ(strips.Selected(), std::vector<int>{0});
  logic.OnGroupButton(1, 1, false);  // 1 joins A, alone with nobody current
  logic.OnGroupButton(0, 1, false);  // the current output joins A
  EXPECT_EQ(strips.Selected(), (std::vector<int>{0, 1}));
  // Outputs 2 and 3 form group B, which stays unmarked while the current output is in A.
  logic.OnGroupButton(2, 2, false);
  logic.OnGroupButton(3, 2, false);
  EXPECT_EQ(strips.Selected(), (std::vector<int>{0, 1}));
  // The current output moves from A to B: A's labels go grey, B's blue.
  logic.OnGroupButton(0, 2, false);
  EXPECT_EQ(g_DelayLinkGroup[0], 2);
  EXPECT_EQ(strips.group[0], 2);
  EXPECT_EQ(strips.Selected(), (std::vector<int>{0, 2, 3}));
  // The checked button of a strip takes it out; its label goes grey.
  logic.OnGroupButton(3, 2, true);
  EXPECT_EQ(g_DelayLinkGroup[3], 0);
  EXPECT_EQ(strips.Selected(), (std::vector<int>{0, 2}));
  // A negative output is ignored, and group 5 leaves output 4 at 0.
  logic.OnGroupButton(-1, 1, false);
  logic.OnGroupButton(4, 5, false);
  EXPECT_EQ(g_DelayLinkGroup[4], 0);
}

TEST_F(DelayPageLogicTest, SelectPostsAndMarksItsGroup) {
  g_DelayLinkGroup[4] = g_DelayLinkGroup[9] = 3;
  // Selecting posts UM_STRIP_SELECT with the output as wparam and marks every member of its group,
  // here 4 and 9.
  logic.OnSelect(4);
  EXPECT_EQ(strips.posts, std::vector<std::string>{std::to_string(UM_STRIP_SELECT) + " 4"});
  EXPECT_EQ(strips.Selected(), (std::vector<int>{4, 9}));
  logic.OnSelect(4);
  EXPECT_EQ(strips.posts.size(), 2u) << "posted also when already current";
}

TEST_F(DelayPageLogicTest, ClearAsksFirst) {
  g_CurOutput = 2;
  g_DelayLinkGroup[2] = g_DelayLinkGroup[5] = 1;
  // A No answer returns false and leaves the groups. Yes clears all twelve, leaves only the
  // current output 2 marked and shows group 0 on output 5.
  prompts.boxAnswers = {prompt::kNo};
  EXPECT_FALSE(logic.ClearLinks());
  EXPECT_EQ(g_DelayLinkGroup[5], 1);
  prompts.boxAnswers = {prompt::kYes};
  EXPECT_TRUE(logic.ClearLinks());
  EXPECT_EQ(prompts.boxes.back().text, "clear?");
  EXPECT_EQ(prompts.boxes.back().type, prompt::kTypeYesNo);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(g_DelayLinkGroup[i], 0);
  EXPECT_EQ(strips.Selected(), std::vector<int>{2});
  EXPECT_EQ(strips.group[5], 0);
}

// The ring holds 36 places, three fields for each of twelve outputs, ordered row by row. From
// strip 11 a step goes to strip 0 of the next row, and the inch row wraps back to the ms row.
TEST(DelayPageFocus, TheRingWalksRowByRow) {
  const std::vector<int> order = DelayPageLogic::FocusOrder();
  ASSERT_EQ(order.size(), 36u);
  // The place after `output`'s `field`, wrapping: the same field of the next
  // strip, the next row's field at the ends.
  auto next = [&](int output, int field, int step) {
    const auto it = std::find(order.begin(), order.end(), DelayPageLogic::PlaceOf(output, field));
    const int n = static_cast<int>(order.size());
    // Adding n before the modulo keeps a -1 step from the first place non-negative.
    return order[(static_cast<int>(it - order.begin()) + step + n) % n];
  };
  struct Case { int output, field; bool next; int toOutput, toField; };
  const Case cases[] = {
      {11, kMsField, true, 0, kCmField},   {11, kCmField, true, 0, kInchField},
      {11, kInchField, true, 0, kMsField}, {3, kCmField, true, 4, kCmField},
      {0, kMsField, false, 11, kInchField}, {0, kCmField, false, 11, kMsField},
      {5, kInchField, false, 4, kInchField},
  };
  for (const Case& c : cases) {
    const int place = next(c.output, c.field, c.next ? 1 : -1);
    EXPECT_EQ(DelayPageLogic::OutputOfPlace(place), c.toOutput);
    EXPECT_EQ(DelayPageLogic::FieldOfPlace(place), c.toField);
  }
  // PlaceOf for the slider's id gives no place in the ring.
  EXPECT_EQ(std::count(order.begin(), order.end(), DelayPageLogic::PlaceOf(0, 2897)), 0) << "the slider is no field";
}

}  // namespace
