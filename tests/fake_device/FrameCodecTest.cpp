/*
 * Checks the frame codec against fixed byte vectors in both directions, then probes its edge
 * cases: a checksum that comes out zero, single damaged bytes, truncated and null input, and the
 * payload size limit. Each vector is encoded and compared byte for byte with its hex text. It is
 * then decoded back and compared field by field, so a change to either direction of the codec
 * fails here.
 */
#include "engine/FrameCodec.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace fakedev {
namespace {

// Parses whitespace-separated hex values; reading stops at the first token that is not hex, so a
// typo in a vector silently shortens it instead of failing.
std::vector<uint8_t> Hex(const std::string& text) {
  std::istringstream in(text);
  std::vector<uint8_t> out;
  unsigned v;
  while (in >> std::hex >> v) out.push_back(static_cast<uint8_t>(v));
  return out;
}

struct Vector {
  const char* name;
  Frame frame;
  const char* bytes;
};

// By its name: printed raw, its pointers would put addresses into the test's
// name, which then changes from build to build.
void PrintTo(const Vector& v, std::ostream* os) { *os << v.name; }

Frame Reply(uint8_t kind, uint8_t command, std::vector<uint8_t> payload) {
  Frame f;
  f.kind = kind;
  f.type = 9;
  f.command = command;
  f.payload = std::move(payload);
  return f;
}

class FrameVectors : public ::testing::TestWithParam<Vector> {};

TEST_P(FrameVectors, EncodesAndDecodesExactly) {
  const auto& v = GetParam();
  const auto expected = Hex(v.bytes);
  EXPECT_EQ(EncodeFrame(v.frame), expected);
  const auto decoded = DecodeFrame(expected.data(), expected.size());
  ASSERT_TRUE(decoded.has_value());
  EXPECT_EQ(*decoded, v.frame);
}

INSTANTIATE_TEST_SUITE_P(
    Known, FrameVectors,
    ::testing::Values(
        Vector{"probe", Reply(kKindData, 0xCC, {0}),
               "82 82 82 ee 53 01 00 09 cc 00 00 00 01 00 00 96 aa"},
        Vector{"version",
               Reply(kKindData, 4, {'M', 'P', 'Z', 'W', '-', 'B', 'V', '3', '.', '0', '0'}),
               "82 82 82 ee 53 01 00 09 04 00 00 00 0b 00 4d 50 5a 57 2d 42 56 33 2e 30 30 60 aa"},
        Vector{"firmware_ack", Reply(kKindAck, 0x36, {}),
               "82 82 82 ee 51 01 00 09 36 00 00 00 00 00 6f aa"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FrameCodec, ChecksumOfBytesThatCancelIsZero) {
  Frame f;
  f.kind = 0x01;
  f.address = 0x01;  // kind ^ address = 0, everything else 0
  f.payload = {};
  const auto bytes = EncodeFrame(f);
  ASSERT_EQ(bytes.size(), kFrameOverhead);
  // With an empty payload the frame is exactly kFrameOverhead bytes long: the checksum sits at
  // index 14, just before the end byte at 15.
  EXPECT_EQ(bytes[14], 0);
  EXPECT_EQ(bytes[15], kEndByte);
}

TEST(FrameCodec, RejectsDamagedOrMismatchedInput) {
  Frame f;
  f.payload = {1, 2, 3, 4, 5, 6, 7, 8};
  const auto good = EncodeFrame(f);
  struct Case {
    const char* what;
    size_t index;
    uint8_t value;
  };
  // Each case overwrites one byte of a good frame. The checksum case flips its low bit, so the new
  // value is sure to differ. The payload and length cases leave the checksum stale.
  for (const Case& c : {Case{"sync", 1, 0x83}, Case{"sync end", 3, 0xEF},
                        Case{"checksum", good.size() - 2, static_cast<uint8_t>(good[good.size() - 2] ^ 1)},
                        Case{"end byte", good.size() - 1, 0xAB}, Case{"payload", 15, 0x99},
                        Case{"length", 12, 9}}) {
    auto bad = good;
    bad[c.index] = c.value;
    EXPECT_FALSE(DecodeFrame(bad.data(), bad.size())) << c.what;
  }
  // One byte short: the frame ends without its end byte.
  EXPECT_FALSE(DecodeFrame(good.data(), good.size() - 1)) << "short";
  EXPECT_FALSE(DecodeFrame(nullptr, 0));
}

TEST(FrameCodec, RefusesOversizePayload) {
  Frame f;
  f.payload.assign(kMaxPayload + 1, 0);
  EXPECT_TRUE(EncodeFrame(f).empty());
  // 296 is the block size the output tests move; 296 payload bytes plus 16 bytes of overhead give
  // 312.
  f.payload.assign(296, 0x5A);
  const auto bytes = EncodeFrame(f);
  EXPECT_EQ(bytes.size(), 312u);
  EXPECT_EQ(DecodeFrame(bytes.data(), bytes.size())->payload.size(), 296u);
}

}  // namespace
}  // namespace fakedev
