// Firmware update throughput against the in-process fake device, a long-form
// file (DSP image + a small MCU image) each time:
// (a) TCP loopback, device answering at once: firmware frames per second
//     from the first frame after the wake-up to the end step (target: at
//     least 5,000/s, so the host adds under 1.2 s to the 5,958 DSP frames);
// (b) fake HID at 1 ms per report, after the device has restarted at step
//     0x36 and been opened again: time against the floor of two reports per
//     frame (target: within 1.3x);
// (c) the serial line over a pty, which has no baud rate: the time per DSP
//     data frame beyond the pauses the serial exchange takes by design (the
//     write pause and the read pause), which is what the host adds (target:
//     under 1 ms), shown beside the real line's floor: 64 + 16 bytes per DSP
//     frame at 5,760 bytes/s is 13.9 ms, at least 83 s for the DSP image.
// The wake-up, the restart pause and the serial start pause are shortened:
// they are fixed waits, not the host's cost.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <thread>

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
#include "model/GlobalObjects.h"
#include "model/ImageDefaults.h"
#include "model/ProcessState.h"
#include "platform/SettingsStore.h"
#include "support/core/RecordingSink.h"

namespace {

using Clock = std::chrono::steady_clock;

void ResetProcess() {
  ResetSessionState();
  ResetLinkFlags();
  ResetLinkTiming();
  g_LinkTiming.fwNetWakeUpMs = 200;
  g_LinkTiming.fwUsbWakeUpMs = 100;
  g_LinkTiming.fwUsbReopenPauseMs = 100;
  g_LinkTiming.serialFirmwareStartPauseMs = 100;
  g_DeviceIp.Set("127.0.0.1");
}

// A long-form file with random images in the system's temp folder.
std::string WriteFile(int mcuSize) {
  std::mt19937 rng(1);
  std::vector<uint8_t> f(0x40008 + static_cast<size_t>(mcuSize));
  for (auto& b : f) b = static_cast<uint8_t>(rng());
  std::memcpy(f.data(), "WDSP", 4);
  std::memcpy(f.data() + 0x40004, "WMCU", 4);
  const std::string path = (std::filesystem::temp_directory_path() / "tarvex-bench-firmware.bin").string();
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(f.data()), static_cast<std::streamsize>(f.size()));
  return path;
}

