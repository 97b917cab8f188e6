/*
 * Tests for CKTV_Out_Data, one output channel: its defaults, the setters and the marks they set,
 * and how an edit reaches linked outputs through g_LinkGroup and g_OutputObjects. They also cover
 * the speaker-type crossovers, the writers that put each 8-byte group into the output block and
 * can return a frame, loading from a block, the texts, bypass and curve, and serialization. The
 * fixture builds twelve outputs with a 33-filter equaliser each, gives them channel indexes 0–11
 * and publishes them in g_OutputObjects, where linked edits look up the other outputs.
 */
#include "model/KTV_OutData.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "TreeFixture.h"
#include "model/Archive.h"
#include "model/Filter.h"
#include "res/core/StringTable.h"

using namespace tree_fixture;

namespace {

class KTV_OutDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < 12; ++i) {
      outs[i] = std::make_unique<CKTV_OutData>();
      outs[i]->CreateEq(30, 32, 9, 20);
      // Setting the channel index also opens one legacy input on some outputs (see
      // ChannelIndexOpensOneLegacyInput).
      outs[i]->SetChannelIndex(i);
      // Published so that gain and mode edits can reach the other outputs in the same link group.
      g_OutputObjects[i] = outs[i].get();
    }
  }
  CKTV_OutData& Out(int i) { return *outs[i]; }
  uint8_t* Block(int i) { return BlockBase(0, 4, i); }

  std::array<std::unique_ptr<CKTV_OutData>, 12> outs;
};

}  // namespace

TEST_F(KTV_OutDataTest, NewObjectHasTheDefaults) {
  CKTV_OutData o;
  EXPECT_EQ(o.GetGain(), 600);
  EXPECT_EQ(o.GetOn(), 1);
  EXPECT_EQ(o.GetPolarity(), 0);
  EXPECT_EQ(o.GetDelay(), 0);
  EXPECT_EQ(o.GetSpeakerType(), 0);
  EXPECT_EQ(o.GetThreshold(), 420);
  EXPECT_EQ(o.GetAttack(), 20);
  EXPECT_EQ(o.GetRelease(), 20);
  for (int k = 0; k < 16; ++k) EXPECT_EQ(o.GetMixLevel(k), 100);
  EXPECT_EQ(o.GetInLeftLevel(), 50);
  EXPECT_EQ(o.GetInRightLevel(), 50);
  EXPECT_EQ(o.GetInLevel3(), 80);
  EXPECT_EQ(o.GetBalance(), 50);
  EXPECT_EQ(o.GetSwitchBits(), 16);
  EXPECT_EQ(o.GetInLeftOff(), 1);
  EXPECT_EQ(o.GetInRightOff(), 1);
  EXPECT_EQ(o.IsGainDirty() + o.IsNameDirty() + o.IsLimiterDirty() + o.IsMixGroup1Dirty() +
                o.IsMixGroup2Dirty() + o.IsLegacyDirty(),
            0);
  // Filters exist only after CreateEq.
  EXPECT_EQ(o.GetFilter(0), nullptr);  // no equaliser yet
}

TEST_F(KTV_OutDataTest, ChannelIndexOpensOneLegacyInput) {
  // Output 2 gets its left legacy input opened at level 1, output 3 its right one; output 7 keeps
  // both off.
  EXPECT_EQ(Out(2).GetInLeftOff(), 0);
  EXPECT_EQ(Out(2).GetInLeftLevel(), 1);
  EXPECT_EQ(Out(2).GetInRightOff(), 1);
  EXPECT_EQ(Out(3).GetInRightLevel(), 1);
  EXPECT_EQ(Out(7).GetInLeftOff(), 1);
  EXPECT_EQ(Out(7).GetInRightOff(), 1);
}

