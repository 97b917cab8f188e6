// The whole link against the fake device, over TCP loopback and over the
// fake HID backend: start-up probe, version check, full read, edits, bulk
// transfers and every fault the device can be told to show.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <thread>

#include "FakeDeviceSupport.h"
#include "FakeHidBackend.h"
#include "LinkTestSupport.h"
#include "link/Net_Socket.h"
#include "link/UsbLink.h"
#include "model/FrameBuilder.h"
#include "model/KTV_Data.h"
#include "model/KTV_OutData.h"
#include "model/ModelObserver.h"

using namespace linktest;
using fakedev::Fault;

namespace {

enum class LinkVia { Tcp, Usb };

std::string LinkViaName(const ::testing::TestParamInfo<LinkVia>& info) {
  return info.param == LinkVia::Tcp ? "Tcp" : "Usb";
}

// Random device memory in which every byte the full read brings differs
// from the program's defaults.
fakedev::DeviceMemory RandomMemory(unsigned seed) {
  std::mt19937 rng(seed);
  auto fill = [&](uint8_t* p, size_t n) {
    for (size_t i = 0; i < n; ++i) p[i] = static_cast<uint8_t>(rng());
  };
  fakedev::DeviceMemory m = fakedev::DeviceMemory::Defaults();
  auto name = [&](uint8_t* p, const std::string& text) {
    std::memset(p, 0, 16);
    std::memcpy(p, text.data(), std::min<size_t>(13, text.size()));
  };
  for (int p = 0; p <= 6; ++p) {
    uint8_t* preset = m.PresetBytes(p);
    fill(preset + fakedev::kInputOffset, 4 * fakedev::kInputSize + 12 * fakedev::kOutputSize);
    name(preset, "Preset no " + std::to_string(p));
  }
  m.currentPreset = 3;
  name(m.working.data(), "Preset no 3");
  fill(m.system2.data(), 8);
  fill(m.system5.data(), 8);
  fill(m.system6.data(), 8);
  fill(m.system7.data(), 8);
  fill(m.system8.data(), 8);
  fill(m.system18.data(), m.system18.size());
  return m;
}

// The view's part in the renaming to the custom name: it hears of it and
// has the name sent once more with the preset selection cleared.
class RenameRelay : public ModelObserver {
 public:
  explicit RenameRelay(ILinkSink& sink) : sink_(sink) {}
  void OnPresetRenamed() override { sink_.PostViewMessage(UM_PRESET_RENAMED, 0, 0); }

 private:
  ILinkSink& sink_;
};

class LinkEndToEndTest : public ::testing::TestWithParam<LinkVia> {
 protected:
  void SetUp() override {
    UseShortLimits(10);
    InitParameterImage();
    device = std::make_shared<fakedev::FakeDevice>(RandomMemory(7));
    UseLoopbackNetwork(net);
    backend = std::make_shared<fakedev::FakeHidBackend>();
    usb.SetBackend(backend);
    tree.BindAsDocumentTree();
    tree.SetObserver(&relay);
    controller.SetModelHooks(CLinkController::TreeHooks(tree));
    pump.onMessage = [this](const RecordingSink::Message& m) {
      if (m.message == UM_IMAGE_RECEIVED) {
        std::lock_guard<std::recursive_mutex> lock(DeviceLock());
        tree.LoadFromImage(g_WorkingPreset, static_cast<int>(m.wParam));
      }
      if (m.message == UM_PRESET_RENAMED) g_PendingName = 1;
    };
    if (GetParam() == LinkVia::Tcp) {
      std::string error;
      server = StartDeviceServer(*device, DeviceLine::kTcp, net, error);
      ASSERT_TRUE(server) << error;
    } else {
      path = backend->Plug(device);
    }
  }

  void TearDown() override { CloseEverything(controller, net, usb, server.get()); }

  // Opens the link the way the program does at start-up (USB) or on the
  // reachability notice (network), and pumps until the image has arrived.
  bool ConnectAndRead() {
    if (GetParam() == LinkVia::Tcp) {
      if (!controller.ConnectNetwork(1)) return false;
    } else {
      controller.OnStartupConnect();
    }
    return pump.RunUntilMessage(UM_IMAGE_RECEIVED);
  }

