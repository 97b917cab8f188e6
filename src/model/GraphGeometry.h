// Pixel geometry the model hands to the response graph. Plain structs so the
// model stays free of any GUI toolkit; the graph converts them when painting.
#pragma once

// Where the plot area starts inside the response graph: the frequency axis
// begins kGraphLeftMargin pixels from the left edge, 0 dB lies half the plot
// height below kGraphTopMargin. Every point and rect the model hands out is
// already shifted by them; the plot's own width and height exclude them.
inline constexpr int kGraphLeftMargin = 40;
inline constexpr int kGraphTopMargin = 10;

struct GPoint {
  int x = 0;
  int y = 0;
  friend bool operator==(const GPoint&, const GPoint&) = default;
};

struct GPointF {
  float x = 0.0f;
  float y = 0.0f;
};

// Edges as the graph uses them: right and bottom lie one past the last pixel.
struct GRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  GPoint Centre() const { return {(left + right) / 2, (top + bottom) / 2}; }
  bool Contains(GPoint p) const {
    return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
  }
  friend bool operator==(const GRect&, const GRect&) = default;
};
