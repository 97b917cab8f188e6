// Link throughput and cost against the in-process fake device:
// - exchanges per second while a bulk transfer drains over TCP loopback
//   (target: at least 2,000/s, no fixed sleeps beyond the idle pacing);
// - the whole start-up read over the fake HID backend with 1 ms per report,
//   against the floor of one report per millisecond (target: within 1.3x);
// - the CPU the link's worker takes while it idle-polls (target: under 3% of
//   a core; the fake bus's own threads, the device's side, are left out and
//   the whole process is shown beside it);
// - how long Disconnect takes while the device holds a reply back 3 s
//   (target: under 100 ms);
// - the bulk rate again with the link trace switched on but sent nowhere,
//   against which the default (off) shows the switch costs nothing;
// - SendAllPresets over the fake device's pseudo-terminal at link state 3
//   with the serial link's real pauses: the host's own time per exchange
//   beyond the fixed pauses (10 ms after a write, 5 ms after a read),
//   reported as the benchmark's time (target: under 1 ms, below 8% of the
//   line time of the smallest exchange at 57,600 8N1, an idle poll of
//   24 + 51 bytes at 5,760 bytes/s = 13 ms), and the transfer's projected
//   time on a real line (its bytes / 5,760 + the pauses);
// - the CPU the serial link (worker and port thread) takes while it
//   idle-polls over the pty (target: under 3% of a core; the fake device
//   answering on the pty's far end is left out, and shown with the whole
//   process beside it).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/time.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "FakeHidBackend.h"
#include "TargetReporter.h"
#include "engine/DeviceServer.h"
#include "engine/FakeDevice.h"
#include "link/DeviceClaim.h"
#include "link/LinkController.h"
#include "link/LinkFlags.h"
#include "link/LinkTiming.h"
#include "link/Net_Socket.h"
#include "link/UsbLink.h"
#include "link/WindowMessages.h"
#include "model/DeviceImage.h"
#include "model/ImageDefaults.h"
#include "model/KTV_Data.h"
#include "model/KTV_OutData.h"
#include "model/ProcessState.h"
#include "platform/SettingsStore.h"
#include "platform/Trace.h"

namespace {

using Clock = std::chrono::steady_clock;

void ResetProcess() {
  ResetDeviceImage();
  ResetSessionState();
  ResetLinkFlags();
  ResetLinkTiming();
  g_DeviceIp.Set("127.0.0.1");
  InitParameterImage();
}

// The view as far as the link needs one: it keeps what was posted; the rest
// it shows nowhere.
class BenchSink : public ILinkView {
 public:
  struct Message {
    unsigned message;
    uintptr_t wParam;
    intptr_t lParam;
  };
  void PostViewMessage(unsigned message, uintptr_t wParam, intptr_t lParam,
                       std::vector<uint8_t>) override {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      messages_.push_back({message, wParam, lParam});
    }
    posted_.notify_all();
  }
  // Waits until more than `seen` messages were posted, or `bound` passed.
  void WaitForMore(size_t seen, std::chrono::microseconds bound) const {
    std::unique_lock<std::mutex> lock(mutex_);
    posted_.wait_for(lock, bound, [&] { return messages_.size() > seen; });
  }
  std::vector<Message> Messages() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return messages_;
  }
  int Count(unsigned message) const {
    std::lock_guard<std::mutex> lock(mutex_);
    int n = 0;
    for (const auto& m : messages_) n += m.message == message;
    return n;
  }
  void Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    messages_.clear();
  }
  void MessageBox(const TextRef&, int, int) override {}
  void ShowLinkStatus(int) override {}
  void ShowTransferWindow(int) override {}
  void HideTransferWindow() override {}
  void StartFactoryResetProgress() override {}
  void SetTransferRange(int, bool) override {}
  void ClearPresetDisplay() override {}
  void ShowConnectMenu(const std::vector<LinkMenuItem>&) override {}
  void EnableAdvancedLink(bool) override {}
  bool IsFirmwareUpdateRunning() override { return false; }
  void SetFirmwareStatus(const TextRef&) override {}
  bool ChooseAllPresetsFile() override { return true; }

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable posted_;
  std::vector<Message> messages_;
};

