/*
 * Keeps one count-and-skip entry per fault, indexed by the enum's value, and maps fault names to
 * enum values and back through a single name table. Set stores an entry, Take spends it one
 * eligible reply at a time, and Armed and Remaining only read it.
 */
#include "engine/FaultPlan.h"

namespace fakedev {

namespace {
// The position of each name must match the Fault enum, because both lookups below convert between
// index and enum value.
constexpr const char* kNames[kFaultCount] = {"latency",       "no-answer",     "bad-checksum",
                                             "repeat",        "short-payload", "other-version",
                                             "needs-firmware", "drop-mid-frame", "reply-twice",
                                             "other-record",  "ack-for-data",  "glued",
                                             "pause"};
}

bool FaultFromName(const std::string& name, Fault* fault) {
  for (int i = 0; i < kFaultCount; ++i) {
    if (name == kNames[i]) {
      *fault = static_cast<Fault>(i);
      return true;
    }
  }
  return false;
}

const char* FaultName(Fault fault) { return kNames[static_cast<int>(fault)]; }

void FaultPlan::Set(Fault fault, int count, int after) {
  // Clamps the count at -1 (without end) and the skip at 0, so Set(f, -5, -2) stores {-1, 0}.
  entries_[static_cast<int>(fault)] = Entry{count < -1 ? -1 : count, after < 0 ? 0 : after};
}

void FaultPlan::ClearAll() { entries_.fill(Entry{}); }

bool FaultPlan::Take(Fault fault) {
  Entry& e = entries_[static_cast<int>(fault)];
  if (e.count == 0) return false;
  // The skip is spent before the count. With count 2 and after 1, Take returns false, true, true,
  // then false. A count of -1 is never decremented, so it stays armed.
  if (e.after > 0) {
    --e.after;
    return false;
  }
  if (e.count > 0) --e.count;
  return true;
}

bool FaultPlan::Armed(Fault fault) const { return entries_[static_cast<int>(fault)].count != 0; }

int FaultPlan::Remaining(Fault fault) const { return entries_[static_cast<int>(fault)].count; }

}  // namespace fakedev
