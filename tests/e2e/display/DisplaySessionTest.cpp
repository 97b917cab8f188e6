// The harness itself on the real program: the window shows on the session's
// own display, a grab sees it, a click through the X server reaches it, the
// device's memory can be read while it serves, and everything stops with
// the session.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/display/DisplaySession.h"

namespace {

using e2e::DisplaySession;

TEST(DisplaySessionTest, ShowsTheWindowAndReadsTheDeviceItStartedWith) {
  if (const std::string why = DisplaySession::MissingTools(); !why.empty()) GTEST_SKIP() << why;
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

// What of USB a running program holds: its open hidraw nodes and its udev
// monitor sockets (netlink, kobject-uevent), from /proc.
std::vector<std::string> UsbHeld(pid_t pid) {
  namespace fs = std::filesystem;
  const fs::path proc = fs::path("/proc") / std::to_string(pid);
  std::vector<std::string> held;
  std::set<std::string> sockets;
  std::error_code ec;
  for (const auto& fd : fs::directory_iterator(proc / "fd", ec)) {
    const std::string target = fs::read_symlink(fd.path(), ec).string();
    if (target.rfind("/dev/hidraw", 0) == 0 || target.rfind("/dev/usb", 0) == 0) held.push_back(target);
    if (target.rfind("socket:[", 0) == 0) sockets.insert(target.substr(8, target.size() - 9));
  }
  std::istringstream netlink(childproc::ReadText(proc / "net" / "netlink"));
  std::string line;
  std::getline(netlink, line);  // the heading
  while (std::getline(netlink, line)) {
    std::istringstream fields(line);
    std::string sk, eth, rest, inode;
    fields >> sk >> eth;
    while (fields >> rest) inode = rest;
    if (eth == "15" && sockets.count(inode)) held.push_back("udev monitor socket " + inode);
  }
  return held;
}

// scripts/run's demo never reaches a real processor: once it has read its
// demo device it holds no hidraw node and no udev monitor, and it never made
// the HID backend at all. The same run with the program as --hardware starts
// it does make it, so the trace line checked for is the one that tells.
TEST(DisplaySessionTest, TheDemoListsOpensAndWatchesNoUsbDevice) {
  if (const std::string why = DisplaySession::MissingTools(); !why.empty()) GTEST_SKIP() << why;
  for (const bool demo : {true, false}) {
    SCOPED_TRACE(demo ? "demo" : "hardware");
    e2e::SessionOptions options;
    options.demo = demo;
    options.appEnv = {{"TARVEX_TRACE", "link"}};
    DisplaySession s(options);
    ASSERT_TRUE(s.Start());
    ASSERT_FALSE(s.WaitForDeviceLog(R"(^A2 4/11 p0 .* -> 53 )").empty());
    const std::string log = childproc::ReadText(s.AppLogPath());
    const bool hidapi = log.find("link: usb: HID devices through hidapi") != std::string::npos;
    if (demo) {
      EXPECT_EQ(UsbHeld(s.AppPid()), std::vector<std::string>{});
      EXPECT_NE(log.find("link: usb: off"), std::string::npos) << log;
      EXPECT_FALSE(hidapi) << log;
    } else {
      EXPECT_TRUE(hidapi) << log;
    }
  }
}

TEST(DisplaySessionTest, ADeviceRestartKeepsItsPortAndItsLog) {
  if (const std::string why = DisplaySession::MissingTools(); !why.empty()) GTEST_SKIP() << why;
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
