// Pure conversions between engineering values (Hz, dB, Q, delay codes) and
// slider positions or display units. Every function accepts any input:
// out-of-range values are clamped or give a documented fallback.
#pragma once

#include <cstdint>
#include <string>

// Delay codes count samples at 96 kHz: 0 .. 1920 (0 .. 20 ms).
inline constexpr int kDelayCodeMax = 1920;
inline constexpr int kDelaySamplesPerMs = 96;
inline constexpr int kBandwidthIndexMax = 295;

// Slider position of a gain on a +12 .. -12 dB scale of `range` pixels.
int GainToSliderPos(double dB, int range);
double GainToSliderPosExact(double dB, int range);
// Whole dB of a slider position, rounded half away from zero; 0 for a range
// of 0 or less.
double SliderPosToGain(int position, int range);

// Slider position of a frequency; three decades from 20 Hz span 0.912 of the
// range. A frequency of 0 or less gives 0.
int FreqToSliderPos(double hz, int range);
double FreqToSliderPosExact(double hz, int range);
// Frequency of a slider position, 20 .. 40000 Hz; 20 for a range of 0 or less.
int SliderPosToFreq(int position, int range);

// Index 0..240 of the frequency grid point nearest `hz` (ties go up).
int FindNearestFreqIndex(double hz);
// First bandwidth index whose Q is not above `q`; 295 when none.
int QToBandwidthIndex(double q);
// Q of a bandwidth index; indices outside 0..295 are clamped.
double GetQ(int index);
// Bandwidth in octaves of an index (0.05 + 0.01 index), clamped as GetQ.
double BandwidthIndexToOctaves(int index);

// Delay code as milliseconds, centimetres and inches at 346 m/s (the inch
// value of the full 20 ms uses 346.4 m/s). Codes are clamped to 0..1920.
double DelayCodeToMs(int code);
double DelayCodeToCentimetres(int code);
double DelayCodeToInches(int code);

// The next delay code, in the direction of `step`, whose displayed whole
// centimetres (or inches) differ from those of `code` by at least one.
int StepDelayCentimetres(int code, int step);
int StepDelayInches(int code, int step);

// Text of a two-scale delay code: fine steps of 0.021 ms up to 476, then 1 ms.
std::string DelayCodeToText(int code);

// Snaps a compressor ratio code; the result is at most 191.
int SnapRatioCode(int v);

// The mixer source of system block 8 byte 4: 0..5, any other byte is off (6).
int MixerSourceFromByte(uint8_t b);
// Device byte of a mixer source: 0..5 as is, anything else off (255).
uint8_t MixerSourceToByte(int source);
