#include "platform/EventGroup.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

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
  EventGroup events(4);
  int got = -2;
  std::thread waiter([&] { got = events.WaitAny(5000); });
  std::this_thread::sleep_for(milliseconds(20));
  auto t0 = steady_clock::now();
  events.Set(2);
  waiter.join();
  EXPECT_EQ(got, 2);
  EXPECT_LT(steady_clock::now() - t0, milliseconds(1000));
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
  EventGroup events(4);
  std::atomic<bool> stop{false};
  std::thread setter([&] {
    for (int i = 0; i < 2000; ++i) {
      events.Set(i % 4);
      events.Reset((i + 1) % 4);
    }
    stop = true;
    events.Set(0);
  });
  int wakes = 0;
  while (!stop.load()) {
    int r = events.WaitAny(100);
    if (r >= 0) ++wakes;
  }
  setter.join();
  EXPECT_GT(wakes, 0);
  EXPECT_TRUE(events.IsSet(0));
}