TEST_F(KTV_OutDataTest, EqualiserLayout) {
  EXPECT_EQ(Out(0).GetFilterCount(), 33);
  EXPECT_EQ(Out(0).GetHPF()->GetKind(), CFilter::kHighPass);
  EXPECT_EQ(Out(0).GetLPF()->GetKind(), CFilter::kLowPass);
  // The low-pass starts at 40000, the top frequency, and band 17 sits at 1000 Hz.
  EXPECT_EQ(Out(0).GetLPF()->GetFreq(), 40000);
  EXPECT_EQ(Out(0).GetHPFIndex(), 31);
  EXPECT_EQ(Out(0).GetFilter(17)->GetFreq(), 1000);
  EXPECT_EQ(Out(0).GetFilter(33), nullptr);
  EXPECT_EQ(Out(0).GetFilter(-1), nullptr);
}

// Gain code 0 mutes; its text reads -60.0dB, the bottom of the gain scale.
TEST_F(KTV_OutDataTest, GainZeroMutesAndClears) {
  Out(0).SetGain(0);
  EXPECT_EQ(Out(0).IsMuted(), 1);
  EXPECT_EQ(Out(0).GetGain(), 0);
  EXPECT_EQ(Out(0).GetGainText(), "-60.0dB");
  Out(0).SetGain(600);
  EXPECT_EQ(Out(0).IsMuted(), 0);
}

TEST_F(KTV_OutDataTest, SettersMarkWithTheSyncFlag) {
  g_DeviceSynced = 1;
  Out(0).SetDelay(0);  // no comparison: the same value still marks
  EXPECT_EQ(Out(0).IsGainDirty(), 1);
  Out(0).SetMixLevel3(100);  // compares: nothing
  EXPECT_EQ(Out(0).IsMixGroup1Dirty(), 0);
  Out(0).SetMixLevel7(1);
  EXPECT_EQ(Out(0).IsMixGroup1Dirty(), 1);
  EXPECT_EQ(Out(0).IsMixGroup2Dirty(), 0);
  Out(0).SetMixLevel8(1);
  EXPECT_EQ(Out(0).IsMixGroup2Dirty(), 1);
  Out(0).SetThreshold(420);
  EXPECT_EQ(Out(0).IsLimiterDirty(), 0);
  Out(0).SetAttack(3);
  EXPECT_EQ(Out(0).IsLimiterDirty(), 1);
  // Turning the left legacy input off marks the legacy group and sets the left level to 0.
  Out(0).SetInLeftOff(1);
  EXPECT_EQ(Out(0).IsLegacyDirty(), 1);
  EXPECT_EQ(Out(0).GetInLeftLevel(), 0);
  // An edit made offline clears a pending mark.
  g_DeviceSynced = 0;
  Out(0).SetOn(0);
  EXPECT_EQ(Out(0).IsGainDirty(), 0);
  Out(0).SetMixLevel(16, 5);  // outside the 16 mix inputs: ignored
  EXPECT_EQ(Out(0).GetMixLevel(16), 0);
}

// Outputs 0, 1 and 3 share link group 0. A gain edit on output 0 copies gain 420 to 1 and 3 and
// marks them, but leaves their delay and polarity. Output 2, in its own group, is untouched. The
// earlier marks are cleared so that only marks from the gain edit are seen.
TEST_F(KTV_OutDataTest, GainAndModeReachTheLinkGroup) {
  g_DeviceSynced = 1;
  const int groups[12] = {0, 0, 2, 0, 4, 5, 6, 7, 8, 9, 10, 11};
  for (int i = 0; i < 12; ++i) g_LinkGroup[i] = groups[i];
  Out(1).SetDelay(77);
  Out(1).SetGainDirty(0);
  Out(3).SetPolarity(1);
  Out(3).SetGainDirty(0);
  Out(0).SetGain(420);
  for (int i : {0, 1, 3}) {
    EXPECT_EQ(Out(i).GetGain(), 420) << i;
    EXPECT_EQ(Out(i).IsGainDirty(), 1) << i;
  }
  EXPECT_EQ(Out(2).GetGain(), 600);
  EXPECT_EQ(Out(2).IsGainDirty(), 0);
  EXPECT_EQ(Out(1).GetDelay(), 77);
  EXPECT_EQ(Out(3).GetPolarity(), 1);

}

