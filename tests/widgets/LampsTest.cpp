// The level lamp and the link-status button.
#include <QElapsedTimer>
#include <QTest>
#include <gtest/gtest.h>

#include "controls/widgets/SLamp.h"
#include "controls/widgets/ShowLink.h"
#include "res/core/StringTable.h"
#include "support/ShotSheet.h"
#include "support/WidgetTestUtil.h"

namespace {

// Collects the lit segment indices in ascending order, so a test can compare the whole lit set
// against one expected vector; an all-dark lamp gives an empty vector.
std::vector<int> LitSegments(const CSLamp& l) {
  std::vector<int> v;
  for (int i = 0; i < CSLamp::kSegments; ++i)
    if (l.Lit(i)) v.push_back(i);
  return v;
}

// Each fixture test uses a lamp 130 pixels wide and 10 high; Layout runs after the resize so the
// segment geometry is computed for that size and not the default one.
struct LampTest : ::testing::Test {
  CSLamp lamp;
  void SetUp() override {
    lamp.resize(130, 10);
    lamp.Layout();
  }
};

TEST_F(LampTest, LevelBytes) {
  struct Case {
    uint8_t level;
    std::vector<int> lit;
  };
  // The cases run back to back without a Clear between them, so each expected set must follow from
  // its own level byte alone, whatever the previous level lit.
  lamp.Clear();
  for (const Case& c : {Case{0x05, {0, 1, 2, 3, 4}}, Case{0x79, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
                        Case{0x0C, {0, 1, 2, 3, 4, 5, 6, 7, 8}}, Case{0x00, {}},
                        Case{0x50, {9, 11}}, Case{0x2F, {10}}}) {
    lamp.SetLevel(c.level);
    EXPECT_EQ(LitSegments(lamp), c.lit) << int(c.level);
  }
}

TEST_F(LampTest, DrawsOnlyOnChangeAndAlwaysFirst) {
  lamp.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&lamp));
  // The count is read only after the window is exposed, so the paint that comes with showing it is
  // not charged to SetLevel.
  int n = lamp.DrawCount();
  // All segments start lit, and 0x79 lights all: the first level still draws.
  lamp.SetLevel(0x79);
  EXPECT_EQ(lamp.DrawCount(), n + 1);
  lamp.SetLevel(0x79);
  EXPECT_EQ(lamp.DrawCount(), n + 1) << "a steady level does not repaint";
  lamp.SetLevel(0x03);
  EXPECT_EQ(lamp.DrawCount(), n + 2);
  // After a clear the mark stays set: the next level draws even unchanged.
  lamp.Clear();
  n = lamp.DrawCount();
  lamp.SetLevel(0x00);
  EXPECT_EQ(lamp.DrawCount(), n + 1);
  lamp.SetLevel(0x00);
  EXPECT_EQ(lamp.DrawCount(), n + 1);
}

TEST_F(LampTest, SegmentGeometryAndColours) {
  // Segments are 10 wide on an 11-pixel pitch: segment 11 starts at 11 × 11 = 121 and would end at
  // 130, one past the 130-pixel width. The sample points follow that pitch: x = 10 is the gap
  // after segment 0, x = 27 lies in segment 2 (22 to 31), x = 104 in segment 9, x = 115 in segment
  // 10 and x = 125 in segment 11.
  EXPECT_EQ(lamp.SegmentSize(), QSize(10, 10));
  EXPECT_EQ(lamp.SegmentRect(0), QRect(0, 1, 10, 9));
  EXPECT_EQ(lamp.SegmentRect(11).left(), 121);
  lamp.SetLevel(0x72);
  const QImage img = lamp.grab().toImage();
  EXPECT_EQ(wt::Pixel(img, 5, 5), wt::Rgb(0, 200, 51));
  EXPECT_EQ(wt::Pixel(img, 5, 0), wt::Rgb(127, 127, 127)) << "top row is background";
  EXPECT_EQ(wt::Pixel(img, 10, 5), wt::Rgb(127, 127, 127)) << "gap";
  EXPECT_EQ(wt::Pixel(img, 27, 5), wt::Rgb(102, 102, 102)) << "segment 2 dark";
  EXPECT_EQ(wt::Pixel(img, 104, 5), wt::Rgb(255, 204, 74));
  EXPECT_EQ(wt::Pixel(img, 115, 5), wt::Rgb(255, 127, 39));
  EXPECT_EQ(wt::Pixel(img, 125, 5), wt::Rgb(237, 0, 0)) << "last segment cut by the edge";
}

