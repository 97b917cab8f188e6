/*
 * Tests JointDebugLogic, which lists free channels and relation members as rows of a display id
 * and a channel index. It moves the selected channel rows into a relation, and on Ok writes a bit
 * mask for each output and posts UM_APPLY_LINK_GROUP. A RecordingJointDebugOwner holds the
 * existing groups, the scripted answers, the questions asked, the masks and the posts. The
 * constructor's second argument picks join mode, which adds to an existing relation, or new-group
 * mode, and the third is the own channel. Each test calls Start before it reads any rows.
 */
#include "pages/output/core/JointDebugLogic.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "logic/Prompts.h"
#include "link/WindowMessages.h"
#include "pages/output/core/RecordingJointDebugOwner.h"

namespace {

using JointRow = JointDebugLogic::Row;

using Strips = RecordingJointDebugOwner;

// Drops the ids so only the channel order is compared.
std::vector<int> Channels(const std::vector<JointRow>& rows) {
  std::vector<int> v;
  for (const JointRow& r : rows) v.push_back(r.channel);
  return v;
}

// Builds the expected post in the same "message wparam lparam" text the owner records.
std::string Apply(int w, int l) {
  return std::to_string(UM_APPLY_LINK_GROUP) + " " + std::to_string(w) + " " + std::to_string(l);
}

}  // namespace

TEST(JointDebugLogic, JoinWithNoRelationListsOnlyTheOwnChannel) {
  Strips strips;
  // Join mode with no relation lists only own channel 2, under id "1", and none of relations 1 to
  // 4 can be chosen.
  JointDebugLogic logic(strips, true, 2, false);
  logic.Start();
  EXPECT_EQ(logic.ChannelRows(), (std::vector<JointRow>{{"1", 2}}));
  EXPECT_TRUE(logic.RelationRows().empty());
  for (int k = 1; k <= 4; ++k) EXPECT_FALSE(logic.RelationUsable(k)) << k;
}

TEST(JointDebugLogic, NewGroupWithNoRelationStandsAloneAsOne) {
  Strips strips;
  // In new-group mode own channel 2 alone forms relation 1, and the other seven channels stay
  // listed. Row 6 is channel 7, shown as id "7".
  JointDebugLogic logic(strips, false, 2, true);
  logic.Start();
  EXPECT_EQ(logic.RelationRows(), (std::vector<JointRow>{{"1", 2}}));
  EXPECT_EQ(Channels(logic.ChannelRows()), (std::vector<int>{0, 1, 3, 4, 5, 6, 7}));
  EXPECT_EQ(logic.ChannelRows()[6].id, "7");
  EXPECT_EQ(logic.ChannelName(2), "通道3");
}

// Channel 1 (output 0) is linked with channel 4; moving channel 1 into a
// new group asks about channel 4. No moves channel 1 alone; Yes moves both;
// any other answer moves nothing.
TEST(JointDebugLogic, PartnerQuestionDecidesWhoMoves) {
  struct Case {
    int answer;
    std::vector<int> relations;
    bool changed;
  };
  // No moves channel 0 alone next to own channel 2. Yes also brings partner 3. Cancel moves
  // nothing and leaves Changed false.
  const Case cases[] = {{prompt::kNo, {0, 2}, true}, {prompt::kYes, {0, 2, 3}, true}, {prompt::kCancel, {2}, false}};
  for (const Case& c : cases) {
    Strips strips;
    strips.Group({0, 3});
    strips.answers = {c.answer};
    JointDebugLogic logic(strips, false, 2, false);
    logic.Start();
    ASSERT_EQ(logic.ChannelRows()[0].channel, 0);
    logic.SelectChannelRows({0});
    logic.Transfer(0);
    ASSERT_EQ(strips.questions.size(), 1u);
    EXPECT_EQ(strips.questions[0],
              "Channel1 and channel4  joint debugging, whether to add unselected joint debugging item?");
    EXPECT_EQ(Channels(logic.RelationRows()), c.relations) << c.answer;
    EXPECT_EQ(logic.Changed(), c.changed);
  }
}

