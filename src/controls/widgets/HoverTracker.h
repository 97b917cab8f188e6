// The pointer behaviour the skinned widgets share: whether the pointer is over
// the widget, the hand cursor over it, and the hover-position notice a widget
// sends its parent when the pointer moves to a new point over it.
//
// A widget keeps one tracker as a member, built with the widget as owner, and
// its own event overrides call it and keep the widget's look and signals:
//
//   CMyButton::CMyButton(QWidget* parent) : QAbstractButton(parent), m_tracker(this) {}
//   void CMyButton::enterEvent(QEnterEvent* e) {
//     m_tracker.ApplyCursor();
//     OnMouseMove(e->position().toPoint(), CHoverTracker::KeyFlags(*e));
//     QAbstractButton::enterEvent(e);
//   }
//   void CMyButton::OnMouseMove(QPoint pos, unsigned keyFlags) {
//     if (m_tracker.SetHover(true)) update();           // first move over it
//     if (m_tracker.NoticeDue(pos)) emit hoverPosition(keyFlags, GetDlgCtrlID(this));
//   }
//   void CMyButton::OnMouseLeave() { if (m_tracker.SetHover(false)) update(); }
//
// The tracker never paints and never sends anything itself, so each widget
// still decides what hovering looks like and which notice it sends.
#pragma once

#include <QPoint>
#include <QWidget>

class QSinglePointEvent;

class CHoverTracker {
 public:
  // Turns on mouse tracking of the owner (moves arrive with no button held)
  // and shows the hand cursor over it, or the arrow when handCursor is off.
  explicit CHoverTracker(QWidget* owner, bool handCursor = true);

  // Whether the pointer counts as over the owner.
  bool Hover() const { return m_hover; }
  // Sets the hover state; true when it changed.
  bool SetHover(bool hover);
  // For a widget that keeps receiving moves after the pointer left it: the
  // pointer is at pos (owner coordinates) and hovers while pos lies inside
  // the owner. True when the state changed.
  bool TrackPosition(QPoint pos);

  // The hand while on (and the owner enabled, when FollowEnabled is set),
  // else the arrow; applied at once.
  void SetHandCursor(bool on);
  bool HandCursor() const { return m_handCursor; }
  // With follow on, a disabled owner shows the arrow; ApplyCursor re-checks.
  void SetFollowEnabled(bool follow);
  // Shows the chosen cursor over the owner again: the widget's OnSetCursor.
  void ApplyCursor();

  // The hover-position notice: off until enabled.
  void EnableNotify(bool on) { m_notify = on; }
  bool NotifyEnabled() const { return m_notify; }
  // True once for each new pointer position while the notice is on; the
  // widget then sends its notice. Remembers pos as the last notified.
  bool NoticeDue(QPoint pos);
  // The last notified position, (-1, -1) before the first.
  QPoint LastNotified() const { return m_lastNotified; }
  // Forgets the last notified position, so the next move notifies again.
  void ForgetNotified() { m_lastNotified = QPoint(-1, -1); }

  // Mouse key flags (MK_*) of a mouse or enter event.
  static unsigned KeyFlags(const QSinglePointEvent& e);

 private:
  QWidget* m_owner;  // the widget holding this tracker
  bool m_hover = false;
  bool m_handCursor = true;
  bool m_followEnabled = false;
  bool m_notify = false;
  QPoint m_lastNotified{-1, -1};
};
