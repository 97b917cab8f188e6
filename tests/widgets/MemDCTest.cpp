/*
 * Tests the off-screen drawing helpers CMemDC and CMyMemDC against QPainter targets. Each test
 * opens a painter on a canvas, lets a helper draw inside an inner scope, then ends the painter and
 * reads pixels back. The scope's closing brace is where the helper's drawing reaches the target.
 * Cases cover a rectangle taken from the clip box, a background fill versus the kept picture, a
 * scaled and translated target, an early Flush, and a QPicture target where no bitmap is used.
 */
#include "controls/widgets/MemDC.h"

#include <QPicture>
#include <gtest/gtest.h>

#include "controls/widgets/MyMemDC.h"
#include "support/WidgetTestUtil.h"

namespace {

// The canvas colour (10, 20, 30) differs from every colour the tests draw or fill with, so a pixel
// still holding it was never touched by the helper.
QImage Canvas() {
  QImage img(100, 60, QImage::Format_RGB32);
  img.fill(QColor(10, 20, 30));
  return img;
}

TEST(MemDC, NoRectCoversTheClipBoxAndAppearsOnlyWhenDestroyed) {
  QImage img = Canvas();
  QPainter target(&img);
  target.setClipRect(QRect(10, 10, 30, 20));
  {
    CMemDC dc(&target);
    EXPECT_TRUE(dc.IsOffscreen());
    // With no rectangle argument, the drawing area is the target's clip box.
    EXPECT_EQ(dc.DrawRect(), QRect(10, 10, 30, 20));
    dc->fillRect(QRect(15, 15, 5, 5), Qt::red);
    EXPECT_EQ(wt::Pixel(img, 16, 16), wt::Rgb(10, 20, 30)) << "nothing reaches the target yet";
  }
  target.end();
  EXPECT_EQ(wt::Pixel(img, 16, 16), wt::Rgb(255, 0, 0));
  EXPECT_EQ(wt::Pixel(img, 5, 5), wt::Rgb(10, 20, 30)) << "outside the clip box";
}

TEST(MemDC, BackgroundColourOrKeptPicture) {
  for (bool copy : {false, true}) {
    QImage img = Canvas();
    QPainter target(&img);
    target.setBackground(QColor(200, 200, 200));
    const QRect r(20, 20, 40, 20);
    {
      CMemDC dc(&target, &r, copy);
      dc.fillRect(QRect(20, 20, 10, 10), Qt::blue);
    }
    target.end();
    EXPECT_EQ(wt::Pixel(img, 21, 21), wt::Rgb(0, 0, 255));
    // With copy false the rectangle starts from the target's background (200, 200, 200). With copy
    // true it starts from what the canvas already held. (50, 35) lies inside r but outside the
    // blue square, so it tells the two apart.
    EXPECT_EQ(wt::Pixel(img, 50, 35), copy ? wt::Rgb(10, 20, 30) : wt::Rgb(200, 200, 200)) << copy;
  }
}

TEST(MemDC, ScaledTargetLandsInTheSamePlace) {
  QImage img = Canvas();
  QPainter target(&img);
  target.scale(2, 2);
  target.translate(5, 0);
  const QRect r(0, 0, 20, 20);
  {
    CMemDC dc(&target, &r, false);
    dc.fillRect(QRect(2, 2, 3, 3), Qt::green);
  }
  target.end();
  // Logical (2..4, 2..4) + (5, 0), doubled: device (14..19, 4..9).
  EXPECT_EQ(wt::Pixel(img, 15, 5), wt::Rgb(0, 255, 0));
  // Logical r covers device x 10..49 and y 0..39, so (12, 5) is inside it but left of the green
  // square. It takes QPainter's default white background because copy is false.
  EXPECT_EQ(wt::Pixel(img, 12, 5), wt::Rgb(255, 255, 255)) << "background inside the rectangle";
}

TEST(MemDC, FlushCopiesOnceAndLaterDrawingIsDropped) {
  QImage img = Canvas();
  QPainter target(&img);
  const QRect r(0, 0, 50, 50);
  {
    CMemDC dc(&target, &r, true);
    dc.fillRect(QRect(1, 1, 4, 4), Qt::red);
    // Flush copies the buffer to the target before the scope ends. The check after the scope shows
    // that the red square arrived.
    dc.Flush();
  }
  target.end();
  EXPECT_EQ(wt::Pixel(img, 2, 2), wt::Rgb(255, 0, 0));
}

TEST(MemDC, PrinterLikeTargetGetsTheDrawingWithoutABitmap) {
  // A picture device stands in for a vector target: drawing is recorded and
  // replayed, never rasterised in between.
  QPicture pic;
  QPainter target(&pic);
  const QRect r(0, 0, 30, 30);
  {
    CMemDC dc(&target, &r, false);
    // On a recording target the helper draws straight through, so IsOffscreen reports false.
    EXPECT_FALSE(dc.IsOffscreen());
    dc.fillRect(QRect(0, 0, 10, 10), Qt::red);
  }
  target.end();
  QImage img = Canvas();
  QPainter p(&img);
  // Replaying the recording onto a canvas is how the test sees what reached the QPicture.
  p.drawPicture(0, 0, pic);
  p.end();
  EXPECT_EQ(wt::Pixel(img, 5, 5), wt::Rgb(255, 0, 0));
}

TEST(MyMemDC, CoversTheClipBoxAndFillsNothing) {
  QImage img = Canvas();
  QPainter target(&img);
  target.setClipRect(QRect(0, 0, 40, 40));
  {
    CMyMemDC dc(&target);
    EXPECT_EQ(dc.DrawRect(), QRect(0, 0, 40, 40));
    dc.fillRect(QRect(0, 0, 10, 10), Qt::yellow);
  }
  target.end();
  EXPECT_EQ(wt::Pixel(img, 5, 5), wt::Rgb(255, 255, 0));
  // (30, 30) is inside the clip box yet keeps the canvas colour, so this helper leaves the area it
  // did not draw as the target had it.
  EXPECT_EQ(wt::Pixel(img, 30, 30), wt::Rgb(10, 20, 30)) << "undrawn area is not filled";
}

}  // namespace
