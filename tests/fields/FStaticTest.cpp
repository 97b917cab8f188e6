/*
 * Tests the response graph widget on a real data tree at the output page's size, by reading pixels
 * of grabbed images, recording painted texts and sending mouse events. Set-up binds a notify
 * window, the data tree, an output and a kind, in that order. Redraw takes a band index, or -1 for
 * none, and decides what is active and drawn. Hovering, pressing, moving and releasing the mouse
 * picks a band or crossover and changes its model. Changes reach the notify window as posted
 * bandChanged signals, one per notify-timer tick after a release until ClearReleased is called.
 */
#include "controls/fields/FStatic.h"

#include <QFocusEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

#include "model/Conversions.h"
#include "model/Filter.h"
#include "model/GlobalObjects.h"
#include "model/KTVEQ.h"
#include "model/KTV_Data.h"
#include "model/KTV_OutData.h"
#include "model/Music_InData.h"
#include "model/ProcessState.h"
#include "model/SendData.h"
#include "model/SpeakerTypes.h"
#include "support/ShotSheet.h"
#include "support/Shots.h"
#include "support/TextPaintRecorder.h"
#include "support/WidgetTestUtil.h"

namespace {

// Colours the pixel checks expect: background, plot frame, grid lines and axis texts, the selected
// band's area fill, the selected band's red, the curve's blue, and the bypass watermark's grey.
const QRgb kBack = wt::Rgb(44, 44, 44);
const QRgb kFrame = wt::Rgb(149, 149, 149);
const QRgb kGrid = wt::Rgb(100, 100, 100);
const QRgb kArea = wt::Rgb(68, 86, 98);
const QRgb kRed = wt::Rgb(255, 0, 0);
const QRgb kBlue = wt::Rgb(58, 130, 255);
const QRgb kWatermark = wt::Rgb(155, 155, 155);

// A GRect's right and bottom lie one past its last pixel, so the QRect gets right - 1 and bottom -
// 1 as its inclusive corner; for example, {40, 10, 1098, 188} becomes (40, 10)-(1097, 187).
QRect Q(const GRect& r) { return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1)); }
QPoint Q(GPoint p) { return QPoint(p.x, p.y); }

// A graph of the output page's size on a real tree, set up in the page's order.
struct GraphTest : ::testing::Test {
  CKTV_Data root;
  QWidget host;
  CFStatic* g = new CFStatic(&host);
  void SetUp() override {
    host.resize(1200, 260);
    // The graph takes 1108 x 208 of a 1200 x 260 host, as on the output page.
    g->setGeometry(0, 0, 1108, 208);
    g->SetNotifyWnd(&host);
    g->SetData(&root, 4);
    g->ShowOutput(0);
    g->SetKind(4);
  }
  CKTV_OutData* Out(int i) { return root.GetOutData(i); }
  CFilter* Band(int i, int out = 0) { return Out(out)->GetFilter(i); }
  QImage Grab() { return shots::Grab(g); }
  // Bands with gains and widths that leave no part of the curve flat.
  void Tune(int out) {
    // Tunes every third band, 0 to 30. The term (i + out) % 7 - 3 runs from -3 to 3, so the
    // sliders range from 125 to 275; band 0 of output 0, for example, gets 200 - 75 = 125. Each
    // output therefore gets its own curve.
    for (int i = 0; i < 31; i += 3) {
      Band(i, out)->SetBandwidthFromSlider(40 + 3 * i);
      Band(i, out)->SetGainFromSlider(200 + ((i + out) % 7 - 3) * 25);
    }
    // Both crossovers at slope 3, at 60 Hz and 15 kHz, bend both ends of the curve.
    Out(out)->GetHPF()->SetSlope(3, 0);
    Out(out)->GetHPF()->SetFreq(60, 0);
    Out(out)->GetLPF()->SetSlope(3, 0);
    Out(out)->GetLPF()->SetFreq(15000, 0);
  }
};

TEST_F(GraphTest, FrameGridAndBackgroundPixels) {
  // The plot rect leaves 40 px on the left for the level texts and 20 px below for the
  // frequencies.
  EXPECT_EQ(g->Layout().GraphRect(), (GRect{40, 10, 1098, 188}));
  const QImage img = Grab();
  EXPECT_EQ(wt::Pixel(img, 1104, 100), kBack);
  EXPECT_EQ(wt::Pixel(img, 500, 120), kBack) << "inside the plot";
  // The frame is checked on all four sides; the right and bottom edges sit at 1097 and 187 because
  // the rect's far edges are exclusive.
  for (QPoint p : {QPoint(40, 50), QPoint(1097, 50), QPoint(500, 10), QPoint(500, 187)})
    EXPECT_EQ(wt::Pixel(img, p.x(), p.y()), kFrame) << p.x() << "," << p.y();
  // Vertical grid lines are checked at four x positions, among them x 585, where the 1K text sits.
  for (int x : {264, 585, 906, 1003}) EXPECT_EQ(wt::Pixel(img, x, 40), kGrid) << x;
  for (int y : {32, 54, 76, 121, 143, 165}) EXPECT_EQ(wt::Pixel(img, 300, y), kGrid) << y;
  // y 188 is the plot's exclusive bottom, so nothing of the grid may be drawn there.
  EXPECT_EQ(wt::Pixel(img, 300, 188), kBack) << "the eighth line falls outside the plot";
  // Axis texts in the grid colour left of and under the plot.
  EXPECT_TRUE(wt::HasColour(img, QRect(6, 91, 34, 14), kGrid)) << "0dB";
  EXPECT_TRUE(wt::HasColour(img, QRect(577, 189, 20, 16), kGrid)) << "1K";
}

