// The whole program on a real X server, as an installer's mouse and keyboard
// reach it. One session owns three programs, each in a process group of its
// own and stopped by pid in the destructor, also when the test fails:
//   - Xvfb on a free display number (-displayfd), screen 1600x900x24;
//   - fake_device --tcp 127.0.0.1:0 --state <dir>/dev.state --log, seeded
//     with `SessionOptions::tuning` when given;
//   - tarvex --demo (as scripts/run starts it; `SessionOptions::demo`) with
//     QT_QPA_PLATFORM=xcb, DISPLAY, TARVEX_DEVICE_IP=127.0.0.1,
//     TARVEX_DEVICE_PORT and a fresh XDG_CONFIG_HOME, HOME and
//     XDG_RUNTIME_DIR in the session's temporary folder.
//
// Use:
//   e2e::DisplaySession s;                    // or s(options)
//   if (auto why = e2e::DisplaySession::MissingTools(); !why.empty())
//     GTEST_SKIP() << why;
//   ASSERT_TRUE(s.Start());                   // all three, main window shown
//   { e2e::Step step(s, "drag band 5");       // a failure inside saves the
//     s.Drag({x, y}, {x, y + 40}, 8);         // screen grab and the logs
//     ASSERT_TRUE(s.WaitForDeviceLog("^A1 4/0 ", mark)); }
//
// Coordinates given to Click, Drag, MoveTo, Pixel checks and Grab are
// relative to the main window's top-left pixel (its X window, which is the
// frame: the form sits inside it at `FormOrigin()` of DisplayLayout.h);
// the *In variants take another window, e.g. a dialog from WaitForWindow.
// Every wait is on a condition with a bound; none sleeps blindly. A wait
// that runs out adds a test failure naming what it waited for, and returns
// false (or an empty result).
//
// Failures: the first failure inside a `Step` (or, without steps, by the
// end of the session) writes <build>/e2e-failures/<Suite.Test>/<step>/
// with screen.png, device.log and program.log.
//
// Device memory: DumpDeviceState() sends SIGUSR1 and loads the file the
// device writes ("state saved to ..." in its log) while it keeps serving.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/DeviceMemory.h"
#include "support/core/ChildProcess.h"

namespace e2e {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Bound = Clock::duration;

// Generous: a crowded CI machine runs many of these side by side.
inline constexpr Bound kStartBound = std::chrono::seconds(30);
inline constexpr Bound kWaitBound = std::chrono::seconds(20);

struct Point {
  int x = 0, y = 0;
};

struct Rect {
  int x = 0, y = 0, width = 0, height = 0;
  bool Empty() const { return width <= 0 || height <= 0; }
  Point Center() const { return {x + width / 2, y + height / 2}; }
  bool Contains(Point p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
};

// An RGB picture as the X server shows it.
struct Image {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;  // width * height * 3, rows top down

  bool Empty() const { return width <= 0 || height <= 0; }
  uint32_t Pixel(int x, int y) const;  // 0xRRGGBB; 0 outside
  Image Crop(Rect r) const;            // clipped to the picture
  // Pixels that differ within `r` (the whole picture when empty); a picture
  // of another size differs everywhere.
  int Differences(const Image& other, Rect r = {}) const;
  // The smallest rectangle holding every differing pixel within `r`; empty
  // when none differs (the whole of `r` for another size).
  Rect DifferenceBounds(const Image& other, Rect r = {}) const;
  bool SavePpm(const fs::path& path) const;
  bool SavePng(const fs::path& path) const;  // through pnmtopng
  static Image LoadPpm(const fs::path& path);
};

// A shown top-level window of the program; `rect` on the screen.
struct WindowInfo {
  unsigned long id = 0;
  Rect rect;
};

struct SessionOptions {
  std::optional<fakedev::DeviceMemory> tuning;  // the factory's when empty
  std::vector<std::string> deviceArgs;          // faults, --firmware-out DIR, --version TEXT ...
  std::map<std::string, std::string> appEnv;    // over the session's environment
  std::vector<std::string> appArgs;
  bool demo = true;  // the program as scripts/run starts it: --demo, no USB at all
  int screenWidth = 1600, screenHeight = 900;
  bool startApp = true;  // Start() starts the program and waits for its window
};

class DisplaySession {
 public:
  explicit DisplaySession(SessionOptions options = {});
  ~DisplaySession();
  DisplaySession(const DisplaySession&) = delete;
  DisplaySession& operator=(const DisplaySession&) = delete;

