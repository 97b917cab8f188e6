/*
 * Tests CMusic_InData, a music input that holds 33 filters and its own groups. Data moves between
 * the object and the fixture's block through LoadFromBlock and PutAll, and PutGainGroup(1) returns
 * a frame. The gain group, number 31, holds polarity, EQ mode, on flag, delay and gain, so any of
 * these setters marks it dirty while g_DeviceSynced is set. A zero gain does not mute this input,
 * yet a zero gain read back from an archive loads as muted.
 */
#include "model/Music_InData.h"

#include <gtest/gtest.h>

#include <cstring>

#include "TreeFixture.h"
#include "model/Archive.h"
#include "model/Filter.h"
#include "model/TextFields.h"
#include "res/core/StringTable.h"

using namespace tree_fixture;

namespace {

class Music_InDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // These arguments give 31 bands, and there are 33 filters in all, as the dirty loop below
    // counts.
    in.CreateEq(30, 32);
    in.SetChannelIndex(1);
    in.SetName("Music 2");
  }
  uint8_t* Block() { return BlockBase(0, 3, 1); }
  CMusic_InData in;
};

}  // namespace

TEST_F(Music_InDataTest, NewObjectHasTheDefaults) {
  CMusic_InData o;
  EXPECT_EQ(o.GetOn(), 1);
  EXPECT_EQ(o.GetPolarity(), 0);
  EXPECT_EQ(o.GetGain(), 600);
  EXPECT_EQ(o.GetEqMode(), 1);
  EXPECT_EQ(o.GetDelay(), 0);
  EXPECT_EQ(o.GetNoiseGate(), 40);
  EXPECT_EQ(o.GetGroup34Word(), 500);
  EXPECT_EQ(o.GetGroup34ByteA() + o.GetGroup34ByteB(), 0);
  EXPECT_EQ(o.IsGainDirty() + o.IsNoiseGateDirty() + o.IsNameDirty() + o.IsGroup34Dirty(), 0);
  EXPECT_EQ(in.GetBandCount(), 31);
  EXPECT_EQ(in.GetFilter(14)->GetFreq(), 20000);
  EXPECT_EQ(in.GetFilter(15)->GetFreq(), 630);
  EXPECT_EQ(in.GetHPF()->GetKind(), CFilter::kHighPass);
}

TEST_F(Music_InDataTest, SettersMarkTheirGroups) {
  g_DeviceSynced = 1;
  // Polarity is part of the gain group, so it sets the gain dirty flag.
  in.SetPolarity(1);
  EXPECT_EQ(in.IsGainDirty(), 1);
  in.SetNoiseGate(5);
  EXPECT_EQ(in.IsNoiseGateDirty(), 1);
  in.SetGroup34ByteB(5);
  EXPECT_EQ(in.IsGroup34Dirty(), 1);
  in.SetEqMode(0);
  EXPECT_EQ(in.GetFilter(3)->GetGeqMode(), 0);
  in.GetFilter(2)->SetGainFromSlider(240);
  // ClearDirty also clears the filters' flags, including the one set by the slider.
  in.ClearDirty(0);
  EXPECT_EQ(in.IsGainDirty() + in.IsNoiseGateDirty() + in.IsNameDirty() + in.IsGroup34Dirty(), 0);
  EXPECT_FALSE(in.GetFilter(2)->IsDirty());
}

TEST_F(Music_InDataTest, GainZeroIsSentAsZeroWithoutMuting) {
  in.SetGain(0);
  EXPECT_EQ(in.IsMuted(), 0);
  EXPECT_EQ(in.GetGain(), 0);
  auto f = Read(in.PutGainGroup(1));
  EXPECT_TRUE(f.IsGroup(3, 1, 31));
  EXPECT_EQ(f.U16(6), 0);
}

