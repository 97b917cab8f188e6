// Firmware updates against the fake device, over TCP loopback and over the
// fake HID backend with its restart at step 0x36: the device gets exactly
// the file's images, the bar and the texts run as the installer sees them,
// and every fault ends in the failure with the link closed and Update ready
// to run again.
#include <gtest/gtest.h>

#include "FakeDeviceSupport.h"
#include "FakeHidBackend.h"
#include "FirmwareTestSupport.h"
#include "link/Net_Socket.h"
#include "link/UsbLink.h"
#include "model/GlobalObjects.h"

using namespace linktest;
using namespace fwtest;
using fakedev::Fault;

namespace {

enum class Via { Tcp, Usb, Pty };

std::string ViaName(const ::testing::TestParamInfo<Via>& info) {
  switch (info.param) {
    case Via::Tcp: return "Tcp";
    case Via::Usb: return "Usb";
    case Via::Pty: return "Pty";
  }
  return {};
}

class FirmwareEndToEndTest : public ::testing::TestWithParam<Via> {
 protected:
  void SetUp() override {
    UseShortLimits(20);
    AllowFirmwareAnswersUnderLoad();
    device = std::make_shared<fakedev::FakeDevice>();
    UseLoopbackNetwork(net);
    backend = std::make_shared<fakedev::FakeHidBackend>();
    backend->SetRestartOnApply(true);
    usb.SetBackend(backend);
    pump.onMessage = [this](const RecordingSink::Message& m) {
      if (m.message == UM_NET_CONNECT_DONE && m.wParam == CLinkController::kFirmwareConnect)
        connected = controller.FinishNetworkForUpdate(static_cast<int>(m.lParam));
      if (m.message == UM_FIRMWARE_REOPENED)
        controller.OnFirmwareReopened(std::string(m.data.begin(), m.data.end()));
    };
    if (GetParam() != Via::Usb) {
      std::string error;
      server = StartDeviceServer(*device, GetParam() == Via::Tcp ? DeviceLine::kTcp : DeviceLine::kPty,
                                 net, error);
      ASSERT_TRUE(server) << error;
    } else {
      path = backend->Plug(device);
    }
  }

  void TearDown() override { CloseEverything(controller, net, usb, server.get()); }

  // Update pressed: the file loaded, the link opened in firmware mode.
  bool Start(const std::vector<uint8_t>& file) {
    files.push_back(std::make_unique<TempFile>(file));
    g_FirmwareFile = files.back()->Path();
    if (!controller.LoadFirmwareFile()) return false;
    controller.DisconnectLink();
    if (GetParam() == Via::Tcp) {
      g_LinkState = 2;
      // The reachability thread's verdict, which the last close dropped.
      net.SetReachable(1);
      connected = -1;
      if (!controller.BeginNetworkForUpdate()) return false;
      return pump.RunUntil([&] { return connected >= 0; }) && connected == 1;
    }
    if (GetParam() == Via::Pty) {
      // No command reaches the serial update: the port opened, firmware
      // mode on, the worker started, as an update over it would.
      g_LinkState = 3;
      if (!controller.ConnectSerial()) return false;
      controller.Channel().ClearQueue();
      g_FirmwareMode = 1;
      controller.StartLinkWorker();
      return true;
    }
    g_LinkState = 1;
    return controller.ConnectUsbForUpdate(path) == 1;
  }

  // Runs until the update ends: done (true) or failed.
  bool RunToEnd() {
    EXPECT_TRUE(pump.RunUntil([&] { return sink.Count(UM_FIRMWARE_DONE) > doneSeen || !controller.IsConnected(); },
                              std::chrono::seconds(60)));
    pump.DispatchNew();
    EXPECT_TRUE(pump.RunUntil([&] { return !controller.IsConnected(); }));
    return sink.Count(UM_FIRMWARE_DONE) > doneSeen;
  }

  // Each update restarts the device under a new path: the one attached now.
  void UseAttachedDevice() {
    ASSERT_TRUE(pump.RunUntil([&] { return backend->Enumerate().size() == 1; }));
    path = backend->Enumerate().front().path;
  }

  std::vector<int> DeviceSteps() {
    const auto rec = device->Firmware();
    return {rec.steps.begin(), rec.steps.end()};
  }
  static std::vector<int> Order(int mcuFrames, bool dsp) {
    std::vector<int> s{0x36};
    if (dsp) {
      s.push_back(0x3A);
      s.insert(s.end(), 5958, 0x3B);
    }
    s.push_back(0x37);
    s.insert(s.end(), static_cast<size_t>(mcuFrames), 0x38);
    s.push_back(0x39);
    return s;
  }

