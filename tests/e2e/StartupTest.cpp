// The program's start-up in the test process against the fake device on a
// free loopback port: the window opens offline, the reachability check finds
// the device, the link reads the whole image and the form shows it. Shots
// of the window offline, connected and locked, in both languages. A band
// dragged on the output page in the main view reaches both linked outputs
// and the device.
#include <QAction>
#include <QMenu>
#include <QTest>
#include <cstring>
#include <set>

#include "../app/AppTestSupport.h"
#include "app/DisplayDlg.h"
#include "app/ViewEvent.h"
#include "logic/FormLayout.h"
#include "logic/TarvexDoc.h"
#include "controls/fields/FStatic.h"
#include "controls/fields/NumEdit.h"
#include "controls/fields/NumSpin.h"
#include "controls/widgets/BitButton.h"
#include "controls/widgets/BitmapSlider.h"
#include "controls/widgets/ComBoxBtn.h"
#include "controls/widgets/EnTabCtrl.h"
#include "controls/widgets/FontStatic.h"
#include "controls/widgets/ShowLink.h"
#include "controls/widgets/XPButton.h"
#include "engine/DeviceServer.h"
#include "engine/FakeDevice.h"
#include "link/WindowMessages.h"
#include "model/DeviceImage.h"
#include "model/Filter.h"
#include "model/KTV_Data.h"
#include "model/KTV_OutData.h"
#include "model/LinkTables.h"
#include "model/ProcessState.h"
#include "pages/output/OutRoute_Dlg.h"
#include "pages/output/OutputDlg.h"
#include "support/Shots.h"
#include "support/WidgetTestUtil.h"
#include "support/core/BandDragChecks.h"

namespace {

using apptest::AppFixture;

class StartupTest : public AppFixture {
 protected:
  // The tuning differs from the defaults in the name, the input and mixer sources, the flag and
  // the output map. The server listens on a free port, and TARVEX_DEVICE_PORT is set before Start
  // so that the program picks that port up.
  void SetUp() override {
    AppFixture::SetUp();
    fakedev::DeviceMemory m = fakedev::DeviceMemory::Defaults();
    std::memset(m.working.data(), 0, 16);
    std::memcpy(m.working.data(), "E2E", 3);
    m.system2[0] = 3;    // AUX
    m.system8[4] = 255;  // mixer source off
    // An output map without repeats, which the program keeps as it is.
    m.system6 = {6, 12, 15, 18, 0, 0, 0, 0};
    m.system7 = {0, 0, 22, 23, 0, 0, 0, 1};  // byte 7: Amp+DSP
    device = std::make_shared<fakedev::FakeDevice>(m);
    server = std::make_unique<fakedev::DeviceServer>(*device);
    fakedev::ServerOptions options;
    options.tcpPort = 0;
    std::string error;
    ASSERT_TRUE(server->Start(options, &error)) << error;
    setenv("TARVEX_DEVICE_PORT", std::to_string(server->TcpPort()).c_str(), 1);
  }

  // The port variable is removed so that a later test does not inherit it.
  void TearDown() override {
    app.reset();
    if (server) server->Stop();
    unsetenv("TARVEX_DEVICE_PORT");
    AppFixture::TearDown();
  }

  // Synced, and the read's data-transmission window closed again, so that
  // the form takes clicks.
  bool WaitSynced() {
    // Waits up to 20 s for the sync, then until the form is enabled again.
    return wt::WaitUntil([] { return g_DeviceSynced.load() == 1; }, 20000) &&
           wt::WaitUntil([&] { return view()->isEnabled() && view()->TransferWindow()->isHidden(); });
  }

  // Switches language only when the current one does not match, so each name is saved as _en and
  // then _zh. The loop ends in Chinese, so one more switch brings it back.
  void Shot(const char* name) {
    for (bool chinese : {false, true}) {
      if ((g_Chinese != 0) != chinese) view()->SwitchLanguage(1);
      QApplication::processEvents();
      shots::Save(frame(), QString("app/window_%1_%2").arg(name, chinese ? "zh" : "en"));
    }
    view()->SwitchLanguage(1);  // back to English
  }

