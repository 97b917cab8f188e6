/*
 * Checks the pure conversions between device values and slider or display units: gain to a
 * vertical slider position, frequency to a logarithmic horizontal position, bandwidth indices to Q
 * and octaves, delay codes to milliseconds, centimetres, inches and text, and mixer-source bytes.
 * Each function is expected to clamp or return a fixed fallback for zero ranges, NaN, infinities
 * and out-of-range codes. The delay steppers are checked exhaustively against a reference walk
 * that works from the rounded numbers the user sees.
 */
#include "model/Conversions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "model/FreqTables.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(ConversionsTest, GainSliderPositions) {
  // The slider runs from +12 dB at the top to -12 dB at the bottom, so the exact position is
  // range/2 - gain*range/24; at range 240, +6 dB gives 120 - 60 = 60.
  EXPECT_EQ(GainToSliderPos(0, 300), 150);
  EXPECT_EQ(GainToSliderPos(12, 300), 0);
  EXPECT_EQ(GainToSliderPos(-12, 300), 300);
  EXPECT_EQ(GainToSliderPos(0.1, 240), 119);  // 118.5 + 0.5 truncated
  EXPECT_DOUBLE_EQ(GainToSliderPosExact(6, 240), 60.0);
  EXPECT_DOUBLE_EQ(GainToSliderPosExact(-12, 300), 300.0);
}

TEST(ConversionsTest, SliderPositionToWholeDecibels) {
  struct Case {
    int position, range;
    double dB;
  } cases[] = {
      {150, 300, 0},  {0, 300, 12},   {300, 300, -12}, {144, 300, 0},  {156, 300, 0},
      {143, 300, 1},  {157, 300, -1}, {138, 300, 1},   {137, 300, 1},  {162, 300, -1},
      {163, 300, -1}, {75, 300, 6},   {225, 300, -6},  {100, 200, 0},
  };
  // Positions round to whole dB: at range 300 one dB is 12.5 px, so 144 is 0.48 dB above the
  // middle and reads 0, 143 is 0.56 and reads 1, and 137 is 1.04 and still reads 1.
  for (const auto& c : cases)
    EXPECT_EQ(SliderPosToGain(c.position, c.range), c.dB) << c.position << "/" << c.range;
  // Round trip on the whole-dB points of every slider size used.
  for (int range : {120, 200, 240, 300})
    for (int dB = -12; dB <= 12; ++dB)
      EXPECT_EQ(SliderPosToGain(GainToSliderPos(dB, range), range), dB) << range;
}

TEST(ConversionsTest, FrequencySliderPositions) {
  for (int range : {1, 2, 3, 100, 300, 601, 1000}) EXPECT_EQ(FreqToSliderPos(20, range), 0);
  EXPECT_EQ(FreqToSliderPos(19.7, 300), 0);
  // Three decades span 0.912 of (range div 3) x 3.
  EXPECT_EQ(FreqToSliderPos(20000, 300), 273);
  EXPECT_NEAR(FreqToSliderPosExact(20000, 300), 273.6, 1e-9);
  EXPECT_NEAR(FreqToSliderPosExact(200, 301), 91.2, 1e-9);  // 301 div 3 = 100
  EXPECT_EQ(FreqToSliderPos(200, 301), 91);
  // Any position, even one off the slider, must map into 20..40000 Hz.
  for (int range : {100, 300, 640})
    for (int pos = -1000; pos <= 2000; pos += 7) {
      const int f = SliderPosToFreq(pos, range);
      EXPECT_GE(f, 20);
      EXPECT_LE(f, 40000);
    }
  EXPECT_EQ(SliderPosToFreq(0, 300), 20);
  // 20 * 10^(91/91.2) is about 198.99.
  EXPECT_EQ(SliderPosToFreq(91, 300), 198);  // 198.99 truncated
  EXPECT_EQ(SliderPosToFreq(100000, 300), 40000);
}