TEST_F(GraphTest, AllBypassWatermarkUntilABandIsOn) {
  // Above the band numbers, whose smoothed edges also hold greys.
  const QRect mark(300, 60, 460, 28);
  for (bool zh : {false, true}) {
    wt::LanguageScope lang(zh);
    // Redraw(-1) repaints with no band selected; with every band flat, the watermark shows in
    // either language.
    g->Redraw(-1);
    EXPECT_TRUE(wt::HasColour(Grab(), mark, kWatermark)) << zh;
  }
  Band(17)->SetGainFromSlider(260);
  // Changing the model alone does not repaint: the grab still shows the watermark until Redraw is
  // called.
  EXPECT_TRUE(wt::HasColour(Grab(), mark, kWatermark)) << "nothing changes before the redraw";
  g->Redraw(-1);
  EXPECT_FALSE(wt::HasColour(Grab(), mark, kWatermark));
}

TEST_F(GraphTest, ASelectedBandIsDrawnRedWithAreaHandlesAndLabel) {
  Band(5)->SetGainFromSlider(260);  // band 6, 63 Hz, +6 dB
  // Redraw with a band index selects that band: Active returns its filter and BandCode its index.
  g->Redraw(5);
  EXPECT_EQ(g->Active(), Band(5));
  EXPECT_EQ(g->BandCode(), 5);
  const QImage img = Grab();
  const CFilter* b = Band(5);
  EXPECT_TRUE(wt::HasColour(img, Q(b->GetPointRect()), kRed)) << "number";
  const GPoint c = b->GetPointRect().Centre();
  // The area fill lies under the raised handle and is checked in a 12 px wide strip around the
  // handle's centre.
  EXPECT_TRUE(wt::HasColour(img, QRect(c.x - 6, 80, 12, 17), kArea)) << "area";
  for (const GRect& q : {b->GetLeftQRect(), b->GetRightQRect()}) {
    // Each Q handle is a red outline with the area colour inside it.
    EXPECT_EQ(wt::Pixel(img, q.left, q.top), kRed);
    EXPECT_EQ(wt::Pixel(img, q.left + 3, q.top + 3), kArea);
  }
  EXPECT_TRUE(wt::HasNear(img, Q(b->GetLabelRect()), kRed, 60)) << "label";

  g->Redraw(-1);
  EXPECT_EQ(g->Active(), Band(5)) << "kept until another band is touched";
  // Redraw(-1) keeps the active band and gives a pixel-identical picture.
  EXPECT_EQ(Grab(), img);
  g->Redraw(40);
  // An index past the filters leaves SelectedBand at -1 and the picture unchanged.
  EXPECT_EQ(g->SelectedBand(), -1);
  EXPECT_EQ(Grab(), img) << "an index outside the filters changes nothing";
  g->ShowOutput(12);
  // Output 12 is out of range, so the shown output stays 0.
  EXPECT_EQ(g->OutputIndex(), 0);
  EXPECT_EQ(g->Active(), Band(5)) << "a show operation naming no output changes nothing";
  g->ShowOutput(1);
  EXPECT_EQ(g->Active(), nullptr);
  // Showing output 1 drops the active band; the channel code is 768 plus the output index, and the
  // drag tests see 768 for output 0.
  EXPECT_EQ(g->ChannelCode(), 769);
}

TEST_F(GraphTest, TheBlueCurveFollowsTheModelsPoints) {
  Tune(0);
  g->Redraw(-1);
  const QImage img = Grab();
  const GRect& plot = g->Layout().GraphRect();
  int checked = 0;
  for (const GPointF& pt : Out(0)->GetCurve().FloatPoints()) {
    // The model's points are floats; they are truncated to whole pixels to find where the curve
    // was drawn.
    const GPoint p{static_cast<int>(pt.x), static_cast<int>(pt.y)};
    // Points within a pixel or two of the frame are skipped, since the frame's colour covers the
    // curve there.
    if (p.x <= plot.left + 1 || p.x >= plot.right - 2 || p.y <= plot.top + 1 || p.y >= plot.bottom - 2)
      continue;
    bool covered = false;  // band numbers are drawn over the curve
    // 33 slots are probed, and the Band(i) check skips any index for which GetFilter returns null.
    for (int i = 0; i < 33; ++i) covered |= Band(i) && Band(i)->GetPointRect().Contains(p);
    covered |= Out(0)->GetHPF()->GetPointRect().Contains(p) || Out(0)->GetLPF()->GetPointRect().Contains(p);
    if (covered) continue;
    // A pixel within 50 of the blue anywhere in the 3 x 3 box around the point counts as the
    // curve.
    EXPECT_TRUE(wt::HasNear(img, QRect(p.x - 1, p.y - 1, 3, 3), kBlue, 50)) << pt.x << "," << pt.y;
    ++checked;
  }
  // At least 150 points must have been checked, so the skipping cannot quietly empty the test.
  EXPECT_GT(checked, 150);
}

