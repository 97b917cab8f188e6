/*
 * Formats the parameter report's texts. Device codes are offset or scaled before they are printed.
 */
#include "model/ChannelTexts.h"

#include <cstdarg>
#include <cstdio>
#include <vector>


namespace channel_text {

std::string Format(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  va_list copy;
  va_copy(copy, args);
  // The first pass only measures the length. It uses a copy because args is still needed for the
  // second pass.
  const int n = std::vsnprintf(nullptr, 0, fmt, copy);
  va_end(copy);
  std::string out;
  // A negative result (an encoding error) or an empty output gives an empty string.
  if (n > 0) {
    std::vector<char> buf(static_cast<size_t>(n) + 1);
    std::vsnprintf(buf.data(), buf.size(), fmt, args);
    out.assign(buf.data(), static_cast<size_t>(n));
  }
  va_end(args);
  return out;
}

TextRef Polarity(int polarity) {
  return {polarity ? textid::kPolarityInverted : textid::kPolarityNormal, {}};
}

std::string OnOff(int on) { return on ? "On" : "OFF"; }

std::string TwoScaleDelay(int code) {
  // For example, code 55 gives 5.5ms and code 150 gives 60.0ms.
  const double ms = code < 100 ? code * 0.1 : (code - 100) + 10.0;
  return Format("%0.1fms", ms);
}

std::string InputGain(int code) { return Format("%ddB", code - 80); }

std::string NoiseGate(int code) {
  if (code == 0) return "OFF";
  return Format("%0.1fdBu", static_cast<double>(code - 120));
}

// For example, word 300 gives "0.0".
std::string LevelWord(int word) { return Format("%0.1f", word * 0.1 - 30); }

}  // namespace channel_text
