/*
 * Layout fixes each point's x for a graph size and puts the integer y on the middle line. TakeSum
 * afterwards overwrites only y, so Layout has to come first.
 */
#include "model/ChannelCurve.h"

#include "model/Conversions.h"
#include "model/KTVEQ.h"

void ChannelCurve::Layout(const GRect& rect) {
  m_height = rect.Height();
  m_width = rect.Width();
  for (int i = 0; i < kFreqGridSize; ++i) {
    const double f = g_FreqGrid[i];
    m_points[i] = {FreqToSliderPos(f, m_width) + kGraphLeftMargin, m_height / 2};
    // The fractional x keeps the exact position, while the integer x is truncated.
    m_floatPoints[i].x = static_cast<float>(FreqToSliderPosExact(f, m_width) + kGraphLeftMargin);
  }
}

void ChannelCurve::TakeSum(const CKTVEQ& eq, bool integerY, bool floatY) {
  const auto& curve = eq.GetCurve();
  const auto& floatCurve = eq.GetFloatCurve();
  for (int i = 0; i < kFreqGridSize; ++i) {
    if (integerY) m_points[i].y = curve[i].y;
    if (floatY) m_floatPoints[i].y = floatCurve[i].y;
  }
}
