// Where a fader's thumb sits for a position and which position a pointer
// pixel stands for, along the slider's axis. Degenerate skins (no travel, a
// maximum of 0) pin the thumb at its first place instead of dividing by 0.
#pragma once

struct SliderGeometry {
  // A rectangle in the channel's pixels.
  struct Box {
    int x = 0, y = 0, width = 0, height = 0;
  };
  int channelWidth = 0, channelHeight = 0;
  int thumbWidth = 0, thumbHeight = 0;
  int marginLeft = 0, marginTop = 0, marginRight = 0, marginBottom = 0;
  bool vertical = true;
  int maximum = 100;  // a negative maximum counts as 0

  int Max() const { return maximum > 0 ? maximum : 0; }
  int Half() const { return (vertical ? thumbHeight : thumbWidth) / 2; }
  int NearMargin() const { return vertical ? marginTop : marginLeft; }
  int FarMargin() const { return vertical ? marginBottom : marginRight; }
  int ChannelLength() const { return vertical ? channelHeight : channelWidth; }
  // Pixels the thumb centre can travel; 0 or less when it cannot move.
  int UsableLength() const;
  // First and last pixel of the thumb centre's travel (equal when it cannot move).
  int TravelStart() const { return NearMargin() + Half(); }
  int TravelEnd() const;
  // Thumb centre of a position; positions outside 0..maximum are drawn at the ends.
  int PosToPixel(int pos) const;
  // Position of a centre pixel, clamped to 0..maximum.
  int PixelToPos(int pixel) const;
  // A pointer pixel limited to the travel.
  int ClampPixel(int pixel) const;
  // Where the thumb is drawn at a position: centred on PosToPixel along the
  // axis, its near edge on the margin across it.
  Box ThumbBox(int pos) const;
  // The groove the skin draws down the middle of the channel, 3 pixels wide
  // and 3 short of either end; a thumb is meant to sit centred on it.
  Box GrooveBox() const;
  // True when a drag can move the thumb at all.
  bool CanDrag() const { return UsableLength() > 0 && Max() > 0; }
};