TEST_F(KTV_OutDataTest, ModeEqualToALinkedOutputsLeavesItsBands) {
  g_DeviceSynced = 1;
  g_LinkGroup[3] = 0;
  g_LinkGroup[0] = 0;
  // Output 3 is already in graphic mode; band 0 carries a marker.
  g_LinkGroup[3] = 3;
  Out(3).SetEqMode(1);
  Out(3).GetFilter(0)->SetGeqMode(0);
  Out(3).SetGainDirty(0);
  g_LinkGroup[3] = 0;
  // Output 3 was in mode 1, so this edit shows that the gain copy also carries output 0's mode.
  Out(0).SetGain(321);
  EXPECT_EQ(Out(3).GetEqMode(), 0);  // the gain edit carries the mode too
  Out(3).SetEqMode(1);
  Out(3).GetFilter(0)->SetGeqMode(0);
  Out(3).SetGainDirty(0);
  // Output 3 already has mode 1, so its band 0 keeps the marker (0), but gain 321 and the gain
  // mark still arrive. Output 0's own bands take the new mode: band 5 reads 1.
  Out(0).SetEqMode(1);
  EXPECT_EQ(Out(3).GetFilter(0)->GetGeqMode(), 0);
  EXPECT_EQ(Out(3).GetGain(), 321);
  EXPECT_EQ(Out(3).IsGainDirty(), 1);
  EXPECT_EQ(Out(0).GetFilter(5)->GetGeqMode(), 1);
  EXPECT_EQ(Out(1).GetEqMode(), 0);  // not linked
}

TEST_F(KTV_OutDataTest, SpeakerTypeGivesTheDefaultCrossover) {
  struct Row {
    int type, hpf, lpf, style;
  };
  const Row rows[] = {{0, 20, 40000, 12},  {1, 3400, 40000, 11}, {19, 3400, 40000, 11},
                      {2, 600, 1900, 12},  {9, 70, 320, 12},     {26, 600, 40000, 12},
                      {30, 70, 1900, 12},  {21, 70, 40000, 12},  {23, 30, 50, 12}};
  g_DeviceSynced = 1;
  for (const auto& r : rows) {
    SCOPED_TRACE(r.type);
    CKTV_OutData& o = Out(4);
    // Marks are cleared before each row, so the checks below see only what that speaker type set.
    o.ClearDirty(0);
    o.SetSpeakerType(r.type);
    EXPECT_EQ(o.GetSpeakerType(), r.type);
    EXPECT_EQ(o.GetHPF()->GetFreq(), r.hpf);
    EXPECT_EQ(o.GetLPF()->GetFreq(), r.lpf);
    EXPECT_EQ(o.GetHPF()->GetFamily(), CFilter::kBessel);
    EXPECT_EQ(o.GetLPF()->GetSlope(), 1);
    EXPECT_EQ(o.GetHPF()->GetStyleIndex(), r.style);
    EXPECT_TRUE(o.GetHPF()->IsDirty());
    EXPECT_TRUE(o.GetLPF()->IsDirty());
    // A type change marks both crossover filters but not the gain group.
    EXPECT_EQ(o.IsGainDirty(), 0);
  }
}

TEST_F(KTV_OutDataTest, UnknownSpeakerTypeKeepsTheCrossover) {
  Out(0).SetSpeakerType(2);
  // Type 31 has no default crossover, so the 600 Hz from type 2 stays.
  Out(0).SetSpeakerType(31);
  EXPECT_EQ(Out(0).GetSpeakerType(), 31);
  EXPECT_EQ(Out(0).GetHPF()->GetFreq(), 600);
  // Only the type is set, so style 12 applies and the filters are not touched.
  Out(0).SetSpeakerTypeOnly(200);
  EXPECT_EQ(Out(0).GetSpeakerType(), 200);
  EXPECT_EQ(Out(0).GetHPF()->GetStyleIndex(), 12);
}

