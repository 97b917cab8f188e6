#include "model/Conversions.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "model/FreqTables.h"

namespace {

// Truncates towards zero without leaving int's range (NaN gives 0).
int TruncToInt(double v) {
  if (std::isnan(v)) return 0;
  constexpr double lo = std::numeric_limits<int>::min();
  constexpr double hi = std::numeric_limits<int>::max();
  return static_cast<int>(std::clamp(v, lo, hi));
}

int ClampCode(int code) { return std::clamp(code, 0, kDelayCodeMax); }

// Milliseconds of a delay code; the last code is exactly 20 ms.
double CodeMs(int n) { return n >= kDelayCodeMax ? 20.0 : n / static_cast<double>(kDelaySamplesPerMs); }

// A distance as the user sees it: no decimals, read back as a number.
double Displayed(double v) {
  char text[64];
  std::snprintf(text, sizeof text, "%0.0f", v);
  return std::strtod(text, nullptr);
}

constexpr double kSpeedMPerMs = 0.346;       // 331 + 0.6 x 25 m/s
constexpr double kSpeedFullMPerMs = 0.3464;  // 331.4 + 0.6 x 25 m/s
constexpr double kInchesPerMetre = 3.2808 * 12;

double Centimetres(int n) { return kSpeedMPerMs * CodeMs(n) * 100; }
double Inches(int n) {
  const double speed = n >= kDelayCodeMax ? kSpeedFullMPerMs : kSpeedMPerMs;
  return speed * CodeMs(n) * kInchesPerMetre;
}

struct Walk {
  int n;          // where the walk stopped, clamped to the range
  double t;       // milliseconds of the last code evaluated
  double shown;   // displayed distance of the last code evaluated
};

// Walks from `code` in the direction of `step` until the displayed distance
// has moved by a whole unit, or a limit is reached.
template <typename Distance>
Walk WalkDelay(int code, int step, Distance distance) {
  const double d0 = Displayed(distance(code));
  int n = code + step;
  for (;;) {
    const double t = CodeMs(n);
    const double d = Displayed(distance(n));
    const bool moved = step > 0 ? d - d0 >= 1 : d - d0 <= -1;
    if (moved) return {n, t, d};
    n += step;
    if (n >= kDelayCodeMax) return {kDelayCodeMax, t, d};
    if (n < 0) return {0, t, d};
  }
}

int CodeOfMs(double t) {
  return t >= 20.0 ? kDelayCodeMax : ClampCode(TruncToInt(t * kDelaySamplesPerMs + 0.5));
}

}  // namespace

int GainToSliderPos(double dB, int range) { return TruncToInt(range / 24.0 * (12 - dB) + 0.5); }

double GainToSliderPosExact(double dB, int range) { return range / 24.0 * (12 - dB); }

double SliderPosToGain(int position, int range) {
  if (range <= 0) return 0.0;
  const double x = 12 - position * 24.0 / range;
  return x > 0 ? static_cast<double>(TruncToInt(x + 0.5)) : static_cast<double>(TruncToInt(x - 0.5));
}

double FreqToSliderPosExact(double hz, int range) {
  if (!(hz > 0)) return 0.0;
  return std::log10(hz / 20) * (range / 3) * 0.912;
}

int FreqToSliderPos(double hz, int range) { return TruncToInt(FreqToSliderPosExact(hz, range)); }

int SliderPosToFreq(int position, int range) {
  if (range <= 0) return 20;
  const double f = 20 * std::pow(10.0, position / (range * 0.912 / 3.0));
  return TruncToInt(std::clamp(f, 20.0, 40000.0));
}

int FindNearestFreqIndex(double hz) {
  for (int k = 0; k < kFreqGridSize; ++k) {
    if (g_FreqGrid[k] >= hz) {
      if (k == 0) return 0;
      const double d1 = hz - g_FreqGrid[k - 1];
      const double d2 = g_FreqGrid[k] - hz;
      return d1 < d2 ? k - 1 : k;
    }
  }
  return kFreqGridSize - 1;
}

int QToBandwidthIndex(double q) {
  for (int i = 0; i < kQTableSize; ++i)
    if (g_QTable[i] <= q) return i;
  return kBandwidthIndexMax;
}

double GetQ(int index) { return g_QTable[std::clamp(index, 0, kBandwidthIndexMax)]; }

double BandwidthIndexToOctaves(int index) {
  return 0.05 + 0.01 * std::clamp(index, 0, kBandwidthIndexMax);
}

double DelayCodeToMs(int code) { return CodeMs(ClampCode(code)); }
double DelayCodeToCentimetres(int code) { return Centimetres(ClampCode(code)); }
double DelayCodeToInches(int code) { return Inches(ClampCode(code)); }

int StepDelayCentimetres(int code, int step) {
  code = ClampCode(code);
  if (step == 0) return code;
  step = step > 0 ? 1 : -1;
  if ((step > 0 && code == kDelayCodeMax) || (step < 0 && code == 0)) return code;
  return CodeOfMs(WalkDelay(code, step, Centimetres).t);
}

int StepDelayInches(int code, int step) {
  code = ClampCode(code);
  if (step == 0) return code;
  step = step > 0 ? 1 : -1;
  if ((step > 0 && code == kDelayCodeMax) || (step < 0 && code == 0)) return code;
  const Walk w = WalkDelay(code, step, Inches);
  if (w.n <= 0 || w.n >= kDelayCodeMax) return w.n;
  // Inside the range the code is that of the whole-inch distance shown.
  const double metres = w.shown / 39.3696;
  return CodeOfMs(1000 * metres / 346.4);
}

std::string DelayCodeToText(int code) {
  const double ms = code <= 476 ? code * 0.021 : code - 466.0;
  char text[64];
  std::snprintf(text, sizeof text, ms >= 10 ? "%0.1fms" : "%0.3fms", ms);
  return text;
}

int SnapRatioCode(int v) {
  if (v > 11 && (v - 1) % 10 != 0 && (v - 1) % 10 != 5) v = (v / 10) * 10 + 6;
  return std::min(v, 191);
}

int MixerSourceFromByte(uint8_t b) { return b <= 5 ? b : 6; }

uint8_t MixerSourceToByte(int source) {
  return source >= 0 && source <= 5 ? static_cast<uint8_t>(source) : 255;
}
