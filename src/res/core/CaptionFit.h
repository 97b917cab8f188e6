// How large a caption is drawn on a skin face: the smallest ink a reader can
// still make out (a full ideograph, a Latin capital), and the rule that
// sizes a caption to its face. Pure arithmetic over a width measure the
// caller supplies, so the painter and the tests share one rule without Qt.
// Any thread.
#pragma once

#include <functional>

namespace captionfit {

// Ink heights in pixels below which a caption cannot be read on a laptop
// screen in a dark car.
inline constexpr double kMinIdeographHeight = 9;
inline constexpr double kMinCapitalHeight = 6;

struct Size {
  int pixelSize = 0;
  bool bold = false;
  bool fits = false;  // the caption's width is within the room
};

// Width of the caption at a pixel size, bold or not.
using Advance = std::function<int(int pixelSize, bool bold)>;

// Starts at `startPx` (raised to `floorPx`) in bold when asked; a caption
// wider than `room` first loses the bold, then shrinks a pixel at a time,
// never below `floorPx`. `fits` says whether it came within the room.
Size Fit(int room, int startPx, int floorPx, bool bold, const Advance& advance);

}  // namespace captionfit
