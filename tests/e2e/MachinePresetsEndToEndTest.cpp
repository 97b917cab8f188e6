// The machine-preset dialog end to end: run as the view runs it, with the
// view's services over the link, against the fake device engine in-process
// after the start-up read. A save into a slot, a load of another, and every
// refused save leaving device, image and grid as they were.
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <mutex>
#include <random>

#include "engine/DeviceServer.h"
#include "engine/FakeDevice.h"
#include "link/LinkTestSupport.h"
#include "link/Net_Socket.h"
#include "link/UsbLink.h"
#include "model/KTV_Data.h"
#include "model/KTV_OutData.h"
#include "presets/grid/ComboGridCtrl.h"
#include "presets/machine/ProgramDlg.h"
#include "presets/machine/core/LinkPresetDevice.h"
#include "support/core/LockProbe.h"
#include "support/core/ScriptedPrompts.h"

using namespace linktest;

namespace {

// kBody starts at the input offset, so everything from there to the end of the preset is compared
// as a body, while the leading bytes (where the name sits) are set and checked on their own; kBody
// plus kBodySize ends exactly at the preset's end.
constexpr int kBody = image::kInputOffset;  // bytes 296..4999 of a preset
constexpr int kBodySize = image::kPresetSize - image::kInputOffset;

// Zeroes all 16 bytes first and copies the text without its terminator, so a short name is
// NUL-padded and an empty text leaves 16 zero bytes.
void Name(uint8_t* p, const char* text) {
  std::memset(p, 0, 16);
  std::memcpy(p, text, std::strlen(text));
}

// The fixed seed 11 gives the same gains on every run. Slots 1 to 6 copy slot 0's body and give
// each of the 12 outputs a gain of 400 + rng() % 200, so 400 to 599. After the loop only slots 1,
// 3 and 5 get names, so 2, 4 and 6 stay empty.
fakedev::DeviceMemory Memory() {
  fakedev::DeviceMemory m = fakedev::DeviceMemory::Defaults();
  std::mt19937 rng(11);
  // Distinct stored blocks that stay valid: the defaults with a few gains
  // changed per slot.
  for (int p = 1; p <= 6; ++p) {
    uint8_t* preset = m.PresetBytes(p);
    std::memcpy(preset + kBody, m.PresetBytes(0) + kBody, kBodySize);
    for (int out = 0; out < 12; ++out)
      image::PutU16(preset + image::kOutputOffset + image::kOutputSize * out + image::kOutGain,
                    static_cast<uint16_t>(400 + rng() % 200));
    // Clears the slot's name; a slot not named below keeps this, so grid row 2 starts with an
    // empty name cell.
    Name(preset, "");
  }
  Name(m.PresetBytes(1), "Rock");
  Name(m.PresetBytes(3), "Jazz");
  Name(m.PresetBytes(5), "AB");
  // Set after the random gains so it overrides one of them: loading slot 4 must bring gain 475 to
  // output 2, which the first test reads back as -12.5 dB.
  image::PutU16(m.PresetBytes(4) + image::kOutputOffset + image::kOutputSize * 2 + image::kOutGain, 475);
  return m;
}

class MachinePresetsEndToEndTest : public ::testing::Test {
 protected:
  // The device server takes port 0 so the system picks a free one, and g_DevicePort is read from
  // it before the network is marked reachable. The probe answers yes only for 127.0.0.1.
  void SetUp() override {
    UseShortLimits(10);
    InitParameterImage();
    device = std::make_shared<fakedev::FakeDevice>(Memory());
    net.SetProbe([](const std::string& ip, uint16_t) { return ip == "127.0.0.1"; });
    net.SetAdapterSource([] { return std::vector<AdapterAddress>{{"lo", "127.0.0.1", "255.0.0.0"}}; });
    tree.BindAsDocumentTree();
    controller.SetModelHooks(CLinkController::TreeHooks(tree));
    // On each UM_IMAGE_RECEIVED the tree is rebuilt from g_WorkingPreset, with the message's
    // wParam passed on, under DeviceLock() so the image does not change during the load.
    pump.onMessage = [this](const RecordingSink::Message& m) {
      if (m.message != UM_IMAGE_RECEIVED) return;
      std::lock_guard<std::recursive_mutex> lock(DeviceLock());
      tree.LoadFromImage(g_WorkingPreset, static_cast<int>(m.wParam));
    };
    server = std::make_unique<fakedev::DeviceServer>(*device);
    fakedev::ServerOptions options;
    options.tcpPort = 0;
    std::string error;
    ASSERT_TRUE(server->Start(options, &error)) << error;
    g_DevicePort = server->TcpPort();
    net.SetReachable(1);
  }
  // Tears down in a fixed order: the dialog, then the link worker and the ping, then the
  // transport, and last the server.
  void TearDown() override {
    dlg.reset();
    controller.StopLinkWorker(1);
    net.StopPing(0);
    controller.CloseActiveTransport();
    if (server) server->Stop();
  }
  // Short-circuits at the first step that fails: connect, the image arriving, the synced flag,
  // then Drain.
  bool ConnectAndRead() {
    return controller.ConnectNetwork(1) && pump.RunUntilMessage(UM_IMAGE_RECEIVED) && g_DeviceSynced == 1 &&
           Drain();
  }
  // Two phases. First it pumps Qt events until no channel request and no name is pending. Then it
  // waits until the device's idle poll count passes the mark taken before the first phase by at
  // least two: a mark of 7 needs 9, so the worker has polled idle after the queue emptied.
  bool Drain() {
    const size_t mark = device->IdlePollCount();
    return pump.RunUntil([&] {
      QApplication::processEvents();
      return controller.Channel().PendingCount() == 0 && g_PendingName == 0;
    }) && pump.RunUntil([&] { return device->IdlePollCount() > mark + 1; });
  }
  // The worker takes ModelMutex() for a moment on each poll; a lock left
  // held by this thread would stay held while the pump runs.
  bool LocksFree() {
    // Pumps until another thread can take the locks, so a lock still held here shows up as a
    // timeout.
    return pump.RunUntil([] { return LocksFreeToAnotherThread(); });
  }
  // Replaces any open dialog. The tests open mode 1 to save into a slot and mode 0 to load one.
  void Open(int mode) {
    dlg = std::make_unique<CProgramDlg>(services, prompts);
    dlg->m_nMode = mode;
    dlg->show();
  }
  // The view's name display; the transfer sends the name.
  int shownNames = 0;
  // Counts each call of the view's name display; one save must call it once.
  CLinkPresetDevice services{controller, [this] { ++shownNames; }};

