// Where a drop-down list opens: below its button, overlapping the button's
// last pixel row, or above it when the work area has no room below.
#pragma once

struct DropRect {
  int x = 0, y = 0, width = 0, height = 0;
  int Bottom() const { return y + height; }  // first row below
  bool operator==(const DropRect&) const = default;
};

struct DropPlacementInput {
  DropRect button;    // screen rectangle of the button
  DropRect workArea;  // screen area free of panels
  int listWidth = 0;
  int itemCount = 0;
  int itemHeight = 14;
  int maxHeight = 130;
  bool mayOpenAbove = true;
};

// The popup's screen rectangle.
DropRect PlaceDropList(const DropPlacementInput& in);
