/*
 * Implements the tip that shows a clipped cell text in full. Create names the parent whose
 * coordinates Show takes. Show sizes the tip to the padded text and shows it only when the text
 * overruns the title rectangle. The pointer leaving the hover rectangle, a click or a key hides
 * the tip and reposts the event to the parent, or for keys to the parent's parent widget.
 */
#include "presets/grid/TitleTip.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

CTitleTip::CTitleTip() : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFocusPolicy(Qt::NoFocus);
  setMouseTracking(true);
  setBackgroundRole(QPalette::ToolTipBase);
  setAutoFillBackground(true);
}

bool CTitleTip::Create(QWidget* parent) {
  if (!parent) return false;
  m_parent = parent;
  return true;
}

void CTitleTip::Show(const QRect& titleRect, const QString& text, int xOffset, const QRect* hover,
                     const QFont* font) {
  if (!m_parent || titleRect.isEmpty()) return;
  // The hover area is updated even when the tip is not redrawn, so an open tip follows the latest
  // rectangle.
  m_hover = hover ? *hover : titleRect;
  // No tip is shown while one is already visible or while the application has no focused widget.
  if (isVisible() || !QApplication::focusWidget()) return;
  m_text = " " + text + " ";
  setFont(font ? *font : m_parent->font());
  const int width = fontMetrics().horizontalAdvance(m_text);
  QRect display = titleRect;
  display.setLeft(titleRect.left() + xOffset);
  display.setRight(display.left() + width + xOffset);
  // Only a text that does not fit is shown.
  if (display.right() <= titleRect.right() - xOffset) return;
  setGeometry(QRect(m_parent->mapToGlobal(display.topLeft()), display.size()));
  show();
  raise();
}

void CTitleTip::Hide() { hide(); }

void CTitleTip::paintEvent(QPaintEvent*) { OnPaint(); }

void CTitleTip::OnPaint() {
  QPainter p(this);
  p.setPen(palette().color(QPalette::ToolTipText));
  p.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_text);
}

void CTitleTip::mouseMoveEvent(QMouseEvent* e) { OnMouseMove(e->position().toPoint()); }

void CTitleTip::OnMouseMove(const QPoint& pos) {
  if (!m_parent) return;
  const QPoint inParent = m_parent->mapFromGlobal(mapToGlobal(pos));
  if (m_hover.contains(inParent)) return;
  Hide();
  // The move is reposted to the parent in its own coordinates, so the grid sees where the pointer
  // went.
  QCoreApplication::postEvent(m_parent, new QMouseEvent(QEvent::MouseMove, inParent, m_parent->mapToGlobal(inParent),
                                                        Qt::NoButton, QApplication::mouseButtons(),
                                                        QApplication::keyboardModifiers()));
}

void CTitleTip::mousePressEvent(QMouseEvent* e) {
  Hide();
  if (!m_parent) return;
  const QPoint inParent = m_parent->mapFromGlobal(e->globalPosition().toPoint());
  QCoreApplication::postEvent(m_parent, new QMouseEvent(QEvent::MouseButtonPress, inParent, e->globalPosition(),
                                                        e->button(), e->buttons(), e->modifiers()));
}

void CTitleTip::keyPressEvent(QKeyEvent* e) {
  Hide();
  // The grid takes keys on itself, the viewport's parent.
  QWidget* target = m_parent ? (m_parent->parentWidget() ? m_parent->parentWidget() : m_parent.data()) : nullptr;
  if (target)
    QCoreApplication::postEvent(target, new QKeyEvent(e->type(), e->key(), e->modifiers(), e->text(),
                                                      e->isAutoRepeat(), static_cast<ushort>(e->count())));
}
