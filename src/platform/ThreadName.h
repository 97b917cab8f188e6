// Names the calling thread, as `top`, a debugger and /proc/<pid>/task show
// it, so that a profile or a count of wake-ups tells the program's threads
// apart. Linux keeps at most 15 bytes of a name; a longer one is cut there.
// Threads: names only the thread that calls it.
#pragma once

#include <pthread.h>

#include <algorithm>
#include <cstring>
#include <string>

inline void NameThisThread(const char* name) {
  constexpr size_t kMaxBytes = 15;
  const std::string kept(name, std::min(std::strlen(name), kMaxBytes));
  pthread_setname_np(pthread_self(), kept.c_str());
}
