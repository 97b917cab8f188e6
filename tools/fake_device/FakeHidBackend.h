// A HID backend with no hardware behind it: each attached "device" is a
// FakeDevice engine reached through 65-byte reports, as the real device is
// over USB. Link tests and benchmarks plug it into the program's USB link in
// place of hidapi.
//
// - Output reports: bytes 1..64 go to the engine's frame parser (the zero
//   padding after a frame is junk the parser skips).
// - Replies come back as 64-byte input reports, zero-padded; optionally with
//   the report id 0 in front, as non-Linux stacks deliver them, to exercise
//   the normalisation.
// - Pacing: every report, either way, occupies the bus for a fixed time
//   (e.g. 1 ms), measured against absolute deadlines so that it never drifts:
//   a reply's first slot follows the slot of the report that asked for it,
//   not the moment the writing thread got round to handing it over.
// - A reply the engine ends with "drop the connection" fails the handle after
//   the bytes it did send; the device stays attached.
// - Arrival and removal: Plug and Unplug change the device list and notify
//   every watcher; InjectNotice sends a notice without changing anything.
//
// Threads: every member is safe to call from any thread. Notices are
// delivered on the backend's own notifier thread; a watcher must not be
// destroyed from inside its own callback.
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/FakeDevice.h"
#include "engine/FrameParser.h"
#include "platform/HidBackend.h"

namespace fakedev {

class FakeHidBackend : public HidBackend {
 public:
  using Clock = std::chrono::steady_clock;

  // The identity of the program's device.
  static constexpr uint16_t kVendorId = 0x0483;
  static constexpr uint16_t kProductId = 0x5750;
  static constexpr uint16_t kVersion = 0x0200;

  FakeHidBackend() { m_notifier = std::thread([this] { NotifyLoop(); }); }
  ~FakeHidBackend() override {
    {
      std::lock_guard lock(m_restartMutex);
      m_restartQuit = true;
    }
    m_restartCv.notify_all();
    for (auto& t : m_restarts)
      if (t.joinable()) t.join();
    {
      std::lock_guard lock(m_noticeMutex);
      m_quit = true;
    }
    m_noticeCv.notify_all();
    if (m_notifier.joinable()) m_notifier.join();
  }
  FakeHidBackend(const FakeHidBackend&) = delete;
  FakeHidBackend& operator=(const FakeHidBackend&) = delete;

  // Attaches a device (the identity defaults to the program's; an empty
  // path gets "/dev/fake-hidraw<N>") and announces its arrival. Returns the
  // path.
  std::string Plug(std::shared_ptr<FakeDevice> device, HidDeviceInfo info = {}) {
    std::string path;
    {
      std::lock_guard lock(m_mutex);
      if (info.path.empty()) info.path = "/dev/fake-hidraw" + std::to_string(m_nextIndex++);
      if (info.vendorId == 0 && info.productId == 0 && info.releaseNumber == 0)
        info = HidDeviceInfo{info.path, kVendorId, kProductId, kVersion};
      auto port = std::make_shared<Port>();
      port->info = info;
      port->device = device ? std::move(device) : std::make_shared<FakeDevice>();
      m_ports.push_back(port);
      path = info.path;
      QueueNotice({HidNotice::Kind::kArrival, info});
    }
    return path;
  }

  // Detaches a device: its open handle fails from now on; watchers hear of
  // the removal. False when no such device is attached.
  bool Unplug(const std::string& path) {
    std::shared_ptr<Port> port;
    {
      std::lock_guard lock(m_mutex);
      auto it = std::find_if(m_ports.begin(), m_ports.end(),
                             [&](auto& p) { return p->info.path == path; });
      if (it == m_ports.end()) return false;
      port = *it;
      m_ports.erase(it);
      QueueNotice({HidNotice::Kind::kRemoval, HidDeviceInfo{path, 0, 0, 0}});
    }
    {
      std::lock_guard lock(port->mutex);
      port->gone = true;
    }
    port->cv.notify_all();
    return true;
  }

