/*
 * Runs one background thread that reports hidraw arrivals and removals to the notice callback. The
 * constructor picks the mode: udev's netlink monitor when a device manager runs and the monitor
 * sets up, otherwise re-listing the devices every poll interval and diffing each list against the
 * previous one. The destructor sets the stop flag, signals the eventfd to cut a poll short and
 * joins the thread, so no callback is running once it returns. The list function supplies both the
 * polling snapshots and the identity of arriving devices that have no USB parent.
 */
#include "platform/HidUdevMonitor.h"

#include <libudev.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <set>

#include "platform/ThreadName.h"

namespace {

// Parses a hexadecimal sysfs attribute, so "1a2b" gives 0x1A2B. An absent attribute, text with no
// leading hex digit, or a value above 0xFFFF gives 0, the all-zero identity.
uint16_t HexAttr(udev_device* dev, const char* name) {
  const char* text = dev ? udev_device_get_sysattr_value(dev, name) : nullptr;
  if (text == nullptr) return 0;
  char* end = nullptr;
  unsigned long v = std::strtoul(text, &end, 16);
  return (end != text && v <= 0xFFFF) ? static_cast<uint16_t>(v) : 0;
}

}  // namespace

HidUdevMonitor::HidUdevMonitor(HidBackend::NoticeFn fn, ListFn list, int pollIntervalMs,
                               bool forcePolling)
    : m_fn(std::move(fn)), m_list(std::move(list)), m_pollMs(pollIntervalMs > 0 ? pollIntervalMs : 1000) {
  // If eventfd fails (-1), both loops still end on the stop flag: the udev loop within its 500 ms
  // poll, and the polling loop after its full sleep.
  m_wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (!forcePolling && DeviceManagerRuns()) {
    udev* u = udev_new();
    udev_monitor* mon = u ? udev_monitor_new_from_netlink(u, "udev") : nullptr;
    if (mon && udev_monitor_filter_add_match_subsystem_devtype(mon, "hidraw", nullptr) >= 0 &&
        udev_monitor_enable_receiving(mon) >= 0) {
      m_usingUdev = true;
      // The thread takes over mon and u, and RunUdev releases both when it ends.
      m_thread = std::thread([this, mon, u] {
        NameThisThread("usb watch");
        RunUdev(mon, u);
      });
      return;
    }
    // Setup failed part way, so what was made is released and construction falls through to
    // polling.
    if (mon) udev_monitor_unref(mon);
    if (u) udev_unref(u);
  }
  // The starting list is taken here, so every change after construction
  // is reported.
  std::vector<HidDeviceInfo> initial = m_list ? m_list() : std::vector<HidDeviceInfo>{};
  m_thread = std::thread([this, initial = std::move(initial)]() mutable {
    NameThisThread("usb watch");
    RunPolling(std::move(initial));
  });
}

HidUdevMonitor::~HidUdevMonitor() {
  // The flag is set before the wake, so a woken loop sees the stop. The join comes before the
  // close, so the thread never polls a closed descriptor.
  m_stop = true;
  if (m_wakeFd >= 0) {
    uint64_t one = 1;
    [[maybe_unused]] ssize_t r = ::write(m_wakeFd, &one, sizeof one);
  }
  if (m_thread.joinable()) m_thread.join();
  if (m_wakeFd >= 0) ::close(m_wakeFd);
}

bool HidUdevMonitor::DeviceManagerRuns() { return ::access("/run/udev/control", F_OK) == 0; }

// Compares by path alone, and a path repeated within one list yields one notice. Example: before
// {A,B}, after {B,C} gives removal A, then arrival C.
std::vector<HidNotice> HidUdevMonitor::Diff(const std::vector<HidDeviceInfo>& before,
                                            const std::vector<HidDeviceInfo>& after) {
  std::set<std::string> was, is;
  for (auto& d : before) was.insert(d.path);
  for (auto& d : after) is.insert(d.path);
  std::vector<HidNotice> out;
  std::set<std::string> seen;
  for (auto& d : before)
    if (!is.count(d.path) && seen.insert(d.path).second)
      out.push_back({HidNotice::Kind::kRemoval, HidDeviceInfo{d.path, 0, 0, 0}});
  seen.clear();
  for (auto& d : after)
    if (!was.count(d.path) && seen.insert(d.path).second)
      out.push_back({HidNotice::Kind::kArrival, d});
  return out;
}

// The eventfd is not drained here, because it is written only after the stop flag is set, and the
// loop then ends.
bool HidUdevMonitor::SleepUnlessStopped(int ms) {
  if (m_stop.load()) return false;
  pollfd p{m_wakeFd, POLLIN, 0};
  if (m_wakeFd >= 0) {
    ::poll(&p, 1, ms);
  } else {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  }
  return !m_stop.load();
}

void HidUdevMonitor::RunPolling(std::vector<HidDeviceInfo> before) {
  while (SleepUnlessStopped(m_pollMs)) {
    std::vector<HidDeviceInfo> after = m_list ? m_list() : std::vector<HidDeviceInfo>{};
    // The stop flag is checked between notices, so the destructor does not wait out a long batch.
    for (auto& n : Diff(before, after)) {
      if (m_stop.load()) return;
      if (m_fn) m_fn(n);
    }
    before = std::move(after);
  }
}

void HidUdevMonitor::RunUdev(void* monitorPtr, void* udevPtr) {
  auto* mon = static_cast<udev_monitor*>(monitorPtr);
  auto* u = static_cast<udev*>(udevPtr);
  int monFd = udev_monitor_get_fd(mon);
  while (!m_stop.load()) {
    pollfd fds[2] = {{monFd, POLLIN, 0}, {m_wakeFd, POLLIN, 0}};
    // Without an eventfd, the 500 ms timeout bounds how long a stop can go unnoticed.
    int r = ::poll(fds, m_wakeFd >= 0 ? 2 : 1, 500);
    // A wake alone, a timeout or an error returns to the loop test, where the stop flag is
    // checked.
    if (r <= 0 || !(fds[0].revents & POLLIN)) continue;
    udev_device* dev = udev_monitor_receive_device(mon);
    if (dev == nullptr) continue;
    const char* action = udev_device_get_action(dev);
    const char* node = udev_device_get_devnode(dev);
    if (action && node) {
      std::string a(action);
      HidNotice notice;
      notice.device.path = node;
      if (a == "add") {
        notice.kind = HidNotice::Kind::kArrival;
        udev_device* usb = udev_device_get_parent_with_subsystem_devtype(dev, "usb", "usb_device");
        if (usb) {
          notice.device.vendorId = HexAttr(usb, "idVendor");
          notice.device.productId = HexAttr(usb, "idProduct");
          notice.device.releaseNumber = HexAttr(usb, "bcdDevice");
        } else if (m_list) {
          for (auto& d : m_list())
            if (d.path == notice.device.path) notice.device = d;
        }
        if (m_fn) m_fn(notice);
      } else if (a == "remove") {
        notice.kind = HidNotice::Kind::kRemoval;
        if (m_fn) m_fn(notice);
      }
    }
    udev_device_unref(dev);
  }
  udev_monitor_unref(mon);
  udev_unref(u);
}
