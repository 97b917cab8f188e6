// Draws a widget's face through its paint region one rectangle at a time.
// The raster engine copies a pixmap straight through a plain rectangular
// clip; through a region of many rectangles (a page around its opaque
// columns, a column under a few changed faders) it fills span by span and,
// past about a hundred rows, hands the spans to the application's thread
// pool, whose hand-offs a busy machine makes wait. Clipped to each
// rectangle in turn, the same pixels are drawn by plain copies.
//
// UI thread only, inside a paint event.
#pragma once

#include <QPainter>
#include <QPixmap>
#include <QRegion>

namespace regionblit {

inline void DrawFace(QPainter& p, const QRegion& region, const QPoint& at, const QPixmap& face) {
  if (region.rectCount() <= 1) {
    p.drawPixmap(at, face);
    return;
  }
  for (const QRect& r : region) {
    p.setClipRect(r);
    p.drawPixmap(at, face);
  }
  p.setClipping(false);
}

}  // namespace regionblit
