// Arrival and removal notices of hidraw devices. Listens to udev's monitor
// when a device manager runs; otherwise lists the devices periodically and
// reports the differences.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/HidBackend.h"

class HidUdevMonitor : public HidWatch {
 public:
  using ListFn = std::function<std::vector<HidDeviceInfo>()>;

  // Starts the notice thread at once. `list` is the enumeration used for
  // the identity of arriving devices and for the fallback polling.
  // forcePolling skips udev (tests; machines whose udev is known broken).
  HidUdevMonitor(HidBackend::NoticeFn fn, ListFn list, int pollIntervalMs,
                 bool forcePolling = false);
  ~HidUdevMonitor() override;

  HidUdevMonitor(const HidUdevMonitor&) = delete;
  HidUdevMonitor& operator=(const HidUdevMonitor&) = delete;

  // True while the notices come from udev rather than from polling.
  bool UsingUdev() const { return m_usingUdev.load(); }

  // Whether a udev daemon runs on this machine (its control socket exists).
  static bool DeviceManagerRuns();

  // The notices that turn the device list `before` into `after`: removals
  // first, then arrivals, each in list order.
  static std::vector<HidNotice> Diff(const std::vector<HidDeviceInfo>& before,
                                     const std::vector<HidDeviceInfo>& after);

 private:
  void RunUdev(void* monitor, void* udev);
  void RunPolling(std::vector<HidDeviceInfo> before);
  bool SleepUnlessStopped(int ms);

  HidBackend::NoticeFn m_fn;
  ListFn m_list;
  int m_pollMs;
  int m_wakeFd = -1;
  std::atomic<bool> m_stop{false};
  std::atomic<bool> m_usingUdev{false};
  std::thread m_thread;
};
