#include "model/Filter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "model/Conversions.h"
#include "model/ProcessState.h"
#include "res/core/StringTable.h"

namespace {

class FilterResponse : public ::testing::Test {};

void MakeCrossover(CFilter& f, int kind, int family, int slope, int hz, int slopeList = 0) {
  f.SetIsEqBand(0);
  f.SetKind(kind);
  f.SetFamily(family, 0);
  f.SetSlope(slope, 0);
  f.SetSlopeSet(slopeList);
  f.SetFreq(hz, 0);
}

void MakeBand(CFilter& f, int kind, int hz, double gain, int slope = 0, int bwIndex = 60) {
  f.SetKind(kind);
  f.SetSlope(slope, 0);
  f.SetFreq(hz, 0);
  f.SetBandwidthFromSlider(bwIndex);
  f.SetGain(gain);
  f.SetBypass(0);
}

bool IsFlat(const CFilter& f) {
  for (double v : f.GetResponse())
    if (v != 0.0) return false;
  return true;
}

int Grid(double hz) { return FindNearestFreqIndex(hz); }

// The worked values: dB at a grid point, read to one decimal.
TEST_F(FilterResponse, WorkedCrossoverValues) {
  struct Case { int kind, family, slope, hz; double at, dB; };
  const Case cases[] = {
      {CFilter::kHighPass, CFilter::kButterworth, 3, 1000, 1007.9, -2.9},
      {CFilter::kHighPass, CFilter::kButterworth, 3, 1000, 501.4, -24.0},
      {CFilter::kHighPass, CFilter::kLinkwitzRiley, 3, 1000, 1007.9, -5.8},
      {CFilter::kHighPass, CFilter::kButterworth, 3, 1000, 40000, 0.0},
      {CFilter::kHighPass, CFilter::kLinkwitzRiley, 3, 1000, 40000, 0.0},
  };
  for (const Case& c : cases) {
    CFilter f;
    MakeCrossover(f, c.kind, c.family, c.slope, c.hz);
    const double v = f.GetResponse()[Grid(c.at)];
    EXPECT_NEAR(v, c.dB, 0.05) << c.family << " at " << c.at;
  }
  CFilter bw;
  MakeCrossover(bw, CFilter::kHighPass, CFilter::kButterworth, 3, 1000);
  EXPECT_NEAR(bw.GetResponse()[124], -2.87, 0.01);
}

TEST_F(FilterResponse, PeakingReachesItsGainAtTheCentre) {
  struct Case { int hz; double gain; int bw; };
  const Case cases[] = {{1008, 6.0, 60}, {99, -9.0, 95}, {9902, 12.0, 0}, {40000, -12.0, 295},
                        {250, 0.5, 200}};
  for (const Case& c : cases) {
    CFilter f;
    MakeBand(f, CFilter::kPeaking, c.hz, c.gain, 0, c.bw);
    EXPECT_NEAR(f.GetResponse()[Grid(c.hz)], c.gain, 1e-4) << c.hz;
  }
}

TEST_F(FilterResponse, PeakingSnapsToTheGrid) {
  CFilter a, b;
  MakeBand(a, CFilter::kPeaking, 1010, 6.0);
  MakeBand(b, CFilter::kPeaking, 1008, 6.0);
  EXPECT_EQ(a.GetResponse(), b.GetResponse());
  CFilter c, d;
  MakeBand(c, CFilter::kPeaking, 45000, 6.0);
  MakeBand(d, CFilter::kPeaking, 40000, 6.0);
  EXPECT_EQ(c.GetResponse(), d.GetResponse());
  EXPECT_NEAR(c.GetResponse()[240], 6.0, 1e-4);
}

TEST_F(FilterResponse, FlatCases) {
  {
    CFilter f;  // 0 dB, bypass cleared explicitly
    f.SetGain(0.0);
    f.SetBypass(0);
    EXPECT_TRUE(IsFlat(f));
  }
  {
    CFilter f;  // bypassed peaking band with gain
    MakeBand(f, CFilter::kPeaking, 1000, 6.0);
    f.SetBypass(1);
    EXPECT_TRUE(IsFlat(f));
  }
  for (int kind : {CFilter::kLowShelf, CFilter::kHighShelf}) {
    CFilter f;  // shelf at exactly 0 dB
    f.SetKind(kind);
    f.SetGain(0.0);
    f.SetBypass(0);
    EXPECT_TRUE(IsFlat(f));
  }
  for (int slope = 0; slope < 8; ++slope) {
    CFilter hp;
    MakeCrossover(hp, CFilter::kHighPass, CFilter::kButterworth, slope, 20);
    EXPECT_TRUE(IsFlat(hp)) << slope;
    CFilter lp;
    MakeCrossover(lp, CFilter::kLowPass, CFilter::kBessel, slope, 40000);
    EXPECT_TRUE(IsFlat(lp)) << slope;
  }
  for (int kind : {CFilter::kHighPass, CFilter::kLowPass}) {
    CFilter f;
    MakeCrossover(f, kind, CFilter::kLinkwitzRiley, CFilter::kSlopeOff, 1000);
    EXPECT_TRUE(IsFlat(f));
  }
  CFilter hp21;
  MakeCrossover(hp21, CFilter::kHighPass, CFilter::kButterworth, 3, 21);
  EXPECT_FALSE(IsFlat(hp21));
}

TEST_F(FilterResponse, ShelvesApproachTheirGain) {
  CFilter low;
  MakeBand(low, CFilter::kLowShelf, 100, 6.0, 0);
  EXPECT_NEAR(low.GetResponse()[0], 6.0, 0.5);
  EXPECT_NEAR(low.GetResponse()[240], 0.0, 0.05);
  CFilter high;
  MakeBand(high, CFilter::kHighShelf, 10000, 6.0, 0);
  EXPECT_NEAR(high.GetResponse()[0], 0.0, 0.05);
  EXPECT_NEAR(high.GetResponse()[240], 6.0, 0.5);
  // Steeper shelf moves closer to its gain at the same distance.
  CFilter steep;
  MakeBand(steep, CFilter::kLowShelf, 100, 6.0, 1);
  EXPECT_GT(steep.GetResponse()[0], 5.5);
}

TEST_F(FilterResponse, FirstOrderLowPassIsTheSameForEveryFamily) {
  CFilter lr, bw, be;
  MakeCrossover(lr, CFilter::kLowPass, CFilter::kLinkwitzRiley, 0, 1000);
  MakeCrossover(bw, CFilter::kLowPass, CFilter::kButterworth, 0, 1000);
  MakeCrossover(be, CFilter::kLowPass, CFilter::kBessel, 0, 1000);
  EXPECT_EQ(lr.GetResponse(), bw.GetResponse());
  EXPECT_EQ(lr.GetResponse(), be.GetResponse());
  CFilter hlr, hbw;
  MakeCrossover(hlr, CFilter::kHighPass, CFilter::kLinkwitzRiley, 0, 1000);
  MakeCrossover(hbw, CFilter::kHighPass, CFilter::kButterworth, 0, 1000);
  EXPECT_NE(hlr.GetResponse(), hbw.GetResponse());
}

// Slope curves as the device runs them. Bessel high-pass codes 4..7 run
// layouts 6, 7, 4, 5 and low-pass codes 4..7 run 7, 6, 4, 5, so a Bessel
// high-pass labelled 30 dB/oct draws a 42 dB/oct slope and a low-pass labelled
// 30 dB/oct a 48 dB/oct one. On the reduced list of the music and microphone
// crossovers both "12dB/Oct" (code 1) and "24dB/Oct" (code 2) draw the
// 18 dB/oct curve (layout 2).
TEST_F(FilterResponse, SlopeMappingsDrawWhatTheDeviceRuns) {
  // Slope over about one octave well into the stopband; 2.5 dB tells the
  // 6 dB/oct steps apart while the grid points are not exactly an octave apart.
  auto slopeOf = [](const CFilter& f, bool high) {
    const auto& r = f.GetResponse();
    return high ? r[Grid(50)] - r[Grid(25)] : r[Grid(20000)] - r[Grid(40000)];
  };
  struct Case { int kind, code, list; double dBPerOct; };
  const Case cases[] = {
      {CFilter::kHighPass, 4, 0, 42}, {CFilter::kHighPass, 5, 0, 48},
      {CFilter::kHighPass, 6, 0, 30}, {CFilter::kHighPass, 7, 0, 36},
      {CFilter::kHighPass, 3, 0, 24}, {CFilter::kHighPass, 1, 1, 18},
      {CFilter::kHighPass, 2, 1, 18}, {CFilter::kHighPass, 0, 1, 6},
  };
  for (const Case& c : cases) {
    CFilter f;
    MakeCrossover(f, c.kind, CFilter::kBessel, c.code, 2000, c.list);
    EXPECT_NEAR(slopeOf(f, true), c.dBPerOct, 2.5) << c.code << "/" << c.list;
  }
  const Case low[] = {
      {CFilter::kLowPass, 4, 0, 48}, {CFilter::kLowPass, 5, 0, 42}, {CFilter::kLowPass, 6, 0, 30},
      {CFilter::kLowPass, 7, 0, 36}, {CFilter::kLowPass, 1, 1, 18}, {CFilter::kLowPass, 2, 1, 18},
  };
  // Low-pass slopes are read at a low corner, far from the top of the grid
  // where the bilinear transform bends the curve.
  for (const Case& c : low) {
    CFilter f;
    MakeCrossover(f, c.kind, CFilter::kBessel, c.code, 200, c.list);
    const auto& r = f.GetResponse();
    EXPECT_NEAR(r[Grid(4000)] - r[Grid(8000)], c.dBPerOct, 2.5) << c.code << "/" << c.list;
  }
}

// Foreign device data and odd edits: every curve stays finite and bounded.
TEST_F(FilterResponse, BadValuesGiveFiniteCurves) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case { int kind, family, slope, freq, bwIndex; double gain; int list; };
  const Case cases[] = {
      {CFilter::kLowPass, 0, 3, 0, 60, 0, 0},          // low-pass at 0 Hz
      {CFilter::kLowPass, 2, 5, 0, 60, 0, 0},          // Bessel low-pass at 0 Hz
      {CFilter::kHighPass, 1, 7, 0, 60, 0, 0},         // high-pass at 0 Hz
      {CFilter::kHighPass, 2, 4, -100, 60, 0, 0},      // negative frequency
      {CFilter::kLowPass, 1, 7, 48000, 60, 0, 0},      // at Nyquist
      {CFilter::kLowPass, 2, 7, 65535, 60, 0, 0},      // beyond Nyquist
      {CFilter::kHighPass, 7, 200, 1000, 60, 0, 1},    // unknown family and slope
      {CFilter::kLowPass, -1, -5, 1000, 60, 0, 0},     // negative codes
      {CFilter::kLowShelf, 0, 1, 100, 60, 6513.5, 0},  // extreme shelf (u16 gain code)
      {CFilter::kHighShelf, 0, 7, 10000, 60, -60, 0},  // unknown shelf slope
      {CFilter::kLowShelf, 0, 1, 100, 60, 40, 0},      // steep shelf past its root
      {CFilter::kLowShelf, 0, 0, 0, 60, 12, 0},        // shelf at 0 Hz
      {CFilter::kPeaking, 0, 0, 1000, 65535, 12, 0},   // bandwidth index beyond the table
      {CFilter::kPeaking, 0, 0, 0, 0, -20, 0},         // peaking at 0 Hz
      {CFilter::kPeaking, 0, 0, 1000, 60, 6513.5, 0},  // huge gain
      {CFilter::kPeaking, 0, 0, 1000, 60, inf, 0},
      {CFilter::kPeaking, 0, 0, 1000, 60, nan, 0},
      {CFilter::kLowShelf, 0, 0, 1000, 60, -inf, 0},
      {77, 0, 0, 1000, 60, 6, 0},                      // unknown kind: stays zeroed
  };
  for (const Case& c : cases) {
    CFilter f;
    f.SetGraphRect({40, 10, 640, 310});
    if (c.kind == CFilter::kHighPass || c.kind == CFilter::kLowPass) {
      MakeCrossover(f, c.kind, c.family, c.slope, c.freq, c.list);
    } else {
      f.SetKind(c.kind);
      f.SetSlope(c.slope, 0);
      f.SetFreq(c.freq, 0);
      f.SetBandwidthFromSlider(c.bwIndex);
      f.SetGain(c.gain);
      f.SetBypass(0);
    }
    f.SetGraphRect({40, 10, 640, 310});
    for (int k = 0; k < kFreqGridSize; ++k) {
      ASSERT_TRUE(std::isfinite(f.GetResponse()[k])) << c.kind << "/" << c.freq << " k=" << k;
      ASSERT_LE(std::fabs(f.GetResponse()[k]), 400.0);
    }
    EXPECT_FALSE(CStringTable::Text(f.FormatLabel()).empty() && c.kind <= 4);
    (void)f.GetGainCode();
    (void)f.GetQText();
  }
}

TEST_F(FilterResponse, SetBandwidthNaNIsHarmless) {
  CFilter f;
  MakeBand(f, CFilter::kPeaking, 1000, 6.0);
  f.SetBandwidth(std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(f.GetBandwidthIndex(), 0);
  f.SetBandwidth(1e300);
  for (double v : f.GetResponse()) EXPECT_TRUE(std::isfinite(v));
}

}  // namespace
