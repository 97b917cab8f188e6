/*
 * Paints a recessed well around a value field into an off-screen image and checks its pixels.
 * Inside the field is the well colour, just outside is a dark margin, and pixels farther out keep
 * the background. The light texts drawn on the well must reach set contrast ratios, and an empty
 * rectangle must paint nothing.
 */
#include <QImage>
#include <QColor>
#include <QPainter>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "res/SkinPainter.h"

namespace {

// Relative luminance contrast of two colours, 1..21.
double Contrast(const QColor& a, const QColor& b) {
  // Each channel is linearised and then weighted. The ratio puts the lighter luminance over the
  // darker, each plus 0.05, so equal colours give 1 and black against white gives 21.
  auto lum = [](const QColor& c) {
    auto ch = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * ch(c.redF()) + 0.7152 * ch(c.greenF()) + 0.0722 * ch(c.blueF());
  };
  const double la = lum(a), lb = lum(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace

// The well covers its field and its margin only, and the light texts the
// value fields draw read on it.
TEST(SkinWell, CoversTheFieldAndItsMarginAndLightTextReadsOnIt) {
  const QColor light(227, 228, 238);
  QImage img(60, 40, QImage::Format_RGB32);
  img.fill(light);
  const QRect field(10, 10, 30, 12);
  {
    QPainter p(&img);
    // The painter is scoped so it ends before the image is read.
    CSkinPainter::PaintWell(p, field, 2);
  }
  EXPECT_EQ(img.pixelColor(field.center()), CSkinPainter::WellColor());
  // One pixel left of the field lies in the margin, which must be dark.
  EXPECT_LT(img.pixelColor(field.left() - 1, field.center().y()).lightness(), 80);
  // Four pixels out, past the margin of 2, every side must still show the untouched background.
  for (QPoint outside : {QPoint(field.left() - 4, field.top()), QPoint(field.right() + 4, field.bottom()),
                         QPoint(field.center().x(), field.top() - 4), QPoint(field.center().x(), field.bottom() + 4)})
    EXPECT_EQ(img.pixelColor(outside), light) << outside.x() << "," << outside.y();
  // White text must reach 7:1 on the well, and silver 4.5:1.
  EXPECT_GE(Contrast(Qt::white, CSkinPainter::WellColor()), 7.0);
  EXPECT_GE(Contrast(QColor(192, 192, 192), CSkinPainter::WellColor()), 4.5);
}

TEST(SkinWell, AnEmptyFieldPaintsNothing) {
  QImage img(20, 20, QImage::Format_RGB32);
  img.fill(Qt::white);
  {
    QPainter p(&img);
    // A null rectangle paints nothing, even with a margin of 3.
    CSkinPainter::PaintWell(p, QRect(), 3);
  }
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) ASSERT_EQ(img.pixelColor(x, y), QColor(Qt::white));
}
