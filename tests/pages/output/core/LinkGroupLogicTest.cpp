/*
 * Tests LinkGroupLogic, which turns clicks on an output's link button into link values in
 * g_LinkGroup; outputs that share a value are linked, and 0 means unlinked. Group values also
 * update the global LinkTables slots (count, active, mask, pending and OutputEdited), byte 287 of
 * the output's working preset record and its limiter dirty flag. The GroupStrips owner records
 * buttons, highlights, strip masks and the copy and sync calls. SetUp gives every output a value
 * equal to its index, so no two start linked, and makes output 0 current.
 */
#include "pages/output/core/LinkGroupLogic.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/DeviceImage.h"
#include "model/KTV_Data.h"
#include "model/KTV_OutData.h"
#include "model/LinkTables.h"
#include "model/ProcessState.h"
#include "pages/output/core/RecordingOwner.h"

namespace {

using L = LinkGroupLogic;

struct GroupStrips : ILinkGroupOwner {
  std::array<bool, 12> button{}, highlight{};
  std::array<int, 12> number{}, mask{};
  std::vector<std::string> calls;
  bool lockHeld = false;
  void Note(std::string s) {
    if (!RecordingOwner::LocksFree()) lockHeld = true;
    calls.push_back(std::move(s));
  }
  void SetLinkButton(int o, bool c, int n) override { button[o] = c; number[o] = n; }
  void SetHighlight(int o, bool on) override { highlight[o] = on; }
  bool IsHighlighted(int o) const override { return highlight[o]; }
  // Also sets g_CurOutput, so the logic sees the new current output.
  void MakeCurrent(int o) override { g_CurOutput = o; Note("current " + std::to_string(o)); }
  void MuteLinkedForCopy(int s, int on) override { Note("mute " + std::to_string(s) + " " + std::to_string(on)); }
  void CopyOutputChannel(int a, int b) override { Note("copy " + std::to_string(a) + " " + std::to_string(b)); }
  void SyncLinkedStrips(int s, int v) override { Note("sync " + std::to_string(s) + " " + std::to_string(v)); }
  void RedrawGraph() override {}
  void SetStripMask(int o, int m) override { mask[o] = m; }
};

class LinkGroupLogicTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetDeviceImage();
    ResetLinkTables();
    for (int i = 0; i < 12; ++i) g_LinkGroup[i] = i;
    g_CurOutput = 0;
    logic.AttachData(&tree);
  }
  void TearDown() override {
    EXPECT_FALSE(strips.lockHeld);
    EXPECT_TRUE(RecordingOwner::LocksFree());
  }
  // Passes back the button state last shown for the output as the logic's third argument.
  void Click(int o, int event) { logic.OnLinkButton(o, event, strips.button[o]); }
  bool Linked(int a, int b) { return g_LinkGroup[a] == g_LinkGroup[b]; }
  // Reads byte 287 of output o's record in the working preset.
  int Byte287(int o) { return g_WorkingPreset[image::kOutputOffset + image::kOutputSize * o + 287]; }
  CKTV_Data tree;
  GroupStrips strips;
  LinkGroupLogic logic{strips};
};

TEST_F(LinkGroupLogicTest, DoubleClickStartsGroupOneAndNoOutsiderShareIt) {
  // Output 1 starts with value 1, so opening group 1 on output 3 must move it to a spare value at
  // or above kFirstSpareValue.
  Click(3, L::kDoubleClick);
  EXPECT_EQ(g_LinkGroup[3], 1);
  EXPECT_EQ(g_CurOutput, 3);
  EXPECT_TRUE(strips.button[3]);
  EXPECT_EQ(strips.number[3], 1);
  EXPECT_EQ(Byte287(3), 1);
  EXPECT_EQ(tree.GetOutData(3)->IsLimiterDirty(), 1);
  EXPECT_EQ(LinkTables.active[0], 1);
  EXPECT_EQ(LinkTables.mask[0], 1 << 3);
  EXPECT_FALSE(Linked(1, 3)) << "output 1 held 1 and is not linked with output 3";
  EXPECT_GE(g_LinkGroup[1], L::kFirstSpareValue);
}

TEST_F(LinkGroupLogicTest, Transitions) {
  // Each row: event on an output, then who is linked with whom.
  Click(3, L::kDoubleClick);                 // 3 starts group 1, current
  Click(5, L::kSingleClick);                 // 5 joins the current output's group
  EXPECT_TRUE(Linked(3, 5));
  EXPECT_EQ(LinkTables.count[0], 2);
  Click(5, L::kSingleClick);                 // 5 taken out, may re-join
  EXPECT_FALSE(Linked(3, 5));
  // Taking 5 out keeps its bit in group 1's mask and sets its pending flag, so the next click
  // re-joins it.
  EXPECT_EQ(LinkTables.pending[5].flag, 1);
  EXPECT_EQ(LinkTables.mask[0], (1 << 3) | (1 << 5));
  strips.calls.clear();
  Click(5, L::kSingleClick);                 // not edited: re-joins from 3
  EXPECT_TRUE(Linked(3, 5));
  // Re-joining copies from member 3, muting the linked strips around the copy, and then syncs
  // them.
  EXPECT_EQ(strips.calls, (std::vector<std::string>{"mute 3 1", "copy 3 5", "mute 3 0", "sync 3 1"}));
  EXPECT_EQ(g_LinkActive, 1);
  Click(5, L::kRightClick);                  // leaves: linked with nobody
  for (int i = 0; i < 12; ++i) {
    if (i != 5) {
      EXPECT_FALSE(Linked(5, i)) << i;
    }
  }
  EXPECT_EQ(g_LinkGroup[5], 0);
  EXPECT_EQ(Byte287(5), 0);
  EXPECT_FALSE(strips.button[5]);
  Click(3, L::kRightClick);                  // the last member: group 1 is free
  EXPECT_EQ(LinkTables.active[0], 0);
  // Both leavers hold 0, yet 0 never links.
  EXPECT_FALSE(Linked(3, 5)) << "two leavers are not linked by their 0";
  Click(7, L::kRightClick);                  // right click on an unlinked output: nothing
  EXPECT_EQ(g_LinkGroup[7], 7);
}