TEST_F(GraphTest, OverlaysDrawTheOtherElevenOutputsOnly) {
  // Each output peaks at its own band, high enough to clear every grid row.
  for (int k = 0; k < 12; ++k) {
    // Output k peaks at band 6 + 2k, from band 6 for output 0 to band 28 for output 11, with a
    // narrow width and a high gain.
    Band(6 + 2 * k, k)->SetBandwidthFromSlider(30);
    Band(6 + 2 * k, k)->SetGainFromSlider(305);
    // g_CurveOverlay is global, with one flag per output; all twelve flags are set here, including
    // the one for the shown output 0.
    g_CurveOverlay[k] = 1;
  }
  g->Redraw(-1);
  const QImage img = Grab();
  std::set<int> gridX(g->Layout().GridX().begin(), g->Layout().GridX().end());
  auto greyNear = [&](int out) {
    const GRect r = Band(6 + 2 * out, out)->GetPointRect();
    // The peak's height comes from the output's own curve, at the point nearest the band's
    // frequency.
    const int peakY = static_cast<int>(
        Out(out)->GetCurve().FloatPoints()[FindNearestFreqIndex(Band(6 + 2 * out, out)->GetFreq())].y);
    const GPoint c = r.Centre();
    // A grid-coloured pixel in the 7 x 5 box counts only when it is off the vertical grid columns
    // and below the plot's top frame at y 10.
    for (int x = c.x - 3; x <= c.x + 3; ++x)
      for (int y = peakY - 2; y <= peakY + 2; ++y)
        if (!gridX.count(x) && y > 10 && wt::Pixel(img, x, y) == kGrid) return true;
    return false;
  };
  int drawn = 0;
  // Each of the eleven other outputs must show its overlay.
  for (int k = 1; k < 12; ++k) drawn += greyNear(k);
  EXPECT_EQ(drawn, 11);
  EXPECT_FALSE(greyNear(0)) << "the shown output is never its own overlay";
}

TEST_F(GraphTest, TheFirstBandsNumberStaysInsideThePlot) {
  Band(0)->SetGainFromSlider(230);
  g->Redraw(-1);
  const QImage img = Grab();
  const GRect r = Band(0)->GetPointRect();
  // At 20 Hz the handle is centred on the plot's left edge at x 40, so half of it lies outside and
  // its rect starts at 32.
  ASSERT_EQ(r.left, 32) << "20 Hz: half the handle lies left of the plot";
  // The white number is looked for only inside the plot, from x 41 onward.
  EXPECT_TRUE(wt::HasNear(img, QRect(41, r.top, 7, 16), wt::Rgb(255, 255, 255), 60));
}

TEST_F(GraphTest, PaintingBeforeDataShowsAxesAndAnEmptyPlot) {
  CFStatic fresh;
  fresh.resize(1108, 208);
  const QImage idle = shots::Grab(&fresh);
  // With no data and kind 0, the frame is white.
  EXPECT_EQ(wt::Pixel(idle, 40, 50), wt::Rgb(255, 255, 255)) << "kind 0: white frame";
  fresh.SetKind(4);
  fresh.Redraw(3);
  fresh.ShowOutput(0);  // no tree: changes nothing
  const QImage img = shots::Grab(&fresh);
  EXPECT_EQ(wt::Pixel(img, 40, 50), kFrame);
  EXPECT_EQ(wt::Pixel(img, 630, 110), kBack);
  // No curve may show anywhere inside the frame.
  EXPECT_FALSE(wt::HasNear(img, QRect(41, 11, 1056, 176), kBlue, 30)) << "no curve";
}

TEST_F(GraphTest, ResetDropsTheActiveBandAndDisables) {
  g->Redraw(3);
  // Reset(false) forgets the active band and disables the widget; Reset(true) enables it again.
  g->Reset(false);
  EXPECT_EQ(g->Active(), nullptr);
  EXPECT_FALSE(g->isEnabled());
  g->Reset(true);
  EXPECT_TRUE(g->isEnabled());
}

// --- Dragging --------------------------------------------------------------