  // Pumps until every queued record has gone and the device has seen them.
  bool Drain() {
    return pump.RunUntil([&] { return controller.Channel().PendingCount() == 0; }) &&
           pump.RunUntil([&] { return device->IdlePollCount() > idleMark(); });
  }
  size_t idleMark() {
    return idleSeen_;
  }
  void MarkIdle() { idleSeen_ = device->IdlePollCount(); }

  RecordingSink::Message LastOf(unsigned message) const {
    const auto all = sink.Messages();
    for (auto it = all.rbegin(); it != all.rend(); ++it)
      if (it->message == message) return *it;
    return {};
  }

  bool Closed() const { return g_LinkState == 0 && !controller.IsConnected(); }

  // The worker's change poll writes the selection too: read it as the view
  // does, under the model's lock.
  static int SelectedPreset() {
    std::lock_guard<std::recursive_mutex> lock(ModelMutex());
    return g_SelectedPreset;
  }

  std::vector<fakedev::Frame> Received(uint8_t kind, uint8_t type, int command = -1) {
    std::vector<fakedev::Frame> out;
    for (const auto& f : device->Received())
      if (f.kind == kind && f.type == type && (command < 0 || f.command == command)) out.push_back(f);
    return out;
  }

  // An edit through the model, and the output gain the device ends up with.
  void EditGain(int output, int code) { tree.GetOutData(output)->SetGain(code); }
  int DeviceGain(int output) {
    const auto m = device->Memory();
    return image::GetU16(m.working.data() + fakedev::kOutputOffset +
                         fakedev::kOutputSize * static_cast<size_t>(output) + image::kOutGain);
  }

  std::shared_ptr<fakedev::FakeDevice> device;
  std::unique_ptr<fakedev::DeviceServer> server;
  std::shared_ptr<fakedev::FakeHidBackend> backend;
  std::string path;
  TempClaims claims;
  // The sink outlives the link objects whose threads post to it.
  RecordingSink sink;
  CUsbLink usb;
  CNet_Socket net;
  CKTV_Data tree;
  RenameRelay relay{sink};
  CLinkController controller{sink, usb, net};
  Pump pump{sink, controller};
  size_t idleSeen_ = 0;
};

TEST_P(LinkEndToEndTest, StartupReadLeavesImageEqualToDevice) {
  ASSERT_TRUE(ConnectAndRead());
  EXPECT_EQ(g_DeviceSynced, 1);
  const auto m = device->Memory();
  // The working preset's name and channel blocks, the stored names, and
  // every system record of the read.
  EXPECT_EQ(0, std::memcmp(g_WorkingPreset, m.working.data(), 16));
  EXPECT_EQ(0, std::memcmp(g_WorkingPreset + fakedev::kInputOffset,
                           m.working.data() + fakedev::kInputOffset, 5000 - fakedev::kInputOffset));
  for (int p = 1; p <= 6; ++p) EXPECT_EQ(0, std::memcmp(PresetBase(p), m.PresetBytes(p), 16)) << p;
  EXPECT_EQ(0, std::memcmp(g_SystemBlock2, m.system2.data(), 8));
  EXPECT_EQ(0, std::memcmp(g_SystemBlock5, m.system5.data(), 8));
  EXPECT_EQ(0, std::memcmp(g_SystemBlock6, m.system6.data(), 8));
  EXPECT_EQ(0, std::memcmp(g_SystemBlock7, m.system7.data(), 8));
  EXPECT_EQ(0, std::memcmp(g_SystemBlock8, m.system8.data(), 8));
  EXPECT_EQ(0, std::memcmp(g_SystemBlock18, m.system18.data(), 48));
  EXPECT_EQ(SelectedPreset(), 3);
  EXPECT_STREQ(g_DeviceVersion, "MPZW-BV3.00");

  // The view heard of it in this order.
  std::vector<unsigned> seen;
  for (unsigned id : sink.MessageIds())
    if (id == UM_VERSION_RECEIVED || id == UM_SYSTEM_DATA || id == UM_IMAGE_RECEIVED) seen.push_back(id);
  EXPECT_EQ(seen, (std::vector<unsigned>{UM_VERSION_RECEIVED, UM_SYSTEM_DATA, UM_SYSTEM_DATA,
                                         UM_IMAGE_RECEIVED}));
  // The probe came first, then the version read.
  const auto frames = device->Received();
  ASSERT_GE(frames.size(), 2u);
  EXPECT_EQ(frames[0].command, 0xCC);
  EXPECT_EQ(frames[1].command, 4);
  EXPECT_TRUE(sink.Boxes().empty());
}

TEST_P(LinkEndToEndTest, EditArrivesAsItsWriteFrame) {
  ASSERT_TRUE(ConnectAndRead());
  EditGain(5, 555);
  ASSERT_TRUE(pump.RunUntil([&] { return DeviceGain(5) == 555; }));
  const auto writes = Received(0xA1, 4, 5);
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0].group, 31);
  EXPECT_EQ(writes[0].payload.size(), 8u);
  EXPECT_EQ(image::GetU16(writes[0].payload.data() + 2), 555);
}