TEST_F(KTV_OutDataTest, SpeakerTypeOnlyAndWithCrossover) {
  Out(0).SetSpeakerTypeOnly(13);
  EXPECT_EQ(Out(0).GetHPF()->GetStyleIndex(), 11);
  EXPECT_EQ(Out(0).GetHPF()->GetFreq(), 20);
  // Record layout: high-pass frequency (2 bytes), its family, its slope, then the same four for
  // the low-pass. 0x012C = 300 Hz with slope 3; 0x07D0 = 2000 Hz with family 0.
  const uint8_t record[8] = {0x2C, 0x01, 1, 3, 0xD0, 0x07, 0, 5};  // 300 Hz, 2000 Hz
  g_DeviceSynced = 1;
  Out(0).SetSpeakerTypeWithCrossover(5, record);
  EXPECT_EQ(Out(0).GetSpeakerType(), 5);
  EXPECT_EQ(Out(0).GetHPF()->GetStyleIndex(), 11);
  EXPECT_EQ(Out(0).GetHPF()->GetFreq(), 300);
  EXPECT_EQ(Out(0).GetHPF()->GetSlope(), 3);
  EXPECT_EQ(Out(0).GetLPF()->GetFreq(), 2000);
  EXPECT_EQ(Out(0).GetLPF()->GetFamily(), 0);
  EXPECT_TRUE(Out(0).IsCrossoverDirty());
  // The second call reads false: asking consumes the crossover mark.
  EXPECT_FALSE(Out(0).IsCrossoverDirty());
}

TEST_F(KTV_OutDataTest, ClearDirtyKeepsTheNameMark) {
  g_DeviceSynced = 1;
  Out(0).SetName("A");
  Out(0).SetGain(1);
  Out(0).SetRelease(1);
  Out(0).GetFilter(3)->SetGainFromSlider(210);
  // Argument 0 drops the gain, limiter and band marks but keeps the name mark.
  Out(0).ClearDirty(0);
  EXPECT_EQ(Out(0).IsNameDirty(), 1);
  EXPECT_EQ(Out(0).IsGainDirty(), 0);
  EXPECT_EQ(Out(0).IsLimiterDirty(), 0);
  EXPECT_FALSE(Out(0).GetFilter(3)->IsDirty());
}

TEST_F(KTV_OutDataTest, CopyEqGainLimiterLeavesTheRest) {
  Out(1).SetDelay(99);
  Out(1).SetPolarity(1);
  Out(1).SetMixLevel4(3);
  Out(0).SetGain(0);
  Out(0).SetEqMode(1);
  Out(0).SetThreshold(10);
  Out(0).GetFilter(6)->SetGainFromSlider(300);
  g_DeviceSynced = 1;
  // Gain, mute, eq mode, limiter and band settings are copied; delay, polarity and mix levels are
  // not. Nothing is marked, even while synced.
  Out(1).CopyEqGainLimiterFrom(Out(0));
  EXPECT_EQ(Out(1).GetDelay(), 99);
  EXPECT_EQ(Out(1).GetPolarity(), 1);
  EXPECT_EQ(Out(1).GetMixLevel4(), 3);
  EXPECT_EQ(Out(1).IsMuted(), 1);
  EXPECT_EQ(Out(1).GetEqMode(), 1);
  EXPECT_EQ(Out(1).GetThreshold(), 10);
  // Slider 300 gives 300 / 10 − 20 = 10.0 dB (slider 200 is flat).
  EXPECT_DOUBLE_EQ(Out(1).GetFilter(6)->GetGain(), 10.0);
  EXPECT_EQ(Out(1).GetFilter(6)->GetGeqMode(), 1);
  EXPECT_EQ(Out(1).IsGainDirty() + Out(1).IsLimiterDirty(), 0);
}

