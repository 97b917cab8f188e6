#include "platform/HidApiBackend.h"

#include <gtest/gtest.h>

#include <chrono>

// No HID hardware is attached to a build machine: these check that the real
// backend behaves sanely with none, and that unknown paths fail cleanly.
TEST(HidApiBackend, ListsWithoutFailing) {
  HidApiBackend backend;
  for (auto& d : backend.Enumerate()) EXPECT_FALSE(d.path.empty());
}

TEST(HidApiBackend, UnknownPathsDoNotOpen) {
  HidApiBackend backend;
  EXPECT_EQ(backend.Open(""), nullptr);
  EXPECT_EQ(backend.Open("/dev/hidraw-does-not-exist"), nullptr);
  EXPECT_FALSE(backend.Find("/dev/hidraw-does-not-exist").has_value());
}

TEST(HidApiBackend, WatchStartsAndStops) {
  HidApiBackend backend;
  backend.pollIntervalMs = 10;
  auto t0 = std::chrono::steady_clock::now();
  {
    auto watch = backend.Watch([](const HidNotice&) {});
    ASSERT_NE(watch, nullptr);
  }
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(3));
}
