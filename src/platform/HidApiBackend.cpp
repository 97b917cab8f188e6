#include "platform/HidApiBackend.h"

#include <fcntl.h>
#include <hidapi.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>

#include "platform/HidUdevMonitor.h"

namespace {

// hidapi keeps process-wide state of its own; one initialisation, and one
// listing at a time.
std::mutex& HidApiMutex() {
  static std::mutex m;
  return m;
}

void InitHidApi() {
  static std::once_flag once;
  std::call_once(once, [] { hid_init(); });
}

class HidApiHandle : public HidHandle {
 public:
  HidApiHandle(hid_device* dev, int lockFd) : m_dev(dev), m_lockFd(lockFd) {}
  ~HidApiHandle() override {
    hid_close(m_dev);
    if (m_lockFd >= 0) ::close(m_lockFd);
  }

  bool Write(const uint8_t* report) override {
    if (report == nullptr || m_cancelled.load()) return false;
    return hid_write(m_dev, report, kReportSize) > 0;
  }

  void Purge() override {
    uint8_t buf[kReportSize];
    // A device streaming without pause must not keep us here for ever.
    for (int i = 0; i < 1024; ++i)
      if (hid_read_timeout(m_dev, buf, sizeof buf, 0) <= 0) break;
  }

  void Cancel() override { m_cancelled = true; }

 protected:
  int ReadRaw(uint8_t* buf, int cap, int timeoutMs) override {
    if (m_cancelled.load()) return -1;
    // Short slices, so that a cancel is noticed while the device is silent.
    constexpr int kSliceMs = 20;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    for (;;) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                      deadline - std::chrono::steady_clock::now()).count();
      int slice = static_cast<int>(std::clamp<long long>(left, 0, kSliceMs));
      int n = hid_read_timeout(m_dev, buf, static_cast<size_t>(cap), slice);
      if (n < 0) return -1;
      if (n > 0) return n;
      if (m_cancelled.load() || left <= 0) return 0;
    }
  }

 private:
  hid_device* m_dev;
  int m_lockFd;
  std::atomic<bool> m_cancelled{false};
};

}  // namespace

HidApiBackend::HidApiBackend() { InitHidApi(); }

std::vector<HidDeviceInfo> HidApiBackend::Enumerate() {
  std::vector<HidDeviceInfo> out;
  std::lock_guard lock(HidApiMutex());
  hid_device_info* list = hid_enumerate(0, 0);
  for (hid_device_info* d = list; d != nullptr; d = d->next) {
    if (d->path == nullptr) continue;
    out.push_back({d->path, d->vendor_id, d->product_id, d->release_number});
  }
  hid_free_enumeration(list);
  return out;
}

std::unique_ptr<HidHandle> HidApiBackend::Open(const std::string& path) {
  if (path.empty()) return nullptr;
  // hidraw itself lets anyone open a node twice; an advisory lock on it
  // makes the open exclusive among the copies of this program.
  int lockFd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (lockFd < 0) return nullptr;
  if (::flock(lockFd, LOCK_EX | LOCK_NB) != 0) {
    ::close(lockFd);
    return nullptr;
  }
  hid_device* dev = nullptr;
  {
    std::lock_guard lock(HidApiMutex());
    dev = hid_open_path(path.c_str());
  }
  if (dev == nullptr) {
    ::close(lockFd);
    return nullptr;
  }
  return std::make_unique<HidApiHandle>(dev, lockFd);
}

std::unique_ptr<HidWatch> HidApiBackend::Watch(NoticeFn fn) {
  return std::make_unique<HidUdevMonitor>(std::move(fn), [this] { return Enumerate(); },
                                          pollIntervalMs);
}