  void ExpectImage(const std::vector<uint8_t>& file, bool dsp) {
    // Over the network the update ends once the end step went out unread:
    // the device may still be taking it in.
    EXPECT_TRUE(pump.RunUntil([&] { return device->Firmware().finished; }));
    const auto rec = device->Firmware();
    const auto mcu = McuImage(file);
    EXPECT_TRUE(rec.finished);
    if (dsp) {
      EXPECT_TRUE(rec.dspImage == DspImage(file)) << "DSP image differs";
    }
    EXPECT_EQ(rec.mcuHeader, std::vector<uint8_t>(mcu.begin(), mcu.begin() + 4));
    EXPECT_TRUE(rec.mcuData == McuPieces(mcu)) << "MCU data differs";
    EXPECT_EQ(rec.checksum, Checksum(mcu));
  }

  void ExpectFailed() {
    EXPECT_EQ(sink.Count(UM_FIRMWARE_DONE), doneSeen);
    EXPECT_EQ(g_FirmwareMode, 0);
    EXPECT_FALSE(controller.IsConnected());
    bool failedBox = false;
    const auto boxes = sink.Boxes();
    for (size_t i = boxesSeen; i < boxes.size(); ++i)
      if (boxes[i].ref.id == textid::kFirmwareFailed && boxes[i].code == 2001) failedBox = true;
    EXPECT_TRUE(failedBox);
  }

  std::shared_ptr<fakedev::FakeDevice> device;
  std::unique_ptr<fakedev::DeviceServer> server;
  std::shared_ptr<fakedev::FakeHidBackend> backend;
  std::string path;
  std::vector<std::unique_ptr<TempFile>> files;
  TempClaims claims;
  FirmwareSink sink;
  CUsbLink usb;
  CNet_Socket net;
  CLinkController controller{sink, usb, net};
  Pump pump{sink, controller};
  int connected = -1;
  // What earlier runs left in the sink (the pump dispatches from there on).
  int doneSeen = 0;
  size_t boxesSeen = 0;

  // What the closed link posted last is handled before the next run starts,
  // as the view's event loop handles it before the installer's next click:
  // a transfer error left over would otherwise close the next run's link.
  void NextRun() {
    pump.DispatchNew();
    doneSeen = sink.Count(UM_FIRMWARE_DONE);
    boxesSeen = sink.Boxes().size();
  }
};

TEST_P(FirmwareEndToEndTest, FullUpdateLeavesTheFilesImages) {
  const int m = 1000;  // m - 4 is not a multiple of 48
  const auto file = DspFile(m, 11);
  ASSERT_TRUE(Start(file));
  ASSERT_TRUE(RunToEnd());
  // Over the network the device may still be taking in the end step:
  // ExpectImage waits for it before the steps are read.
  ExpectImage(file, true);
  EXPECT_EQ(DeviceSteps(), Order((m - 4 + 47) / 48, true));
  const auto positions = sink.Positions();
  ASSERT_FALSE(positions.empty());
  EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()));
  EXPECT_EQ(positions.back(), controller.Firmware().FrameTotal());
  EXPECT_EQ(sink.ProgressTexts(), (std::vector<int>{textid::kFirmwareBegins, textid::kFirmwareProgramming,
                                                    textid::kFirmwareSucceeded}));
  EXPECT_EQ(sink.Count(UM_FIRMWARE_DONE), 1);
  EXPECT_EQ(g_FirmwareMode, 0);
  EXPECT_FALSE(controller.IsConnected());
  // The serial close leaves the link state as it was.
  if (GetParam() != Via::Pty) {
    EXPECT_EQ(g_LinkState, 0);
  }
  if (GetParam() == Via::Usb) {
    EXPECT_EQ(backend->RestartCount(), 1);
    EXPECT_EQ(g_HidPath, path + "-restarted");
  }
}

// Faults the device can show mid-update, each with an MCU-only file.
struct FaultCase {
  const char* name;
  Fault fault;
  int count;
  int after;      // replies let through first
  bool recovers;  // the Part's resend saves the update
};

