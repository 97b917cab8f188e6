// The faults a car gives, with the real program on a real X server against
// the fake device program: a device that hangs in the middle of an edit and
// comes back, replies that come later than the link waits, a device of
// another version, a second copy of the program on the same device, preset
// files that cannot be loaded, and the display going away under the program. The program's boxes are read from
// its view trace, which names each box's words and code; input goes through
// the X server. Nothing may crash, nothing may wait past the link's own
// limits, every failure must be told in the program's own words, and what
// the window shows at the end must be what the device holds.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "logic/FormLanguage.h"
#include "logic/PcFileSerializer.h"
#include "e2e/KnownTuning.h"
#include "e2e/display/DisplayLayout.h"
#include "e2e/display/DisplaySession.h"
#include "platform/AtomicFile.h"
#include "support/core/ChildProcess.h"

namespace {

using namespace std::chrono_literals;
using e2e::DisplaySession;
using e2e::Step;

// The form's connect and presets-menu buttons; a strip's gain slider and field.
constexpr int kConnectButton = 1413;
constexpr int kPresetsMenuButton = 8801;
constexpr int kStripGainSlider = 2826;
constexpr int kStripGainField = 2827;

// The network link's limits: 1 s per receive, 2 s before each reconnect,
// two attempts per record. A failure must be told well within this.
constexpr auto kFailureBound = 15s;
constexpr auto kReadBound = 30s;

const char* const kNetworkFailure = "Connection failure!";
// The start-up read ends with the working preset's last output block.
const char* const kLastBlockRead = R"(^A2 4/11 p0 .* -> 53 )";
const char* const kSynchronised = "link: synchronised: the image read is in the tree";

// The boxes a program showed, from its view trace: code and words.
std::vector<std::pair<int, std::string>> Boxes(const std::string& programLog) {
  std::vector<std::pair<int, std::string>> out;
  static const std::regex line(R"((?:^|\n)view: message box (-?\d+): ([^\n]*))");
  for (auto it = std::sregex_iterator(programLog.begin(), programLog.end(), line);
       it != std::sregex_iterator(); ++it)
    out.emplace_back(std::atoi((*it)[1].str().c_str()), (*it)[2].str());
  return out;
}

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The gain code of output `channel` in the working preset.
int OutputGain(const fakedev::DeviceMemory& m, int channel) {
  const uint8_t* g = m.Block(0, 4, channel) + 250;
  return g[0] | g[1] << 8;
}

// Where two memories' tunings first differ ("working[250]: 88 != 76"), or
// empty when they hold the same.
std::string TuningDifference(const fakedev::DeviceMemory& a, const fakedev::DeviceMemory& b) {
  const auto first = [](const char* name, const auto& x, const auto& y) -> std::string {
    for (size_t i = 0; i < x.size(); ++i)
      if (x[i] != y[i])
        return std::string(name) + "[" + std::to_string(i) + "]: " + std::to_string(int{x[i]}) +
               " != " + std::to_string(int{y[i]});
    return {};
  };
  std::string d = first("working", a.working, b.working);
  for (size_t p = 0; d.empty() && p < a.stored.size(); ++p)
    d = first(("stored " + std::to_string(p + 1)).c_str(), a.stored[p], b.stored[p]);
  const std::pair<const char*, std::pair<const fakedev::Record8*, const fakedev::Record8*>> records[] = {
      {"system2", {&a.system2, &b.system2}}, {"system5", {&a.system5, &b.system5}},
      {"system6", {&a.system6, &b.system6}}, {"system7", {&a.system7, &b.system7}},
      {"system8", {&a.system8, &b.system8}}};
  for (const auto& [name, r] : records)
    if (d.empty()) d = first(name, *r.first, *r.second);
  if (d.empty() && a.currentPreset != b.currentPreset) d = "current preset";
  return d;
}

std::string Ending(int status) {
  if (status == -1) return "still running, killed";
  if (WIFEXITED(status)) return "exit " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return std::string("killed by ") + ::strsignal(WTERMSIG(status));
  return "wait status " + std::to_string(status);
}

class FaultScenariosTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const std::string why = DisplaySession::MissingTools(); !why.empty()) GTEST_SKIP() << why;
  }

  // A session in English whose program traces its boxes and its link.
  static e2e::SessionOptions Options(std::vector<std::string> deviceArgs = {}) {
    e2e::SessionOptions o;
    o.tuning = e2e::KnownTuning();
    o.deviceArgs = std::move(deviceArgs);
    o.appEnv = {{"LANG", "C"}, {"LC_ALL", "C"}, {"TARVEX_TRACE", "view,link"}};
    return o;
  }

  // The session started and its program holding the device's tuning.
  static void StartSynchronised(DisplaySession& s) {
    ASSERT_TRUE(s.Start());
    Step step(s, "start-up read");
    ASSERT_FALSE(s.WaitForDeviceLog(kLastBlockRead, 0, kReadBound).empty());
    ASSERT_TRUE(AwaitInLog(s, kSynchronised, 1, kReadBound)) << ProgramLog(s);
  }
  // What the device holds is the tuning it was given.
  static void ExpectTuningKept(DisplaySession& s) {
    const auto memory = s.DumpDeviceState();
    ASSERT_TRUE(memory);
    EXPECT_EQ(TuningDifference(*memory, e2e::KnownTuning()), "") << "the device's tuning changed";
  }

  static std::string ProgramLog(const DisplaySession& s) { return childproc::ReadText(s.AppLogPath()); }

  // Until `log` (the session program's when empty) shows `what` `count` times.
  static bool AwaitInLog(const DisplaySession& s, const std::string& what, size_t count,
                         e2e::Bound bound, const e2e::fs::path& log = {}) {
    const e2e::fs::path path = log.empty() ? s.AppLogPath() : log;
    return childproc::WaitFor(bound, [&] { return Count(childproc::ReadText(path), what) >= count; });
  }
  // Until the program has shown a box of these words.
  static bool AwaitBox(const DisplaySession& s, const std::string& words, e2e::Bound bound) {
    return childproc::WaitFor(bound, [&] {
      for (const auto& [code, text] : Boxes(ProgramLog(s)))
        if (text == words) return true;
      return false;
    });
  }
  // Until the self-closing box the program has just traced is gone. The
  // trace comes before the box is shown: a look at once can find only the
  // main window, and a click then reaches the box's modal loop, which drops
  // it. So the box is first seen up (unless its 2 s ran out before a look).
  static bool AwaitBoxClosed(DisplaySession& s) {
    childproc::WaitFor(3s, [&] { return s.AppWindows().size() > 1; });
    return s.WaitForOnlyMainWindow();
  }
  // Every box of a log was the network failure, self-closing (code 2000).
  static void ExpectOnlyNetworkFailures(const std::string& log) {
    for (const auto& [code, words] : Boxes(log)) {
      EXPECT_EQ(words, kNetworkFailure);
      EXPECT_EQ(code, 2000);
    }
  }
};

