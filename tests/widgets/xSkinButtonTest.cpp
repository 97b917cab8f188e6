/*
 * Tests CxSkinButton against a host widget with a black background. The fixture registers solid,
 * ring and half-and-half bitmaps under fixed face ids, and SetSkin picks faces by those ids.
 * Checks then read host pixels, child hits or signals. The tests cover the button kind taken from
 * the style and the window mask built from a bitmap's black pixels. They also cover draw modes,
 * faces following the pointer and a held press, radio groups unchecked by posted events, the
 * repeat signal and every way a hold ends, tooltip colours, the text colour, and a two-language
 * screenshot sheet.
 */
#include "controls/widgets/xSkinButton.h"

#include <QHelpEvent>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>

#include "controls/widgets/FaceSource.h"
#include "support/ShotSheet.h"
#include "support/Shots.h"
#include "support/WidgetTestUtil.h"

namespace {

// Face ids passed to SetSkin; the calls below pass 0 for the slots they leave empty.
constexpr unsigned kNormal = 92001, kPressed = 92002, kHover = 92003, kRing = 92004, kHalves = 92005;

QPixmap Solid(const QColor& c, QSize s = QSize(40, 40)) {
  QPixmap pm(s);
  pm.fill(c);
  return pm;
}

// A 40 x 40 ring: black between radius 8 and 18 of the centre, white elsewhere.
QPixmap Ring() {
  QImage img(40, 40, QImage::Format_RGB32);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) {
      // d2 is the squared distance from the centre (20, 20); 64 and 324 are 8 squared and 18
      // squared, so the black band runs from radius 8 to radius 18.
      const int d2 = (x - 20) * (x - 20) + (y - 20) * (y - 20);
      img.setPixel(x, y, d2 >= 64 && d2 <= 324 ? 0xFF000000u : 0xFFFFFFFFu);
    }
  return QPixmap::fromImage(img);
}

// 10 x 10: left half red, right half blue.
QPixmap Halves() {
  QImage img(10, 10, QImage::Format_RGB32);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) img.setPixelColor(x, y, x < 5 ? Qt::red : Qt::blue);
  return QPixmap::fromImage(img);
}

// b is created with host as its parent, so Qt deletes it together with host. The black window
// colour with auto-fill means any pixel the button leaves uncovered reads as black.
struct SkinButtonTest : ::testing::Test {
  QWidget host;
  CxSkinButton* b = new CxSkinButton(&host);
  void SetUp() override {
    faces::RegisterBitmap(kNormal, Solid(QColor(0, 0, 160)));
    faces::RegisterBitmap(kPressed, Solid(QColor(160, 0, 0)));
    faces::RegisterBitmap(kHover, Solid(QColor(0, 160, 0)));
    faces::RegisterBitmap(kRing, Ring());
    faces::RegisterBitmap(kHalves, Halves());
    host.resize(200, 120);
    host.setAutoFillBackground(true);
    QPalette pal = host.palette();
    pal.setColor(QPalette::Window, Qt::black);
    host.setPalette(pal);
    b->setGeometry(10, 10, 40, 40);
    // 1837 is the id that the repeat signal carries as its first argument.
    SetDlgCtrlID(b, 1837);
  }
  void TearDown() override { faces::ClearRegistered(); }
  // Adds the button's (10, 10) offset and grabs the whole host, so masked or undrawn button pixels
  // show the host's black.
  QRgb At(int x, int y) { return wt::Pixel(shots::Grab(&host), 10 + x, 10 + y); }
};

TEST_F(SkinButtonTest, KindComesFromTheStyle) {
  struct Case {
    unsigned style;
    int kind;
  } cases[] = {{BS_PUSHBUTTON, CxSkinButton::PushKind},
               {BS_AUTOCHECKBOX, CxSkinButton::CheckKind},
               {BS_AUTORADIOBUTTON, CxSkinButton::RadioKind},
               {BS_OWNERDRAW, CxSkinButton::CheckKind}};
  for (const Case& c : cases) {
    CxSkinButton k(&host);
    k.PreSubclassWindow(c.style);
    EXPECT_EQ(k.GetKind(), c.kind) << c.style;
  }
  // A push button stays unchecked.
  b->PreSubclassWindow(BS_PUSHBUTTON);
  // Checking a push-kind button has no effect.
  b->SetCheck(true);
  EXPECT_FALSE(b->GetCheck());
}

