// A fixed set of manual-reset events and a wait on all of them at once. The
// link worker sleeps on one of these (quit, suspend, firmware, data); the UI
// thread sets and resets the events.
//
// Threads: every member may be called from any thread at the same time.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

class EventGroup {
 public:
  // What WaitAny returns when the time-out passed with no event set.
  static constexpr int kTimeout = -1;

  // `count` events, none set.
  explicit EventGroup(int count);

  int Count() const { return static_cast<int>(m_set.size()); }

  // An event stays set until Reset, waking every waiter meanwhile. Indices
  // outside 0..Count()-1 are ignored (IsSet answers false).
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
  int LowestSetLocked() const;

  mutable std::mutex m_mutex;
  std::condition_variable m_changed;
  std::vector<bool> m_set;
};
