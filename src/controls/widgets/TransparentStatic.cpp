/*
 * A label that paints only its text, in its own colour and with flags from its static style, over
 * the parent's background. Text set off the UI thread is queued over to it. A repeated text is
 * skipped, and each new one first repaints the parent's area under the label.
 */
#include "controls/widgets/TransparentStatic.h"

#include <QEvent>
#include <QPainter>
#include <QPointer>
#include <QThread>

#include "controls/widgets/WinDrawText.h"

CTransparentStatic::CTransparentStatic(QWidget* parent) : QLabel(parent) {
  setAutoFillBackground(false);
  setAttribute(Qt::WA_NoSystemBackground);
}

CTransparentStatic::~CTransparentStatic() = default;

void CTransparentStatic::SetText(const QString& text) {
  if (QThread::currentThread() != thread()) {
    // Status lines are written by the firmware worker: widgets belong to the
    // UI thread, so the text travels there.
    QPointer<CTransparentStatic> self(this);
    QMetaObject::invokeMethod(
        this, [self, text] { if (self) self->SetText(text); }, Qt::QueuedConnection);
    return;
  }
  // The text is compared with the last one SetText stored, so an equal text causes no repaint.
  if (text == m_storedText) return;
  m_storedText = text;
  SetWindowText(text);
}

void CTransparentStatic::SetTextId(int id) { SetText(m_text.Set(id)); }

void CTransparentStatic::OnLanguageChanged() {
  if (auto t = m_text.Refresh(text())) SetText(*t);
}

void CTransparentStatic::changeEvent(QEvent* e) {
  if (e->type() == QEvent::LanguageChange) OnLanguageChanged();
  QLabel::changeEvent(e);
}

void CTransparentStatic::SetWindowText(const QString& text) {
  ++m_windowTextSets;
  setText(text);
  InvalidateParentArea(this);
}

void CTransparentStatic::SetTextColor(COLORREF color) {
  m_textColor = color;
  update();
}

void CTransparentStatic::paintEvent(QPaintEvent*) { OnPaint(); }

void CTransparentStatic::OnPaint() {
  QPainter p(this);
  p.setFont(font());
  p.setPen(ToQColor(m_textColor));
  wintext::DrawText(p, rect(), text(), wintext::FlagsFromStaticStyle(m_style));
}