  // A notice to every watcher, with nothing attached or removed.
  void InjectNotice(const HidNotice& notice) {
    std::lock_guard lock(m_mutex);
    QueueNotice(notice);
  }

  // Firmware step 0x36 restarts the device as the real one does: it
  // acknowledges the step (unless `acknowledge` is false), leaves the bus
  // `leaveAfter` later, and comes back `returnAfter` after leaving under a
  // new path (the old one with "-restarted" appended), same identity and
  // engine. Off by default.
  void SetRestartOnApply(bool on, std::chrono::milliseconds leaveAfter = std::chrono::milliseconds(1),
                         std::chrono::milliseconds returnAfter = std::chrono::milliseconds(20),
                         bool acknowledge = true) {
    std::lock_guard lock(m_restartMutex);
    m_restartOn = on;
    m_leaveAfter = leaveAfter;
    m_returnAfter = returnAfter;
    m_restartAck = acknowledge;
  }
  // Devices restarted so far.
  int RestartCount() const { return m_restartCount.load(); }

  // Bus time of every report, either way (0: none).
  void SetReportPacing(std::chrono::microseconds pacing) { m_pacingUs = pacing.count(); }
  // Input reports with the report id 0 in front (65 bytes) instead of the
  // 64 bytes hidraw gives.
  void SetReportIdPrefix(bool on) { m_reportIdPrefix = on; }

  std::shared_ptr<FakeDevice> Device(const std::string& path) const {
    std::lock_guard lock(m_mutex);
    for (auto& p : m_ports)
      if (p->info.path == path) return p->device;
    return nullptr;
  }
  bool IsOpen(const std::string& path) const {
    std::lock_guard lock(m_mutex);
    for (auto& p : m_ports)
      if (p->info.path == path) return p->open.load();
    return false;
  }
  // Reports written and read so far, over all devices.
  long long ReportsOut() const { return m_reportsOut.load(); }
  long long ReportsIn() const { return m_reportsIn.load(); }

  // Calls of the backend so far, whatever they answered: a program that must
  // leave USB alone makes none.
  int EnumerateCount() const { return m_enumerates.load(); }
  int OpenCount() const { return m_opens.load(); }
  int WatchCount() const { return m_watches.load(); }

  std::vector<HidDeviceInfo> Enumerate() override {
    m_enumerates.fetch_add(1);
    std::lock_guard lock(m_mutex);
    std::vector<HidDeviceInfo> out;
    for (auto& p : m_ports) out.push_back(p->info);
    return out;
  }

  std::unique_ptr<HidHandle> Open(const std::string& path) override {
    m_opens.fetch_add(1);
    std::lock_guard lock(m_mutex);
    for (auto& p : m_ports) {
      if (p->info.path != path) continue;
      bool expected = false;
      if (!p->open.compare_exchange_strong(expected, true)) return nullptr;  // not shared
      {
        std::lock_guard plock(p->mutex);
        p->input.clear();
        p->failed = false;
      }
      return std::make_unique<Handle>(this, p);
    }
    return nullptr;
  }

  std::unique_ptr<HidWatch> Watch(NoticeFn fn) override {
    m_watches.fetch_add(1);
    std::lock_guard lock(m_noticeMutex);
    int id = ++m_nextWatch;
    m_watchers[id] = std::move(fn);
    return std::make_unique<Watcher>(this, id);
  }

 private:
  struct Report {
    std::vector<uint8_t> bytes;  // 64 frame bytes; empty: the link fails here
    Clock::time_point ready;
  };

  struct Port {
    HidDeviceInfo info;
    std::shared_ptr<FakeDevice> device;
    std::atomic<bool> open{false};
    std::mutex mutex;
    std::condition_variable cv;
    FrameParser parser;
    std::deque<Report> input;
    Clock::time_point busFree{};
    bool gone = false;
    bool failed = false;
  };

  class Handle : public HidHandle {
   public:
    Handle(FakeHidBackend* owner, std::shared_ptr<Port> port) : m_owner(owner), m_port(std::move(port)) {}
    ~Handle() override {
      Cancel();
      m_port->open = false;
    }

