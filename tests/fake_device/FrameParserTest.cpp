/*
 * Drives the streaming frame parser with encoded frames that are cut into pieces, glued together,
 * wrapped in junk or damaged. Each Feed call should return the frames completed so far plus a
 * count of rejected ones. The parser keeps a partial frame between calls, which Buffered exposes
 * and Reset throws away, so each test builds a fresh parser.
 */
#include "engine/FrameParser.h"

#include <gtest/gtest.h>

namespace fakedev {
namespace {

// Payload byte i is i * 13 truncated to a byte, so neighbouring bytes differ and a payload shifted
// by one would not compare equal.
Frame Sample(uint8_t command, size_t n) {
  Frame f;
  f.kind = kKindRead;
  f.type = 9;
  f.command = command;
  for (size_t i = 0; i < n; ++i) f.payload.push_back(static_cast<uint8_t>(i * 13));
  return f;
}

// Feeds the bytes in chunks of `piece`, the last chunk possibly shorter, and gathers every frame
// returned along the way.
std::vector<Frame> FeedInPieces(FrameParser& p, const std::vector<uint8_t>& bytes, size_t piece) {
  std::vector<Frame> out;
  for (size_t at = 0; at < bytes.size(); at += piece) {
    auto r = p.Feed(bytes.data() + at, std::min(piece, bytes.size() - at));
    out.insert(out.end(), r.frames.begin(), r.frames.end());
  }
  return out;
}

TEST(FrameParser, AssemblesAFrameFromPiecesOfAnySize) {
  const Frame f = Sample(4, 296);
  const auto bytes = EncodeFrame(f);
  // The frame is 312 bytes long: 311 leaves a single trailing byte for a second call, and 400
  // delivers the whole frame in one call.
  for (size_t piece : {1u, 2u, 3u, 7u, 64u, 65u, 311u, 400u}) {
    FrameParser p;
    const auto frames = FeedInPieces(p, bytes, piece);
    ASSERT_EQ(frames.size(), 1u) << "piece " << piece;
    EXPECT_EQ(frames[0], f);
    EXPECT_EQ(p.Buffered(), 0u);
  }
}

TEST(FrameParser, SyncSplitAcrossPiecesStillCounts) {
  const auto bytes = EncodeFrame(Sample(3, 8));
  FrameParser p;
  // Only the first two sync bytes arrive: no frame comes out yet, but the parser must keep them
  // for the next call.
  EXPECT_TRUE(p.Feed(bytes.data(), 2).frames.empty());  // 82 82
  const auto r = p.Feed(bytes.data() + 2, bytes.size() - 2);
  EXPECT_EQ(r.frames.size(), 1u);
}

TEST(FrameParser, GluedFramesAndJunkAroundThem) {
  // The leading junk holds an incomplete sync, two 0x82 bytes instead of three, which must not
  // start a frame; the test also expects the junk not to count as a rejection.
  std::vector<uint8_t> stream = {0x00, 0x43, 0x11, 0x82, 0x82, 0xEE, 0x55};
  const Frame a = Sample(1, 8), b = Sample(2, 16), c = Sample(3, 0);
  for (const Frame* f : {&a, &b, &c}) {
    const auto bytes = EncodeFrame(*f);
    stream.insert(stream.end(), bytes.begin(), bytes.end());
  }
  stream.insert(stream.end(), 40, 0x00);  // report padding after the last frame
  for (size_t piece : {size_t{1}, size_t{5}, size_t{64}, stream.size()}) {
    FrameParser p;
    const auto frames = FeedInPieces(p, stream, piece);
    ASSERT_EQ(frames.size(), 3u) << "piece " << piece;
    EXPECT_EQ(frames[0], a);
    EXPECT_EQ(frames[1], b);
    EXPECT_EQ(frames[2], c);
    EXPECT_EQ(p.RejectedTotal(), 0u);
  }
}

// One frame has a flipped checksum and another a zeroed end byte. Each counts as one rejection,
// and the good frame after them is still found.
TEST(FrameParser, BadFrameIsDroppedAndTheNextOneFound) {
  auto bad = EncodeFrame(Sample(7, 8));
  bad[bad.size() - 2] ^= 0x01;
  auto badEnd = EncodeFrame(Sample(8, 8));
  badEnd.back() = 0x00;
  const auto good = EncodeFrame(Sample(9, 8));
  std::vector<uint8_t> stream = bad;
  stream.insert(stream.end(), badEnd.begin(), badEnd.end());
  stream.insert(stream.end(), good.begin(), good.end());
  FrameParser p;
  const auto r = p.Feed(stream.data(), stream.size());
  ASSERT_EQ(r.frames.size(), 1u);
  EXPECT_EQ(r.frames[0].command, 9);
  EXPECT_EQ(r.rejected, 2u);
}

TEST(FrameParser, HugeDeclaredLengthDoesNotSwallowWhatFollows) {
  // The header has its sync and fields, but its length bytes are 0xFF 0xFF. The parser must reject
  // it rather than wait for 65535 payload bytes, which would swallow the good frame behind it.
  std::vector<uint8_t> stream = {0x82, 0x82, 0x82, 0xEE, 0xA2, 1, 0, 9, 3, 0, 0, 0, 0xFF, 0xFF};
  const auto good = EncodeFrame(Sample(5, 8));
  stream.insert(stream.end(), good.begin(), good.end());
  FrameParser p;
  const auto r = p.Feed(stream.data(), stream.size());
  ASSERT_EQ(r.frames.size(), 1u);
  EXPECT_EQ(r.frames[0].command, 5);
  EXPECT_EQ(r.rejected, 1u);
}

TEST(FrameParser, FrameWhosePayloadHidesASyncIsTakenWhole) {
  Frame f = Sample(6, 12);
  // Sync bytes inside the payload must not restart the search once a header has been accepted.
  f.payload = {0x82, 0x82, 0x82, 0xEE, 0, 0, 0, 0, 0, 0, 0, 0};
  const auto bytes = EncodeFrame(f);
  FrameParser p;
  const auto r = p.Feed(bytes.data(), bytes.size());
  ASSERT_EQ(r.frames.size(), 1u);
  EXPECT_EQ(r.frames[0], f);
}

TEST(FrameParser, ResetForgetsAHalfFrame) {
  const auto bytes = EncodeFrame(Sample(4, 8));
  FrameParser p;
  p.Feed(bytes.data(), 10);
  EXPECT_GT(p.Buffered(), 0u);
  p.Reset();
  // After Reset, the tail of the half frame is junk with no sync, so nothing comes out of it.
  EXPECT_TRUE(p.Feed(bytes.data() + 10, bytes.size() - 10).frames.empty());
  EXPECT_EQ(p.Feed(bytes.data(), bytes.size()).frames.size(), 1u);
}

}  // namespace
}  // namespace fakedev
