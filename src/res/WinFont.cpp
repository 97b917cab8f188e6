/*
 * Turns a dialog template's face, cell height and weight into a QFont, using Arial for an empty
 * face.
 */
#include "res/WinFont.h"

#include <algorithm>
#include <cmath>

namespace winfont {

QFont::Weight QtWeight(int weight) {
  if (weight <= 0) return QFont::Normal;
  return static_cast<QFont::Weight>(std::clamp(weight, 100, 900));
}

int PixelSize(int height) {
  if (height < 0) return -height;
  if (height == 0) return 12;
  // For example, a cell height of 20 gives lround(17.9) = 18 pixels.
  return std::max(1, static_cast<int>(std::lround(height / 1.117)));
}

QFont Make(const QString& face, int height, int weight, bool italic) {
  QFont f(face.isEmpty() ? QStringLiteral("Arial") : face);
  f.setPixelSize(PixelSize(height));
  f.setWeight(QtWeight(weight));
  f.setItalic(italic);
  f.setStyleHint(QFont::SansSerif);
  return f;
}

}  // namespace winfont
