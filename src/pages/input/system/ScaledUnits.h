// The skinned templates of these dialogs are stretched over their pictures
// rather than converted from a font: each dialog unit becomes `sx` x `sy`
// pixels, every value rounding on its own as template items do.
#pragma once

#include <QRect>
#include <cmath>

namespace scaledunits {

inline QRect ToPixels(int x, int y, int w, int h, double sx, double sy) {
  auto rx = [sx](int v) { return static_cast<int>(std::floor(v * sx + 0.5)); };
  auto ry = [sy](int v) { return static_cast<int>(std::floor(v * sy + 0.5)); };
  return QRect(rx(x), ry(y), rx(w), ry(h));
}

}  // namespace scaledunits
