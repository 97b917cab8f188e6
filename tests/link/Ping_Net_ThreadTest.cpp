#include "link/Ping_Net_Thread.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "link/LinkFlags.h"
#include "link/LinkTiming.h"
#include "link/Net_Socket.h"
#include "support/core/RecordingSink.h"
#include "link/WindowMessages.h"

using namespace std::chrono;

namespace {

// This thread's sleeps so far.
long VoluntarySwitches() {
  rusage usage{};
  ::getrusage(RUSAGE_THREAD, &usage);
  return usage.ru_nvcsw;
}

// Every test injects the probe and the adapters: nothing here ever sends a
// packet, and the device address is loopback.
class ReachabilityTest : public testing::Test {
 protected:
  void SetUp() override {
    g_DeviceIp.Set("127.0.0.1");
    g_LinkTiming.pingPeriodMs = 5;
    g_LinkTiming.pingCheckSleepMs = 10;
    g_LinkTiming.afterFirmwareSleepMs = 60;
    net_.SetNotify(&sink_);
    net_.SetAdapterSource([this] {
      if (!onSubnet_.load()) return std::vector<AdapterAddress>{{"eth0", "192.168.9.2", "255.255.255.0"}};
      return std::vector<AdapterAddress>{{"lo", "127.0.0.1", "255.0.0.0"}};
    });
    net_.SetProbe([this](const std::string& ip, uint16_t) {
      EXPECT_EQ(ip, "127.0.0.1");
      ++probes_;
      if (probeMs_.load() > 0) std::this_thread::sleep_for(milliseconds(probeMs_.load()));
      return answer_.load();
    });
  }
  void TearDown() override { net_.StopPing(0); }

  RecordingSink sink_;
  CNet_Socket net_;
  std::atomic<bool> onSubnet_{true};
  std::atomic<bool> answer_{true};
  std::atomic<int> probes_{0};
  std::atomic<int> probeMs_{0};
  RunFlag running_;
};

}  // namespace

TEST_F(ReachabilityTest, OffTheSubnetNothingIsProbed) {
  onSubnet_ = false;
  net_.SetReachable(1);
  EXPECT_EQ(net_.CheckReachable(running_), 0);
  EXPECT_EQ(net_.IsReachable(), 0);
  EXPECT_EQ(probes_.load(), 0);
  EXPECT_EQ(sink_.Count(UM_DEVICE_REACHABLE), 0);
}

TEST_F(ReachabilityTest, FirstAnswerNotifiesOnceAndIsNotProbedAgain) {
  EXPECT_EQ(net_.CheckReachable(running_), 1);
  EXPECT_EQ(net_.IsReachable(), 1);
  EXPECT_EQ(sink_.Count(UM_DEVICE_REACHABLE), 1);
  EXPECT_EQ(net_.CheckReachable(running_), 1);
  EXPECT_EQ(probes_.load(), 1);
  EXPECT_EQ(sink_.Count(UM_DEVICE_REACHABLE), 1);
  // Leaving the subnet forgets it; coming back probes again.
  onSubnet_ = false;
  EXPECT_EQ(net_.CheckReachable(running_), 0);
  onSubnet_ = true;
  EXPECT_EQ(net_.CheckReachable(running_), 1);
  EXPECT_EQ(probes_.load(), 2);
  EXPECT_EQ(sink_.Count(UM_DEVICE_REACHABLE), 2);
}

TEST_F(ReachabilityTest, NoAnswerLeavesItUnreachable) {
  answer_ = false;
  EXPECT_EQ(net_.CheckReachable(running_), 0);
  EXPECT_EQ(net_.IsReachable(), 0);
  EXPECT_EQ(sink_.Count(UM_DEVICE_REACHABLE), 0);
}

TEST_F(ReachabilityTest, AfterAFirmwareUpdateItWaitsBeforeNotifying) {
  g_FirmwareDone = 1;
  auto t0 = steady_clock::now();
  EXPECT_EQ(net_.CheckReachable(running_), 1);
  EXPECT_GE(steady_clock::now() - t0, milliseconds(60));
  EXPECT_EQ(g_FirmwareDone.load(), 0);
  EXPECT_EQ(sink_.Count(UM_DEVICE_REACHABLE), 1);
}

TEST_F(ReachabilityTest, AStoppedCheckGivesUpEarly) {
  running_.Stop();
  EXPECT_EQ(net_.CheckReachable(running_), 0);
  EXPECT_EQ(probes_.load(), 0);
}

