// The harness itself on the real program: the window shows on the session's
// own display, a grab sees it, a click through the X server reaches it, the
// device's memory can be read while it serves, and everything stops with
// the session.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstring>

#include "e2e/display/DisplaySession.h"

namespace {

using e2e::DisplaySession;

TEST(DisplaySessionTest, ShowsTheWindowAndReadsTheDeviceItStartedWith) {
  if (const std::string why = DisplaySession::SkipReason(); !why.empty()) GTEST_SKIP() << why;
  e2e::SessionOptions options;
  fakedev::DeviceMemory tuning = fakedev::DeviceMemory::Defaults();
  std::memset(tuning.working.data(), 0, fakedev::kNameSize);
  std::memcpy(tuning.working.data(), "HARNESS", 7);
  options.tuning = tuning;
  pid_t pids[3] = {};
  {
    DisplaySession s(options);
    ASSERT_TRUE(s.Start());
    pids[0] = s.AppPid();
    pids[1] = s.DevicePid();
    pids[2] = s.DisplayPid();
    EXPECT_EQ(s.MainWindow().rect.width, 1282);
    EXPECT_EQ(s.MainWindow().rect.height, 732);
    // The start-up reads the working preset's last output block.
    ASSERT_FALSE(s.WaitForDeviceLog(R"(^A2 4/11 p0 .* -> 53 )").empty());
    const e2e::Image shown = s.Grab();
    ASSERT_EQ(shown.width, 1282);
    ASSERT_EQ(shown.height, 732);
    // Not a blank window: the skin is drawn.
    EXPECT_GT(shown.Differences(e2e::Image{shown.width, shown.height,
                                           std::vector<uint8_t>(shown.rgb.size(), 0)}),
              shown.width * shown.height / 2);

    const auto memory = s.DumpDeviceState();
    ASSERT_TRUE(memory.has_value());
    EXPECT_EQ(std::memcmp(memory->working.data(), "HARNESS", 8), 0);
    // Asked twice, it answers twice.
    EXPECT_TRUE(s.DumpDeviceState().has_value());
  }
  for (pid_t pid : pids) ASSERT_GT(pid, 0);
  for (pid_t pid : pids) EXPECT_NE(::kill(pid, 0), 0) << pid << " outlived the session";
}

TEST(DisplaySessionTest, ADeviceRestartKeepsItsPortAndItsLog) {
  if (const std::string why = DisplaySession::SkipReason(); !why.empty()) GTEST_SKIP() << why;
  e2e::SessionOptions options;
  options.startApp = false;
  DisplaySession s(options);
  ASSERT_TRUE(s.Start());
  const int port = s.DevicePort();
  const size_t mark = s.DeviceLogMark();
  ASSERT_GT(mark, 0u);
  EXPECT_EQ(s.StopDevice(), 0);
  ASSERT_TRUE(s.StartDevice());
  EXPECT_EQ(s.DevicePort(), port);
  // The first run's lines stay in front of the second's.
  const std::string log = s.DeviceLog();
  EXPECT_EQ(log.find("listening on"), 0u);
  EXPECT_NE(log.find("stopped\n"), std::string::npos);
  EXPECT_FALSE(s.WaitForDeviceLog("^listening on", mark).empty());
}

}  // namespace
