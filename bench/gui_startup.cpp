// The program's start as an installer waits for it: from CTarvexApp's
// start-up to the window shown, and to the whole image shown on the form
// (WM_USER+110 handled) over TCP loopback and over the fake HID backend.
// The window is shown once it is visible and its first paint is done: until
// then the installer sees nothing. Targets: window and image over TCP under
// 1 s (the first reachability check, 500 ms after start, is most of it);
// over USB at one report per millisecond, the read from the window shown to
// the image shown within 1.3x of that floor (counter time_over_floor), both
// the time and the reports counted from the window shown. The program's own
// start up to its window (counter window_ms, the first paint included) is
// no report time, and is judged by the first benchmark, not by the floor.
// Printed met or MISSED after the table (GuiBenchMain).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <QEvent>
#include <QLocale>
#include <QTimer>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "FakeHidBackend.h"
#include "app/MainFrame.h"
#include "app/TarvexApp.h"
#include "app/TarvexView.h"
#include "engine/DeviceServer.h"
#include "engine/FakeDevice.h"
#include "link/DeviceClaim.h"
#include "link/LinkFlags.h"
#include "link/UsbLink.h"
#include "model/ProcessState.h"
#include "platform/SettingsStore.h"
#include "support/core/ScriptedPrompts.h"

namespace {

using Clock = std::chrono::steady_clock;

// Settings, claims and prompts of one run, in a folder of its own.
class Run {
 public:
  Run() {
    char pattern[] = "/tmp/tarvex-bench-XXXXXX";
    const char* dir = mkdtemp(pattern);
    m_root = dir ? dir : "/tmp/tarvex-bench";
    setenv("TARVEX_DEVICE_IP", "127.0.0.1", 1);
    DeviceClaim::SetStore(std::make_shared<SettingsStore>(m_root + "/claims"));
  }
  ~Run() {
    app.reset();
    DeviceClaim::SetStore(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(m_root, ec);
  }

  bool Start(bool reachable) {
    CTarvexApp::Options options;
    options.locale = QLocale(QLocale::English, QLocale::UnitedStates);
    options.settingsRoot = m_root + "/settings";
    options.prompts = &prompts;
    app = std::make_unique<CTarvexApp>(options);
    if (!app->InitInstance()) return false;
    g_DeviceIp.Set("127.0.0.1");
    CNet_Socket& net = app->View()->Net();
    net.SetAdapterSource([] { return std::vector<AdapterAddress>{{"lo", "127.0.0.1", "255.0.0.0"}}; });
    net.SetProbe([reachable](const std::string&, uint16_t) { return reachable; });
    return true;
  }

  // Runs the event loop until the window is visible and its first paint is
  // done; false after 20 s. The paint is whole when the event loop hands
  // back the call that began it.
  bool UntilShown() {
    struct FirstPaint : QObject {
      bool painted = false;
      bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) painted = true;
        return false;
      }
    } first;
    QWidget* view = app->View();
    view->installEventFilter(&first);
    const bool shown = Until([&] { return app->MainFrame()->isVisible() && first.painted; });
    view->removeEventFilter(&first);
    return shown;
  }

  // Runs the event loop until cond holds; false after 20 s. Every cond
  // here turns while an event is handled, so the loop sleeps between
  // events as the program's own does: spinning, it took a core from the
  // link it times on a loaded machine. The bound's timer wakes it last.
  template <class Cond>
  static bool Until(Cond cond) {
    QTimer bound;
    bound.setSingleShot(true);
    bound.start(20000);
    while (!cond()) {
      if (!bound.isActive()) return false;
      QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
  }

  ScriptedPrompts prompts;
  std::unique_ptr<CTarvexApp> app;

 private:
  std::string m_root;
};

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

void BM_StartupToWindowShown(benchmark::State& state) {
  for (auto _ : state) {
    Run run;
    const auto start = Clock::now();
    if (!run.Start(false) || !run.UntilShown()) {
      state.SkipWithError("no window");
      break;
    }
    state.SetIterationTime(Seconds(start));
  }
  state.counters["target_ms"] = 1000;
}
BENCHMARK(BM_StartupToWindowShown)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();

void BM_StartupToImageTcp(benchmark::State& state) {
  fakedev::FakeDevice device;
  fakedev::DeviceServer server(device);
  fakedev::ServerOptions options;
  options.tcpPort = 0;
  if (!server.Start(options)) {
    state.SkipWithError("no device server");
    return;
  }
  setenv("TARVEX_DEVICE_PORT", std::to_string(server.TcpPort()).c_str(), 1);
  for (auto _ : state) {
    g_DeviceSynced = 0;
    Run run;
    const auto start = Clock::now();
    if (!run.Start(true) || !Run::Until([] { return g_DeviceSynced.load() == 1; })) {
      state.SkipWithError("the image did not arrive");
      break;
    }
    state.SetIterationTime(Seconds(start));
  }
  unsetenv("TARVEX_DEVICE_PORT");
  server.Stop();
  state.counters["target_ms"] = 1000;
}
BENCHMARK(BM_StartupToImageTcp)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

void BM_StartupToImageUsbPaced(benchmark::State& state) {
  auto backend = std::make_shared<fakedev::FakeHidBackend>();
  backend->SetReportPacing(std::chrono::milliseconds(1));
  backend->Plug(std::make_shared<fakedev::FakeDevice>());
  UsbLink().SetBackend(backend);
  double readSeconds = 0;
  double windowSeconds = 0;
  double totalReports = 0;
  for (auto _ : state) {
    g_DeviceSynced = 0;
    Run run;
    const auto start = Clock::now();
    if (!run.Start(false) || !run.UntilShown()) {
      state.SkipWithError("no window");
      break;
    }
    // The start-up connect was posted before the window's first paint; the
    // whole read begins once the view has handled the device's version,
    // which waits behind that paint.
    const auto shown = Clock::now();
    const long long before = backend->ReportsOut() + backend->ReportsIn();
    if (!Run::Until([] { return g_DeviceSynced.load() == 1; })) {
      state.SkipWithError("the image did not arrive");
      break;
    }
    totalReports += static_cast<double>(backend->ReportsOut() + backend->ReportsIn() - before);
    windowSeconds += std::chrono::duration<double>(shown - start).count();
    readSeconds += Seconds(shown);
    state.SetIterationTime(Seconds(start));
  }
  UsbLink().SetBackend(nullptr);
  const double iterations = static_cast<double>(state.iterations());
  state.counters["reports"] = iterations > 0 ? totalReports / iterations : 0;
  state.counters["window_ms"] = iterations > 0 ? 1000 * windowSeconds / iterations : 0;
  state.counters["time_over_floor"] = totalReports > 0 ? readSeconds / (totalReports / 1000.0) : 0;
  state.counters["target_time_over_floor"] = 1.3;
}
BENCHMARK(BM_StartupToImageUsbPaced)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

}  // namespace
