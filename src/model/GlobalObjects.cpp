/*
 * Turns integers into digit text in a chosen radix and reads the steady-clock counter in
 * nanoseconds. ShowElapsedTime takes a difference of two PerfCounter values and divides it by
 * g_PerfFreq to get seconds.
 */
#include "model/GlobalObjects.h"

#include <chrono>
#include <cstdio>

std::string FormatNumberText(int value, int radix) {
  if (radix < 2 || radix > 36) return {};
  // Only decimal shows a sign; other radixes show the 32-bit pattern.
  const bool negative = radix == 10 && value < 0;
  uint32_t magnitude = static_cast<uint32_t>(value);
  // Unsigned negation, so INT_MIN gives magnitude 2147483648 without signed overflow.
  if (negative) magnitude = 0u - magnitude;
  std::string digits;
  do {
    const int d = static_cast<int>(magnitude % static_cast<unsigned>(radix));
    // Digits come least significant first and each is put in front: 255 in radix 16 gives F, then
    // FF, and padding makes 00FF.
    digits.insert(digits.begin(), static_cast<char>(d < 10 ? '0' + d : 'A' + d - 10));
    magnitude /= static_cast<unsigned>(radix);
  } while (magnitude);
  if (negative) digits.insert(digits.begin(), '-');
  if (radix == 16 && digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
  return digits;
}

long long PerfCounter() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

std::string ShowElapsedTime(long long ticks) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "延时(秒)=%f ",
                static_cast<double>(ticks) / static_cast<double>(g_PerfFreq));
  return buf;
}
