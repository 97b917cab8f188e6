// How well a text reads on its face: the contrast of two colours as the
// accessibility guidelines measure it (relative luminance, 1:1 to 21:1),
// and the rule that keeps a disabled caption readable: it may be dimmer
// than an enabled one, never below 3:1 against the face it is drawn on.
// Pure arithmetic, so the painter, the widgets and the tests share it
// without Qt. Any thread.
#pragma once

#include <cstdint>

namespace contrast {

struct Rgb {
  int r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

// The least contrast a disabled caption keeps against its face.
inline constexpr double kMinDisabled = 3.0;

// Relative luminance of an sRGB colour, 0 (black) to 1 (white).
double Luminance(Rgb c);
// (lighter + 0.05) / (darker + 0.05): 1 for equal colours, 21 for black on white.
double Ratio(Rgb a, Rgb b);
// `text` itself when it reads on `face` at `minRatio`; otherwise the nearest
// colour on the way from `text` to black (on a light face) or to white (on a
// dark one) that does, so the caption keeps its hue and is changed no more
// than it must.
Rgb Readable(Rgb text, Rgb face, double minRatio = kMinDisabled);

}  // namespace contrast
