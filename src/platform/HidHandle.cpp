#include "platform/HidHandle.h"

#include <algorithm>
#include <cstring>

int HidHandle::NormaliseInputReport(const uint8_t* raw, int rawCount, uint8_t* out, int cap) {
  if (raw == nullptr || out == nullptr || rawCount <= 0 || cap <= 0) return 0;
  int skip = 0;
  // Only a report longer than the data part can carry the id in front.
  if (rawCount > kPayloadSize) skip = 1;
  int n = std::min({rawCount - skip, kPayloadSize, cap});
  if (n <= 0) return 0;
  std::memcpy(out, raw + skip, static_cast<size_t>(n));
  return n;
}

int HidHandle::Read(uint8_t* out, int cap, int timeoutMs) {
  uint8_t raw[kReportSize + 1] = {};
  int n = ReadRaw(raw, kReportSize, timeoutMs);
  if (n <= 0) return n;
  if (n > kReportSize) n = kReportSize;
  return NormaliseInputReport(raw, n, out, cap);
}