TEST(ConversionsTest, BadInputsAreGuarded) {
  // Frequency 0, negative or not a number.
  EXPECT_EQ(FreqToSliderPos(0, 300), 0);
  EXPECT_EQ(FreqToSliderPos(-5, 300), 0);
  EXPECT_EQ(FreqToSliderPos(kNaN, 300), 0);
  EXPECT_EQ(FreqToSliderPosExact(0, 300), 0.0);
  // An infinite frequency and a huge gain saturate to the int limits instead of overflowing the
  // cast.
  EXPECT_EQ(FreqToSliderPos(kInf, 300), std::numeric_limits<int>::max());
  // A zero or negative graph size.
  EXPECT_EQ(SliderPosToGain(10, 0), 0.0);
  EXPECT_EQ(SliderPosToGain(10, -3), 0.0);
  EXPECT_EQ(SliderPosToFreq(10, 0), 20);
  EXPECT_EQ(SliderPosToFreq(10, -1), 20);
  EXPECT_EQ(FreqToSliderPos(1000, 0), 0);
  EXPECT_EQ(GainToSliderPos(5, 0), 0);
  EXPECT_EQ(GainToSliderPos(kNaN, 300), 0);
  EXPECT_EQ(GainToSliderPos(1e300, 300), std::numeric_limits<int>::min());
  // Bandwidth indices outside 0..295.
  EXPECT_DOUBLE_EQ(GetQ(296), g_QTable[295]);
  EXPECT_DOUBLE_EQ(GetQ(65535), g_QTable[295]);
  EXPECT_DOUBLE_EQ(GetQ(-1), g_QTable[0]);
  EXPECT_DOUBLE_EQ(BandwidthIndexToOctaves(400), 3.0);
  EXPECT_DOUBLE_EQ(BandwidthIndexToOctaves(-4), 0.05);
  // NaN goes to the last index: 295 for Q and 240 for the frequency grid.
  EXPECT_EQ(QToBandwidthIndex(kNaN), 295);
  EXPECT_EQ(FindNearestFreqIndex(kNaN), 240);
  EXPECT_EQ(FindNearestFreqIndex(-kInf), 0);
  // Delay codes outside 0..1920.
  EXPECT_EQ(StepDelayCentimetres(5000, 1), 1920);
  EXPECT_EQ(StepDelayCentimetres(-7, -1), 0);
  EXPECT_EQ(StepDelayInches(65535, 1), 1920);
  EXPECT_EQ(StepDelayInches(100, 0), 100);
  EXPECT_DOUBLE_EQ(DelayCodeToMs(9999), 20.0);
  EXPECT_DOUBLE_EQ(DelayCodeToMs(-1), 0.0);
}

TEST(ConversionsTest, MixerSourceBytes) {
  for (int b = 0; b <= 255; ++b) {
    // Bytes 0..5 are their own sources and every other byte collapses to 6, which writes back as
    // 255, as does any negative source.
    const int expected = b <= 5 ? b : 6;
    EXPECT_EQ(MixerSourceFromByte(static_cast<uint8_t>(b)), expected) << b;
  }
  EXPECT_EQ(MixerSourceToByte(0), 0);
  EXPECT_EQ(MixerSourceToByte(5), 5);
  EXPECT_EQ(MixerSourceToByte(6), 255);
  EXPECT_EQ(MixerSourceToByte(-1), 255);
}

TEST(ConversionsTest, NearestFrequencyIndex) {
  EXPECT_EQ(FindNearestFreqIndex(19.0), 0);
  EXPECT_EQ(FindNearestFreqIndex(40000), 240);
  EXPECT_EQ(FindNearestFreqIndex(50000), 240);
  EXPECT_EQ(FindNearestFreqIndex(1000), 124);
  EXPECT_EQ(FindNearestFreqIndex(19.9), 0);
  // An exact halfway value rounds up to the higher index.
  EXPECT_EQ(FindNearestFreqIndex(20.125), 1);   // 20.3 is nearer
  // Exactly halfway between two points goes up.
  EXPECT_EQ(FindNearestFreqIndex((g_FreqGrid[124] + g_FreqGrid[125]) / 2), 125);
  // Each grid point must map back to its own index.
  for (int k = 0; k < kFreqGridSize; ++k) EXPECT_EQ(FindNearestFreqIndex(g_FreqGrid[k]), k);
}

