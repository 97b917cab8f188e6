#include "controls/widgets/HyLink.h"

#include <QDesktopServices>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>

#include "controls/widgets/HandCursor.h"
#include "controls/widgets/WinDrawText.h"

namespace {
CHyLink::Opener& OpenerRef() {
  static CHyLink::Opener opener = [](const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return;
    // Opening fails quietly for a text that names nothing.
    QDesktopServices::openUrl(QUrl::fromUserInput(t));
  };
  return opener;
}
}  // namespace

CHyLink::CHyLink(QWidget* parent) : QLabel(parent) {
  setMouseTracking(true);
  LoadHandCursor(m_handCursor);
  OnSetCursor();
}

CHyLink::~CHyLink() = default;

void CHyLink::SetOpener(Opener opener) { OpenerRef() = std::move(opener); }

void CHyLink::OnSetCursor() {
  if (!m_handCursor) LoadHandCursor(m_handCursor);
  ApplyHandCursor(this, m_handCursor, true);
}

void CHyLink::ResetHover() {
  m_hover = false;
  m_captured = false;
  repaint();
}

void CHyLink::OnMouseMove(QPoint pos) {
  // The label keeps the pointer while it is over it, so the move that leaves
  // still arrives here and turns the text back.
  if (m_hover) {
    if (!rect().contains(pos)) {
      m_hover = false;
      m_captured = false;
    }
    repaint();
  } else if (rect().contains(pos)) {
    m_hover = true;
    repaint();
    m_captured = true;
  }
}

void CHyLink::enterEvent(QEnterEvent* e) {
  OnSetCursor();
  OnMouseMove(e->position().toPoint());
  QLabel::enterEvent(e);
}

void CHyLink::mouseMoveEvent(QMouseEvent* e) {
  QLabel::mouseMoveEvent(e);
  OnMouseMove(e->position().toPoint());
}

void CHyLink::leaveEvent(QEvent* e) {
  OnMouseMove(QPoint(-1, -1));
  QLabel::leaveEvent(e);
}

void CHyLink::paintEvent(QPaintEvent*) { OnPaint(); }

void CHyLink::OnPaint() {
  QPainter p(this);
  const QRect r = rect();
  p.fillRect(r, ToQColor(m_backColor));
  p.setPen(ToQColor(ShownTextColor()));
  p.setFont(font());
  wintext::DrawText(p, r, text(), wintext::FlagsFromStaticStyle(m_style));
}

void CHyLink::OnClicked() {
  m_captured = false;
  repaint();
  emit clicked();
  OpenerRef()(text());
}

void CHyLink::mouseReleaseEvent(QMouseEvent* e) {
  QLabel::mouseReleaseEvent(e);
  if ((m_style & SS_NOTIFY) && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
    OnClicked();
}
