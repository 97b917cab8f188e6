/*
 * Tests one filter band's parameter state: the sent-frequency walk that the change poll drives,
 * gain and bandwidth codes, per-band and equaliser-wide bypass, type setters, copying, texts and
 * the archive layout. Poll calls AdvanceSentFreq(0) repeatedly, which steps the sent frequency
 * towards the target and clears the dirty flag once they meet, so a test can read the frames the
 * poll would emit. Several tests set the process-wide g_DeviceSynced or g_Chinese, which decide
 * how edits mark the band dirty and which language the texts come back in.
 */
#include "model/Filter.h"

#include <gtest/gtest.h>

#include <vector>

#include "model/Archive.h"
#include "model/ProcessState.h"
#include "res/core/StringTable.h"

namespace {

class FilterTest : public ::testing::Test {};

// Runs the change poll's step until the filter is clean; returns the sent
// frequency carried by each frame.
std::vector<int> Poll(CFilter& f) {
  std::vector<int> sent;
  // The guard caps the loop at 64 steps, so a walk that never converges fails the comparison
  // instead of hanging. Each step records its sent frequency, including the last one, where sent
  // already equals the target and the flag clears.
  for (int guard = 0; f.IsDirty() && guard < 64; ++guard) {
    f.AdvanceSentFreq(0);
    sent.push_back(f.GetSentFreq());
  }
  return sent;
}

TEST_F(FilterTest, Defaults) {
  CFilter f;
  EXPECT_EQ(f.GetKind(), CFilter::kPeaking);
  EXPECT_EQ(f.GetFreq(), 1000);
  EXPECT_EQ(f.GetSentFreq(), 20);
  EXPECT_EQ(f.GetGain(), 0.0);
  EXPECT_EQ(f.IsBypassed(), 1);
  EXPECT_DOUBLE_EQ(f.GetBandwidth(), 0.65);
  EXPECT_EQ(f.GetFamily(), CFilter::kLinkwitzRiley);
  EXPECT_EQ(f.GetSlope(), 2);
  EXPECT_EQ(f.IsDirty(), 0);
  EXPECT_EQ(f.IsEqBand(), 1);
  for (double v : f.GetResponse()) EXPECT_EQ(v, 0.0);
}

TEST_F(FilterTest, SentFrequencyWalk) {
  struct Case {
    int from, sentFrom, to;
    std::vector<int> setFreqLeaves;  // sent frequency right after the edit
    std::vector<int> polls;
  };
  // Edits within the ratio of the 1500 and 600 cases jump at once. Larger ones walk by doubling or
  // halving, capped at the target, then end on a frame repeating it: 1000 to 5000 sends 2000,
  // 4000, 5000, 5000. A sent frequency of 0 restarts at 20 and doubles from there.
  const Case cases[] = {
      {1000, 1000, 1500, {1500}, {1500}},
      {1000, 1000, 3000, {1000}, {2000, 3000, 3000}},
      {1000, 1000, 5000, {1000}, {2000, 4000, 5000, 5000}},
      {1000, 1000, 100, {1000}, {500, 250, 125, 100, 100}},
      {1000, 1000, 600, {600}, {600}},
      {1000, 0, 1000, {20}, {40, 80, 160, 320, 640, 1000, 1000}},
  };
  for (const Case& c : cases) {
    CFilter f;
    f.SetFreq(c.from, 0);
    f.SetSentFreq(c.sentFrom);
    // With g_DeviceSynced at 1, a large EQ-band edit leaves the sent frequency behind and marks
    // the band dirty. Without it, as the next test shows, both frequencies move together and the
    // band stays clean.
    g_DeviceSynced = 1;
    f.SetFreq(c.to, 1);
    EXPECT_EQ(f.GetFreq(), c.to);
    EXPECT_EQ(f.GetSentFreq(), c.setFreqLeaves[0]) << c.from << "->" << c.to;
    EXPECT_EQ(f.IsDirty(), 1);
    EXPECT_EQ(Poll(f), c.polls) << c.from << "->" << c.to;
    EXPECT_EQ(f.IsDirty(), 0);
    // The flag is process-wide, so it is cleared before the next case builds its filter.
    g_DeviceSynced = 0;
  }
}

TEST_F(FilterTest, UnsyncedEditMovesBothAndStaysClean) {
  for (int to : {1500, 3000, 100, 40000}) {
    CFilter f;
    f.SetFreq(1000, 0);
    f.SetFreq(to, 1);
    EXPECT_EQ(f.GetFreq(), to);
    EXPECT_EQ(f.GetSentFreq(), to);
    EXPECT_EQ(f.IsDirty(), 0);
  }
}

// A sent frequency of 0 (or a target at or below 0 Hz, from foreign data) must
// neither divide by zero nor walk for ever.
TEST_F(FilterTest, AdvanceNeverDividesByZero) {
  struct Case { int freq, sent; };
  // The cases pair zero, negative and 1 Hz sent frequencies with targets at, below and far above
  // them. The limit of 20 frames stays below Poll's guard of 64, so a walk that stalls fails here
  // rather than just being cut off.
  const Case cases[] = {{1000, 0}, {0, 1000}, {-5, 20}, {0, 0}, {5, -3}, {40000, 1}};
  for (const Case& c : cases) {
    CFilter f;
    f.SetFreq(c.freq, 0);
    f.SetSentFreq(c.sent);
    f.AdvanceSentFreq(0);
    const auto rest = Poll(f);
    EXPECT_LT(rest.size(), 20u) << c.freq << "/" << c.sent;
    EXPECT_EQ(f.GetSentFreq(), c.freq);
    EXPECT_EQ(f.IsDirty(), 0);
  }
}

// When sent and target already match, the argument alone decides the dirty flag: 1 keeps the band
// pending, 0 clears it.
TEST_F(FilterTest, AdvanceWithEqualFrequenciesTakesCallersFlag) {
  CFilter f;
  f.SetFreq(500, 0);
  f.AdvanceSentFreq(1);
  EXPECT_EQ(f.IsDirty(), 1);
  f.AdvanceSentFreq(0);
  EXPECT_EQ(f.IsDirty(), 0);
}

// A crossover band, set up with SetIsEqBand(0), moves its sent frequency with the target at once
// even while synced, yet still marks itself dirty.
TEST_F(FilterTest, CrossoverFrequencyEditMovesBoth) {
  g_DeviceSynced = 1;
  CFilter f;
  f.SetIsEqBand(0);
  f.SetKind(CFilter::kHighPass);
  f.SetFreq(80, 1);
  EXPECT_EQ(f.GetSentFreq(), 80);
  EXPECT_EQ(f.IsDirty(), 1);
}

TEST_F(FilterTest, GainCodes) {
  struct Case { double gain; int bypass; int code; };
  // The code is 200 plus the gain in tenths of a dB: 3 dB gives 230 and -12 dB gives 80. A
  // bypassed band gives 200 whatever its gain. -25 dB gives -50, so codes go below zero. The 0.14,
  // -0.05, -0.15 and -0.94 cases pin how fractional tenths round.
  const Case cases[] = {{0.0, 0, 200}, {3.0, 0, 230}, {-12.0, 0, 80}, {12.0, 0, 320},
                        {0.14, 0, 201}, {-0.05, 0, 200}, {-0.15, 0, 199}, {6.0, 1, 200},
                        {-25.0, 0, -50}, {-0.94, 0, 191}};
  for (const Case& c : cases) {
    CFilter f;
    f.SetGain(c.gain);
    f.SetBypass(c.bypass);
    EXPECT_EQ(f.GetGainCode(), c.code) << c.gain;
  }
}

// Reading any code into the filter and turning it back into a code changes
// nothing, negative gains included.
TEST_F(FilterTest, GainCodeRoundTripsEveryCode) {
  CFilter f;
  // Every code in this range must survive SetGainFromSlider and GetGainCode unchanged, including
  // the negative ones.
  for (int code = -400; code <= 65135; ++code) {
    f.SetGainFromSlider(code);
    ASSERT_EQ(f.GetGainCode(), code) << code;
  }
}

TEST_F(FilterTest, BandwidthIndexRoundTrips) {
  CFilter f;
  // Every index up to 65535 reads back unchanged, even past the end of the bandwidth table.
  for (int n = 0; n <= 65535; ++n) {
    f.SetBandwidthFromSlider(n);
    ASSERT_EQ(f.GetBandwidthIndex(), n);
  }
  // SetBandwidth maps octaves back to an index: 0.65 Oct, the default, is index 60 and 3.0 Oct is
  // 295.
  f.SetBandwidth(0.65);
  EXPECT_EQ(f.GetBandwidthIndex(), 60);
  f.SetBandwidth(3.0);
  EXPECT_EQ(f.GetBandwidthIndex(), 295);
}

TEST_F(FilterTest, GainFromSliderSetsBypass) {
  CFilter f;
  // Code 200 means 0 dB and sets the band's bypass flag; code 201 clears both that flag and the
  // global bypass.
  f.SetGainFromSlider(200);
  EXPECT_EQ(f.GetGain(), 0.0);
  EXPECT_EQ(f.GetBypassFlag(), 1);
  f.SetGlobalBypass(1);
  f.SetGainFromSlider(201);
  EXPECT_NEAR(f.GetGain(), 0.1, 1e-12);
  EXPECT_EQ(f.GetBypassFlag(), 0);
  EXPECT_EQ(f.GetGlobalBypass(), 0);
}

TEST_F(FilterTest, SetBypass) {
  CFilter f;
  f.SetGlobalBypass(1);
  f.SetBypass(0);  // 0 dB band: stays bypassed, global bypass cleared
  EXPECT_EQ(f.GetBypassFlag(), 1);
  EXPECT_EQ(f.GetGlobalBypass(), 0);

  g_DeviceSynced = 1;
  f.SetGainFromSlider(260);
  f.AdvanceSentFreq(0);
  f.SetBypass(1);
  EXPECT_EQ(f.IsBypassed(), 1);
  // Bypassing makes the band report the 0 dB code 200 but keeps its stored gain, and the dirty
  // flag is raised. SetBypass(0) then brings back code 260.
  EXPECT_EQ(f.GetGainCode(), 200);
  EXPECT_EQ(f.IsDirty(), 1);
  EXPECT_NEAR(f.GetGain(), 6.0, 1e-12);  // stored gain kept
  f.SetBypass(0);
  EXPECT_EQ(f.GetGainCode(), 260);
}

// Global bypass flattens the response. Releasing it restores code 260 and the 6 dB peak at index
// 124, the 1007.9 Hz grid point nearest the default 1000 Hz.
TEST_F(FilterTest, GlobalBypassRestoresSavedValue) {
  CFilter f;
  f.SetGainFromSlider(260);
  f.SetGlobalBypass(1);
  EXPECT_EQ(f.IsBypassed(), 1);
  for (double v : f.GetResponse()) EXPECT_EQ(v, 0.0);
  f.SetGlobalBypass(0);
  EXPECT_EQ(f.GetGlobalBypass(), 0);
  EXPECT_EQ(f.GetGainCode(), 260);
  EXPECT_GT(f.GetResponse()[124], 5.0);
}

// Applying the equaliser-wide bypass twice must not save the bypass itself:
// the release brings every band's own gain back.
TEST_F(FilterTest, GlobalBypassTwiceThenReleased) {
  CFilter f;
  f.SetGainFromSlider(260);
  f.SetGlobalBypass(1);
  f.SetGlobalBypass(1);
  f.SetGlobalBypass(0);
  EXPECT_EQ(f.IsBypassed(), 0);
  EXPECT_EQ(f.GetGainCode(), 260);
}

TEST_F(FilterTest, GlobalBypassDoesNotMarkDirty) {
  g_DeviceSynced = 1;
  CFilter f;
  f.SetGlobalBypass(1);
  EXPECT_EQ(f.IsDirty(), 0);
}

// Switching to low-pass parks only the sent frequency, at 40000 Hz, while the target stays at 5000
// Hz.
TEST_F(FilterTest, SetKindLowPassMovesOnlySentFrequency) {
  CFilter f;
  f.SetFreq(5000, 0);
  f.SetKind(CFilter::kLowPass);
  EXPECT_EQ(f.GetFreq(), 5000);
  EXPECT_EQ(f.GetSentFreq(), 40000);
}

TEST_F(FilterTest, EqTypes) {
  struct Case { int type, startFreq, kind, slope, freq, typeCode; };
  // Types 1 and 3 move the frequency to 2000 Hz, whether it started at 5000 or 500, while types 2
  // and 4 keep it. The unknown type 9 falls back to peaking with slope 2 and type code 0. Every
  // case marks the band dirty while synced.
  const Case cases[] = {{0, 5000, 0, 2, 5000, 0}, {1, 5000, 1, 0, 2000, 1},
                        {2, 500, 1, 1, 500, 2},   {3, 500, 2, 0, 2000, 3},
                        {4, 8000, 2, 1, 8000, 4}, {9, 700, 0, 2, 700, 0}};
  for (const Case& c : cases) {
    g_DeviceSynced = 1;
    CFilter f;
    f.SetFreq(c.startFreq, 0);
    f.SetEqType(c.type);
    EXPECT_EQ(f.GetKind(), c.kind) << c.type;
    EXPECT_EQ(f.GetSlope(), c.slope) << c.type;
    EXPECT_EQ(f.GetFreq(), c.freq) << c.type;
    EXPECT_EQ(f.GetTypeCode(), c.typeCode) << c.type;
    EXPECT_EQ(f.IsDirty(), 1) << c.type;
  }
}

TEST_F(FilterTest, ShelfSettersIgnoreOtherArguments) {
  CFilter f;
  f.SetFreq(5000, 0);
  // SetLowShelf(2) leaves the kind at peaking; only SetLowShelf(1) switches it to a low shelf and
  // moves the frequency from 5000 to 2000 Hz. SetHighShelf(0) still switches the kind.
  f.SetLowShelf(2);
  EXPECT_EQ(f.GetKind(), CFilter::kPeaking);
  f.SetLowShelf(1);
  EXPECT_EQ(f.GetKind(), CFilter::kLowShelf);
  EXPECT_EQ(f.GetFreq(), 2000);
  f.SetHighShelf(0);
  EXPECT_EQ(f.GetKind(), CFilter::kHighShelf);
  EXPECT_EQ(f.GetSlope(), 0);
  EXPECT_EQ(f.GetFreq(), 2000);
}

TEST_F(FilterTest, ResetBandKeepsDirtyFlag) {
  g_DeviceSynced = 1;
  CFilter f;
  f.SetGainFromSlider(250);
  f.SetBandwidthFromSlider(10);
  // ResetBand sets the target and sent frequency together and restores the default bandwidth, 0 dB
  // and bypass. It leaves set the dirty flag that the earlier synced gain edit raised.
  f.ResetBand(630);
  EXPECT_EQ(f.GetFreq(), 630);
  EXPECT_EQ(f.GetSentFreq(), 630);
  EXPECT_DOUBLE_EQ(f.GetBandwidth(), 0.65);
  EXPECT_EQ(f.GetGain(), 0.0);
  EXPECT_EQ(f.IsBypassed(), 1);
  EXPECT_EQ(f.IsDirty(), 1);
}

TEST_F(FilterTest, CopyFromTakesParametersOnly) {
  CFilter a, b;
  a.SetFreq(250, 0);
  a.SetGainFromSlider(230);
  a.SetBandwidthFromSlider(95);
  a.SetFamily(1, 0);
  a.SetSlope(5, 0);
  a.SetSentFreq(125);
  b.SetIndex(7);
  b.SetGeqMode(1);
  b.SetSlopeSet(1);
  // CopyFrom takes the sound parameters, but the sent frequency follows the copied target (250,
  // not 125). The destination keeps its own index, GeqMode and slope list.
  b.CopyFrom(a);
  EXPECT_EQ(b.GetFreq(), 250);
  EXPECT_EQ(b.GetSentFreq(), 250);
  EXPECT_EQ(b.GetGainCode(), 230);
  EXPECT_EQ(b.GetBandwidthIndex(), 95);
  EXPECT_EQ(b.GetFamily(), 1);
  EXPECT_EQ(b.GetSlope(), 5);
  EXPECT_EQ(b.GetGroupIndex(), 7);
  EXPECT_EQ(b.GetGeqMode(), 1);
  EXPECT_EQ(b.GetSlopeList(), 1);
  EXPECT_EQ(b.GetResponse(), a.GetResponse());
}

TEST_F(FilterTest, ByteGetters) {
  CFilter f;
  // These getters return only the low byte: 0x120 reads back as 0x20.
  f.SetIndex(0x120);
  f.SetSlope(0x107, 0);
  f.SetFamily(0x202, 0);
  EXPECT_EQ(f.GetIndex(), 0x20);
  EXPECT_EQ(f.GetSlopeByte(), 0x07);
  EXPECT_EQ(f.GetFamilyByte(), 0x02);
  EXPECT_EQ(f.GetKindByte(), 0);
}

TEST_F(FilterTest, Texts) {
  CFilter f;
  f.SetFreq(1000, 0);
  EXPECT_EQ(f.GetFreqText(), "1000Hz");
  EXPECT_EQ(f.GetGainText(), "0.0dB");
  f.SetGainFromSlider(235);
  EXPECT_EQ(f.GetGainText(), "3.5dB");
  f.SetGlobalBypass(1);
  EXPECT_EQ(f.GetGainText(), "0.0dB");
  EXPECT_EQ(f.GetBandwidthText(), "0.65Oct");
  EXPECT_EQ(f.GetQText(), "2.201");
  f.SetBandwidthFromSlider(0);
  EXPECT_EQ(f.GetQText(), "28.85");
  f.SetBandwidthFromSlider(60000);  // beyond the table: its widest entry
  EXPECT_EQ(f.GetQText(), "0.404");
}

TEST_F(FilterTest, NamedTextsInBothLanguages) {
  struct Case { int kind, family; const char *kindEn, *kindZh, *famEn, *famZh; };
  const Case cases[] = {{0, 0, "PEQ", "参量均衡", "Link_Ril", "宁克"},
                        {1, 1, "Lo_Shf", "低架", "Butter_W", "巴特沃斯"},
                        {2, 2, "Hi_Shf", "高架", "Bessel", "贝塞尔"},
                        {3, 3, "", "", "", ""}};
  for (const Case& c : cases) {
    CFilter f;
    f.SetKind(c.kind);
    f.SetFamily(c.family, 0);
    // g_Chinese is process-wide and picks the language the string table returns. Kind 3 and family
    // 3 have no name in either language.
    g_Chinese = 0;
    EXPECT_EQ(CStringTable::Text(f.GetKindText()), c.kindEn);
    EXPECT_EQ(CStringTable::Text(f.GetFamilyText()), c.famEn);
    g_Chinese = 1;
    EXPECT_EQ(CStringTable::Text(f.GetKindText()), c.kindZh);
    EXPECT_EQ(CStringTable::Text(f.GetFamilyText()), c.famZh);
  }
}

TEST_F(FilterTest, SlopeTexts) {
  struct Case { int list, code; const char* text; };
  // On list 0, codes 0 to 7 run from 6 to 48 dB/Oct and code 8 is OFF. List 1 names only codes 1
  // and 2, and list 2 names none. Out-of-range codes give an empty string.
  const Case cases[] = {{0, 0, "6dB/Oct"},  {0, 3, "24dB/Oct"}, {0, 7, "48dB/Oct"},
                        {0, 8, "OFF"},      {0, 9, ""},         {0, -1, ""},
                        {1, 0, ""},         {1, 1, "12dB/Oct"}, {1, 2, "24dB/Oct"},
                        {1, 3, ""},         {2, 1, ""}};
  for (const Case& c : cases) {
    CFilter f;
    f.SetSlopeSet(c.list);
    f.SetSlope(c.code, 0);
    EXPECT_EQ(f.GetSlopeText(), c.text) << c.list << "/" << c.code;
  }
  CFilter f;
  f.SetSlope(0, 0);
  EXPECT_EQ(f.GetShelfSlopeText(), "6dB/Oct");
  f.SetSlope(1, 0);
  EXPECT_EQ(f.GetShelfSlopeText(), "12dB/Oct");
  f.SetSlope(2, 0);
  EXPECT_EQ(f.GetShelfSlopeText(), "");
}

TEST_F(FilterTest, SerializeRoundTrip) {
  g_DeviceSynced = 1;
  CFilter a;
  a.SetKind(CFilter::kLowShelf);
  a.SetFreq(3000, 1);  // leaves the sent frequency behind
  a.SetGainFromSlider(173);
  a.SetBandwidthFromSlider(42);
  a.SetFamily(2, 1);
  a.SetSlope(1, 1);
  a.SetIndex(12);
  a.SetGlobalBypass(1);
  Archive out = Archive::ForStoring();
  a.Serialize(out);
  // The stored record is a fixed 48 bytes.
  ASSERT_EQ(out.Bytes().size(), 48u);

  CFilter b;
  Archive in = Archive::ForLoading(out.Bytes());
  b.Serialize(in);
  EXPECT_TRUE(in.Ok());
  EXPECT_EQ(b.GetKind(), a.GetKind());
  EXPECT_EQ(b.GetFreq(), a.GetFreq());
  EXPECT_EQ(b.GetSentFreq(), a.GetSentFreq());
  EXPECT_EQ(b.GetGain(), a.GetGain());
  EXPECT_EQ(b.GetGlobalBypass(), 1);
  EXPECT_EQ(b.GetBypassFlag(), a.GetBypassFlag());
  EXPECT_EQ(b.GetBandwidth(), a.GetBandwidth());
  EXPECT_EQ(b.GetFamily(), 2);
  EXPECT_EQ(b.GetSlope(), 1);
  EXPECT_EQ(b.GetGroupIndex(), 12);
  // Loading restores the global bypass but not the dirty flag, so the loaded band starts clean.
  EXPECT_EQ(b.IsDirty(), 0);
  EXPECT_EQ(b.GetResponse(), a.GetResponse());
}

// The kind fills bytes 0 to 3, so the frequency 0x1234 starts at byte 4, low byte first. The sent
// frequency, which SetFreq(..., 0) moved along with it, starts at byte 8.
TEST_F(FilterTest, SerializeLayoutIsLittleEndian) {
  CFilter a;
  a.SetFreq(0x1234, 0);
  Archive out = Archive::ForStoring();
  a.Serialize(out);
  const auto& b = out.Bytes();
  EXPECT_EQ(b[4], 0x34);  // frequency after the kind
  EXPECT_EQ(b[5], 0x12);
  EXPECT_EQ(b[8], 0x34);  // sent frequency
}

TEST_F(FilterTest, TruncatedArchiveLeavesFilterAlone) {
  CFilter a;
  a.SetFreq(777, 0);
  Archive out = Archive::ForStoring();
  a.Serialize(out);
  std::vector<uint8_t> bytes = out.Bytes();
  // Cut to 30 bytes, the record fails partway through loading. The frequency at bytes 4 and 5 was
  // readable, yet the filter keeps 123, so values read before the failure are not applied either.
  bytes.resize(30);
  CFilter b;
  b.SetFreq(123, 0);
  Archive in = Archive::ForLoading(bytes);
  b.Serialize(in);
  EXPECT_FALSE(in.Ok());
  EXPECT_EQ(b.GetFreq(), 123);
}

}  // namespace