TEST_F(KTV_OutDataTest, GroupWritersFillTheBlock) {
  CKTV_OutData& o = Out(2);
  o.SetOn(0);
  o.SetPolarity(1);
  o.SetGain(0x1234);
  o.SetDelay(0x0456);
  o.SetEqMode(1);
  o.SetSpeakerType(9);
  o.SetThreshold(0x0102);
  o.SetAttack(3);
  o.SetRelease(4);
  for (int k = 0; k < 16; ++k) o.SetMixLevel(k, k + 1);
  uint8_t* b = Block(2);
  std::memset(b, 0xEE, image::kOutputSize);
  // The block is filled with 0xEE first, so any byte the writers skip shows up.
  o.PutAll();
  // Group 31 holds on, polarity, gain 0x1234 low byte first, delay 0x0456, eq mode and speaker
  // type. Group 32 for type 9 holds 70 Hz and 0x0140 = 320 Hz.
  const uint8_t group31[8] = {0, 1, 0x34, 0x12, 0x56, 0x04, 1, 9};
  EXPECT_EQ(0, std::memcmp(b + 248, group31, 8));
  const uint8_t group32[8] = {70, 0, 2, 1, 0x40, 0x01, 2, 1};
  EXPECT_EQ(0, std::memcmp(b + 256, group32, 8));
  for (int k = 0; k < 16; ++k) EXPECT_EQ(b[264 + k], k + 1);
  // Group 35 holds threshold 0x0102, attack 3 and release 4, as three 16-bit values.
  const uint8_t group35[6] = {2, 1, 3, 0, 4, 0};
  EXPECT_EQ(0, std::memcmp(b + 280, group35, 6));
  for (int k = 286; k < 296; ++k) EXPECT_EQ(b[k], 0xEE) << k;  // link byte and group 36 stay
  EXPECT_EQ(image::GetU16(b + 17 * 8), 1000);                   // band 17
  EXPECT_EQ(image::GetU16(b + 17 * 8 + 2), 600);                // bypassed
}

TEST_F(KTV_OutDataTest, MutedGainIsWrittenAsZero) {
  Out(0).SetGain(0);
  Out(0).PutGainGroup(0);
  EXPECT_EQ(image::GetU16(Block(0) + 250), 0);
  // With argument 0 the writer only fills the image and returns no frame; argument 1 also returns
  // the frame.
  EXPECT_EQ(Out(0).PutGainGroup(0), nullptr);
  EXPECT_NE(Out(0).PutGainGroup(1), nullptr);
}

TEST_F(KTV_OutDataTest, LaggingFrequenciesAreWrittenAsSent) {
  g_DeviceSynced = 1;
  CFilter* band = Out(0).GetFilter(17);  // 1000 Hz
  band->SetFreq(8000, 1);
  // The target 8000 is more than an octave from 1000, so the image gets the sent frequency, 1000.
  Out(0).PutBand(17, 17);
  EXPECT_EQ(image::GetU16(Block(0) + 17 * 8), 1000);
  CFilter* hpf = Out(0).GetHPF();
  hpf->SetSentFreq(100);
  hpf->SetFreq(400, 0);
  // Setting a crossover frequency makes it sent at once, so the sent value is set back to 100
  // after SetFreq.
  hpf->SetSentFreq(100);  // as if the device had 100 Hz
  Out(0).PutCrossoverGroup(0);
  EXPECT_EQ(image::GetU16(Block(0) + 256), 100);
  // The synced writer sends 400, records it as sent, and clears the marks of both crossover
  // filters.
  auto frame = Read(Out(0).PutCrossoverGroupSynced());
  EXPECT_TRUE(frame.IsGroup(4, 0, 32));
  EXPECT_EQ(frame.U16(0), 400);
  EXPECT_EQ(hpf->GetSentFreq(), 400);
  EXPECT_FALSE(hpf->IsDirty());
  EXPECT_FALSE(Out(0).GetLPF()->IsDirty());
}

