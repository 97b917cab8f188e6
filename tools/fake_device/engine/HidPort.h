// The device's USB side at report level, for an in-process fake HID backend:
// the host writes the 64 data bytes of each output report (no report id) and
// reads 64-byte input reports, the reply frame starting at byte 0 and zero
// padded. The host's worker and a test thread may call it concurrently.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

#include "engine/FakeDevice.h"
#include "engine/FrameParser.h"

namespace fakedev {

class HidPort {
 public:
  static constexpr size_t kReportSize = 64;

  explicit HidPort(FakeDevice& device);

  // A fresh connection: parser reset, unread reports dropped.
  void Open();
  // Ends the connection; blocked readers return at once.
  void Close();
  bool IsOpen() const;

  // Host to device. Bytes beyond 64 are ignored; false when not open.
  bool WriteReport(const uint8_t* data, size_t size);

  // Device to host: waits up to `timeoutMs` for the next report. Returns the
  // number of bytes written to `out` (min(size, 64)), 0 on time-out, -1 when
  // the port is closed or the device has dropped the connection.
  int ReadReport(uint8_t* out, size_t size, int timeoutMs);

  size_t PendingReports() const;

 private:
  using Clock = std::chrono::steady_clock;
  struct Report {
    Clock::time_point due;
    std::vector<uint8_t> bytes;
    bool closeAfter = false;
  };

  FakeDevice& device_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  FrameParser parser_;
  std::deque<Report> reports_;
  bool open_ = true;
};

}  // namespace fakedev
