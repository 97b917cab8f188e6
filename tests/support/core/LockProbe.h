// Whether another thread could take ModelMutex() and DeviceLock() right now:
// the recorders of the pages' view services ask it during every call, and
// the tests after every path, so that no lock is held across a call into the
// view, a question or a popup.
#pragma once

#include <future>

#include "model/ProcessState.h"

inline bool LocksFreeToAnotherThread() {
  return std::async(std::launch::async, [] {
           const bool m = ModelMutex().try_lock();
           if (m) ModelMutex().unlock();
           const bool d = DeviceLock().try_lock();
           if (d) DeviceLock().unlock();
           return m && d;
         })
      .get();
}