TEST_F(SkinButtonTest, ARingMaskShapesTheWindowAndItsHolePassesClicks) {
  auto* behind = new QWidget(&host);
  behind->setGeometry(0, 0, 200, 120);
  // Lowered beneath b, so childAt lands on it wherever the mask leaves a gap.
  behind->lower();
  b->SetSkin(kNormal, kPressed, kHover, 0, 0, kRing, 0);
  EXPECT_EQ(b->size(), QSize(40, 40)) << "natural size takes the mask's size";
  const QRegion ring = CxSkinButton::CreateRgnFromBitmap(faces::Bitmap(kRing).toImage());
  // (20, 7) lies 13 from the centre, inside the band; (20, 20) is the centre hole; (1, 1) has d2 =
  // 722, beyond 324.
  EXPECT_TRUE(ring.contains(QPoint(20, 7)));
  EXPECT_FALSE(ring.contains(QPoint(20, 20)));
  EXPECT_FALSE(ring.contains(QPoint(1, 1)));
  EXPECT_EQ(b->mask(), ring);
  EXPECT_EQ(host.childAt(QPoint(10 + 20, 10 + 20)), behind) << "the hole";
  // (20, 6) has d2 = 196, inside the band.
  EXPECT_EQ(host.childAt(QPoint(10 + 20, 10 + 6)), b) << "the ring";
  EXPECT_EQ(host.childAt(QPoint(10 + 1, 10 + 1)), behind) << "outside the ring";
  // With behind hidden, the host's black shows through the hole.
  behind->hide();
  EXPECT_EQ(At(20, 6), wt::Rgb(0, 0, 160)) << "the ring shows the face";
  EXPECT_EQ(At(20, 20), wt::Rgb(0, 0, 0)) << "the hole shows what lies behind";
  // Runs reaching the right edge keep their last pixel.
  QImage edge(4, 1, QImage::Format_RGB32);
  edge.fill(Qt::white);
  edge.setPixel(2, 0, 0xFF000000u);
  edge.setPixel(3, 0, 0xFF000000u);
  // The black pixels at x 2 and 3 end at the image's right edge; the region's width of 2 shows
  // that the last pixel is kept.
  EXPECT_EQ(CxSkinButton::CreateRgnFromBitmap(edge), QRegion(2, 0, 2, 1));
}

// The halves bitmap is 10 wide, red below x 5. Mode 7 (stored as 2) tiles it: x 12 is tile pixel 2
// (red), x 17 and 25 are pixels 7 and 5 (blue). Mode -1 (stored as 0) draws 10 x 10, so x 12
// onward is host black. Mode 1 stretches it to 40, giving each half 20 pixels.
TEST_F(SkinButtonTest, DrawModesSevenTilesAndMinusOneDrawsAtNaturalSize) {
  struct Case {
    short mode;
    int stored;
    QRgb at12, at17, at25;
  } cases[] = {
      {7, 2, wt::Rgb(255, 0, 0), wt::Rgb(0, 0, 255), wt::Rgb(0, 0, 255)},
      {-1, 0, wt::Rgb(0, 0, 0), wt::Rgb(0, 0, 0), wt::Rgb(0, 0, 0)},
      {1, 1, wt::Rgb(255, 0, 0), wt::Rgb(255, 0, 0), wt::Rgb(0, 0, 255)},  // 4x wider
  };
  for (const Case& c : cases) {
    // The seventh argument is the draw mode.
    b->SetSkin(kHalves, kHalves, 0, 0, 0, 0, c.mode);
    EXPECT_EQ(b->DrawMode(), c.stored) << c.mode;
    EXPECT_EQ(At(2, 2), wt::Rgb(255, 0, 0)) << c.mode;
    EXPECT_EQ(At(12, 2), c.at12) << c.mode;
    EXPECT_EQ(At(17, 2), c.at17) << c.mode;
    EXPECT_EQ(At(25, 2), c.at25) << c.mode;
  }
}

TEST_F(SkinButtonTest, FacesFollowHoverPressAndDraggingOff) {
  b->SetSkin(kNormal, kPressed, kHover, 0, 0, 0);
  EXPECT_EQ(At(2, 2), wt::Rgb(0, 0, 160));
  wt::Hover(b);
  EXPECT_EQ(At(2, 2), wt::Rgb(0, 160, 0));
  wt::Press(b);
  EXPECT_EQ(At(2, 2), wt::Rgb(160, 0, 0));
  wt::Move(b, QPoint(100, 100), Qt::LeftButton);
  // Dragging off the button while holding it shows the normal face rather than the hover face;
  // dragging back shows the pressed face again.
  EXPECT_EQ(At(2, 2), wt::Rgb(0, 0, 160)) << "off the held button: unpressed";
  wt::Move(b, QPoint(5, 5), Qt::LeftButton);
  EXPECT_EQ(At(2, 2), wt::Rgb(160, 0, 0));
  wt::Release(b);
  EXPECT_FALSE(b->IsHeld());
}

