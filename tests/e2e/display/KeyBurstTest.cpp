// Keys as fast as the X server takes them, on the real program against the
// device program: Tabs sent with no delay between them (a held key's
// auto-repeat, a fast typist) move the output page's focus exactly as many
// fields, and the digits typed next change that field alone on the device.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "e2e/KnownTuning.h"
#include "e2e/display/DisplayLayout.h"
#include "e2e/display/DisplaySession.h"
#include "support/core/ChildProcess.h"

namespace {

namespace layout = e2e::layout;
using e2e::DisplaySession;
using e2e::OutBlock;
using e2e::U16;
using e2e::layout::kBandGainField;

constexpr int kTabs = 20;

// The device's memory once the program has nothing more to send: an idle
// poll answered since the last look, with no write in between.
std::optional<fakedev::DeviceMemory> Settled(DisplaySession& s) {
  std::optional<fakedev::DeviceMemory> now;
  const bool settled = childproc::WaitFor(e2e::kWaitBound, [&] {
    const size_t mark = s.DeviceLogMark();
    now = s.DumpDeviceState();
    if (!now) return true;
    const std::string since = s.DeviceLog().substr(mark);
    return since.find("idle poll") != std::string::npos && since.find("A1 ") == std::string::npos;
  });
  if (!settled) ADD_FAILURE() << "the program never went idle";
  return settled ? now : std::nullopt;
}

TEST(KeyBurstTest, TabsWithNoDelayMoveAsManyFieldsAndTheDigitsChangeThatFieldAlone) {
  if (const std::string why = DisplaySession::MissingTools(); !why.empty()) GTEST_SKIP() << why;
  e2e::SessionOptions options;
  options.tuning = e2e::KnownTuning();
  DisplaySession s(options);
  {
    e2e::Step step(s, "start");
    ASSERT_TRUE(s.Start());
    ASSERT_FALSE(s.WaitForDeviceLog(R"(^A2 4/11 p0 .* -> 53 )").empty());
    ASSERT_TRUE(s.WaitForOnlyMainWindow());
  }
  const auto before = Settled(s);
  ASSERT_TRUE(before);
  const int target = kTabs;  // band 21's gain, twenty fields on from band 1's
  const uint8_t* was = OutBlock(*before, 0) + 8 * target;
  {
    e2e::Step step(s, "burst");
    ASSERT_TRUE(s.Click(layout::PageControl(kBandGainField).Center()));
    std::vector<std::string> keys{"xdotool", "key", "--delay", "0"};
    for (int i = 0; i < kTabs; ++i) keys.push_back("Tab");
    for (const char* k : {"3", "period", "5", "Escape"}) keys.push_back(k);
    std::string output;
    ASSERT_EQ(s.Run(keys, &output), 0) << output;
    ASSERT_FALSE(s.WaitForDeviceLog(R"(^A1 4/0 p0 )").empty()) << "nothing was sent";
  }
  const auto after = Settled(s);
  ASSERT_TRUE(after);
  const uint8_t* now = OutBlock(*after, 0) + 8 * target;
  EXPECT_EQ(U16(now), U16(was)) << "band 21's frequency";
  EXPECT_NE(U16(now + 2), U16(was + 2)) << "band 21's gain did not take the digits";
  // Everything else the device holds is as it was, but the preset's name,
  // which the program rewrites once the working preset is edited; the only
  // band written is band 21 (group 20).
  const std::string log = s.DeviceLog();
  auto count = [&](const std::string& what) {
    size_t n = 0;
    for (size_t at = log.find(what); at != std::string::npos; at = log.find(what, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("A1 4/0 p0 g"), count("A1 4/0 p0 g20 ")) << "another band was written";
  std::vector<size_t> changed;
  for (size_t i = fakedev::kNameSize; i < fakedev::kPresetSize; ++i)
    if (after->working[i] != before->working[i]) changed.push_back(i);
  const size_t gain = fakedev::kOutputOffset + 8 * target + 2;
  EXPECT_TRUE(!changed.empty() && changed.front() >= gain && changed.back() <= gain + 1) << [&] {
    std::string at;
    for (size_t i : changed) at += " " + std::to_string(i);
    return "bytes changed:" + at;
  }();
}

}  // namespace
