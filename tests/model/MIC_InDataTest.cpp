/*
 * Tests CMIC_InData, a microphone input model, against one region of the working preset image that
 * the tree fixture supplies. SetUp builds the equaliser and sets a name, and every test starts
 * from that state. Data moves in through LoadFromBlock or the LoadGroupN calls and out through
 * PutAll and the PutX writers. A writer called with true returns a frame that Read can parse;
 * called with false, it writes to the block only. With g_DeviceSynced set, setters raise the dirty
 * flag of their own group, while loading leaves every flag clear.
 */
#include "model/MIC_InData.h"

#include <gtest/gtest.h>

#include <cstring>

#include "TreeFixture.h"
#include "model/Archive.h"
#include "model/Filter.h"
#include "res/core/StringTable.h"

using namespace tree_fixture;

namespace {

class MIC_InDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mic.BuildEq(8, 10, 20000);
    mic.SetName("Mic 1");
  }
  // Every test in this fixture loads from and checks this same pointer, so what PutAll writes
  // shows up here.
  uint8_t* Block() { return BlockBase(0, 1, 0); }
  CMIC_InData mic;
};

}  // namespace

TEST_F(MIC_InDataTest, EqualiserAndDefaults) {
  // Eight bands give 11 filters: a low shelf at index 0, a high shelf at index 8, and the
  // high-pass filter at group index 10.
  EXPECT_EQ(mic.GetEq().GetSize(), 11);
  EXPECT_EQ(mic.GetFilter(0)->GetKind(), CFilter::kLowShelf);
  EXPECT_EQ(mic.GetFilter(8)->GetKind(), CFilter::kHighShelf);
  EXPECT_EQ(mic.GetFilter(8)->GetFreq(), 1035);
  EXPECT_EQ(mic.GetHPF()->GetGroupIndex(), 10);
  EXPECT_EQ(mic.GetGain(), 400);
  EXPECT_EQ(mic.GetGate(), 40);
  EXPECT_EQ(mic.GetGroup12Word(), 500);
  EXPECT_EQ(mic.GetOn(), 1);
  EXPECT_EQ(mic.GetEqMode(), 1);
}

TEST_F(MIC_InDataTest, NameRoundTripsAtAnyLength) {
  uint8_t* b = Block();
  // Eight characters from the device: kept whole, and written back unchanged
  // without a word to anyone.
  std::memcpy(b + 104, "ABCDEFGH", 8);
  mic.LoadFromBlock(b);
  EXPECT_EQ(mic.GetName(), "ABCDEFGH");
  // The block is overwritten after loading. The comparison then shows that PutAll leaves a full
  // eight-character name field as the block has it.
  std::memcpy(b + 104, "zzzzzzzz", 8);
  mic.PutAll();
  EXPECT_EQ(0, std::memcmp(b + 104, "zzzzzzzz", 8));
  // Up to seven: zero padded.
  std::memcpy(b + 104, "A%c\0xyzw", 8);
  mic.LoadFromBlock(b);
  // Loading stops at the first zero byte, so "xyzw" is dropped, and PutAll writes zeros over it.
  EXPECT_EQ(mic.GetName(), "A%c");
  mic.PutAll();
  EXPECT_EQ(0, std::memcmp(b + 104, "A%c\0\0\0\0\0", 8));
  mic.SetName("A much longer name");
  // SetName keeps only the first eight characters.
  EXPECT_EQ(mic.GetName(), "A much l");
}

TEST_F(MIC_InDataTest, LoadAndWriteBackKeepsTheBlock) {
  FillRecord(g_WorkingPreset);
  uint8_t before[image::kMicSize];
  std::memcpy(before, Block(), sizeof before);
  // Setters would raise dirty flags while the device is synced. The test shows that loading raises
  // none and that PutAll rebuilds the loaded bytes exactly.
  g_DeviceSynced = 1;
  mic.LoadFromBlock(Block());
  EXPECT_FALSE(mic.GetHPF()->IsDirty());
  EXPECT_FALSE(mic.GetLPF()->IsDirty());
  EXPECT_FALSE(mic.TakeCrossoverDirty());
  EXPECT_EQ(mic.IsGroup9Dirty() + mic.IsNameDirty() + mic.IsGroup11Dirty() + mic.IsGroup12Dirty(), 0);
  mic.PutAll();
  EXPECT_EQ(0, std::memcmp(before, Block(), sizeof before));
}

TEST_F(MIC_InDataTest, GainZeroLoadsMuted) {
  uint8_t* b = Block();
  // Bytes 78 and 79 hold the gain. A zero gain loads as muted, unlike the music input, where
  // SetGain(0) does not mute.
  b[78] = 0;
  b[79] = 0;
  mic.LoadFromBlock(b);
  EXPECT_EQ(mic.IsMuted(), 1);
  EXPECT_EQ(mic.GetGain(), 0);
}

