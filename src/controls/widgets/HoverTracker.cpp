/*
 * Keeps one owner widget's hover state, cursor choice and last notified pointer position. The
 * setters report whether anything changed, and the owning widget uses that to decide when to
 * repaint or signal.
 */
#include "controls/widgets/HoverTracker.h"

#include <QSinglePointEvent>

#include "controls/widgets/WinDefs.h"

CHoverTracker::CHoverTracker(QWidget* owner, bool handCursor) : m_owner(owner), m_handCursor(handCursor) {
  if (m_owner) m_owner->setMouseTracking(true);
  ApplyCursor();
}

bool CHoverTracker::SetHover(bool hover) {
  // Returning false on a repeat lets callers repaint only on a real transition.
  if (m_hover == hover) return false;
  m_hover = hover;
  return true;
}

bool CHoverTracker::TrackPosition(QPoint pos) {
  return SetHover(m_owner && m_owner->rect().contains(pos));
}

void CHoverTracker::SetHandCursor(bool on) {
  m_handCursor = on;
  ApplyCursor();
}

void CHoverTracker::SetFollowEnabled(bool follow) {
  m_followEnabled = follow;
  ApplyCursor();
}

void CHoverTracker::ApplyCursor() {
  if (!m_owner) return;
  // With the hand on, follow on and the owner disabled, this gives the arrow; with follow off, the
  // enabled state is ignored.
  const bool hand = m_handCursor && (!m_followEnabled || m_owner->isEnabled());
  m_owner->setCursor(hand ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

bool CHoverTracker::NoticeDue(QPoint pos) {
  if (!m_notify || pos == m_lastNotified) return false;
  m_lastNotified = pos;
  return true;
}

unsigned CHoverTracker::KeyFlags(const QSinglePointEvent& e) { return MouseKeyFlags(e.buttons(), e.modifiers()); }