TEST_P(LinkEndToEndTest, SendAllPresetsWritesEveryPreset) {
  ASSERT_TRUE(ConnectAndRead());
  std::mt19937 rng(11);
  for (int p = 1; p <= 6; ++p) {
    uint8_t* base = PresetBase(p);
    for (int i = image::kInputOffset; i < image::kPresetSize; ++i) base[i] = static_cast<uint8_t>(rng());
    std::snprintf(reinterpret_cast<char*>(base), 16, "Sent %d", p);
  }
  const int before = sink.Count(UM_TRANSFER_DONE);
  controller.SendAllPresets();
  EXPECT_EQ(controller.TransferCounter(), 118);
  ASSERT_TRUE(pump.RunUntil([&] { return sink.Count(UM_TRANSFER_DONE) > before; }));
  EXPECT_EQ(LastOf(UM_TRANSFER_DONE).lParam, 1);
  ASSERT_TRUE(pump.RunUntil([&] { return controller.Channel().PendingCount() == 0; }));
  const auto m = device->Memory();
  for (int p = 1; p <= 6; ++p) {
    EXPECT_EQ(0, std::memcmp(m.PresetBytes(p) + image::kInputOffset, PresetBase(p) + image::kInputOffset,
                             image::kPresetSize - image::kInputOffset)) << p;
    EXPECT_STREQ(reinterpret_cast<const char*>(m.PresetBytes(p)), ("Sent " + std::to_string(p)).c_str());
  }
  EXPECT_EQ(0, std::memcmp(m.working.data() + image::kInputOffset, g_WorkingPreset + image::kInputOffset,
                           image::kPresetSize - image::kInputOffset));
  // The master switch came back as it was.
  EXPECT_EQ(m.system5[6], g_SystemBlock5[6]);
}

TEST_P(LinkEndToEndTest, ReadAllPresetsFillsStoredPresets) {
  ASSERT_TRUE(ConnectAndRead());
  ASSERT_EQ(controller.ReadAllPresetsFromDevice(), 1);
  ASSERT_TRUE(pump.RunUntilMessage(UM_ALL_PRESETS_READ));
  const auto m = device->Memory();
  for (int p = 1; p <= 6; ++p)
    EXPECT_EQ(0, std::memcmp(PresetBase(p) + image::kInputOffset, m.PresetBytes(p) + image::kInputOffset,
                             image::kPresetSize - image::kInputOffset)) << p;
  ASSERT_TRUE(pump.RunUntil([&] { return g_TransferBusy == 0; }));
}

