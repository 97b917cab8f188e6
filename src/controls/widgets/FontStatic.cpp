/*
 * Draws a QLabel's text itself, in Arial at m_fontHeight and in ShownTextColor, either
 * word-wrapped or through wintext::DrawText with DT flags taken from the alignment. Setters store
 * state, then repaint or invalidate the parent's area, because the label paints no background
 * unless SetBackground was called. Blinking runs a one-second timer that flips m_blinkPhase, and
 * ShownTextColor turns the phase into red or near-white. Clicks emit clicked only after
 * PreSubclassWindow has added SS_NOTIFY.
 */
#include "controls/widgets/FontStatic.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTimerEvent>

#include "controls/widgets/WinDrawText.h"
#include "res/WinFont.h"

CFontStatic::CFontStatic(QWidget* parent) : QLabel(parent) {}

CFontStatic::~CFontStatic() = default;

void CFontStatic::PreSubclassWindow() { m_style |= SS_NOTIFY; }

// When color equals the current text colour, only the height is stored; alignment and style bytes
// stay as they were.
void CFontStatic::SetFontInfo(const QString&, int height, COLORREF color, unsigned flags) {
  m_fontHeight = height;
  if (color == m_textColor) return;
  m_textColor = color;
  m_centre = m_left = m_right = false;
  // The alignment bits are tested in the order 0x20 centre, 0x80 right, 0x40 left, so the first
  // one set wins; none set leaves all three false.
  if (flags & 0x20)
    m_centre = true;
  else if (flags & 0x80)
    m_right = true;
  else if (flags & 0x40)
    m_left = true;
  if (flags & 0x1) m_styleBytes[0] = 0;
  if (flags & 0x2) m_styleBytes[1] = 1;
  if (flags & 0x4) m_styleBytes[2] = 1;
  if (flags & 0x8) m_styleBytes[3] = 1;
  if (flags & 0x10) m_styleBytes[4] = 1;
  InvalidateArea();
}

void CFontStatic::SetText(const QString& text) {
  setText(text);
  InvalidateArea();
}

void CFontStatic::SetTextId(int id) { SetText(m_text.Set(id)); }

void CFontStatic::SetText(const TextRef& text) { SetText(m_text.Set(text)); }

void CFontStatic::OnLanguageChanged() {
  // Reapplies the text only when m_text.Refresh hands one back.
  if (auto t = m_text.Refresh(text())) SetText(*t);
}

void CFontStatic::changeEvent(QEvent* e) {
  if (e->type() == QEvent::LanguageChange) OnLanguageChanged();
  QLabel::changeEvent(e);
}

void CFontStatic::SetTextColor(COLORREF color) {
  m_textColor = color;
  repaint();
  InvalidateArea();
}

void CFontStatic::SetBackground(COLORREF color) {
  m_backColor = color;
  m_fillBackground = true;
  repaint();
}

void CFontStatic::SetFontHeight(int height) {
  m_fontHeight = height;
  InvalidateArea();
}

void CFontStatic::SetNumberFormat(int offset, const QString& unit) {
  m_numberOffset = offset;
  m_unit = unit;
}

void CFontStatic::SetNumber(int value) {
  // Subtracts in long long, so extreme values cannot overflow; a value of 25 with offset 10 and
  // unit "s" shows "15s".
  SetText(QString::number(static_cast<long long>(value) - m_numberOffset) + m_unit);
}

void CFontStatic::StartBlink() {
  m_blinking = true;
  m_blinkPhase = false;
  // Killing the old timer first keeps a single blink timer when StartBlink is called again.
  if (m_blinkTimer) killTimer(m_blinkTimer);
  m_blinkTimer = startTimer(1000);
}

void CFontStatic::StopBlink() {
  m_blinking = false;
  m_blinkPhase = false;
  if (m_blinkTimer) killTimer(m_blinkTimer);
  m_blinkTimer = 0;
  repaint();
}

void CFontStatic::InvalidateArea() { InvalidateParentArea(this); }

COLORREF CFontStatic::ShownTextColor() const {
  if (!m_blinking) return m_textColor;
  // Phase false, the state right after StartBlink, shows red.
  return m_blinkPhase ? RGB(250, 250, 250) : RGB(255, 0, 0);
}

unsigned CFontStatic::DrawFlags() const {
  const unsigned base = DT_VCENTER | DT_SINGLELINE | DT_NOCLIP;
  // Left wins over right; with neither set the text is centred, even when m_centre is false.
  if (m_left) return DT_LEFT | base;
  if (m_right) return DT_RIGHT | base;
  return DT_CENTER | base;
}

void CFontStatic::paintEvent(QPaintEvent*) { OnPaint(); }

void CFontStatic::OnPaint() {
  QPainter p(this);
  Draw(p);
}

void CFontStatic::Draw(QPainter& p) {
  const QRect r = rect();
  if (m_fillBackground) p.fillRect(r, ToQColor(m_backColor));
  p.setFont(winfont::Arial(m_fontHeight, 400));
  p.setPen(ToQColor(ShownTextColor()));
  if (m_multiLine) {
    int h = Qt::AlignHCenter;
    if (m_left)
      h = Qt::AlignLeft;
    else if (m_right)
      h = Qt::AlignRight;
    p.drawText(r, h | Qt::AlignVCenter | Qt::TextWordWrap, text());
    return;
  }
  wintext::DrawText(p, r, text(), DrawFlags());
}

void CFontStatic::OnTimer(int id) {
  if (id != kBlinkTimer) return;
  m_blinkPhase = !m_blinkPhase;
  repaint();
}

void CFontStatic::timerEvent(QTimerEvent* e) {
  // Maps the Qt timer id to kBlinkTimer, the only id OnTimer acts on.
  if (e->timerId() == m_blinkTimer)
    OnTimer(kBlinkTimer);
  else
    QLabel::timerEvent(e);
}

void CFontStatic::mouseReleaseEvent(QMouseEvent* e) {
  // A click counts only for a left-button release inside the label.
  if ((m_style & SS_NOTIFY) && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
    emit clicked();
  QLabel::mouseReleaseEvent(e);
}