// Between probes a check sleeps as one wait: a device that is switched off
// must not cost the laptop a wake-up every few milliseconds.
TEST_F(ReachabilityTest, AChecksSleepIsOneWait) {
  onSubnet_ = false;
  g_LinkTiming.pingCheckSleepMs = 300;
  const long before = VoluntarySwitches();
  EXPECT_EQ(net_.CheckReachable(running_), 0);
  EXPECT_LT(VoluntarySwitches() - before, 10);
}

TEST_F(ReachabilityTest, TheThreadNotifiesWhenTheDeviceAnswers) {
  answer_ = false;
  net_.StartPing();
  std::this_thread::sleep_for(milliseconds(60));
  EXPECT_EQ(sink_.Count(UM_DEVICE_REACHABLE), 0);
  answer_ = true;
  EXPECT_TRUE(sink_.WaitFor(UM_DEVICE_REACHABLE, 1, seconds(5)));
  EXPECT_EQ(net_.IsReachable(), 1);
  net_.StopPing(1);
}

TEST_F(ReachabilityTest, StopWaitsForTheCheckButCutsItsSleepShort) {
  g_LinkTiming.pingCheckSleepMs = 5000;
  net_.StartPing();
  // Wait until a check is under way, sleeping its 5 s.
  for (int i = 0; i < 500 && probes_.load() == 0; ++i) std::this_thread::sleep_for(milliseconds(2));
  ASSERT_GT(probes_.load(), 0);
  auto t0 = steady_clock::now();
  net_.StopPing(1);
  EXPECT_LT(steady_clock::now() - t0, milliseconds(1000));
  int after = probes_.load();
  std::this_thread::sleep_for(milliseconds(50));
  EXPECT_EQ(probes_.load(), after);  // no tick after the stop
}

// A check that outlasts many ticks is followed by at most one check at
// once, not by one for every tick that fell due meanwhile; after that the
// ticks keep their period. Asserted on when each check began and ended, so a
// slow machine changes no verdict.
TEST_F(ReachabilityTest, SlowChecksDoNotPileUpTicks) {
  constexpr int kPeriodMs = 5;
  constexpr size_t kChecks = 5;
  answer_ = false;
  g_LinkTiming.pingCheckSleepMs = 0;
  std::mutex m;
  std::condition_variable changed;
  std::vector<steady_clock::time_point> starts, ends;
  bool held = true;
  net_.SetProbe([&](const std::string&, uint16_t) {
    std::unique_lock<std::mutex> lock(m);
    starts.push_back(steady_clock::now());
    changed.notify_all();
    // The first check is held until the test lets it end.
    if (starts.size() == 1) changed.wait(lock, [&] { return !held; });
    ends.push_back(steady_clock::now());
    return false;
  });
  CPing_Net_Thread thread(&net_);
  thread.StartTimer(kPeriodMs);
  {
    std::unique_lock<std::mutex> lock(m);
    ASSERT_TRUE(changed.wait_for(lock, seconds(10), [&] { return !starts.empty(); }));
    // Twenty ticks fall due while it runs.
    const auto heldSince = steady_clock::now();
    changed.wait_until(lock, heldSince + milliseconds(20 * kPeriodMs), [] { return false; });
    held = false;
    changed.notify_all();
    ASSERT_TRUE(changed.wait_for(lock, seconds(10), [&] { return starts.size() >= kChecks; }));
  }
  thread.StopTimer();
  EXPECT_FALSE(thread.IsRunning());
  EXPECT_FALSE(thread.IsBusy());
  {
    std::lock_guard<std::mutex> lock(m);
    ASSERT_FALSE(ends.empty());
    // Only the check right after the held one may begin within a period of
    // its end; every later one waits for its own tick.
    size_t early = 0;
    for (size_t i = 1; i < starts.size(); ++i)
      if (starts[i] < ends[0] + milliseconds(kPeriodMs)) ++early;
    EXPECT_LE(early, 1u);
  }

  // Started again, it checks again under a new timer id.
  const int before = thread.CheckCount();
  size_t probed = 0;
  {
    std::lock_guard<std::mutex> lock(m);
    probed = starts.size();
  }
  const int id = thread.StartTimer(kPeriodMs);
  EXPECT_NE(id, 0);
  EXPECT_EQ(thread.TimerId(), id);
  {
    std::unique_lock<std::mutex> lock(m);
    EXPECT_TRUE(changed.wait_for(lock, seconds(10), [&] { return starts.size() > probed; }));
  }
  thread.Quit();
  EXPECT_GT(thread.CheckCount(), before);
}
