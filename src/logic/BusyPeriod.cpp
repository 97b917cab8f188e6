/*
 * Start sets busy and restarts timer 9999; its first tick kills the timer and clears busy.
 */
#include "logic/BusyPeriod.h"

void BusyPeriod::Start() {
  m_busy = true;
  m_timers.StartTimer(kTimerId, kIntervalMs);
}

bool BusyPeriod::OnTimer(int id) {
  if (id != kTimerId) return false;
  // One shot per period.
  m_timers.KillTimer(kTimerId);
  m_busy = false;
  return true;
}