TEST_F(Music_InDataTest, GroupWritersFillTheBlock) {
  uint8_t* b = Block();
  // Filling with 0xEE shows which bytes PutAll leaves alone.
  std::memset(b, 0xEE, image::kInputSize);
  in.SetOn(0);
  in.SetPolarity(1);
  in.SetEqMode(0);
  in.SetDelay(0x0203);
  in.SetGain(0x0405);
  in.SetNoiseGate(7);
  in.SetGroup34Word(0x0809);
  in.SetGroup34ByteA(10);
  in.SetGroup34ByteB(11);
  EXPECT_TRUE(in.PutAll());
  // Byte 248 is left as it was. Then come polarity 1, EQ mode 0 and on 0, with delay and gain
  // stored little-endian.
  const uint8_t group31[8] = {0xEE, 1, 0, 0, 0x03, 0x02, 0x05, 0x04};
  EXPECT_EQ(0, std::memcmp(b + 248, group31, 8));
  EXPECT_EQ(image::GetU16(b + 256), 20);
  EXPECT_EQ(b[258], 2);  // Bessel
  EXPECT_EQ(b[264], 7);
  // Only byte 264, the noise gate, is written from this group's eight bytes.
  for (int k = 265; k < 272; ++k) EXPECT_EQ(b[k], 0xEE);
  const uint8_t group34[4] = {0x09, 0x08, 10, 11};
  EXPECT_EQ(0, std::memcmp(b + 272, group34, 4));
  for (int k = 276; k < 280; ++k) EXPECT_EQ(b[k], 0xEE);
  // The name goes in at 280 and is zero padded to eight bytes.
  EXPECT_EQ(0, std::memcmp(b + 280, "Music 2\0", 8));
}

TEST_F(Music_InDataTest, LongNameKeepsTheField) {
  uint8_t* b = Block();
  std::memset(b + 280, 'z', 8);
  in.SetName("Musical1");
  // An eight-character name makes PutAll return false and leaves the name field untouched; the MIC
  // input keeps such names whole.
  EXPECT_FALSE(in.PutAll());
  EXPECT_EQ(b[280], 'z');
  EXPECT_EQ(b[287], 'z');
  EXPECT_EQ(b[264], 40);  // the groups still go in
}

TEST_F(Music_InDataTest, LoadFromBlockKeepsTheName) {
  FillRecord(g_WorkingPreset);
  uint8_t* b = Block();
  g_DeviceSynced = 1;
  // Each getter must match the byte it was read from, the name stays as set in SetUp, and no flag
  // is raised.
  in.LoadFromBlock(b);
  EXPECT_EQ(in.GetName(), "Music 2");
  EXPECT_EQ(in.GetOn(), b[251]);
  EXPECT_EQ(in.GetEqMode(), b[250]);
  EXPECT_EQ(in.GetGain(), image::GetU16(b + 254));
  EXPECT_EQ(in.GetNoiseGate(), b[264]);
  EXPECT_EQ(in.GetGroup34ByteB(), b[275]);
  EXPECT_EQ(in.GetLPF()->GetFreq(), image::GetU16(b + 260));
  EXPECT_EQ(in.IsGainDirty() + in.IsNoiseGateDirty(), 0);
  for (int j = 0; j < 33; ++j) EXPECT_FALSE(in.GetFilter(j)->IsDirty()) << j;
  in.LoadFromBlock(nullptr);  // ignored
}

TEST_F(Music_InDataTest, BypassTouchesOnlyTheBands) {
  // Global bypass reaches the bands but not the high-pass filter.
  in.SetGlobalBypass(1);
  EXPECT_EQ(in.GetFilter(0)->GetGlobalBypass(), 1);
  EXPECT_EQ(in.GetHPF()->GetGlobalBypass(), 0);
  EXPECT_EQ(in.UpdateAllBypass(), 1);
}

TEST_F(Music_InDataTest, Texts) {
  in.SetNoiseGate(0);
  EXPECT_EQ(in.GetNoiseGateText(), "OFF");
  in.SetNoiseGate(40);
  EXPECT_EQ(in.GetNoiseGateText(), "-80.0dBu");
  in.SetGain(80);
  EXPECT_EQ(in.GetGainText(), "0dB");
  EXPECT_EQ(in.GetGroup34Text(), "20.0");
  EXPECT_EQ(in.GetOnText(), "On");
  in.SetDelay(150);
  EXPECT_EQ(in.GetDelayText(), "60.0ms");
  g_Chinese = 1;
  EXPECT_EQ(CStringTable::Text(in.GetPolarityText()), "正相");
}

TEST_F(Music_InDataTest, SerializeRoundTrip) {
  in.SetGain(0);
  in.SetNoiseGate(12);
  Archive store = Archive::ForStoring();
  in.Serialize(store);
  CMusic_InData other;
  other.CreateEq(30, 32);
  Archive load = Archive::ForLoading(store.Bytes());
  other.Serialize(load);
  ASSERT_TRUE(load.Ok());
  EXPECT_EQ(other.GetName(), "Music 2");
  EXPECT_EQ(other.GetNoiseGate(), 12);
  EXPECT_EQ(other.IsMuted(), 1);
}
