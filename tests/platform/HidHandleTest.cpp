/*
 * Checks that HidHandle turns raw input reports into frame bytes that start at byte zero. It
 * covers NormaliseInputReport directly, with and without a leading report id 0, short reports and
 * small buffers. It then goes through Read on ScriptedHandle, whose ReadRaw hands out queued raw
 * reports one per call.
 */
#include "platform/HidHandle.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Hands out one prepared raw report per read.
class ScriptedHandle : public HidHandle {
 public:
  std::vector<std::vector<uint8_t>> raws;
  bool Write(const uint8_t*) override { return true; }
  void Purge() override {}
  void Cancel() override {}

 protected:
  // The time-out argument is ignored. An empty queue returns 0, which Read passes on as a time-out
  // (the last Read below).
  int ReadRaw(uint8_t* buf, int cap, int) override {
    if (raws.empty()) return 0;
    auto r = raws.front();
    raws.erase(raws.begin());
    // A report longer than cap is cut to cap bytes.
    int n = std::min<int>(cap, static_cast<int>(r.size()));
    std::copy(r.begin(), r.begin() + n, buf);
    return n;
  }
};

// The bytes count up from first and wrap modulo 256, so Pattern(64, 0x82) ends with 0xC1 (0x82 +
// 63).
std::vector<uint8_t> Pattern(int n, uint8_t first) {
  std::vector<uint8_t> v(n);
  for (int i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(first + i);
  return v;
}

}  // namespace

TEST(HidHandle, NormalisesReportsWithAndWithoutTheId) {
  struct Case {
    std::vector<uint8_t> raw;
    int cap;
    int wantCount;
    uint8_t wantFirst;
  };
  auto bare = Pattern(64, 0x82);                 // hidraw: frame bytes only
  // withId is 65 bytes: id 0 followed by the same 64 bytes as bare. It must normalise to 64 bytes
  // starting at 0x82, which shows the id is dropped.
  std::vector<uint8_t> withId(1, 0);            // report id 0 in front
  auto rest = Pattern(64, 0x82);
  withId.insert(withId.end(), rest.begin(), rest.end());
  const Case cases[] = {
      {bare, 64, 64, 0x82},
      {withId, 64, 64, 0x82},
      {Pattern(10, 0x82), 64, 10, 0x82},  // a short report is kept as it is
      {bare, 16, 16, 0x82},               // never beyond the caller's buffer
      {{}, 64, 0, 0},
  };
  for (const auto& c : cases) {
    uint8_t out[80] = {};
    int n = HidHandle::NormaliseInputReport(c.raw.data(), static_cast<int>(c.raw.size()), out, c.cap);
    EXPECT_EQ(n, c.wantCount);
    if (n > 0) {
      EXPECT_EQ(out[0], c.wantFirst);
    }
    // Checking the last byte shows the 64 bytes were not shifted by one.
    if (n == 64) {
      EXPECT_EQ(out[63], static_cast<uint8_t>(0x82 + 63));
    }
  }
  EXPECT_EQ(HidHandle::NormaliseInputReport(nullptr, 64, nullptr, 64), 0);
}

TEST(HidHandle, ReadGivesFrameBytesFromByteZero) {
  ScriptedHandle h;
  // Only bytes 0 and 1 are set to id and frame start. The checks look at out[0] alone.
  auto withId = Pattern(65, 0);
  withId[0] = 0;
  withId[1] = 0x82;
  h.raws = {Pattern(64, 0x82), withId};
  uint8_t out[64] = {};
  EXPECT_EQ(h.Read(out, 64, 10), 64);
  EXPECT_EQ(out[0], 0x82);
  EXPECT_EQ(h.Read(out, 64, 10), 64);
  EXPECT_EQ(out[0], 0x82);
  EXPECT_EQ(h.Read(out, 64, 10), 0);  // nothing more: time-out
}