// The device hangs (its process stopped, its socket still open, as a module
// that locks up does) while the installer is changing a gain, and comes back
// power-cycled with the memory it had. The link fails within its limits
// with the network's words; the connect button reads the whole tuning
// again, and the strip then shows what the device holds: the step it
// received, not the steps it never got.
TEST_F(FaultScenariosTest, DeviceThatHangsMidEditIsReadAgainOnTheConnectButton) {
  const e2e::Rect slider = e2e::layout::StripControl(0, kStripGainSlider);
  const e2e::Rect field = e2e::layout::StripControl(0, kStripGainField);
  ASSERT_FALSE(slider.Empty());
  ASSERT_FALSE(field.Empty());
  DisplaySession s(Options());
  ASSERT_NO_FATAL_FAILURE(StartSynchronised(s));
  e2e::Image received;
  int receivedGain = 0;
  {
    Step step(s, "one step that arrives");
    const size_t mark = s.DeviceLogMark();
    const e2e::Image before = s.Grab();
    ASSERT_TRUE(s.Wheel(slider.Center(), -1));  // down: the tuning has it at the top
    ASSERT_FALSE(s.WaitForDeviceLog(R"(^A1 4/0 p0 .* -> 51 )", mark).empty());
    const auto memory = s.DumpDeviceState();
    ASSERT_TRUE(memory);
    receivedGain = OutputGain(*memory, 0);
    ASSERT_NE(receivedGain, OutputGain(e2e::KnownTuning(), 0));
    received = s.WaitForPixelChange(before, field);
    ASSERT_FALSE(received.Empty());
  }
  {
    Step step(s, "steps the hung device never gets");
    ASSERT_TRUE(s.PauseDevice());
    const auto hung = std::chrono::steady_clock::now();
    ASSERT_TRUE(s.Wheel(slider.Center(), -3));
    ASSERT_FALSE(s.WaitForPixelChange(received, field).Empty());
    ASSERT_TRUE(AwaitBox(s, kNetworkFailure, kFailureBound)) << ProgramLog(s);
    EXPECT_LT(std::chrono::steady_clock::now() - hung, kFailureBound);
    EXPECT_TRUE(s.AppRunning());
  }
  {
    Step step(s, "device power-cycled, connect button");
    // Killed while stopped, started again on its port from the memory it
    // held before the hang.
    s.StopDevice(SIGKILL, 5s);
    ASSERT_TRUE(s.StartDevice());
    // The failure box closes by itself after 2 s.
    ASSERT_TRUE(AwaitBoxClosed(s));
    const size_t mark = s.DeviceLogMark();
    ASSERT_TRUE(s.Click(e2e::layout::FormControl(kConnectButton).Center()));
    ASSERT_FALSE(s.WaitForDeviceLog(kLastBlockRead, mark, kReadBound).empty());
    ASSERT_TRUE(AwaitInLog(s, kSynchronised, 2, kReadBound)) << ProgramLog(s);
  }
  {
    Step step(s, "the window shows what the device holds");
    const e2e::Image shown = s.WaitForPicture(
        [&](const e2e::Image& now) {
          return now.Differences(received, field) == 0 && now.Differences(received, slider) == 0;
        },
        e2e::kWaitBound, "the strip's gain as the device holds it");
    EXPECT_FALSE(shown.Empty());
    const auto memory = s.DumpDeviceState();
    ASSERT_TRUE(memory);
    EXPECT_EQ(OutputGain(*memory, 0), receivedGain);
    // Nothing else of the tuning changed; an edit renames the working
    // preset to the custom name, as the form shows.
    fakedev::DeviceMemory expected = e2e::KnownTuning();
    expected.Block(0, 4, 0)[250] = static_cast<uint8_t>(receivedGain & 0xFF);
    expected.Block(0, 4, 0)[251] = static_cast<uint8_t>(receivedGain >> 8);
    std::copy_n(memory->working.begin(), fakedev::kNameSize, expected.working.begin());
    EXPECT_EQ(TuningDifference(*memory, expected), "");
    ExpectOnlyNetworkFailures(ProgramLog(s));
    EXPECT_EQ(Count(ProgramLog(s), kNetworkFailure), 1u);
  }
  EXPECT_EQ(Ending(s.StopApp()), "exit 0");
}