// OK in new-group mode: the members' masks, the pruned partner, the message.
TEST(JointDebugLogic, NewGroupOkWritesMasksAndAsksTheViewToApply) {
  Strips strips;
  strips.Group({0, 3});
  strips.Group({6, 7});
  strips.answers = {prompt::kNo};
  JointDebugLogic logic(strips, false, 2, false);
  logic.Start();
  // Row 4 is channel 5 because channel 2 is absent, and 99 matches no row. With a No answer,
  // channel 0 joins without partner 3, so relation 0, 2, 5 gets mask 0b100101 (bits 0, 2 and 5)
  // and output 3 keeps only its own bit.
  logic.SelectChannelRows({0, 4, 99});
  logic.Transfer(0);
  EXPECT_EQ(Channels(logic.RelationRows()), (std::vector<int>{0, 2, 5}));
  EXPECT_TRUE(logic.Ok());
  for (int o : {0, 2, 5}) EXPECT_EQ(strips.mask[o], 0b100101) << o;
  EXPECT_EQ(strips.mask[3], 1 << 3) << "channel 4 lost its partner, who left";
  EXPECT_EQ(strips.mask[6], 0b11000000) << "an untouched relation stays";
  EXPECT_EQ(strips.mask[7], 0b11000000);
  // A single post carries own channel 2 as wparam and 0 as lparam.
  EXPECT_EQ(strips.posts, std::vector<std::string>{Apply(2, 0)});
}

TEST(JointDebugLogic, OkWithNothingTransferredChangesNothing) {
  // With nothing selected, Ok still returns true, but in both modes it leaves every mask unchanged
  // and posts nothing.
  for (bool join : {false, true}) {
    Strips strips;
    strips.Group({1, 2});
    const auto before = strips.mask;
    JointDebugLogic logic(strips, join, 5, false);
    logic.Start();
    logic.Transfer(1);  // nothing selected
    EXPECT_TRUE(logic.Ok());
    EXPECT_EQ(strips.mask, before);
    EXPECT_TRUE(strips.posts.empty());
  }
}

// Join mode: outputs 1 and 2 form relation 1, outputs 4 and 6 relation 2.
// Channel 1 (output 0) joins relation 2; "<<" restores the start.
TEST(JointDebugLogic, JoinAddsToTheChosenRelation) {
  // Relation rows carry their relation number as id. Transfer to the unused relation 3 is ignored,
  // and RemoveAll restores the start and clears Changed. Channel 0 joining relation 2 gives bits
  // 0, 4 and 6, which is 0b1010001, while outputs 1 and 2 keep 0b110 for relation 1.
  Strips strips;
  strips.Group({1, 2});
  strips.Group({4, 6});
  JointDebugLogic logic(strips, true, 0, false);
  logic.Start();
  EXPECT_EQ(logic.ChannelRows(), (std::vector<JointRow>{{"1", 0}}));
  EXPECT_EQ(logic.RelationRows(), (std::vector<JointRow>{{"1", 1}, {"1", 2}, {"2", 4}, {"2", 6}}));
  EXPECT_TRUE(logic.RelationUsable(1) && logic.RelationUsable(2));
  EXPECT_FALSE(logic.RelationUsable(3));
  logic.SelectChannelRows({0});
  logic.Transfer(3);  // unused relation: nothing
  EXPECT_FALSE(logic.Changed());
  logic.Transfer(2);
  EXPECT_EQ(logic.RelationRows(), (std::vector<JointRow>{{"1", 1}, {"1", 2}, {"2", 0}, {"2", 4}, {"2", 6}}));
  logic.RemoveAll();
  EXPECT_EQ(logic.ChannelRows(), (std::vector<JointRow>{{"1", 0}}));
  EXPECT_FALSE(logic.Changed());
  logic.SelectChannelRows({0});
  logic.Transfer(2);
  EXPECT_TRUE(logic.Ok());
  for (int o : {0, 4, 6}) EXPECT_EQ(strips.mask[o], 0b1010001) << o;
  EXPECT_EQ(strips.mask[1], 0b110);
  EXPECT_EQ(strips.posts, std::vector<std::string>{Apply(4, 1)});
}
