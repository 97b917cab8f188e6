// The settings dialogs' templates (Arial 7 pt) convert to pixels with one
// scale, fixed by the advanced dialog's picture: 195 x 92 units fill
// 247 x 139 pixels. Each value rounds on its own, as template items do.
#pragma once

#include <cmath>

namespace settingslayout {

struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
};

inline constexpr double kScaleX = 247.0 / 195.0;
inline constexpr double kScaleY = 139.0 / 92.0;

inline int ToPixelsX(int units) { return static_cast<int>(std::floor(units * kScaleX + 0.5)); }
inline int ToPixelsY(int units) { return static_cast<int>(std::floor(units * kScaleY + 0.5)); }
inline PixelRect ToPixels(int x, int y, int w, int h) {
  return {ToPixelsX(x), ToPixelsY(y), ToPixelsX(w), ToPixelsY(h)};
}

}  // namespace settingslayout
