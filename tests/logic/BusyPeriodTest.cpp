/*
 * Checks the busy period against a timer host that logs each call as text. Each Start restarts
 * timer 9999 for 1000 ms. Only that timer's firing ends the period, and it kills the timer.
 */
#include "logic/BusyPeriod.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class RecordingTimers : public ITimerHost {
 public:
  // Each request is stored as one string, so the whole sequence of starts and kills compares in a
  // single EXPECT_EQ.
  void StartTimer(int id, int ms) override { calls.push_back("start " + std::to_string(id) + " " + std::to_string(ms)); }
  void KillTimer(int id) override { calls.push_back("kill " + std::to_string(id)); }
  std::vector<std::string> calls;
};

TEST(BusyPeriod, LastsUntilItsTimerFiresAndEachChangeRestartsTheSecond) {
  RecordingTimers timers;
  BusyPeriod busy(timers);
  EXPECT_FALSE(busy.Busy());
  busy.Start();
  busy.Start();  // a second change restarts the full second
  EXPECT_TRUE(busy.Busy());
  EXPECT_FALSE(busy.OnTimer(1));  // another timer leaves it alone
  EXPECT_TRUE(busy.Busy());
  EXPECT_TRUE(busy.OnTimer(BusyPeriod::kTimerId));
  EXPECT_FALSE(busy.Busy());
  EXPECT_EQ(timers.calls, (std::vector<std::string>{"start 9999 1000", "start 9999 1000", "kill 9999"}));
}

}  // namespace
