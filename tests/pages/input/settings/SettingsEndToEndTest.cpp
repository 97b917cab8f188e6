// The Options menu's dialogs end to end: run through the prompt interface as
// the view runs them, with the view's services over the link, against the
// fake device engine in-process after the start-up read. What the device
// receives, what it holds afterwards, the reload of the open dialog after a
// fresh read, and the same edits offline.
#include <QApplication>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <mutex>

#include "SettingsTestSupport.h"
#include "controls/fields/NumEdit.h"
#include "controls/fields/NumSpin.h"
#include "controls/widgets/BitButton.h"
#include "controls/widgets/ComBoxBtn.h"
#include "controls/widgets/DropListBox.h"
#include "controls/widgets/DropWnd.h"
#include "engine/FakeDevice.h"
#include "link/FakeDeviceSupport.h"
#include "link/LinkTestSupport.h"
#include "link/Net_Socket.h"
#include "link/UsbLink.h"
#include "model/DeviceCommands.h"
#include "model/KTV_Data.h"
#include "pages/input/settings/DefSourceDlg.h"
#include "pages/input/settings/InputNoiseDlg.h"
#include "pages/input/settings/core/LinkSettingsOwner.h"
#include "support/WidgetTestUtil.h"

using namespace linktest;
using settingstest::Click;
using settingstest::ShowActive;

