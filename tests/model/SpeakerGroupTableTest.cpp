/*
 * Tests SpeakerGroupTable. Build reads output speaker types from SpeakerTypeTable entries 31 to 42
 * and fills a table of kSize ints for the front left and right, centre, rear left and right and
 * subwoofer groups. Each group has a presence word, where 0 means present and -1 absent. Front
 * groups also have a way code and up to three types; other groups list member output indexes, with
 * -1 for non-members. Indexing outside the table yields -1. SetGroupState may change only presence
 * words.
 */
#include "model/SpeakerGroupTable.h"

#include <gtest/gtest.h>

#include <array>

#include "model/SpeakerTypes.h"

namespace {

using G = SpeakerGroupTable;

class SpeakerGroupTableTest : public ::testing::Test {
 protected:
  // SpeakerTypeTable is global, so each Build overwrites the map used by the one before it.
  static SpeakerGroupTable Build(const std::array<int, 12>& map) {
    for (int k = 0; k < 12; ++k) SpeakerTypeTable[31 + k] = static_cast<uint8_t>(map[k]);
    SpeakerGroupTable t;
    t.Build();
    return t;
  }
};

TEST_F(SpeakerGroupTableTest, ResetIsAllMinusOne) {
  SpeakerGroupTable t;
  t.Reset();
  for (int i = 0; i < G::kSize; ++i) EXPECT_EQ(t[i], -1);
  // Reading outside the table gives -1 rather than failing.
  EXPECT_EQ(t[G::kSize], -1);
  EXPECT_EQ(t[-1], -1);
}

TEST_F(SpeakerGroupTableTest, StartupMapHasOnlyTheSubwooferGroup) {
  auto t = Build({6, 12, 15, 18, 0, 0, 0, 0, 0, 0, 22, 23});
  // Only types 22 and 23, on outputs 10 and 11, form a group.
  EXPECT_EQ(t[G::kSubPresence], 0);
  EXPECT_EQ(t[G::kSubMembers + 10], 10);
  EXPECT_EQ(t[G::kSubMembers + 11], 11);
  EXPECT_EQ(t[G::kSubMembers + 0], -1);
  for (int p : {G::kCentrePresence, G::kFrontLeftPresence, G::kFrontRightPresence,
                G::kRearLeftPresence, G::kRearRightPresence})
    EXPECT_EQ(t[p], -1) << p;
  EXPECT_EQ(t[G::kFrontLeftWay], -1);
}

TEST_F(SpeakerGroupTableTest, FrontWayCodes) {
  struct Case {
    std::array<int, 12> map;
    int presence, way;
    std::array<int, 3> types;
  } cases[] = {
      {{1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0, 4, {1, 2, 3}},
      {{0, 2, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0}, 0, 3, {2, 4, -1}},
      {{3, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0}, 0, 2, {3, 1, -1}},
      {{1, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0, 1, {1, 5, -1}},
      {{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, -1, -1, {1, -1, -1}},
      {{1, 2, 3, 4, 0, 0, 0, 0, 0, 0, 0, 0}, -1, -1, {1, 2, 3}},
      {{6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, -1, -1, {-1, -1, -1}},
  };
  // Types 1 to 6 belong on the left, and types are listed in output order. Two or three types give
  // way codes 4, 3, 2 or 1. A single type or four types give no group, and type 6 is not listed.
  for (const auto& c : cases) {
    auto t = Build(c.map);
    EXPECT_EQ(t[G::kFrontLeftPresence], c.presence);
    EXPECT_EQ(t[G::kFrontLeftWay], c.way);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(t[G::kFrontLeftTypes + i], c.types[i]);
    // The mirrored map gives the same codes on the right.
    std::array<int, 12> right{};
    // Adding 6 to types 1 to 6 moves them to the right side.
    for (int k = 0; k < 12; ++k) right[k] = c.map[k] >= 1 && c.map[k] <= 6 ? c.map[k] + 6 : c.map[k];
    auto r = Build(right);
    EXPECT_EQ(r[G::kFrontRightPresence], c.presence);
    EXPECT_EQ(r[G::kFrontRightWay], c.way);
  }
}

TEST_F(SpeakerGroupTableTest, OtherGroupsCountMembers) {
  auto t = Build({13, 25, 16, 28, 30, 19, 20, 24, 21, 0, 0, 0});
  EXPECT_EQ(t[G::kRearLeftPresence], 0);
  EXPECT_EQ(t[G::kRearLeftMembers + 0], 0);
  EXPECT_EQ(t[G::kRearLeftMembers + 1], 1);
  EXPECT_EQ(t[G::kRearRightPresence], 0);
  EXPECT_EQ(t[G::kRearRightMembers + 4], 4);
  EXPECT_EQ(t[G::kCentrePresence], 0);
  EXPECT_EQ(t[G::kCentreMembers + 5], 5);
  // Outputs 0 and 1 join the rear left group, output 4 the rear right group and output 5 the
  // centre group.
  EXPECT_EQ(t[G::kCentreMembers + 8], -1);  // full-range centre is no way
  EXPECT_EQ(t[G::kSubPresence], -1);        // the mono subwoofer is in no group
}

}  // namespace

TEST_F(SpeakerGroupTableTest, SetGroupStateTakesOnlyStateWordsAndStates) {
  SpeakerGroupTable t = Build({1, 2, 7, 8, 0, 0, 0, 0, 0, 0, 0, 0});
  ASSERT_EQ(t[G::kFrontLeftPresence], 0);
  EXPECT_TRUE(t.SetGroupState(G::kFrontLeftPresence, 1));
  EXPECT_EQ(t[G::kFrontLeftPresence], 1);
  // A snapshot taken after the accepted change lets the check below prove that refused calls
  // change nothing.
  const std::array<int, G::kSize> before = [&] {
    std::array<int, G::kSize> a{};
    for (int i = 0; i < G::kSize; ++i) a[i] = t[i];
    return a;
  }();
  // A member entry, a way code, an out-of-range offset or state: refused.
  for (auto [offset, state] : {std::pair{G::kFrontLeftMembers, 1}, {G::kFrontLeftWay, 1}, {G::kSize, 1},
                               {-1, 1}, {G::kSubPresence, 2}, {G::kSubPresence, -2}})
    EXPECT_FALSE(t.SetGroupState(offset, state)) << offset << " " << state;
  for (int i = 0; i < G::kSize; ++i) EXPECT_EQ(t[i], before[i]) << i;
}
