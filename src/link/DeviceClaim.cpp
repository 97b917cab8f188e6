#include "link/DeviceClaim.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <fstream>
#include <mutex>
#include <sstream>

#include "platform/SettingsStore.h"

namespace {

struct ClaimStoreState {
  std::mutex mutex;
  std::shared_ptr<SettingsStore> store;
};

ClaimStoreState& State() {
  static ClaimStoreState s;
  return s;
}

// Free for this process: no claim, or a claim that no longer holds.
bool FreeFor(const SettingsStore::Values& values, const std::string& path) {
  auto it = values.find(path);
  return it == values.end() || !DeviceClaim::ClaimHeld(it->second);
}

// Whether a claim text names this very process.
bool IsOwnClaim(const std::string& text) {
  pid_t pid = 0;
  unsigned long long start = 0;
  if (!DeviceClaim::ParseClaim(text, pid, start) || pid != ::getpid()) return false;
  // An id-only claim naming this process was left by an earlier process
  // with the same id (unless no start time can be read at all, when this
  // process writes the id alone itself).
  return start == DeviceClaim::ProcessStartTime(pid);
}

// A held claim of an earlier build, pinned to the start time of the process
// that now has its id; other texts unchanged. True when it changed.
bool PinIdOnlyClaim(std::string& text) {
  pid_t pid = 0;
  unsigned long long start = 0;
  if (!DeviceClaim::ParseClaim(text, pid, start) || start != 0) return false;
  if (DeviceClaim::ProcessStartTime(pid) == 0) return false;
  const std::string pinned = DeviceClaim::ClaimText(pid);
  if (pinned == text) return false;
  text = pinned;
  return true;
}

}  // namespace

void DeviceClaim::SetStore(std::shared_ptr<SettingsStore> store) {
  std::lock_guard lock(State().mutex);
  State().store = std::move(store);
}

SettingsStore& DeviceClaim::Store() {
  std::lock_guard lock(State().mutex);
  if (!State().store) State().store = std::make_shared<SettingsStore>();
  return *State().store;
}

std::string DeviceClaim::ClaimText(pid_t pid) {
  std::string text = std::to_string(static_cast<long long>(pid));
  if (const unsigned long long start = ProcessStartTime(pid)) text += ":" + std::to_string(start);
  return text;
}

bool DeviceClaim::ParseClaim(const std::string& text, pid_t& pid, unsigned long long& startTime) {
  pid = 0;
  startTime = 0;
  const char* const first = text.data();
  const char* const last = first + text.size();
  long long v = 0;
  auto [end, ec] = std::from_chars(first, last, v);
  if (ec != std::errc() || v <= 0 || v > 0x7FFFFFFFLL) return false;
  unsigned long long start = 0;
  if (end != last) {
    if (*end != ':') return false;
    auto [startEnd, startEc] = std::from_chars(end + 1, last, start);
    if (startEc != std::errc() || startEnd != last || start == 0) return false;
  }
  pid = static_cast<pid_t>(v);
  startTime = start;
  return true;
}

pid_t DeviceClaim::ParseClaim(const std::string& text) {
  pid_t pid = 0;
  unsigned long long start = 0;
  return ParseClaim(text, pid, start) ? pid : 0;
}

bool DeviceClaim::ProcessRuns(pid_t pid) {
  if (pid <= 0) return false;
  if (::kill(pid, 0) != 0 && errno != EPERM) return false;  // EPERM: another user's
  // A process that has ended but was not yet reaped still answers kill.
  std::ifstream stat("/proc/" + std::to_string(static_cast<long long>(pid)) + "/stat");
  std::string line;
  if (stat && std::getline(stat, line)) {
    size_t close = line.rfind(')');
    if (close != std::string::npos && close + 2 < line.size()) {
      char state = line[close + 2];
      if (state == 'Z' || state == 'X') return false;
    }
  }
  return true;
}

