/*
 * Checks that SpeakerMenuStates(o) describes output o's type popup as one item per type index,
 * each with checked, enabled and touched flags, and that building it never changes
 * SpeakerTypeTable. Each test first writes a speaker map with Map. It then reads one output's
 * items and compares them with the types in that map, so the only shared state is the global table
 * that Map rewrites.
 */
#include "pages/output/core/SpeakerMenuStates.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <utility>

#include "model/SpeakerTypes.h"

namespace {

// The output map holds `types` for outputs 0.. and nothing else.
void Map(std::initializer_list<int> types) {
  // Clearing all twelve output slots as well keeps a longer map from an earlier test from leaking
  // into a shorter one. Output o's type lives at index 31 + o.
  ResetSpeakerTypes();
  for (int o = 0; o < 12; ++o) SpeakerTypeTable[31 + o] = 0;
  int o = 0;
  for (int t : types) SpeakerTypeTable[31 + o++] = static_cast<uint8_t>(t);
  // The map is applied only after every slot has been written.
  ApplyAllSpeakerTypes();
}

}  // namespace

TEST(SpeakerMenuStates, FullRangeLeftWithFullRangeRight) {
  Map({6, 12});
  // 43 bytes covers indices 0 to 42: the 31 entries before the outputs plus the 12 output slots,
  // since 31 + 12 = 43.
  uint8_t before[43];
  std::memcpy(before, SpeakerTypeTable, sizeof before);
  const auto items = SpeakerMenuStates(0);
  EXPECT_EQ(std::memcmp(before, SpeakerTypeTable, sizeof before), 0) << "the table is left as it was";
  EXPECT_TRUE(items[6].checked && items[6].enabled);
  EXPECT_TRUE(items[12].checked && !items[12].enabled);
  // With type 6 on output 0 and type 12 on output 1, output 0's popup offers only 6, 12 and item
  // 0.
  for (int c : {1, 2, 3, 4, 5, 7, 8, 9, 10, 11}) EXPECT_FALSE(items[c].enabled) << c;
  EXPECT_TRUE(items[0].enabled);
}

TEST(SpeakerMenuStates, FullRangeAloneEnablesEveryFrontType) {
  Map({6});
  const auto items = SpeakerMenuStates(0);
  for (int c = 1; c <= 12; ++c) EXPECT_TRUE(items[c].enabled) << c;
  EXPECT_TRUE(items[6].checked);
  for (int c = 1; c <= 12; ++c) {
    EXPECT_EQ(items[c].checked, c == 6) << c;
  }
}

TEST(SpeakerMenuStates, TwoWayFrontOnBothSides) {
  Map({1, 5, 7, 11});
  const auto items = SpeakerMenuStates(0);
  EXPECT_TRUE(items[1].checked && items[1].enabled);
  for (int c : {5, 7, 11}) EXPECT_TRUE(items[c].checked && !items[c].enabled) << c;
  for (int c = 1; c <= 12; ++c) {
    EXPECT_EQ(items[c].enabled, c == 1) << c;
  }
}

TEST(SpeakerMenuStates, AnOutputOutsideTheMapTouchesNothing) {
  Map({6});
  // -1 and 12 lie just outside outputs 0 to 11, so neither may mark any item.
  for (int o : {-1, 12})
    for (const auto& it : SpeakerMenuStates(o)) EXPECT_FALSE(it.touched);
}

TEST(SpeakerMenuStates, ReadingAnyOutputsPopupLeavesTheTableAsItWas) {
  // Giving a type up and taking it again need not restore the table. A map
  // from a device or a file may hold types the rules would not offer
  // together (RR-Woofer with RR-Full here).
  const std::initializer_list<int> maps[] = {
      {6, 12, 15, 18, 0, 0, 0, 0, 0, 0, 22, 23},
      {17, 0, 18, 0, 0, 5, 0, 0, 21, 6, 0, 0},
      {25, 0, 30, 0, 1, 0, 0, 0, 7, 0, 19, 0},
  };
  for (const auto& m : maps) {
    for (int o = 0; o < 12; ++o) {
      // The map is rebuilt for every output, so each read starts from the same table.
      Map(m);
      uint8_t before[43];
      std::memcpy(before, SpeakerTypeTable, sizeof before);
      const auto items = SpeakerMenuStates(o);
      EXPECT_EQ(std::memcmp(before, SpeakerTypeTable, sizeof before), 0) << "output " << o;
      // Whatever type the table holds for output o is the checked item, even for pairs the rules
      // would not offer.
      EXPECT_TRUE(items[SpeakerTypeTable[31 + o]].checked) << "output " << o;
    }
  }
}
