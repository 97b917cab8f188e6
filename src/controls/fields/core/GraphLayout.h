// Where the response graph puts its frame, grid and axis texts for a client
// size: the plotting area inside fixed margins, the x of each vertical grid
// line (from the model's frequency-to-position conversion, the only one the
// program has), the y of the horizontal lines and the label positions. The
// curves, handles and band areas come from the model itself.
#pragma once

#include <array>
#include <vector>

#include "model/GraphGeometry.h"

struct AxisLabel {
  int x = 0;
  int y = 0;  // top of the text
  const char* text = "";
};

// The plot of a client rectangle less its margins; a client too small for
// its margins has an empty plot, never a negative one.
GRect PlotInside(const GRect& client, int left, int top, int right, int bottom);

// The two rectangles share a pixel; an empty one shares none.
bool Overlaps(const GRect& a, const GRect& b);

class GraphLayout {
 public:
  static constexpr int kGridLines = 28;
  // The model places its points for the same margins.
  static constexpr int kLeftMargin = kGraphLeftMargin;
  static constexpr int kTopMargin = kGraphTopMargin;
  static constexpr int kRightMargin = 10;
  static constexpr int kBottomMargin = 20;

  // The client rectangle starts at (0, 0).
  void Layout(int width, int height);

  const GRect& ClientRect() const { return m_clientRect; }
  const GRect& GraphRect() const { return m_graphRect; }
  // x of grid line i: 20, 30 .. 100, 200 .. 1000, 2000 .. 10000, 20000 Hz.
  const std::array<int, kGridLines>& GridX() const { return m_gridX; }
  static int GridFreq(int i);
  // x of a frequency on the plot, as the model places its curve points.
  int FreqX(double hz) const;
  // Horizontal line k of a grid of `parts` equal parts (8: every 3 dB;
  // 12 for the grid-only, effect and microphone kinds).
  int LineY(int k, int parts) const;

  std::vector<AxisLabel> GainLabels() const;
  std::vector<AxisLabel> FreqLabels() const;

  // Alignment of a band's number in its handle box: a handle pushed against
  // the right edge or at the top frequency shows it left of centre, one at
  // 20 Hz right of it, so the number stays inside the plot.
  enum class NumberAlign { kLeft, kCentre, kRight };
  NumberAlign BandNumberAlign(const GRect& pointRect, int freq, int maxFreq) const;

  // Where the band numbers go, in band order. Numbers whose boxes run into
  // each other or come within kNumberGap (their points nearly one, as bands
  // a thousand hertz apart near 20 kHz are) form a stack, each centred on
  // the box of its lowest band, so that the stack reads as one place rather
  // than as digits written into each other.
  static constexpr int kNumberGap = 2;
  static std::vector<GRect> StackNumbers(const std::vector<GRect>& own);

  // A text's box moved sideways so that its ink (`ink`, in the same
  // coordinates) lies inside the plot's frame; a box already inside stays.
  GRect KeepInPlot(const GRect& box, const GRect& ink) const;

  // Room kept between the selected band's readout and any other text or
  // handle, so neither reads into the other.
  static constexpr int kReadoutGap = 2;
  // Where the selected band's readout goes. `preferred` is the text's own
  // box where the model places it (under or over the band's handle); it
  // stays there while it keeps kReadoutGap off every box of `taken` (the
  // band numbers and Q handles drawn). Else the readout moves to the
  // nearest place inside the plot that does; where none does, to the place
  // that covers least of them.
  GRect PlaceReadout(const GRect& preferred, const std::vector<GRect>& taken) const;

 private:
  GRect m_clientRect{};
  GRect m_graphRect{};
  std::array<int, kGridLines> m_gridX{};
};
