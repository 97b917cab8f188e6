/*
 * Tests CSendData, which holds one frame and hands it out in reports of kReportSize bytes. Each
 * report has a zero at byte 0 and up to 64 payload bytes, padded with zeros. NextChunk advances
 * the position and returns false, without writing, once no bytes remain. Rewind lets the same
 * frame be sent again. While g_LinkState is 1, pending, done and end return the stored flags; at 0
 * they follow the bytes still unsent.
 */
#include "model/SendData.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "model/ProcessState.h"

namespace {

// Each byte holds its 1-based position, wrapping past 255, so a report shows which offset it came
// from.
std::vector<uint8_t> Frame(int n) {
  std::vector<uint8_t> f(static_cast<size_t>(n));
  std::iota(f.begin(), f.end(), uint8_t{1});
  return f;
}

class SendDataTest : public ::testing::Test {};

TEST_F(SendDataTest, FreshRecord) {
  CSendData r;
  EXPECT_EQ(r.GetData(), nullptr);
  EXPECT_EQ(r.GetSize(), 0);
  EXPECT_EQ(r.GetRetries(), 0);
  g_LinkState = 1;
  // With g_LinkState at 1, a fresh record reports pending.
  EXPECT_EQ(r.GetPending(), 1);
  EXPECT_EQ(r.GetTag(), 0);
  EXPECT_EQ(r.GetProgressFlag(), 0);
  EXPECT_EQ(r.GetRetryMark(), 0);
  EXPECT_EQ(r.GetShowProgress(), 0);
  EXPECT_EQ(r.GetProgress(), 0);
  EXPECT_EQ(r.GetPosition(), 0);
  uint8_t report[kReportSize] = {0x55};
  // With no data, NextChunk fails and does not touch the report.
  EXPECT_FALSE(r.NextChunk(report));
  EXPECT_EQ(report[0], 0x55);
}

TEST_F(SendDataTest, ShortFrameIsOneZeroPaddedReport) {
  CSendData r;
  r.SetData(Frame(24));
  uint8_t report[kReportSize];
  std::fill(std::begin(report), std::end(report), 0xEE);
  ASSERT_TRUE(r.NextChunk(report));
  EXPECT_EQ(report[0], 0);
  for (int i = 1; i <= 24; ++i) EXPECT_EQ(report[i], i);
  for (int i = 25; i < kReportSize; ++i) EXPECT_EQ(report[i], 0);
  report[1] = 0x77;
  // Once the frame is used up, the report is left unwritten.
  EXPECT_FALSE(r.NextChunk(report));
  EXPECT_EQ(report[1], 0x77);
}

TEST_F(SendDataTest, OutputBlockFrameIsFiveReportsAndRewinds) {
  CSendData r;
  r.SetData(Frame(312));
  for (int pass = 0; pass < 2; ++pass) {
    uint8_t report[kReportSize];
    int reports = 0, sent = 0;
    while (r.NextChunk(report)) {
      ++reports;
      // 312 bytes give four full reports of 64 and a fifth of 56 followed by 8 zeros.
      const int n = std::min(64, 312 - sent);
      for (int i = 0; i < n; ++i) EXPECT_EQ(report[1 + i], static_cast<uint8_t>(sent + i + 1));
      for (int i = n; i < 64; ++i) EXPECT_EQ(report[1 + i], 0);
      sent += n;
    }
    EXPECT_EQ(reports, 5);
    EXPECT_EQ(sent, 312);
    EXPECT_EQ(r.GetPosition(), 312);
    // Rewind sets the position back, so the second pass sends the same five reports.
    r.Rewind();
  }
}

TEST_F(SendDataTest, SizeNeverExceedsTheFrame) {
  CSendData r;
  r.SetData(Frame(24));
  // The size is clamped to 0 through the frame length: 1000 gives 24 and -5 gives 0.
  r.SetSize(1000);
  EXPECT_EQ(r.GetSize(), 24);
  r.SetSize(-5);
  EXPECT_EQ(r.GetSize(), 0);
  r.SetSize(10);
  uint8_t report[kReportSize];
  ASSERT_TRUE(r.NextChunk(report));
  EXPECT_EQ(report[10], 10);
  // Only the first 10 bytes go out, and the rest of the report is zero.
  EXPECT_EQ(report[11], 0);
  EXPECT_FALSE(r.NextChunk(nullptr));
}

TEST_F(SendDataTest, FlagsDependOnTheLinkState) {
  CSendData r;
  r.SetData(Frame(100));
  r.SetDoneMessage(1);
  r.SetEndMessage(1);
  r.SetPending(0);

  g_LinkState = 1;
  EXPECT_EQ(r.GetPending(), 0);
  EXPECT_EQ(r.GetDoneMessage(), 1);
  EXPECT_EQ(r.GetEndMessage(), 1);

  g_LinkState = 0;
  // At link state 0 the flags come from progress: 100 bytes remain, so pending is set and done and
  // end are clear until the last report.
  EXPECT_EQ(r.GetPending(), 1);  // bytes remain
  EXPECT_EQ(r.GetDoneMessage(), 0);
  EXPECT_EQ(r.GetEndMessage(), 0);
  uint8_t report[kReportSize];
  while (r.NextChunk(report)) {
  }
  EXPECT_EQ(r.GetPending(), 0);
  EXPECT_EQ(r.GetDoneMessage(), 1);
  EXPECT_EQ(r.GetEndMessage(), 1);
}

TEST_F(SendDataTest, Setters) {
  CSendData r;
  r.SetRetries(3);
  r.SetProgress(17);
  r.SetShowProgress(1);
  r.SetTag(0x36);
  r.SetProgressFlag(1);
  r.SetRetryMark(1);
  r.SetImmediate(1);
  EXPECT_EQ(r.GetRetries(), 3);
  EXPECT_EQ(r.GetProgress(), 17);
  EXPECT_EQ(r.GetShowProgress(), 1);
  EXPECT_EQ(r.GetTag(), 0x36);
  EXPECT_EQ(r.GetProgressFlag(), 1);
  EXPECT_EQ(r.GetRetryMark(), 1);
  EXPECT_EQ(r.GetImmediate(), 1);
}

}  // namespace
