/*
 * Paints a label as a link whose text colour follows the hover state held in its tracker. When a
 * notify-styled label gets a left release inside it, its text is opened through one opener that
 * every instance shares. Enter, move and leave all go through OnMouseMove, which repaints on hover
 * changes and sets or clears the capture flag.
 */
#include "controls/widgets/HyLink.h"

#include <QDesktopServices>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>

#include "controls/widgets/WinDrawText.h"

namespace {
CHyLink::Opener DefaultOpener() {
  return [](const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return;
    // Opening fails quietly for a text that names nothing.
    QDesktopServices::openUrl(QUrl::fromUserInput(t));
  };
}

CHyLink::Opener& OpenerRef() {
  // A function-local static, so every link shares this one opener, built on first use.
  static CHyLink::Opener opener = DefaultOpener();
  return opener;
}
}  // namespace

CHyLink::CHyLink(QWidget* parent) : QLabel(parent) {}

CHyLink::~CHyLink() = default;

// An empty function is replaced by the default, so OpenerRef never holds an empty std::function.
void CHyLink::SetOpener(Opener opener) { OpenerRef() = opener ? std::move(opener) : DefaultOpener(); }

void CHyLink::OnSetCursor() { m_tracker.ApplyCursor(); }

void CHyLink::ResetHover() {
  m_tracker.SetHover(false);
  m_captured = false;
  repaint();
}

void CHyLink::SetTextId(int id) {
  setText(m_linkText.Set(id));
  update();
}

void CHyLink::OnLanguageChanged() {
  // Refresh yields a value only when a new text applies; otherwise the current text stays.
  if (auto t = m_linkText.Refresh(text())) setText(*t);
  update();
}

void CHyLink::changeEvent(QEvent* e) {
  if (e->type() == QEvent::LanguageChange) OnLanguageChanged();
  QLabel::changeEvent(e);
}

void CHyLink::OnMouseMove(QPoint pos) {
  // The label keeps the pointer while it is over it, so the move that leaves
  // still arrives here and turns the text back.
  const bool wasHover = GetHover();
  m_tracker.TrackPosition(pos);
  // While hovered, every move repaints, and only the move that leaves clears the capture flag.
  if (wasHover) {
    if (!GetHover()) m_captured = false;
    repaint();
  } else if (GetHover()) {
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
  // (-1, -1) lies outside the widget's rect, so leaving ends the hover.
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
  // The clicked signal goes out before the opener runs.
  OpenerRef()(text());
}

void CHyLink::mouseReleaseEvent(QMouseEvent* e) {
  QLabel::mouseReleaseEvent(e);
  if ((m_style & SS_NOTIFY) && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
    OnClicked();
}
