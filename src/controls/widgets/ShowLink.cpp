/*
 * Paints one line of status text on a flat face, or the style's check box, or nothing, as
 * PreSubclassWindow chooses from a button style. While blinking, a Qt timer flips a phase bit each
 * period, and every paint asks ShownTextColor for the colour of the current phase.
 */
#include "controls/widgets/ShowLink.h"

#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTimerEvent>

#include "controls/widgets/WinDrawText.h"

CShowLink::CShowLink(QWidget* parent) : QAbstractButton(parent) {}

CShowLink::~CShowLink() = default;

void CShowLink::PreSubclassWindow(unsigned style) {
  // When both low bits are set the kind is 2. BS_AUTORADIOBUTTON (0x9) fails that test, since 0x9
  // & 0x3 is 1, and so gives kind 4.
  if ((style & 0x3) == 0x3)
    m_kind = 2;
  else if ((style & 0x9) == 0x9)
    m_kind = 4;
  else
    m_kind = 0;
  update();
}

void CShowLink::SetText(const QString& text) { setText(text); }

void CShowLink::SetTextId(int id) { SetText(m_text.Set(id)); }

void CShowLink::OnLanguageChanged() {
  if (auto t = m_text.Refresh(text())) SetText(*t);
}

void CShowLink::changeEvent(QEvent* e) {
  if (e->type() == QEvent::LanguageChange) OnLanguageChanged();
  QAbstractButton::changeEvent(e);
}

void CShowLink::StartBlink() {
  m_blinking = 1;
  m_blinkPhase = 0;
  // A restart drops the running timer first, so two timers never toggle the phase together.
  if (m_blinkTimer) killTimer(m_blinkTimer);
  m_blinkTimer = startTimer(kBlinkPeriodMs);
}

void CShowLink::StopBlink() {
  m_blinking = 0;
  m_blinkPhase = 0;
  if (m_blinkTimer) killTimer(m_blinkTimer);
  m_blinkTimer = 0;
  // Repaints at once, so the steady text colour replaces a red phase.
  repaint();
}

COLORREF CShowLink::ShownTextColor() const {
  if (!m_blinking) return m_textColor;
  return m_blinkPhase ? m_blinkOnColor : m_blinkOffColor;
}

void CShowLink::paintEvent(QPaintEvent*) { DrawItem(); }

void CShowLink::DrawItem() {
  if (m_kind == 4) return;
  if (m_kind == 2) {
    QStylePainter sp(this);
    QStyleOptionButton opt;
    opt.initFrom(this);
    opt.text = text();
    sp.drawControl(QStyle::CE_CheckBox, opt);
    return;
  }
  QPainter p(this);
  const QRect r = rect();
  p.fillRect(r, ToQColor(m_faceColor));
  p.setPen(ToQColor(ShownTextColor()));
  if (m_font) p.setFont(*m_font);
  // The text is centred on one line in the face, with kRightMargin pixels kept clear on the right.
  wintext::DrawText(p, r.adjusted(0, 0, -kRightMargin, 0), text(), DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void CShowLink::OnTimer(int id) {
  if (id != kBlinkTimer) return;
  m_blinkPhase = m_blinkPhase ? 0 : 1;
  repaint();
}

void CShowLink::timerEvent(QTimerEvent* e) {
  if (e->timerId() == m_blinkTimer) OnTimer(kBlinkTimer);
  QAbstractButton::timerEvent(e);
}
