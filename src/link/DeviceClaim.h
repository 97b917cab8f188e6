// Which running copy of the program uses which USB device. A claim is a
// value of the settings key "...\USB" named by the device path and holding
// the claiming process's id and start time ("1234:56789", the start time in
// clock ticks after boot as /proc/<pid>/stat gives it). A claim whose process
// no longer runs, or whose id now belongs to a process with another start
// time, counts as free, so a crashed copy never leaves a device unclaimable,
// and every check-and-claim runs in one transaction locked across processes,
// so two copies started at the same moment never take the same device.
//
// A claim of an earlier build holds the id alone. While a process with that
// id runs nobody can tell whether it is the claimant, so such a claim is
// held (never two copies on one device), unless it names process 1 or this
// copy, which cannot be an earlier build's claimant. (Where no start time
// can be read at all, a claim holds the id alone and holds while that
// process runs, as before.) Every locked update that
// meets a held one pins it to the running process's start time, so it is
// freed when that process ends and never passes on to a later process that
// reuses the id. A claims key that exists but cannot be read makes every
// device count as claimed and every claim fail: a running copy's claim may be
// in it.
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
  // `written`, when given, tells whether this call made the claim, so that
  // a caller whose open then fails drops only a claim it made itself.
  static int ClaimDevice(const std::string& path, bool* written = nullptr);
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
  // Field 22 of /proc/<pid>/stat, or 0 when it cannot be read.
  static unsigned long long ProcessStartTime(pid_t pid);
  // The claim text of a process, with its start time when it can be read
  // (the id alone otherwise), and the id back (0 when the text is not a
  // claim).
  static std::string ClaimText(pid_t pid);
  static pid_t ParseClaim(const std::string& text);
  // The id and, when the text carries one, the start time (else 0); false
  // when the text is not a claim.
  static bool ParseClaim(const std::string& text, pid_t& pid, unsigned long long& startTime);
  // Whether a claim text still holds its device (see the top of the file).
  static bool ClaimHeld(const std::string& text);
};