namespace {

using Bytes = std::vector<uint8_t>;

// Each test runs a fake device behind a loopback TCP server, with known system blocks, and a
// controller that loads every received image into the tree.
class SettingsEndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseShortLimits(10);
    InitParameterImage();
    fakedev::DeviceMemory memory = fakedev::DeviceMemory::Defaults();
    // Byte 3 of block 5 is 0x37 = 55, so the gate reads on. In block 8, byte 6 = 0 shows 100% and
    // byte 1 = 0 selects S/PDIF; the tests check these values after the first read.
    const uint8_t block5[8] = {0x3c, 0, 0, 0x37, 0, 0, 1, 0};
    const uint8_t block8[8] = {0, 0, 0, 0, 0xff, 0, 0, 2};
    std::memcpy(memory.system5.data(), block5, 8);
    std::memcpy(memory.system8.data(), block8, 8);
    device = std::make_shared<fakedev::FakeDevice>(memory);
    UseLoopbackNetwork(net);
    tree.BindAsDocumentTree();
    controller.SetModelHooks(CLinkController::TreeHooks(tree));
    // Each received image is loaded into the tree under DeviceLock. The lock's scope ends before
    // the open advanced dialog reloads, so the reload runs with DeviceLock released.
    pump.onMessage = [this](const RecordingSink::Message& m) {
      if (m.message != UM_IMAGE_RECEIVED) return;
      {
        std::lock_guard<std::recursive_mutex> lock(DeviceLock());
        tree.LoadFromImage(g_WorkingPreset, static_cast<int>(m.wParam));
      }
      // The view's reload of its pages reloads the open advanced dialog.
      if (g_pNoiseDlg) g_pNoiseDlg->ReloadValues();
    };
    // The view's prompt interface, scripted to run the real dialogs shown
    // and not modal.
    prompts.dialogHook = [this](ModalDialog d) {
      // The real dialogs are built non-modal, kept open in members, and kCancel is returned at
      // once. RunDialog therefore returns, and the test drives the open dialog.
      if (d == ModalDialog::AdvancedSettings) {
        // The advanced dialog gets the link services and the tree; the power-up dialog gets only
        // the services.
        advanced = std::make_unique<CInputNoiseDlg>(services, &tree);
        ShowActive(*advanced);
      } else if (d == ModalDialog::PowerUpSource) {
        source = std::make_unique<CDefSourceDlg>(services);
        ShowActive(*source);
      }
      return prompt::kCancel;
    };
    std::string error;
    // The ASSERT stops the test with the server's error text if the server did not start.
    server = StartDeviceServer(*device, DeviceLine::kTcp, net, error);
    ASSERT_TRUE(server) << error;
  }
  void TearDown() override {
    // The dialogs are destroyed before the link is closed, so neither is open while the controller
    // and sockets shut down.
    advanced.reset();
    source.reset();
    CloseEverything(controller, net, usb, server.get());
  }
  // A connection counts as read only when the link is up, the first image message has been
  // handled, g_DeviceSynced is 1 and the queue has drained.
  bool ConnectAndRead() {
    return controller.ConnectNetwork(1) && pump.RunUntilMessage(UM_IMAGE_RECEIVED) && g_DeviceSynced == 1 &&
           Drain();
  }
  // Pumps until everything queued is answered and the device has polled idle since.
  bool Drain() {
    // The idle-poll count is taken before waiting. The second wait needs the count to pass mark +
    // 1, so at least one idle poll both starts and ends after the mark.
    const size_t mark = device->IdlePollCount();
    return pump.RunUntil([&] {
      QApplication::processEvents();
      // processEvents runs the dialogs' posted work between checks. Draining ends only when the
      // channel is empty and both system pending flags are clear.
      return controller.Channel().PendingCount() == 0 && g_PendingSystem8 == 0 && g_PendingSystem5 == 0;
    }) && pump.RunUntil([&] { return device->IdlePollCount() > mark + 1; });
  }
  // The system writes the device received since the last call, idle polls
  // left out.
  std::vector<fakedev::Frame> SystemWrites() {
    std::vector<fakedev::Frame> writes;
    for (const fakedev::Frame& f : device->Received()) {
      // Read frames are the idle polls. Every other frame must be a system-type write, and the log
      // is cleared so the next call sees only newer frames.
      if (f.kind == fakedev::kKindRead) continue;
      EXPECT_EQ(f.type, frame::kTypeSystem);
      writes.push_back(f);
    }
    device->ClearReceived();
    return writes;
  }
  static void Wheel(QWidget* w, int delta) {
    // One notch is 120 in vertical angle delta; the power-up test uses -120 for a notch down.
    QWheelEvent e(QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, delta), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
  }
  // The list's choice reaches the dialog as a posted notice.
  void Pick(int item) {
    // The drop list must be open before an item's rect is known. Press and release at its centre
    // pick the item, and processEvents delivers the posted notice to the dialog.
    CComBoxBtn* b = source->SourceButton();
    b->ShowDropList();
    ASSERT_TRUE(b->IsDropListOpen());
    const QRect r = b->DropWnd()->List()->ItemRect(item);
    wt::Move(b->DropWnd()->List(), r.center());
    wt::Press(b->DropWnd()->List(), r.center());
    wt::Release(b->DropWnd()->List(), r.center());
    QApplication::processEvents();
  }
  void Type(const QString& text, int key) {
    // Replaces the attenuation text and sends the key. The unit test shows that Return, Enter and
    // Escape all commit.
    settingstest::Type(advanced->AttenuationEdit(), text);
    QTest::keyClick(advanced->AttenuationEdit(), Qt::Key(key));
  }
  // After the edits, the device's blocks must match the local image byte for byte. Device memory
  // is copied before ModelMutex is taken.
  void ExpectDeviceHoldsTheImage() {
    const auto m = device->Memory();
    std::lock_guard lock(ModelMutex());
    EXPECT_EQ(0, std::memcmp(m.system5.data(), g_SystemBlock5, 8));
    EXPECT_EQ(0, std::memcmp(m.system8.data(), g_SystemBlock8, 8));
  }

  // Members are built in declaration order. controller needs sink, usb and net above it, pump and
  // services need controller, and boxes needs prompts, so this order must stay.
  std::shared_ptr<fakedev::FakeDevice> device;
  std::unique_ptr<fakedev::DeviceServer> server;
  TempClaims claims;
  RecordingSink sink;
  CUsbLink usb;
  CNet_Socket net;
  CKTV_Data tree;
  CLinkController controller{sink, usb, net};
  Pump pump{sink, controller};
  CLinkSettingsOwner services{controller};
  ScriptedPrompts prompts;
  settingstest::FieldBoxes boxes{prompts};
  std::unique_ptr<CInputNoiseDlg> advanced;
  std::unique_ptr<CDefSourceDlg> source;
};

