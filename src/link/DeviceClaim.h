// Which running copy of the program uses which USB device. A claim is a
// value of the settings key "...\USB" named by the device path and holding
// the claiming process's id. A claim whose process no longer runs counts as
// free, so a crashed copy never leaves a device unclaimable, and every
// check-and-claim runs in one transaction locked across processes, so two
// copies started at the same moment never take the same device.
//
// Threads: UI thread (and the firmware reader on the link worker while the
// UI waits for it); the store's own lock makes concurrent use safe.
#pragma once

#include <memory>
#include <string>
#include <sys/types.h>

class SettingsStore;

class DeviceClaim {
 public:
  static constexpr const char* kClaimKey = "Software\\Quorvantelmix-AV1.00_GB2312.exe\\USB";

  // The store that holds the claims: the user's settings unless a test or
  // tool gave another. Passing nothing goes back to the user's settings.
  static void SetStore(std::shared_ptr<SettingsStore> store);
  static SettingsStore& Store();

  // 1 when no running process (this one included) holds a claim of path.
  static int IsDeviceFree(const std::string& path);
  // Claims path for this process when it is free, in one locked step:
  // 1 when this process holds the claim afterwards (also when it already
  // did), 0 when another running copy holds it or the store failed.
  static int ClaimDevice(const std::string& path);
  // Deletes the claim of path when this process holds it, or when its
  // holder no longer runs; a live copy's claim is left alone. Returns 1.
  static int ReleaseDevice(const std::string& path);
  // Creates the claim key when it is missing.
  static void EnsureClaimKey();
  // Deletes every claim (the key is recreated, empty).
  static void ClearDeviceClaims();
  // Deletes the claims whose process no longer runs, and malformed ones.
  static void DropStaleClaims();

  // The claimant recorded for path, or 0 when there is none.
  static pid_t Claimant(const std::string& path);
  static bool ProcessRuns(pid_t pid);
  // The claim text of a process and back (0 when the text is not one).
  static std::string ClaimText(pid_t pid);
  static pid_t ParseClaim(const std::string& text);
};
