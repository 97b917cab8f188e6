/*
 * Progress bar that paints from its own m_lower, m_upper and m_pos; QProgressBar's value only
 * mirrors the position. OnPaint clears the area when nothing is filled. Otherwise DrawGradient
 * lays colour bands from m_startColor toward m_endColor up to FillLength pixels, fills the rest
 * with the background, and PercentText may be drawn on top. SetPos stores the position at once,
 * but moves QProgressBar's value and repaints through a queued call.
 */
#include "controls/widgets/GradientProgressCtrl.h"

#include <QPainter>
#include <algorithm>
#include <cstdlib>

#include "controls/widgets/MyMemDC.h"
#include "controls/widgets/WinDrawText.h"
#include "res/SkinPainter.h"

namespace {
// Converts exclusive left, top, right and bottom edges to a QRect.
QRect FromLTRB(int l, int t, int r, int b) { return QRect(l, t, r - l, b - t); }
int R(COLORREF c) { return c & 0xFF; }
int G(COLORREF c) { return (c >> 8) & 0xFF; }
int B(COLORREF c) { return (c >> 16) & 0xFF; }
}  // namespace

CGradientProgressCtrl::CGradientProgressCtrl(QWidget* parent) : QProgressBar(parent) {
  const QColor face = CSkinPainter::SystemFaceColor();
  m_backColor = RGB(face.red(), face.green(), face.blue());
  // The percent text is drawn by OnPaint, not by the style.
  setTextVisible(false);
  QProgressBar::setRange(m_lower, m_upper);
}

CGradientProgressCtrl::~CGradientProgressCtrl() = default;

void CGradientProgressCtrl::SetRange(int lower, int upper) {
  m_lower = lower;
  m_upper = upper;
  // Resetting the position to lower leaves the bar empty until SetPos is called.
  m_pos = lower;
  // QProgressBar needs min no greater than max; the bar's own bounds keep the order they were
  // given in.
  QProgressBar::setRange(std::min(lower, upper), std::max(lower, upper));
  update();
}

void CGradientProgressCtrl::SetPos(int pos) {
  // Only the upper bound is enforced; a position at or below lower paints as empty.
  if (pos > m_upper) pos = m_upper;
  m_pos = pos;
  // Painted once the handler that moved it returns.
  QMetaObject::invokeMethod(
      this,
      [this, pos] {
        setValue(std::clamp(pos, minimum(), maximum()));
        update();
      },
      Qt::QueuedConnection);
}

void CGradientProgressCtrl::SetStep(int step) { m_step = step; }

void CGradientProgressCtrl::StepIt() {
  // No clamp here; once m_pos passes m_upper, OnPaint treats the bar as empty.
  m_pos += m_step;
  update();
}

void CGradientProgressCtrl::SetBkColor(COLORREF color) {
  m_backColor = color;
  update();
}

void CGradientProgressCtrl::SetShowPercent(bool on) {
  m_showPercent = on;
  update();
}

int CGradientProgressCtrl::FillLength(int extent) const {
  if (m_lower >= m_pos || m_pos > m_upper) return 0;
  // Measured from the lower bound, so a bar whose range does not start at 0
  // still fills in proportion; upper > lower here, so nothing divides by 0.
  const float length = static_cast<float>(static_cast<double>(m_pos - m_lower) /
                                          (static_cast<double>(m_upper) - m_lower) * extent);
  // Example: range 0..200, position 50 and extent 100 give 25 pixels.
  return static_cast<int>(length);
}

QString CGradientProgressCtrl::PercentText() const {
  if (m_lower >= m_pos || m_pos > m_upper) return {};
  const double p = static_cast<double>(m_pos - m_lower) * 100.0 / (static_cast<double>(m_upper) - m_lower);
  // At the upper bound the text has no decimals ("100 %"); position 50 of 0..200 gives "25.00 %".
  if (m_pos == m_upper) return QString::asprintf("%3.0f %%", p);
  return QString::asprintf("%3.2f %%", p);
}

void CGradientProgressCtrl::paintEvent(QPaintEvent*) { OnPaint(); }

void CGradientProgressCtrl::OnPaint() {
  QPainter p(this);
  const QRect r = rect();
  if (m_lower >= m_pos || m_pos > m_upper) {
    // Enlarged by two pixels on each side, so the whole area is covered.
    p.fillRect(r.adjusted(-2, -2, 2, 2), ToQColor(m_backColor));
    return;
  }
  const bool vertical = orientation() == Qt::Vertical;
  const int extent = vertical ? r.height() : r.width();
  DrawGradient(p, r, FillLength(extent));
  if (m_showPercent) {
    p.setPen(ToQColor(m_textColor));
    wintext::DrawText(p, r, PercentText(), DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
}

void CGradientProgressCtrl::DrawGradient(QPainter& target, const QRect& r, int length) {
  CMyMemDC dc(&target);
  const bool vertical = orientation() == Qt::Vertical;
  const int extent = vertical ? r.height() : r.width();
  const int dR = R(m_endColor) - R(m_startColor);
  const int dG = G(m_endColor) - G(m_startColor);
  const int dB = B(m_endColor) - B(m_startColor);
  // Equal start and end colours still make one band.
  const int n = std::max({std::abs(dR), std::abs(dG), std::abs(dB), 1});
  // n is the largest channel difference, so each band moves each channel by at most one step; red
  // to blue gives 255 bands, each extent/255 wide.
  const float s = static_cast<float>(extent) / n;
  const float fR = static_cast<float>(dR) / n, fG = static_cast<float>(dG) / n,
              fB = static_cast<float>(dB) / n;
  const QColor back = ToQColor(m_backColor);
  for (int i = 0; i < n; ++i) {
    const int a = static_cast<int>(i * s);
    const int b = static_cast<int>((i + 1) * s);
    // Bands reach one pixel past the cross size, so the cross edge is covered too.
    const QRect band = vertical ? FromLTRB(0, a, r.width() + 1, b) : FromLTRB(a, 0, b, r.height() + 1);
    // The & 0xFF keeps each channel within 0..255.
    const QColor c(static_cast<int>(R(m_startColor) + i * fR) & 0xFF,
                   static_cast<int>(G(m_startColor) + i * fG) & 0xFF,
                   static_cast<int>(B(m_startColor) + i * fB) & 0xFF);
    dc.fillRect(band, c);
    // The band that crosses length is drawn whole, so the fill ends on a band edge; with extent
    // 255 and length 100, band 100 ends at 101 and the background starts there.
    if (b > length) {
      const QRect rest = vertical ? FromLTRB(0, b, r.width() + 1, extent + 1)
                                  : FromLTRB(b, 0, extent + 1, r.height() + 1);
      dc.fillRect(rest, back);
      return;
    }
  }
  // Bands end short of the far edge by rounding: cover the remainder.
  const int last = static_cast<int>(n * s);
  if (last < extent)
    dc.fillRect(vertical ? FromLTRB(0, last, r.width() + 1, extent + 1)
                         : FromLTRB(last, 0, extent + 1, r.height() + 1),
                back);
}
