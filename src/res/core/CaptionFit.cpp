/*
 * Fits a caption to its room using the caller's width measure, dropping bold before shrinking any
 * pixel.
 */
#include "res/core/CaptionFit.h"

#include <algorithm>

namespace captionfit {

Size Fit(int room, int startPx, int floorPx, bool bold, const Advance& advance) {
  Size s{std::max(startPx, floorPx), bold, false};
  // With no measure, the start size comes back unmeasured and fits stays false.
  if (!advance) return s;
  if (s.bold && advance(s.pixelSize, true) > room) s.bold = false;
  while (s.pixelSize > floorPx && advance(s.pixelSize, s.bold) > room) --s.pixelSize;
  s.fits = advance(s.pixelSize, s.bold) <= room;
  return s;
}

}  // namespace captionfit
