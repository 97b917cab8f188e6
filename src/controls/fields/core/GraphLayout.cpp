#include "controls/fields/core/GraphLayout.h"

#include <algorithm>

#include "model/Conversions.h"

int GraphLayout::GridFreq(int i) {
  if (i < 0) return 20;
  if (i <= 8) return 20 + 10 * i;
  if (i <= 17) return 200 + 100 * (i - 9);
  if (i <= 26) return 2000 + 1000 * (i - 18);
  return 20000;
}

GRect PlotInside(const GRect& client, int left, int top, int right, int bottom) {
  GRect r{client.left + left, client.top + top, client.right - right, client.bottom - bottom};
  r.right = std::max(r.right, r.left);
  r.bottom = std::max(r.bottom, r.top);
  return r;
}

void GraphLayout::Layout(int width, int height) {
  m_clientRect = {0, 0, std::max(width, 0), std::max(height, 0)};
  m_graphRect = PlotInside(m_clientRect, kLeftMargin, kTopMargin, kRightMargin, kBottomMargin);
  // The wide range is fixed for the run, so the 20 kHz line always exists.
  for (int i = 0; i < kGridLines; ++i) m_gridX[i] = FreqX(GridFreq(i));
}

int GraphLayout::FreqX(double hz) const {
  return kLeftMargin + FreqToSliderPos(hz, m_graphRect.Width());
}

int GraphLayout::LineY(int k, int parts) const {
  if (parts <= 0) return m_graphRect.top;
  return m_graphRect.top + static_cast<int>(static_cast<double>(m_graphRect.Height()) / parts * k);
}

std::vector<AxisLabel> GraphLayout::GainLabels() const {
  static constexpr const char* kInner[7] = {"+9", "+6", "+3", "0dB", "-3", "-6", "-9"};
  const int h = m_graphRect.Height();
  std::vector<AxisLabel> labels;
  labels.push_back({6, m_clientRect.top + 5, "+12"});
  for (int k = 1; k <= 7; ++k) labels.push_back({6, (h / 8) * k + 3, kInner[k - 1]});
  labels.push_back({6, h, "-12"});
  return labels;
}

std::vector<AxisLabel> GraphLayout::FreqLabels() const {
  const int y = m_graphRect.bottom;
  return {{30, y, "20"},
          {FreqX(100) - 10, y, "100"},
          {FreqX(1000) - 8, y, "1K"},
          {FreqX(10000) - 10, y, "10K"},
          {FreqX(20000) - 15, y, "20K"},
          {FreqX(40000) - 15, y, "40K"}};
}

GraphLayout::NumberAlign GraphLayout::BandNumberAlign(const GRect& pointRect, int freq,
                                                      int maxFreq) const {
  if (pointRect.right == m_graphRect.right) return NumberAlign::kLeft;
  if (freq <= 20) return NumberAlign::kRight;
  if (freq >= maxFreq) return NumberAlign::kLeft;
  return NumberAlign::kCentre;
}