struct DragTest : GraphTest {
  QSignalSpy* changes = nullptr;
  void SetUp() override {
    GraphTest::SetUp();
    // The spy is created for each test and deleted in TearDown.
    changes = new QSignalSpy(g, &CFStatic::bandChanged);
  }
  void TearDown() override { delete changes; }
  // Delivers the posted notices only: the ticks are driven by hand, and a
  // running tick timer must not add its own.
  int Notices() {
    // bandChanged is posted, so it reaches the spy only when the posted events are delivered here.
    QCoreApplication::sendPostedEvents();
    return changes->count();
  }
};

TEST_F(DragTest, HoverPressMoveReleaseThenOneNoticePerTickUntilCleared) {
  EXPECT_FALSE(g->IsTicking()) << "an idle graph has nothing to tell";
  // At x 585, the 1K grid line, and the plot's middle height, hovering picks band 17 and shows the
  // move cursor.
  wt::Hover(g, {585, 99});
  EXPECT_EQ(g->Active(), Band(17));
  EXPECT_EQ(g->cursor().shape(), Qt::SizeAllCursor);
  EXPECT_FALSE(g->IsTicking()) << "hovering changes nothing";
  wt::Press(g, {585, 99});
  wt::Move(g, {645, 69}, Qt::LeftButton);
  EXPECT_TRUE(g->IsTicking()) << "the drag changed a band";
  wt::Release(g, {645, 69});

  // A second tree with the same graph rect applies the same drag directly to its filter; the
  // widget must end with the same frequency and gain code as the model does on its own.
  CKTV_Data twin;
  twin.SetOutputGraphRects(g->Layout().GraphRect());
  CFilter* ref = twin.GetOutData(0)->GetFilter(17);
  ref->BeginPointDrag({585, 99});
  ref->DragPoint({645, 69});
  EXPECT_EQ(Band(17)->GetFreq(), ref->GetFreq());
  EXPECT_EQ(Band(17)->GetGainCode(), ref->GetGainCode());
  // Moving 60 px right and 30 px up gives 1520 Hz and +4 dB.
  EXPECT_EQ(Band(17)->GetFreq(), 1520);
  EXPECT_DOUBLE_EQ(Band(17)->GetGain(), 4.0);
  EXPECT_TRUE(g->IsReleased());

  EXPECT_EQ(Notices(), 0) << "nothing before the tick";
  // Each tick posts one notice while a released change is pending; nothing is sent synchronously.
  g->OnTimer(CFStatic::kNotifyTimer);
  EXPECT_EQ(changes->count(), 0) << "posted, not sent";
  ASSERT_EQ(Notices(), 1);
  EXPECT_EQ(changes->at(0).at(0).toInt(), 17);
  // The arguments are the band index and the channel code, 768 for output 0.
  EXPECT_EQ(changes->at(0).at(1).toInt(), 768);
  g->OnTimer(CFStatic::kNotifyTimer);
  // Timer ids other than kNotifyTimer are ignored, so the two calls add one notice.
  g->OnTimer(7);  // not the notification timer
  EXPECT_EQ(Notices(), 2);
  g->OnTimer(CFStatic::kNotifyTimer);
  EXPECT_EQ(Notices(), 3);
  EXPECT_TRUE(g->IsTicking());
  // After ClearReleased, the next tick posts nothing and stops the ticking.
  g->ClearReleased();
  g->OnTimer(CFStatic::kNotifyTimer);
  EXPECT_EQ(Notices(), 3);
  EXPECT_FALSE(g->IsTicking()) << "told, the tick stops until the next change";
}

TEST_F(DragTest, AGraphicBandShowsTheVerticalCursorNoQHandlesAndMovesOnlyItsGain) {
  // In EQ mode 1, a band keeps its frequency and only its gain follows the drag.
  Out(0)->SetEqMode(1);
  Band(17)->SetGainFromSlider(230);
  g->Redraw(-1);
  const GPoint c = Band(17)->GetPointRect().Centre();
  wt::Hover(g, Q(c));
  EXPECT_EQ(g->cursor().shape(), Qt::SizeVerCursor);
  const QImage img = Grab();
  const GRect lq = Band(17)->GetLeftQRect();
  // In this mode there is no red Q handle at the left handle's corner.
  EXPECT_NE(wt::Pixel(img, lq.left, lq.top), kRed);
  wt::Press(g, Q(c));
  wt::Move(g, {c.x + 80, c.y - 20}, Qt::LeftButton);
  wt::Release(g, {c.x + 80, c.y - 20});
  // The 80 px move to the right leaves the frequency at 1000 Hz, while the 20 px move up raises
  // the gain past +3 dB.
  EXPECT_EQ(Band(17)->GetFreq(), 1000);
  EXPECT_GT(Band(17)->GetGain(), 3.0);
}