bool WaitUntil(const std::function<bool()>& done, std::chrono::seconds limit) {
  const auto end = Clock::now() + limit;
  while (!done()) {
    if (Clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return true;
}

int FramesOf(const CLinkController& controller) {
  (void)controller;
  return 2 + 5958 + 1 + (996 + 47) / 48 + 1;
}

// The device served on a free loopback port or on a pty; false, with the
// benchmark skipped, when it could not start.
bool StartServer(fakedev::DeviceServer& server, bool pty, benchmark::State& state) {
  fakedev::ServerOptions options;
  options.tcpPort = 0;
  options.tcp = !pty;
  options.pty = pty;
  std::string error;
  if (server.Start(options, &error)) return true;
  state.SkipWithError(("no server: " + error).c_str());
  return false;
}

void BM_FirmwareTcp(benchmark::State& state) {
  const std::string file = WriteFile(1000);
  for (auto _ : state) {
    ResetProcess();
    auto device = std::make_shared<fakedev::FakeDevice>();
    fakedev::DeviceServer server(*device);
    if (!StartServer(server, false, state)) return;
    g_DevicePort = server.TcpPort();
    RecordingSink sink;
    CUsbLink usb;
    CNet_Socket net;
    net.SetProbe([](const std::string&, uint16_t) { return true; });
    net.SetReachable(1);
    CLinkController controller(sink, usb, net);
    g_FirmwareFile = file;
    controller.LoadFirmwareFile();
    g_LinkState = 2;
    controller.BeginNetworkForUpdate();
    WaitUntil([&] { return sink.Count(UM_NET_CONNECT_DONE) > 0; }, std::chrono::seconds(5));
    controller.FinishNetworkForUpdate(1);
    WaitUntil([&] { return !device->Firmware().steps.empty(); }, std::chrono::seconds(10));
    const auto t0 = Clock::now();
    const bool done = WaitUntil([&] { return sink.Count(UM_FIRMWARE_DONE) > 0; }, std::chrono::seconds(60));
    const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    controller.StopLinkWorker(1);
    controller.CloseActiveTransport();
    net.StopPing(0);
    server.Stop();
    if (!done) {
      state.SkipWithError("the update did not end");
      return;
    }
    state.SetIterationTime(seconds);
    state.counters["frames_per_s"] = FramesOf(controller) / seconds;
    state.counters["host_s_for_dsp"] = 5958 / (FramesOf(controller) / seconds);
  }
}
BENCHMARK(BM_FirmwareTcp)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

void BM_FirmwareUsbPaced(benchmark::State& state) {
  const std::string file = WriteFile(1000);
  char pattern[] = "/tmp/tarvex-bench-claims-XXXXXX";
  const char* dir = mkdtemp(pattern);
  DeviceClaim::SetStore(std::make_shared<SettingsStore>(dir ? dir : "/tmp"));
  for (auto _ : state) {
    ResetProcess();
    auto device = std::make_shared<fakedev::FakeDevice>();
    auto backend = std::make_shared<fakedev::FakeHidBackend>();
    backend->SetRestartOnApply(true);
    backend->SetReportPacing(std::chrono::milliseconds(1));
    const std::string path = backend->Plug(device);
    RecordingSink sink;
    CUsbLink usb;
    usb.SetBackend(backend);
    CNet_Socket net;
    CLinkController controller(sink, usb, net);
    g_FirmwareFile = file;
    controller.LoadFirmwareFile();
    g_LinkState = 1;
    controller.ConnectUsbForUpdate(path);
    WaitUntil([&] { return backend->RestartCount() > 0 && usb.IsOpen(); }, std::chrono::seconds(20));
    const auto t0 = Clock::now();
    const size_t before = device->Firmware().steps.size();
    const bool done = WaitUntil([&] { return sink.Count(UM_FIRMWARE_DONE) > 0; }, std::chrono::seconds(120));
    const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    const size_t frames = device->Firmware().steps.size() - before + 1;
    controller.StopLinkWorker(1);
    controller.CloseActiveTransport();
    usb.Close();
    if (!done) {
      state.SkipWithError("the update did not end");
      return;
    }
    state.SetIterationTime(seconds);
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["ratio_to_floor"] = seconds / (frames * 2 * 0.001);
  }
  DeviceClaim::SetStore(nullptr);
  if (dir) std::filesystem::remove_all(dir);
}
BENCHMARK(BM_FirmwareUsbPaced)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

// The DSP data frames the device has taken so far.
size_t DspDataFrames(const fakedev::FakeDevice& device) {
  const auto steps = device.Firmware().steps;
  return static_cast<size_t>(std::count(steps.begin(), steps.end(), 0x3B));
}

void BM_FirmwareSerialPty(benchmark::State& state) {
  // DSP data frames let pass before the clock starts, while the erase and
  // the first frames settle the pace; then range(0) frames are timed.
  constexpr size_t kWarmUp = 20;
  const size_t timed = static_cast<size_t>(state.range(0));
  const std::string file = WriteFile(1000);
  for (auto _ : state) {
    ResetProcess();
    auto device = std::make_shared<fakedev::FakeDevice>();
    fakedev::DeviceServer server(*device);
    if (!StartServer(server, true, state)) return;
    g_SerialPortName = server.PtyPath();
    RecordingSink sink;
    CUsbLink usb;
    CNet_Socket net;
    CLinkController controller(sink, usb, net);
    g_FirmwareFile = file;
    // No command reaches the serial update: the port opened in firmware
    // mode and the worker started, as an update over it would.
    controller.LoadFirmwareFile();
    g_LinkState = 3;
    if (!controller.ConnectSerial()) {
      server.Stop();
      state.SkipWithError("the pty did not open");
      return;
    }
    controller.Channel().ClearQueue();
    g_FirmwareMode = 1;
    controller.StartLinkWorker();
    auto failed = [&] { return sink.Count(UM_TRANSFER_ERROR) > 0 || !controller.IsConnected(); };
    // The copy of the device's record is cheap beside a frame's 15 ms; the
    // 5 ms poll adds at most 10 ms over hundreds of frames.
    auto waitFrames = [&](size_t n) {
      return WaitUntil([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return DspDataFrames(*device) >= n || failed();
      }, std::chrono::seconds(60));
    };
    const bool started = waitFrames(kWarmUp);
    const size_t first = DspDataFrames(*device);
    const auto t0 = Clock::now();
    const bool ran = started && waitFrames(first + timed);
    const size_t frames = DspDataFrames(*device) - first;
    const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    const bool broke = failed();
    controller.StopLinkWorker(1);
    controller.CloseActiveTransport();
    server.Stop();
    if (!ran || broke || frames == 0) {
      state.SkipWithError("the update did not reach its DSP data");
      return;
    }
    const double msPerFrame = seconds * 1000 / static_cast<double>(frames);
    const double pausesMs = g_LinkTiming.serialWritePauseMs + g_LinkTiming.serialReadPauseMs;
    const double hostMs = msPerFrame - pausesMs;
    // The reported time is the host's share of one frame.
    state.SetIterationTime(std::max(hostMs, 0.0) / 1000);
    constexpr double kLineBytesPerSecond = 5760;
    constexpr double kLineBytesPerDspFrame = 64 + 16;
    const double floorMs = kLineBytesPerDspFrame / kLineBytesPerSecond * 1000;
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["pty_ms_per_frame"] = msPerFrame;
    state.counters["pauses_ms_per_frame"] = pausesMs;
    state.counters["host_ms_per_frame"] = hostMs;
    state.counters["line_floor_ms_per_frame"] = floorMs;
    state.counters["line_floor_dsp_s"] = floorMs * 5958 / 1000;
  }
  state.SetLabel(std::string("target: host_ms_per_frame < 1; the real line needs at least line_floor_dsp_s for the DSP image"));
}
BENCHMARK(BM_FirmwareSerialPty)->Arg(400)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
  return benchtarget::RunJudged(argc, argv,
                                {{{"BM_FirmwareTcp"}, "frames_per_s", 5000, "/s", true},
                                 {{"BM_FirmwareUsbPaced"}, "ratio_to_floor", 1.3, ""},
                                 {{"BM_FirmwareSerialPty"}, "host_ms_per_frame", 1, "ms"}});
}
