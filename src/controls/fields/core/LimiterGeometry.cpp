#include "controls/fields/core/LimiterGeometry.h"

#include <algorithm>

#include "model/Conversions.h"

namespace {
int Trunc(double v) { return static_cast<int>(v); }
}  // namespace

void LimiterGeometry::Layout(int width, int height) {
  m_clientRect = {0, 0, std::max(width, 0), std::max(height, 0)};
  m_plotRect = PlotInside(m_clientRect, kLeftMargin, kTopMargin, kRightMargin, kBottomMargin);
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
int LimiterGeometry::GridX(int steps) const { return Trunc(m_scaleX * steps) + kLeftMargin; }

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

std::vector<AxisLabel> LimiterGeometry::Labels() const {
  const int top = m_plotRect.top;
  const int left = m_plotRect.left;
  const int bottomY = top + Trunc(m_scaleY * 420);
  return {{2, top - 5, " 12"},
          {2, top + Trunc(m_scaleY * 120 - 7), "  0"},
          {2, top + Trunc(m_scaleY * 220 - 7), "-10"},
          {2, top + Trunc(m_scaleY * 320 - 7), "-20"},
          {2, top + Trunc(m_scaleY * 420 - 7), "-30"},
          {left + Trunc(m_scaleX * 100) - 8, bottomY, "-20"},
          {left + Trunc(m_scaleX * 200) - 8, bottomY, "-10"},
          {left + Trunc(m_scaleX * 300) - 3, bottomY, "0"},
          {left + Trunc(m_scaleX * 420) - 7, bottomY, "12"}};
}