TEST_P(FirmwareEndToEndTest, FaultsEndInTheFailureAndUpdateRunsAgain) {
  const FaultCase cases[] = {
      {"silence for good", Fault::NoAnswer, -1, 3, false},
      {"bad checksum for good", Fault::BadChecksum, -1, 3, false},
      {"connection dropped mid-frame", Fault::DropMidFrame, 1, 3, GetParam() == Via::Tcp},
      {"one silence", Fault::NoAnswer, 1, 3, GetParam() != Via::Usb},
      {"repeat of the end step", Fault::Repeat, -1, 7, false},
      {"no answer at 0x36", Fault::NoAnswer, -1, 0, false},
  };
  const auto file = McuFile(200, 5);  // 54, 55, 5 pieces, 57
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    device->ClearFaults();
    device->ClearFirmware();
    NextRun();
    // The repeat over the network is never read: the end step finishes
    // unread there.
    if (GetParam() == Via::Tcp && c.fault == Fault::Repeat) continue;
    // A pty drops no connection: its fault is the server stopped.
    if (GetParam() == Via::Pty && c.fault == Fault::DropMidFrame) continue;
    if (GetParam() == Via::Usb) UseAttachedDevice();
    device->SetFault(c.fault, c.count, c.after);
    ASSERT_TRUE(Start(file));
    const bool done = RunToEnd();
    EXPECT_EQ(done, c.recovers);
    if (!done) ExpectFailed();
    EXPECT_FALSE(controller.IsConnected());
    // Faults cleared, Update again from the file's start.
    device->ClearFaults();
    device->ClearFirmware();
    NextRun();
    if (GetParam() == Via::Usb) UseAttachedDevice();
    ASSERT_TRUE(Start(file));
    ASSERT_TRUE(RunToEnd());
    ExpectImage(file, false);
    EXPECT_EQ(DeviceSteps(), Order(5, false));
  }
}

// What only the USB link knows: leaving the bus.
class FirmwareUsbTest : public FirmwareEndToEndTest {};

// The device leaves the bus during the DSP data: the update fails at once,
// and Update on the device plugged in again leaves the whole image.
TEST_P(FirmwareUsbTest, UnplugDuringDspData) {
  const auto file = DspFile(100, 3);
  // A little past the 200th DSP data step the device holds its answer back
  // for longer than the update waits on it, so the update is still in the
  // DSP data when the device leaves the bus, however late this thread gets
  // to the unplug on a crowded machine (the rest of the data once went
  // through before it did).
  device->SetPauseMs(60000);
  device->SetFault(Fault::Pause, 1, 210);
  ASSERT_TRUE(Start(file));
  ASSERT_TRUE(pump.RunUntil([&] { return device->Firmware().dspAddresses.size() > 200; }));
  UseAttachedDevice();
  backend->Unplug(path);
  EXPECT_FALSE(RunToEnd());
  ExpectFailed();
  EXPECT_LT(device->Firmware().dspAddresses.size(), 5958u);
  device->ClearFaults();
  device->ClearFirmware();
  NextRun();
  path = backend->Plug(device);
  ASSERT_TRUE(Start(file));
  ASSERT_TRUE(RunToEnd());
  ExpectImage(file, true);
}

// A device that restarts at 0x36 without acknowledging it: leaving the bus
// is its answer. The bar hears of the step while it is still queued, as of
// an acknowledged one.
TEST_P(FirmwareUsbTest, RestartWithoutAcknowledgement) {
  backend->SetRestartOnApply(true, std::chrono::milliseconds(1), std::chrono::milliseconds(20), false);
  int headAtFirstPosition = -1;
  sink.onPosition = [&](int) {
    if (headAtFirstPosition != -1) return;
    const auto head = controller.Channel().GetHead();
    headAtFirstPosition = head ? head->GetTag() : 0;
  };
  const auto file = McuFile(500, 4);
  ASSERT_TRUE(Start(file));
  ASSERT_TRUE(RunToEnd());
  ExpectImage(file, false);
  EXPECT_EQ(backend->RestartCount(), 1);
  EXPECT_EQ(headAtFirstPosition, 0x36);
}

INSTANTIATE_TEST_SUITE_P(Transports, FirmwareEndToEndTest, ::testing::Values(Via::Tcp, Via::Usb, Via::Pty), ViaName);
INSTANTIATE_TEST_SUITE_P(Usb, FirmwareUsbTest, ::testing::Values(Via::Usb), ViaName);

}  // namespace