// Replies come later than the link waits for them (the first two, which
// are both attempts of the start-up probe): the program gives up with the
// network's words within its limits and keeps running, with nothing of the
// tuning read. Once the device answers in time again, the connect button
// reads the whole tuning.
TEST_F(FaultScenariosTest, RepliesLaterThanTheTimeOutEndTheLinkUntilTheConnectButton) {
  DisplaySession s(Options({"--latency-ms", "1600", "--latency-count", "2"}));
  ASSERT_TRUE(s.Start());
  {
    Step step(s, "late replies");
    ASSERT_TRUE(AwaitBox(s, kNetworkFailure, kReadBound)) << ProgramLog(s);
    EXPECT_TRUE(s.AppRunning());
    EXPECT_EQ(Count(s.DeviceLog(), "A2 4/"), 0u);
    EXPECT_EQ(Count(ProgramLog(s), kSynchronised), 0u);
  }
  {
    Step step(s, "connect button");
    ASSERT_TRUE(AwaitBoxClosed(s));
    const size_t mark = s.DeviceLogMark();
    ASSERT_TRUE(s.Click(e2e::layout::FormControl(kConnectButton).Center()));
    ASSERT_FALSE(s.WaitForDeviceLog(kLastBlockRead, mark, kReadBound).empty());
    ASSERT_TRUE(AwaitInLog(s, kSynchronised, 1, kReadBound)) << ProgramLog(s);
  }
  ExpectOnlyNetworkFailures(ProgramLog(s));
  EXPECT_EQ(Count(ProgramLog(s), kNetworkFailure), 1u);
  EXPECT_EQ(Ending(s.StopApp()), "exit 0");
  ExpectTuningKept(s);
}

