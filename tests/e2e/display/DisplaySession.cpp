/*
 * Runs an end-to-end session: a private Xvfb display, the fake device on a loopback TCP port, and
 * the program pointed at both, each a ChildProcess logging into a temporary folder that the
 * constructor makes. Start comes first: StartDisplay sets the display name and StartDevice learns
 * the port from the device's log, both of which AppEnvironment hands to the program, and
 * LocateMainWindow records the window whose screen position every click, drag and grab is offset
 * by. Input and pictures go through xdotool, xwd and xwdtopnm started by Run; each wait polls
 * within a Bound and adds a gtest failure when it runs out. A Step names a phase, and a failure
 * first seen in it, or still unsaved at the session's end, leaves a screen grab, window grabs and
 * both logs in the failures folder.
 */
#include "e2e/display/DisplaySession.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>

namespace e2e {

namespace {

using childproc::ChildProcess;
using childproc::ReadText;

#ifndef TARVEX_E2E_FAILURES_DIR
// Relative to the test's working directory unless the build defines it.
#define TARVEX_E2E_FAILURES_DIR "e2e-failures"
#endif

// The bound handed to every Stop of a child process in this file.
constexpr Bound kStopBound = std::chrono::seconds(15);

// The program's full path from PATH (posix_spawn does not search it);
// empty when it is not there.
std::string FindOnPath(const std::string& name) {
  // A name with a slash is already a path and is returned without checking; an unset PATH falls
  // back to /usr/bin:/bin, and empty PATH entries are skipped.
  if (name.find('/') != std::string::npos) return name;
  const char* path = std::getenv("PATH");
  std::istringstream dirs(path ? path : "/usr/bin:/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    const fs::path candidate = fs::path(dir) / name;
    if (!dir.empty() && ::access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  return "";
}

bool OnPath(const std::string& name) { return !FindOnPath(name).empty(); }

// An unconfigured binary becomes an empty path; MissingTools is what reports it.
std::string Binary(const char* configured) { return configured ? configured : ""; }

const char* AppBinary() {
#ifdef TARVEX_APP_BINARY
  return TARVEX_APP_BINARY;
#else
  return nullptr;
#endif
}

const char* DeviceBinary() {
#ifdef TARVEX_FAKE_DEVICE
  return TARVEX_FAKE_DEVICE;
#else
  return nullptr;
#endif
}

// A name fit for a folder: letters, digits, '-', '_' and '.'.
std::string FolderName(const std::string& text) {
  std::string out;
  // Every other character becomes '_': "Suite.Test/1" gives "Suite.Test_1".
  for (char c : text) out += (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.') ? c : '_';
  return out.empty() ? "unnamed" : out;
}

std::string CurrentTestName() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  return info ? std::string(info->test_suite_name()) + "." + info->name() : "no-test";
}

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  // Counts matches that do not overlap: "aa" occurs twice in "aaaa".
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

}  // namespace

// --- Image

uint32_t Image::Pixel(int x, int y) const {
  // Outside the image gives 0, the same value as a black pixel. Pixels are 3 bytes each, row by
  // row: (2,1) in a 4-wide image starts at byte (1 * 4 + 2) * 3 = 18.
  if (x < 0 || y < 0 || x >= width || y >= height) return 0;
  const size_t at = (static_cast<size_t>(y) * width + x) * 3;
  return (uint32_t{rgb[at]} << 16) | (uint32_t{rgb[at + 1]} << 8) | rgb[at + 2];
}

Image Image::Crop(Rect r) const {
  // Clamped to the image: {-5, 0, 10, 10} on a 100x100 image keeps columns 0 to 4, a 5x10 crop.
  const int x0 = std::clamp(r.x, 0, width), y0 = std::clamp(r.y, 0, height);
  const int x1 = std::clamp(r.x + r.width, 0, width), y1 = std::clamp(r.y + r.height, 0, height);
  Image out;
  // A rectangle wholly outside gives an empty Image.
  if (x1 <= x0 || y1 <= y0) return out;
  out.width = x1 - x0;
  out.height = y1 - y0;
  out.rgb.reserve(static_cast<size_t>(out.width) * out.height * 3);
  for (int y = y0; y < y1; ++y) {
    const auto row = rgb.begin() + (static_cast<size_t>(y) * width + x0) * 3;
    out.rgb.insert(out.rgb.end(), row, row + out.width * 3);
  }
  return out;
}

int Image::Differences(const Image& other, Rect r) const {
  if (r.Empty()) r = {0, 0, width, height};
  // Images of different sizes count as differing everywhere, and at least once, so a check for ">
  // 0" sees a change even with an empty area.
  if (other.width != width || other.height != height) return std::max(1, r.width * r.height);
  int n = 0;
  for (int y = std::max(0, r.y); y < std::min(height, r.y + r.height); ++y)
    for (int x = std::max(0, r.x); x < std::min(width, r.x + r.width); ++x)
      if (Pixel(x, y) != other.Pixel(x, y)) ++n;
  return n;
}

Rect Image::DifferenceBounds(const Image& other, Rect r) const {
  if (r.Empty()) r = {0, 0, width, height};
  if (other.width != width || other.height != height) return r;
  // Starts inverted so that no difference leaves x1 at -1 and gives an empty Rect.
  int x0 = width, y0 = height, x1 = -1, y1 = -1;
  for (int y = std::max(0, r.y); y < std::min(height, r.y + r.height); ++y)
    for (int x = std::max(0, r.x); x < std::min(width, r.x + r.width); ++x)
      if (Pixel(x, y) != other.Pixel(x, y)) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
      }
  // The bounds are inclusive, hence the + 1: differences only at x 3 and 5 give a width of 3.
  return x1 < 0 ? Rect{} : Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

bool Image::SavePpm(const fs::path& path) const {
  std::ofstream out(path, std::ios::binary);
  // Writes 8-bit samples, so rgb must hold exactly width * height * 3 bytes.
  out << "P6\n" << width << " " << height << "\n255\n";
  out.write(reinterpret_cast<const char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
  return static_cast<bool>(out);
}

bool Image::SavePng(const fs::path& path) const {
  if (Empty()) return false;
  std::error_code ignored;
  fs::create_directories(path.parent_path(), ignored);
  const fs::path ppm = path.string() + ".ppm";
  if (!SavePpm(ppm)) return false;
  ChildProcess convert;
  // The PPM is passed as $1 instead of pasted into the script, so no quoting is needed; pnmtopng
  // writes to standard output, which the process's output file, the PNG path, receives.
  bool ok = convert.Start({"/bin/sh", "-c", "exec pnmtopng \"$1\"", "sh", ppm.string()},
                          childproc::Environment(), path);
  // Only a zero status within 30 seconds counts; the PPM is removed either way, and an empty PNG
  // still counts as failure.
  ok = ok && convert.Stop(0, std::chrono::seconds(30)) == 0;
  fs::remove(ppm, ignored);
  return ok && fs::file_size(path, ignored) > 0;
}

Image Image::LoadPpm(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  Image img;
  std::string magic;
  int maxval = 0;
  // A P6 header: magic, width, height, maxval, one white-space byte.
  auto word = [&](int* v) {
    in >> std::ws;
    while (in.peek() == '#') {
      std::string comment;
      std::getline(in, comment);
      in >> std::ws;
    }
    return static_cast<bool>(in >> *v);
  };
  // Any header fault returns an empty Image, which every caller treats as a failed grab.
  if (!(in >> magic) || magic != "P6" || !word(&img.width) || !word(&img.height) || !word(&maxval))
    return {};
  // Caps the size before the buffer is allocated and keeps maxval in the range the format allows.
  if (img.width <= 0 || img.height <= 0 || img.width > 16384 || img.height > 16384 || maxval <= 0 ||
      maxval > 65535)
    return {};
  // Consumes the single white-space byte after maxval, which the header ends with; the samples
  // start right after it.
  in.get();
  // xwdtopnm writes 16-bit samples (big-endian) for some visuals.
  const size_t samples = static_cast<size_t>(img.width) * img.height * 3;
  // Samples larger than 255 take two bytes each.
  const size_t width = maxval > 255 ? 2 : 1;
  std::vector<uint8_t> raw(samples * width);
  in.read(reinterpret_cast<char*>(raw.data()), static_cast<std::streamsize>(raw.size()));
  if (in.gcount() != static_cast<std::streamsize>(raw.size())) return {};
  img.rgb.resize(samples);
  for (size_t i = 0; i < samples; ++i) {
    const unsigned v = width == 2 ? (unsigned{raw[2 * i]} << 8) | raw[2 * i + 1] : raw[i];
    // Rescales to 0..255 with rounding: with maxval 65535, a sample of 32768 gives (32768 * 255 +
    // 32767) / 65535 = 128.
    img.rgb[i] = static_cast<uint8_t>((v * 255 + maxval / 2) / maxval);
  }
  return img;
}

// --- the session

DisplaySession::DisplaySession(SessionOptions options)
    : m_options(std::move(options)), m_appBinary(Binary(AppBinary())), m_deviceBinary(Binary(DeviceBinary())) {
  // mkdtemp replaces the X's in place, so the string's own buffer is passed.
  std::string tmpl = (fs::temp_directory_path() / "tarvex-e2e-XXXXXX").string();
  // On failure m_dir stays empty, so StartDisplay and StartDevice return false and the destructor
  // removes nothing.
  if (::mkdtemp(tmpl.data()) == nullptr) {
    ADD_FAILURE() << "cannot make a temporary folder";
    return;
  }
  m_dir = tmpl;
  for (const char* sub : {"config", "home", "runtime"}) fs::create_directories(m_dir / sub);
  // The XDG Base Directory rules require the runtime folder to be private to its owner.
  fs::permissions(m_dir / "runtime", fs::perms::owner_all);
}

DisplaySession::~DisplaySession() {
  // Saved before anything stops, so the grab still shows the program as it failed.
  if (::testing::Test::HasFailure() && !m_failureSaved) SaveFailure(m_step.empty() ? "end" : m_step);
  // The program first, so that it never sees its device vanish under it.
  m_app.Stop(SIGTERM, kStopBound);
  if (m_device) m_device->Stop(SIGTERM, kStopBound);
  // Xvfb goes last, since the program draws on it.
  m_xvfb.Stop(SIGTERM, kStopBound);
  if (!m_dir.empty()) {
    std::error_code ignored;
    // Removes every log with the folder; only what SaveFailure copied out survives.
    fs::remove_all(m_dir, ignored);
  }
}

std::string DisplaySession::MissingTools() {
  std::string missing;
  auto need = [&](bool there, const std::string& what) {
    if (!there) missing += (missing.empty() ? "" : ", ") + what;
  };
  const char* app = AppBinary();
  const char* device = DeviceBinary();
  need(app && fs::exists(app), "the program (tarvex)");
  need(device && fs::exists(device), "fake_device");
  for (const char* tool : {"Xvfb", "xdotool", "xwd", "xwdtopnm", "pnmtopng"}) need(OnPath(tool), tool);
  // Empty when everything is present, so a test can skip with the returned text as its reason.
  return missing.empty() ? "" : "missing: " + missing + " (scripts/setup installs them)";
}

bool DisplaySession::Start() {
  // The display and the device must be up before the program, which is given both addresses.
  if (!StartDisplay() || !StartDevice()) return false;
  return !m_options.startApp || StartApp();
}

bool DisplaySession::StartDisplay() {
  if (m_dir.empty()) return false;
  const fs::path numberFile = m_dir / "display";
  // Gives Xvfb a screen spec such as "1600x900x24", at 24-bit depth.
  const std::string screen = std::to_string(m_options.screenWidth) + "x" +
                             std::to_string(m_options.screenHeight) + "x24";
  // Xvfb writes the number it took, and only once it accepts clients.
  if (!m_xvfb.Start({"/bin/sh", "-c", "exec Xvfb -displayfd 3 -screen 0 \"$2\" -nolisten tcp -noreset 3>\"$1\"",
                     "sh", numberFile.string(), screen},
                    childproc::Environment(), m_dir / "xvfb.log")) {
    return false;
  }
  // The display number and the screen spec go in as $1 and $2; -displayfd 3 writes the number to
  // fd 3, which the shell points at numberFile.
  std::string number;
  const bool up = childproc::WaitFor(kStartBound, [&] {
    const std::string text = ReadText(numberFile);
    // A line not yet ended by a newline is still being written; an exited Xvfb ends the wait early
    // and leaves the number empty, which fails below.
    if (text.empty() || text.back() != '\n') return m_xvfb.Exited();
    number = text.substr(0, text.size() - 1);
    return true;
  });
  if (!up || number.empty()) {
    ADD_FAILURE() << "Xvfb did not start: " << ReadText(m_dir / "xvfb.log");
    return false;
  }
  m_display = ":" + number;
  return true;
}

bool DisplaySession::StartDevice(const std::vector<std::string>& extraArgs) {
  if (m_dir.empty()) return false;
  // Tuning is written only when no state file exists, so a restarted device keeps what its earlier
  // run saved.
  if (m_options.tuning && !fs::exists(StatePath()) && !m_options.tuning->Save(StatePath().string())) {
    ADD_FAILURE() << "cannot write " << StatePath();
    return false;
  }
  // A restart asks for the port the earlier run reported, so the port the program was given stays
  // valid.
  std::vector<std::string> args{m_deviceBinary, "--tcp", "127.0.0.1:" + std::to_string(m_port),
                                "--state", StatePath().string(), "--log"};
  args.insert(args.end(), m_options.deviceArgs.begin(), m_options.deviceArgs.end());
  args.insert(args.end(), extraArgs.begin(), extraArgs.end());
  // A restart keeps what the earlier runs logged: each run has its own file
  // and DeviceLog() reads them all in order.
  if (m_device) m_device->Stop(SIGTERM, kStopBound);
  m_device = std::make_unique<ChildProcess>();
  // Each run gets the next number, and DeviceLogPath names only the newest run's file.
  const fs::path runLog = m_dir / ("device-" + std::to_string(++m_runs) + ".log");
  if (!m_device->Start(args, childproc::Environment(), runLog)) return false;
  int port = 0;
  const bool listening = childproc::WaitFor(kStartBound, [&] {
    const std::string text = ReadText(runLog);
    // sscanf matches only at the log's very start, so the listening line must be its first text;
    // an early exit ends the wait with port still 0.
    return std::sscanf(text.c_str(), "listening on 127.0.0.1:%d", &port) == 1 || m_device->Exited();
  });
  if (!listening || port <= 0) {
    ADD_FAILURE() << "the device did not start: " << ReadText(runLog);
    return false;
  }
  m_port = port;
  return true;
}

std::map<std::string, std::string> DisplaySession::AppEnvironment() const {
  // Points the program at this session's display and device, and keeps its settings, home and
  // runtime files inside the temporary folder; appEnv entries override any of these.
  std::map<std::string, std::string> set{{"QT_QPA_PLATFORM", "xcb"},
                                         {"DISPLAY", m_display},
                                         {"TARVEX_DEVICE_IP", "127.0.0.1"},
                                         {"TARVEX_DEVICE_PORT", std::to_string(m_port)},
                                         {"XDG_CONFIG_HOME", ConfigHome().string()},
                                         {"HOME", (m_dir / "home").string()},
                                         {"XDG_RUNTIME_DIR", (m_dir / "runtime").string()}};
  for (const auto& [key, value] : m_options.appEnv) set[key] = value;
  auto env = childproc::Environment(set);
  // Keeps a caller's Wayland session out of the program's environment, so it stays on the X
  // display.
  env.erase("WAYLAND_DISPLAY");
  return env;
}

bool DisplaySession::StartApp() {
  std::vector<std::string> args{m_appBinary};
  if (m_options.demo) args.push_back("--demo");
  args.insert(args.end(), m_options.appArgs.begin(), m_options.appArgs.end());
  if (!m_app.Start(args, AppEnvironment(), AppLogPath())) return false;
  // Start succeeds only once the main window is seen, so m_main is set for the clicks and grabs
  // that follow.
  return LocateMainWindow();
}

// A further instance with the same arguments and its own log; no window is located for it, and the
// caller owns and stops it.
std::unique_ptr<ChildProcess> DisplaySession::StartAnotherApp(const std::string& tag) {
  auto app = std::make_unique<ChildProcess>();
  std::vector<std::string> args{m_appBinary};
  if (m_options.demo) args.push_back("--demo");
  args.insert(args.end(), m_options.appArgs.begin(), m_options.appArgs.end());
  if (!app->Start(args, AppEnvironment(), m_dir / ("program-" + FolderName(tag) + ".log"))) return nullptr;
  return app;
}

bool DisplaySession::LocateMainWindow() {
  // The frame is the one big window; dialogs and boxes are smaller.
  const auto main = WaitForWindow([](const WindowInfo& w) { return w.rect.width >= 1000 && w.rect.height >= 600; },
                                  kStartBound, "the main window");
  if (!main) return false;
  m_main = *main;
  return true;
}

int DisplaySession::StopApp(int signal, Bound bound) { return m_app.Stop(signal, bound); }

bool DisplaySession::WaitForAppExit(Bound bound, int* status) {
  const bool ended = childproc::WaitFor(bound, [&] { return m_app.Exited(); });
  if (!ended) {
    ADD_FAILURE() << "the program did not end within the bound";
    return false;
  }
  // The program has already ended, so this only collects its status.
  const int s = m_app.Stop(SIGKILL, kStopBound);
  if (status) *status = s;
  return true;
}

bool DisplaySession::AppRunning() const { return m_app.Pid() != 0 && !m_app.Exited(); }

int DisplaySession::StopDevice(int signal, Bound bound) { return m_device ? m_device->Stop(signal, bound) : -1; }

// SIGSTOP freezes the device without closing its socket, so the program sees a silent device;
// ResumeDevice continues it with SIGCONT.
bool DisplaySession::PauseDevice() { return DevicePid() != 0 && ::kill(DevicePid(), SIGSTOP) == 0; }

bool DisplaySession::ResumeDevice() { return DevicePid() != 0 && ::kill(DevicePid(), SIGCONT) == 0; }

pid_t DisplaySession::DevicePid() const { return m_device ? m_device->Pid() : 0; }

fs::path DisplaySession::DeviceLogPath() const { return m_dir / ("device-" + std::to_string(m_runs) + ".log"); }

int DisplaySession::StopDisplay() { return m_xvfb.Stop(SIGTERM, kStopBound); }

int DisplaySession::Run(const std::vector<std::string>& args, std::string* output, Bound bound) {
  // Each helper run writes to its own numbered file, read and then removed below.
  const fs::path out = m_dir / ("run-" + std::to_string(++m_helperRuns) + ".out");
  std::vector<std::string> resolved = args;
  if (!resolved.empty()) resolved[0] = FindOnPath(resolved[0]);
  if (resolved.empty() || resolved[0].empty()) {
    ADD_FAILURE() << "cannot find " << (args.empty() ? "a program" : args[0]);
    return -1;
  }
  ChildProcess child;
  // Started with DISPLAY set to this session's display.
  if (!child.Start(resolved, childproc::Environment({{"DISPLAY", m_display}}), out)) return -1;
  const bool ended = childproc::WaitFor(bound, [&] { return child.Exited(); });
  const int status = child.Stop(SIGKILL, kStopBound);
  if (output) *output = ReadText(out);
  std::error_code ignored;
  fs::remove(out, ignored);
  // A run that overran the bound is killed above and returns -1, as do a failed start and a death
  // by signal.
  if (!ended) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<WindowInfo> DisplaySession::AppWindows() {
  std::vector<WindowInfo> windows;
  // No program, no windows: xdotool is not even run.
  if (m_app.Pid() == 0) return windows;
  std::string text;
  // One run for the list and every geometry: "Window ID", "Position: X,Y
  // (screen: 0)", "Geometry: WxH" per window.
  // (--all and an empty name pattern: this xdotool takes the next word as
  // the pattern, and without --all the root window matches too.)
  Run({"xdotool", "search", "--all", "--onlyvisible", "--pid", std::to_string(m_app.Pid()), "--name", "",
       "getwindowgeometry", "%@"},
      &text);
  std::istringstream lines(text);
  std::string line;
  WindowInfo w;
  // A "Window" line starts a record and its Geometry line completes it: "Window 12", "Position:
  // 10,20", "Geometry: 1282x732" give window 12 at {10, 20, 1282, 732}.
  while (std::getline(lines, line)) {
    unsigned long id = 0;
    int a = 0, b = 0;
    if (std::sscanf(line.c_str(), "Window %lu", &id) == 1) {
      w = WindowInfo{id, {}};
    } else if (std::sscanf(line.c_str(), " Position: %d,%d", &a, &b) == 2) {
      w.rect.x = a;
      w.rect.y = b;
    } else if (std::sscanf(line.c_str(), " Geometry: %dx%d", &a, &b) == 2) {
      w.rect.width = a;
      w.rect.height = b;
      // Geometry without a preceding Window line is dropped.
      if (w.id != 0) windows.push_back(w);
    }
  }
  return windows;
}

std::optional<WindowInfo> DisplaySession::WaitForWindow(const std::function<bool(const WindowInfo&)>& match,
                                                        Bound bound, const std::string& what) {
  std::optional<WindowInfo> found;
  childproc::WaitFor(bound, [&] {
    for (const auto& w : AppWindows()) {
      if (match(w)) {
        found = w;
        return true;
      }
    }
    // Stops waiting as soon as the program has ended, as no window can then appear.
    return m_app.Exited();
  });
  if (!found) {
    ADD_FAILURE() << "did not see " << what << (m_app.Exited() ? " (the program ended)" : "")
                  << "\n--- program\n" << ReadText(AppLogPath());
  }
  return found;
}

std::optional<WindowInfo> DisplaySession::WaitForOtherWindow(Bound bound) {
  const unsigned long main = m_main.id;
  // Any window other than m_main matches, so LocateMainWindow must have run.
  return WaitForWindow([main](const WindowInfo& w) { return w.id != main; }, bound, "window besides the main one");
}

bool DisplaySession::WaitForOnlyMainWindow(Bound bound) {
  std::vector<WindowInfo> last;
  const bool ok = childproc::WaitFor(bound, [&] {
    last = AppWindows();
    // An empty list also passes, so this holds once the main window is gone too.
    return std::all_of(last.begin(), last.end(), [&](const WindowInfo& w) { return w.id == m_main.id; });
  });
  if (!ok) ADD_FAILURE() << last.size() << " windows still shown";
  return ok;
}

bool DisplaySession::WaitForPainted(const WindowInfo& w, Bound bound) {
  const bool painted = childproc::WaitFor(bound, [&] {
    const Image area = GrabWindow(w);
    if (area.Empty()) return false;
    const Image black{area.width, area.height, std::vector<uint8_t>(area.rgb.size(), 0)};
    // Painted means more than half its pixels are not black: a 200x100 window needs over 10000 of
    // them.
    return area.Differences(black) > area.width * area.height / 2;
  });
  if (!painted) ADD_FAILURE() << "window " << w.id << " never drew itself";
  return painted;
}

std::string DisplaySession::WindowName(unsigned long id) {
  std::string name;
  Run({"xdotool", "getwindowname", std::to_string(id)}, &name);
  while (!name.empty() && name.back() == '\n') name.pop_back();
  return name;
}

bool DisplaySession::Xdo(const std::vector<std::string>& args) {
  std::vector<std::string> all{"xdotool"};
  all.insert(all.end(), args.begin(), args.end());
  std::string output;
  const int rc = Run(all, &output);
  // Any non-zero code, including Run's -1, becomes a test failure naming the subcommand.
  if (rc != 0) ADD_FAILURE() << "xdotool " << args.front() << " failed (" << rc << "): " << output;
  return rc == 0;
}

bool DisplaySession::MoveToIn(const WindowInfo& w, Point p) {
  // Window pixels become screen pixels: a window at (10,20) and p = (5,5) move to (15,25).
  return Xdo({"mousemove", std::to_string(w.rect.x + p.x), std::to_string(w.rect.y + p.y)});
}

bool DisplaySession::ClickIn(const WindowInfo& w, Point p, int button) {
  return Xdo({"mousemove", std::to_string(w.rect.x + p.x), std::to_string(w.rect.y + p.y), "click",
              std::to_string(button)});
}

bool DisplaySession::MoveTo(Point p) { return MoveToIn(m_main, p); }

bool DisplaySession::Click(Point p, int button) { return ClickIn(m_main, p, button); }

bool DisplaySession::DoubleClick(Point p) {
  return Xdo({"mousemove", std::to_string(m_main.rect.x + p.x), std::to_string(m_main.rect.y + p.y), "click",
              "--repeat", "2", "1"});
}

bool DisplaySession::Drag(Point from, Point to, int steps) {
  // At least one step. The path is cut in equal integer steps that end exactly on `to`: (0,0) to
  // (10,0) in 3 steps moves to x 3, 6 and 10, all in one xdotool run so the button stays down
  // throughout.
  steps = std::max(1, steps);
  std::vector<std::string> args{"mousemove", std::to_string(m_main.rect.x + from.x),
                                std::to_string(m_main.rect.y + from.y), "mousedown", "1"};
  for (int i = 1; i <= steps; ++i) {
    const int x = from.x + (to.x - from.x) * i / steps;
    const int y = from.y + (to.y - from.y) * i / steps;
    for (const std::string& a : {std::string("mousemove"), std::to_string(m_main.rect.x + x),
                                 std::to_string(m_main.rect.y + y)})
      args.push_back(a);
  }
  args.push_back("mouseup");
  args.push_back("1");
  return Xdo(args);
}

// 30 ms between keys.
bool DisplaySession::Key(const std::string& keys) { return Xdo({"key", "--delay", "30", keys}); }

bool DisplaySession::Type(const std::string& text) { return Xdo({"type", "--delay", "30", text}); }

bool DisplaySession::TypeInto(Point field, const std::string& text) {
  // Stops at the first failing part; ctrl+a selects what is there, so the typed text replaces it,
  // and Return commits it.
  return Click(field) && Key("ctrl+a") && Type(text) && Key("Return");
}

bool DisplaySession::Wheel(Point p, int clicks) {
  return Xdo({"mousemove", std::to_string(m_main.rect.x + p.x), std::to_string(m_main.rect.y + p.y), "click",
              "--repeat", std::to_string(std::abs(clicks)), clicks > 0 ? "4" : "5"});
}

bool DisplaySession::ChooseFromMenu(Point button, int downs) {
  // A window still up over the form (the transfer window of a read that
  // has just ended) would take the click for itself.
  if (!WaitForOnlyMainWindow() || !Click(button)) return false;
  const auto popup = WaitForOtherWindow();
  // The Down keys wait until the popup has drawn itself.
  if (!popup || !WaitForPainted(*popup)) return false;
  for (int i = 0; i < downs; ++i)
    if (!Key("Down")) return false;
  return Key("Return");
}

Image DisplaySession::GrabScreen() {
  const fs::path ppm = m_dir / "screen.ppm";
  std::string errors;
  const int rc = Run({"/bin/sh", "-c", "xwd -silent -root | xwdtopnm 2>/dev/null >\"$1\"", "sh", ppm.string()},
                     &errors);
  Image img = rc == 0 ? Image::LoadPpm(ppm) : Image{};
  if (img.Empty()) {
    std::error_code ignored;
    ADD_FAILURE() << "cannot grab the screen (" << rc << ", " << fs::file_size(ppm, ignored)
                  << " bytes): " << errors;
  }
  return img;
}

Image DisplaySession::GrabWindow(const WindowInfo& w) {
  const fs::path ppm = m_dir / "window.ppm";
  std::string errors;
  const int rc = Run({"/bin/sh", "-c", "xwd -silent -id \"$2\" | xwdtopnm 2>/dev/null >\"$1\"", "sh", ppm.string(),
                      std::to_string(w.id)},
                     &errors);
  Image img = rc == 0 ? Image::LoadPpm(ppm) : Image{};
  if (img.Empty()) ADD_FAILURE() << "cannot grab window " << w.id << " (" << rc << "): " << errors;
  return img;
}

// m_main.rect is in screen pixels, so cropping the screen gives the main window alone.
Image DisplaySession::Grab() { return GrabScreen().Crop(m_main.rect); }

bool DisplaySession::Grab(const fs::path& png) { return Grab().SavePng(png); }

bool DisplaySession::GrabScreen(const fs::path& png) { return GrabScreen().SavePng(png); }

Image DisplaySession::WaitForPixelChange(const Image& before, Rect r, Bound bound) {
  // An empty `r` compares the whole picture.
  return WaitForPicture([&](const Image& now) { return now.Differences(before, r) > 0; }, bound,
                        "pixel change");
}

Image DisplaySession::WaitForPicture(const std::function<bool(const Image&)>& done, Bound bound,
                                     const std::string& what) {
  Image now;
  const bool ok = childproc::WaitFor(bound, [&] {
    // Grabs anew on each poll; a failed grab just waits for the next one.
    now = Grab();
    return !now.Empty() && done(now);
  });
  if (!ok) {
    ADD_FAILURE() << "did not see the " << what << " on the screen within the bound";
    // Returns an empty Image when the bound runs out.
    return {};
  }
  return now;
}

std::string DisplaySession::DeviceLog() const {
  std::string text;
  // Runs 1 to m_runs in order, so lines from before a restart stay visible.
  for (int run = 1; run <= m_runs; ++run) text += ReadText(m_dir / ("device-" + std::to_string(run) + ".log"));
  return text;
}

// Pass this to WaitForDeviceLog as `from` to see only what is logged afterwards.
size_t DisplaySession::DeviceLogMark() const { return DeviceLog().size(); }

std::string DisplaySession::WaitForDeviceLog(const std::string& pattern, size_t from, Bound bound) {
  const std::regex re(pattern);
  std::string found;
  const bool ok = childproc::WaitFor(bound, [&] {
    const std::string text = DeviceLog();
    // Returns the first matching line after `from`; a `from` that falls mid-line searches that
    // line's remainder.
    std::istringstream lines(text.size() > from ? text.substr(from) : std::string());
    std::string line;
    while (std::getline(lines, line)) {
      if (std::regex_search(line, re)) {
        found = line;
        return true;
      }
    }
    return false;
  });
  if (!ok) ADD_FAILURE() << "the device never logged /" << pattern << "/";
  return ok ? found : std::string();
}

std::optional<fakedev::DeviceMemory> DisplaySession::DumpDeviceState(Bound bound) {
  const std::string saved = "state saved to ";
  // Counts the earlier "state saved to" lines so the one this SIGUSR1 causes can be told apart.
  const int before = Count(DeviceLog(), saved);
  if (DevicePid() == 0 || ::kill(DevicePid(), SIGUSR1) != 0) {
    ADD_FAILURE() << "no device to ask for its memory";
    return std::nullopt;
  }
  if (!childproc::WaitFor(bound, [&] { return Count(DeviceLog(), saved) > before; })) {
    ADD_FAILURE() << "the device did not write its memory";
    return std::nullopt;
  }
  fakedev::DeviceMemory memory;
  std::string error;
  // Reads the state file that the new log line announced.
  if (!memory.Load(StatePath().string(), &error)) {
    ADD_FAILURE() << error;
    return std::nullopt;
  }
  return memory;
}

std::string DisplaySession::SettingsText() const {
  std::string text;
  std::error_code ignored;
  std::vector<fs::path> files;
  for (const auto& e : fs::recursive_directory_iterator(ConfigHome(), ignored))
    if (e.is_regular_file()) files.push_back(e.path());
  // Sorted so the text comes out in a stable order whatever the directory order; each file starts
  // with its path relative to ConfigHome.
  std::sort(files.begin(), files.end());
  for (const auto& f : files)
    text += "[file " + fs::relative(f, ConfigHome()).string() + "]\n" + ReadText(f) + "\n";
  return text;
}

fs::path DisplaySession::SaveFailure(const std::string& step) {
  // Set first, so the destructor does not save this test's failure a second time.
  m_failureSaved = true;
  // One folder per test and step under the failures folder, as Suite.Test/step.
  const fs::path dir = fs::path(TARVEX_E2E_FAILURES_DIR) / FolderName(CurrentTestName()) / FolderName(step);
  std::error_code ignored;
  fs::create_directories(dir, ignored);
  // Grabs only while Xvfb still runs; the logs below are copied in every case.
  if (!m_display.empty() && m_xvfb.Pid() != 0 && !m_xvfb.Exited()) {
    const fs::path ppm = m_dir / "failure.ppm";
    if (Run({"/bin/sh", "-c", "xwd -silent -root | xwdtopnm 2>/dev/null >\"$1\"", "sh", ppm.string()}) == 0)
      Image::LoadPpm(ppm).SavePng(dir / "screen.png");
    // Each window of the program on its own too: a dialog's area of the
    // screen can stay black on Xvfb.
    if (m_app.Pid() != 0 && !m_app.Exited())
      for (const WindowInfo& w : AppWindows())
        if (w.id != m_main.id) GrabWindow(w).SavePng(dir / ("window-" + std::to_string(w.id) + ".png"));
  }
  std::ofstream(dir / "device.log", std::ios::binary) << DeviceLog();
  fs::copy_file(AppLogPath(), dir / "program.log", fs::copy_options::overwrite_existing, ignored);
  std::fprintf(stderr, "e2e: step \"%s\" failed; its grab and logs are in %s\n", step.c_str(), dir.c_str());
  return dir;
}

// --- Step

Step::Step(DisplaySession& session, std::string name)
    : m_session(session), m_name(std::move(name)), m_previous(session.StepName()),
      m_failedBefore(::testing::Test::HasFailure()) {
  // The previous name is restored in the destructor, so steps nest.
  m_session.SetStep(m_name);
}

Step::~Step() {
  // Saves only a failure that first arose during this step, so an earlier one is not saved again
  // under this name.
  if (!m_failedBefore && ::testing::Test::HasFailure()) m_session.SaveFailure(m_name);
  m_session.SetStep(m_previous);
}

}  // namespace e2e
