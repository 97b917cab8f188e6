/*
 * Exercises the speaker-type availability table, whose entries 0..30 hold a state per type code
 * and whose entries 31..42 hold the type assigned to each of the twelve outputs. A test either
 * writes the output map directly and rebuilds every state with ApplyAllSpeakerTypes, or changes
 * one output by deselecting its old type, storing the new one and selecting it, then compares the
 * states that result. In the expectations, 2 marks a held type, 3 a type free to pick and 1 a type
 * that is off. Later tests cover duplicate removal, mirror and stereo pairing, side and group
 * lookup, default mix levels, and the ChangeSpeakerType and LoadSpeakerMap wrappers, which must
 * leave the same table as the manual steps.
 */
#include "model/SpeakerTypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "model/DeviceImage.h"
#include "model/ImageDefaults.h"
#include "model/ProcessState.h"

namespace {

// The helpers address outputs by index 0..11, whose type lives at SpeakerTypeTable[31 + output].
class SpeakerTypesTest : public ::testing::Test {
 protected:
  // Starts from a reset table, writes the listed types to outputs 0, 1, 2 and so on in order, then
  // recomputes every type state from the whole map at once.
  static void SetMap(std::initializer_list<int> types) {
    ResetSpeakerTypes();
    int k = 0;
    for (int t : types) SpeakerTypeTable[31 + k++] = static_cast<uint8_t>(t);
    ApplyAllSpeakerTypes();
  }
  // Reads the state entries for the listed type codes in list order, so several can be compared in
  // one expectation.
  static std::vector<int> Entries(std::initializer_list<int> types) {
    std::vector<int> v;
    for (int t : types) v.push_back(SpeakerTypeTable[t]);
    return v;
  }
  // Change the type of an output the way every caller does.
  static void Change(int output, int type) {
    // The old type is read from the map and deselected before the new type is stored, and the new
    // type is selected only after it is in the map; ChangeMatchesTheStepsByHand holds
    // ChangeSpeakerType to this same order.
    DeselectSpeakerType(SpeakerTypeTable[31 + output], output);
    SpeakerTypeTable[31 + output] = static_cast<uint8_t>(type);
    SelectSpeakerType(type, output);
  }
};

TEST_F(SpeakerTypesTest, StartupAvailability) {
  ResetDeviceImage();
  InitParameterImage();
  // After the defaults, types 6, 12, 15, 18, 22, 23 and 0 are held, 19..21 are free, and 24 and
  // every other way type are off.
  EXPECT_EQ(Entries({6, 12}), (std::vector<int>{2, 2}));
  for (int t : {1, 2, 3, 4, 5, 7, 8, 9, 10, 11}) EXPECT_EQ(SpeakerTypeTable[t], 1) << t;
  EXPECT_EQ(Entries({15, 18}), (std::vector<int>{2, 2}));
  for (int t : {13, 14, 16, 17, 25, 26, 27, 28, 29, 30}) EXPECT_EQ(SpeakerTypeTable[t], 1) << t;
  EXPECT_EQ(Entries({22, 23, 24}), (std::vector<int>{2, 2, 1}));
  EXPECT_EQ(Entries({19, 20, 21}), (std::vector<int>{3, 3, 3}));
  EXPECT_EQ(SpeakerTypeTable[0], 2);
}

TEST_F(SpeakerTypesTest, SelectingAFrontTweeter) {
  SetMap({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  Change(0, 1);
  // With type 1 on output 0, type 1 is held, 2, 3 and 5 are free, and 4 and 6 are off; the mirror
  // side 7..12 shows the same pattern, except that 7 is free rather than held.
  EXPECT_EQ(Entries({1, 2, 3, 4, 5, 6}), (std::vector<int>{2, 3, 3, 1, 3, 1}));
  EXPECT_EQ(Entries({7, 8, 9, 10, 11, 12}), (std::vector<int>{3, 3, 3, 1, 3, 1}));
}

TEST_F(SpeakerTypesTest, SelectionTableOfEachRole) {
  // Rear left in role order T, M, W, MT, MW, F.
  const int rearLeft[6] = {13, 25, 14, 26, 27, 15};
  // Row r is the rear-left state after the type of role r is placed on output 0: its own role
  // reads 2 and the other roles are freed or turned off by role. The first row matches the front
  // tweeter case.
  const std::vector<int> expected[6] = {
      {2, 3, 3, 1, 3, 1}, {3, 2, 3, 1, 1, 1}, {3, 3, 2, 3, 1, 1},
      {1, 1, 3, 2, 1, 1}, {3, 1, 1, 1, 2, 1}, {1, 1, 1, 1, 1, 2},
  };
  for (int role = 0; role < 6; ++role) {
    SCOPED_TRACE(role);
    SetMap({rearLeft[role], 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(Entries({13, 25, 14, 26, 27, 15}), expected[role]);
    // The mirror side offers the same arrangement with the selected role free.
    std::vector<int> mirrored = expected[role];
    // The mirror side shows the same row with the selected role free; for example, role 0 (type
    // 13) gives rear right {3, 3, 3, 1, 3, 1}.
    mirrored[role] = 3;
    EXPECT_EQ(Entries({16, 28, 17, 29, 30, 18}), mirrored);
  }
}

TEST_F(SpeakerTypesTest, FullRangeOnBothSides) {
  SetMap({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  Change(0, 6);
  Change(1, 12);
  // With 6 on output 0 and 12 on output 1, both full-range types are held and 7..11 are off.
  EXPECT_EQ(SpeakerTypeTable[12], 2);
  for (int t = 7; t <= 11; ++t) EXPECT_EQ(SpeakerTypeTable[t], 1) << t;

  // Freeing 6 while 12 is held frees only 6.
  Change(0, 0);
  EXPECT_EQ(SpeakerTypeTable[6], 3);
  for (int t = 1; t <= 5; ++t) EXPECT_EQ(SpeakerTypeTable[t], 1) << t;
  EXPECT_EQ(SpeakerTypeTable[12], 2);

  // Freeing 6 while 12 is free frees both sides.
  SetMap({6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  Change(0, 0);
  // With no way held on either side, all front types 1..12 become free again.
  for (int t = 1; t <= 12; ++t) EXPECT_EQ(SpeakerTypeTable[t], 3) << t;
}

TEST_F(SpeakerTypesTest, DeselectionRules) {
  SetMap({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  Change(0, 1);  // tweeter
  Change(1, 3);  // woofer
  // With a tweeter and a woofer held, 1 and 3 read 2, the midrange 2 stays free, and 4, 5 and 6
  // are off.
  EXPECT_EQ(Entries({1, 2, 3, 4, 5, 6}), (std::vector<int>{2, 3, 2, 1, 1, 1}));
  Change(1, 0);
  // The woofer is free again; with no midrange, woofer or mid-tweeter held
  // the mid-woofer is offered; a way is still held so full range stays off.
  EXPECT_EQ(Entries({1, 2, 3, 4, 5, 6}), (std::vector<int>{2, 3, 3, 1, 3, 1}));
  Change(0, 0);
  // Releasing the last held way frees all twelve front types, the mirror side included.
  EXPECT_EQ(Entries({1, 2, 3, 4, 5, 6}), (std::vector<int>{3, 3, 3, 3, 3, 3}));
  EXPECT_EQ(Entries({7, 8, 9, 10, 11, 12}), (std::vector<int>{3, 3, 3, 3, 3, 3}));
}

TEST_F(SpeakerTypesTest, CentreAndSubwooferGroups) {
  SetMap({19, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  // Holding 19 leaves 20 free and turns 21 off; holding 20 as well keeps 21 off.
  EXPECT_EQ(Entries({19, 20, 21}), (std::vector<int>{2, 3, 1}));
  Change(1, 20);
  EXPECT_EQ(Entries({19, 20, 21}), (std::vector<int>{2, 2, 1}));
  Change(0, 0);
  // Type 21 stays off while 20 is still held, and it returns only once 19 and 20 are both free.
  EXPECT_EQ(Entries({19, 20, 21}), (std::vector<int>{3, 2, 1}));
  Change(1, 0);
  EXPECT_EQ(Entries({19, 20, 21}), (std::vector<int>{3, 3, 3}));
  Change(2, 24);
  // Type 24 on output 2 turns 22 and 23 off, and releasing it frees all three.
  EXPECT_EQ(Entries({22, 23, 24}), (std::vector<int>{1, 1, 2}));
  Change(2, 0);
  EXPECT_EQ(Entries({22, 23, 24}), (std::vector<int>{3, 3, 3}));
}

TEST_F(SpeakerTypesTest, TypeZeroAndCodesAbove30) {
  // Output 1 is the only output with type 0 here, so type 0 reads as held until it is deselected
  // from that output.
  SetMap({5, 0, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7});
  EXPECT_EQ(SpeakerTypeTable[0], 2);
  DeselectSpeakerType(0, 1);
  EXPECT_EQ(SpeakerTypeTable[0], 3);  // output 1 was the only one with no type
  SelectSpeakerType(0, 1);
  EXPECT_EQ(SpeakerTypeTable[0], 2);

  // 43 bytes: 31 type states plus the 12-output map.
  uint8_t before[43];
  std::copy(std::begin(SpeakerTypeTable), std::end(SpeakerTypeTable), before);
  // Codes of 31 and above, including 200 and the all-ones value, are ignored by select and
  // deselect, which the byte-for-byte comparison confirms.
  SelectSpeakerType(31, 0);
  DeselectSpeakerType(200, 0);
  SelectSpeakerType(0xFFFFFFFFu, 0);
  EXPECT_TRUE(std::equal(std::begin(before), std::end(before), std::begin(SpeakerTypeTable)));
  SpeakerTypeTable[31 + 4] = 99;
  ApplyAllSpeakerTypes();  // skipped, no out-of-range write
}

TEST_F(SpeakerTypesTest, DuplicatesAndMapping) {
  ResetSpeakerTypes();
  for (int k = 0; k < 12; ++k) SpeakerTypeTable[31 + k] = 0;
  // With every output at type 0, nothing counts as mapped and no duplicate exists.
  EXPECT_FALSE(AnyOutputMapped());
  EXPECT_FALSE(RemoveDuplicateSpeakerTypes());
  SpeakerTypeTable[31 + 2] = 9;
  SpeakerTypeTable[31 + 7] = 9;
  // Outputs 2 and 7 share type 9: the lower output keeps it and output 7 is cleared to 0, so a
  // second pass finds nothing and returns false.
  EXPECT_TRUE(RemoveDuplicateSpeakerTypes());
  EXPECT_EQ(SpeakerTypeTable[31 + 2], 9);
  EXPECT_EQ(SpeakerTypeTable[31 + 7], 0);
  EXPECT_FALSE(RemoveDuplicateSpeakerTypes());

  for (int k = 0; k < 12; ++k) SpeakerTypeTable[31 + k] = 0;
  SpeakerTypeTable[31 + 10] = 22;
  SpeakerTypeTable[31 + 11] = 23;
  // Outputs that hold only types 22 and 23 still count as mapped.
  EXPECT_TRUE(AnyOutputMapped());
}

TEST_F(SpeakerTypesTest, MirrorAndStereoPairs) {
  ResetSpeakerTypes();
  const int map[12] = {7, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0};
  for (int k = 0; k < 12; ++k) SpeakerTypeTable[31 + k] = static_cast<uint8_t>(map[k]);
  // Output 0 holds type 7 and output 5 holds type 1, which gives one mirror pair and one stereo
  // pair.
  EXPECT_TRUE(FindMirrorPairs());
  EXPECT_TRUE(FindStereoPairs());
  // The mirror entry lists the outputs in index order (0, then 5), while the stereo entry starts
  // with output 5, the one holding type 1.
  EXPECT_EQ(g_MirrorPairs[0].first, 0);
  EXPECT_EQ(g_MirrorPairs[0].second, 5);
  EXPECT_EQ(g_MirrorPairs[0].used, 1);
  EXPECT_EQ(g_StereoPairs[0].first, 5);
  EXPECT_EQ(g_StereoPairs[0].second, 0);
  for (int e = 1; e < 6; ++e) EXPECT_EQ(g_MirrorPairs[e].used, 0);

  // Centre and mono subwoofer never pair; more than six pairs are dropped.
  const int none[12] = {19, 20, 21, 24, 24, 19, 0, 0, 0, 0, 0, 0};
  for (int k = 0; k < 12; ++k) SpeakerTypeTable[31 + k] = static_cast<uint8_t>(none[k]);
  // Types 19, 20, 21 and 24 yield no mirror pair, even when 24 and 19 appear twice.
  EXPECT_FALSE(FindMirrorPairs());
  const int many[12] = {1, 7, 2, 8, 3, 9, 4, 10, 5, 11, 22, 23};
  for (int k = 0; k < 12; ++k) SpeakerTypeTable[31 + k] = static_cast<uint8_t>(many[k]);
  // The adjacent outputs form six pairs and fill all six stereo entries in order; by the comment
  // above, the further pair in outputs 10 and 11 is dropped.
  EXPECT_TRUE(FindStereoPairs());
  for (int e = 0; e < 6; ++e) {
    EXPECT_EQ(g_StereoPairs[e].first, 2 * e);
    EXPECT_EQ(g_StereoPairs[e].second, 2 * e + 1);
  }
}

TEST_F(SpeakerTypesTest, SidesAndGroups) {
  ResetSpeakerTypes();
  const int map[12] = {1, 13, 22, 7, 16, 23, 19, 24, 0, 2, 25, 31};
  for (int k = 0; k < 12; ++k) SpeakerTypeTable[31 + k] = static_cast<uint8_t>(map[k]);
  // Outputs typed 1, 13, 22, 2 and 25 give side 0, outputs typed 7, 16 and 23 give side 1, and
  // types 19, 24 and 0 and the code 31 give -1.
  const int sides[12] = {0, 0, 0, 1, 1, 1, -1, -1, -1, 0, 0, -1};
  for (int k = 0; k < 12; ++k) EXPECT_EQ(SpeakerTypeSide(k), sides[k]) << k;
  EXPECT_EQ(SpeakerTypeSide(12), -1);
  // Output pairs 0/9 (types 1 and 2) and 1/10 (types 13 and 25) are in one group; 0/3 (1 and 7),
  // 2/5 (22 and 23) and output 12, which is out of range, are not.
  EXPECT_TRUE(IsSameSpeakerGroup(0, 9));
  EXPECT_TRUE(IsSameSpeakerGroup(1, 10));
  EXPECT_FALSE(IsSameSpeakerGroup(0, 3));
  EXPECT_FALSE(IsSameSpeakerGroup(2, 5));
  EXPECT_FALSE(IsSameSpeakerGroup(0, 12));
}

TEST_F(SpeakerTypesTest, DefaultMixLevelsByType) {
  auto rows = [](std::initializer_list<int> on) {
    std::vector<uint8_t> v(16, 0);
    for (int r : on) v[static_cast<size_t>(r - 1)] = 100;  // rows are 1-based
    return v;
  };
  // Each type 0..30 must rewrite all 16 bytes: the rows listed for it get 100 and every other row
  // is cleared, which overwrites the 7 fill.
  for (unsigned t = 0; t <= 30; ++t) {
    std::vector<uint8_t> expected;
    if (t == 0) expected = rows({});
    else if (t <= 6 || t == 22) expected = rows({1, 11, 13, 15});
    else if (t <= 12 || t == 23) expected = rows({2, 12, 14, 16});
    else if (t <= 15 || (t >= 25 && t <= 27)) expected = rows({3, 11, 13, 15});
    else if (t <= 18 || t >= 28) expected = rows({4, 12, 14, 16});
    else expected = rows({1, 2, 11, 12, 13, 14, 15, 16});  // 19..21, 24
    std::vector<uint8_t> levels(16, 7);
    ASSERT_TRUE(SpeakerTypeMixLevels(t, levels.data()));
    EXPECT_EQ(levels, expected) << "type " << t;
  }
  std::vector<uint8_t> kept(16, 42);
  // A code of 31 fails and leaves the buffer untouched, and a null buffer also fails.
  EXPECT_FALSE(SpeakerTypeMixLevels(31, kept.data()));
  EXPECT_EQ(kept, std::vector<uint8_t>(16, 42));
  EXPECT_FALSE(SpeakerTypeMixLevels(1, nullptr));
}

}  // namespace

namespace {

// The change and whole-map functions keep the order the rules expect: the
// table they leave equals the one the steps leave by hand.
TEST(SpeakerTypeOrder, ChangeMatchesTheStepsByHand) {
  struct Case { std::vector<int> map; int output; int type; };
  const Case cases[] = {
      {{6, 12, 15, 18, 0, 0, 0, 0, 0, 0, 22, 23}, 4, 19},
      {{6, 12, 15, 18, 0, 0, 0, 0, 0, 0, 22, 23}, 0, 1},
      {{1, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 1, 0},
      {{19, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 5, 20},
  };
  // Each case first builds the expected table by the manual steps, then reloads the same map,
  // which has no duplicates, so the load returns false; ChangeSpeakerType must then reproduce that
  // table exactly.
  for (const Case& c : cases) {
    uint8_t map[12];
    for (int k = 0; k < 12; ++k) map[k] = static_cast<uint8_t>(c.map[k]);
    ResetSpeakerTypes();
    std::copy(map, map + 12, SpeakerTypeTable + 31);
    ApplyAllSpeakerTypes();
    DeselectSpeakerType(SpeakerTypeTable[31 + c.output], c.output);
    SpeakerTypeTable[31 + c.output] = static_cast<uint8_t>(c.type);
    SelectSpeakerType(c.type, c.output);
    std::vector<uint8_t> byHand(SpeakerTypeTable, SpeakerTypeTable + 43);

    EXPECT_FALSE(LoadSpeakerMap(map, true));
    ASSERT_TRUE(ChangeSpeakerType(c.output, static_cast<unsigned>(c.type)));
    EXPECT_EQ(std::vector<uint8_t>(SpeakerTypeTable, SpeakerTypeTable + 43), byHand)
        << c.output << " " << c.type;
  }
}

TEST(SpeakerTypeOrder, ChangeRefusesWhatIsNoOutputOrType) {
  const uint8_t map[12] = {6, 12, 15, 18, 0, 0, 0, 0, 0, 0, 22, 23};
  LoadSpeakerMap(map, false);
  const std::vector<uint8_t> before(SpeakerTypeTable, SpeakerTypeTable + 43);
  // Output -1, output 12 and type 31 are each refused, and the table is left byte for byte as it
  // was.
  EXPECT_FALSE(ChangeSpeakerType(-1, 1));
  EXPECT_FALSE(ChangeSpeakerType(12, 1));
  EXPECT_FALSE(ChangeSpeakerType(0, 31));
  EXPECT_EQ(std::vector<uint8_t>(SpeakerTypeTable, SpeakerTypeTable + 43), before);
}

TEST(SpeakerTypeOrder, WholeMapClearsDuplicatesOnlyWhenAsked) {
  const uint8_t map[12] = {0, 0, 3, 0, 0, 0, 0, 3, 0, 0, 0, 0};
  // Outputs 2 and 7 share type 3: without the flag the duplicate stays, and with it output 7 is
  // cleared and the states are rebuilt, so types 3 and 0 read as held.
  EXPECT_FALSE(LoadSpeakerMap(map, false));
  EXPECT_EQ(SpeakerTypeTable[31 + 7], 3);
  EXPECT_TRUE(LoadSpeakerMap(map, true));
  EXPECT_EQ(SpeakerTypeTable[31 + 2], 3);
  EXPECT_EQ(SpeakerTypeTable[31 + 7], 0);
  EXPECT_EQ(SpeakerTypeTable[3], 2);
  EXPECT_EQ(SpeakerTypeTable[0], 2);
}

}  // namespace
