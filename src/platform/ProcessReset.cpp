/*
 * Keeps a mutex-guarded list of named reset functions, sorted by place and then by name, which
 * ResetProcessState runs in that order. Registering replaces any entry of the same name and
 * inserts the new one at its sorted slot, so names stay unique.
 */
#include "platform/ProcessReset.h"

#include <algorithm>
#include <mutex>
#include <tuple>

namespace {

struct Entry {
  std::string name;
  int place = 0;
  ProcessResetFn fn = nullptr;
};

struct Registry {
  std::mutex mutex;
  std::vector<Entry> entries;  // kept in run order
};

// Built on first use, so a registration from any initialiser finds it.
Registry& TheRegistry() {
  static Registry r;
  return r;
}

// Example: (300,"b") runs before (400,"a"), and (300,"a") runs before (300,"b").
bool RunsBefore(const Entry& a, const Entry& b) {
  return std::tie(a.place, a.name) < std::tie(b.place, b.name);
}

}  // namespace

void RegisterProcessReset(const char* name, int place, ProcessResetFn fn) {
  if (!name || !fn) return;
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  // The old entry is erased first, so a name stays unique even when its place changes.
  std::erase_if(r.entries, [&](const Entry& e) { return e.name == name; });
  Entry entry{name, place, fn};
  r.entries.insert(std::upper_bound(r.entries.begin(), r.entries.end(), entry, RunsBefore),
                   std::move(entry));
}

bool UnregisterProcessReset(const char* name) {
  if (!name) return false;
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  return std::erase_if(r.entries, [&](const Entry& e) { return e.name == name; }) > 0;
}

void ResetProcessState() {
  std::vector<Entry> entries;
  {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    // This is a copy, so resets added or removed while the list runs take effect only on the next
    // run.
    entries = r.entries;
  }
  // Run outside the lock: a reset may itself look at the registry.
  for (const Entry& e : entries) e.fn();
}

std::vector<std::string> ProcessResetNames() {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  std::vector<std::string> names;
  names.reserve(r.entries.size());
  for (const Entry& e : r.entries) names.push_back(e.name);
  return names;
}