TEST(ConversionsTest, QToBandwidthIndex) {
  EXPECT_EQ(QToBandwidthIndex(100), 0);
  EXPECT_EQ(QToBandwidthIndex(0.3), 295);
  EXPECT_EQ(QToBandwidthIndex(1.414), 95);
  EXPECT_EQ(QToBandwidthIndex(2.201), 60);
  // Each Q table entry must invert to its own index.
  for (int i = 0; i < kQTableSize; ++i) EXPECT_EQ(QToBandwidthIndex(g_QTable[i]), i);
}

TEST(ConversionsTest, DelayUnits) {
  struct Case {
    int code;
    double ms, cm, inch;
  } cases[] = {
      {0, 0, 0, 0},
      {96, 1, 34.6, 34.6 * 0.393696},
      {960, 10, 346, 346 * 0.393696},
      {1919, 1919 / 96.0, 0.346 * 1919 / 96.0 * 100, 0.346 * 1919 / 96.0 * 39.3696},
      // The full 20 ms uses 346.4 m/s for inches.
      {1920, 20, 692, 0.3464 * 20 * 39.3696},
  };
  // 96 codes make one millisecond, and 346 m/s gives 34.6 cm per ms; code 1920 is pinned to 20 ms
  // and its inches use 346.4 m/s.
  for (const auto& c : cases) {
    EXPECT_NEAR(DelayCodeToMs(c.code), c.ms, 1e-9) << c.code;
    EXPECT_NEAR(DelayCodeToCentimetres(c.code), c.cm, 1e-9) << c.code;
    EXPECT_NEAR(DelayCodeToInches(c.code), c.inch, 1e-9) << c.code;
  }
}

// What the user sees: whole units, as printed with no decimals.
double Shown(double v) {
  // Rounds through the same %.0f printing, so halfway cases and binary error resolve exactly as
  // the printed value does.
  char text[32];
  std::snprintf(text, sizeof text, "%.0f", v);
  return std::atof(text);
}

// Code 1920 counts as exactly 20 ms, and any other code as n/96 ms.
double ShownCm(int n) { return Shown(0.346 * (n == 1920 ? 20.0 : n / 96.0) * 100); }
double ShownInch(int n) {
  // Inches switch to 346.4 m/s only at code 1920, matching DelayCodeToInches.
  return Shown((n == 1920 ? 0.3464 : 0.346) * (n == 1920 ? 20.0 : n / 96.0) * 39.3696);
}

// Reference walk: the first code in the step's direction whose shown
// distance moved by a whole unit, else the last code tried before a limit.
template <typename F>
int ReferenceWalk(int code, int step, F shown, bool* hitLimit) {
  *hitLimit = false;
  const double d0 = shown(code);
  int n = code + step;
  for (;;) {
    // Returns at the first code whose shown value moved by a whole unit in the step's direction.
    if (step > 0 ? shown(n) - d0 >= 1 : shown(n) - d0 <= -1) return n;
    // Stops before stepping onto 1920 or below 0 and flags that the limit ended the walk, so the
    // caller skips the whole-unit check.
    if (n + step >= 1920 || n + step < 0) {
      *hitLimit = true;
      return n;
    }
    n += step;
  }
}