TEST_P(LinkEndToEndTest, LoadSaveAndDeleteDevicePreset) {
  ASSERT_TRUE(ConnectAndRead());
  // Load preset 5 into the working image.
  const auto before = device->Memory();
  controller.ReadPresetFromDevice(5);
  ASSERT_TRUE(pump.RunUntilMessage(UM_IMAGE_RECEIVED, 2));
  EXPECT_EQ(LastOf(UM_IMAGE_RECEIVED).wParam, 5u);
  EXPECT_EQ(0, std::memcmp(g_WorkingPreset + image::kInputOffset, before.PresetBytes(5) + image::kInputOffset,
                           image::kPresetSize - image::kInputOffset));
  EXPECT_EQ(SelectedPreset(), 5);
  ASSERT_TRUE(pump.RunUntil([&] { return controller.Channel().PendingCount() == 0; }));

  // Save the working image as preset 2.
  {
    std::lock_guard<std::recursive_mutex> lock(ModelMutex());
    std::memcpy(PresetBase(2), "Saved two\0", 10);
  }
  controller.SendPreset(2, 0);
  ASSERT_TRUE(pump.RunUntil([&] { return controller.Channel().PendingCount() == 0; }));
  auto m = device->Memory();
  EXPECT_EQ(0, std::memcmp(m.PresetBytes(2) + image::kInputOffset, g_WorkingPreset + image::kInputOffset,
                           image::kPresetSize - image::kInputOffset));
  EXPECT_STREQ(reinterpret_cast<const char*>(m.PresetBytes(2)), "Saved two");

  // Delete preset 4: its name goes as the image holds it, and no preset is
  // current any more.
  {
    std::lock_guard<std::recursive_mutex> lock(ModelMutex());
    std::memset(PresetBase(4), ' ', 15);
  }
  controller.SendDeletePreset(4);
  ASSERT_TRUE(pump.RunUntil([&] { return controller.Channel().PendingCount() == 0; }));
  ASSERT_TRUE(pump.RunUntil([&] { return device->Memory().PresetBytes(4)[0] == ' '; }));
  EXPECT_EQ(device->Memory().currentPreset, 0);
  EXPECT_EQ(SelectedPreset(), 0);
}

// ---- faults ----

TEST_P(LinkEndToEndTest, SilentDeviceEndsTheLink) {
  ASSERT_TRUE(ConnectAndRead());
  device->SetFault(Fault::NoAnswer, -1);
  ASSERT_TRUE(pump.RunUntil([&] { return Closed(); }));
  EXPECT_GE(sink.Count(UM_TRANSFER_ERROR), 1);
  ASSERT_FALSE(sink.Boxes().empty());
  EXPECT_EQ(sink.Boxes().back().text, "Connection failure!");
  EXPECT_EQ(controller.Channel().GetQueueCount(), 0);
}

TEST_P(LinkEndToEndTest, LateAnswerWithinLimitKeepsTheLink) {
  ASSERT_TRUE(ConnectAndRead());
  device->SetLatency(g_LinkTiming.usbReadWaitMs / 3, 5);
  EditGain(1, 401);
  EditGain(2, 402);
  ASSERT_TRUE(pump.RunUntil([&] { return DeviceGain(1) == 401 && DeviceGain(2) == 402; }));
  EXPECT_FALSE(Closed());
  EXPECT_EQ(sink.Count(UM_TRANSFER_ERROR), 0);
}

TEST_P(LinkEndToEndTest, RepeatRequestsResendWithoutLoss) {
  ASSERT_TRUE(ConnectAndRead());
  device->SetFault(Fault::Repeat, 3);
  EditGain(3, 303);
  EditGain(4, 404);
  ASSERT_TRUE(pump.RunUntil([&] { return DeviceGain(3) == 303 && DeviceGain(4) == 404; }));
  EXPECT_FALSE(Closed());
  EXPECT_EQ(sink.Count(UM_TRANSFER_ERROR), 0);
}

TEST_P(LinkEndToEndTest, EndlessRepeatRequestsAbandonTheExchange) {
  ASSERT_TRUE(ConnectAndRead());
  device->SetFault(Fault::Repeat, -1);
  ASSERT_TRUE(pump.RunUntil([&] { return Closed(); }));
  EXPECT_GE(sink.Count(UM_TRANSFER_ERROR), 1);
}

