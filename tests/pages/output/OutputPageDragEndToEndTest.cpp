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
#include "model/Filter.h"
#include "model/KTV_Data.h"
#include "model/KTV_OutData.h"
#include "model/LinkTables.h"
#include "pages/output/OutputDlg.h"
#include "pages/output/OutputPageDeviceTest.h"
#include "pages/output/core/RecordingOwner.h"
#include "support/WidgetTestUtil.h"
#include "support/core/BandDragChecks.h"
#include "support/core/ScriptedPrompts.h"

using namespace linktest;

namespace {

using OutputPageDragEndToEndTest = OutputPageDeviceTest;

}  // namespace

// The start-up read must finish and leave g_DeviceSynced at 1. Drain then empties the traffic that
// is still pending, so it cannot mix with the drag's.
TEST_F(OutputPageDragEndToEndTest, DragOfBandFiveReachesBothLinkedOutputsAndTheDevice) {
  ASSERT_TRUE(controller.ConnectNetwork(1));
  ASSERT_TRUE(pump.RunUntilMessage(UM_IMAGE_RECEIVED));
  ASSERT_EQ(g_DeviceSynced, 1);
  ASSERT_TRUE(Drain());
  // Output 1 joins output 0's group, so an edit on output 0 should copy to output 1.
  g_LinkGroup[1] = g_LinkGroup[0].load();

  QWidget window;
  window.resize(1280, 665);
  COutputDlg page(prompts, &window);
  page.SetOwner(&view);
  page.AttachData(&tree);
  page.ShowChannel();
  window.show();
  // The window must be active, or focus could not reach edit 5004 and the wait below would time
  // out.
  QApplication::setActiveWindow(&window);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  // Only frames the device receives from here on are checked, so only the drag's own writes count.
  device->ClearReceived();

  CFStatic* graph = page.Graph();
  // Filter index 4 is the fifth band, the one the drag moves.
  CFilter* band = tree.GetOutData(0)->GetFilter(4);
  // The press starts at the centre of the band's point and ends 60 pixels right and 40 up.
  const GPoint c = band->GetPointRect().Centre();
  const QPoint from(c.x, c.y), to(c.x + 60, c.y - 40);
  wt::Hover(graph, from);
  wt::Press(graph, from);
  wt::Move(graph, to, Qt::LeftButton);
  wt::Release(graph, to);
  // The notify timer is run by hand instead of waiting for it.
  graph->OnTimer(CFStatic::kNotifyTimer);
  ASSERT_TRUE(wt::WaitUntil([&] { return QApplication::focusWidget() == page.Edit(5004); }));

  CFilter* partner = tree.GetOutData(1)->GetFilter(4);
  {
    // The model is read under the model mutex, which the link also uses. The partner band must
    // match the dragged band's frequency, bandwidth and gain code.
    std::lock_guard lock(ModelMutex());
    EXPECT_NE(band->GetFreq(), 40) << "the band moved";
    EXPECT_EQ(partner->GetFreq(), band->GetFreq());
    EXPECT_EQ(partner->GetBandwidthIndex(), band->GetBandwidthIndex());
    EXPECT_EQ(partner->GetGainCode(), band->GetGainCode());
    EXPECT_GT(band->GetGainCode(), 200);
  }
  // The page's spins, slider and label must show the moved band's values, and output 0 must be
  // marked edited.
  EXPECT_EQ(page.Spin(5244)->GetPos(), band->GetFreq());
  EXPECT_EQ(page.Spin(4544)->GetPos(), band->GetBandwidthIndex());
  EXPECT_EQ(page.Spin(5044)->GetPos(), band->GetGainCode());
  EXPECT_EQ(page.Slider(5104)->GetModeValue(), band->GetGainCode());
  EXPECT_EQ(page.Label(5284)->TextColor(), RGB(255, 0, 0));
  EXPECT_EQ(LinkTables.OutputEdited[0], 1);
  EXPECT_FALSE(graph->IsReleased());

  // After draining, only band-index-4 records of outputs 0 and 1 may have reached the device. No
  // view calls and no prompts are expected.
  ASSERT_TRUE(Drain());
  bandcheck::ExpectOnlyBandWritesOfOutputs01(*device, 4);
  EXPECT_TRUE(view.calls.empty());
  EXPECT_TRUE(prompts.boxes.empty());
}
