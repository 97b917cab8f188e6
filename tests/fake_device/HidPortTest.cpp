/*
 * Tests the HID port wrapped around a fake device, driven the way the host drives it. Requests are
 * written as 64-byte reports, and replies are read back report by report with a timeout.
 * ReadReport returns 64 for a report, 0 when the timeout passes with nothing queued, and -1 once
 * the port is closed; the tests rely on all three. Faults, latency, closing from another thread
 * and use from two threads at once are each checked.
 */
#include "engine/HidPort.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "fake_device/TestFrames.h"

namespace fakedev {
namespace {

using test::Pattern;
using test::Read;
using test::ReadSystem;
using test::Write;

// Writes a frame as the host does: 64-byte reports, the last one zero padded.
void WriteFrame(HidPort& port, const Frame& f) {
  // For example, a 312-byte frame becomes five reports: the last one holds 56 frame bytes and 8
  // zeros.
  const auto bytes = EncodeFrame(f);
  for (size_t at = 0; at < bytes.size(); at += 64) {
    uint8_t report[64] = {};
    std::copy(bytes.begin() + at, bytes.begin() + std::min(bytes.size(), at + 64), report);
    ASSERT_TRUE(port.WriteReport(report, sizeof report));
  }
}

// Reads reports until a whole frame is assembled.
std::optional<Frame> ReadFrame(HidPort& port, int timeoutMs = 1000) {
  // A fresh parser on each call: bytes left over from an earlier reply are not carried over, and
  // only the first completed frame is returned.
  FrameParser parser;
  uint8_t report[64];
  for (;;) {
    const int n = port.ReadReport(report, sizeof report, timeoutMs);
    // A timeout (0) and a closed port (-1) both end the wait with no frame.
    if (n <= 0) return std::nullopt;
    auto r = parser.Feed(report, static_cast<size_t>(n));
    if (!r.frames.empty()) return r.frames[0];
  }
}

TEST(HidPort, AnswersInZeroPaddedReportsWithTheFrameAtByteZero) {
  FakeDevice d;
  HidPort port(d);
  WriteFrame(port, ReadSystem(4));
  uint8_t report[64];
  ASSERT_EQ(port.ReadReport(report, sizeof report, 1000), 64);
  EXPECT_EQ(report[0], 0x82);
  EXPECT_EQ(report[3], 0xEE);
  EXPECT_EQ(report[8], 4) << "the command byte the host's firmware reader looks at";
  // The reply's 11-byte payload plus 16 bytes of overhead put the end byte at index 26; every byte
  // after it must be zero padding.
  EXPECT_EQ(report[26], 0xAA);
  for (int i = 27; i < 64; ++i) EXPECT_EQ(report[i], 0) << i;
  EXPECT_EQ(port.ReadReport(report, sizeof report, 10), 0) << "one reply per request";
}

TEST(HidPort, OutputBlockTravelsBothWaysInFiveReports) {
  FakeDevice d;
  HidPort port(d);
  const auto block = Pattern(296, 0x31);
  WriteFrame(port, Write(0, 4, 7, 0, block));
  ASSERT_EQ(ReadFrame(port)->kind, kKindAck);
  WriteFrame(port, Read(0, 4, 7, kStoredMarker));
  // 296 + 16 = 312 bytes of reply are queued at once, as five reports.
  EXPECT_EQ(port.PendingReports(), 5u);
  const auto reply = ReadFrame(port);
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->payload, block);
}

TEST(HidPort, LatencyHoldsTheReplyBack) {
  FakeDevice d;
  d.SetLatency(150);
  HidPort port(d);
  WriteFrame(port, ReadSystem(3));
  uint8_t report[64];
  // With 150 ms of latency, a 50 ms read times out empty.
  EXPECT_EQ(port.ReadReport(report, sizeof report, 50), 0);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(port.ReadReport(report, sizeof report, 1000), 64);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(900));
}

TEST(HidPort, DropMidFrameClosesUntilReopened) {
  FakeDevice d;
  d.SetFault(Fault::DropMidFrame, 1);
  HidPort port(d);
  WriteFrame(port, Read(0, 4, 0, kStoredMarker));  // 312 bytes: half is 156, three reports
  uint8_t report[64];
  int reports = 0;
  int n;
  while ((n = port.ReadReport(report, sizeof report, 200)) == 64) ++reports;
  // Two reports carry 128 bytes, fewer than the 156 the fault lets through, so the third report is
  // the last before the read fails.
  EXPECT_EQ(reports, 3);
  EXPECT_EQ(n, -1);
  EXPECT_FALSE(port.IsOpen());
  EXPECT_FALSE(port.WriteReport(report, sizeof report));
  // Open restores the port, and the device then answers a new request normally.
  port.Open();
  WriteFrame(port, ReadSystem(0xCC));
  EXPECT_EQ(ReadFrame(port)->payload, std::vector<uint8_t>{0});
}

TEST(HidPort, CloseWakesABlockedReader) {
  FakeDevice d;
  HidPort port(d);
  std::atomic<int> result{1};
  std::thread reader([&] {
    uint8_t report[64];
    result = port.ReadReport(report, sizeof report, 10000);
  });
  // Gives the reader time to block before Close; result starts at 1, so a reader that never
  // finished its read would be caught.
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  port.Close();
  reader.join();
  EXPECT_EQ(result.load(), -1);
}

TEST(HidPort, WakeUpReportsGetNoReply) {
  FakeDevice d;
  HidPort port(d);
  uint8_t wake[64];
  // 0x43 0x11 repeated has no sync anywhere, so no frame is found and the device sends nothing
  // back.
  for (int i = 0; i < 64; i += 2) {
    wake[i] = 0x43;
    wake[i + 1] = 0x11;
  }
  for (int i = 0; i < 20; ++i) port.WriteReport(wake, sizeof wake);
  EXPECT_EQ(port.PendingReports(), 0u);
  uint8_t report[64];
  EXPECT_EQ(port.ReadReport(report, sizeof report, 20), 0);
}

TEST(HidPort, WorkerAndTestThreadTogether) {
  FakeDevice d;
  HidPort port(d);
  constexpr int kExchanges = 300;
  std::atomic<int> answered{0};
  std::thread worker([&] {
    for (int i = 0; i < kExchanges; ++i) {
      WriteFrame(port, ReadSystem(3));
      if (ReadFrame(port)) ++answered;
    }
  });
  // Meanwhile the test thread changes the meters and reads device state, so the exchanges run
  // alongside concurrent access; all 300 must still get a reply.
  for (int i = 0; i < 100; ++i) {
    d.SetMeters({static_cast<uint8_t>(i), 0, 0, 0, 0, 0, 0, 0, 0});
    (void)d.Received();
    (void)port.IsOpen();
  }
  worker.join();
  EXPECT_EQ(answered.load(), kExchanges);
}

}  // namespace
}  // namespace fakedev
