/*
 * Checks the keyring functions that move focus between control ids. Move steps to the next or
 * previous field of either the parametric ring or the graphic ring, picked by its second argument.
 * Enter walks down a band's column before going on to the next band. BandOf maps a field id to its
 * band.
 */
#include "pages/output/core/KeyRing.h"

#include <gtest/gtest.h>

#include <set>

using namespace keyring;

TEST(KeyRing, ParametricRingVisitsEveryVisibleFieldOnce) {
  std::set<int> seen;
  int id = BeforeFirst(false);
  // Tab runs the 5200 row over 31 bands, then the 4500 row, then the 5000 row, then 1004 and 1005:
  // 31 × 3 + 2 = 95 distinct fields.
  for (int i = 0; i < 95; ++i) {
    id = Move(id, false, kKeyNext);
    EXPECT_TRUE(seen.insert(id).second) << id;
  }
  EXPECT_EQ(seen.size(), 95u);
  EXPECT_EQ(Move(5230, false, kKeyNext), 4500);
  EXPECT_EQ(Move(4530, false, kKeyNext), 5000);
  EXPECT_EQ(Move(5030, false, kKeyNext), 1004);
  EXPECT_EQ(Move(1005, false, kKeyNext), 5200);  // Tab from 1005 wraps
  EXPECT_EQ(Move(5200, false, kKeyPrevious), 1005);
  for (int hidden : {4002, 4010, 4011, 4012}) EXPECT_EQ(seen.count(hidden), 0u);
}

TEST(KeyRing, GraphicRingHasTheGainsAndTheCrossover) {
  EXPECT_EQ(Move(BeforeFirst(true), true, kKeyNext), 5000);
  EXPECT_EQ(Move(5030, true, kKeyNext), 1004);
  EXPECT_EQ(Move(1005, true, kKeyNext), 5000);
  EXPECT_EQ(Move(5000, true, kKeyPrevious), 1005);
  // Ids outside the graphic ring, and keys other than next and previous, give 0.
  EXPECT_EQ(Move(5200, true, kKeyNext), 0);  // a disabled field is not in it
  EXPECT_EQ(Move(5000, true, 40), 0);
}

TEST(KeyRing, EnterGoesDownTheColumnThenOn) {
  struct Case { int from, to; };
  // Enter goes down a band's three fields (5200, 4500, 5000) and then to the next band's top.
  // After band 30 it reaches 1004 and 1005, then wraps to 5200.
  for (Case c : {Case{5200, 4500}, {4500, 5000}, {5000, 5201}, {5207, 4507}, {5029, 5230}, {5030, 1004},
                 {1004, 1005}, {1005, 5200}})
    EXPECT_EQ(Enter(c.from, false), c.to) << c.from;
  EXPECT_EQ(Enter(5000, true), 5001);
  EXPECT_EQ(Enter(5030, true), 1004);
}

TEST(KeyRing, BandOfEachField) {
  // 1004 and 1005 count as bands 31 and 32; a hidden id gives -1.
  EXPECT_EQ(BandOf(5204), 4);
  EXPECT_EQ(BandOf(4530), 30);
  EXPECT_EQ(BandOf(5000), 0);
  EXPECT_EQ(BandOf(1004), 31);
  EXPECT_EQ(BandOf(1005), 32);
  EXPECT_EQ(BandOf(4002), -1);
}
