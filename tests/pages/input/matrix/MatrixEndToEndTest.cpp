// The matrix end to end: the page in a window over the link and the fake
// device engine in-process, after the start-up read, output 0 current. A
// drag and a typed level reach the controls, the tree, the strip switch
// and, as exactly their mix groups, the device.
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <cstring>
#include <mutex>

#include "controls/fields/NumEdit.h"
#include "controls/widgets/BitButton.h"
#include "controls/widgets/BitmapSlider.h"
#include "engine/FakeDevice.h"
#include "engine/FrameCodec.h"
#include "link/DeviceTreeTest.h"
#include "link/FakeDeviceSupport.h"
#include "link/LinkTestSupport.h"
#include "link/Net_Socket.h"
#include "link/UsbLink.h"
#include "model/DeviceCommands.h"
#include "model/DeviceImage.h"
#include "model/KTV_Data.h"
#include "model/KTV_OutData.h"
#include "pages/input/matrix/MatrixViewStandIn.h"
#include "pages/input/matrix/MixInPutCom.h"
#include "pages/input/matrix/RouteMixCom.h"
#include "support/WidgetTestUtil.h"

using namespace linktest;

namespace {

class MatrixEndToEndTest : public DeviceTreeTest {
 protected:
  // Connects, reads the image, sets output 3's mix input 8 to 0 on both
  // sides, and shows the page with output 0 current.
  void Start() {
    ASSERT_TRUE(controller.ConnectNetwork(1));
    ASSERT_TRUE(pump.RunUntilMessage(UM_IMAGE_RECEIVED));
    ASSERT_EQ(g_DeviceSynced, 1);
    ASSERT_TRUE(Drain());
    tree.GetOutData(3)->SetMixLevel(8, 0);
    ASSERT_TRUE(Drain());
    g_CurOutput = 0;
    window.resize(1282, 460);
    page = new CMixInPutCom(&window);
    view.page = page;
    page->CreateColumns(&view, &tree);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    device->ClearReceived();
  }
  // Every frame but idle polls: one mix-group write of output 3.
  void ExpectOnlyMixWrites(int group, int link, uint8_t firstPayloadByte) {
    int writes = 0;
    fakedev::Frame last;
    const std::vector<fakedev::Frame> received = device->Received();
    for (const fakedev::Frame& f : received) {
      if (f.kind == fakedev::kKindRead && f.type == 9) continue;  // idle polls
      // The first edit of a loaded preset renames it: the model's notice.
      if (f.kind == fakedev::kKindWrite && f.type == 9 && f.command == device::kCmdPresetName) continue;
      EXPECT_EQ(f.kind, fakedev::kKindWrite);
      EXPECT_EQ(f.type, 4);
      EXPECT_EQ(f.command, 3);
      EXPECT_EQ(f.group, group);
      EXPECT_EQ(f.link, link);
      EXPECT_EQ(f.payload.size(), 8u);
      last = f;
      ++writes;
    }
    ASSERT_GT(writes, 0);
    ASSERT_FALSE(last.payload.empty());
    EXPECT_EQ(last.payload[0], firstPayloadByte);
    const auto m = device->Memory();
    std::lock_guard lock(ModelMutex());
    for (int o : {3, 7})
      EXPECT_EQ(0, std::memcmp(m.working.data() + fakedev::kOutputOffset + fakedev::kOutputSize * o,
                               BlockBase(0, 4, o), fakedev::kOutputSize))
          << "output " << o;
  }

  QWidget window;
  CMixInPutCom* page = nullptr;
  matrixtest::ViewStandIn view;
};

}  // namespace

TEST_F(MatrixEndToEndTest, ThumbDraggedPastTheEndSendsOutputThreesSecondMixGroup) {
  Start();
  CRouteMixCom* column = page->Column(3);
  CBitmapSlider* s = column->Slider(9);
  const QPoint thumb = s->ThumbRect().center();
  QTest::mousePress(s, Qt::LeftButton, {}, thumb);
  wt::Move(s, thumb + QPoint(120, 0), Qt::LeftButton);
  QTest::mouseRelease(s, Qt::LeftButton, {}, thumb + QPoint(120, 0));
  ASSERT_TRUE(wt::WaitUntil([&] { return view.strip.count({3, 8}) && g_CurOutput == 3; }));
  QCoreApplication::processEvents();
  EXPECT_EQ(column->Edit(9)->text(), QStringLiteral("100"));
  EXPECT_TRUE(column->Switch(9)->GetCheck());
  EXPECT_TRUE((view.strip[{3, 8}]));
  EXPECT_EQ(page->HighlightRow(), 9);
  ASSERT_TRUE(Drain());
  ExpectOnlyMixWrites(34, 0, 0x64);
  EXPECT_TRUE(matrixtest::LocksFree());
}

TEST_F(MatrixEndToEndTest, LinkedOutputsTypedLevelGoesOutWithTheLinkByteAlone) {
  Start();
  g_LinkGroup[7] = g_LinkGroup[3].load();
  const int before = tree.GetOutData(7)->GetMixLevel(0);
  CNumEdit* e = page->Column(3)->Edit(1);
  QTest::mouseClick(e, Qt::LeftButton, {}, QPoint(5, 5));
  ASSERT_TRUE(wt::WaitUntil([&] { return e->hasFocus() && g_CurOutput == 3; }));
  QTest::keyClicks(e, "57");
  QTest::keyClick(e, Qt::Key_Tab);
  ASSERT_TRUE(wt::WaitUntil([&] { return view.strip.count({3, 0}) > 0; }));
  EXPECT_EQ(tree.GetOutData(3)->GetMixLevel(0), 57);
  EXPECT_EQ(tree.GetOutData(7)->GetMixLevel(0), before) << "linked outputs do not follow the matrix";
  ASSERT_TRUE(Drain());
  ExpectOnlyMixWrites(33, 1, 0x39);
}
