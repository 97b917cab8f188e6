// Where the input page's controls stand: template 382 (1024 x 431 units)
// converted so that it spans the page's 1248 x 652 background, the band
// rows' columns, and the band fields, which keep the template's centre but
// grow to hold five digits at this scale. The page and its background
// drawing share these.
#pragma once

#include <QRect>

namespace inputlayout {

inline constexpr int kWidth = 1248;
inline constexpr int kHeight = 652;
inline constexpr int kRows = 15;
inline constexpr int kLabelX[kRows] = {30, 85, 138, 193, 246, 301, 354, 409, 462, 517, 570, 625, 678, 733, 786};
inline constexpr int kFieldX[kRows] = {34, 89, 142, 198, 250, 305, 358, 413, 466, 522, 574, 630, 685, 738, 792};
// Field tops in units: frequency, Q, gain.
inline constexpr int kFieldY[3] = {201, 215, 229};

inline int PxX(int units) { return (units * kWidth + 512) / 1024; }
inline int PxY(int units) { return (units * kHeight + 215) / 431; }
inline QRect Du(int x, int y, int w, int h) { return QRect(PxX(x), PxY(y), PxX(w), PxY(h)); }

// Field `field` (0 frequency, 1 Q, 2 gain) of shown row `row`.
inline QRect FieldRect(int row, int field) {
  const QRect t = Du(kFieldX[row], kFieldY[field], 21, 8);
  return QRect(t.center().x() - 20, t.top() - 2, 40, 16);
}

}  // namespace inputlayout
