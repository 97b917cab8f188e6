// The device pixel ratio pictures are drawn at. The layout is in logical
// pixels (the form is 1282 x 732 whatever the screen); on a screen the desktop
// scales, every face and off-screen picture is drawn with as many device
// pixels as the screen shows for it, so lines and captions stay sharp instead
// of being blown up from a small picture. GUI thread only.
#pragma once

#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QSize>

class QPainter;

namespace pixelratio {
// The ratio for a picture whose painter is not known yet: the highest of the
// application's screens (a picture drawn denser than its screen loses little;
// one drawn coarser is blurred). 1 without an application.
qreal Default();
// The ratio of what `p` paints on; Default() when it paints on nothing.
qreal Of(const QPainter& p);
// A transparent picture of `logical` size with `ratio` device pixels to each
// logical one; its painter works in logical pixels.
QPixmap Canvas(QSize logical, qreal ratio);
// The size and rectangle of a picture in logical pixels.
QSize LogicalSize(const QPixmap& pm);
QSize LogicalSize(const QImage& img);
QRect LogicalRect(const QPixmap& pm);
}  // namespace pixelratio
