/*
 * Tests CBtnPng, a button that draws one of several registered pictures chosen from its state. The
 * button sits in a black host window, and each test reads colours back from a grab of that host.
 * Before each test the fixture registers one half-clear picture per face state under kBase plus
 * the state, and it clears them afterwards, so tests can load faces by Id and tell from a pixel
 * which face was drawn. The tests cover which face shows when some are missing, size and stacking
 * on load, the second set shown only in Chinese, the parent showing through, the rotate/flip
 * codes, hover shared with partners, and hover notices.
 */
#include "controls/widgets/BtnPng.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include "controls/widgets/FaceSource.h"
#include "controls/widgets/WinDefs.h"
#include "support/ShotSheet.h"
#include "support/Shots.h"
#include "support/WidgetTestUtil.h"

namespace {

using namespace pngstate;

// Pictures of one colour each, left half clear, so the parent shows through.
constexpr unsigned kBase = 91000;
// Indexed by face state: picture Id(s) is filled with kColours[s], so a colour read from the grab
// names the face drawn; SetUp takes one entry for each state below kCount.
const QColor kColours[] = {Qt::red,       Qt::green,    Qt::blue,        Qt::cyan,     Qt::magenta,
                           Qt::yellow,    Qt::darkRed,  Qt::darkGreen,   Qt::darkBlue, Qt::darkCyan,
                           Qt::darkMagenta, Qt::darkYellow, Qt::gray,    Qt::white};
constexpr unsigned kMissing = 77;  // names no picture at all

// Fills columns width/2 and beyond with c and leaves the rest transparent. With the default 30x20,
// columns 0 to 14 are clear and 15 to 29 are coloured, which is why tests read x=3 for the parent
// and x=25 for the picture.
QImage HalfClear(const QColor& c, QSize size = QSize(30, 20)) {
  QImage img(size, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  for (int y = 0; y < size.height(); ++y)
    for (int x = size.width() / 2; x < size.width(); ++x) img.setPixelColor(x, y, c);
  return img;
}

// Maps a face state to the id its picture is registered under; state 2 gives 91002.
unsigned Id(int state) { return kBase + static_cast<unsigned>(state); }

// The host owns b through Qt parenting, so b is deleted with the host and not here.
struct BtnPngTest : ::testing::Test {
  QWidget host;
  CBtnPng* b = new CBtnPng(&host);
  void SetUp() override {
    // Registered fresh for each test and cleared in TearDown, so a test that registers an id
    // again, as the size test does, cannot leak into the next one.
    for (int s = 0; s < kCount; ++s) faces::RegisterPng(Id(s), HalfClear(kColours[s]));
    host.resize(120, 60);
    // Auto-fill makes the host paint its palette's Window colour, which is what shows through the
    // clear half of a picture.
    host.setAutoFillBackground(true);
    SetBackground(Qt::black);
    b->move(10, 10);
  }
  void TearDown() override { faces::ClearRegistered(); }
  void SetBackground(const QColor& c) {
    QPalette pal = host.palette();
    pal.setColor(QPalette::Window, c);
    host.setPalette(pal);
  }
  // Colour at a point of the button as the window shows it.
  QRgb At(int x, int y) { return wt::Pixel(shots::Grab(&host), 10 + x, 10 + y); }
};

// Each case builds a new button, loads only the sets it names and drives check, hover, press and
// enabled. The shown face is the nearest earlier loaded one: checked with only the three basic
// images shows Down, and disabled with the checked set but no disabled set shows CheckedDown.
TEST_F(BtnPngTest, AFaceWithoutPictureShowsTheNearestEarlierOne) {
  struct Case {
    const char* name;
    bool checkedSet, disabledSet;
    bool enabled, checked, hover, pressed;
    int shown;
  };
  const Case cases[] = {
      {"normal", false, false, true, false, false, false, Normal},
      {"hover", false, false, true, false, true, false, Hover},
      {"pressed under the pointer", false, false, true, false, true, true, Down},
      {"pressed away from it", false, false, true, false, false, true, Normal},
      {"checked, images only", false, false, true, true, false, false, Down},
      {"checked hover, images only", false, false, true, true, true, false, Down},
      {"disabled, images only", false, false, false, false, false, false, Down},
      {"disabled checked, images only", false, false, false, true, false, false, Down},
      {"checked", true, false, true, true, false, false, CheckedNormal},
      {"checked pressed", true, false, true, true, true, true, CheckedDown},
      {"disabled with checked set", true, false, false, false, false, false, CheckedDown},
      {"disabled", true, true, false, false, false, false, Disabled},
      {"disabled checked", true, true, false, true, false, false, DisabledChecked},
  };
  for (const Case& c : cases) {
    CBtnPng btn(&host);
    btn.LoadImages(Id(Normal), Id(Hover), Id(Down));
    if (c.checkedSet) btn.LoadCheckedImages(Id(CheckedNormal), Id(CheckedHover), Id(CheckedDown));
    if (c.disabledSet) btn.LoadDisabledImages(Id(Disabled), Id(DisabledChecked));
    btn.SetCheck(c.checked);
    if (c.hover) wt::Hover(&btn);
    if (c.pressed) wt::Press(&btn);
    // Pressed under the pointer and then left, so the button is held down with the pointer away;
    // it then shows Normal.
    if (c.pressed && !c.hover) wt::Leave(&btn);
    btn.setEnabled(c.enabled);
    EXPECT_EQ(btn.ShownImage(), c.shown) << c.name;
  }
}

TEST_F(BtnPngTest, AFailedPictureFallsBackAndKeepsTheSize) {
  b->resize(44, 33);
  b->LoadImages(kMissing, Id(Hover), Id(Down));
  // A failed normal picture leaves the size set by resize instead of taking a picture's size.
  EXPECT_EQ(b->size(), QSize(44, 33));
  EXPECT_EQ(b->ShownImage(), -1);  // nothing before normal: nothing drawn
  EXPECT_EQ(At(25, 5), wt::Rgb(0, 0, 0));
  wt::Hover(b);
  EXPECT_EQ(b->ShownImage(), Hover);
  // With every checked picture missing, checked falls back to Down, the nearest earlier face that
  // loaded.
  b->LoadCheckedImages(kMissing, kMissing, kMissing);
  b->SetCheck(true);
  EXPECT_EQ(b->ShownImage(), Down);
}

TEST_F(BtnPngTest, TakesTheNormalPicturesSizeAndRisesAboveItsSiblings) {
  auto* earlier = new CBtnPng(&host);
  earlier->move(10, 10);
  // Putting b below earlier lets the test see that loading raises it to the top of the host's
  // children.
  b->stackUnder(earlier);
  // Registering Normal again at 40x24 makes the size taken on load differ from the 30x20 default.
  faces::RegisterPng(Id(Normal), HalfClear(Qt::red, QSize(40, 24)));
  b->LoadImages(Id(Normal), Id(Hover), Id(Down));
  EXPECT_EQ(b->size(), QSize(40, 24));
  EXPECT_EQ(b->pos(), QPoint(10, 10));
  EXPECT_EQ(host.children().last(), b);  // top of the stack
}

// Each LanguageScope sets the language for its scope. The second set replaces the first only while
// Chinese is on, and the checked hover state maps to SecondCheckedHover.
TEST_F(BtnPngTest, TheSecondSetShowsOnlyInChinese) {
  b->LoadImages(Id(Normal), Id(Hover), Id(Down));
  b->LoadImages6(Id(SecondNormal), Id(SecondHover), Id(SecondDown), Id(SecondCheckedNormal),
                 Id(SecondCheckedHover), Id(SecondCheckedDown));
  {
    wt::LanguageScope english(false);
    EXPECT_EQ(b->ShownImage(), Normal);
    // Masking off the alpha byte leaves the colour's RGB value for comparison with the grabbed
    // pixel.
    EXPECT_EQ(At(25, 5), kColours[Normal].rgb() & 0xFFFFFF);
  }
  wt::LanguageScope chinese(true);
  EXPECT_EQ(b->ShownImage(), SecondNormal);
  EXPECT_EQ(At(25, 5), kColours[SecondNormal].rgb() & 0xFFFFFF);
  b->SetCheck(true);
  wt::Hover(b);
  EXPECT_EQ(b->ShownImage(), SecondCheckedHover);
}

// The background changes without a reload, so the parent's new colour must show through the clear
// half at once; a second LoadImages must also show without further calls.
TEST_F(BtnPngTest, TheLiveParentShowsThroughAndLatePicturesShowAtOnce) {
  b->LoadImages(Id(Normal), Id(Hover), Id(Down));
  EXPECT_EQ(At(3, 5), wt::Rgb(0, 0, 0));
  EXPECT_EQ(At(25, 5), kColours[Normal].rgb() & 0xFFFFFF);
  SetBackground(QColor(0, 0, 200));
  EXPECT_EQ(At(3, 5), wt::Rgb(0, 0, 200));
  b->LoadImages(Id(CheckedNormal), Id(Hover), Id(Down));
  EXPECT_EQ(At(25, 5), kColours[CheckedNormal].rgb() & 0xFFFFFF);
}

TEST_F(BtnPngTest, RotateFlipCodesTurnAndMirror) {
  // TL red, TR blue, BL green, BR white; each case lists TL, TR, BL, BR.
  QImage src(2, 2, QImage::Format_RGB32);
  src.setPixelColor(0, 0, Qt::red);
  src.setPixelColor(1, 0, Qt::blue);
  src.setPixelColor(0, 1, Qt::green);
  src.setPixelColor(1, 1, Qt::white);
  const QColor R = Qt::red, B = Qt::blue, G = Qt::green, W = Qt::white;
  // Each row gives the result of one code as TL, TR, BL, BR. Code 1 puts green (the old BL) at TL
  // and red at TR, a quarter turn clockwise; code 2 is a half turn; code 4 swaps the columns, a
  // mirror.
  const std::array<QColor, 4> expected[8] = {
      {R, B, G, W}, {G, R, W, B}, {W, G, B, R}, {B, W, R, G},
      {B, R, W, G}, {R, G, B, W}, {G, W, R, B}, {W, B, G, R},
  };
  for (int code = 0; code < 8; ++code) {
    const QImage t = src.transformed(CBtnPng::RotateFlipTransform(code));
    ASSERT_EQ(t.size(), QSize(2, 2)) << code;
    EXPECT_EQ(t.pixelColor(0, 0), expected[code][0]) << code;
    EXPECT_EQ(t.pixelColor(1, 0), expected[code][1]) << code;
    EXPECT_EQ(t.pixelColor(0, 1), expected[code][2]) << code;
    EXPECT_EQ(t.pixelColor(1, 1), expected[code][3]) << code;
  }
  // The button draws the turned picture: its clear half now on the right.
  b->LoadImages(Id(Normal), Id(Hover), Id(Down));
  // Code 4 mirrors left to right, so the coloured half moves to x below 15: x=3 now reads the
  // picture and x=25 reads the black host.
  b->SetRotateFlip(4);
  EXPECT_EQ(At(3, 5), kColours[Normal].rgb() & 0xFFFFFF);
  EXPECT_EQ(At(25, 5), wt::Rgb(0, 0, 0));
}

// Hovering b sets hover on both partners and leaving clears it; while b is checked its partners
// are left alone.
TEST_F(BtnPngTest, PartnersShareHoverUntilHidingForgetsThem) {
  auto* p1 = new CBtnPng(&host);
  auto* p2 = new CBtnPng(&host);
  b->SetPartners(p1, p2);
  wt::Hover(b);
  EXPECT_TRUE(p1->GetHover());
  EXPECT_TRUE(p2->GetHover());
  wt::Leave(b);
  EXPECT_FALSE(p1->GetHover());
  // A checked button leaves its partners alone.
  b->SetCheck(true);
  wt::Hover(b);
  EXPECT_FALSE(p1->GetHover());
  wt::Leave(b);
  b->SetCheck(false);
  // Hiding drops the partner links, so the hover after showing again reaches neither partner.
  b->ShowWindow(SW_HIDE);
  EXPECT_FALSE(b->isVisible());
  b->ShowWindow(SW_SHOW);
  wt::Hover(b);
  EXPECT_FALSE(p1->GetHover());
  EXPECT_FALSE(p2->GetHover());
}

// No notices go out until EnableHoverNotify. After that one goes out per new point: the repeated
// move to (5,4) sends nothing, so three moves give two notices.
TEST_F(BtnPngTest, HoverNoticeOncePerNewPoint) {
  b->LoadImages(Id(Normal), Id(Hover), Id(Down));
  SetDlgCtrlID(b, 2901);
  QSignalSpy notices(b, &CBtnPng::hoverPosition);
  wt::Hover(b, QPoint(4, 4));
  EXPECT_EQ(notices.count(), 0);
  b->EnableHoverNotify(true);
  wt::Move(b, QPoint(5, 4));
  wt::Move(b, QPoint(5, 4));
  wt::Move(b, QPoint(6, 4));
  ASSERT_EQ(notices.count(), 2);
  // The second argument of each notice is the control id, here 2901.
  EXPECT_EQ(notices.at(0).at(1).toInt(), 2901);
}

// Saves one sheet per language, six shots of a single button in a 4 by 2 grid; the picture ids
// here are not among the fixture's registered ones.
TEST_F(BtnPngTest, ShotsOfEveryFaceInBothLanguages) {
  for (bool chinese : {false, true}) {
    wt::LanguageScope lang(chinese);
    ShotSheet sheet(chinese ? "widgets/BtnPng_zh" : "widgets/BtnPng_en", 4, 2);
    QWidget back;
    back.resize(140, 120);
    back.setAutoFillBackground(true);
    QPalette pal = back.palette();
    pal.setColor(QPalette::Window, QColor(40, 46, 60));
    back.setPalette(pal);
    CBtnPng btn(&back);
    btn.move(10, 10);
    btn.LoadImages(673, 674, 675);
    btn.LoadImages6(4448, 4449, 4450, 4448, 4449, 4450);
    sheet.Add("normal", &back);
    wt::Hover(&btn);
    sheet.Add("hover", &back);
    wt::Press(&btn);
    sheet.Add("down", &back);
    // Released and checked before leaving, so the checked shot is taken without hover.
    wt::Release(&btn);
    btn.SetCheck(true);
    wt::Leave(&btn);
    sheet.Add("checked", &back);
    btn.setEnabled(false);
    sheet.Add("disabled checked", &back);
    btn.SetRotateFlip(2);
    sheet.Add("rotated 180", &back);
    EXPECT_FALSE(sheet.Save().isEmpty());
  }
}

}  // namespace
