// The response curve a channel hands to the graph: one point per grid
// frequency, in graph pixels, with integer and fractional coordinates. Every
// channel kind lays it out the same way and copies its equaliser's sum into it.
#pragma once

#include <array>
#include <cstdint>

#include "model/FreqTables.h"
#include "model/GraphGeometry.h"

class CKTVEQ;

// A GDI-style colour value: red in the low byte, then green, then blue.
constexpr uint32_t ColorRef(int r, int g, int b) {
  return static_cast<uint32_t>(r & 0xFF) | (static_cast<uint32_t>(g & 0xFF) << 8) |
         (static_cast<uint32_t>(b & 0xFF) << 16);
}

class ChannelCurve {
 public:
  // Stores the rectangle's size and places every point at its grid x (plus
  // the graph's 40 px margin) on the middle line.
  void Layout(const GRect& rect);
  // Copies the equaliser's curve y values: the integer ones, the fractional
  // ones or both (outputs sum only the fractional curve, a single-filter
  // curve has only integer values).
  void TakeSum(const CKTVEQ& eq, bool integerY, bool floatY);

  const std::array<GPoint, kFreqGridSize>& Points() const { return m_points; }
  const std::array<GPointF, kFreqGridSize>& FloatPoints() const { return m_floatPoints; }
  int Height() const { return m_height; }
  int Width() const { return m_width; }

 private:
  std::array<GPoint, kFreqGridSize> m_points{};
  std::array<GPointF, kFreqGridSize> m_floatPoints{};
  int m_height = 0;
  int m_width = 0;
};