TEST_F(SettingsEndToEndTest, AdvancedSwitchAndAttenuationReachTheDevice) {
  ASSERT_TRUE(ConnectAndRead());
  device->ClearReceived();
  prompts.RunDialog(ModalDialog::AdvancedSettings);
  ASSERT_TRUE(advanced);
  // The dialog opens on the stored 55 (switch on) and byte 6 = 0 (100%).
  EXPECT_TRUE(advanced->GateButton()->GetCheck());
  EXPECT_EQ(advanced->AttenuationEdit()->text(), "100%");

  // Turning the switch off sends the whole block 5 with kCmdMaster, with byte 3 now 0. Turning it
  // on again sends 0x2d = 45.
  Click(advanced->GateButton());
  // The click must return with neither lock held.
  settingstest::ExpectLocksFree();
  ASSERT_TRUE(Drain());
  auto writes = SystemWrites();
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0].command, device::kCmdMaster);
  EXPECT_EQ(writes[0].payload, (Bytes{0x3c, 0, 0, 0, 0, 0, 1, 0}));
  Click(advanced->GateButton());
  ASSERT_TRUE(Drain());
  writes = SystemWrites();
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0].payload, (Bytes{0x3c, 0, 0, 0x2d, 0, 0, 1, 0}));

  // Typing 40% stores 100 - 40 = 60 (0x3c), which is sent as block 8 with kCmdSetup; the dialog
  // stays open.
  Type("40", Qt::Key_Return);
  EXPECT_TRUE(advanced->isVisible());
  EXPECT_EQ(g_SystemBlock8[6], 60);
  settingstest::ExpectLocksFree();
  ASSERT_TRUE(Drain());
  writes = SystemWrites();
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0].command, device::kCmdSetup);
  EXPECT_EQ(device->Memory().system8, (std::array<uint8_t, 8>{0, 0, 0, 0, 0xff, 0, 0x3c, 2}));
  // Committing the same 40 again sets no pending flag and sends nothing.
  Type("40", Qt::Key_Return);
  EXPECT_EQ(g_PendingSystem8, 0) << "the stored value again";
  // Up raises the code by one, from 60 to 61, so the shown percentage falls to 39%.
  QTest::keyClick(advanced->AttenuationEdit(), Qt::Key_Up);
  EXPECT_EQ(advanced->AttenuationEdit()->text(), "39%");
  EXPECT_EQ(g_SystemBlock8[6], 61);
  ASSERT_TRUE(Drain());
  EXPECT_EQ(SystemWrites().size(), 1u) << "one block 8 for the step, none for the repeat";
  ExpectDeviceHoldsTheImage();
  EXPECT_TRUE(prompts.boxes.empty());

  // Destroying the dialog clears g_pNoiseDlg, so later image reloads skip it.
  advanced.reset();
  EXPECT_TRUE(g_pNoiseDlg.isNull());
  settingstest::ExpectLocksFree();
}

TEST_F(SettingsEndToEndTest, PowerUpPicksAndWheelNotchesSendOnlyChanges) {
  ASSERT_TRUE(ConnectAndRead());
  device->ClearReceived();
  prompts.RunDialog(ModalDialog::PowerUpSource);
  ASSERT_TRUE(source);
  EXPECT_EQ(source->SourceButton()->text(), "S/PDIF");

  struct Step {
    const char* what;
    std::function<void()> act;
    int code;
    size_t writes;
  };
  CComBoxBtn* button = source->SourceButton();
  // Picking item 1 (AUX) stores 3. One notch down moves to item 2 (S/PDIF), code 0. A repeated
  // pick and a notch past the last item change nothing and send no write.
  const Step steps[] = {
      {"pick AUX", [&] { Pick(1); }, 3, 1},
      {"pick AUX again", [&] { Pick(1); }, 3, 0},
      {"one notch down", [&] { Wheel(button, -120); }, 0, 1},
      {"a notch past the end", [&] { Wheel(button, -120); }, 0, 0},
  };
  for (const Step& s : steps) {
    s.act();
    QApplication::processEvents();
    settingstest::ExpectLocksFree();
    ASSERT_TRUE(Drain()) << s.what;
    EXPECT_EQ(g_SystemBlock8[1], s.code) << s.what;
    const auto writes = SystemWrites();
    ASSERT_EQ(writes.size(), s.writes) << s.what;
    if (s.writes) {
      EXPECT_EQ(writes[0].command, device::kCmdSetup);
      // Byte 1 of the sent block 8 is the source code.
      EXPECT_EQ(writes[0].payload[1], s.code);
    }
  }
  EXPECT_EQ(button->text(), "S/PDIF");
  ExpectDeviceHoldsTheImage();
  EXPECT_TRUE(prompts.boxes.empty());
}

