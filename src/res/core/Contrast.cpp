#include "res/core/Contrast.h"

#include <algorithm>
#include <cmath>

namespace contrast {

namespace {

double Linear(int channel) {
  const double c = std::clamp(channel, 0, 255) / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

Rgb Mix(Rgb from, Rgb to, double t) {
  auto ch = [t](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * t)); };
  return {ch(from.r, to.r), ch(from.g, to.g), ch(from.b, to.b)};
}

}  // namespace

double Luminance(Rgb c) {
  return 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b);
}

double Ratio(Rgb a, Rgb b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Rgb Readable(Rgb text, Rgb face, double minRatio) {
  if (Ratio(text, face) >= minRatio) return text;
  // Towards the end of the scale that lies farther from the face: on a face
  // lighter than the middle of the scale the caption darkens.
  const Rgb end = Ratio(face, Rgb{0, 0, 0}) >= Ratio(face, Rgb{255, 255, 255}) ? Rgb{0, 0, 0}
                                                                               : Rgb{255, 255, 255};
  for (int step = 1; step <= 100; ++step) {
    const Rgb c = Mix(text, end, step / 100.0);
    if (Ratio(c, face) >= minRatio) return c;
  }
  return end;
}

}  // namespace contrast