  std::shared_ptr<fakedev::FakeDevice> device;
  std::unique_ptr<fakedev::DeviceServer> server;
};

TEST_F(StartupTest, ReadsTheWholeImageAndShowsItOnTheForm) {
  reachable = true;
  ASSERT_TRUE(Start());
  EXPECT_EQ(g_DevicePort, server->TcpPort());
  ASSERT_TRUE(WaitSynced());

  const fakedev::DeviceMemory m = device->Memory();
  {
    std::lock_guard<std::recursive_mutex> model(ModelMutex());
    // Held so that the worker cannot change the blocks halfway through the comparison.
    EXPECT_EQ(std::memcmp(g_WorkingPreset, m.working.data(), sizeof g_WorkingPreset), 0);
    EXPECT_EQ(std::memcmp(g_SystemBlock2, m.system2.data(), 8), 0);
    EXPECT_EQ(std::memcmp(g_SystemBlock5, m.system5.data(), 8), 0);
    EXPECT_EQ(std::memcmp(g_SystemBlock6, m.system6.data(), 8), 0);
    EXPECT_EQ(std::memcmp(g_SystemBlock7, m.system7.data(), 8), 0);
    EXPECT_EQ(std::memcmp(g_SystemBlock8, m.system8.data(), 8), 0);
  }
  EXPECT_EQ(g_LinkState, 2);
  EXPECT_EQ(view()->InputSelector()->text(), "AUX");
  EXPECT_EQ(view()->MixerSelector()->text(), "OFF");
  EXPECT_TRUE(view()->Bit(form::kSystemFlag)->GetCheck());
  EXPECT_EQ(view()->PresetNameText(), "E2E");
  EXPECT_EQ(view()->Xp(form::kConnect)->CurrentFace(), 8743u);
  EXPECT_EQ(view()->LinkIndicator()->text(), "Connected device");
  EXPECT_FALSE(view()->LinkIndicator()->Blinking());
  EXPECT_TRUE(prompts.boxes.empty());

  // Connected, every device item of the Memory menu can be chosen.
  view()->OnPresetsMenuButton();
  // Each action's data holds its command number; only enabled non-separator items are collected,
  // and the menu is hidden again afterwards.
  std::set<int> enabled;
  for (QAction* a : view()->OpenMenu()->actions())
    if (!a->isSeparator() && a->isEnabled()) enabled.insert(a->data().toInt());
  view()->OpenMenu()->hide();
  EXPECT_EQ(enabled, (std::set<int>{720, 721, 722, 723, 724, 725, 726}));

  // Amp+DSP now goes to the device as command 7.
  const size_t before = device->ReceivedCount();
  QTest::mouseClick(view()->Control(form::kSystemFlag), Qt::LeftButton);
  EXPECT_EQ(g_SystemBlock7[7], 0);
  ASSERT_TRUE(wt::WaitUntil([&] {
    for (const auto& f : device->Received())
      if (f.type == 9 && f.command == 7 && f.kind == fakedev::kKindWrite && !f.payload.empty() && f.payload.size() > 7 && f.payload[7] == 0) return true;
    return false;
  }));
  EXPECT_GT(device->ReceivedCount(), before);
}

TEST_F(StartupTest, ShotsOfflineConnectedAndLocked) {
  ASSERT_TRUE(Start());
  frame()->show();
  // Waits for at least one probe, so the offline shot is taken after the check has run and failed.
  ASSERT_TRUE(wt::WaitUntil([&] { return probes.load() > 0; }));
  Shot("offline");
  reachable = true;
  ASSERT_TRUE(WaitSynced());
  Shot("connected");
  {
    std::lock_guard<std::recursive_mutex> model(ModelMutex());
    // Sets the lock flag on every output and a password on output 0; posting UM_IMAGE_RECEIVED
    // makes the view reread the image and apply the lock.
    for (int i = 0; i < image::kOutputCount; ++i) BlockBase(0, device::kTypeOutput, i)[image::kOutLockFlag] = '!';
    std::memcpy(BlockBase(0, device::kTypeOutput, 0) + image::kOutPassword, "123456", 6);
  }
  QApplication::postEvent(view(), new ViewEvent(UM_IMAGE_RECEIVED, 0, 0));
  QApplication::processEvents();
  EXPECT_EQ(g_OutputLocked, 1);
  EXPECT_FALSE(view()->PageContainer()->isVisible());
  Shot("locked");
  const QImage locked = shots::Grab(frame());
  EXPECT_FALSE(locked.isNull());
}

TEST_F(StartupTest, ABandDraggedInTheMainViewReachesBothLinkedOutputsAndTheDevice) {
  reachable = true;
  ASSERT_TRUE(Start());
  frame()->show();
  QApplication::setActiveWindow(frame());
  ASSERT_TRUE(QTest::qWaitForWindowActive(frame()));
  ASSERT_TRUE(WaitSynced());
  // Everything queued answered and the device polled idle since: the read is over.
  auto drain = [&] {
    const size_t mark = device->IdlePollCount();
    return wt::WaitUntil([&] { return view()->Link().Channel().PendingCount() == 0; }, 10000) &&
           wt::WaitUntil([&] { return device->IdlePollCount() > mark + 1; }, 10000);
  };
  ASSERT_TRUE(drain());
  // Puts output 1 in output 0's link group, so an edit to output 0 must reach output 1.
  g_LinkGroup[1] = g_LinkGroup[0].load();
  COutputDlg* page = view()->OutputPage();
  ASSERT_TRUE(page->isVisible());
  ASSERT_EQ(g_CurOutput, 0);
  // Cleared after the read, so only frames sent by the drag are checked below.
  device->ClearReceived();

  CKTV_Data& tree = app->Doc()->Tree();
  CFStatic* graph = page->Graph();
  CFilter* band = tree.GetOutData(0)->GetFilter(4);
  const GPoint c = band->GetPointRect().Centre();
  // Drags band 4's point from its centre 60 px right and 40 px up, with a hover first and the
  // button held during the move.
  const QPoint from(c.x, c.y), to(c.x + 60, c.y - 40);
  wt::Hover(graph, from);
  wt::Press(graph, from);
  wt::Move(graph, to, Qt::LeftButton);
  wt::Release(graph, to);
  // Fires the notify timer directly instead of waiting for it.
  graph->OnTimer(CFStatic::kNotifyTimer);
  ASSERT_TRUE(wt::WaitUntil([&] { return QApplication::focusWidget() == page->Edit(5004); }));

  CFilter* partner = tree.GetOutData(1)->GetFilter(4);
  {
    std::lock_guard<std::recursive_mutex> model(ModelMutex());
    EXPECT_NE(band->GetFreq(), 40) << "the band moved";
    EXPECT_EQ(partner->GetFreq(), band->GetFreq());
    EXPECT_EQ(partner->GetBandwidthIndex(), band->GetBandwidthIndex());
    EXPECT_EQ(partner->GetGainCode(), band->GetGainCode());
  }
  EXPECT_EQ(page->Spin(5244)->GetPos(), band->GetFreq());
  EXPECT_EQ(page->Spin(4544)->GetPos(), band->GetBandwidthIndex());
  EXPECT_EQ(page->Spin(5044)->GetPos(), band->GetGainCode());
  EXPECT_EQ(page->Slider(5104)->GetModeValue(), band->GetGainCode());
  EXPECT_EQ(page->Label(5284)->TextColor(), RGB(255, 0, 0));
  EXPECT_EQ(LinkTables.OutputEdited[0], 1);

  ASSERT_TRUE(drain());
  // Checked after a drain, so every write from the drag has reached the device.
  bandcheck::ExpectOnlyBandWritesOfOutputs01(*device, 4);
  EXPECT_TRUE(prompts.boxes.empty());
}

TEST_F(StartupTest, StripsPanelAndPageShowTheDevicesValuesAfterTheRead) {
  // The device's own output 3 muted with gain -12.5 dB and inverted, and a
  // master level on the current source (AUX: level byte 5).
  fakedev::DeviceMemory m = device->Memory();
  // Edits the device's copy before Start, so the start-up read brings these values into the
  // program.
  uint8_t* out3 = m.working.data() + fakedev::kOutputOffset + fakedev::kOutputSize * 3;
  out3[image::kOutOn] = 0;
  out3[image::kOutPolarity] = 1;
  // The gain of 475 is stored low byte first.
  out3[image::kOutGain] = 475 & 0xFF;
  out3[image::kOutGain + 1] = 475 >> 8;
  m.system2[5] = 48;
  m.system5[6] = 1;
  device->SetMemory(m);
  reachable = true;
  ASSERT_TRUE(Start());
  ASSERT_TRUE(WaitSynced());
  COutRoute_Dlg* strip = view()->Strip(3);
  EXPECT_EQ(strip->GainEdit()->GetPos(), 475);
  EXPECT_EQ(strip->GetOn(), 0);
  EXPECT_EQ(strip->GetPhase(), 1);
  // Output 0 was not changed, so its strip must show the gain the tree holds from the defaults.
  EXPECT_EQ(view()->Strip(0)->GainEdit()->GetPos(), app->Doc()->Tree().GetOutData(0)->GetGain());
  EXPECT_EQ(view()->GetMasterVolume(), 48);
  EXPECT_FALSE(view()->IsMasterMuteChecked());
  EXPECT_TRUE(view()->OutputPage()->isVisible());
  EXPECT_TRUE(strip->isVisible());
}

}  // namespace