// State x event -> link value, its members, byte 287, limiter group marked
// and the first group's table entry; each row starts where the last ended.
TEST_F(LinkGroupLogicTest, TransitionTable) {
  // shownLinked is the button state fed in. written means byte 287 equals the new value and the
  // limiter flag is set. count0 and active0 are group 1's table entry.
  struct Row {
    const char* what;
    int output, event;
    bool shownLinked;
    int value;
    std::vector<int> members;  // every output sharing the value, ascending
    bool written;              // byte 287 and the limiter group
    int count0, active0, current;
  };
  const Row rows[] = {
      {"double click starts group 1", 3, L::kDoubleClick, false, 1, {3}, true, 1, 1, 3},
      {"single click joins the current group", 5, L::kSingleClick, false, 1, {3, 5}, true, 2, 1, 3},
      {"single click on a member takes it out", 5, L::kSingleClick, true, 0, {5}, true, 1, 1, 3},
      {"single click again re-joins", 5, L::kSingleClick, false, 1, {3, 5}, true, 2, 1, 3},
      {"right click leaves", 5, L::kRightClick, true, 0, {5}, true, 1, 1, 3},
      {"the last member leaves", 3, L::kRightClick, true, 0, {3}, true, 0, 0, 3},
      {"single click with no group open starts one", 7, L::kSingleClick, false, 1, {7}, true, 1, 1, 3},
      {"double click on a member starts it anew", 7, L::kDoubleClick, true, 1, {7}, true, 1, 1, 7},
      {"right click on an unlinked output", 9, L::kRightClick, false, 9, {9}, false, 1, 1, 7},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    // The limiter flags are cleared each row, so only this row's write shows.
    for (int o = 0; o < 12; ++o) tree.GetOutData(o)->SetLimiterDirty(0);
    const int byteBefore = Byte287(r.output);
    logic.OnLinkButton(r.output, r.event, r.shownLinked);
    EXPECT_EQ(g_LinkGroup[r.output], r.value);
    std::vector<int> members;
    for (int o = 0; o < 12; ++o)
      if (Linked(o, r.output)) members.push_back(o);
    EXPECT_EQ(members, r.members);
    // Rows with no write compare against the byte read before the event.
    EXPECT_EQ(Byte287(r.output), r.written ? r.value : byteBefore);
    EXPECT_EQ(tree.GetOutData(r.output)->IsLimiterDirty(), r.written ? 1 : 0);
    EXPECT_EQ(LinkTables.count[0], r.count0);
    EXPECT_EQ(LinkTables.active[0], r.active0);
    EXPECT_EQ(g_CurOutput, r.current);
  }
}

// Output 5, marked edited, joins group 2 of the current output 8 instead of re-joining group 1.
TEST_F(LinkGroupLogicTest, EditedOutputJoinsTheCurrentGroupInstead) {
  Click(3, L::kDoubleClick);
  Click(5, L::kSingleClick);
  Click(5, L::kSingleClick);
  Click(8, L::kDoubleClick);                 // 8 starts group 2 and is current
  LinkTables.OutputEdited[5] = 1;
  Click(5, L::kSingleClick);
  EXPECT_TRUE(Linked(5, 8));
  EXPECT_FALSE(Linked(5, 3));
}

TEST_F(LinkGroupLogicTest, ValuesOutsideTheGroupRangeTouchNoTable) {
  // 4096 is outside the table range: a right click still sets 0 but changes no count. Outputs 12
  // and -1 are ignored.
  g_LinkGroup[4] = 4096;
  strips.button[4] = true;
  Click(4, L::kRightClick);
  EXPECT_EQ(g_LinkGroup[4], 0);
  for (int c : LinkTables.count) EXPECT_EQ(c, 0);
  logic.OnLinkButton(12, L::kSingleClick, false);
  logic.OnLinkButton(-1, L::kSingleClick, false);
}

TEST_F(LinkGroupLogicTest, MenuLeaveAndDissolveLinkNoOutsider) {
  // Leaving gives output 1 its own bit, 2 = 1 << 1, and gives the rest mask 5 of outputs 0 and 2.
  // Outsiders that held 2 or 5 move away. Dissolving gives each member its own bit, 1 and 4, which
  // output 2 also gets as its strip mask.
  for (int i : {0, 1, 2}) g_LinkGroup[i] = 7;  // a mask group of outputs 0..2
  g_CurOutput = 0;
  logic.OnLeaveLinkGroup(1, 7);
  EXPECT_EQ(g_LinkGroup[1], 2);
  EXPECT_EQ(g_LinkGroup[0], 5);
  EXPECT_EQ(g_LinkGroup[2], 5);
  EXPECT_FALSE(Linked(1, 2)) << "output 2 held 2 before and moved away";
  EXPECT_TRUE(Linked(0, 2));
  EXPECT_NE(g_LinkGroup[5], 5) << "output 5 held 5 and is not an accidental member";
  logic.OnDissolveLinkGroup(0, 5);
  EXPECT_EQ(g_LinkGroup[0], 1);
  EXPECT_EQ(g_LinkGroup[2], 4);
  EXPECT_EQ(strips.mask[2], 4);
  for (int a = 0; a < 12; ++a)
    for (int b = a + 1; b < 12; ++b) EXPECT_FALSE(Linked(a, b)) << a << " " << b;
}

}  // namespace
