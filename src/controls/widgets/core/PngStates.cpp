/*
 * Choose maps a button's flags to one face, and ImageFor finds whose image that face draws by
 * walking back through the enum order.
 */
#include "controls/widgets/core/PngStates.h"

#include <cstddef>

namespace pngstate {

int ImageFor(const std::array<bool, kCount>& hasImage, int state) {
  if (state < 0 || state >= kCount) return -1;
  // Example: with images only for Normal, Hover and Down, CheckedHover checks 4, then 3, then 2,
  // and returns Down.
  for (int s = state; s >= 0; --s)
    if (hasImage[static_cast<std::size_t>(s)]) return s;
  return -1;
}

int Choose(bool enabled, bool checked, bool hover, bool pressed, bool secondSet) {
  // A disabled button ignores hover, press and the second set.
  if (!enabled) return checked ? DisabledChecked : Disabled;
  const bool down = hover && pressed;  // pressed counts only under the pointer
  if (checked) {
    if (down) return secondSet ? SecondCheckedDown : CheckedDown;
    if (hover) return secondSet ? SecondCheckedHover : CheckedHover;
    return secondSet ? SecondCheckedNormal : CheckedNormal;
  }
  if (down) return secondSet ? SecondDown : Down;
  if (hover) return secondSet ? SecondHover : Hover;
  return secondSet ? SecondNormal : Normal;
}

}  // namespace pngstate
