// A graph's model rectangle as Qt draws it.
#pragma once

#include <QRect>

#include "model/GraphGeometry.h"

// Model rectangles keep right and bottom one past their last pixel; Qt's
// keep their last pixel.
inline QRect ToQRect(const GRect& r) { return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1)); }
