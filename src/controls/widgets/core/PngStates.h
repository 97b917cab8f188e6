// The fourteen faces of a PNG button in the order they are composed, and
// which image a face shows: its own, or else that of the nearest earlier face
// that has one (a button with only normal, hover and down images shows the
// down image when checked or disabled).
#pragma once

#include <array>

namespace pngstate {
enum State : int {
  Normal,
  Hover,
  Down,
  CheckedNormal,
  CheckedHover,
  CheckedDown,
  Disabled,
  DisabledChecked,
  SecondNormal,
  SecondHover,
  SecondDown,
  SecondCheckedNormal,
  SecondCheckedHover,
  SecondCheckedDown,
  kCount
};

// The state a face draws the image of; -1 when no face up to it has one.
int ImageFor(const std::array<bool, kCount>& hasImage, int state);

// The face a button shows.
int Choose(bool enabled, bool checked, bool hover, bool pressed, bool secondSet);
}  // namespace pngstate
