/*
 * Turns a packed level byte into lit lamp segments. The low nibble lights that many of the first
 * nine segments, and bits 0x40, 0x20 and 0x10 light segments 9, 10 and 11. SetLevel repaints only
 * when a segment changed, and Layout must run before the segments have a size.
 */
#include "controls/widgets/SLamp.h"

#include <QPainter>

CSLamp::CSLamp(QWidget* parent) : QWidget(parent) {
  m_requested.fill(1);
  m_shown.fill(1);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

CSLamp::~CSLamp() = default;

QColor CSLamp::LitColor(int segment) {
  if (segment <= 8) return QColor(0, 200, 51);
  if (segment == 9) return QColor(255, 204, 74);
  if (segment == 10) return QColor(255, 127, 39);
  return QColor(237, 0, 0);
}
QColor CSLamp::UnlitColor() { return QColor(102, 102, 102); }
QColor CSLamp::BackgroundColor() { return QColor(127, 127, 127); }

void CSLamp::Layout() {
  m_clientRect = rect();
  // A 130-pixel-wide lamp gives 10-pixel segments.
  m_segmentSize = QSize(m_clientRect.width() / 13, m_clientRect.height());
  m_segmentRect = QRect(m_clientRect.topLeft(), m_segmentSize);
}

void CSLamp::SetLevel(uint8_t level) {
  const int n = level & 0x0F;
  // A nibble of 10 to 15 leaves the first nine segments as they were.
  if (n <= 9)
    for (int i = 0; i < 9; ++i) m_requested[static_cast<size_t>(i)] = i < n ? 1 : 0;
  m_requested[9] = (level & 0x40) ? 1 : 0;
  m_requested[10] = (level & 0x20) ? 1 : 0;
  m_requested[11] = (level & 0x10) ? 1 : 0;
  for (size_t i = 0; i < kSegments; ++i) {
    if (m_requested[i] != m_shown[i]) {
      m_shown[i] = m_requested[i];
      m_changed = 1;
    }
  }
  if (m_changed) {
    DrawSegments();
    m_changed = 0;
  }
}

void CSLamp::Clear() {
  m_requested.fill(0);
  m_shown.fill(0);
  m_changed = 1;
  DrawSegments();
}

QRect CSLamp::SegmentRect(int segment) const {
  // Segments are one pixel apart, so segment 2 of 10-pixel segments starts at x 22.
  const int step = m_segmentSize.width() + 1;
  QRect r = m_segmentRect.translated(step * segment, 0);
  r.setTop(r.top() + 1);
  return r;
}

// Draws at once, so a level shows before the handler that set it returns.
void CSLamp::DrawSegments() { repaint(); }

void CSLamp::paintEvent(QPaintEvent*) { OnPaint(); }

void CSLamp::OnPaint() {
  ++m_drawCount;
  QPainter p(this);
  // Before Layout runs, the stored rect is invalid, so the whole widget is filled.
  p.fillRect(m_clientRect.isValid() ? m_clientRect : rect(), BackgroundColor());
  for (int i = 0; i < kSegments; ++i)
    p.fillRect(SegmentRect(i), m_requested[static_cast<size_t>(i)] ? LitColor(i) : UnlitColor());
}
