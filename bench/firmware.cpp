// Firmware update throughput against the in-process fake device, a long-form
// file (DSP image + a small MCU image) each time:
// (a) TCP loopback, device answering at once: firmware frames per second
//     from the first frame after the wake-up to the end step (target: at
//     least 5,000/s, so the host adds under 1.2 s to the 5,958 DSP frames);
// (b) fake HID at 1 ms per report, after the device has restarted at step
//     0x36 and been opened again: time against the floor of two reports per
//     frame (target: within 1.3x).
// The wake-up and the restart pause are shortened: they are fixed waits,
// not the host's cost.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <thread>

#include "FakeHidBackend.h"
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

void BM_FirmwareTcp(benchmark::State& state) {
  const std::string file = WriteFile(1000);
  for (auto _ : state) {
    ResetProcess();
    auto device = std::make_shared<fakedev::FakeDevice>();
    fakedev::DeviceServer server(*device);
    fakedev::ServerOptions options;
    options.tcpPort = 0;
    if (!server.Start(options)) {
      state.SkipWithError("no server");
      return;
    }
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

}  // namespace

BENCHMARK_MAIN();