// The view's part: routes the link's notices and ends transfers. It sleeps
// until the link posts, as the window's event loop does, so that it takes
// no core from the link on a loaded machine; what `done` asks that no
// notice announces (the queue run dry) it looks at every millisecond.
class View {
 public:
  View(BenchSink& sink, CLinkController& controller) : sink_(sink), controller_(controller) {}
  template <class Done>
  bool Run(Done done, std::chrono::seconds limit = std::chrono::seconds(60)) {
    const auto end = Clock::now() + limit;
    while (Clock::now() < end) {
      const auto messages = sink_.Messages();
      for (; next_ < messages.size(); ++next_) {
        const auto& m = messages[next_];
        if (m.message == UM_TRANSFER_DONE || m.message == UM_IMAGE_RECEIVED) g_TransferBusy = 0;
        if (m.message == UM_IMAGE_RECEIVED) controller_.OnImageApplied();
        controller_.HandleMessage(m.message, m.wParam, m.lParam);
      }
      if (done()) return true;
      sink_.WaitForMore(next_, std::chrono::milliseconds(1));
    }
    return false;
  }

 private:
  BenchSink& sink_;
  CLinkController& controller_;
  size_t next_ = 0;
};

struct ClaimStore {
  ClaimStore() {
    char pattern[] = "/tmp/tarvex-bench-XXXXXX";
    const char* dir = mkdtemp(pattern);
    root = dir ? dir : "/tmp/tarvex-bench";
    DeviceClaim::SetStore(std::make_shared<SettingsStore>(root));
  }
  ~ClaimStore() {
    DeviceClaim::SetStore(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
  std::string root;
};

// The link as the view owns it, wired to a parameter tree; the USB side
// uses the given fake backend, the network side the given reachability probe.
struct Rig {
  Rig(std::shared_ptr<fakedev::FakeHidBackend> backend, PingRunner::Probe probe)
      : controller(sink, usb, net), view(sink, controller) {
    usb.SetBackend(std::move(backend));
    net.SetProbe(std::move(probe));
    tree.BindAsDocumentTree();
    controller.SetModelHooks(CLinkController::TreeHooks(tree));
  }
  ~Rig() {
    controller.StopLinkWorker(1);
    net.StopPing(0);
    controller.CloseActiveTransport();
  }
  ClaimStore claims;
  CUsbLink usb;
  CNet_Socket net;
  BenchSink sink;
  CLinkController controller;
  CKTV_Data tree;
  View view;
};

bool NeverReachable(const std::string&, uint16_t) { return false; }

// What this process's threads with one of `names` have cost so far: CPU
// time in seconds, from their scheduler records (nanoseconds: the clock-tick
// fields are too coarse for a few % of a core over 2 s), and sleeps.
struct ThreadsCost {
  double cpuSeconds = 0;
  long long sleeps = 0;
  int threads = 0;  // none: the link's threads were not found by name
};
ThreadsCost CostOf(std::initializer_list<const char*> names) {
  ThreadsCost cost;
  std::error_code error;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
    std::string name;
    std::getline(std::ifstream(task.path() / "comm"), name);
    if (std::find(names.begin(), names.end(), name) == names.end()) continue;
    ++cost.threads;
    unsigned long long onCpuNs = 0;
    if (std::ifstream(task.path() / "schedstat") >> onCpuNs) cost.cpuSeconds += static_cast<double>(onCpuNs) / 1e9;
    std::ifstream status(task.path() / "status");
    for (std::string line; std::getline(status, line);) {
      long long n = 0;
      if (std::sscanf(line.c_str(), "voluntary_ctxt_switches: %lld", &n) == 1) cost.sleeps += n;
    }
  }
  return cost;
}

double CpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

void BM_BulkExchangesTcp(benchmark::State& state) {
  ResetProcess();
  // Argument 1: the link trace on, its lines dropped.
  if (state.range(0) == 1) {
    Trace::SetSink([](const std::string&) {});
    Trace::SetAreas("link");
  } else {
    Trace::SetAreas("");
  }
  fakedev::FakeDevice device;
  fakedev::DeviceServer server(device);
  fakedev::ServerOptions options;
  options.tcpPort = 0;
  if (!server.Start(options)) {
    state.SkipWithError("no loopback server");
    return;
  }
  g_DevicePort = server.TcpPort();
  long exchanges = 0;
  double seconds = 0;
  {
    Rig rig(std::make_shared<fakedev::FakeHidBackend>(),
            [](const std::string& ip, uint16_t) { return ip == "127.0.0.1"; });
    rig.net.SetReachable(1);
    if (!rig.controller.ConnectNetwork() || !rig.view.Run([] { return g_DeviceSynced == 1; })) {
      state.SkipWithError("no connection");
      return;
    }
    CLinkController& controller = rig.controller;
    for (auto _ : state) {
      const long before = controller.Worker().ExchangeCount();
      const auto start = Clock::now();
      controller.SendAllPresets();
      rig.view.Run([&] { return g_TransferBusy == 0 && controller.Channel().PendingCount() == 0; });
      seconds += std::chrono::duration<double>(Clock::now() - start).count();
      exchanges += controller.Worker().ExchangeCount() - before;
    }
  }
  state.counters["exchanges_per_s"] = exchanges / seconds;
  server.Stop();
  Trace::SetSink(nullptr);
  Trace::ResetAreas();
}
BENCHMARK(BM_BulkExchangesTcp)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_StartupReadUsbPaced(benchmark::State& state) {
  ResetProcess();
  auto backend = std::make_shared<fakedev::FakeHidBackend>();
  backend->SetReportPacing(std::chrono::milliseconds(1));
  backend->Plug(std::make_shared<fakedev::FakeDevice>());
  Rig rig(backend, NeverReachable);
  double totalSeconds = 0;
  double totalReports = 0;
  for (auto _ : state) {
    rig.sink.Clear();
    View view(rig.sink, rig.controller);
    const long long before = backend->ReportsOut() + backend->ReportsIn();
    const auto start = Clock::now();
    rig.controller.OnStartupConnect();
    if (!view.Run([&] { return rig.sink.Count(UM_IMAGE_RECEIVED) > 0; })) {
      state.SkipWithError("read did not finish");
      break;
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    // Idle polls after the image are not part of the read: count the
    // reports the read itself needed.
    totalReports += static_cast<double>(backend->ReportsOut() + backend->ReportsIn() - before);
    totalSeconds += seconds;
    state.SetIterationTime(seconds);
    rig.controller.OnConnectButton();
  }
  const double iterations = static_cast<double>(state.iterations());
  state.counters["reports"] = iterations > 0 ? totalReports / iterations : 0;
  // Over all iterations, not just the last one.
  state.counters["time_over_floor"] = totalReports > 0 ? totalSeconds / (totalReports / 1000.0) : 0;
}
BENCHMARK(BM_StartupReadUsbPaced)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

// Two seconds of idle polling against `device`: the CPU share and the sleeps
// per poll of the link's threads (`linkThreads`, by name), and the CPU share
// of the whole process beside them, which holds the fake device too.
void MeasureIdlePolls(benchmark::State& state, const fakedev::FakeDevice& device,
                      std::initializer_list<const char*> linkThreads) {
  double share = 0, process = 0, polls = 0, wakeups = 0;
  for (auto _ : state) {
    const size_t before = device.IdlePollCount();
    const ThreadsCost link0 = CostOf(linkThreads);
    const double cpu0 = CpuSeconds();
    const auto start = Clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    const ThreadsCost link1 = CostOf(linkThreads);
    process = (CpuSeconds() - cpu0) / wall;
    if (link1.threads == 0) {
      state.SkipWithError("the link's threads were not found by their names");
      return;
    }
    share = (link1.cpuSeconds - link0.cpuSeconds) / wall;
    const double count = static_cast<double>(device.IdlePollCount() - before);
    wakeups = static_cast<double>(link1.sleeps - link0.sleeps) / std::max(count, 1.0);
    polls = count / wall;
  }
  state.counters["cpu_share_of_core"] = share;
  state.counters["process_share_of_core"] = process;
  state.counters["idle_polls_per_s"] = polls;
  state.counters["wakeups_per_poll"] = wakeups;
}

void BM_IdlePollCpu(benchmark::State& state) {
  ResetProcess();
  auto backend = std::make_shared<fakedev::FakeHidBackend>();
  auto device = std::make_shared<fakedev::FakeDevice>();
  backend->Plug(device);
  Rig rig(backend, NeverReachable);
  rig.controller.OnStartupConnect();
  if (!rig.view.Run([] { return g_DeviceSynced == 1; })) {
    state.SkipWithError("no connection");
    return;
  }
  MeasureIdlePolls(state, *device, {"link worker"});
}
BENCHMARK(BM_IdlePollCpu)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// Disconnect while the device holds the reply to an edit back for 3 s, with
// the link's real time-outs: the connect button must not wait for it.
void BM_DisconnectDuringHeldReply(benchmark::State& state) {
  ResetProcess();
  auto backend = std::make_shared<fakedev::FakeHidBackend>();
  auto device = std::make_shared<fakedev::FakeDevice>();
  backend->Plug(device);
  Rig rig(backend, NeverReachable);
  double worst = 0;
  for (auto _ : state) {
    rig.sink.Clear();
    View view(rig.sink, rig.controller);
    rig.controller.OnStartupConnect();
    if (!view.Run([] { return g_DeviceSynced == 1; })) {
      state.SkipWithError("no connection");
      break;
    }
    device->SetPauseMs(3000);
    device->SetFault(fakedev::Fault::Pause, 1);
    const size_t before = device->ReceivedCount();
    rig.tree.GetOutData(1)->SetGain(300 + static_cast<int>(state.iterations()));
    // The write and then its held reply: wait until the device has the
    // write, and a little for the worker to sit in its read.
    device->WaitForReceived(before + 1, 2000);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const auto start = Clock::now();
    rig.controller.OnConnectButton();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    worst = std::max(worst, seconds);
    state.SetIterationTime(seconds);
    device->ClearFaults();
    // The bus keeps its replies in order: let the held one go by before the
    // next connection's first reply.
    std::this_thread::sleep_for(std::chrono::milliseconds(3100));
  }
  state.counters["worst_ms"] = worst * 1000;
  state.counters["target_ms"] = 100;
}
BENCHMARK(BM_DisconnectDuringHeldReply)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

// A rig at link state 3 against a device on a pty, read and synchronised
// (`connected` false when it could not get there).
struct SerialRig {
  SerialRig() {
    ResetProcess();
    fakedev::ServerOptions options;
    options.tcp = false;
    options.pty = true;
    if (!server.Start(options)) return;
    g_SerialPortName = server.PtyPath();
    g_LinkState = 3;
    if (!rig.controller.ConnectSerial()) return;
    {
      std::lock_guard<std::recursive_mutex> lock(DeviceLock());
      rig.controller.RequestDeviceInfo(0);
    }
    rig.controller.StartLinkWorker();
    connected = rig.view.Run([] { return g_DeviceSynced == 1; });
  }
  fakedev::FakeDevice device;
  fakedev::DeviceServer server{device};
  Rig rig{std::make_shared<fakedev::FakeHidBackend>(), NeverReachable};
  bool connected = false;
};

void BM_SerialSendAllPresetsHostTime(benchmark::State& state) {
  constexpr double kLineBytesPerSecond = 5760.0;  // 57,600 baud, 10 bits a byte
  constexpr size_t kFrameOverhead = 16;           // sync, header, length, XOR, end
  SerialRig serial;
  if (!serial.connected) {
    state.SkipWithError("no serial connection");
    return;
  }
  fakedev::FakeDevice& device = serial.device;
  Rig& rig = serial.rig;
  CLinkController& controller = rig.controller;
  double projected = 0, wall = 0, exchanges = 0;
  for (auto _ : state) {
    const long before = controller.Worker().ExchangeCount();
    const size_t framesBefore = device.ReceivedCount();
    const auto start = Clock::now();
    controller.SendAllPresets();
    rig.view.Run([&] { return g_TransferBusy == 0 && controller.Channel().PendingCount() == 0; });
    wall = std::chrono::duration<double>(Clock::now() - start).count();
    exchanges = static_cast<double>(controller.Worker().ExchangeCount() - before);
    // Bytes both ways: each frame the device received and its
    // acknowledgement, a frame without payload.
    double bytes = 0;
    const auto frames = device.Received();
    const size_t fresh = device.ReceivedCount() - framesBefore;
    for (size_t i = frames.size() > fresh ? frames.size() - fresh : 0; i < frames.size(); ++i)
      bytes += static_cast<double>(frames[i].payload.size() + 2 * kFrameOverhead);
    const double pauses =
        exchanges * (g_LinkTiming.serialWritePauseMs + g_LinkTiming.serialReadPauseMs) / 1000.0;
    projected = bytes / kLineBytesPerSecond + pauses;
    state.SetIterationTime(exchanges > 0 ? (wall - pauses) / exchanges : 0);
  }
  state.counters["exchanges"] = exchanges;
  state.counters["pty_s"] = wall;
  state.counters["projected_line_s"] = projected;
  state.counters["target_ms"] = 1;
}
BENCHMARK(BM_SerialSendAllPresetsHostTime)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(3)
    ->UseManualTime();

void BM_SerialIdlePollCpu(benchmark::State& state) {
  SerialRig serial;
  if (!serial.connected) {
    state.SkipWithError("no serial connection");
    return;
  }
  MeasureIdlePolls(state, serial.device, {"link worker", "serial port"});
}
BENCHMARK(BM_SerialIdlePollCpu)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  // The two time targets travel with their benchmarks (target_ms).
  return benchtarget::RunJudged(
      argc, argv,
      {{{"BM_BulkExchangesTcp"}, "exchanges_per_s", 2000, "/s", true},
       {{"BM_StartupReadUsbPaced"}, "time_over_floor", 1.3, ""},
       {{"BM_IdlePollCpu", "BM_SerialIdlePollCpu"}, "cpu_share_of_core", 0.03, ""}});
}