TEST_F(DragTest, LeftQDragIsLimitedToItsRange) {
  Band(17)->SetGainFromSlider(260);
  g->Redraw(-1);
  wt::Hover(g, Q(Band(17)->GetPointRect().Centre()));
  const QPoint q = Q(Band(17)->GetLeftQRect().Centre());
  wt::Move(g, q);
  EXPECT_EQ(g->cursor().shape(), Qt::SizeHorCursor);
  wt::Press(g, q);
  // Moving 500 px left clamps the bandwidth at 3.0, and moving 300 px right clamps it at 0.05, so
  // dragging the left handle leftward widens the band.
  wt::Move(g, {q.x() - 500, q.y()}, Qt::LeftButton);
  EXPECT_DOUBLE_EQ(Band(17)->GetBandwidth(), 3.0);
  wt::Move(g, {q.x() + 300, q.y()}, Qt::LeftButton);
  EXPECT_DOUBLE_EQ(Band(17)->GetBandwidth(), 0.05);
  wt::Release(g, {q.x() + 300, q.y()});
}

TEST_F(DragTest, TheHighPassStopsAtTheLowPassAndTurnsOffAtTheLeftEdge) {
  Out(0)->GetHPF()->SetFreq(100, 0);
  Out(0)->GetLPF()->SetSlope(3, 0);
  Out(0)->GetLPF()->SetFreq(5000, 0);
  const QPoint c = Q(Out(0)->GetHPF()->GetPointRect().Centre());
  wt::Hover(g, c);
  // The high-pass reports band code 31.
  EXPECT_EQ(g->BandCode(), 31);
  EXPECT_EQ(g->cursor().shape(), Qt::SizeHorCursor);
  wt::Press(g, c);
  wt::Move(g, {1090, c.y()}, Qt::LeftButton);
  // Dragged toward the plot's right edge, the high-pass stops at the low-pass's 5000 Hz.
  EXPECT_EQ(Out(0)->GetHPF()->GetFreq(), 5000);
  wt::Move(g, {10, c.y()}, Qt::LeftButton);
  EXPECT_EQ(Out(0)->GetHPF()->GetFreq(), 20);
  // At 20 Hz, reached past the left edge, the high-pass's response is all zeros.
  for (double v : Out(0)->GetHPF()->GetResponse()) ASSERT_EQ(v, 0.0);
  wt::Release(g, {10, c.y()});
  // Off the handle without the button, the crossover is dropped.
  wt::Move(g, {700, 30});
  // Unlike a band, a crossover stops being active once the pointer leaves it with no button held.
  EXPECT_EQ(g->Active(), nullptr);
  EXPECT_EQ(g->cursor().shape(), Qt::ArrowCursor);
}

// QTest's own mouse events, with no hover move between the release and the
// next press: a handle pressed again where it was let go drags again.
TEST_F(DragTest, AHandlePressedAgainWhereItWasReleasedDragsAgain) {
  Out(0)->GetHPF()->SetFreq(100, 0);
  Out(0)->GetLPF()->SetSlope(3, 0);
  Out(0)->GetLPF()->SetFreq(5000, 0);
  g->Redraw(-1);
  // Shown: QTest moves the real cursor for a move with no button held.
  host.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
  ASSERT_TRUE(g->isEnabled());
  struct Case {
    const char* what;
    CFilter* filter;
    // How far each drag moves: the band moves diagonally, while the crossovers move only sideways.
    QPoint step;
  };
  for (const Case& c :
       {Case{"band", Band(17), {60, -30}}, Case{"high-pass", Out(0)->GetHPF(), {120, 0}},
        Case{"low-pass", Out(0)->GetLPF(), {-120, 0}}}) {
    SCOPED_TRACE(c.what);
    QPoint at = Q(c.filter->GetPointRect().Centre());
    QTest::mouseMove(g, at);
    ASSERT_EQ(g->Active(), c.filter);
    // Each filter gets two drags, and the second press lands exactly where the first release was,
    // with no move in between.
    for (int drag = 0; drag < 2; ++drag) {
      const int freq = c.filter->GetFreq();
      const int gain = c.filter->GetGainCode();
      QTest::mousePress(g, Qt::LeftButton, {}, at);
      QTest::mouseMove(g, at + c.step);
      QTest::mouseRelease(g, Qt::LeftButton, {}, at + c.step);
      EXPECT_TRUE(c.filter->GetFreq() != freq || c.filter->GetGainCode() != gain)
          << "drag " << drag;
      EXPECT_EQ(g->Active(), c.filter) << "drag " << drag;
      EXPECT_NE(g->cursor().shape(), Qt::ArrowCursor) << "still over the handle, drag " << drag;
      // The next press starts at the handle's new centre.
      at = Q(c.filter->GetPointRect().Centre());
    }
    // Off every handle, so the next case starts from nothing.
    QTest::mouseMove(g, {700, 30});
    // Drops the active filter, so the next case's first hover starts with none.
    g->Tracker().DropActive();
  }
}

