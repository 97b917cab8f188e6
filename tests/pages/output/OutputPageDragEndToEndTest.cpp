// A band dragged on the output page's graph, end to end: the page in a
// window over the link and the fake device engine in-process, after the
// start-up read, outputs 0 and 1 linked. The drag reaches both outputs'
// fields and model, and only their band records go to the device.
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <cstring>
#include <mutex>

#include "controls/fields/FStatic.h"
#include "controls/fields/NumEdit.h"
#include "controls/fields/NumSpin.h"
#include "controls/widgets/BitmapSlider.h"
#include "controls/widgets/FontStatic.h"
#include "engine/DeviceServer.h"
#include "engine/FakeDevice.h"
#include "engine/FrameCodec.h"
#include "link/LinkTestSupport.h"
#include "link/Net_Socket.h"
#include "link/UsbLink.h"
#include "model/DeviceCommands.h"
#include "model/Filter.h"
#include "model/KTV_Data.h"
#include "model/KTV_OutData.h"
#include "model/LinkTables.h"
#include "pages/output/OutputDlg.h"
#include "pages/output/core/RecordingOwner.h"
#include "support/WidgetTestUtil.h"
#include "support/core/ScriptedPrompts.h"

using namespace linktest;

namespace {

class OutputPageDragEndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseShortLimits(10);
    InitParameterImage();
    device = std::make_shared<fakedev::FakeDevice>(fakedev::DeviceMemory::Defaults());
    net.SetProbe([](const std::string& ip, uint16_t) { return ip == "127.0.0.1"; });
    net.SetAdapterSource([] { return std::vector<AdapterAddress>{{"lo", "127.0.0.1", "255.0.0.0"}}; });
    tree.BindAsDocumentTree();
    controller.SetModelHooks(CLinkController::TreeHooks(tree));
    pump.onMessage = [this](const RecordingSink::Message& m) {
      if (m.message == UM_IMAGE_RECEIVED) {
        std::lock_guard<std::recursive_mutex> lock(DeviceLock());
        tree.LoadFromImage(g_WorkingPreset, static_cast<int>(m.wParam));
      }
    };
    server = std::make_unique<fakedev::DeviceServer>(*device);
    fakedev::ServerOptions options;
    options.tcpPort = 0;
    std::string error;
    ASSERT_TRUE(server->Start(options, &error)) << error;
    g_DevicePort = server->TcpPort();
    net.SetReachable(1);
  }
  void TearDown() override {
    controller.StopLinkWorker(1);
    net.StopPing(0);
    controller.CloseActiveTransport();
    if (server) server->Stop();
  }
  // Pumps until the queue is empty and the device has polled idle since.
  bool Drain() {
    const size_t mark = device->IdlePollCount();
    return pump.RunUntil([&] { return controller.Channel().GetQueueCount() == 0; }) &&
           pump.RunUntil([&] { return device->IdlePollCount() > mark + 1; });
  }

  std::shared_ptr<fakedev::FakeDevice> device;
  std::unique_ptr<fakedev::DeviceServer> server;
  TempClaims claims;
  RecordingSink sink;
  CUsbLink usb;
  CNet_Socket net;
  CKTV_Data tree;
  CLinkController controller{sink, usb, net};
  Pump pump{sink, controller};
  ScriptedPrompts prompts;
  RecordingOwner view;
};

}  // namespace

TEST_F(OutputPageDragEndToEndTest, DragOfBandFiveReachesBothLinkedOutputsAndTheDevice) {
  ASSERT_TRUE(controller.ConnectNetwork(1));
  ASSERT_TRUE(pump.RunUntilMessage(UM_IMAGE_RECEIVED));
  ASSERT_EQ(g_DeviceSynced, 1);
  ASSERT_TRUE(Drain());
  g_LinkGroup[1] = g_LinkGroup[0].load();

  QWidget window;
  window.resize(1280, 665);
  COutputDlg page(prompts, &window);
  page.SetOwner(&view);
  page.AttachData(&tree);
  page.ShowChannel();
  window.show();
  QApplication::setActiveWindow(&window);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  device->ClearReceived();

  CFStatic* graph = page.Graph();
  CFilter* band = tree.GetOutData(0)->GetFilter(4);
  const GPoint c = band->GetPointRect().Centre();
  const QPoint from(c.x, c.y), to(c.x + 60, c.y - 40);
  wt::Hover(graph, from);
  wt::Press(graph, from);
  wt::Move(graph, to, Qt::LeftButton);
  wt::Release(graph, to);
  graph->OnTimer(CFStatic::kNotifyTimer);
  ASSERT_TRUE(wt::WaitUntil([&] { return QApplication::focusWidget() == page.Edit(5004); }));

  CFilter* partner = tree.GetOutData(1)->GetFilter(4);
  {
    std::lock_guard lock(ModelMutex());
    EXPECT_NE(band->GetFreq(), 40) << "the band moved";
    EXPECT_EQ(partner->GetFreq(), band->GetFreq());
    EXPECT_EQ(partner->GetBandwidthIndex(), band->GetBandwidthIndex());
    EXPECT_EQ(partner->GetGainCode(), band->GetGainCode());
    EXPECT_GT(band->GetGainCode(), 200);
  }
  EXPECT_EQ(page.Spin(5244)->GetPos(), band->GetFreq());
  EXPECT_EQ(page.Spin(4544)->GetPos(), band->GetBandwidthIndex());
  EXPECT_EQ(page.Spin(5044)->GetPos(), band->GetGainCode());
  EXPECT_EQ(page.Slider(5104)->GetModeValue(), band->GetGainCode());
  EXPECT_EQ(page.Label(5284)->TextColor(), RGB(255, 0, 0));
  EXPECT_EQ(LinkTables.OutputEdited[0], 1);
  EXPECT_FALSE(graph->IsReleased());

  ASSERT_TRUE(Drain());
  int writes[2] = {0, 0};
  for (const fakedev::Frame& f : device->Received()) {
    if (f.kind == fakedev::kKindRead && f.type == 9) continue;  // idle polls
    // The first edit of a loaded preset renames it to the custom name: the
    // model's own notice, not the page's.
    if (f.kind == fakedev::kKindWrite && f.type == 9 && f.command == device::kCmdPresetName) continue;
    ASSERT_EQ(f.kind, fakedev::kKindWrite);
    EXPECT_EQ(f.type, 4);
    EXPECT_EQ(f.group, 4);
    EXPECT_EQ(f.payload.size(), 8u);
    ASSERT_LE(f.command, 1);
    ++writes[f.command];
  }
  EXPECT_GT(writes[0], 0);
  EXPECT_GT(writes[1], 0);
  const auto m = device->Memory();
  std::lock_guard lock(ModelMutex());
  for (int o : {0, 1})
    EXPECT_EQ(0, std::memcmp(m.working.data() + fakedev::kOutputOffset + fakedev::kOutputSize * o,
                             BlockBase(0, 4, o), fakedev::kOutputSize))
        << "output " << o;
  EXPECT_TRUE(view.calls.empty());
  EXPECT_TRUE(prompts.boxes.empty());
}
