#include "controls/fields/core/KeyRing.h"

#include <cstddef>
#include <utility>

KeyRing::KeyRing(IKeyRingHost& host, std::vector<int> order) : m_host(host) {
  SetOrder(std::move(order));
}

void KeyRing::SetOrder(std::vector<int> order) {
  m_order = std::move(order);
  if (!Contains(m_place)) m_place = 0;
}

int KeyRing::IndexOf(int id) const {
  for (std::size_t i = 0; i < m_order.size(); ++i)
    if (m_order[i] == id) return static_cast<int>(i);
  return -1;
}

int KeyRing::From(int keyed, bool keyedHoldsFocus) const {
  return keyedHoldsFocus || m_place == 0 ? keyed : m_place;
}

int KeyRing::After(int from, Way way) const {
  const int n = static_cast<int>(m_order.size());
  const int step = way == Way::kOn ? 1 : n - 1;
  // From outside the ring the walk starts just before the first field (or
  // just after the last), so the end field itself is the first candidate.
  int at = IndexOf(from);
  if (at < 0) at = way == Way::kOn ? n - 1 : 0;
  for (int k = 1; k <= n; ++k) {
    const int candidate = m_order[(at + step * k) % n];
    if (m_host.CanFocus(candidate)) return candidate;
  }
  return 0;
}

int KeyRing::MoveTo(int to, int from, Way way) {
  if (to == 0) return 0;
  // The place moves before the focus does: the field being left commits its
  // value as it loses the focus, and whatever that sets off already sees the
  // ring where the key put it.
  m_place = to;
  m_host.FocusField(to, from, way == Way::kOn);
  return to;
}

int KeyRing::Step(Way way, int keyed, bool keyedHoldsFocus) {
  const int from = From(keyed, keyedHoldsFocus);
  if (!Contains(from)) return 0;
  return MoveTo(After(from, way), from, way);
}

int KeyRing::Enter(Way way) { return MoveTo(After(0, way), 0, way); }

int KeyRing::Jump(int to, int keyed, bool keyedHoldsFocus) {
  if (!m_host.CanFocus(to)) return 0;
  return MoveTo(to, From(keyed, keyedHoldsFocus), Way::kOn);
}
