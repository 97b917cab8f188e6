/*
 * Works out the graph's geometry from a client size. Layout must run first, because FreqX, LineY,
 * the labels and the placement helpers all read the plot rectangle it sets. Band numbers that meet
 * are merged into stacks with a union-find. A displaced readout is placed by trying candidate
 * edges for the spot with least cover nearest the preferred one.
 */
#include "controls/fields/core/GraphLayout.h"

#include <algorithm>

#include "model/Conversions.h"

// Nine steps per decade: i 0..8 gives 20..100 Hz, 9..17 gives 200..1000, 18..26 gives 2000..10000,
// and 27 gives 20000. An i outside that range gets the nearer end.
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

bool Overlaps(const GRect& a, const GRect& b) {
  if (a.Width() <= 0 || a.Height() <= 0 || b.Width() <= 0 || b.Height() <= 0) return false;
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

void GraphLayout::Layout(int width, int height) {
  m_clientRect = {0, 0, std::max(width, 0), std::max(height, 0)};
  m_graphRect = PlotInside(m_clientRect, kLeftMargin, kTopMargin, kRightMargin, kBottomMargin);
  // The wide range is fixed for the run, so the 20 kHz line always exists.
  for (int i = 0; i < kGridLines; ++i) m_gridX[i] = FreqX(GridFreq(i));
}

int GraphLayout::FreqX(double hz) const {
  // FreqToSliderPos gives an offset inside the plot's width. The client starts at 0, so adding the
  // left margin measures it from the plot's left edge.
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
  // The right-edge test comes first, so a handle pinned there is aligned left even at 20 Hz.
  if (pointRect.right == m_graphRect.right) return NumberAlign::kLeft;
  if (freq <= 20) return NumberAlign::kRight;
  if (freq >= maxFreq) return NumberAlign::kLeft;
  return NumberAlign::kCentre;
}

std::vector<GRect> GraphLayout::StackNumbers(const std::vector<GRect>& own) {
  // Numbers that meet, directly or through others between them, form one
  // stack, on the place of its lowest band: a stack put beside another that
  // it meets would only move the collision.
  std::vector<size_t> stack(own.size());
  for (size_t i = 0; i < own.size(); ++i) stack[i] = i;
  auto root = [&stack](size_t i) {
    while (stack[i] != i) i = stack[i] = stack[stack[i]];
    return i;
  };
  for (size_t i = 0; i < own.size(); ++i) {
    // Boxes less than kNumberGap apart meet too: their digits' ink, smoothed
    // and placed to the fraction of a pixel, can touch between them, and
    // digits that close read as one number.
    const GRect& box = own[i];
    const GRect reach{box.left - kNumberGap, box.top, box.right + kNumberGap, box.bottom};
    for (size_t k = 0; k < i; ++k) {
      if (!Overlaps(reach, own[k])) continue;
      const size_t a = root(i), b = root(k);
      // The larger root is hung under the smaller, so each stack's root is its lowest index, which
      // is the band whose box the whole stack is centred on.
      stack[std::max(a, b)] = std::min(a, b);
    }
  }
  std::vector<GRect> placed;
  placed.reserve(own.size());
  for (size_t i = 0; i < own.size(); ++i) {
    const GRect& box = own[i];
    const GRect& lowest = own[root(i)];
    const int w = box.Width(), h = box.Height();
    // Each box is centred on the root's box using its own size, so numbers of different widths,
    // such as 9 and 10, share one centre.
    const int left = lowest.left + (lowest.Width() - w) / 2;
    const int top = lowest.top + (lowest.Height() - h) / 2;
    placed.push_back({left, top, left + w, top + h});
  }
  return placed;
}

GRect GraphLayout::KeepInPlot(const GRect& box, const GRect& ink) const {
  int dx = 0;
  if (ink.right > m_graphRect.right) dx = m_graphRect.right - ink.right;
  // This test runs second, so it wins: ink wider than the plot is moved until its left edge meets
  // the plot's left edge, even if its right edge stays outside.
  if (ink.left + dx < m_graphRect.left) dx = m_graphRect.left - ink.left;
  return {box.left + dx, box.top, box.right + dx, box.bottom};
}

namespace {

// The pixels a and b share.
long long SharedArea(const GRect& a, const GRect& b) {
  const long long w = std::min(a.right, b.right) - std::max(a.left, b.left);
  const long long h = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
  // A width or height of zero or less means the boxes are apart or only touch. The product is
  // taken in long long.
  return w > 0 && h > 0 ? w * h : 0;
}

GRect Grown(const GRect& r, int by) {
  return {r.left - by, r.top - by, r.right + by, r.bottom + by};
}

}  // namespace

GRect GraphLayout::PlaceReadout(const GRect& preferred, const std::vector<GRect>& taken) const {
  const int w = preferred.Width(), h = preferred.Height();
  // Inside the plot's frame.
  const int minX = m_graphRect.left + 1, maxX = m_graphRect.right - 1 - w;
  const int minY = m_graphRect.top + 1, maxY = m_graphRect.bottom - 1 - h;
  if (w <= 0 || h <= 0 || maxX < minX || maxY < minY) return preferred;
  auto cover = [&](const GRect& c) {
    long long shared = 0;
    // Each candidate is grown by kReadoutGap before the test, so a box closer than the gap counts
    // as cover without touching.
    for (const GRect& r : taken) shared += SharedArea(Grown(c, kReadoutGap), r);
    return shared;
  };
  const int startX = std::clamp(preferred.left, minX, maxX);
  const int startY = std::clamp(preferred.top, minY, maxY);
  const GRect start{startX, startY, startX + w, startY + h};
  if (cover(start) == 0) return start;
  // The nearest free place lies against a taken box or the plot's frame on
  // each axis, so those edges are the only places to try.
  std::vector<int> xs{startX, minX, maxX}, ys{startY, minY, maxY};
  for (const GRect& r : taken) {
    xs.push_back(r.right + kReadoutGap);
    xs.push_back(r.left - kReadoutGap - w);
    ys.push_back(r.bottom + kReadoutGap);
    ys.push_back(r.top - kReadoutGap - h);
  }
  GRect best = start;
  long long bestCover = cover(start);
  long long bestDistance = 0;
  for (int x : xs) {
    if (x < minX || x > maxX) continue;
    for (int y : ys) {
      if (y < minY || y > maxY) continue;
      const GRect c{x, y, x + w, y + h};
      const long long shared = cover(c);
      const long long dx = x - startX, dy = y - startY;
      const long long distance = dx * dx + dy * dy;
      // Less cover wins first, then the shorter squared distance from start. Start has distance 0,
      // so only a candidate with strictly less cover can replace it; among the later ties, the
      // closer one wins.
      if (shared < bestCover || (shared == bestCover && distance < bestDistance)) {
        best = c;
        bestCover = shared;
        bestDistance = distance;
      }
    }
  }
  return best;
}
