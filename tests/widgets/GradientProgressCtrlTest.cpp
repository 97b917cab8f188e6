/*
 * Checks CGradientProgressCtrl, a progress bar that paints a red-to-blue gradient up to a length
 * worked out from its range and position, and can show a percentage. FillLength gives that length
 * for a given width; the tests compare it with the painted image, using FilledTo to find where the
 * background starts again. Positions above the upper limit are clamped, while empty or reversed
 * ranges give no fill and no percentage text. SetPos stores the position at once, but the base
 * progress bar's value only follows once the event loop has run.
 */
#include "controls/widgets/GradientProgressCtrl.h"

#include <QTest>
#include <gtest/gtest.h>

#include "support/ShotSheet.h"
#include "support/WidgetTestUtil.h"

namespace {

struct ProgressTest : ::testing::Test {
  // Not parented, so it is grabbed directly, 200 by 16 pixels and ranging 0 to 110.
  CGradientProgressCtrl bar;
  void SetUp() override {
    bar.resize(200, 16);
    bar.SetRange(0, 110);
  }
  // Index of the first background pixel on the middle row, or the width.
  int FilledTo(const QImage& img) {
    // The rightmost pixel of the middle row serves as the background colour, so this assumes the
    // bar is not full.
    const QRgb back = wt::Pixel(img, img.width() - 1, img.height() / 2);
    for (int x = 0; x < img.width(); ++x)
      if (wt::Pixel(img, x, img.height() / 2) == back) return x;
    return img.width();
  }
};

TEST_F(ProgressTest, FillAtZeroHalfAndFull) {
  const QRgb back = wt::Rgb(128, 128, 128);
  bar.SetBkColor(RGB(128, 128, 128));
  // Position 0: plain background.
  QImage img = bar.grab().toImage();
  EXPECT_EQ(wt::CountOther(img, img.rect(), back), 0);
  // 55 of 110 over 200 pixels: 100 pixels, ending at the first band edge past it.
  bar.SetPos(55);
  // 55 / 110 * 200 = 100.
  EXPECT_EQ(bar.FillLength(200), 100);
  img = bar.grab().toImage();
  EXPECT_GT(qRed(img.pixel(0, 8)), 250) << "starts red";
  EXPECT_LT(qBlue(img.pixel(0, 8)), 5);
  const int end = FilledTo(img);
  EXPECT_GT(end, 100);
  // The painted fill may go one or two pixels past 100, up to the band edge.
  EXPECT_LE(end, 102);
  EXPECT_EQ(wt::Pixel(img, 150, 8), back);
  // Full: the whole width is gradient, ending near blue.
  bar.SetPos(110);
  img = bar.grab().toImage();
  // Columns 0 to 197 of row 8, 198 pixels, must all differ from the background.
  EXPECT_EQ(wt::CountOther(img, QRect(0, 8, 198, 1), back), 198);
  EXPECT_GT(qBlue(img.pixel(197, 8)), 240);
  EXPECT_LT(qRed(img.pixel(197, 8)), 15);
}

TEST_F(ProgressTest, PositionAboveUpperIsClampedBelowLowerIsNot) {
  bar.SetPos(500);
  EXPECT_EQ(bar.GetPos(), 110);
  EXPECT_EQ(bar.FillLength(200), 200);
  bar.SetPos(-7);
  EXPECT_EQ(bar.GetPos(), -7);
  EXPECT_EQ(bar.FillLength(200), 0);
}

TEST_F(ProgressTest, EmptyOrReversedRangeDividesByNothing) {
  // Cases are an empty range at 0, an empty range at 5, and a reversed range; each must give no
  // fill, no text, and a paint that completes.
  for (auto [lo, hi, pos] : {std::tuple{0, 0, 0}, std::tuple{5, 5, 5}, std::tuple{10, 0, 3}}) {
    bar.SetRange(lo, hi);
    bar.SetPos(pos);
    EXPECT_EQ(bar.FillLength(200), 0);
    EXPECT_TRUE(bar.PercentText().isEmpty());
    bar.grab();  // paints without a fault
  }
}

TEST_F(ProgressTest, RangeNotStartingAtZeroFillsInProportion) {
  bar.SetRange(100, 200);
  bar.SetPos(150);
  // (150 - 100) / (200 - 100) * 200 = 100, so the offset of the lower limit is subtracted first.
  EXPECT_EQ(bar.FillLength(200), 100);
}

TEST_F(ProgressTest, PercentText) {
  bar.SetRange(0, 8);
  bar.SetPos(3);
  // 3 / 8 = 37.5 % is shown with two decimals, while a whole 100 is shown with none.
  EXPECT_EQ(bar.PercentText(), "37.50 %");
  bar.SetPos(8);
  EXPECT_EQ(bar.PercentText(), "100 %");
}

TEST_F(ProgressTest, SetPosPaintsAfterTheHandlerReturns) {
  bar.SetPos(40);
  EXPECT_EQ(bar.GetPos(), 40);
  // value() belongs to the base progress bar, and is updated only after the event loop runs.
  EXPECT_NE(bar.value(), 40) << "the control's own position moves later";
  QCoreApplication::processEvents();
  EXPECT_EQ(bar.value(), 40);
}

TEST_F(ProgressTest, VerticalBarFillsFromTheTop) {
  bar.setOrientation(Qt::Vertical);
  bar.resize(16, 200);
  bar.SetBkColor(RGB(128, 128, 128));
  bar.SetPos(55);
  const QImage img = bar.grab().toImage();
  EXPECT_GT(qRed(img.pixel(8, 0)), 250);
  // 55 of 110 fills about 100 of the 200 rows from the top, so row 190 is still background.
  EXPECT_EQ(wt::Pixel(img, 8, 190), wt::Rgb(128, 128, 128));
}

TEST(ProgressShots, ZeroHalfFullWithPercent) {
  ShotSheet sheet("widgets/progress", 2, 1);
  CGradientProgressCtrl bar;
  bar.resize(300, 18);
  bar.SetBkColor(RGB(128, 128, 128));
  bar.SetRange(0, 110);
  // Positions 0, 41, 55 and 110 cover an empty bar, partial fills and a full bar.
  for (int pos : {0, 41, 55, 110}) {
    bar.SetPos(pos);
    sheet.Add(QString("pos %1 of 110").arg(pos), &bar);
  }
  bar.SetShowPercent(true);
  bar.SetPos(41);
  sheet.Add("with percentage", &bar);
  sheet.Save();
}

}  // namespace