// A device of the right family with another major version is dropped after
// its version reply, with the one box that names the versions that fit; its
// parameters are never read and the box stays until the installer closes it.
TEST_F(FaultScenariosTest, DeviceOfAnotherVersionIsDroppedWithTheVersionsThatFit) {
  struct Case {
    const char* version;
    const char* words;
  };
  const Case cases[] = {
      {"MPZW-BV2.00",
       " If device version is lower than the software version, only the device at version, "
       "VODU-DA3.01 to VODU-DA3.99, can be connected with this software."},
      {"MPZW-BV4.10",
       " If software version is lower than the device version, only the software at version, "
       "DIDO-VO4.01 to DIDO-VO4.99, can be connected with this device."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    DisplaySession s(Options({"--version", c.version}));
    ASSERT_TRUE(s.Start());
    Step step(s, std::string("version ") + c.version);
    ASSERT_TRUE(AwaitBox(s, c.words, kReadBound)) << ProgramLog(s);
    const auto boxes = Boxes(ProgramLog(s));
    ASSERT_EQ(boxes.size(), 1u) << ProgramLog(s);
    EXPECT_EQ(boxes[0].first, -5);
    const auto box = s.WaitForOtherWindow();
    ASSERT_TRUE(box);
    EXPECT_EQ(s.WindowName(box->id), "Warning");
    EXPECT_EQ(Count(s.DeviceLog(), "A2 4/"), 0u);
    EXPECT_EQ(Count(s.DeviceLog(), "A2 3/"), 0u);
    EXPECT_EQ(Ending(s.StopApp()), "exit 0");
    ExpectTuningKept(s);
  }
}

// A second copy started against the device the first one uses, with the
// same settings folder. The module serves one connection at a time and a new
// one takes the place of the old, so the copies take it from each other,
// each reconnecting within its exchange as the link does. Neither crashes or
// hangs, any failure is told in the network's words, both end on SIGTERM,
// and the device's tuning is untouched.
TEST_F(FaultScenariosTest, SecondCopyOnTheSameDeviceLeavesBothRunningAndTheTuningWhole) {
  DisplaySession s(Options());
  ASSERT_NO_FATAL_FAILURE(StartSynchronised(s));
  Step step(s, "second copy");
  auto second = s.StartAnotherApp("second");
  ASSERT_TRUE(second);
  const e2e::fs::path secondLog = s.Dir() / "program-second.log";
  ASSERT_TRUE(AwaitInLog(s, kSynchronised, 1, kReadBound, secondLog)) << childproc::ReadText(secondLog);
  // Each has lost the link to the other and come back at least twice, or
  // has been told it failed.
  const auto settled = [&](const std::string& log) {
    return Count(log, "link: reconnect network") >= 2 || !Boxes(log).empty();
  };
  ASSERT_TRUE(childproc::WaitFor(kReadBound, [&] {
    return (settled(ProgramLog(s)) && settled(childproc::ReadText(secondLog))) || second->Exited() ||
           !s.AppRunning();
  }));
  EXPECT_TRUE(s.AppRunning());
  EXPECT_FALSE(second->Exited());
  ExpectOnlyNetworkFailures(ProgramLog(s));
  ExpectOnlyNetworkFailures(childproc::ReadText(secondLog));
  EXPECT_EQ(Ending(second->Stop(SIGTERM, 15s)), "exit 0") << childproc::ReadText(secondLog);
  EXPECT_EQ(Ending(s.StopApp()), "exit 0");
  ExpectTuningKept(s);
}

// Preset files that cannot be loaded, chosen in the program's own file
// dialog: a FIFO (which must not hold the program up waiting for a writer)
// and a file cut short. Each load ends with the file's own message and
// changes nothing: nothing is sent, and the device keeps its tuning.
TEST_F(FaultScenariosTest, PresetFilesThatCannotBeLoadedThroughTheFileDialogChangeNothing) {
  DisplaySession s(Options());
  ASSERT_NO_FATAL_FAILURE(StartSynchronised(s));
  const e2e::fs::path fifo = s.Dir() / "pipe.zwas";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  const e2e::fs::path cut = s.Dir() / "cut short.zwas";
  std::vector<uint8_t> bytes = PcFileSerializer().Store(PcFileKind::Preset);
  ASSERT_GT(bytes.size(), 100u);
  bytes.resize(bytes.size() / 2);
  ASSERT_TRUE(AtomicFile::Write(cut.string(), bytes));
  const int downs = e2e::layout::MenuDowns(formlang::kMenuPresets, formlang::kCmdLoadPcFile);
  ASSERT_GT(downs, 0);
  size_t boxes = 0;
  for (const e2e::fs::path& path : {fifo, cut}) {
    Step step(s, "load " + path.filename().string());
    const size_t mark = s.DeviceLogMark();
    ASSERT_TRUE(s.ChooseFromMenu(e2e::layout::FormControl(kPresetsMenuButton).Center(), downs));
    const auto dialog = s.WaitForWindow([&](const e2e::WindowInfo& w) { return s.WindowName(w.id) == "Open"; },
                                        e2e::kWaitBound, "the file dialog");
    ASSERT_TRUE(dialog);
    // It takes the keyboard as it first draws itself, the pointer over it.
    ASSERT_TRUE(s.WaitForPainted(*dialog));
    ASSERT_TRUE(s.MoveToIn(*dialog, {dialog->rect.width / 2, 10}));
    ASSERT_TRUE(s.Key("ctrl+a"));
    ASSERT_TRUE(s.Type(path.string()));
    ASSERT_TRUE(s.Key("Return"));
    ASSERT_TRUE(childproc::WaitFor(e2e::kWaitBound, [&] { return Boxes(ProgramLog(s)).size() > boxes; }))
        << "no message: the load is stuck\n" << ProgramLog(s);
    const auto shown = Boxes(ProgramLog(s));
    ASSERT_EQ(shown.size(), boxes + 1);
    EXPECT_EQ(shown.back().second, "Read presets file  error!");
    EXPECT_EQ(shown.back().first, -3);
    ++boxes;
    // The box waits for its OK.
    const auto box = s.WaitForWindow([&](const e2e::WindowInfo& w) { return s.WindowName(w.id) == "Prompting"; },
                                     e2e::kWaitBound, "the message box");
    ASSERT_TRUE(box);
    ASSERT_TRUE(s.WaitForPainted(*box));
    ASSERT_TRUE(s.MoveToIn(*box, {box->rect.width / 2, 10}));
    ASSERT_TRUE(s.Key("Return"));
    ASSERT_TRUE(s.WaitForOnlyMainWindow());
    EXPECT_EQ(s.DeviceLog().find("\nA1 ", mark), std::string::npos) << "a refused load sent something";
  }
  EXPECT_TRUE(s.AppRunning());
  ExpectTuningKept(s);
  EXPECT_EQ(Ending(s.StopApp()), "exit 0");
}

// The X server goes away under a connected program: the program ends by
// itself within a bound instead of hanging or spinning, and the device keeps
// its tuning.
TEST_F(FaultScenariosTest, DisplayClosingUnderTheProgramEndsIt) {
  DisplaySession s(Options());
  ASSERT_NO_FATAL_FAILURE(StartSynchronised(s));
  Step step(s, "display gone");
  s.StopDisplay();
  int status = 0;
  ASSERT_TRUE(s.WaitForAppExit(10s, &status)) << ProgramLog(s);
  EXPECT_TRUE(WIFEXITED(status)) << Ending(status) << "\n" << ProgramLog(s);
  ExpectTuningKept(s);
}

}  // namespace