// A 5-pixel lamp leaves each segment zero pixels wide; the test passes only if SetLevel and grab
// both finish, so painting must cope with a zero segment width.
TEST(SLamp, TinyLampDividesNothingByZero) {
  CSLamp lamp;
  lamp.resize(5, 3);
  lamp.Layout();
  lamp.SetLevel(0x79);
  EXPECT_EQ(lamp.SegmentSize().width(), 0);
  lamp.grab();
}

TEST(ShowLink, BlinkTurnsRedAfterAPeriodAndStopRestoresAtOnce) {
  CShowLink s;
  s.resize(195, 24);
  s.SetText("Not connected devices");
  // Pinning the period keeps the 900 ms lower bound below meaningful for this timer.
  EXPECT_EQ(CShowLink::kBlinkPeriodMs, 1001);
  QElapsedTimer clock;
  clock.start();
  s.StartBlink();
  // StartBlink must not change the colour itself; the first change waits for the timer.
  EXPECT_EQ(s.ShownTextColor(), RGB(250, 250, 250)) << "no change at once";
  // Each wait polls until the shown colour matches, so the red, normal, red sequence is followed
  // without depending on exact timer ticks.
  const auto shows = [&s](COLORREF c) { return wt::WaitUntil([&s, c] { return s.ShownTextColor() == c; }); };
  ASSERT_TRUE(shows(RGB(255, 0, 0)));
  // One period first: a coarse timer fires at most a few per cent early.
  EXPECT_GE(clock.elapsed(), 900);
  ASSERT_TRUE(shows(RGB(250, 250, 250)));
  ASSERT_TRUE(shows(RGB(255, 0, 0)));
  s.StopBlink();
  EXPECT_EQ(s.ShownTextColor(), RGB(250, 250, 250));
  // After StopBlink the painted widget shows the grey background at its corner and the normal text
  // colour, with no red pixel left anywhere in it.
  const QImage img = s.grab().toImage();
  EXPECT_EQ(wt::Pixel(img, 1, 1), wt::Rgb(76, 76, 76));
  EXPECT_TRUE(wt::HasColour(img, img.rect(), wt::Rgb(250, 250, 250)));
  EXPECT_FALSE(wt::HasColour(img, img.rect(), wt::Rgb(255, 0, 0)));
}

TEST(ShowLink, TextStaysLeftOfTheRightMargin) {
  CShowLink s;
  s.resize(120, 20);
  // Twenty-eight W's are far wider than 120 pixels, so unclipped text would spill into the right
  // margin strip, which must hold only the background grey.
  s.SetText("WWWWWWWWWWWWWWWWWWWWWWWWWWWW");
  const QImage img = s.grab().toImage();
  EXPECT_EQ(wt::CountOther(img, QRect(120 - CShowLink::kRightMargin, 0, CShowLink::kRightMargin, 20),
                           wt::Rgb(76, 76, 76)),
            0);
}

TEST(ShowLink, KindFromTemplateStyle) {
  CShowLink s;
  // Each call reads the kind again from the style passed in: a push button, an auto check box and
  // an auto radio button are expected to give 0, 2 and 4.
  s.PreSubclassWindow(BS_PUSHBUTTON);
  EXPECT_EQ(s.Kind(), 0);
  s.PreSubclassWindow(BS_AUTOCHECKBOX);
  EXPECT_EQ(s.Kind(), 2);
  s.PreSubclassWindow(BS_AUTORADIOBUTTON);
  EXPECT_EQ(s.Kind(), 4);
}

TEST(LampShots, LampLevelsAndLinkStates) {
  ShotSheet sheet("widgets/lamps", 3);
  CSLamp lamp;
  lamp.resize(130, 10);
  lamp.Layout();
  for (uint8_t level : {uint8_t(0x00), uint8_t(0x05), uint8_t(0x09), uint8_t(0x79)}) {
    lamp.SetLevel(level);
    sheet.Add(QString("level 0x%1").arg(level, 2, 16, QChar('0')), &lamp);
  }
  for (bool zh : {true, false}) {
    CShowLink s;
    s.resize(195, 24);
    s.SetText(QString::fromUtf8(CStringTable::Text(strid::kNotConnected, zh).data()));
    sheet.Add(zh ? "zh not connected" : "en not connected", &s);
    s.StartBlink();
    // Waits for phase 1, the red phase, so the second picture of each language shows the blinking
    // state rather than the resting one.
    EXPECT_TRUE(wt::WaitUntil([&s] { return s.BlinkPhase() == 1; }));
    sheet.Add(zh ? "zh blinking (red phase)" : "en blinking (red phase)", &s);
    s.StopBlink();
    s.SetText(QString::fromUtf8(CStringTable::Text(strid::kConnected, zh).data()));
    sheet.Add(zh ? "zh connected" : "en connected", &s);
  }
  sheet.Save();
}

}  // namespace