TEST_F(SkinButtonTest, RadioButtonsOfAGroupExcludeEachOtherByPostedNotice) {
  CxSkinButton* r[3];
  QWidget other(&host);  // a control of another class in the group
  int otherNotices = 0;
  // Counts group-uncheck events reaching the non-button member; returning false lets each event
  // through.
  struct Counter : QObject {
    int* n;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == CxSkinButton::kGroupUncheck) ++*n;
      return false;
    }
  } counter;
  counter.n = &otherNotices;
  other.installEventFilter(&counter);
  for (auto*& x : r) {
    x = new CxSkinButton(&host);
    x->PreSubclassWindow(BS_AUTORADIOBUTTON);
  }
  const QList<QWidget*> group{r[0], r[1], r[2], &other};
  for (auto* x : r) x->SetRadioGroup(group);
  r[0]->SetCheck(true);
  QCoreApplication::processEvents();
  // Checking r[0] sends one uncheck notice to the non-button member once events are processed.
  EXPECT_EQ(otherNotices, 1);
  r[1]->SetCheck(true);
  EXPECT_TRUE(r[0]->GetCheck()) << "the unchecking is queued";
  QCoreApplication::processEvents();
  EXPECT_FALSE(r[0]->GetCheck());
  EXPECT_TRUE(r[1]->GetCheck());
  EXPECT_FALSE(r[2]->GetCheck());
  // A click checks a radio button; a release elsewhere does not.
  r[2]->resize(30, 20);
  wt::Press(r[2]);
  // A release outside the button, at (-10, -10), does not check it.
  wt::Release(r[2], QPoint(-10, -10));
  EXPECT_FALSE(r[2]->GetCheck());
  wt::Press(r[2]);
  wt::Release(r[2]);
  // Delivers the queued notice that unchecks r[1].
  QCoreApplication::processEvents();
  EXPECT_TRUE(r[2]->GetCheck());
  EXPECT_FALSE(r[1]->GetCheck());
  // Space toggles a check box.
  CxSkinButton box(&host);
  box.PreSubclassWindow(BS_AUTOCHECKBOX);
  QTest::keyClick(&box, Qt::Key_Space);
  EXPECT_TRUE(box.GetCheck());
  QTest::keyClick(&box, Qt::Key_Space);
  EXPECT_FALSE(box.GetCheck());
}

// Calls OnTimer directly with the repeat timer's id to step the repeat without waiting. Each loop
// pass ends the hold in a different way and then checks that a late tick emits nothing.
TEST_F(SkinButtonTest, RepeatEvery200MsWhileHeldAndEveryWayAHoldEnds) {
  b->SetRepeat(42);
  QSignalSpy repeats(b, &CxSkinButton::repeat);
  enum End { Release, FocusLoss, Cancel, Hide, Disable };
  for (End end : {Release, FocusLoss, Cancel, Hide, Disable}) {
    host.show();
    b->show();
    b->setEnabled(true);
    b->setFocus();
    repeats.clear();
    EXPECT_FALSE(b->Repeating());
    wt::Press(b);
    EXPECT_TRUE(b->Repeating()) << end;
    EXPECT_EQ(repeats.count(), 0) << "the first comes 200 ms after the press";
    b->OnTimer(CxSkinButton::kRepeatTimer);
    b->OnTimer(CxSkinButton::kRepeatTimer);
    ASSERT_EQ(repeats.count(), 2) << end;
    EXPECT_EQ(repeats.at(0).at(0).toInt(), 1837);
    // The second argument is the value given to SetRepeat.
    EXPECT_EQ(repeats.at(0).at(1).toInt(), 42);
    switch (end) {
      case Release: wt::Release(b); break;
      case FocusLoss: {
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(b, &out);
        break;
      }
      case Cancel: b->CancelCapture(); break;
      case Hide: b->hide(); break;
      case Disable: b->setEnabled(false); break;
    }
    EXPECT_FALSE(b->Repeating()) << end;
    EXPECT_FALSE(b->IsHeld()) << end;
    // A tick that arrives after the hold has ended emits no signal.
    b->OnTimer(CxSkinButton::kRepeatTimer);  // a tick already queued
    EXPECT_EQ(repeats.count(), 2) << end;
  }
}