unsigned long long DeviceClaim::ProcessStartTime(pid_t pid) {
  if (pid <= 0) return 0;
  std::ifstream stat("/proc/" + std::to_string(static_cast<long long>(pid)) + "/stat");
  std::string line;
  if (!stat || !std::getline(stat, line)) return 0;
  // The command name may hold spaces and parentheses; the fields after it
  // start with the state, field 3, so the start time is the 20th of them.
  const size_t close = line.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream fields(line.substr(close + 1));
  std::string field;
  for (int n = 3; n <= 22; ++n)
    if (!(fields >> field)) return 0;
  unsigned long long start = 0;
  auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), start);
  return ec == std::errc() && end == field.data() + field.size() ? start : 0;
}

bool DeviceClaim::ClaimHeld(const std::string& text) {
  pid_t pid = 0;
  unsigned long long start = 0;
  if (!ParseClaim(text, pid, start) || !ProcessRuns(pid)) return false;
  // A process whose start time cannot be read (another user's, a hidden
  // /proc) may be the claimant: the claim holds.
  const unsigned long long now = ProcessStartTime(pid);
  if (start != 0) return now == 0 || now == start;
  if (pid == ::getpid()) return now == 0;
  return pid != 1;
}

pid_t DeviceClaim::Claimant(const std::string& path) {
  auto v = Store().Get(kClaimKey, path);
  return v ? ParseClaim(*v) : 0;
}

int DeviceClaim::IsDeviceFree(const std::string& path) {
  if (path.empty()) return 0;
  SettingsStore::Values values;
  switch (Store().Read(kClaimKey, values)) {
    case SettingsStore::KeyRead::kMissing:
      Store().CreateKey(kClaimKey);
      return 1;
    case SettingsStore::KeyRead::kUnreadable:
      return 0;
    case SettingsStore::KeyRead::kFound:
      break;
  }
  return FreeFor(values, path) ? 1 : 0;
}

int DeviceClaim::ClaimDevice(const std::string& path, bool* written) {
  if (written) *written = false;
  if (path.empty()) return 0;
  const std::string own = ClaimText(::getpid());
  bool claimed = false;
  bool held = false;  // this process's claim was there already
  bool ok = Store().Update(kClaimKey, [&](SettingsStore::Values& values, bool) {
    auto it = values.find(path);
    if (it != values.end() && IsOwnClaim(it->second)) {
      claimed = held = true;
      return false;
    }
    if (!FreeFor(values, path)) {
      // While the lock is held anyway, an earlier build's claim is pinned.
      return it != values.end() && PinIdOnlyClaim(it->second);
    }
    values[path] = own;
    claimed = true;
    return true;
  });
  if (written) *written = ok && claimed && !held;
  return ok && claimed ? 1 : 0;
}

int DeviceClaim::ReleaseDevice(const std::string& path) {
  if (path.empty()) return 1;
  Store().Update(kClaimKey, [&](SettingsStore::Values& values, bool) {
    auto it = values.find(path);
    if (it == values.end()) return false;
    // Another running copy's claim is that copy's to release.
    if (!IsOwnClaim(it->second) && ClaimHeld(it->second)) return PinIdOnlyClaim(it->second);
    values.erase(it);
    return true;
  });
  return 1;
}

void DeviceClaim::EnsureClaimKey() { Store().CreateKey(kClaimKey); }

void DeviceClaim::ClearDeviceClaims() {
  Store().DeleteKey(kClaimKey);
  Store().CreateKey(kClaimKey);
}

void DeviceClaim::DropStaleClaims() {
  Store().Update(kClaimKey, [](SettingsStore::Values& values, bool) {
    bool changed = false;
    for (auto it = values.begin(); it != values.end();) {
      if (!ClaimHeld(it->second)) {
        it = values.erase(it);
        changed = true;
      } else {
        changed = PinIdOnlyClaim(it->second) || changed;
        ++it;
      }
    }
    return changed;
  });
}
