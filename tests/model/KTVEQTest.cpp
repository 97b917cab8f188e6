/*
 * Builds CKTVEQ equalizers in several layouts, in each of which the bands come first and a
 * high-pass and a low-pass filter take the last two places. Bands go to and from the device as
 * 8-byte records through PackBand and UnpackBand. The tests also sum the filter responses into
 * integer and float curves on a graph rectangle, copy values between equalizers and serialize them
 * through Archive.
 */
#include "model/KTVEQ.h"

#include <gtest/gtest.h>

#include <vector>

#include "model/Archive.h"
#include "model/Conversions.h"
#include "model/DeviceImage.h"
#include "model/ProcessState.h"

namespace {

class KTVEQTest : public ::testing::Test {};

// Collects each element's frequency in index order, the crossovers included.
std::vector<int> Freqs(const CKTVEQ& eq) {
  std::vector<int> out;
  for (int i = 0; i < eq.GetSize(); ++i) out.push_back(eq.GetAt(i)->GetFreq());
  return out;
}

TEST_F(KTVEQTest, ShelfEqOfTheMicrophone) {
  CKTVEQ eq;
  // Nine bands (0 to 8) plus the two crossovers give 11 elements. The second argument, 10, becomes
  // the crossovers' group index.
  eq.BuildShelfEq(8, 10);
  ASSERT_EQ(eq.GetSize(), 11);
  EXPECT_EQ(Freqs(eq), (std::vector<int>{20, 32, 53, 87, 143, 235, 386, 632, 1035, 20, 40000}));
  EXPECT_EQ(eq.GetAt(0)->GetKind(), CFilter::kLowShelf);
  EXPECT_EQ(eq.GetAt(0)->GetSlope(), 0);
  for (int i = 1; i < 8; ++i) EXPECT_EQ(eq.GetAt(i)->GetKind(), CFilter::kPeaking);
  EXPECT_EQ(eq.GetAt(8)->GetKind(), CFilter::kHighShelf);
  for (int i = 0; i <= 8; ++i) EXPECT_EQ(eq.GetAt(i)->GetGroupIndex(), i);
  for (CFilter* x : {eq.GetHPF(), eq.GetLPF()}) {
    EXPECT_EQ(x->IsEqBand(), 0);
    EXPECT_EQ(x->GetGroupIndex(), 10);
    EXPECT_EQ(x->GetFamily(), CFilter::kBessel);
    EXPECT_EQ(x->GetSlope(), 0);
    EXPECT_EQ(x->GetSlopeList(), 1);
    EXPECT_EQ(x->IsDirty(), 0);
  }
  EXPECT_EQ(eq.GetHPF()->GetKind(), CFilter::kHighPass);
  EXPECT_EQ(eq.GetLPF()->GetKind(), CFilter::kLowPass);
}

TEST_F(KTVEQTest, MixedEqOfTheMusicInputs) {
  CKTVEQ eq;
  eq.BuildMixedEq(30, 32);
  ASSERT_EQ(eq.GetSize(), 33);
  // The first 15 bands are spaced geometrically from 20 to 20000 Hz, and the next 16 follow the
  // standard 630 to 16000 Hz steps and end at 20000 Hz again.
  const std::vector<int> expected = {20,   32,   53,   87,   143,  235,  386,   632,   1035,
                                     1696, 2778, 4551, 7455, 12210, 20000, 630,  800,   1000,
                                     1250, 1600, 2000, 2500, 3150, 4000, 5000, 6300, 8000,
                                     10000, 12500, 16000, 20000, 20, 40000};
  EXPECT_EQ(Freqs(eq), expected);
  for (int i = 0; i <= 30; ++i) EXPECT_EQ(eq.GetAt(i)->GetKind(), CFilter::kPeaking);
  EXPECT_EQ(eq.GetHPF()->GetGroupIndex(), 32);
}

TEST_F(KTVEQTest, ThreeBandEqOfTheEffect) {
  CKTVEQ eq;
  // Three bands plus the two crossovers give 5 elements, and the second argument, 8, becomes the
  // style index of both crossovers.
  eq.BuildThreeBandEq(2, 8);
  ASSERT_EQ(eq.GetSize(), 5);
  EXPECT_EQ(Freqs(eq), (std::vector<int>{100, 1000, 10000, 20, 40000}));
  EXPECT_EQ(eq.GetHPF()->GetStyleIndex(), 8);
  EXPECT_EQ(eq.GetLPF()->GetStyleIndex(), 8);
  EXPECT_EQ(eq.GetHPF()->GetSlope(), 2);
  EXPECT_EQ(eq.GetHPF()->GetSlopeList(), 1);
}

TEST_F(KTVEQTest, IsoEqOfTheOutputs) {
  g_DeviceSynced = 1;  // even so, the crossovers start clean
  CKTVEQ eq;
  // The high-pass takes style 9 from the arguments but the low-pass gets 12, so the two do not
  // share a style here.
  eq.BuildIsoEq(30, 32, 9, 20);
  ASSERT_EQ(eq.GetSize(), 33);
  for (int i = 0; i <= 30; ++i) EXPECT_EQ(eq.GetAt(i)->GetFreq(), g_IsoFreqs[i]);
  EXPECT_EQ(eq.GetHPF()->GetStyleIndex(), 9);
  EXPECT_EQ(eq.GetLPF()->GetStyleIndex(), 12);
  EXPECT_EQ(eq.GetHPF()->GetFreq(), 20);
  EXPECT_EQ(eq.GetLPF()->GetFreq(), 40000);
  // The sent frequency already equals the set frequency, and neither crossover is dirty, so
  // nothing is queued for sending after the build.
  EXPECT_EQ(eq.GetLPF()->GetSentFreq(), 40000);
  EXPECT_EQ(eq.GetHPF()->IsDirty(), 0);
  EXPECT_EQ(eq.GetLPF()->IsDirty(), 0);
  EXPECT_EQ(eq.GetHPF()->GetFamily(), CFilter::kLinkwitzRiley);
  EXPECT_EQ(eq.GetHPF()->GetSlope(), 2);
}

TEST_F(KTVEQTest, ElementAccessOutOfRange) {
  CKTVEQ eq;
  EXPECT_EQ(eq.GetAt(0), nullptr);
  EXPECT_EQ(eq.GetHPF(), nullptr);
  eq.BuildThreeBandEq(2, 8);
  EXPECT_EQ(eq.GetAt(-1), nullptr);
  EXPECT_EQ(eq.GetAt(5), nullptr);
  // Packing a band that does not exist gives an all-zero record instead of failing.
  EXPECT_EQ(eq.PackBand(99), (CKTVEQ::BandRecordBytes{}));
  const CKTVEQ::BandRecordBytes rec{0x10, 0x27, 0x94, 0x02, 0x3C, 0, 0, 0};
  // Unpacking is refused for a bad index, a record shorter than 8 bytes or a null pointer.
  EXPECT_FALSE(eq.UnpackBand(rec, 17));
  EXPECT_FALSE(eq.UnpackBand(rec.data(), 7, 0));
  EXPECT_FALSE(eq.UnpackBand(nullptr, 8, 0));
}

TEST_F(KTVEQTest, PackAndUnpack) {
  CKTVEQ eq;
  eq.BuildIsoEq(30, 32, 0, 20);
  CFilter* b = eq.GetAt(3);
  b->SetGain(6.0);
  b->SetBypass(1);
  auto rec = eq.PackBand(3);
  // A bypassed band packs the gain field as 600, its 0 dB value, even though its gain is +6 dB.
  EXPECT_EQ(image::GetU16(&rec[2]), 600);  // bypassed
  b->SetBypass(0);
  rec = eq.PackBand(3);
  EXPECT_EQ(image::GetU16(&rec[0]), 40);   // sent frequency
  // Once active, +6 dB packs as 660, 10 codes per dB above 600.
  EXPECT_EQ(image::GetU16(&rec[2]), 660);
  EXPECT_EQ(image::GetU16(&rec[4]), 60);
  EXPECT_EQ(rec[6], 2);
  EXPECT_EQ(rec[7], 0);

  // 0x03e8 = 1000 Hz, 0x0294 = 660 (+6 dB) and 0x5f = 95. The last two bytes set the slope and the
  // kind.
  const CKTVEQ::BandRecordBytes in660{0xE8, 0x03, 0x94, 0x02, 0x5F, 0x00, 0x01, 0x02};
  ASSERT_TRUE(eq.UnpackBand(in660, 5));
  CFilter* f = eq.GetAt(5);
  EXPECT_NEAR(f->GetGain(), 6.0, 1e-9);
  EXPECT_EQ(f->GetBypassFlag(), 0);
  EXPECT_EQ(f->GetFreq(), 1000);
  EXPECT_EQ(f->GetSentFreq(), 1000);
  EXPECT_EQ(f->GetBandwidthIndex(), 95);
  EXPECT_EQ(f->GetSlope(), 1);
  EXPECT_EQ(f->GetKind(), CFilter::kHighShelf);
  EXPECT_EQ(f->IsDirty(), 0);

  const CKTVEQ::BandRecordBytes in600{0xE8, 0x03, 0x58, 0x02, 0x3C, 0x00, 0x00, 0x00};
  // A gain field of exactly 600 unpacks as 0 dB and marks the band bypassed.
  ASSERT_TRUE(eq.UnpackBand(in600, 5));
  EXPECT_EQ(f->GetGain(), 0.0);
  EXPECT_EQ(f->IsBypassed(), 1);
}

// A band read from the device and packed again gives the same bytes, whatever
// the gain and bandwidth fields hold (below 0 dB included).
TEST_F(KTVEQTest, RecordRoundTripKeepsEveryByte) {
  g_DeviceSynced = 1;
  CKTVEQ eq;
  eq.BuildMixedEq(30, 32);
  std::vector<uint16_t> gains;
  // Every seventh gain code is tried, plus the codes around 400 and 600 and both ends of the
  // 16-bit range. The bandwidth derived from each, g * 31 mod 65536, gives 217 for g = 7.
  for (int g = 0; g <= 65535; g += 7) gains.push_back(static_cast<uint16_t>(g));
  for (uint16_t g : {0, 399, 400, 401, 480, 599, 600, 601, 720, 65535}) gains.push_back(g);
  for (uint16_t g : gains) {
    const uint16_t bw = static_cast<uint16_t>((g * 31) % 65536);
    CKTVEQ::BandRecordBytes rec{};
    image::PutU16(&rec[0], static_cast<uint16_t>(20 + g % 40000));
    image::PutU16(&rec[2], g);
    image::PutU16(&rec[4], bw);
    rec[6] = static_cast<uint8_t>(g % 3);
    rec[7] = static_cast<uint8_t>(g % 3);
    ASSERT_TRUE(eq.UnpackBand(rec, 7));
    // The packed record must equal the one unpacked, including odd gain codes that a
    // decode-and-encode round would otherwise round away.
    ASSERT_EQ(eq.PackBand(7), rec) << "gain field " << g;
  }
}

TEST_F(KTVEQTest, PackCarriesTheSentFrequency) {
  CKTVEQ eq;
  eq.BuildIsoEq(30, 32, 0, 20);
  g_DeviceSynced = 1;
  CFilter* f = eq.GetAt(17);  // 1000 Hz
  // With g_DeviceSynced set, the sent frequency moves toward 8000 Hz in steps instead of jumping
  // there.
  f->SetFreq(8000, 1);
  std::vector<int> sent;
  while (f->IsDirty()) {
    f->AdvanceSentFreq(0);
    sent.push_back(image::GetU16(&eq.PackBand(17)[0]));
  }
  // Each advance doubles the sent frequency, 1000 to 2000, 4000 and then 8000. The band is still
  // dirty after the last step, so one more pass repeats 8000 before it clears.
  EXPECT_EQ(sent, (std::vector<int>{2000, 4000, 8000, 8000}));
}

TEST_F(KTVEQTest, CurvesOnTheGraph) {
  CKTVEQ eq;
  eq.BuildIsoEq(30, 32, 0, 20);
  // The rectangle is 600 by 300 pixels, so 0 dB sits at y = 10 + 150 = 160, and x is the slider
  // position plus the left edge of 40.
  eq.SetGraphRect({40, 10, 640, 310});
  eq.SumCurve();
  for (int k = 0; k < kFreqGridSize; ++k) {
    EXPECT_EQ(eq.GetCurve()[k].y, 160);
    EXPECT_FLOAT_EQ(eq.GetFloatCurve()[k].y, 160.0f);
    EXPECT_EQ(eq.GetCurve()[k].x, FreqToSliderPos(g_FreqGrid[k], 600) + 40);
  }
  // Two +6 dB bands at the same centre add up.
  for (int i : {17, 18}) {
    eq.GetAt(i)->SetFreq(1000, 0);
    eq.GetAt(i)->SetGain(6.0);
    eq.GetAt(i)->SetBypass(0);
  }
  eq.SumCurve();
  // Grid point 124 (1007.9 Hz) is near both 1000 Hz centres, and the 12 dB sum maps to the top of
  // the rectangle at y = 10.
  EXPECT_EQ(eq.GetCurve()[124].y, GainToSliderPos(12.0, 300) + 10);
  EXPECT_EQ(eq.GetCurve()[124].y, 10);
  eq.SingleCurve(17);
  // One +6 dB band alone lands halfway, at y = 85.
  EXPECT_EQ(eq.GetCurve()[124].y, 85);
  eq.GetAt(17)->SetGain(-6.0);
  eq.SumCurveFloat();
  // A -6 dB band and a +6 dB band cancel to 160 in the float curve, while SumCurveFloat leaves the
  // integer curve as it was.
  EXPECT_FLOAT_EQ(eq.GetFloatCurve()[124].y, 160.0f);
  EXPECT_EQ(eq.GetCurve()[124].y, 85);  // integer curve untouched
  eq.SingleCurve(1000);                // bad index: nothing happens
  EXPECT_EQ(eq.GetCurve()[124].y, 85);
}

TEST_F(KTVEQTest, CurvesAddCrossovers) {
  CKTVEQ eq;
  eq.BuildIsoEq(30, 32, 0, 20);
  eq.SetGraphRect({40, 10, 640, 310});
  eq.GetHPF()->SetFreq(1000, 0);
  eq.GetHPF()->SetSlope(3, 0);
  eq.SumCurve();
  // y grows downward, so the steep 1000 Hz high-pass puts the lowest grid point lower on screen
  // than the highest.
  EXPECT_GT(eq.GetCurve()[0].y, eq.GetCurve()[240].y);
}

TEST_F(KTVEQTest, CopyFrom) {
  CKTVEQ a, b;
  a.BuildIsoEq(30, 32, 0, 20);
  b.BuildIsoEq(30, 32, 9, 20);
  a.GetAt(4)->SetGainFromSlider(250);
  a.GetHPF()->SetFreq(120, 0);
  // Copies values such as the gain code and frequency, while layout fields such as the style index
  // keep the target's values.
  b.CopyFrom(a);
  EXPECT_EQ(b.GetAt(4)->GetGainCode(), 250);
  EXPECT_EQ(b.GetHPF()->GetFreq(), 120);
  EXPECT_EQ(b.GetHPF()->GetStyleIndex(), 9);  // layout fields stay
  CKTVEQ small;
  small.BuildThreeBandEq(2, 8);
  // Only the elements both equalizers have are copied, and the smaller one keeps its 5 elements.
  small.CopyFrom(a);  // only as many elements as both have
  EXPECT_EQ(small.GetSize(), 5);
}

TEST_F(KTVEQTest, SerializeRoundTrip) {
  CKTVEQ a;
  a.BuildShelfEq(8, 10);
  a.GetAt(2)->SetGainFromSlider(150);
  a.GetLPF()->SetFreq(9000, 0);
  Archive out = Archive::ForStoring();
  a.Serialize(out);
  // Serialize writes 48 bytes per element, here 11 * 48 = 528 bytes.
  EXPECT_EQ(out.Bytes().size(), 11u * 48);
  CKTVEQ b;
  b.BuildShelfEq(8, 10);
  Archive in = Archive::ForLoading(out.Bytes());
  // Loading needs an equalizer built with the same layout, since the archive holds only
  // per-element data.
  b.Serialize(in);
  EXPECT_TRUE(in.Ok());
  EXPECT_EQ(b.GetAt(2)->GetGainCode(), 150);
  EXPECT_EQ(b.GetLPF()->GetFreq(), 9000);
  for (int i = 0; i < 11; ++i) EXPECT_EQ(b.GetAt(i)->GetResponse(), a.GetAt(i)->GetResponse());
}

}  // namespace
