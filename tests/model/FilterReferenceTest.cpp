// Compares the filter curves with standard designs computed independently by
// tests/reference/filter_reference.py (scipy), and, where the curves follow a
// design of the device's own, with the section formulas evaluated here
// directly as complex transfer functions.
#include "model/Filter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "model/Conversions.h"
#include "model/ProcessState.h"

namespace {

struct Table {
  std::vector<double> freq;
  std::map<std::string, std::vector<double>> columns;
};

Table ReadCsv(const std::string& name) {
  Table t;
  std::ifstream in(std::string(TARVEX_SOURCE_DIR) + "/tests/reference/" + name);
  EXPECT_TRUE(in.good()) << name;
  std::string line;
  std::getline(in, line);
  std::vector<std::string> keys;
  {
    std::stringstream ss(line);
    std::string cell;
    std::getline(ss, cell, ',');  // freq
    while (std::getline(ss, cell, ',')) keys.push_back(cell);
  }
  while (std::getline(in, line)) {
    std::stringstream ss(line);
    std::string cell;
    std::getline(ss, cell, ',');
    t.freq.push_back(std::stod(cell));
    for (const auto& k : keys) {
      std::getline(ss, cell, ',');
      t.columns[k].push_back(std::stod(cell));
    }
  }
  return t;
}

// "hp_1000_24" -> kind, corner, dB/oct.
struct Design {
  int kind;
  int corner;
  int slopeDb;
};
Design ParseCrossover(const std::string& key) {
  Design d{};
  char tag[3] = {key[0], key[1], 0};
  d.kind = std::string(tag) == "hp" ? CFilter::kHighPass : CFilter::kLowPass;
  std::sscanf(key.c_str() + 3, "%d_%d", &d.corner, &d.slopeDb);
  return d;
}

void MakeReferenceCrossover(CFilter& f, int kind, int family, int slopeCode, int hz) {
  f.SetIsEqBand(0);
  f.SetKind(kind);
  f.SetFamily(family, 0);
  f.SetSlope(slopeCode, 0);
  f.SetFreq(hz, 0);
}

// Largest difference over the points up to `maxHz` where the reference is
// above `floorDb` (far down the stopband both sides only add rounding noise).
double MaxDiff(const std::array<double, kFreqGridSize>& ours, const std::vector<double>& ref,
               double floorDb, int* where, double maxHz = 1e9) {
  double worst = 0;
  for (int k = 0; k < kFreqGridSize; ++k) {
    if (ref[k] < floorDb || g_FreqGrid[k] > maxHz) continue;
    const double d = std::fabs(ours[k] - ref[k]);
    if (d > worst) {
      worst = d;
      *where = k;
    }
  }
  return worst;
}

class FilterReference : public ::testing::Test {};

TEST_F(FilterReference, GridMatchesScript) {
  const Table t = ReadCsv("butterworth.csv");
  ASSERT_EQ(t.freq.size(), static_cast<size_t>(kFreqGridSize));
  for (int k = 0; k < kFreqGridSize; ++k) EXPECT_DOUBLE_EQ(t.freq[k], g_FreqGrid[k]);
}

// The device's Butterworth sections are the bilinear transform prewarped at the
// corner, as scipy's, but their damping constants are rounded Q values
// (0.70422535 is Q 0.71 instead of 0.7071, 0.38167939 is Q 1.31 instead of
// 1.3066, ...). That moves the curve by at most a few hundredths of a dB near
// the corner; 0.1 dB leaves room for that and nothing more.
TEST_F(FilterReference, ButterworthMatchesScipy) {
  const Table t = ReadCsv("butterworth.csv");
  ASSERT_FALSE(t.columns.empty());
  for (const auto& [key, ref] : t.columns) {
    const Design d = ParseCrossover(key);
    CFilter f;
    MakeReferenceCrossover(f, d.kind, CFilter::kButterworth, d.slopeDb / 6 - 1, d.corner);
    f.ComputeResponse();
    int k = 0;
    EXPECT_LT(MaxDiff(f.GetResponse(), ref, -150, &k), 0.1) << key << " at " << g_FreqGrid[k];
  }
}

// Linkwitz-Riley is drawn from its own rounded constants: 0.70422535211 (Q
// 0.71) for the squared 2nd-order Butterworth and, at 48 dB/oct,
// 0.92592592593 / 0.373134315 (Q 0.54 / 1.34 against 0.5412 / 1.3066).
// 12 and 36 dB/oct use exact values and agree to 1e-5 dB; 24 dB/oct is off by
// 0.07 dB; at 48 dB/oct the two Q 1.34 sections each peak 0.2 dB above Q
// 1.3066 (20 log10(1.34 / 1.3066)), so 0.4 dB at the corner. Tolerance: 0.1 dB,
// and 0.45 dB for 48 dB/oct.
TEST_F(FilterReference, LinkwitzRileyMatchesSquaredButterworth) {
  const Table t = ReadCsv("linkwitz_riley.csv");
  ASSERT_FALSE(t.columns.empty());
  for (const auto& [key, ref] : t.columns) {
    const Design d = ParseCrossover(key);
    CFilter f;
    MakeReferenceCrossover(f, d.kind, CFilter::kLinkwitzRiley, d.slopeDb / 6 - 1, d.corner);
    f.ComputeResponse();
    int k = 0;
    const double tolerance = d.slopeDb == 48 ? 0.45 : 0.1;
    EXPECT_LT(MaxDiff(f.GetResponse(), ref, -150, &k), tolerance) << key << " at " << g_FreqGrid[k];
  }
}

// Bessel low-pass: the device maps slope codes 4..7 to orders 8, 7, 5, 6
// (layouts 7, 6, 4, 5); the graph draws what the device runs, so the code for
// an order goes through that mapping here. The section pairs are given to 4..9
// digits (the 2nd-order one to 10, the 5th- to 7th-order ones to 4, which
// alone costs up to 0.09 dB); orders 2, 3, 4 and 8 are built from the
// delay-normalised prototype prewarped at the corner divided by its -3 dB
// factor, where scipy prewarps at the corner itself. For corners of 100 and
// 1000 Hz the two warpings agree and the whole grid is within 0.1 dB. For an
// 8 kHz corner they part above the corner (the same attenuation lands a few
// hundred hertz apart: 1.2 dB at 20 kHz on a -50 dB slope), so there the
// comparison runs up to the corner. Tolerance 0.15 dB.
TEST_F(FilterReference, BesselLowPassMatchesScipy) {
  const Table t = ReadCsv("bessel_lowpass.csv");
  ASSERT_FALSE(t.columns.empty());
  const std::map<int, int> codeOfOrder = {{2, 1}, {3, 2}, {4, 3}, {5, 6}, {6, 7}, {7, 5}, {8, 4}};
  for (const auto& [key, ref] : t.columns) {
    const Design d = ParseCrossover(key);
    CFilter f;
    MakeReferenceCrossover(f, CFilter::kLowPass, CFilter::kBessel, codeOfOrder.at(d.slopeDb / 6), d.corner);
    f.ComputeResponse();
    int k = 0;
    const double maxHz = d.corner >= 8000 ? d.corner : 1e9;
    EXPECT_LT(MaxDiff(f.GetResponse(), ref, -150, &k, maxHz), 0.15) << key << " at " << g_FreqGrid[k];
  }
}

// The peaking band is the cookbook biquad at the grid point nearest its
// frequency, with Q from the table. The only difference from the script is the
// device's centre-angle constant 6.544985e-05 against 2 pi / 96000 (5e-8
// relative), so the curves agree to a thousandth of a dB.
TEST_F(FilterReference, PeakingMatchesCookbook) {
  const Table t = ReadCsv("peaking.csv");
  ASSERT_FALSE(t.columns.empty());
  for (const auto& [key, ref] : t.columns) {
    int centre = 0, qi = 0;
    double gain = 0;
    std::sscanf(key.c_str(), "pk_%d_%d_%lf", &centre, &qi, &gain);
    const int hz = static_cast<int>(std::lround(g_FreqGrid[centre]));
    ASSERT_EQ(FindNearestFreqIndex(hz), centre) << key;
    CFilter f;
    f.SetFreq(hz, 0);
    f.SetBandwidthFromSlider(qi);
    f.SetGain(gain);
    f.SetBypass(0);
    int k = 0;
    EXPECT_LT(MaxDiff(f.GetResponse(), ref, -150, &k), 1e-3) << key << " at " << g_FreqGrid[k];
  }
}

// --- Designs of the device's own: checked against their section formulas, written
// out here as complex transfer functions.

using cd = std::complex<double>;

cd Biquad(double b0, double b1, double b2, double a0, double a1, double a2, double hz) {
  const cd z1 = std::exp(cd(0, -hz * 6.2831852 / 96000));
  return (b0 + b1 * z1 + b2 * z1 * z1) / (a0 + a1 * z1 + a2 * z1 * z1);
}

// Bessel high-pass, slope code 4 runs layout 6: divisor 1.5554981442, a
// first-order section and three second-order sections.
TEST_F(FilterReference, BesselHighPassFollowsItsSections) {
  for (int corner : {200, 1000, 5000}) {
    CFilter f;
    MakeReferenceCrossover(f, CFilter::kHighPass, CFilter::kBessel, 4, corner);
    const double w0 = corner / 1.5554981442 * 6.544985e-05;
    const double t = std::tan(w0 / 2), c = std::cos(w0), s = std::sin(w0);
    const double d[4] = {0.5937, 0.943396226415, 0.757575757576, 0.4424778761};
    for (int k = 0; k < kFreqGridSize; k += 7) {
      const double hz = g_FreqGrid[k];
      cd h = Biquad(1, -1, 0, d[0] * t + 1, d[0] * t - 1, 0, hz);
      for (int i = 1; i < 4; ++i) {
        const double a = d[i] * s;
        h *= Biquad((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + a, -2 * c, 1 - a, hz);
      }
      EXPECT_NEAR(f.GetResponse()[k], 20 * std::log10(std::abs(h)), 1e-6)
          << corner << " Hz at " << hz;
    }
  }
}

// Odd-order Linkwitz-Riley (18 dB/oct, layout 2): a first-order section with
// damping 1.0 and a second-order one with 0.70422535211.
TEST_F(FilterReference, OddLinkwitzRileyFollowsItsSections) {
  for (int kind : {CFilter::kHighPass, CFilter::kLowPass}) {
    CFilter f;
    MakeReferenceCrossover(f, kind, CFilter::kLinkwitzRiley, 2, 1000);
    const double w0 = 1000 * 6.544985e-05;
    const double t = std::tan(w0 / 2), c = std::cos(w0), a = 0.70422535211 * std::sin(w0);
    for (int k = 0; k < kFreqGridSize; k += 5) {
      const double hz = g_FreqGrid[k];
      cd h;
      if (kind == CFilter::kHighPass)
        h = Biquad(1, -1, 0, t + 1, t - 1, 0, hz) *
            Biquad((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + a, -2 * c, 1 - a, hz);
      else
        h = Biquad(t, t, 0, t + 1, t - 1, 0, hz) *
            Biquad((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + a, -2 * c, 1 - a, hz);
      EXPECT_NEAR(f.GetResponse()[k], 20 * std::log10(std::abs(h)), 1e-6) << kind << " " << hz;
    }
  }
}

}  // namespace