TEST_F(DragTest, LowerIndexWinsAndLeavingABandKeepsIt) {
  // Band 20 is moved onto band 17's 1000 Hz, so both handles share one place.
  Band(20)->SetFreq(1000, 0);
  wt::Hover(g, {585, 99});
  EXPECT_EQ(g->BandCode(), 17);
  wt::Move(g, {700, 30});
  // Moving off keeps band 17 active but restores the arrow cursor.
  EXPECT_EQ(g->Active(), Band(17));
  EXPECT_EQ(g->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(DragTest, AMusicInputPicksOnlyBandsOneToFifteen) {
  // With kind 3 data, the music input's channel code is 0.
  g->SetData(&root, 3);
  g->ShowMusicInput(0);
  EXPECT_EQ(g->GetKind(), 3);
  EXPECT_EQ(g->ChannelCode(), 0);
  CMusic_InData* m = root.GetMusicIn(0);
  CFilter* b16 = m->GetFilter(15);
  // Band 16 is raised and moved to 7000 Hz so its handle stands alone, yet hovering over it still
  // does not select it.
  b16->SetGainFromSlider(290);
  b16->SetFreq(7000, 0);
  wt::Hover(g, Q(b16->GetPointRect().Centre()));
  EXPECT_NE(g->Active(), b16);
  wt::Hover(g, Q(m->GetFilter(14)->GetPointRect().Centre()));
  EXPECT_EQ(g->Active(), m->GetFilter(14));
}

TEST_F(DragTest, FocusLossIsPostedOnce) {
  QSignalSpy lost(g, &CFStatic::focusLost);
  QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
  // The focus-out event is sent synchronously, but focusLost is posted: it arrives only when
  // events are next processed, and only once.
  QApplication::sendEvent(g, &out);
  EXPECT_EQ(lost.count(), 0);
  QCoreApplication::processEvents();
  EXPECT_EQ(lost.count(), 1);
  QCoreApplication::processEvents();
  EXPECT_EQ(lost.count(), 1);
}

TEST_F(DragTest, NothingIsPostedWithoutANotifyWindow) {
  // Without a notify window, the release neither queues a notice nor starts the tick.
  g->SetNotifyWnd(nullptr);
  wt::Hover(g, {585, 99});
  wt::Press(g, {585, 99});
  wt::Release(g, {585, 99});
  g->OnTimer(CFStatic::kNotifyTimer);
  EXPECT_EQ(Notices(), 0);
  EXPECT_FALSE(g->IsTicking()) << "no one to tell";
}

TEST_F(DragTest, WhileSynchronisedTheDraggedBandIsMarkedForSending) {
  g_DeviceSynced = 1;
  ASSERT_EQ(Band(17)->IsDirty(), 0);
  wt::Hover(g, {585, 99});
  wt::Press(g, {585, 99});
  wt::Move(g, {645, 69}, Qt::LeftButton);
  wt::Release(g, {645, 69});
  // With g_DeviceSynced set, the dragged band ends up flagged as dirty.
  EXPECT_EQ(Band(17)->IsDirty(), 1);
}

TEST_F(DragTest, DragsRunWhileTheLinkWorkerPollsForChanges) {
  g_DeviceSynced = 1;
  std::atomic<bool> stop{false};
  std::atomic<int> polls{0};
  // PollChanges runs on another thread for the whole loop of drags, redraws and grabs.
  std::thread worker([&] {
    while (!stop) {
      root.PollChanges();
      ++polls;
    }
  });
  for (int round = 0; round < 20; ++round) {
    const QPoint c = Q(Band(17)->GetPointRect().Centre());
    wt::Hover(g, c);
    wt::Press(g, c);
    // Odd rounds move the other way, 8 px across and 2 px up or down per step, so the band swings
    // back and forth over the rounds.
    for (int step = 1; step <= 10; ++step)
      wt::Move(g, {c.x() + (round % 2 ? -8 : 8) * step, c.y() + (round % 2 ? 2 : -2) * step},
               Qt::LeftButton);
    wt::Release(g, c);
    g->Redraw(-1);
    Grab();
  }
  while (polls < 10) std::this_thread::yield();
  // The worker is stopped only after ten polls, so the check below cannot fail because the worker
  // had barely started.
  stop = true;
  worker.join();
  EXPECT_GE(polls.load(), 10);
}

// --- The members no page calls ---------------------------------------------

TEST_F(GraphTest, CompactDrawingLinkMarkAndLinkTest) {
  QImage img(1108, 208, QImage::Format_RGB32);
  // The image starts black, and the compact drawing and link mark are painted straight onto it
  // rather than through paint events.
  img.fill(Qt::black);
  {
    QPainter p(&img);
    g->DrawOutputCompact(p);
    g->DrawLinkMark(p);
  }
  // The compact drawing's frame is green.
  EXPECT_EQ(wt::Pixel(img, 40, 50), wt::Rgb(0, 180, 0));
  // The link mark is drawn in the watermark's grey, in the top right of the plot.
  EXPECT_TRUE(wt::HasColour(img, QRect(1060, 10, 38, 60), kWatermark)) << "&";
  EXPECT_FALSE(g->IsOutputLinked());
  g_LinkActive = 1;
  // g_LinkActive alone is not enough; g_LinkGroup[4] must also be 0 for the output to count as
  // linked.
  EXPECT_FALSE(g->IsOutputLinked());
  g_LinkGroup[4] = 0;
  EXPECT_TRUE(g->IsOutputLinked());
}

TEST_F(GraphTest, EffectAndMicrophoneKindsDrawTheirChannel) {
  g->ShowEffect();
  // ShowEffect switches to kind 1, which draws a green frame.
  EXPECT_EQ(g->GetKind(), 1);
  EXPECT_EQ(wt::Pixel(Grab(), 40, 50), wt::Rgb(0, 180, 0));
  g->ShowMicInput(0);
  EXPECT_EQ(g->GetKind(), 2);
  EXPECT_EQ(g->ChannelCode(), 256);
  g->ShowMicInput(3);
  // Microphone 3 is refused, so the channel code stays 256, that of microphone 0.
  EXPECT_EQ(g->ChannelCode(), 256) << "no such microphone";
  g->Redraw(2);
  EXPECT_EQ(g->Active(), nullptr) << "a selection here is drawn but not made active";
  Grab();
}

// --- Texts over texts ---------------------------------------------------------

// The selected band's readout is the text with a unit in it.
bool IsReadout(const QString& text) { return text.contains("Hz") || text.contains("dB"); }

// The readout's ink runs over the ink of a band number: one finding each.
std::vector<std::string> ReadoutOverNumbers(CFStatic* g) {
  std::vector<std::string> findings;
  const std::vector<textfit::PaintedText> texts = textfit::Record(g);
  // Each readout is checked against every text that is not a readout; each overlap adds one
  // finding, giving the overlap's width by height.
  for (const textfit::PaintedText& r : texts) {
    if (!IsReadout(r.text)) continue;
    for (const textfit::PaintedText& n : texts) {
      if (IsReadout(n.text) || !n.ink.intersects(r.ink)) continue;
      const QRectF over = n.ink.intersected(r.ink);
      findings.push_back(r.text.toStdString() + " over " + n.text.toStdString() + " by " +
                         std::to_string(over.width()) + "x" + std::to_string(over.height()));
    }
  }
  return findings;
}

// The readout of a selected band keeps off every other band's number, where
// the model's place for it (under the handle) holds a neighbour's number.
TEST_F(GraphTest, TheSelectedBandsReadoutKeepsOffTheOtherNumbers) {
  struct Case {
    const char* name;
    int band;
    int gain, width;                          // the selected band's sliders
    std::vector<std::pair<int, int>> others;  // band, gain slider
  };
  // Each case sets the selected band's gain and width sliders, and raises or lowers neighbouring
  // bands so their numbers sit where the readout would go.
  const Case cases[] = {
      // The tuned picture of the shots: 1000 Hz at +7 dB, Q 2.201, the next band
      // at +6 dB.
      {"1000 Hz over band 19", 17, 270, 60, {{16, 200}, {18, 260}, {19, 200}}},
      {"63 Hz over bands 5 to 8", 5, 240, 40, {{3, 200}, {4, 210}, {6, 210}, {7, 200}}},
      {"10 kHz under bands 26 to 30", 27, 140, 60, {{25, 170}, {26, 160}, {28, 160}, {29, 170}}},
  };
  for (bool zh : {false, true}) {
    wt::LanguageScope lang(zh);
    for (const Case& c : cases) {
      // Every band returns to slider 200 first, so one case's gains do not carry into the next.
      for (int i = 0; i < 31; ++i) Band(i)->SetGainFromSlider(200);
      for (auto [band, gain] : c.others) Band(band)->SetGainFromSlider(gain);
      Band(c.band)->SetBandwidthFromSlider(c.width);
      Band(c.band)->SetGainFromSlider(c.gain);
      g->Redraw(c.band);
      const auto findings = ReadoutOverNumbers(g);
      // Each overlap is reported as its own failure, naming the case and the language.
      for (const std::string& f : findings)
        ADD_FAILURE() << c.name << (zh ? " zh: " : " en: ") << f;
      // The selected band's red must still show somewhere in the widget.
      EXPECT_TRUE(wt::HasNear(Grab(), g->rect(), kRed, 60)) << c.name;
    }
  }
}

// Bands dragged to one place: the selected band's number is painted after
// every number it shares the place with, so its red shows whole on top.
TEST_F(GraphTest, TheSelectedNumberIsPaintedOverBandsStackedWithIt) {
  for (int selected : {4, 0, 17, 30}) {
    // All 31 bands are moved to 20000 Hz, so their numbers stack in one place.
    for (int i = 0; i < 31; ++i) Band(i)->SetFreq(20000, 0);
    g->Redraw(selected);
    const QString own = QString::number(selected + 1);
    const std::vector<textfit::PaintedText> texts = textfit::Record(g);
    int ownAt = -1;
    // After the loop, ownAt points to the last text equal to the selected band's number.
    for (int i = 0; i < static_cast<int>(texts.size()); ++i)
      if (texts[i].text == own) ownAt = i;
    ASSERT_GE(ownAt, 0) << own.toStdString();
    // No text painted after the selected number may overlap it.
    for (int i = ownAt + 1; i < static_cast<int>(texts.size()); ++i)
      EXPECT_FALSE(texts[i].ink.intersects(texts[ownAt].ink))
          << "\"" << texts[i].text.toStdString() << "\" painted over the selected \""
          << own.toStdString() << "\"";
    // In pixels: as much red shows in the stack as when the band stands alone.
    const QRect box = Q(Band(selected)->GetPointRect());
    const QImage stacked = Grab();
    // The other bands move to 100 Hz, clear of the selected band, which stays at 20000 Hz.
    for (int i = 0; i < 31; ++i)
      if (i != selected) Band(i)->SetFreq(100, 0);
    g->Redraw(selected);
    const QImage alone = Grab();
    const int area = box.width() * box.height();
    // The area minus the count of pixels that are not red gives the red count, which must match
    // the count for the band standing alone.
    EXPECT_EQ(area - wt::CountOther(stacked, box, kRed), area - wt::CountOther(alone, box, kRed))
        << "band " << own.toStdString();
  }
}

// --- Pictures ----------------------------------------------------------------

TEST(GraphShots, EveryKindOfPictureInBothLanguages) {
  // Six shots in each of two languages make 12 pictures on the sheet.
  ShotSheet sheet("fields/response_graph", 1, 1);
  for (bool zh : {false, true}) {
    wt::LanguageScope lang(zh);
    const QString l = zh ? "zh " : "en ";
    for (int shot = 0; shot < 6; ++shot) {
      // Each shot starts with the speaker-type state reset, and the state is reset once more after
      // the loop.
      ResetSpeakerTypeState();
      CKTV_Data root;
      CFStatic g;
      g.resize(1108, 208);
      // Shot 4 binds the tree as kind 3 in order to show a music input; every other shot uses kind
      // 4.
      g.SetData(&root, shot == 4 ? 3 : 4);
      g.ShowOutput(0);
      g.SetKind(4);
      CKTV_OutData* out = root.GetOutData(0);
      QString name;
      switch (shot) {
        case 0:
          name = "default output";
          g.Redraw(-1);
          break;
        case 1:
          name = "tuned, band 18 selected, both crossovers on";
          // Every other band gets a gain of 200 + (i % 5 - 2) * 30; band 0, for example, gets 140.
          for (int i = 0; i < 31; i += 2) out->GetFilter(i)->SetGainFromSlider(200 + (i % 5 - 2) * 30);
          out->GetFilter(17)->SetGainFromSlider(270);
          out->GetFilter(17)->SetBandwidthFromSlider(60);
          out->GetHPF()->SetSlope(3, 1);
          out->GetHPF()->SetFreq(80, 1);
          out->GetLPF()->SetSlope(3, 1);
          out->GetLPF()->SetFreq(12000, 1);
          g.Redraw(17);
          break;
        case 2:
          name = "three overlays";
          for (int k : {3, 6, 9}) {
            root.GetOutData(k)->GetFilter(8 + k)->SetGainFromSlider(160 + 10 * k);
            // The overlay flags are global; outputs 3, 6 and 9 are overlaid, each with its own
            // raised band, at indexes 11, 14 and 17.
            g_CurveOverlay[k] = 1;
          }
          out->GetFilter(20)->SetGainFromSlider(290);
          g.Redraw(-1);
          break;
        case 3:
          name = "graphic band 12 selected";
          out->SetEqMode(1);
          out->GetFilter(11)->SetGainFromSlider(140);
          g.Redraw(11);
          break;
        case 4:
          name = "music input 1 (kind 3)";
          g.ShowMusicInput(0);
          root.GetMusicIn(0)->GetFilter(5)->SetGainFromSlider(250);
          g.Redraw(5);
          break;
        case 5:
          name = "every band at 20000 Hz, band 5 selected";
          for (int i = 0; i < 31; ++i) out->GetFilter(i)->SetFreq(20000, 0);
          g.Redraw(4);
          break;
      }
      sheet.Add(l + name, &g);
      // Besides going on the sheet, each shot is also saved in its own file, named by language and
      // shot number.
      shots::Save(&g, QString("fields/response_graph_%1_%2").arg(zh ? "zh" : "en").arg(shot));
    }
  }
  ResetSpeakerTypeState();
  EXPECT_EQ(sheet.Count(), 12u);
  sheet.Save();
}

}  // namespace
