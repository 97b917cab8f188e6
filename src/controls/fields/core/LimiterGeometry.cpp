#include "controls/fields/core/LimiterGeometry.h"

#include <algorithm>

#include "model/Conversions.h"

namespace {

int Trunc(double v) { return static_cast<int>(v); }

// The level texts, top to bottom, with their steps below +12 dB.
struct LevelText {
  int steps;
  const char* text;
};
constexpr LevelText kLevels[] = {{0, "12"}, {120, "0"}, {220, "-10"}, {320, "-20"}, {420, "-30"}};

// The input texts in the order they are placed: where the curve is too
// narrow for all, the 0 dB and +12 dB ends stay and the every-other -20 dB
// before -10 dB. The -30 dB input is the level text at the shared corner.
constexpr LevelText kInputs[] = {{300, "0"}, {420, "12"}, {100, "-20"}, {200, "-10"}};

}  // namespace

void LimiterGeometry::Layout(int width, int height) { Layout(width, height, nullptr); }

void LimiterGeometry::Layout(int width, int height, const TextWidth& measure) {
  int left = kLeftMargin;
  if (measure) {
    // The widest level text ends kLabelGap before the plot, one pixel in
    // from the client's edge.
    for (const LevelText& l : kLevels) left = std::max(left, 1 + measure(l.text) + kLabelGap);
  }
  m_clientRect = {0, 0, std::max(width, 0), std::max(height, 0)};
  m_plotRect = PlotInside(m_clientRect, left, kTopMargin, kRightMargin, kBottomMargin);
  m_lowerLeft = {static_cast<float>(m_plotRect.left), static_cast<float>(m_plotRect.bottom - 2)};
  m_upperRight = {static_cast<float>(m_plotRect.right), static_cast<float>(m_plotRect.top)};
}

void LimiterGeometry::ComputeScales() {
  m_scaleY = static_cast<double>(m_plotRect.Height()) / kMaxThreshold;
  m_scaleX = static_cast<double>(m_plotRect.Width()) / kMaxThreshold;
}

GPointF LimiterGeometry::Knee(int t) const {
  return {static_cast<float>(m_plotRect.left + t * m_scaleX),
          static_cast<float>(m_plotRect.bottom - t * m_scaleY)};
}

GPointF LimiterGeometry::End(int t) const {
  return {static_cast<float>(m_plotRect.right), static_cast<float>(m_plotRect.bottom - t * m_scaleY)};
}

GRect LimiterGeometry::KneeRect(int t) const {
  const GPointF k = Knee(t);
  const int x = Trunc(k.x - 3);
  const int y = Trunc(k.y - 3);
  return {x, y, x + 6, y + 6};
}

int LimiterGeometry::GridY(int steps) const { return Trunc(m_scaleY * steps) + kTopMargin; }
int LimiterGeometry::GridX(int steps) const { return Trunc(m_scaleX * steps) + m_plotRect.left; }

std::optional<int> LimiterGeometry::ThresholdAt(int y) const {
  if (!HasPlot()) return std::nullopt;
  const int t = Trunc((m_plotRect.bottom - y) / m_scaleY);
  return std::clamp(t, 0, kMaxThreshold);
}

int LimiterGeometry::RatioAt(double kneeY, int pointerY) const {
  double d = kneeY - pointerY;
  if (d <= 0) d = 1;
  const int r = Trunc((kneeY - m_plotRect.top) / d * 10 - 9);
  return std::clamp(SnapRatioCode(r), 1, 191);
}

GRect LimiterGeometry::LabelBox(const AxisLabel& label, const TextWidth& measure, int lineHeight) {
  return {label.x, label.y, label.x + measure(label.text), label.y + lineHeight};
}

std::vector<AxisLabel> LimiterGeometry::Labels(const TextWidth& measure, int lineHeight) const {
  const GRect& plot = m_plotRect;
  const GRect& client = m_clientRect;
  std::vector<AxisLabel> labels;
  std::vector<GRect> taken;
  // The curve starts in the lower-left corner, under the knee's dot when the
  // threshold is lowest: no text may cover it.
  const GRect start = KneeRect(0);
  auto free = [&](const GRect& spaced, const GRect& box) {
    if (Overlaps(box, start)) return false;
    return std::none_of(taken.begin(), taken.end(),
                        [&](const GRect& r) { return Overlaps(spaced, r); });
  };
  auto keepInside = [&](int v, int size, int lo, int hi) {
    return std::max(lo, std::min(v, hi - size));
  };
  for (const LevelText& l : kLevels) {
    const int w = measure(l.text);
    const int lineY = plot.top + Trunc(m_scaleY * l.steps);
    const int x = std::max(client.left, plot.left - kLabelGap - w);
    const AxisLabel label{
        x, keepInside(lineY - lineHeight / 2, lineHeight, client.top, client.bottom), l.text};
    const GRect box = LabelBox(label, measure, lineHeight);
    // On a curve too low for every level, a text that would touch the one
    // above it is left out.
    if (!free({box.left, box.top - 1, box.right, box.bottom + 1}, box)) continue;
    labels.push_back(label);
    taken.push_back(box);
  }
  const int y = keepInside(plot.bottom, lineHeight, client.top, client.bottom);
  for (const LevelText& l : kInputs) {
    const int w = measure(l.text);
    const int lineX = plot.left + Trunc(m_scaleX * l.steps);
    const AxisLabel label{keepInside(lineX - w / 2, w, client.left, client.right), y, l.text};
    const GRect box = LabelBox(label, measure, lineHeight);
    // The gap on either side: touching texts read as one number.
    if (!free({box.left - kLabelGap, box.top, box.right + kLabelGap, box.bottom}, box)) continue;
    labels.push_back(label);
    taken.push_back(box);
  }
  return labels;
}
