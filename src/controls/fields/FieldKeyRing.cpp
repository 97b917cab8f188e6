#include "controls/fields/FieldKeyRing.h"

#include <QWidget>

FieldKeyRing::FieldKeyRing(Lookup lookup, std::vector<int> order)
    : m_lookup(std::move(lookup)), m_ring(*this, std::move(order)) {}

bool FieldKeyRing::HoldsFocus(const QWidget* field) {
  // The window's focus child, not the application's focus widget: a window
  // that is not active still keeps the field its keys go to.
  return !field || field->window()->focusWidget() == field;
}

int FieldKeyRing::Step(KeyRing::Way way, int keyed, const QWidget* field) {
  return m_ring.Step(way, keyed, HoldsFocus(field));
}

int FieldKeyRing::Jump(int to, int keyed, const QWidget* field) {
  return m_ring.Jump(to, keyed, HoldsFocus(field));
}

int FieldKeyRing::From(int keyed, const QWidget* field) const {
  return m_ring.From(keyed, HoldsFocus(field));
}

bool FieldKeyRing::CanFocus(int id) const {
  if (m_reachable) return m_reachable(id);
  const QWidget* w = m_lookup(id);
  return w && w->isVisible() && w->isEnabled();
}

void FieldKeyRing::FocusField(int id, int from, bool forward) {
  QWidget* w = m_lookup(id);
  if (!w) return;
  if (m_before) m_before(id, from, forward);
  w->setFocus(Qt::TabFocusReason);
  if (m_after) m_after(id, from, forward);
}