TEST_F(SettingsEndToEndTest, AFreshReadReloadsTheOpenDialogSilently) {
  ASSERT_TRUE(ConnectAndRead());
  prompts.RunDialog(ModalDialog::AdvancedSettings);
  ASSERT_TRUE(advanced);
  // The device's memory is changed behind the app: gate 0 and byte 6 = 100. The reload must show
  // these as OFF and 0%.
  fakedev::DeviceMemory m = device->Memory();
  m.system5[3] = 0;
  m.system8[6] = 100;
  device->SetMemory(m);
  device->ClearReceived();
  {
    // The reread is requested under DeviceLock. The wait is for the second image message, because
    // the connect's read produced the first.
    std::lock_guard<std::recursive_mutex> lock(DeviceLock());
    controller.RequestDeviceInfo(1);
    controller.ReadPresetFromDevice(0);
  }
  ASSERT_TRUE(pump.RunUntilMessage(UM_IMAGE_RECEIVED, 2));
  ASSERT_TRUE(Drain());
  EXPECT_EQ(advanced->AttenuationEdit()->text(), "0%");
  EXPECT_FALSE(advanced->GateButton()->GetCheck());
  EXPECT_EQ(advanced->GateEdit()->text(), "OFF");
  EXPECT_TRUE(SystemWrites().empty()) << "the reload sends nothing";
  // After the reload the switch shows off, so the click turns it on and sends byte 3 = 45.
  Click(advanced->GateButton());
  ASSERT_TRUE(Drain());
  const auto writes = SystemWrites();
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0].payload[3], 45);

  // A device holding bytes no field can show: the reload asks nothing.
  m = device->Memory();
  m.system5[3] = 95;
  m.system8[6] = 150;
  device->SetMemory(m);
  {
    std::lock_guard<std::recursive_mutex> lock(DeviceLock());
    controller.RequestDeviceInfo(1);
    controller.ReadPresetFromDevice(0);
  }
  // The third image brings out-of-range bytes. 95 turns the switch on, and 150 shows as 0% yet
  // stays 150 in the image; no box is raised.
  ASSERT_TRUE(pump.RunUntilMessage(UM_IMAGE_RECEIVED, 3));
  ASSERT_TRUE(Drain());
  EXPECT_EQ(advanced->AttenuationEdit()->text(), "0%");
  EXPECT_TRUE(advanced->GateButton()->GetCheck());
  EXPECT_EQ(g_SystemBlock8[6], 150);
  EXPECT_TRUE(prompts.boxes.empty());
  settingstest::ExpectLocksFree();
}

// Without ConnectAndRead there is no link. Edits still change the image, but the channel queues
// nothing.
TEST_F(SettingsEndToEndTest, OfflineEditsStoreAndQueueNothing) {
  {
    std::lock_guard lock(ModelMutex());
    g_SystemBlock5[3] = 0;
  }
  prompts.RunDialog(ModalDialog::AdvancedSettings);
  ASSERT_TRUE(advanced);
  Click(advanced->GateButton());
  EXPECT_EQ(g_SystemBlock5[3], 45);
  Click(advanced->GateButton());
  EXPECT_EQ(g_SystemBlock5[3], 0);
  EXPECT_EQ(controller.Channel().PendingCount(), 0);
  Type("40", Qt::Key_Escape);
  EXPECT_EQ(g_SystemBlock8[6], 60);
  // The typed value still raises the block 8 pending flag although nothing is queued. The spin
  // commit of 60 leaves the block 5 flag clear.
  EXPECT_EQ(g_PendingSystem8, 1);
  advanced->GateSpin()->LoadPos(60);
  advanced->OnGateSpin();
  EXPECT_EQ(g_SystemBlock5[3], 60);
  EXPECT_EQ(g_PendingSystem5, 0);
  settingstest::ExpectLocksFree();
  prompts.RunDialog(ModalDialog::PowerUpSource);
  // Item 0 is Hi.Level, so its code 1 is stored.
  Pick(0);
  EXPECT_EQ(g_SystemBlock8[1], 1);
  EXPECT_EQ(controller.Channel().PendingCount(), 0);
  EXPECT_TRUE(prompts.boxes.empty());
}

}  // namespace
