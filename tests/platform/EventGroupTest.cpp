#include "platform/EventGroup.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <latch>
#include <thread>
#include <vector>

using namespace std::chrono;

TEST(EventGroup, TimesOutWhenNothingIsSet) {
  EventGroup events(4);
  auto t0 = steady_clock::now();
  EXPECT_EQ(events.WaitAny(30), EventGroup::kTimeout);
  EXPECT_GE(steady_clock::now() - t0, milliseconds(25));
}

TEST(EventGroup, LowestSetIndexWinsAndStaysSet) {
  EventGroup events(4);
  events.Set(3);
  events.Set(1);
  EXPECT_EQ(events.WaitAny(0), 1);
  // Manual reset: waiting does not consume the event.
  EXPECT_EQ(events.WaitAny(0), 1);
  events.Reset(1);
  EXPECT_EQ(events.WaitAny(0), 3);
  events.ResetAll();
  EXPECT_EQ(events.WaitAny(0), EventGroup::kTimeout);
}

TEST(EventGroup, WakesAWaiterOnAnotherThread) {
  // The waiter's time-out is far beyond any scheduling delay, so only the
  // Set can end its wait early; a lost wake-up shows as a wait that ran to
  // the time-out.
  constexpr int kWaitMs = 60000;
  EventGroup events(4);
  int got = -2;
  auto t0 = steady_clock::now();
  std::thread waiter([&] { got = events.WaitAny(kWaitMs); });
  // Most often the waiter is asleep by now; when it is not, it finds the
  // event already set, which must answer the same.
  std::this_thread::sleep_for(milliseconds(20));
  events.Set(2);
  waiter.join();
  EXPECT_EQ(got, 2);
  EXPECT_LT(steady_clock::now() - t0, milliseconds(kWaitMs / 2));
}

TEST(EventGroup, SingleWaitAndBadIndices) {
  EventGroup events(2);
  events.Set(7);
  events.Set(-1);
  EXPECT_FALSE(events.IsSet(7));
  EXPECT_EQ(events.WaitAny(0), EventGroup::kTimeout);
  EXPECT_FALSE(events.Wait(0, 10));
  events.Set(0);
  EXPECT_TRUE(events.Wait(0, 10));
  EXPECT_FALSE(events.Wait(5, 0));
}

TEST(EventGroup, ManyThreadsSettingAndResetting) {
  // Waiters sleep for ever while one thread sets and resets the events under
  // them; the last Set stays. Each waiter waits at least once, so each must
  // be woken, only with valid indices, and none may hang (ctest's time-out),
  // however the threads happen to be scheduled.
  constexpr int kWaiters = 3;
  EventGroup events(4);
  std::atomic<bool> stop{false};
  std::latch started(kWaiters + 1);
  std::vector<int> wakes(kWaiters, 0);
  std::vector<int> badIndices(kWaiters, 0);
  std::vector<std::thread> waiters;
  for (int w = 0; w < kWaiters; ++w) {
    waiters.emplace_back([&, w] {
      started.count_down();
      do {
        int r = events.WaitAny(-1);
        if (r >= 0 && r < events.Count()) {
          ++wakes[w];
        } else {
          ++badIndices[w];
        }
      } while (!stop.load());
    });
  }
  std::thread setter([&] {
    started.arrive_and_wait();
    for (int i = 0; i < 2000; ++i) {
      events.Set(i % 4);
      events.Reset((i + 1) % 4);
    }
    events.ResetAll();
    stop = true;
    events.Set(0);
  });
  setter.join();
  for (auto& t : waiters) t.join();
  for (int w = 0; w < kWaiters; ++w) {
    EXPECT_GT(wakes[w], 0) << "waiter " << w;
    EXPECT_EQ(badIndices[w], 0) << "waiter " << w;
  }
  EXPECT_TRUE(events.IsSet(0));
  EXPECT_EQ(events.WaitAny(0), 0);
}

// A wait for some of the events until a point in time: events outside the
// mask never end it, a deadline passed answers at once, another thread's Set
// of a masked event wakes it early.
TEST(EventGroup, WaitForSomeEventsUntilADeadline) {
  EventGroup events(4);
  events.Set(3);
  const auto now = std::chrono::steady_clock::now();
  const unsigned mask = (1u << 0) | (1u << 2);
  EXPECT_EQ(events.WaitAnyUntil(mask, now - std::chrono::seconds(1)), EventGroup::kTimeout);
  EXPECT_EQ(events.WaitAnyUntil(mask, now + std::chrono::milliseconds(5)), EventGroup::kTimeout);
  EXPECT_GE(std::chrono::steady_clock::now(), now + std::chrono::milliseconds(5));
  std::thread setter([&] { events.Set(2); });
  EXPECT_EQ(events.WaitAnyUntil(mask, std::chrono::steady_clock::now() + std::chrono::seconds(60)), 2);
  setter.join();
  events.Set(0);
  EXPECT_EQ(events.WaitAnyUntil(mask, now - std::chrono::seconds(1)), 0);
}

// Events outside the mask that another thread sets and resets without pause
// wake the waiter again and again; its wait still ends at its deadline, and
// the events it watches stay unset.
TEST(EventGroup, EventsSetElsewhereDoNotHoldAWaitPastItsDeadline) {
  EventGroup events(3);
  std::atomic<bool> stop{false};
  std::thread churn([&] {
    while (!stop) {
      events.Set(1);
      events.Reset(1);
      events.Set(2);
      events.Reset(2);
    }
  });
  const auto t0 = steady_clock::now();
  EXPECT_EQ(events.WaitAnyUntil(1u << 0, t0 + milliseconds(50)), EventGroup::kTimeout);
  EXPECT_FALSE(events.Wait(0, 50));
  const auto waited = steady_clock::now() - t0;
  stop = true;
  churn.join();
  EXPECT_GE(waited, milliseconds(100));
  EXPECT_LT(waited, seconds(30)) << "a generous bound: the waits must end";
}

// A Set wakes only the waiters of that event: a thread pausing on one event
// sleeps through another event set and reset a hundred times.
TEST(EventGroup, ASetWakesOnlyTheWaitersOfItsEvent) {
  EventGroup events(3);
  std::atomic<bool> waiting{false};
  long sleeps = -1;
  std::thread waiter([&] {
    rusage before{}, after{};
    ::getrusage(RUSAGE_THREAD, &before);
    waiting = true;
    events.Wait(0, 400);
    ::getrusage(RUSAGE_THREAD, &after);
    sleeps = after.ru_nvcsw - before.ru_nvcsw;
  });
  while (!waiting) std::this_thread::yield();
  for (int i = 0; i < 100; ++i) {
    events.Set(1);
    events.Reset(1);
    std::this_thread::sleep_for(milliseconds(1));
  }
  waiter.join();
  EXPECT_LT(sleeps, 20);
}