    bool Write(const uint8_t* report) override {
      if (report == nullptr) return false;
      Port& p = *m_port;
      const auto pacing = std::chrono::microseconds(m_owner->m_pacingUs.load());
      Clock::time_point slotEnd;
      {
        std::lock_guard lock(p.mutex);
        if (p.gone || p.failed || m_cancelled) return false;
        slotEnd = std::max(Clock::now(), p.busFree) + pacing;
        p.busFree = slotEnd;
      }
      if (pacing.count() > 0) std::this_thread::sleep_until(slotEnd);
      m_owner->m_reportsOut.fetch_add(1);
      auto replies = p.device->Receive(p.parser, report + 1, kPayloadSize, Transport::Usb);
      m_owner->TakeRestart(m_port, replies);
      if (replies.empty()) return true;
      {
        std::lock_guard lock(p.mutex);
        if (p.gone) return true;
        // The device had the report when its slot ended, however late this
        // thread woke from the slot or took to answer: the reply's slots
        // follow from there, so neither lateness is charged to the bus.
        auto t = slotEnd;
        for (auto& out : replies) {
          t = std::max(t, slotEnd + std::chrono::milliseconds(out.delayMs));
          for (size_t at = 0; at < out.bytes.size(); at += kPayloadSize) {
            Report r;
            r.bytes.assign(kPayloadSize, 0);
            size_t n = std::min<size_t>(kPayloadSize, out.bytes.size() - at);
            std::memcpy(r.bytes.data(), out.bytes.data() + at, n);
            t = std::max(t, p.busFree) + pacing;
            p.busFree = t;
            r.ready = t;
            p.input.push_back(std::move(r));
          }
          if (out.closeAfter) p.input.push_back(Report{{}, t});
        }
      }
      p.cv.notify_all();
      return true;
    }

    void Purge() override {
      std::lock_guard lock(m_port->mutex);
      auto now = Clock::now();
      while (!m_port->input.empty() && m_port->input.front().ready <= now &&
             !m_port->input.front().bytes.empty())
        m_port->input.pop_front();
    }

    void Cancel() override {
      {
        std::lock_guard lock(m_port->mutex);
        m_cancelled = true;
      }
      m_port->cv.notify_all();
    }

   protected:
    int ReadRaw(uint8_t* buf, int cap, int timeoutMs) override {
      Port& p = *m_port;
      std::unique_lock lock(p.mutex);
      if (m_cancelled || p.gone || p.failed) return -1;
      const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
      for (;;) {
        if (m_cancelled) return 0;
        if (p.gone || p.failed) return -1;
        auto now = Clock::now();
        if (!p.input.empty() && p.input.front().ready <= now) break;
        if (now >= deadline) return 0;
        auto until = deadline;
        if (!p.input.empty()) until = std::min(until, p.input.front().ready);
        p.cv.wait_until(lock, until);
      }
      Report r = std::move(p.input.front());
      p.input.pop_front();
      if (r.bytes.empty()) {
        p.failed = true;
        return -1;
      }
      lock.unlock();
      m_owner->m_reportsIn.fetch_add(1);
      const bool prefix = m_owner->m_reportIdPrefix.load();
      int n = 0;
      if (prefix && cap > 0) buf[n++] = 0;
      int take = std::min<int>(kPayloadSize, cap - n);
      if (take > 0) std::memcpy(buf + n, r.bytes.data(), static_cast<size_t>(take));
      return n + std::max(take, 0);
    }

   private:
    FakeHidBackend* m_owner;
    std::shared_ptr<Port> m_port;
    bool m_cancelled = false;  // guarded by the port's mutex
  };

  class Watcher : public HidWatch {
   public:
    Watcher(FakeHidBackend* owner, int id) : m_owner(owner), m_id(id) {}
    ~Watcher() override {
      {
        std::lock_guard lock(m_owner->m_noticeMutex);
        m_owner->m_watchers.erase(m_id);
      }
      // Waits for a delivery in progress.
      std::lock_guard deliver(m_owner->m_deliverMutex);
    }

   private:
    FakeHidBackend* m_owner;
    int m_id;
  };

