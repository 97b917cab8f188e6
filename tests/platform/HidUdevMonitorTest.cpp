/*
 * Tests HidUdevMonitor. Diff compares an old and a new device list and reports removals first,
 * then arrivals. The monitor built with forcePolling calls the given list function every period
 * and passes each change to its callback. Destroying the monitor must also end quickly, even with
 * a long period.
 */
#include "platform/HidUdevMonitor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

HidDeviceInfo Dev(const std::string& path, uint16_t version = 0x0200) {
  return {path, 0x0483, 0x5750, version};
}

}  // namespace

TEST(HidUdevMonitor, DiffReportsRemovalsThenArrivals) {
  // hidraw0 is only in the old list and hidraw2 only in the new one, so there is one removal then
  // one arrival. hidraw1 is in both and yields nothing.
  auto n = HidUdevMonitor::Diff({Dev("/dev/hidraw0"), Dev("/dev/hidraw1")},
                                {Dev("/dev/hidraw1"), Dev("/dev/hidraw2", 0x0100)});
  ASSERT_EQ(n.size(), 2u);
  EXPECT_EQ(n[0].kind, HidNotice::Kind::kRemoval);
  EXPECT_EQ(n[0].device.path, "/dev/hidraw0");
  EXPECT_EQ(n[1].kind, HidNotice::Kind::kArrival);
  EXPECT_EQ(n[1].device.path, "/dev/hidraw2");
  EXPECT_EQ(n[1].device.releaseNumber, 0x0100);
  // Identical lists give no notices.
  EXPECT_TRUE(HidUdevMonitor::Diff({Dev("/a")}, {Dev("/a")}).empty());
}

TEST(HidUdevMonitor, PollingFallbackReportsChanges) {
  std::mutex m;
  std::condition_variable cv;
  std::vector<HidDeviceInfo> present = {Dev("/dev/hidraw0")};
  std::vector<HidNotice> heard;
  {
    HidUdevMonitor monitor(
        [&](const HidNotice& n) {
          std::lock_guard lock(m);
          heard.push_back(n);
          cv.notify_all();
        },
        [&] {
          std::lock_guard lock(m);
          return present;
        },
        5, /*forcePolling=*/true);
    EXPECT_FALSE(monitor.UsingUdev());
    {
      std::lock_guard lock(m);
      present.push_back(Dev("/dev/hidraw1"));
    }
    // wait_for releases m while it waits, so the monitor's list function and callback can take it.
    // The lock is held again when the wait returns, so the erase below is guarded.
    std::unique_lock lock(m);
    ASSERT_TRUE(cv.wait_for(lock, std::chrono::seconds(5), [&] { return heard.size() >= 1; }));
    present.erase(present.begin());
    ASSERT_TRUE(cv.wait_for(lock, std::chrono::seconds(5), [&] { return heard.size() >= 2; }));
  }
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[0].kind, HidNotice::Kind::kArrival);
  EXPECT_EQ(heard[0].device.path, "/dev/hidraw1");
  EXPECT_EQ(heard[1].kind, HidNotice::Kind::kRemoval);
  EXPECT_EQ(heard[1].device.path, "/dev/hidraw0");
}

TEST(HidUdevMonitor, StopsPromptlyEvenWithALongPeriod) {
  auto t0 = std::chrono::steady_clock::now();
  {
    // The period is 60000 here, yet destruction must not wait out a period; the test allows two
    // seconds.
    HidUdevMonitor monitor([](const HidNotice&) {}, [] { return std::vector<HidDeviceInfo>{}; },
                           60000, true);
  }
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(2));
}
