#include "platform/EventGroup.h"

#include <chrono>

EventGroup::EventGroup(int count) : m_set(count > 0 ? count : 0, false) {}

void EventGroup::Set(int index) {
  {
    std::lock_guard lock(m_mutex);
    if (index < 0 || index >= Count()) return;
    m_set[index] = true;
  }
  m_changed.notify_all();
}

void EventGroup::Reset(int index) {
  std::lock_guard lock(m_mutex);
  if (index < 0 || index >= Count()) return;
  m_set[index] = false;
}

void EventGroup::ResetAll() {
  std::lock_guard lock(m_mutex);
  for (size_t i = 0; i < m_set.size(); ++i) m_set[i] = false;
}

bool EventGroup::IsSet(int index) const {
  std::lock_guard lock(m_mutex);
  return index >= 0 && index < Count() && m_set[index];
}

int EventGroup::LowestSetLocked() const {
  for (int i = 0; i < Count(); ++i)
    if (m_set[i]) return i;
  return kTimeout;
}

int EventGroup::WaitAny(int timeoutMs) {
  std::unique_lock lock(m_mutex);
  auto ready = [this] { return LowestSetLocked() != kTimeout; };
  if (timeoutMs < 0) {
    m_changed.wait(lock, ready);
  } else {
    m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), ready);
  }
  return LowestSetLocked();
}

int EventGroup::WaitAnyUntil(unsigned mask, std::chrono::steady_clock::time_point deadline) {
  std::unique_lock lock(m_mutex);
  const auto lowest = [this, mask] {
    for (int i = 0; i < Count() && i < 32; ++i)
      if ((mask & (1u << i)) && m_set[i]) return i;
    return kTimeout;
  };
  m_changed.wait_until(lock, deadline, [&] { return lowest() != kTimeout; });
  return lowest();
}

bool EventGroup::Wait(int index, int timeoutMs) {
  std::unique_lock lock(m_mutex);
  if (index < 0 || index >= Count()) return false;
  auto ready = [this, index] { return static_cast<bool>(m_set[index]); };
  if (timeoutMs < 0) {
    m_changed.wait(lock, ready);
    return true;
  }
  return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), ready);
}