  // What is missing to run at all (programs not built, Xvfb, xdotool, xwd,
  // netpbm): the reason a test skips itself, which fails the check
  // (scripts/test), whose set-up installs them. Empty when the session can run.
  static std::string MissingTools();

  // The display, the device and (unless options say not) the program with
  // its main window shown.
  bool Start();
  bool StartDisplay();
  bool StartDevice(const std::vector<std::string>& extraArgs = {});  // same port once known
  bool StartApp();

  // --- the programs
  int StopApp(int signal = SIGTERM, Bound bound = std::chrono::seconds(15));  // wait status, -1 killed
  bool WaitForAppExit(Bound bound, int* status = nullptr);
  bool AppRunning() const;
  int StopDevice(int signal = SIGTERM, Bound bound = std::chrono::seconds(15));
  bool PauseDevice();   // SIGSTOP: the device stops answering, its socket stays
  bool ResumeDevice();  // SIGCONT
  int StopDisplay();    // the X server goes away under the program
  // Another copy of the program on the same display, device and settings
  // folder; its output goes to <dir>/program-<tag>.log.
  std::unique_ptr<childproc::ChildProcess> StartAnotherApp(const std::string& tag);

  // --- where things are
  const fs::path& Dir() const { return m_dir; }
  fs::path StatePath() const { return m_dir / "dev.state"; }
  fs::path DeviceLogPath() const;  // the current run's; DeviceLog() reads every run
  fs::path AppLogPath() const { return m_dir / "program.log"; }
  fs::path ConfigHome() const { return m_dir / "config"; }
  std::string Display() const { return m_display; }  // ":N"
  int DevicePort() const { return m_port; }
  pid_t AppPid() const { return m_app.Pid(); }
  pid_t DevicePid() const;
  pid_t DisplayPid() const { return m_xvfb.Pid(); }

  // --- windows
  std::vector<WindowInfo> AppWindows();  // shown top-levels of the program
  const WindowInfo& MainWindow() const { return m_main; }
  // The first shown window of the program that `match` accepts.
  std::optional<WindowInfo> WaitForWindow(const std::function<bool(const WindowInfo&)>& match,
                                          Bound bound = kWaitBound, const std::string& what = "window");
  // A shown window other than the main one (a dialog, a menu, a box).
  std::optional<WindowInfo> WaitForOtherWindow(Bound bound = kWaitBound);
  // Until no window but the main one is shown.
  bool WaitForOnlyMainWindow(Bound bound = kWaitBound);
  std::string WindowName(unsigned long id);
  // Until the window has drawn itself (a freshly mapped window is black
  // until its first paint reaches the server).
  bool WaitForPainted(const WindowInfo& w, Bound bound = kWaitBound);

  // --- input, through the X server (XTEST)
  bool MoveTo(Point p);
  bool Click(Point p, int button = 1);
  bool DoubleClick(Point p);
  bool Drag(Point from, Point to, int steps = 10);
  bool MoveToIn(const WindowInfo& w, Point p);
  bool ClickIn(const WindowInfo& w, Point p, int button = 1);
  bool Key(const std::string& keys);   // xdotool key names: "Tab", "ctrl+a", "Return"
  bool Type(const std::string& text);  // typed as keys
  // A click into a field, its text selected, `text` typed and Return.
  bool TypeInto(Point field, const std::string& text);
  bool Wheel(Point p, int clicks);     // > 0 up, < 0 down
  // Clicks the control at `button` that drops a popup menu and chooses the
  // item `downs` Down keys from its top with Return. The click waits until
  // the main window is the only one shown, the keys until the popup is up
  // and drawn: sent before, they reach the window below and nothing is
  // chosen.
  bool ChooseFromMenu(Point button, int downs);