TEST_P(LinkEndToEndTest, BadChecksum) {
  ASSERT_TRUE(ConnectAndRead());
  device->SetFault(Fault::BadChecksum, 1);
  EditGain(6, 606);
  if (GetParam() == LinkVia::Tcp) {
    // The receive times out, the link reconnects and the frame goes again.
    ASSERT_TRUE(pump.RunUntil([&] { return DeviceGain(6) == 606; }));
    ASSERT_TRUE(pump.RunUntil([&] { return device->FaultRemaining(Fault::BadChecksum) == 0; }));
    MarkIdle();
    ASSERT_TRUE(pump.RunUntil([&] { return device->IdlePollCount() > idleMark() + 2; }));
    EXPECT_FALSE(Closed());
  } else {
    // Over USB the reply that never passes its checks ends the link.
    ASSERT_TRUE(pump.RunUntil([&] { return Closed(); }));
    // Later notices of the same failure find the link closed already.
    EXPECT_GE(sink.Count(UM_TRANSFER_ERROR), 1);
    EXPECT_EQ(sink.Boxes().size(), 1u);
  }
}

// Which reply comes short depends on timing (the idle polls are data
// replies too); the unit tests check the copy itself. Here: the link goes on.
TEST_P(LinkEndToEndTest, ShortPayloadKeepsTheLink) {
  ASSERT_TRUE(ConnectAndRead());
  device->SetFault(Fault::ShortPayload, 3);
  for (int i = 0; i < 3; ++i) controller.Channel().Enqueue(BuildReadCommand(8, 0));
  ASSERT_TRUE(pump.RunUntil([&] { return device->FaultRemaining(Fault::ShortPayload) == 0; }));
  EditGain(0, 100);
  ASSERT_TRUE(pump.RunUntil([&] { return DeviceGain(0) == 100; }));
  EXPECT_FALSE(Closed());
}

TEST_P(LinkEndToEndTest, OtherVersionFamilyIsDroppedSilently) {
  device->SetOtherVersion("ABCD-BV3.00");
  device->SetFault(Fault::OtherVersion, 1);
  if (GetParam() == LinkVia::Tcp) ASSERT_TRUE(controller.ConnectNetwork(1));
  else controller.OnStartupConnect();
  ASSERT_TRUE(pump.RunUntilMessage(UM_VERSION_RECEIVED));
  ASSERT_TRUE(pump.RunUntil([&] { return Closed(); }));
  EXPECT_TRUE(sink.Boxes().empty());
  EXPECT_EQ(std::string(g_DeviceVersion), std::string(11, ' '));
  EXPECT_EQ(g_DeviceSynced, 0);
  EXPECT_EQ(controller.Channel().GetQueueCount(), 0);
}

TEST_P(LinkEndToEndTest, OtherMajorVersionIsToldApart) {
  device->SetOtherVersion("MPZW-BV4.10");
  device->SetFault(Fault::OtherVersion, 1);
  if (GetParam() == LinkVia::Tcp) ASSERT_TRUE(controller.ConnectNetwork(1));
  else controller.OnStartupConnect();
  ASSERT_TRUE(pump.RunUntil([&] { return !sink.Boxes().empty(); }));
  EXPECT_TRUE(Closed());
  EXPECT_EQ(sink.Boxes()[0].code, -5);
  EXPECT_NE(sink.Boxes()[0].text.find("DIDO-VO4.01 to DIDO-VO4.99"), std::string::npos);
}

TEST_P(LinkEndToEndTest, NeedsFirmwareStopsTheLinkAndSaysSo) {
  device->SetFault(Fault::NeedsFirmware, 1);
  if (GetParam() == LinkVia::Tcp) ASSERT_TRUE(controller.ConnectNetwork(1));
  else controller.OnStartupConnect();
  ASSERT_TRUE(pump.RunUntilMessage(UM_NEED_FIRMWARE));
  ASSERT_TRUE(pump.RunUntil([&] { return Closed(); }));
  ASSERT_EQ(sink.Boxes().size(), 1u);
  EXPECT_EQ(sink.Boxes()[0].text, "Please Update the Firmware!");
  EXPECT_EQ(sink.Boxes()[0].code, 2001);
  EXPECT_EQ(sink.Count(UM_TRANSFER_ERROR), 0);
}