TEST_F(SkinButtonTest, RealTimerRepeatsUntilReleased) {
  b->SetRepeat(7);
  QSignalSpy repeats(b, &CxSkinButton::repeat);
  wt::Press(b);
  // Uses the real timer; after the release, processing pending events must add no further repeat.
  ASSERT_TRUE(wt::WaitUntil([&] { return repeats.count() >= 2; }));
  wt::Release(b);
  const int n = repeats.count();
  QCoreApplication::processEvents();
  EXPECT_EQ(repeats.count(), n);
}

TEST_F(SkinButtonTest, TooltipColoursAreItsOwn) {
  const QPalette appTips = QToolTip::palette();
  // No tooltip text yet, so there is no label to colour and ToolTipLabel stays null.
  b->SetToolTipColor(RGB(1, 2, 3), RGB(4, 5, 6));  // before the tooltip: nothing
  EXPECT_EQ(b->ToolTipLabel(), nullptr);
  b->SetToolTipText("Volume up");
  b->SetToolTipColor(RGB(255, 255, 0), RGB(0, 0, 128));
  QLabel* tip = b->ToolTipLabel();
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(tip->palette().color(QPalette::WindowText), QColor(255, 255, 0));
  EXPECT_EQ(tip->palette().color(QPalette::Window), QColor(0, 0, 128));
  // The colours go on the button's own label, and the application-wide tooltip palette is
  // unchanged.
  EXPECT_EQ(QToolTip::palette(), appTips);
  QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), b->mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(b, &help);
  EXPECT_TRUE(tip->isVisible());
  EXPECT_EQ(tip->text(), "Volume up");
  wt::Leave(b);
  EXPECT_FALSE(tip->isVisible());
}

TEST_F(SkinButtonTest, TextTurnsRedUnderThePointerAndSetTextColorAnswersTheOld) {
  b->setText("SKIN");
  // SetTextColor returns the previous colour, black at first.
  EXPECT_EQ(b->SetTextColor(RGB(255, 255, 255)), RGB(0, 0, 0));
  // The hover face is the same as the normal face, so between the two grabs only the text colour
  // can change.
  b->SetSkin(kNormal, kPressed, kNormal, 0, 0, 0);
  const QRect text(0, 0, 40, 40);
  EXPECT_TRUE(wt::HasNear(shots::Grab(b), text, wt::Rgb(255, 255, 255), 30));
  wt::Hover(b);
  EXPECT_TRUE(wt::HasNear(shots::Grab(b), text, wt::Rgb(255, 0, 0), 30));
}

TEST(SkinButtonShots, EveryState) {
  faces::RegisterBitmap(kNormal, Solid(QColor(60, 70, 120), QSize(80, 30)));
  faces::RegisterBitmap(kPressed, Solid(QColor(120, 60, 60), QSize(80, 30)));
  faces::RegisterBitmap(kHover, Solid(QColor(60, 120, 60), QSize(80, 30)));
  faces::RegisterBitmap(kRing, Ring());
  ShotSheet sheet("widgets/xskinbutton", 4, 2);
  // Each language adds five shots: normal, hover, pressed, disabled and ring mask.
  for (bool zh : {false, true}) {
    wt::LanguageScope lang(zh);
    const QString l = zh ? "zh " : "en ";
    QWidget host;
    host.resize(100, 50);
    CxSkinButton b(&host);
    b.setGeometry(10, 10, 80, 30);
    b.setText(zh ? QString::fromUtf8("音量") : QStringLiteral("Volume"));
    b.SetSkin(kNormal, kPressed, kHover, 0, 0, 0, 1, 1, 3);
    sheet.Add(l + "normal", &host);
    wt::Hover(&b);
    sheet.Add(l + "hover", &host);
    wt::Press(&b);
    sheet.Add(l + "pressed", &host);
    wt::Release(&b);
    wt::Leave(&b);
    b.setEnabled(false);
    sheet.Add(l + "disabled", &host);
    b.setEnabled(true);
    // Sized to the 40 x 40 ring before the mask is applied.
    b.resize(40, 40);
    b.SetSkin(kNormal, kPressed, kHover, 0, 0, kRing, 1);
    sheet.Add(l + "ring mask", &host);
  }
  sheet.Save();
  // This test has no fixture, so it clears the faces it registered itself.
  faces::ClearRegistered();
}

}  // namespace
