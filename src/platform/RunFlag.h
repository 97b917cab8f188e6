// Whether a piece of background work is still wanted, and a sleep that ends
// the moment it is not. The reachability checks sleep for up to a second at
// a time between probes; a stop from the UI thread cuts the sleep short
// without the sleeper waking every few milliseconds to look.
//
// Threads: every member may be called from any thread at the same time.
#pragma once

#include "platform/EventGroup.h"

class RunFlag {
 public:
  explicit RunFlag(bool running = true) {
    if (!running) Stop();
  }

  bool IsRunning() const { return !m_stopped.IsSet(0); }
  void Start() { m_stopped.Reset(0); }
  // Ends every sleep under way at once.
  void Stop() { m_stopped.Set(0); }

  // Sleeps ms unless stopped first: false when stopped.
  bool SleepWhileRunning(int ms) { return !m_stopped.Wait(0, ms > 0 ? ms : 0); }

 private:
  EventGroup m_stopped{1};
};
