#include "link/DeviceClaim.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <fstream>
#include <mutex>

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

// Free for this process: no claim, or a claim whose holder is gone.
bool FreeFor(const SettingsStore::Values& values, const std::string& path) {
  auto it = values.find(path);
  if (it == values.end()) return true;
  pid_t holder = DeviceClaim::ParseClaim(it->second);
  return holder == 0 || !DeviceClaim::ProcessRuns(holder);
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

std::string DeviceClaim::ClaimText(pid_t pid) { return std::to_string(static_cast<long long>(pid)); }

pid_t DeviceClaim::ParseClaim(const std::string& text) {
  long long v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || v <= 0 || v > 0x7FFFFFFFLL) return 0;
  return static_cast<pid_t>(v);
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

pid_t DeviceClaim::Claimant(const std::string& path) {
  auto v = Store().Get(kClaimKey, path);
  return v ? ParseClaim(*v) : 0;
}

int DeviceClaim::IsDeviceFree(const std::string& path) {
  if (path.empty()) return 0;
  auto values = Store().List(kClaimKey);
  if (!values) {
    Store().CreateKey(kClaimKey);
    return 1;
  }
  return FreeFor(*values, path) ? 1 : 0;
}

int DeviceClaim::ClaimDevice(const std::string& path) {
  if (path.empty()) return 0;
  const pid_t self = ::getpid();
  bool claimed = false;
  bool ok = Store().Update(kClaimKey, [&](SettingsStore::Values& values, bool) {
    auto it = values.find(path);
    if (it != values.end() && ParseClaim(it->second) == self) {
      claimed = true;
      return false;
    }
    if (!FreeFor(values, path)) return false;
    values[path] = ClaimText(self);
    claimed = true;
    return true;
  });
  return ok && claimed ? 1 : 0;
}

int DeviceClaim::ReleaseDevice(const std::string& path) {
  if (path.empty()) return 1;
  const pid_t self = ::getpid();
  Store().Update(kClaimKey, [&](SettingsStore::Values& values, bool) {
    auto it = values.find(path);
    if (it == values.end()) return false;
    pid_t holder = ParseClaim(it->second);
    // Another running copy's claim is that copy's to release.
    if (holder != self && holder != 0 && ProcessRuns(holder)) return false;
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
      pid_t holder = ParseClaim(it->second);
      if (holder == 0 || !ProcessRuns(holder)) {
        it = values.erase(it);
        changed = true;
      } else {
        ++it;
      }
    }
    return changed;
  });
}
