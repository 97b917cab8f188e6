// A fixed set of manual-reset events and a wait on all of them at once. The
// link worker sleeps on one of these (quit, suspend, firmware, data); the UI
// thread sets and resets the events.
//
// The events are the bits of one word, slept on with the kernel's futex: a
// timed wait that runs out costs one sleep and no more system calls, which
// matters to the idle link, whose every poll is such a wait. (A mutex and
// condition variable cost a second call per wait: the mutex taken back on
// waking is marked contended, so its unlock always calls the kernel.) A Set
// wakes only the waiters that wait for that event.
//
// Threads: every member may be called from any thread at the same time. A
// Set happens before the wait it ends returns (the word is read and written
// with acquire and release order).
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

class EventGroup {
 public:
  // What WaitAny returns when the time-out passed with no event set.
  static constexpr int kTimeout = -1;
  // The events share one 32-bit word.
  static constexpr int kMaxEvents = 32;

  // `count` events (at most kMaxEvents), none set.
  explicit EventGroup(int count);
  EventGroup(const EventGroup&) = delete;
  EventGroup& operator=(const EventGroup&) = delete;

  int Count() const { return m_count; }

  // An event stays set until Reset, waking every waiter meanwhile. Indices
  // outside 0..Count()-1 are ignored (IsSet answers false). Set and IsSet
  // are sequentially consistent.
  void Set(int index);
  void Reset(int index);
  void ResetAll();
  bool IsSet(int index) const;

  // Waits until at least one event is set and returns the lowest set index,
  // or kTimeout after timeoutMs (a negative time-out waits for ever). Does
  // not reset the event it reports.
  int WaitAny(int timeoutMs);
  // Until one of the events in `mask` (bit i: event i) is set, or the
  // deadline: the lowest set index of the mask, or kTimeout.
  int WaitAnyUntil(unsigned mask, std::chrono::steady_clock::time_point deadline);
  // The same for one event: true when it is set.
  bool Wait(int index, int timeoutMs);

 private:
  using Deadline = std::chrono::steady_clock::time_point;
  // The lowest set event of `mask`, waiting for one until `deadline` (none:
  // for ever).
  int WaitMask(uint32_t mask, const Deadline* deadline);
  uint32_t Bit(int index) const { return index >= 0 && index < m_count ? 1u << index : 0u; }
  uint32_t AllBits() const { return m_count == kMaxEvents ? ~0u : (1u << m_count) - 1u; }

  std::atomic<uint32_t> m_bits{0};
  // Threads in a wait: a Set with none skips the wake-up call.
  std::atomic<int> m_waiters{0};
  const int m_count;
};