TEST_F(KTV_OutDataTest, LoadFromBlockReadsEveryGroupAndMarksNothing) {
  FillRecord(g_WorkingPreset);
  uint8_t* b = Block(5);
  // The padded name "  Sub  " loads trimmed to "Sub"; zero gain bytes load as muted.
  std::memcpy(b + 288, "  Sub  \0", 8);
  b[250] = 0;
  b[251] = 0;
  g_DeviceSynced = 1;
  Out(5).LoadFromBlock(b);
  EXPECT_EQ(Out(5).GetName(), "Sub");
  EXPECT_EQ(Out(5).IsMuted(), 1);
  EXPECT_EQ(Out(5).GetOn(), b[248]);
  EXPECT_EQ(Out(5).GetDelay(), image::GetU16(b + 252));
  EXPECT_EQ(Out(5).GetSpeakerType(), b[255]);
  EXPECT_EQ(Out(5).GetHPF()->GetFreq(), image::GetU16(b + 256));
  EXPECT_EQ(Out(5).GetLPF()->GetSentFreq(), image::GetU16(b + 260));
  EXPECT_EQ(Out(5).GetMixLevel(15), b[279]);
  EXPECT_EQ(Out(5).GetRelease(), image::GetU16(b + 284));
  // Band 0's mode comes from byte 254, the eq mode byte at 248 + 6 in group 31.
  EXPECT_EQ(Out(5).GetFilter(0)->GetGeqMode(), b[254]);
  EXPECT_EQ(Out(5).IsGainDirty() + Out(5).IsLimiterDirty() + Out(5).IsMixGroup1Dirty() +
                Out(5).IsMixGroup2Dirty() + Out(5).IsNameDirty(),
            0);
  EXPECT_FALSE(Out(5).IsCrossoverDirty());
  for (int j = 0; j < 31; ++j) EXPECT_FALSE(Out(5).GetFilter(j)->IsDirty()) << j;
  std::memset(b + 288, 0, 8);
  // An all-zero name field loads as an empty name.
  Out(5).LoadFromBlock(b);
  EXPECT_EQ(Out(5).GetName(), "");
}

TEST_F(KTV_OutDataTest, Texts) {
  CKTV_OutData& o = Out(6);
  struct GainRow {
    int code;
    const char* text;
  };
  // The gain text is code / 10 − 60 dB; for example, 720 gives 12.0dB and 1 gives −59.9dB.
  for (const auto& r : {GainRow{600, "0.0dB"}, GainRow{1, "-59.9dB"}, GainRow{720, "12.0dB"}}) {
    o.SetGain(r.code);
    EXPECT_EQ(o.GetGainText(), r.text);
  }
  o.SetThreshold(420);
  // The threshold text is code / 10 − 30 dBu; for example, 420 gives 12.0dBu.
  EXPECT_EQ(o.GetThresholdText(), "12.0dBu");
  o.SetThreshold(0);
  EXPECT_EQ(o.GetThresholdText(), "-30.0dBu");
  // Attack codes up to 6 read code / 10 + 0.3 ms (6 gives 0.9ms); from 7 they read code − 6 ms
  // whole (106 gives 100ms).
  const std::pair<int, const char*> attack[] = {{0, "0.3ms"}, {6, "0.9ms"}, {7, "1ms"}, {106, "100ms"}};
  for (const auto& [code, text] : attack) {
    o.SetAttack(code);
    EXPECT_EQ(o.GetAttackText(), text);
  }
  // Release code n reads Atk * 2^(n+1), so 5 gives Atk * 32; code 20 has no text.
  const std::pair<int, const char*> release[] = {{0, "Atk * 2"}, {5, "Atk * 32"}, {20, ""}};
  for (const auto& [code, text] : release) {
    o.SetRelease(code);
    EXPECT_EQ(o.GetReleaseText(), text);
  }
  const std::pair<int, const char*> delay[] = {{99, "9.9ms"}, {100, "10.0ms"}, {960, "870.0ms"}};
  for (const auto& [code, text] : delay) {
    o.SetDelay(code);
    EXPECT_EQ(o.GetDelayText(), text);
  }
  EXPECT_EQ(CStringTable::Text(o.GetPolarityText()), "Pol+");
  o.SetPolarity(1);
  EXPECT_EQ(CStringTable::Text(o.GetPolarityText()), "Pol-");
  // With g_Chinese set, the same string id gives the Chinese text.
  g_Chinese = 1;
  EXPECT_EQ(CStringTable::Text(o.GetPolarityText()), "反相");
  EXPECT_EQ(o.GetOnText(), "On");
  o.SetOn(0);
  EXPECT_EQ(o.GetOnText(), "OFF");
  EXPECT_EQ(o.GetInLeftText(), "0%");  // off: output 6 is neither left nor right
  EXPECT_EQ(Out(2).GetInLeftText(), "1%");
  EXPECT_EQ(o.GetInLevel3Text(), "80%");
  EXPECT_EQ(o.GetBlankText1(), "");
}

