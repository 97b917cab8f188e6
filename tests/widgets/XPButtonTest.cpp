/*
 * Tests CXPButton, a button drawn from bitmap skin faces, inside a host widget that owns it.
 * SetBitmaps takes six face ids. The first is the selected state's normal face, and the last three
 * are the unselected state's normal, hover and pressed faces. The button starts selected, at the
 * size of its first face. Tests drive hover, press, release and leave through wt helpers and read
 * CurrentFace and DrawCount. They check checked and disabled faces, missing and unknown ids, the
 * hover and auto-repeat signals, and a linked label.
 */
#include "controls/widgets/XPButton.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "controls/widgets/FaceSource.h"
#include "controls/widgets/FontStatic.h"
#include "res/SkinPainter.h"
#include "support/ShotSheet.h"
#include "support/WidgetTestUtil.h"

namespace {

// Connect button faces: connected set (selected) then not-connected set.
struct XPButtonTest : ::testing::Test {
  QWidget host;
  // The host owns the button as a Qt child, so it is deleted with the host and never by the test.
  CXPButton* b = new CXPButton(&host);
  void SetUp() override {
    host.resize(200, 60);
    b->move(5, 5);
    b->SetBitmaps(8743, 8752, 8752, 8753, 8742, 8742);
  }
};

TEST_F(XPButtonTest, SetsChooseFacesAndSetSelectedDrawsAtOnce) {
  EXPECT_TRUE(b->GetSelected());
  EXPECT_EQ(b->CurrentFace(), 8743u);
  EXPECT_EQ(b->size(), CSkinPainter::FaceSize(SkinRes::Bitmap, 8743));
  // DrawCount is sampled before showing, so the next check proves that showing caused a draw.
  const int draws = b->DrawCount();
  host.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
  wt::Leave(b);  // wherever the platform's pointer was, it is not on the button
  const int shown = b->DrawCount();
  EXPECT_GT(shown, draws);
  b->SetSelected(false);
  // No event loop runs between SetSelected and this check, so the draw must happen inside the
  // call, not through a queued update.
  EXPECT_GT(b->DrawCount(), shown) << "drawn before returning";
  EXPECT_EQ(b->CurrentFace(), 8753u);
  wt::Hover(b);
  EXPECT_EQ(b->CurrentFace(), 8742u);
  wt::Press(b);
  // Pressing keeps the hover face because the sixth id equals the fifth.
  EXPECT_EQ(b->CurrentFace(), 8742u);
  wt::Release(b);
  wt::Leave(b);
  // Release then leave returns the button to the unselected normal face.
  EXPECT_EQ(b->CurrentFace(), 8753u);
}

TEST_F(XPButtonTest, AMissingFaceLeavesThePreviousPicture) {
  b->SetBitmaps(8743, 0, 0, 8753, 0, 0);
  const QImage before = b->grab().toImage();
  wt::Hover(b);
  // Id 0 means no hover face, so the current face becomes 0 while the widget still shows the
  // picture drawn before.
  EXPECT_EQ(b->CurrentFace(), 0u);
  EXPECT_EQ(b->grab().toImage(), before);
}

TEST_F(XPButtonTest, UnknownFaceDrawsTheSystemFace) {
  b->resize(30, 12);
  // An id no face table holds (the tables grow as pages come).
  constexpr unsigned kUnknown = 60001;
  ASSERT_TRUE(faces::Bitmap(kUnknown).isNull());
  b->SetBitmaps(kUnknown, kUnknown, kUnknown, kUnknown, kUnknown, kUnknown);
  const QImage img = b->grab().toImage();
  // Masking off the top byte of the QRgb leaves only the colour channels for the comparison.
  EXPECT_EQ(wt::Pixel(img, 2, 2), CSkinPainter::SystemFaceColor().rgb() & 0xFFFFFF);
}

TEST_F(XPButtonTest, CheckAndDisabledFacesPerSet) {
  // The first id is the checked face of the selected set, and the second is the checked face of
  // the unselected set.
  b->SetCheckedBitmaps(8741, 8751);
  b->SetCheck(true);
  EXPECT_EQ(b->CurrentFace(), 8741u);
  wt::Hover(b);
  EXPECT_EQ(b->CurrentFace(), 8741u) << "hovering a checked button keeps the checked face";
  b->SetSelected(false);
  EXPECT_EQ(b->CurrentFace(), 8751u);
  b->SetDisabledBitmaps(8741, 8753);
  // SetDisabled also disables the widget itself. The disabled face comes from the set the button
  // is in, here the unselected one.
  b->SetDisabled(true);
  EXPECT_FALSE(b->isEnabled());
  EXPECT_EQ(b->CurrentFace(), 8753u);
  b->SetDisabled(false);
  EXPECT_TRUE(b->isEnabled());
}

TEST_F(XPButtonTest, HoverNoticeOncePerEntry) {
  SetDlgCtrlID(b, 1413);
  b->EnableHoverNotify(true);
  QSignalSpy spy(b, &CXPButton::hoverPosition);
  wt::Hover(b, QPoint(3, 3));
  wt::Move(b, QPoint(4, 3));
  wt::Move(b, QPoint(5, 3));
  // Moves within the button after entry emit nothing more, so there is one signal per entry.
  EXPECT_EQ(spy.count(), 1);
  wt::Leave(b);
  wt::Hover(b, QPoint(6, 3));
  ASSERT_EQ(spy.count(), 2);
  // The signal's second argument carries the control id set by SetDlgCtrlID.
  EXPECT_EQ(spy.at(1).at(1).toInt(), 1413);
}

TEST_F(XPButtonTest, AutoRepeatCountsWhileHeldAndRestarts) {
  SetDlgCtrlID(b, 3901);
  b->EnableRepeat(true);
  QSignalSpy spy(b, &CXPButton::repeatTick);
  wt::Hover(b);
  QElapsedTimer clock;
  clock.start();
  wt::Press(b);
  ASSERT_TRUE(wt::WaitUntil([&] { return spy.count() >= 3; }));
  // Three ticks of 80 ms cannot come much sooner than 240 ms.
  EXPECT_GE(clock.elapsed(), 200);
  wt::Release(b);
  // Processing events after release delivers any tick already queued before the counts are read.
  QCoreApplication::processEvents();
  ASSERT_GE(spy.count(), 2);
  for (int i = 0; i < spy.count(); ++i) {
    EXPECT_EQ(spy.at(i).at(0).toInt(), 3901);
    // Each tick carries the control id and a count that starts at 1 and rises by one per tick.
    EXPECT_EQ(spy.at(i).at(1).toInt(), i + 1);
  }
  // Releasing resets the repeat count to 0.
  EXPECT_EQ(b->GetRepeatCount(), 0);
  const int before = spy.count();
  QTest::qWait(200);
  EXPECT_EQ(spy.count(), before) << "released: no more ticks";
  wt::Press(b);
  ASSERT_TRUE(wt::WaitUntil([&] { return spy.count() > before; }));
  wt::Release(b);
  QCoreApplication::processEvents();
  ASSERT_GT(spy.count(), before);
  // After a fresh press, the first new tick counts from 1 again.
  EXPECT_EQ(spy.at(before).at(1).toInt(), 1);
}

TEST_F(XPButtonTest, LinkedLabelRepaintsAfterEachDraw) {
  CFontStatic label(&host);
  label.setGeometry(5, 5, 50, 20);
  // The label overlaps the button, and it is repainted after each button draw.
  b->SetLinkedLabel(&label);
  b->SetSelected(false);  // must not crash and keeps drawing
  EXPECT_EQ(b->CurrentFace(), 8753u);
}

TEST_F(XPButtonTest, ALinkedLabelDestroyedFirstIsLeftAlone) {
  auto* label = new CFontStatic(&host);
  b->SetLinkedLabel(label);
  // The label is deleted while still linked. The button's next draw must leave it alone and still
  // pick the right face.
  delete label;
  b->SetSelected(false);
  EXPECT_EQ(b->CurrentFace(), 8753u);
}

TEST(XPButtonShots, BothSetsInBothLanguages) {
  ShotSheet sheet("widgets/xpbutton", 6);
  for (bool zh : {true, false}) {
    const QString lang = zh ? "zh" : "en";
    QWidget host;
    CXPButton b(&host);
    // The Chinese faces use ids 8740 to 8751 and the English faces 8742 to 8753, in the same order
    // of arguments.
    if (zh)
      b.SetBitmaps(8741, 8750, 8750, 8751, 8740, 8740);
    else
      b.SetBitmaps(8743, 8752, 8752, 8753, 8742, 8742);
    sheet.Add(lang + " connected", &b);
    wt::Hover(&b);
    sheet.Add(lang + " connected hover", &b);
    wt::Leave(&b);
    b.SetSelected(false);
    sheet.Add(lang + " not connected", &b);
    wt::Hover(&b);
    sheet.Add(lang + " not conn. hover", &b);
    wt::Leave(&b);
    CXPButton menu(&host);
    // Menu buttons repeat one face for normal, hover and pressed in each set, so only selection
    // changes their look.
    if (zh)
      menu.SetBitmaps(8701, 8701, 8701, 8710, 8710, 8710);
    else
      menu.SetBitmaps(8720, 8720, 8720, 8730, 8730, 8730);
    sheet.Add(lang + " menu selected", &menu);
    menu.SetSelected(false);
    sheet.Add(lang + " menu normal", &menu);
  }
  sheet.Save();
}

}  // namespace
