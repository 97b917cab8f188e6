/*
 * Paints a label whose face, text colour and text all follow m_state, where any nonzero value
 * counts as on. Once the notify style is set, a left release inside the label emits clicked. Texts
 * can come from the string table and are refreshed on a language change. Every setter except
 * SetTextMode repaints at once.
 */
#include "controls/widgets/MuteStatic.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>

#include "controls/widgets/WinDrawText.h"
#include "res/WinFont.h"

CMuteStatic::CMuteStatic(QWidget* parent) : QLabel(parent) {}

CMuteStatic::~CMuteStatic() = default;

// Without this call m_style stays 0, and releases emit nothing.
void CMuteStatic::PreSubclassWindow() { m_style |= SS_NOTIFY; }

void CMuteStatic::SetTextColors(COLORREF on, COLORREF off) {
  m_onTextColor = on;
  m_offTextColor = off;
  RedrawNow();
}

void CMuteStatic::SetFaceColors(COLORREF on, COLORREF off) {
  m_onFace = on;
  m_offFace = off;
  RedrawNow();
}

void CMuteStatic::SetTexts(const QString& on, const QString& off) {
  m_onText = on;
  m_offText = off;
  RedrawNow();
}

void CMuteStatic::SetTextIds(int on, int off) {
  m_onText = m_onTableText.Set(on);
  // Each side keeps its own table record, so both texts follow a language change.
  m_offText = m_offTableText.Set(off);
  RedrawNow();
}

void CMuteStatic::OnLanguageChanged() {
  if (auto t = m_onTableText.Refresh(m_onText)) m_onText = *t;
  if (auto t = m_offTableText.Refresh(m_offText)) m_offText = *t;
  // update rather than repaint, so a language change waits for the next paint.
  update();
}

void CMuteStatic::changeEvent(QEvent* e) {
  if (e->type() == QEvent::LanguageChange) OnLanguageChanged();
  QLabel::changeEvent(e);
}

void CMuteStatic::SetState(int state) {
  m_state = state;
  RedrawNow();
}

void CMuteStatic::SetFontSize(int height, int weight) {
  m_fontHeight = height;
  m_fontWeight = weight;
  RedrawNow();
}

void CMuteStatic::SetTextMode(int) {
  // The argument is ignored, and nothing repaints until the next paint.
  m_onText = QStringLiteral("On");
  m_offText = QStringLiteral("OFF");
}

void CMuteStatic::OnSetCursor() { m_tracker.ApplyCursor(); }

void CMuteStatic::paintEvent(QPaintEvent*) { OnPaint(); }

void CMuteStatic::OnPaint() {
  QPainter p(this);
  const QRect r = rect();
  p.fillRect(r, ToQColor(ShownFaceColor()));
  p.setFont(winfont::Arial(m_fontHeight, m_fontWeight));
  p.setPen(ToQColor(ShownTextColor()));
  wintext::DrawText(p, r, ShownText(), DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP);
}

void CMuteStatic::enterEvent(QEnterEvent* e) {
  OnSetCursor();
  QLabel::enterEvent(e);
}

void CMuteStatic::mouseReleaseEvent(QMouseEvent* e) {
  QLabel::mouseReleaseEvent(e);
  // A press inside that is released outside sends nothing.
  if ((m_style & SS_NOTIFY) && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
    emit clicked();
}
