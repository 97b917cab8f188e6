/*
 * Maps between positions and thumb-centre pixels along the axis chosen by vertical. The centre
 * runs from TravelStart over UsableLength pixels, and both conversions fall back to the start when
 * that span or the maximum is 0.
 */
#include "controls/widgets/core/SliderGeometry.h"

#include <algorithm>

int SliderGeometry::UsableLength() const {
  // Example: vertical, channelHeight 200, margins 10 and 10, thumbHeight 20 leave 160. The centre
  // then runs from 20 to 180, and position 50 of 100 sits at 100.
  return ChannelLength() - NearMargin() - FarMargin() - (vertical ? thumbHeight : thumbWidth);
}

int SliderGeometry::TravelEnd() const { return CanDrag() ? TravelStart() + UsableLength() : TravelStart(); }

int SliderGeometry::PosToPixel(int pos) const {
  const int m = Max();
  const int len = UsableLength();
  if (m == 0 || len <= 0) return TravelStart();
  const int p = std::clamp(pos, 0, m);
  return TravelStart() + static_cast<int>(static_cast<double>(len) * p / m);
}

int SliderGeometry::PixelToPos(int pixel) const {
  if (!CanDrag()) return 0;
  const double t = static_cast<double>(pixel - TravelStart()) / UsableLength() * Max();
  // The cast truncates toward zero, and a pixel before the start gives a negative value; both are
  // clamped into 0..maximum.
  return std::clamp(static_cast<int>(t), 0, Max());
}

int SliderGeometry::ClampPixel(int pixel) const { return std::clamp(pixel, TravelStart(), TravelEnd()); }

SliderGeometry::Box SliderGeometry::ThumbBox(int pos) const {
  const int t = PosToPixel(pos);
  if (vertical) return {marginLeft, t - thumbHeight / 2, thumbWidth, thumbHeight};
  return {t - thumbWidth / 2, marginTop, thumbWidth, thumbHeight};
}

SliderGeometry::Box SliderGeometry::GrooveBox() const {
  constexpr int kWidth = 3, kInset = 3;
  // The middle pixel of an even width is the one before the half.
  if (vertical) return {(channelWidth - 1) / 2 - 1, kInset, kWidth, std::max(0, channelHeight - 2 * kInset)};
  return {kInset, (channelHeight - 1) / 2 - 1, std::max(0, channelWidth - 2 * kInset), kWidth};
}
