/*
 * Tests CBitmapSlider with synthetic faces of known size and colour registered under private ids,
 * so geometry and pixel checks have exact expected values, and clears them after each use. The
 * MatrixSlider fixture builds a horizontal 54x16 fader with margins; its tests cover thumb
 * placement, dragging, stepping by click, key and wheel, the moving, released and clicked signals,
 * the move timer, disabling and face loading. Free tests cover a channel-less and a vertical
 * slider, zero ranges, the buddy, a filter owning the slider, a shot sheet and the real skin
 * faces.
 */
#include "controls/widgets/BitmapSlider.h"

#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "controls/widgets/FaceSource.h"
#include "model/Filter.h"
#include "support/ShotSheet.h"
#include "support/WidgetTestUtil.h"

namespace {

// Test faces: a matrix channel, a thumb whose corners carry a magenta key,
// its active face and a tall channel for a vertical fader.
constexpr unsigned kChannel = 90001, kThumb = 90002, kActiveThumb = 90003, kTall = 90004,
                   kActiveTall = 90005, kDisabledThumb = 90006;
// Corner pixels in this colour are the thumb's key; tests tell a transparent key from an opaque
// one by it.
const QColor kKey(255, 0, 255);

// With keyedCorner set, both top corners get the key colour; the rest is the plain fill.
QPixmap Solid(QSize s, QColor c, bool keyedCorner = false) {
  QPixmap pm(s);
  pm.fill(c);
  if (keyedCorner) {
    QPainter p(&pm);
    p.setPen(kKey);
    p.drawPoint(0, 0);
    p.drawPoint(s.width() - 1, 0);
  }
  return pm;
}

void RegisterFaces() {
  faces::RegisterBitmap(kChannel, Solid({54, 16}, QColor(40, 40, 40)));
  faces::RegisterBitmap(kThumb, Solid({20, 12}, QColor(200, 200, 200), true));
  faces::RegisterBitmap(kActiveThumb, Solid({20, 12}, QColor(0, 160, 220), true));
  faces::RegisterBitmap(kTall, Solid({24, 200}, QColor(30, 30, 30)));
  faces::RegisterBitmap(kActiveTall, Solid({24, 200}, QColor(200, 30, 30)));
  faces::RegisterBitmap(kDisabledThumb, Solid({20, 12}, QColor(120, 120, 120), true));
}

struct Recorder {
  // Each connection uses context as its receiver, so destroying the recorder disconnects it and no
  // lambda runs on a dead recorder.
  QObject context;  // disconnects when the recorder goes
  std::vector<std::pair<char, int>> events;  // 'm' moving, 'r' released, 'c' clicked
  explicit Recorder(CBitmapSlider* s) {
    QObject::connect(s, &CBitmapSlider::moving, &context, [this](int, int pos) { events.push_back({'m', pos}); });
    QObject::connect(s, &CBitmapSlider::released, &context,
                     [this](int, int pos) { events.push_back({'r', pos}); });
    QObject::connect(s, &CBitmapSlider::clicked, &context, [this](int id) { events.push_back({'c', id}); });
  }
  void Flush() { QCoreApplication::processEvents(); }
};

// A mixer-row fader as the matrix columns set it up.
struct MatrixSlider : ::testing::Test {
  QWidget host;
  CBitmapSlider* s = new CBitmapSlider(&host);
  void SetUp() override {
    RegisterFaces();
    host.resize(120, 40);
    SetDlgCtrlID(s, 2900);
    s->move(10, 10);
    ASSERT_TRUE(s->SetBitmapChannel(kChannel, 0));
    ASSERT_TRUE(s->SetBitmapThumb(kThumb, kActiveThumb, true));
    s->SetValueMode(33);
    s->SetVertical(false);
    s->SetRange(0, 100);
    // The assertions fit left 2, top 2, right 1, bottom 2: travel starts at 2 + 10 (half the
    // thumb) = 12 and ends at 54 − 1 − 10 = 43, and 16 − 2 − 2 leaves the thumb's 12 rows.
    s->SetMargin(2, 2, 1, 2);
  }
  void TearDown() override { faces::ClearRegistered(); }
  // A point on the slider's middle row at axis pixel x.
  static QPoint At(int x) { return {x, 8}; }
};

TEST_F(MatrixSlider, PositionFiftySitsAtPixel27AndTravelIs12To43) {
  EXPECT_EQ(s->size(), QSize(54, 16));
  // 50 of 100 over the 31 pixels from 12 to 43 lands at 12 + 15.5, drawn at 27; the 20-wide thumb
  // then spans 17..36.
  s->SetModeValue(50);
  EXPECT_EQ(s->GetModeValue(), 50);
  EXPECT_EQ(s->ThumbPixel(), 27);
  EXPECT_EQ(s->ThumbRect(), QRect(17, 2, 20, 12));
  // Dragging the thumb by its centre to x 27 gives 48: truncation of 15/31.
  s->SetModeValue(0);
  wt::Press(s, At(12));
  EXPECT_TRUE(s->IsDragging());
  // Far outside the travel the position clamps to 0 and, below, to 100.
  wt::Move(s, At(-100), Qt::LeftButton);
  EXPECT_EQ(s->GetPos(), 0);
  EXPECT_EQ(s->ThumbPixel(), 12);
  wt::Move(s, At(500), Qt::LeftButton);
  EXPECT_EQ(s->GetPos(), 100);
  EXPECT_EQ(s->ThumbPixel(), 43);
  wt::Move(s, At(27), Qt::LeftButton);
  EXPECT_EQ(s->GetPos(), 48);
  wt::Release(s, At(27));
  EXPECT_FALSE(s->IsDragging());
}

TEST_F(MatrixSlider, GrabbingOffCentreKeepsTheOffset) {
  s->SetModeValue(50);  // thumb 17..36, centre 27
  wt::Press(s, At(33));
  ASSERT_TRUE(s->IsDragging());
  EXPECT_EQ(s->GetPos(), 50) << "a press on the thumb does not move it";
  wt::Move(s, At(34), Qt::LeftButton);  // centre follows to 28
  // Compared through the slider's own mapping rather than a fixed number.
  EXPECT_EQ(s->GetPos(), s->Geometry().PixelToPos(28));
  wt::Release(s, At(34));
}

TEST_F(MatrixSlider, PressOffTheThumbStepsOnceAndReports) {
  // Shown and active so the press can take focus.
  host.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
  s->SetModeValue(50);
  Recorder rec(s);
  wt::Press(s, At(50));  // right of the thumb
  EXPECT_FALSE(s->IsDragging());
  EXPECT_EQ(s->GetPos(), 51);
  EXPECT_TRUE(s->hasFocus());
  EXPECT_TRUE(s->IsMoveTimerRunning());
  // Called directly instead of waiting for the real timer, so the tick is deterministic.
  s->OnTimer(CBitmapSlider::kMoveTimer);
  wt::Move(s, At(5), Qt::LeftButton);  // no drag: nothing follows the pointer
  EXPECT_EQ(s->GetPos(), 51);
  s->OnTimer(CBitmapSlider::kMoveTimer);  // nothing moved since
  wt::Release(s, At(5));
  EXPECT_FALSE(s->IsMoveTimerRunning());
  rec.Flush();
  // The click is direct; then, as posted: focus (old position), the tick
  // (new), the release.
  EXPECT_EQ(rec.events, (std::vector<std::pair<char, int>>{{'c', 2900}, {'m', 50}, {'m', 51}, {'r', 51}}));

  // Left of the thumb, now focused: one step down, no focus notice.
  rec.events.clear();
  // x 13 lies left of the thumb.
  wt::Press(s, At(13));
  wt::Release(s, At(13));
  rec.Flush();
  EXPECT_EQ(s->GetPos(), 50);
  EXPECT_EQ(rec.events, (std::vector<std::pair<char, int>>{{'c', 2900}, {'r', 50}}));
}

TEST_F(MatrixSlider, OneMovingNoticePerTickCarryingThePositionAtPosting) {
  Recorder rec(s);
  s->SetModeValue(0);
  wt::Press(s, At(12));
  // Eighteen moves before the first tick still yield a single moving notice.
  for (int x = 13; x <= 30; ++x) wt::Move(s, At(x), Qt::LeftButton);
  s->OnTimer(CBitmapSlider::kMoveTimer);
  const int first = s->GetPos();
  wt::Move(s, At(40), Qt::LeftButton);
  s->OnTimer(CBitmapSlider::kMoveTimer);
  // Nothing moved since the previous tick, so this one posts nothing.
  s->OnTimer(CBitmapSlider::kMoveTimer);
  s->OnTimer(99);  // other timers do nothing
  wt::Release(s, At(40));
  rec.Flush();
  std::vector<std::pair<char, int>> moving;
  for (auto e : rec.events)
    if (e.first == 'm') moving.push_back(e);
  // One notice per tick that found a new position: the first and second ticks.
  ASSERT_EQ(moving.size(), 2u);
  EXPECT_EQ(moving[0].second, first);
  EXPECT_EQ(moving[1].second, s->GetPos());
  EXPECT_EQ(rec.events.back(), std::make_pair('r', s->GetPos()));
}

TEST_F(MatrixSlider, KeysStepAndReport) {
  struct Case {
    int key, from, to;
  };
  // Arrows step by 1, Home and End jump to the range ends, Page keys step 13; Page Up from 5
  // clamps at 0 and Right at 100 stays, yet each still reports.
  for (Case c : {Case{Qt::Key_Left, 50, 49}, Case{Qt::Key_Up, 50, 49}, Case{Qt::Key_Right, 50, 51},
                 Case{Qt::Key_Down, 50, 51}, Case{Qt::Key_Home, 50, 0}, Case{Qt::Key_End, 50, 100},
                 Case{Qt::Key_PageUp, 50, 37}, Case{Qt::Key_PageDown, 50, 63},
                 Case{Qt::Key_PageUp, 5, 0}, Case{Qt::Key_Right, 100, 100}}) {
    s->SetModeValue(c.from);
    // A recorder per case, disconnected when it goes out of scope, so each case sees only its own
    // release.
    Recorder rec(s);
    QTest::keyClick(s, static_cast<Qt::Key>(c.key));
    rec.Flush();
    EXPECT_EQ(s->GetPos(), c.to) << c.key;
    EXPECT_EQ(rec.events, (std::vector<std::pair<char, int>>{{'r', c.to}})) << c.key;
  }
  // Other keys, and every key while disabled, change nothing.
  s->SetModeValue(50);
  Recorder rec(s);
  QTest::keyClick(s, Qt::Key_A);
  s->Enable(false);
  QTest::keyClick(s, Qt::Key_Home);
  rec.Flush();
  EXPECT_EQ(s->GetPos(), 50);
  EXPECT_TRUE(rec.events.empty());
}

void Wheel(QWidget* w, int delta) {
  // A vertical wheel turn of delta at (5,5), sent synchronously so its effect is visible on
  // return.
  QWheelEvent e(QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, delta), Qt::NoButton,
                Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(w, &e);
}

TEST_F(MatrixSlider, WheelNotchesStepAndSmallDeltasAddUp) {
  s->SetModeValue(50);
  Recorder rec(s);
  // A negative notch steps the position up by one.
  Wheel(s, -120);
  EXPECT_EQ(s->GetPos(), 51);
  Wheel(s, 120);
  EXPECT_EQ(s->GetPos(), 50);
  Wheel(s, -40);
  Wheel(s, -40);
  EXPECT_EQ(s->GetPos(), 50);
  // Three turns of 40 add up to one 120 notch, so only the third steps.
  Wheel(s, -40);
  EXPECT_EQ(s->GetPos(), 51);
  rec.Flush();
  // Two whole notches plus three partial turns: five released notices, even for the turns that did
  // not step.
  EXPECT_EQ(rec.events.size(), 5u) << "every wheel message reports";
  for (auto e : rec.events) EXPECT_EQ(e.first, 'r');
  // Disabled: the wheel neither moves nor reports.
  rec.events.clear();
  s->Enable(false);
  Wheel(s, -120);
  rec.Flush();
  EXPECT_EQ(s->GetPos(), 51);
  EXPECT_TRUE(rec.events.empty());
}

// Part of a notch turned before the slider was disabled is gone with it.
TEST_F(MatrixSlider, APartNotchBeforeDisablingDoesNotStepAfter) {
  s->SetModeValue(50);
  // Two thirds of a notch, dropped by disabling.
  Wheel(s, -80);
  s->Enable(false);
  s->Enable(true);
  // Only 40 since re-enabling, so no step.
  Wheel(s, -40);
  EXPECT_EQ(s->GetPos(), 50);
  // 40 + 80 = 120 is a whole notch.
  Wheel(s, -80);
  EXPECT_EQ(s->GetPos(), 51) << "a whole notch after still steps";
}

TEST_F(MatrixSlider, DisablingMidDragEndsItSilently) {
  Recorder rec(s);
  s->SetModeValue(50);
  wt::Press(s, At(27));
  wt::Move(s, At(35), Qt::LeftButton);
  ASSERT_TRUE(s->IsMoveTimerRunning());
  s->Enable(false);
  EXPECT_FALSE(s->IsDragging());
  EXPECT_FALSE(s->IsMoveTimerRunning());
  const int pos = s->GetPos();
  // Mouse input while disabled is ignored: the position stays and no release or click follows.
  wt::Move(s, At(5), Qt::LeftButton);
  wt::Release(s, At(5));
  wt::Press(s, At(5));
  rec.Flush();
  EXPECT_EQ(s->GetPos(), pos);
  for (auto e : rec.events) EXPECT_EQ(e.first, 'm') << "no release, no click";
  // The cursor is the arrow while disabled and the pointing hand again once enabled.
  EXPECT_EQ(s->cursor().shape(), Qt::ArrowCursor);
  s->Enable(true);
  EXPECT_EQ(s->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(MatrixSlider, ModeValuesOutsideTheRangeAreKeptAndDrawnClamped) {
  s->SetModeValue(130);
  EXPECT_EQ(s->GetModeValue(), 130);
  // 130 is stored as given but the thumb sits at the travel end, 43; -9 sits at the start, 12.
  EXPECT_EQ(s->ThumbPixel(), 43);
  s->SetModeValue(-9);
  EXPECT_EQ(s->GetModeValue(), -9);
  EXPECT_EQ(s->ThumbPixel(), 12);
  QTest::keyClick(s, Qt::Key_Right);  // the next action clamps
  // The first key action brings the out-of-range value into the range, landing at 0.
  EXPECT_EQ(s->GetPos(), 0);
}

TEST_F(MatrixSlider, TheSameThumbLoadsOnceAndFailuresUnload) {
  const int loads = s->ThumbLoadCount();
  EXPECT_TRUE(s->SetBitmapThumb(kThumb, kActiveThumb, true));
  EXPECT_EQ(s->ThumbLoadCount(), loads);
  // Id 0 unloads the thumb and still counts as success.
  EXPECT_TRUE(s->SetBitmapThumb(0, 0));
  EXPECT_FALSE(s->ThumbLoaded());
  EXPECT_TRUE(s->SetBitmapThumb(kThumb, kActiveThumb, true));
  EXPECT_EQ(s->ThumbLoadCount(), loads + 1);
  // An id naming no face: FALSE, and the part draws as unloaded.
  EXPECT_FALSE(s->SetBitmapThumb(77, 0));
  EXPECT_FALSE(s->ThumbLoaded());
  // A bad active id fails the whole thumb, not just its active face.
  EXPECT_FALSE(s->SetBitmapThumb(kThumb, 77));
  EXPECT_FALSE(s->ThumbLoaded());
  EXPECT_FALSE(s->SetBitmapChannel(77, 0));
  EXPECT_FALSE(s->ChannelLoaded());
  EXPECT_FALSE(s->SetBitmapChannel(kChannel, kTall)) << "active channel of another size";
  EXPECT_FALSE(s->ChannelLoaded());
  const QImage img = s->grab().toImage();  // draws nothing, crashes nothing
  EXPECT_FALSE(img.isNull());
}

TEST_F(MatrixSlider, KeyedThumbShowsWhatIsBehindItsKeyPixels) {
  host.setAutoFillBackground(true);
  QPalette pal = host.palette();
  pal.setColor(QPalette::Window, QColor(0, 200, 0));
  host.setPalette(pal);
  // Green parent background; with no channel drawn, only the parent lies behind the thumb.
  s->SetBitmapChannel(0, 0);  // no channel: the parent shows around the thumb
  s->SetModeValue(50);
  const QImage img = host.grab().toImage();
  const QRect t = s->ThumbRect().translated(s->pos());
  EXPECT_EQ(wt::Pixel(img, t.left(), t.top()), wt::Rgb(0, 200, 0)) << "key pixel shows the parent";
  EXPECT_EQ(wt::Pixel(img, t.left() + 1, t.top()), wt::Rgb(200, 200, 200));
  // The same thumb drawn opaque shows its key colour.
  s->SetBitmapThumb(0, 0);
  s->SetBitmapThumb(kThumb, 0, false);
  const QImage opaque = host.grab().toImage();
  EXPECT_EQ(wt::Pixel(opaque, t.left(), t.top()), wt::Rgb(255, 0, 255));
}

TEST_F(MatrixSlider, ActiveThumbWhileDraggingOrLit) {
  s->SetModeValue(50);
  const QPoint c = s->ThumbRect().center();
  EXPECT_EQ(wt::Pixel(s->grab().toImage(), c.x(), c.y()), wt::Rgb(200, 200, 200));
  // The active look and a drag both show the active face at the thumb centre.
  s->SetActiveLook(true);
  EXPECT_EQ(wt::Pixel(s->grab().toImage(), c.x(), c.y()), wt::Rgb(0, 160, 220));
  s->SetActiveLook(false);
  wt::Press(s, c);
  EXPECT_EQ(wt::Pixel(s->grab().toImage(), c.x(), c.y()), wt::Rgb(0, 160, 220));
  wt::Release(s, c);
  // Disabled: the disabled thumb, else nothing.
  s->SetThumbMask(kDisabledThumb);
  s->Enable(false);
  EXPECT_EQ(wt::Pixel(s->grab().toImage(), c.x(), c.y()), wt::Rgb(120, 120, 120));
}

TEST(BitmapSlider, WithoutAChannelTheThumbTravelsTheWholeClientArea) {
  RegisterFaces();
  CBitmapSlider s;
  // The numbers below fit a vertical travel of 200 rows with half the 12-row thumb, 6, kept in
  // from each end.
  s.resize(20, 200);
  ASSERT_TRUE(s.SetBitmapThumb(kThumb, 0));
  s.SetRange(0, 100);
  s.SetModeValue(100);  // mode 0: value = maximum - position
  // Value 100 is position 0, the top end: 6.
  EXPECT_EQ(s.ThumbPixel(), 6);
  s.SetModeValue(0);
  // Value 0 is position 100, the bottom: 200 − 6 = 194.
  EXPECT_EQ(s.ThumbPixel(), 194);
  s.resize(20, 100);
  // The pixel follows a resize: 100 − 6 = 94.
  EXPECT_EQ(s.ThumbPixel(), 94);
  faces::ClearRegistered();
}

TEST(BitmapSlider, VerticalActiveChannelShowsAboveTheThumb) {
  RegisterFaces();
  CBitmapSlider s;
  ASSERT_TRUE(s.SetBitmapChannel(kTall, kActiveTall));
  ASSERT_TRUE(s.SetBitmapThumb(kThumb, 0));
  s.SetRange(0, 100);
  s.SetModeValue(50);
  const int t = s.ThumbPixel();
  const QImage img = s.grab().toImage();
  // x 22 is inside the 24-wide channel; 10 rows above the thumb centre the active red shows, 10
  // below the plain dark face.
  EXPECT_EQ(wt::Pixel(img, 22, t - 10), wt::Rgb(200, 30, 30));
  EXPECT_EQ(wt::Pixel(img, 22, t + 10), wt::Rgb(30, 30, 30));
  faces::ClearRegistered();
}

TEST(BitmapSlider, ZeroRangesNeitherDivideNorDrag) {
  RegisterFaces();
  struct Case {
    unsigned channel;
    int max;
  };
  // A zero range, a reversed one, and a slider without a channel that is narrower than its 20-wide
  // thumb.
  for (Case c : {Case{kChannel, 0}, Case{kChannel, -4}, Case{0, 100}}) {
    QWidget host;
    CBitmapSlider s(&host);
    s.resize(15, 16);  // no channel: shorter than the thumb
    s.SetVertical(false);
    s.SetBitmapChannel(c.channel, 0);
    s.SetBitmapThumb(kThumb, 0);
    s.SetRange(0, c.max);
    s.SetMargin(2, 2, 1, 2);
    s.SetModeValue(0);
    EXPECT_EQ(s.ThumbPixel(), 12) << "margin + half";
    // Press, drag, wheel and End must neither divide by the empty range nor leave the position
    // outside 0..max(0, max).
    wt::Press(&s, {40, 8});
    wt::Move(&s, {2, 8}, Qt::LeftButton);
    wt::Release(&s, {2, 8});
    Wheel(&s, -120);
    QTest::keyClick(&s, Qt::Key_End);
    EXPECT_GE(s.GetPos(), 0);
    EXPECT_LE(s.GetPos(), std::max(0, c.max));
    EXPECT_EQ(s.ThumbPixel(), c.channel ? 12 : s.Geometry().TravelStart());
    (void)s.grab();
    (void)s.GetFrequency();
  }
  faces::ClearRegistered();
}

struct RecordingBuddy : CSliderBuddy {
  std::vector<bool>* calls;
  explicit RecordingBuddy(std::vector<bool>* c) : calls(c) {}
  // Retiring in the destructor unhooks the buddy, so the slider never calls it after its scope
  // ends.
  ~RecordingBuddy() override { RetireBuddy(); }
  void SetActiveLook(bool on) override { calls->push_back(on); }
};

TEST(BitmapSlider, BuddyLightsWithFocusAndIsNeverCalledOnceGone) {
  QWidget host;
  auto* s = new CBitmapSlider(&host);
  auto* other = new QWidget(&host);
  other->setFocusPolicy(Qt::StrongFocus);
  // Shown and active so setFocus really moves focus between the two widgets.
  host.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
  std::vector<bool> calls;
  {
    auto buddy = std::make_unique<RecordingBuddy>(&calls);
    s->SetBuddyEdit(buddy.get());
    s->setFocus();
    EXPECT_TRUE(s->GetActiveLook());
    other->setFocus();
    EXPECT_FALSE(s->GetActiveLook());
    EXPECT_EQ(calls, (std::vector<bool>{true, false}));
  }
  s->setFocus();
  other->setFocus();
  // The buddy is gone, so the focus changes above add no calls.
  EXPECT_EQ(calls.size(), 2u);
}

TEST(BitmapSlider, AFilterDragMovesItsOwnerSlider) {
  CBitmapSlider s;
  s.SetRange(0, 400);
  s.SetValueMode(0);
  CFilter f;
  f.SetIndex(5);
  f.SetKind(0);
  f.SetFreq(1000, 0);
  f.SetGain(0.0);
  f.SetGraphRect({40, 10, 640, 310});
  // The filter drives s; in mode 0 value and position are tied as value = maximum − position.
  f.SetOwner(&s);
  const GPoint c = f.GetPointRect().Centre();
  f.BeginPointDrag(c);
  // Dragging the point to y 60 changes the gain; the slider then holds the gain code as its value
  // and 400 minus it as its position.
  f.DragPoint({c.x, 60});
  EXPECT_EQ(s.GetModeValue(), f.GetGainCode());
  EXPECT_EQ(s.GetPos(), 400 - f.GetGainCode());
}

TEST(BitmapSliderShots, MatrixAndVerticalFaders) {
  RegisterFaces();
  ShotSheet sheet("widgets/bitmapslider", 4, 3);
  QWidget host;
  CBitmapSlider m(&host);
  m.SetBitmapChannel(kChannel, 0);
  m.SetBitmapThumb(kThumb, kActiveThumb, true);
  m.SetVertical(false);
  m.SetValueMode(33);
  m.SetMargin(2, 2, 1, 2);
  // Three positions, then the lit look and a vertical fader: five shots.
  for (int v : {0, 50, 100}) {
    m.SetModeValue(v);
    sheet.Add(QString("matrix %1").arg(v), &m);
  }
  m.SetActiveLook(true);
  sheet.Add("matrix lit", &m);
  CBitmapSlider v(&host);
  v.SetBitmapChannel(kTall, kActiveTall);
  v.SetBitmapThumb(kThumb, kActiveThumb, true);
  v.SetMargin(2, 0, 0, 0);
  v.SetModeValue(30);
  sheet.Add("vertical", &v);
  sheet.Save();
  faces::ClearRegistered();
}

}  // namespace

namespace {

TEST(BitmapSliderSkins, MatrixFacesAtTheirSizesWithAKeyedThumb) {
  CBitmapSlider s;
  // The skin's own matrix channel and thumb pair, not the synthetic faces.
  ASSERT_TRUE(s.SetBitmapChannel(1182, 0));
  ASSERT_TRUE(s.SetBitmapThumb(1099, 1100, true));
  // The slider takes the channel's 42x16 size and the thumb's 20x12.
  EXPECT_EQ(s.size(), QSize(42, 16));
  EXPECT_EQ(s.Geometry().thumbWidth, 20);
  EXPECT_EQ(s.Geometry().thumbHeight, 12);
  // Each listed channel face has the same 42x16 size.
  for (unsigned id : {1095u, 1096u, 1097u, 1098u, 1183u, 1184u, 1185u})
    EXPECT_EQ(faces::Bitmap(id).size(), QSize(42, 16)) << id;
  for (unsigned id : {1099u, 1100u, 1192u}) {
    const QImage thumb = faces::Bitmap(id).toImage();
    EXPECT_EQ(thumb.size(), QSize(20, 12)) << id;
    EXPECT_EQ(wt::Pixel(thumb, 0, 0), wt::Rgb(255, 0, 255)) << "key colour at the top-left, " << id;
    EXPECT_NE(wt::Pixel(thumb, 10, 6), wt::Rgb(255, 0, 255)) << id;
  }
  s.SetVertical(false);
  s.SetMargin(2, 2, 1, 2);
  s.SetValueMode(33);
  s.SetModeValue(50);
  const QImage img = s.grab().toImage();
  // After drawing, the thumb's top-left key pixel must show what is behind it, not magenta.
  const QRect t = s.ThumbRect();
  EXPECT_NE(wt::Pixel(img, t.left(), t.top()), wt::Rgb(255, 0, 255))
      << "the key is drawn transparent";
}

}  // namespace
