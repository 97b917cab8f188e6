// What the System dialog stores per channel group, what it keeps for
// itself, its link partners and the gate's "OFF".
#include <gtest/gtest.h>

#include "model/KTV_Data.h"
#include "model/KTV_OutData.h"
#include "model/Music_InData.h"
#include "model/ProcessState.h"
#include "pages/input/system/core/SystemDlgLogic.h"

namespace {

class SystemDlgLogicTest : public ::testing::Test {
 protected:
  CKTV_Data tree;
  // The logic writes through this pointer into the tree each test owns.
  CSystemDlgLogic logic{&tree};
};

TEST_F(SystemDlgLogicTest, LimiterStoresOnlyTheEditedGroup) {
  // Setting g_LinkGroup[3] to 1 pairs group 3 with group 1; Linked reports the pair both ways, yet
  // commits store only the edited group.
  g_LinkGroup[3] = 1;
  const int before3 = tree.GetOutData(3)->GetThreshold();
  EXPECT_EQ(logic.CommitLevel(1, 420), 420);
  EXPECT_EQ(tree.GetOutData(1)->GetThreshold(), 420);
  EXPECT_EQ(tree.GetOutData(3)->GetThreshold(), before3);
  EXPECT_EQ(CSystemDlgLogic::Linked(1), std::vector<int>{3});
  EXPECT_EQ(CSystemDlgLogic::Linked(3), std::vector<int>{1});
  EXPECT_TRUE(CSystemDlgLogic::Linked(8).empty());
  // The stored release is the shown value minus 50. So 50 stores 0 and 200 stores 150, and Load
  // shows 200 again.
  EXPECT_EQ(logic.CommitReleaseShown(1, 50), 50);
  EXPECT_EQ(tree.GetOutData(1)->GetRelease(), 0);
  EXPECT_EQ(logic.CommitReleaseShown(1, 200), 200);
  EXPECT_EQ(tree.GetOutData(1)->GetRelease(), 150);
  EXPECT_EQ(logic.Load(1).releaseShown, 200);
  EXPECT_EQ(logic.CommitAttack(1, 7), 7);
  EXPECT_EQ(tree.GetOutData(1)->GetAttack(), 7);
  // Group 9 does not exist, so the commit returns 0 and stores nothing.
  EXPECT_EQ(logic.CommitLevel(9, 100), 0);  // no such group
}

TEST_F(SystemDlgLogicTest, CompressorIsKeptHereAndBelowTheLimiter) {
  const CSystemDlgLogic::Compressor& c = logic.Comp(2);
  // Compressor values live in the logic, not the tree, starting at level 0, attack 0, release
  // shown 50 and ratio 1.
  EXPECT_EQ(c.level, 0);
  EXPECT_EQ(c.attack, 0);
  EXPECT_EQ(c.releaseShown, 50);
  EXPECT_EQ(c.ratio, 1);
  logic.CommitLevel(2, 200);
  // The compressor level is capped at the limiter level: with the limiter at 200, 250 becomes 200
  // and 150 stays.
  EXPECT_EQ(logic.CommitCompLevel(2, 250), 200);
  EXPECT_EQ(logic.CommitCompLevel(2, 150), 150);
  // Ratio 500 clamps to 191, and only group 2 changes.
  EXPECT_EQ(logic.CommitRatio(2, 500), 191);
  EXPECT_EQ(logic.Comp(2).ratio, 191);
  EXPECT_EQ(logic.Comp(3).ratio, 1);
}

TEST_F(SystemDlgLogicTest, GateOffIsStoredZero) {
  struct Case {
    int stored, shown;
  } cases[] = {{0, 20}, {20, 20}, {40, 40}, {100, 100}, {150, 100}};
  for (const Case& c : cases) EXPECT_EQ(CSystemDlgLogic::GateShown(c.stored), c.shown) << c.stored;
  EXPECT_EQ(CSystemDlgLogic::GateStored(20), 0);
  EXPECT_TRUE(logic.CommitGate(60));
  EXPECT_EQ(tree.GetMusicIn(0)->GetNoiseGate(), 60);
  // CommitGate returns false when the value is unchanged.
  EXPECT_FALSE(logic.CommitGate(60));
  EXPECT_TRUE(logic.CommitGate(20));
  EXPECT_EQ(tree.GetMusicIn(0)->GetNoiseGate(), 0);
  EXPECT_EQ(logic.LoadGate(), 20);
}

}  // namespace
