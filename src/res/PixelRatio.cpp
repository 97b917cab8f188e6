/*
 * Gives device pixel ratios, never below 1, and makes and measures pictures in logical pixels, so
 * a face drawn in logical coordinates on a Canvas made at Of() or Default() fills every device
 * pixel.
 */
#include "res/PixelRatio.h"

#include <QGuiApplication>
#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace pixelratio {

qreal Default() { return qGuiApp ? std::max<qreal>(1, qGuiApp->devicePixelRatio()) : 1; }

qreal Of(const QPainter& p) {
  const QPaintDevice* dev = p.device();
  return dev ? std::max<qreal>(1, dev->devicePixelRatioF()) : Default();
}

QPixmap Canvas(QSize logical, qreal ratio) {
  ratio = std::max<qreal>(1, ratio);
  // Rounds up and never below 1 device pixel: 101 logical pixels at ratio 1.5 give 152.
  QPixmap pm(std::max(1, int(std::ceil(logical.width() * ratio))),
             std::max(1, int(std::ceil(logical.height() * ratio))));
  pm.setDevicePixelRatio(ratio);
  pm.fill(Qt::transparent);
  return pm;
}

QSize LogicalSize(const QPixmap& pm) {
  return pm.isNull() ? QSize() : pm.deviceIndependentSize().toSize();
}

QSize LogicalSize(const QImage& img) {
  return img.isNull() ? QSize() : img.deviceIndependentSize().toSize();
}

QRect LogicalRect(const QPixmap& pm) { return QRect(QPoint(0, 0), LogicalSize(pm)); }

}  // namespace pixelratio