  // --- looking
  Image GrabScreen();
  // One window's own contents (xwd -id). On Xvfb a dialog's area of the
  // root window can stay black although the dialog has drawn itself; its
  // own grab shows what it drew.
  Image GrabWindow(const WindowInfo& w);
  Image Grab();                      // the main window's area of the screen
  bool Grab(const fs::path& png);    // the same, as PNG
  bool GrabScreen(const fs::path& png);
  // Until a pixel in `r` (main-window coordinates; all when empty) differs
  // from `before`; the new picture, empty when the bound ran out.
  Image WaitForPixelChange(const Image& before, Rect r = {}, Bound bound = kWaitBound);
  // Until `done` holds for a fresh grab.
  Image WaitForPicture(const std::function<bool(const Image&)>& done, Bound bound = kWaitBound,
                       const std::string& what = "picture");

  // --- the device
  std::string DeviceLog() const;  // every run's, in order
  size_t DeviceLogMark() const;  // its length now: waits can start after it
  // Until a line of the log after `from` matches the ECMAScript regex;
  // the line, or empty when the bound ran out.
  std::string WaitForDeviceLog(const std::string& pattern, size_t from = 0, Bound bound = kWaitBound);
  // The device's memory as it stands now; nothing when it did not answer.
  std::optional<fakedev::DeviceMemory> DumpDeviceState(Bound bound = kWaitBound);

  // --- the program's settings (INI files below ConfigHome())
  std::string SettingsText() const;  // every file, each after a "[file NAME]" line

  // --- failures
  // Writes <build>/e2e-failures/<Suite.Test>/<step>/ (screen.png, device.log,
  // program.log); the folder, empty when it could not.
  fs::path SaveFailure(const std::string& step);
  void SetStep(const std::string& step) { m_step = step; }
  const std::string& StepName() const { return m_step; }

  // Runs a helper program on the session's display; its exit status (-1
  // when killed at the bound); its standard output and error in `output`.
  int Run(const std::vector<std::string>& args, std::string* output = nullptr,
          Bound bound = std::chrono::seconds(30));

 private:
  std::map<std::string, std::string> AppEnvironment() const;
  bool LocateMainWindow();
  bool Xdo(const std::vector<std::string>& args);

  SessionOptions m_options;
  fs::path m_dir;
  std::string m_display;
  int m_port = 0;
  int m_runs = 0;  // device runs: a restart logs to a file of its own
  int m_helperRuns = 0;
  std::string m_step;
  bool m_failureSaved = false;
  WindowInfo m_main;
  childproc::ChildProcess m_xvfb;
  std::unique_ptr<childproc::ChildProcess> m_device;
  childproc::ChildProcess m_app;
  std::string m_appBinary, m_deviceBinary;
};

// A named step of a scenario: the first failure inside it saves the grab
// and the logs under the step's name.
class Step {
 public:
  Step(DisplaySession& session, std::string name);
  ~Step();

 private:
  DisplaySession& m_session;
  std::string m_name, m_previous;
  bool m_failedBefore;
};

// A language the program is started in: the shots' folder, and the LANG and
// LC_ALL the program gets. Printed by its name in test names.
struct Language {
  const char* name;
  const char* locale;
};
inline void PrintTo(const Language& l, std::ostream* os) { *os << l.name; }

// Output `output`'s block in the device's working preset.
inline const uint8_t* OutBlock(const fakedev::DeviceMemory& m, int output) {
  return m.working.data() + fakedev::kOutputOffset + fakedev::kOutputSize * output;
}

// A little-endian 16-bit field of the device's memory.
inline int U16(const uint8_t* p) { return p[0] | (p[1] << 8); }

}  // namespace e2e
