// Dialog templates are laid out in dialog units; the one conversion to
// pixels, from the template font's average character size (its base
// units): x = units * base width / 4, y = units * base height / 8, halves
// rounded up. Positions and sizes convert on their own, as the templates
// give them. Where a page's pixel size is fixed, the page picks base units
// that give that size.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <cmath>

namespace dlgunits {

struct BaseUnits {
  int x = 6;
  int y = 14;
};

// The main form's template font (Arial 8 point at 96 dpi).
inline constexpr BaseUnits kForm{6, 14};

inline int ToPixelsX(int units, BaseUnits base = kForm) {
  return static_cast<int>(std::floor(units * base.x / 4.0 + 0.5));
}
inline int ToPixelsY(int units, BaseUnits base = kForm) {
  return static_cast<int>(std::floor(units * base.y / 8.0 + 0.5));
}
// A template rectangle (x, y, width, height in dialog units).
inline QRect ToPixels(const QRect& units, BaseUnits base = kForm) {
  return QRect(ToPixelsX(units.x(), base), ToPixelsY(units.y(), base), ToPixelsX(units.width(), base),
               ToPixelsY(units.height(), base));
}
inline QRect ToPixels(int x, int y, int w, int h, BaseUnits base = kForm) {
  return ToPixels(QRect(x, y, w, h), base);
}

}  // namespace dlgunits
