/*
 * Checks the device frame codec: Make wraps a payload in a 16-byte envelope with a header (kind,
 * preset, type, channel, link), a little-endian length and a checksum. Parse validates a buffer
 * and returns the header plus a pointer and length into that same buffer. FinishFrame fills in the
 * checksum and end byte of a frame built in place.
 */
#include "model/DeviceFrame.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(DeviceFrameTest, MakeAndParseRoundTrip) {
  std::vector<uint8_t> payload(296);
  for (size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<uint8_t>(i * 7);
  frame::Header h{frame::kWrite, 1, 3, 4, 11, 0, 1};
  auto f = frame::Make(h, payload.data(), payload.size());
  // 296 payload bytes plus 16 bytes of framing; the length sits at bytes 12 and 13, low byte
  // first, and byte 11 is written as zero.
  ASSERT_EQ(f.size(), 312u);
  EXPECT_EQ(f[12], 296 & 0xFF);
  EXPECT_EQ(f[13], 296 >> 8);
  EXPECT_EQ(f[11], 0);
  auto p = frame::Parse(f.data(), f.size());
  ASSERT_TRUE(p);
  EXPECT_EQ(p->header.kind, frame::kWrite);
  EXPECT_EQ(p->header.preset, 3);
  EXPECT_EQ(p->header.type, 4);
  EXPECT_EQ(p->header.channel, 11);
  EXPECT_EQ(p->header.link, 1);
  EXPECT_EQ(p->length, 296u);
  EXPECT_EQ(std::vector<uint8_t>(p->payload, p->payload + p->length), payload);
}

TEST(DeviceFrameTest, ParseRejectsDamagedFrames) {
  const uint8_t payload[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  const auto good = frame::Make({}, payload, sizeof payload);
  ASSERT_TRUE(frame::Parse(good.data(), good.size()));
  EXPECT_FALSE(frame::Parse(nullptr, 24));
  EXPECT_FALSE(frame::Parse(good.data(), good.size() - 1));
  // Flipping one bit in any other byte, whether header, payload or trailer, must make Parse fail.
  for (size_t i = 0; i < good.size(); ++i) {
    if (i == 11) continue;  // reserved byte: covered by the checksum only
    auto bad = good;
    bad[i] ^= 0x40;
    EXPECT_FALSE(frame::Parse(bad.data(), bad.size())) << "byte " << i;
  }
  auto huge = good;
  // A declared length of 0xFFFF no longer matches the buffer and is refused.
  huge[12] = 0xFF;
  huge[13] = 0xFF;
  EXPECT_FALSE(frame::Parse(huge.data(), huge.size()));
}

TEST(DeviceFrameTest, MakeRefusesOversizedPayload) {
  std::vector<uint8_t> payload(frame::kMaxPayload + 1);
  EXPECT_TRUE(frame::Make({}, payload.data(), payload.size()).empty());
  // A null payload is refused unless its size is zero, which yields a bare 16-byte frame.
  EXPECT_TRUE(frame::Make({}, nullptr, 8).empty());
  EXPECT_EQ(frame::Make({}, nullptr, 0).size(), 16u);
}

TEST(DeviceFrameTest, FinishFrameWritesChecksumAndEnd) {
  std::vector<uint8_t> f = {0x82, 0x82, 0x82, 0xee, 0xa2, 0x01, 0x00, 0x09, 0x03, 0x00, 0x00, 0x00,
                            0x08, 0x00, 0,    0,    0,    0,    0,    0,    0,    0,    0x00, 0x00};
  ASSERT_TRUE(frame::FinishFrame(f.data(), f.size()));
  // The checksum goes in the second-last byte and the end byte in the last; null buffers and
  // buffers under 16 bytes are refused.
  EXPECT_EQ(f[22], 0xa1);
  EXPECT_EQ(f[23], 0xaa);
  EXPECT_FALSE(frame::FinishFrame(nullptr, 24));
  EXPECT_FALSE(frame::FinishFrame(f.data(), 15));
}

}  // namespace
