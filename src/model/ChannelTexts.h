// Display texts that several channel kinds format the same way for the
// parameter report.
#pragma once

#include <string>

#include "model/TextIds.h"

namespace channel_text {

// printf-style formatting into a string.
std::string Format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// The normal / inverted polarity text for polarity 0 / not 0.
TextRef Polarity(int polarity);
// "On" when non-zero, else "OFF".
std::string OnOff(int on);
// The report's two-scale delay: tenths of a ms below code 100, then whole ms
// from 10 ms on ("%0.1fms").
std::string TwoScaleDelay(int code);
// "%d" of code - 80, then "dB".
std::string InputGain(int code);
// "OFF" for 0, else "%0.1fdBu" of code - 120.
std::string NoiseGate(int code);
// "%0.1f" of word x 0.1 - 30.
std::string LevelWord(int word);

}  // namespace channel_text