TEST_F(MIC_InDataTest, SettersAndGroupLoaders) {
  g_DeviceSynced = 1;
  mic.SetGate(3);
  EXPECT_EQ(mic.IsGroup11Dirty(), 1);
  mic.SetGroup12Byte3(9);
  EXPECT_EQ(mic.IsGroup12Dirty(), 1);
  mic.SetGain(0);
  EXPECT_EQ(mic.IsMuted(), 1);
  EXPECT_EQ(mic.IsGroup9Dirty(), 1);
  mic.SetAllDirty(0);
  EXPECT_EQ(mic.IsGroup9Dirty() + mic.IsGroup11Dirty() + mic.IsGroup12Dirty(), 0);
  // Byte 0 gives the level, byte 3 the on flag and bytes 6 and 7 the gain, so the pair 6, 0 reads
  // as 6.
  const uint8_t g9[8] = {1, 2, 3, 4, 5, 0, 6, 0};
  mic.LoadGroup9(g9);
  EXPECT_EQ(mic.GetLevel(), 1);
  EXPECT_EQ(mic.GetOn(), 4);
  EXPECT_EQ(mic.GetGain(), 6);
  // The word is little-endian: 0xF4 + 0x01*256 = 500. Byte 3 is written back to block offset 99.
  const uint8_t g12[8] = {0xF4, 0x01, 7, 8};
  mic.LoadGroup12(g12);
  EXPECT_EQ(mic.GetGroup12Word(), 500);
  EXPECT_EQ(mic.GetGroup12Byte3(), 8);
  mic.PutGroup12(false);
  EXPECT_EQ(Block()[99], 8);
}

TEST_F(MIC_InDataTest, FramesNameTheirGroups) {
  EXPECT_TRUE(Read(mic.PutGroup9(true)).IsGroup(1, 0, 9));
  EXPECT_TRUE(Read(mic.PutGroup10(true)).IsGroup(1, 0, 10));
  EXPECT_TRUE(Read(mic.PutGroup11(true)).IsGroup(1, 0, 11));
  EXPECT_TRUE(Read(mic.PutName(true)).IsGroup(1, 0, 13));
  EXPECT_TRUE(Read(mic.PutBand(3, 3)).IsGroup(1, 0, 3));
  // With false, no frame is built and the result is null.
  EXPECT_EQ(mic.PutGroup9(false), nullptr);
  // Only the low byte is kept: 0x109 gives 9.
  mic.SetGroup9Number(0x109);
  EXPECT_EQ(mic.GetGroup9Number(), 9);
  auto block = Read(mic.PutAllAndBuild(0));
  EXPECT_EQ(block.payload.size(), 112u);
}

TEST_F(MIC_InDataTest, Texts) {
  struct Row {
    int value;
    const char* text;
  };
  // Below 100 each step is 0.1 ms; from 100 each step is 1 ms, so 150 gives 10.0 + 50 = 60.0ms.
  for (const auto& r : {Row{99, "9.9ms"}, Row{100, "10.0ms"}, Row{150, "60.0ms"}}) {
    mic.SetDelay(r.value);
    EXPECT_EQ(mic.GetDelayText(), r.text);
  }
  mic.SetGain(80);
  // The gain text is the value minus 80 in dB: 80 gives 0dB and 400 gives 320dB.
  EXPECT_EQ(mic.GetGainText(), "0dB");
  mic.SetGain(400);
  EXPECT_EQ(mic.GetGainText(), "320dB");
  EXPECT_EQ(mic.GetGateText(), "-80.0dBu");
  mic.SetGate(0);
  EXPECT_EQ(mic.GetGateText(), "OFF");
  EXPECT_EQ(mic.GetGroup12Text(), "20.0");
  // GetLevelText returns a string-table id. The text it resolves to follows g_Chinese.
  EXPECT_EQ(CStringTable::Text(mic.GetLevelText()), " OFF ");
  mic.SetLevel(3);
  EXPECT_EQ(CStringTable::Text(mic.GetLevelText()), " 3Level");
  g_Chinese = 1;
  EXPECT_EQ(CStringTable::Text(mic.GetLevelText()), " 3级");
  mic.SetLevel(0);
  EXPECT_EQ(CStringTable::Text(mic.GetLevelText()), " 关 ");
}

TEST_F(MIC_InDataTest, CurveAndSerialize) {
  mic.SetGraphRect(GRect{0, 0, 600, 300});
  // A 600 by 300 graph gives an offset of 160.
  EXPECT_EQ(mic.GetCurveOffset(), 160);
  mic.UpdateCurveOf(2);
  mic.UpdateCurveOf(99);  // no such filter: nothing
  mic.SetName("ABCDEFGH");
  mic.SetGain(0);
  Archive store = Archive::ForStoring();
  mic.Serialize(store);
  CMIC_InData other;
  // The copy starts from different equaliser settings, so the name and the mute can only come from
  // the archive.
  other.BuildEq(8, 10, 0);
  Archive load = Archive::ForLoading(store.Bytes());
  other.Serialize(load);
  ASSERT_TRUE(load.Ok());
  EXPECT_EQ(other.GetName(), "ABCDEFGH");
  EXPECT_EQ(other.IsMuted(), 1);
}