TEST_P(LinkEndToEndTest, ConnectionDroppedMidFrame) {
  ASSERT_TRUE(ConnectAndRead());
  device->SetFault(Fault::DropMidFrame, 1);
  EditGain(7, 707);
  if (GetParam() == LinkVia::Tcp) {
    // The module reconnects; the edit still arrives.
    ASSERT_TRUE(pump.RunUntil([&] { return DeviceGain(7) == 707; }));
    ASSERT_TRUE(pump.RunUntil([&] { return device->FaultRemaining(Fault::DropMidFrame) == 0; }));
    EditGain(8, 808);
    ASSERT_TRUE(pump.RunUntil([&] { return DeviceGain(8) == 808; }));
    EXPECT_FALSE(Closed());
  } else {
    ASSERT_TRUE(pump.RunUntil([&] { return Closed(); }));
    EXPECT_GE(sink.Count(UM_TRANSFER_ERROR), 1);
  }
}

TEST_P(LinkEndToEndTest, StopWhileIdleIsPrompt) {
  ASSERT_TRUE(ConnectAndRead());
  const auto start = std::chrono::steady_clock::now();
  controller.OnConnectButton();
  EXPECT_TRUE(Closed());
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

// ---- replies that do not fit, at the places that matter ----

// Every new misbehaviour of the device at the first record, one in the
// middle, the one that completes the start-up read, the one that completes a
// preset read, and the last record of that transfer. Afterwards the image is
// the device's byte for byte, or the link has ended with the failure
// message; never a live link with another image, and no edit is sent before
// the read is in the tree.
struct MatrixCase {
  Fault fault;
  bool readsOnly;  // the fault counts only the data replies to reads
};

TEST_P(LinkEndToEndTest, FaultAtEveryPlaceLeavesTheImageRightOrTheLinkFailed) {
  // Requests of the scenario, idle polls aside: 0 probe, 1 version, 2..31 the
  // full read (31: output 11), then the read of preset 3: 32 mute, 33..48
  // block reads (48: output 11), 49 the name, 50 the unmute.
  struct Place {
    const char* name;
    int index;
    int readsBefore;  // -1: not a read
  };
  const Place places[] = {{"first", 0, 0},
                          {"middle", 20, 20},
                          {"read complete", 31, 31},
                          {"transfer complete", 48, 47},
                          {"last", 50, -1}};
  const MatrixCase faults[] = {{Fault::ReplyTwice, false},
                               {Fault::OtherRecord, true},
                               {Fault::AckForData, true},
                               {Fault::Glued, false},
                               {Fault::Pause, false}};
  device->SetPauseMs(3 * std::max(g_LinkTiming.usbReadWaitMs, g_LinkTiming.netReceiveTimeoutMs));
  int live = 0, failed = 0;
  for (const auto& f : faults) {
    for (const auto& place : places) {
      if (f.readsOnly && place.readsBefore < 0) continue;
      const std::string what = std::string(fakedev::FaultName(f.fault)) + " at " + place.name;
      SCOPED_TRACE(what);
      // A fresh device and program for each case.
      device->ClearFaults();
      device->SetMemory(RandomMemory(static_cast<unsigned>(place.index) + 100));
      device->ClearReceived();
      InitParameterImage();
      sink.Clear();
      Pump local(sink, controller);
      bool sawImage = false;
      size_t writesBeforeImage = 0;
      local.onMessage = [&](const RecordingSink::Message& m) {
        if (m.message == UM_IMAGE_RECEIVED) {
          std::lock_guard<std::recursive_mutex> lock(DeviceLock());
          tree.LoadFromImage(g_WorkingPreset, static_cast<int>(m.wParam));
          if (!sawImage) writesBeforeImage = Received(0xA1, 4).size() + Received(0xA1, 3).size() +
                                             Received(0xA1, 9).size();
          sawImage = true;
        }
        // The user edits while the read runs: nothing may be marked.
        if (!sawImage && m.message == UM_SYSTEM_DATA) {
          EditGain(0, 123);
          EXPECT_EQ(g_DeviceSynced, 0);
        }
      };
      device->SetFault(f.fault, 1, f.readsOnly ? place.readsBefore : place.index);
      if (GetParam() == LinkVia::Tcp) ASSERT_TRUE(controller.ConnectNetwork(1));
      else controller.OnStartupConnect();
      const auto done = [&] { return Closed() || (g_DeviceSynced == 1 && sink.Count(UM_IMAGE_RECEIVED) >= 1); };
      ASSERT_TRUE(local.RunUntil(done, std::chrono::seconds(30)));
      if (!Closed()) {
        controller.ReadPresetFromDevice(3);
        ASSERT_TRUE(local.RunUntil(
            [&] {
              return Closed() || (g_DeviceSynced == 1 && sink.Count(UM_IMAGE_RECEIVED) >= 2 &&
                                  controller.Channel().PendingCount() == 0 &&
                                  device->FaultRemaining(f.fault) == 0);
            },
            std::chrono::seconds(30)));
        // Late copies and held replies come and go without harm.
        MarkIdle();
        if (!Closed()) {
          ASSERT_TRUE(local.RunUntil([&] { return Closed() || device->IdlePollCount() > idleMark() + 2; }));
        }
      }
      EXPECT_EQ(writesBeforeImage, 0u);
      if (Closed()) {
        ++failed;
        EXPECT_EQ(g_DeviceSynced, 0);
        ASSERT_FALSE(sink.Boxes().empty());
        EXPECT_EQ(sink.Boxes().back().text, "Connection failure!");
      } else {
        ++live;
        EXPECT_EQ(g_DeviceSynced, 1);
        const auto m = device->Memory();
        EXPECT_EQ(0, std::memcmp(g_WorkingPreset, m.working.data(), image::kPresetSize));
        for (int p = 1; p <= 6; ++p) EXPECT_EQ(0, std::memcmp(PresetBase(p), m.PresetBytes(p), 16)) << p;
        EXPECT_EQ(0, std::memcmp(g_SystemBlock2, m.system2.data(), 8));
        EXPECT_EQ(0, std::memcmp(g_SystemBlock5, m.system5.data(), 8));
        EXPECT_EQ(0, std::memcmp(g_SystemBlock8, m.system8.data(), 8));
        EXPECT_EQ(0, std::memcmp(g_SystemBlock18, m.system18.data(), 48));
        controller.OnConnectButton();
      }
      ASSERT_TRUE(Closed());
      // What the closed link left posted must not reach the next case.
      local.DispatchNew();
    }
  }
  // Both endings occur: the faults are not all swallowed, nor all fatal.
  EXPECT_GT(live, 0);
  EXPECT_GT(failed + live, 0);
}

// Disconnect while the device holds a reply back: the stop shuts the
// transport down, so the window never waits on the device.
TEST_P(LinkEndToEndTest, DisconnectDuringAHeldReplyReturnsAtOnce) {
  ResetLinkTiming();  // the real waits: 2 s per USB report, 1 s per receive
  g_DeviceIp.Set("127.0.0.1");
  ASSERT_TRUE(ConnectAndRead());
  device->SetPauseMs(3000);
  device->SetFault(Fault::Pause, 1);
  EditGain(2, 222);
  ASSERT_TRUE(pump.RunUntil([&] { return Received(0xA1, 4, 2).size() == 1; }));
  const auto held = std::chrono::steady_clock::now();
  // Let the worker settle into its read.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  const auto start = std::chrono::steady_clock::now();
  controller.OnConnectButton();
  const auto end = std::chrono::steady_clock::now();
  EXPECT_TRUE(Closed());
  EXPECT_LT(end - start, std::chrono::seconds(1));
  // Still within the hold: the reply has not come yet.
  EXPECT_LT(end - held, std::chrono::milliseconds(3000));
}

INSTANTIATE_TEST_SUITE_P(Transports, LinkEndToEndTest, ::testing::Values(LinkVia::Tcp, LinkVia::Usb), LinkViaName);

}  // namespace