  std::shared_ptr<fakedev::FakeDevice> device;
  std::unique_ptr<fakedev::DeviceServer> server;
  TempClaims claims;
  RecordingSink sink;
  CUsbLink usb;
  CNet_Socket net;
  CKTV_Data tree;
  // Built from sink, usb and net, which are declared above it and so are constructed first.
  CLinkController controller{sink, usb, net};
  Pump pump{sink, controller};
  ScriptedPrompts prompts;
  std::unique_ptr<CProgramDlg> dlg;
};

// Output 3's gain is changed and drained before saving, so the saved body comes from the program's
// edited preset and not from any stored slot.
TEST_F(MachinePresetsEndToEndTest, SaveThenLoadReachTheDevice) {
  ASSERT_TRUE(ConnectAndRead());
  tree.GetOutData(3)->SetGain(420);
  ASSERT_TRUE(Drain());

  Open(1);
  dlg->SetNameEntry([](int) -> std::optional<std::string> { return std::string("Studio A"); });
  // Row 2 picks slot 2, and column 1 is the name cell checked below.
  dlg->Grid()->SetFocusCell(2, 1);
  QTest::mouseClick(dlg->ActionButton(), Qt::LeftButton);
  EXPECT_TRUE(LocksFree());
  ASSERT_TRUE(Drain());
  {
    const auto m = device->Memory();
    std::lock_guard<std::recursive_mutex> lock(ModelMutex());
    // The other 8 bytes are zero-initialised, matching the NUL padding the device should store.
    const uint8_t want[16] = {'S', 't', 'u', 'd', 'i', 'o', ' ', 'A'};
    EXPECT_EQ(0, std::memcmp(m.PresetBytes(2), want, 16));
    EXPECT_EQ(0, std::memcmp(PresetBase(2), want, 16));
    EXPECT_EQ(0, std::memcmp(g_WorkingPreset, want, 16));
    EXPECT_EQ(0, std::memcmp(m.PresetBytes(2) + kBody, g_WorkingPreset + kBody, kBodySize));
    EXPECT_EQ(m.currentPreset, g_SelectedPreset);
    EXPECT_EQ(m.currentPreset, 2);
    for (int p : {1, 3, 4, 5, 6}) EXPECT_EQ(0, std::memcmp(m.PresetBytes(p), PresetBase(p), 16)) << p;
    EXPECT_STREQ(reinterpret_cast<const char*>(m.PresetBytes(3)), "Jazz");
  }
  EXPECT_EQ(dlg->Grid()->GetItemText(2, 1), "Studio A");
  EXPECT_EQ(shownNames, 1);

  Open(0);
  dlg->Grid()->SetFocusCell(4, 1);
  QTest::mouseClick(dlg->ActionButton(), Qt::LeftButton);
  // Loading makes the program read the image again; the pump hook loads it into the tree, which is
  // how slot 4's gain of 475 reaches output 2.
  ASSERT_TRUE(pump.RunUntilMessage(UM_IMAGE_RECEIVED, 2));
  ASSERT_TRUE(Drain());
  EXPECT_TRUE(LocksFree());
  const auto m = device->Memory();
  std::lock_guard<std::recursive_mutex> lock(ModelMutex());
  EXPECT_EQ(0, std::memcmp(m.PresetBytes(4) + kBody, g_WorkingPreset + kBody, kBodySize));
  EXPECT_EQ(0, std::memcmp(g_WorkingPreset, PresetBase(4), 16));
  EXPECT_EQ(m.currentPreset, 4);
  EXPECT_EQ(g_DeviceSynced, 1);
  EXPECT_EQ(tree.GetOutData(2)->GetGain(), 475);
  EXPECT_EQ(tree.GetOutData(2)->GetGainText(), "-12.5dB");
}

TEST_F(MachinePresetsEndToEndTest, RefusedSavesChangeNothing) {
  ASSERT_TRUE(ConnectAndRead());
  Open(1);
  const auto deviceBefore = device->Memory();
  // A snapshot of the program's image taken under the model lock; each case must leave
  // g_DeviceImage byte for byte equal to it.
  auto image = std::make_unique<DeviceImageState>();
  {
    std::lock_guard<std::recursive_mutex> lock(ModelMutex());
    *image = g_DeviceImage;
  }
  struct Case {
    std::optional<std::string> typed;
    bool dropLink;
  };
  // Cancel, empty, blank, a name slot 5 already holds, and a good name typed after the link is
  // dropped.
  const Case cases[] = {{std::nullopt, false}, {"", false}, {"   ", false}, {"AB", false}, {"Fine", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed.value_or("(cancel)"));
    device->ClearReceived();
    dlg->SetNameEntry([&](int) -> std::optional<std::string> {
      // Runs inside the prompt, so the link closes after the slot is chosen but before the name
      // comes back.
      if (c.dropLink) controller.CloseActiveTransport();
      return c.typed;
    });
    dlg->Grid()->SetFocusCell(2, 1);
    QTest::mouseClick(dlg->ActionButton(), Qt::LeftButton);
    EXPECT_TRUE(LocksFree());
    // With the transport closed the device is no longer polled, so Drain would only time out.
    if (!c.dropLink) {
      ASSERT_TRUE(Drain());
    }
    // Received() was cleared at the top of this case, so these are only this case's frames, and
    // none may be a write.
    for (const fakedev::Frame& f : device->Received()) EXPECT_EQ(f.kind, fakedev::kKindRead);
    EXPECT_EQ(dlg->Grid()->GetItemText(2, 1), "");
    EXPECT_EQ(g_PendingName, 0);
    std::lock_guard<std::recursive_mutex> lock(ModelMutex());
    EXPECT_EQ(0, std::memcmp(image.get(), &g_DeviceImage, sizeof g_DeviceImage));
    EXPECT_TRUE(device->Memory().working == deviceBefore.working);
    EXPECT_TRUE(device->Memory().stored == deviceBefore.stored);
  }
  // Five cases but four boxes, so one case ends without a box.
  EXPECT_EQ(prompts.boxes.size(), 4u);
}

}  // namespace
