// The second after a user change of the input source or a level, during
// which the device's status answers are ignored: it may still report the old
// value. A further change restarts the full second. The view's timer 9999
// ends it. UI thread only.
#pragma once

// Window timers of the view, by the documented ids.
class ITimerHost {
 public:
  virtual ~ITimerHost() = default;
  // (Re)starts timer `id` with the interval.
  virtual void StartTimer(int id, int intervalMs) = 0;
  virtual void KillTimer(int id) = 0;
};

class BusyPeriod {
 public:
  static constexpr int kTimerId = 9999;
  static constexpr int kIntervalMs = 1000;

  explicit BusyPeriod(ITimerHost& timers) : m_timers(timers) {}

  // StartBusyTimer: busy, and the second starts again.
  void Start();
  bool Busy() const { return m_busy; }
  // The view's timer handler: true when the id was this period's.
  bool OnTimer(int id);

 private:
  ITimerHost& m_timers;
  bool m_busy = false;
};