TEST(ConversionsTest, StepDelayCentimetresFullSweep) {
  EXPECT_EQ(StepDelayCentimetres(1920, 1), 1920);
  EXPECT_EQ(StepDelayCentimetres(0, -1), 0);
  // One code is about 0.36 cm: code 1 still shows 0 cm, while code 2 is 0.72 cm and shows 1.
  EXPECT_EQ(StepDelayCentimetres(0, 1), 2);
  for (int code = 0; code <= 1920; ++code)
    for (int step : {1, -1}) {
      if ((step > 0 && code == 1920) || (step < 0 && code == 0)) continue;
      bool limit = false;
      const int expected = ReferenceWalk(code, step, ShownCm, &limit);
      const int got = StepDelayCentimetres(code, step);
      EXPECT_EQ(got, expected) << code << " step " << step;
      // Each step must move at least one code in its direction, or a sweep could stall.
      EXPECT_TRUE(step > 0 ? got > code : got < code) << code << " step " << step;
      if (!limit) {
        EXPECT_GE(std::fabs(ShownCm(got) - ShownCm(code)), 1) << code;
      }
    }
  // Stepping through the whole range moves the display every time.
  for (int step : {1, -1}) {
    int code = step > 0 ? 0 : 1920, steps = 0;
    while (step > 0 ? code < 1920 : code > 0) {
      code = StepDelayCentimetres(code, step);
      // Needing 1921 steps for 1920 codes would mean some step failed to move.
      ASSERT_LT(++steps, 1921);
    }
    // The display runs from 0 to 692 cm, so about one step per centimetre.
    EXPECT_GE(steps, 690);
    EXPECT_LE(steps, 693);
  }
}

TEST(ConversionsTest, StepDelayInchesFullSweep) {
  EXPECT_EQ(StepDelayInches(1920, 1), 1920);
  EXPECT_EQ(StepDelayInches(0, -1), 0);
  for (int code = 0; code <= 1920; ++code)
    for (int step : {1, -1}) {
      if ((step > 0 && code == 1920) || (step < 0 && code == 0)) continue;
      const int got = StepDelayInches(code, step);
      // The walk, and then the code of the shown inches at 346.4 m/s.
      const double d0 = ShownInch(code);
      int n = code + step;
      while (!(step > 0 ? ShownInch(n) - d0 >= 1 : ShownInch(n) - d0 <= -1)) {
        n += step;
        if (n >= 1920 || n < 0) break;
      }
      int expected;
      if (n >= 1920) {
        expected = 1920;
      } else if (n <= 0) {
        expected = 0;
      } else {
        // The shown inch count is turned back into the code for that distance at 346.4 m/s,
        // rounded to nearest, and 20 ms or more is pinned to 1920.
        const double t = 1000 * (ShownInch(n) / 39.3696) / 346.4;
        expected = t >= 20 ? 1920 : static_cast<int>(t * 96 + 0.5);
      }
      EXPECT_EQ(got, expected) << code << " step " << step;
      EXPECT_TRUE(step > 0 ? got > code : got < code) << code << " step " << step;
    }
  EXPECT_EQ(StepDelayInches(0, 1), 7);  // 1 inch = 0.0254 m at 346.4 m/s = 7.04 samples
  for (int step : {1, -1}) {
    int code = step > 0 ? 0 : 1920, steps = 0;
    while (step > 0 ? code < 1920 : code > 0) {
      code = StepDelayInches(code, step);
      ASSERT_LT(++steps, 1921);
    }
    // About one step per shown inch across the whole range.
    EXPECT_GE(steps, 270);
    EXPECT_LE(steps, 274);
  }
}

TEST(ConversionsTest, DelayTextAndRatioSnap) {
  // Codes up to 476 advance 0.021 ms each and show three decimals (100 is 2.100, 476 is 9.996);
  // from 477 the text has one decimal.
  EXPECT_EQ(DelayCodeToText(0), "0.000ms");
  EXPECT_EQ(DelayCodeToText(100), "2.100ms");
  EXPECT_EQ(DelayCodeToText(476), "9.996ms");
  EXPECT_EQ(DelayCodeToText(477), "11.0ms");
  // 5, 11, 16 and 21 are kept, 12 snaps up to 16 and 23 to 26, and anything above 191 clamps to
  // 191.
  EXPECT_EQ(SnapRatioCode(5), 5);
  EXPECT_EQ(SnapRatioCode(11), 11);
  EXPECT_EQ(SnapRatioCode(12), 16);
  EXPECT_EQ(SnapRatioCode(16), 16);
  EXPECT_EQ(SnapRatioCode(21), 21);
  EXPECT_EQ(SnapRatioCode(23), 26);
  EXPECT_EQ(SnapRatioCode(250), 191);
}

}  // namespace
