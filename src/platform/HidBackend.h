// Access to the HID devices of the machine: list them, open one, and hear
// of arrivals and removals. The real backend is hidapi on hidraw; tests and
// benchmarks plug a fake one in behind the same interface.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/HidHandle.h"

struct HidDeviceInfo {
  std::string path;
  uint16_t vendorId = 0;
  uint16_t productId = 0;
  uint16_t releaseNumber = 0;  // the device's version number (bcdDevice)
};

struct HidNotice {
  enum class Kind { kArrival, kRemoval };
  Kind kind = Kind::kArrival;
  // Removals carry only the path; arrivals also the identity when the
  // device could still be asked for it (all zero otherwise).
  HidDeviceInfo device;
};

// Notices flow while this object lives; destroying it stops them and waits
// for a notice callback in progress to return.
class HidWatch {
 public:
  virtual ~HidWatch() = default;
};

// Threads: Enumerate and Open may be called from any thread. Notice
// callbacks run on a thread of the backend, never on the caller's; they
// must not block for long (post the notice on and return).
class HidBackend {
 public:
  using NoticeFn = std::function<void(const HidNotice&)>;

  virtual ~HidBackend() = default;

  // Every HID device present, in the system's order.
  virtual std::vector<HidDeviceInfo> Enumerate() = 0;

  // Opens the device for reading and writing, not shared: a second Open of
  // the same path (from this or another process) fails while the first is
  // open. Nothing on failure.
  virtual std::unique_ptr<HidHandle> Open(const std::string& path) = 0;

  // Starts arrival and removal notices for HID devices.
  virtual std::unique_ptr<HidWatch> Watch(NoticeFn fn) = 0;

  // The identity of one present device, by path.
  std::optional<HidDeviceInfo> Find(const std::string& path);
};