  // With restarts on: drops the acknowledgement of step 0x36 when told to,
  // and schedules the device's departure and return. True when scheduled.
  bool TakeRestart(const std::shared_ptr<Port>& port, std::vector<Outgoing>& replies) {
    std::lock_guard lock(m_restartMutex);
    if (!m_restartOn || m_restartQuit) return false;
    bool apply = false;
    for (auto it = replies.begin(); it != replies.end();) {
      const auto& b = it->bytes;
      // Frame byte 4 the kind (acknowledgement), byte 8 the sub-index.
      if (b.size() > 8 && b[4] == 0x51 && b[8] == 0x36) {
        apply = true;
        if (!m_restartAck) {
          it = replies.erase(it);
          continue;
        }
      }
      ++it;
    }
    if (!apply) return false;
    const std::string path = port->info.path;
    HidDeviceInfo back = port->info;
    back.path = path + "-restarted";
    const auto leave = m_leaveAfter;
    const auto ret = m_returnAfter;
    auto device = port->device;
    m_restarts.emplace_back([this, path, back, leave, ret, device] {
      if (!WaitRestart(leave)) return;
      Unplug(path);
      if (!WaitRestart(ret)) return;
      Plug(device, back);
      m_restartCount.fetch_add(1);
    });
    return true;
  }
  // False when the backend is going away.
  bool WaitRestart(std::chrono::milliseconds ms) {
    std::unique_lock lock(m_restartMutex);
    return !m_restartCv.wait_for(lock, ms, [this] { return m_restartQuit; });
  }

  // Called with m_mutex held, so notices keep the order of the changes.
  void QueueNotice(const HidNotice& notice) {
    {
      std::lock_guard lock(m_noticeMutex);
      m_notices.push_back(notice);
    }
    m_noticeCv.notify_all();
  }

  // Lock order: the delivery lock before the notice lock, never the other
  // way. A callback may call back into the backend (m_mutex), and Plug
  // takes the notice lock under m_mutex; holding the notice lock while
  // waiting for the delivery lock would close that circle.
  void NotifyLoop() {
    for (;;) {
      {
        std::unique_lock lock(m_noticeMutex);
        m_noticeCv.wait(lock, [this] { return m_quit || !m_notices.empty(); });
        if (m_quit) return;
      }
      // Held across the calls, so that a watcher being destroyed waits for
      // them; the targets are taken under it, so a watcher removed before
      // is never called.
      std::lock_guard delivering(m_deliverMutex);
      HidNotice notice;
      std::vector<NoticeFn> targets;
      {
        std::lock_guard lock(m_noticeMutex);
        if (m_quit) return;
        if (m_notices.empty()) continue;
        notice = m_notices.front();
        m_notices.pop_front();
        for (auto& [id, fn] : m_watchers) targets.push_back(fn);
      }
      for (auto& fn : targets)
        if (fn) fn(notice);
    }
  }

  mutable std::mutex m_mutex;
  std::vector<std::shared_ptr<Port>> m_ports;
  int m_nextIndex = 0;
  std::atomic<long long> m_pacingUs{0};
  std::atomic<bool> m_reportIdPrefix{false};
  std::atomic<long long> m_reportsOut{0};
  std::atomic<long long> m_reportsIn{0};
  std::atomic<int> m_enumerates{0};
  std::atomic<int> m_opens{0};
  std::atomic<int> m_watches{0};

  std::mutex m_restartMutex;
  std::condition_variable m_restartCv;
  bool m_restartOn = false;
  bool m_restartAck = true;
  bool m_restartQuit = false;
  std::chrono::milliseconds m_leaveAfter{1};
  std::chrono::milliseconds m_returnAfter{20};
  std::vector<std::thread> m_restarts;
  std::atomic<int> m_restartCount{0};

  std::mutex m_noticeMutex;
  std::condition_variable m_noticeCv;
  std::deque<HidNotice> m_notices;
  std::map<int, NoticeFn> m_watchers;
  int m_nextWatch = 0;
  bool m_quit = false;
  std::mutex m_deliverMutex;
  std::thread m_notifier;
};

}  // namespace fakedev