TEST_F(KTV_OutDataTest, BypassAndCurve) {
  // It returns 1 while every filter is flat; moving band 4 off slider 200 makes it 0.
  EXPECT_EQ(Out(0).UpdateAllBypass(), 1);
  Out(0).GetFilter(4)->SetGainFromSlider(230);
  EXPECT_EQ(Out(0).UpdateAllBypass(), 0);
  Out(0).SetGlobalBypass(1);
  // Global bypass forces the result to 1 and reaches the crossover filters too.
  EXPECT_EQ(Out(0).UpdateAllBypass(), 1);
  EXPECT_EQ(Out(0).GetHPF()->GetGlobalBypass(), 1);
  Out(0).SetGlobalBypass(0);
  Out(0).GetFilter(4)->SetGainFromSlider(200);
  Out(0).SetGraphRect(GRect{0, 0, 600, 300});
  // A flat response with both crossover filters off lies on the middle line.
  EXPECT_FLOAT_EQ(Out(0).GetCurve().FloatPoints()[120].y, 160.0f);
  EXPECT_EQ(Out(0).GetCurve().Points()[120].y, 150);
}

TEST_F(KTV_OutDataTest, SerializeRoundTrip) {
  CKTV_OutData& a = Out(0);
  a.SetName("Left door");
  a.SetGain(0);
  a.SetDelay(300);
  a.SetAttack(9);
  a.GetFilter(3)->SetGainFromSlider(320);
  Archive store = Archive::ForStoring();
  a.Serialize(store);
  CKTV_OutData& b = Out(1);
  Archive load = Archive::ForLoading(store.Bytes());
  b.Serialize(load);
  ASSERT_TRUE(load.Ok());
  EXPECT_EQ(b.GetName(), "Left door");
  EXPECT_EQ(b.IsMuted(), 1);
  EXPECT_EQ(b.GetDelay(), 300);
  EXPECT_EQ(b.GetAttack(), 9);
  EXPECT_EQ(b.GetInLeftOff(), 0);  // level 1 from output 0
  EXPECT_DOUBLE_EQ(b.GetFilter(3)->GetGain(), 12.0);
}

TEST_F(KTV_OutDataTest, RecordGettersIgnoreAMissingRecord) {
  Out(2).SetThreshold(333);
  uint16_t limiter[3] = {};
  // The limiter record holds threshold, attack and release; attack and release still hold their
  // default of 20.
  Out(2).GetLimiter(limiter);
  EXPECT_EQ(limiter[0], 333);
  EXPECT_EQ(limiter[1], 20);
  EXPECT_EQ(limiter[2], 20);
  // Null record pointers are ignored.
  Out(2).GetLimiter(nullptr);
  Out(2).GetCrossover(nullptr);
}

TEST_F(KTV_OutDataTest, AChannelIndexOutsideTheOutputsLinksNothing) {
  // Only the low byte is kept, so no index reaches outside the link table.
  for (int i = 0; i < 12; ++i) g_LinkGroup[i] = 0;
  g_DeviceSynced = 1;
  CKTV_OutData stray;
  stray.CreateEq(30, 32, 9, 20);
  stray.SetChannelIndex(-1);
  stray.SetGain(123);
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(Out(i).GetGain(), 600) << i;
    EXPECT_EQ(Out(i).IsGainDirty(), 0) << i;
  }
  // The stray output still marks its own gain group.
  EXPECT_EQ(stray.IsGainDirty(), 1);
}
