// Where the limiter curve puts its plot, grid, texts and knee for a client
// size, and which threshold code (0..420, 0.1 dB steps from -30 dB) a
// pointer height stands for. Both axes span the 420 steps of the threshold.
// The axis texts are laid out from their measured widths, so none runs into
// another, off the client or over the curve's start at the lower-left corner,
// however small the curve is drawn.
#pragma once

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "controls/fields/core/GraphLayout.h"
#include "model/GraphGeometry.h"

class LimiterGeometry {
 public:
  static constexpr int kMaxThreshold = 420;
  static constexpr int kLeftMargin = 20;
  static constexpr int kTopMargin = 5;
  static constexpr int kRightMargin = 10;
  static constexpr int kBottomMargin = 15;
  // Room kept between two axis texts, and between a level text and the
  // plot's left edge, so neighbours never read as one number.
  static constexpr int kLabelGap = 4;

  // The width in pixels of a text as the widget draws it.
  using TextWidth = std::function<int(std::string_view)>;

  // The client rectangle starts at (0, 0). Scales stay as they were.
  void Layout(int width, int height);
  // As above, with the left margin widened where the widest level text
  // (as `measure` gives it) would not end clear of the plot.
  void Layout(int width, int height, const TextWidth& measure);
  // Pixels per threshold step on each axis, from the plot laid out last.
  void ComputeScales();

  const GRect& ClientRect() const { return m_clientRect; }
  const GRect& PlotRect() const { return m_plotRect; }
  GPointF LowerLeft() const { return m_lowerLeft; }
  GPointF UpperRight() const { return m_upperRight; }
  double ScaleX() const { return m_scaleX; }
  double ScaleY() const { return m_scaleY; }
  // False for a plot without width or height: nothing to draw or drag on.
  bool HasPlot() const { return m_scaleX > 0 && m_scaleY > 0; }

  GPointF Knee(int threshold) const;
  // End of the flat part: the right edge at the knee's height.
  GPointF End(int threshold) const;
  // The 6 x 6 hit box of the knee dot.
  GRect KneeRect(int threshold) const;
  // Grid line of a level s steps above -30 dB (y) or of an input s steps
  // from -30 dB (x).
  int GridY(int steps) const;
  int GridX(int steps) const;

  // The threshold a pointer at height y sets, limited to 0..420; none
  // without a plot.
  std::optional<int> ThresholdAt(int y) const;
  // The compressor ratio code the pointer sets against the knee's height.
  int RatioAt(double kneeY, int pointerY) const;

  // The axis texts for texts of `lineHeight` pixels measured by `measure`:
  // the levels right-aligned left of the plot and centred on their grid
  // lines, the inputs centred under theirs. An input text that would touch
  // one placed before it (the 0 dB and +12 dB texts first) or the curve's
  // start is left out; the texts stay inside the client.
  std::vector<AxisLabel> Labels(const TextWidth& measure, int lineHeight) const;
  // The box a label takes: its top-left and the measured width, one line high.
  static GRect LabelBox(const AxisLabel& label, const TextWidth& measure, int lineHeight);

 private:
  GRect m_clientRect{};
  GRect m_plotRect{};
  GPointF m_lowerLeft{};
  GPointF m_upperRight{};
  double m_scaleX = 0;
  double m_scaleY = 0;
};
