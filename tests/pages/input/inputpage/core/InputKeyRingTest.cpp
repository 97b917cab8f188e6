/*
 * Checks how keyboard focus moves around the equaliser fields. In parametric mode the ring holds
 * 45 fields: frequency 3550..3564, Q 3600..3614, then gain 3650..3664. In graphic mode it holds
 * the gain fields only, and ids outside the ring give 0.
 */
#include "pages/input/inputpage/core/InputKeyRing.h"

#include <gtest/gtest.h>

using namespace inputring;

TEST(InputKeyRingTest, ParametricRingWalksFrequencyQThenGain) {
  std::vector<int> seen;
  int id = BeforeFirst(false);
  // Forty-six right moves from before the first field visit all 45 fields in order, and the 46th
  // move wraps back to 3550.
  for (int k = 0; k < 46; ++k) seen.push_back(id = Move(id, false, kKeyRight));
  for (int i = 0; i < 15; ++i) {
    EXPECT_EQ(seen[i], 3550 + i);
    EXPECT_EQ(seen[15 + i], 3600 + i);
    EXPECT_EQ(seen[30 + i], 3650 + i);
  }
  EXPECT_EQ(seen[45], 3550);
  EXPECT_EQ(Move(3550, false, kKeyLeft), 3664);
}

TEST(InputKeyRingTest, LeftBeforeTheFirstFieldGivesTheLast) {
  EXPECT_EQ(Move(BeforeFirst(false), false, kKeyLeft), 3664);
  EXPECT_EQ(Move(BeforeFirst(true), true, kKeyLeft), 3664);
}

TEST(InputKeyRingTest, GraphicRingHoldsTheGainFieldsOnly) {
  EXPECT_EQ(Move(3649, true, kKeyRight), 3650);
  EXPECT_EQ(Move(3650, true, kKeyLeft), 3664);
  EXPECT_EQ(Move(3664, true, kKeyRight), 3650);
  // Ids the ring does not hold, and keys other than left or right, give 0 rather than a neighbour.
  EXPECT_EQ(Move(3550, true, kKeyRight), 0) << "frequency is hidden in GEQ";
  EXPECT_EQ(Move(3665, false, kKeyRight), 0) << "row 15 is never shown";
  EXPECT_EQ(Move(3650, true, 0), 0);
}

TEST(InputKeyRingTest, EnterWalksDownABandThenOn) {
  for (int i = 0; i < 15; ++i) {
    EXPECT_EQ(Enter(3550 + i), 3600 + i);
    EXPECT_EQ(Enter(3600 + i), 3650 + i);
    // From a gain field Enter moves to the next band's frequency. For band 14, (14+1)%15 is 0, so
    // it wraps to 3550.
    EXPECT_EQ(Enter(3650 + i), 3550 + (i + 1) % 15);
  }
  EXPECT_EQ(Enter(3680), 0);
  EXPECT_EQ(BandOf(3607), 7);
  EXPECT_EQ(FieldOf(3700), -1);
}
