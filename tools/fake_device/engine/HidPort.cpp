/*
 * Connects report-sized traffic to a FakeDevice. WriteReport feeds bytes through the port's own
 * FrameParser and cuts every reply into zero-padded 64-byte reports, each with a due time.
 * ReadReport hands those reports out in order once they are due. One mutex guards the parser, the
 * queue and the open flag, and the condition variable wakes waiting readers on new reports, Open
 * and Close.
 */
#include "engine/HidPort.h"

#include <algorithm>
#include <cstring>

namespace fakedev {

HidPort::HidPort(FakeDevice& device) : device_(device) {}

void HidPort::Open() {
  std::lock_guard<std::mutex> lock(mutex_);
  parser_.Reset();
  reports_.clear();
  open_ = true;
  changed_.notify_all();
}

void HidPort::Close() {
  std::lock_guard<std::mutex> lock(mutex_);
  open_ = false;
  reports_.clear();
  changed_.notify_all();
}

bool HidPort::IsOpen() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return open_;
}

bool HidPort::WriteReport(const uint8_t* data, size_t size) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!open_) return false;
  if (data == nullptr) size = 0;
  // Receive runs while this port's mutex is held, so the port's lock is always taken before the
  // device's.
  const auto replies = device_.Receive(parser_, data, std::min(size, kReportSize), Transport::Usb);
  // Starting from the last queued due time keeps reports in order: after a reply due in 500 ms, a
  // reply with no delay still waits behind it.
  Clock::time_point due = reports_.empty() ? Clock::now() : reports_.back().due;
  for (const Outgoing& o : replies) {
    due = std::max(due, Clock::now() + std::chrono::milliseconds(o.delayMs));
    // A 70-byte reply becomes two reports: 64 bytes, then 6 bytes followed by 58 zeros.
    for (size_t at = 0; at < o.bytes.size(); at += kReportSize) {
      Report r{due, std::vector<uint8_t>(kReportSize, 0), false};
      const size_t n = std::min(kReportSize, o.bytes.size() - at);
      std::memcpy(r.bytes.data(), o.bytes.data() + at, n);
      reports_.push_back(std::move(r));
    }
    if (o.closeAfter) {
      // A close with nothing queued happens at once. Otherwise the last report carries the flag,
      // so the host receives it before the port closes.
      if (reports_.empty()) {
        open_ = false;
      } else {
        reports_.back().closeAfter = true;
      }
    }
  }
  changed_.notify_all();
  return true;
}

int HidPort::ReadReport(uint8_t* out, size_t size, int timeoutMs) {
  std::unique_lock<std::mutex> lock(mutex_);
  // A negative timeout counts as 0, so the call only checks what is already due.
  const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(0, timeoutMs));
  for (;;) {
    if (!open_) return -1;
    const auto now = Clock::now();
    if (!reports_.empty() && reports_.front().due <= now) break;
    if (now >= deadline) return 0;
    auto until = deadline;
    if (!reports_.empty()) until = std::min(until, reports_.front().due);
    // Sleeps until the deadline or the front report's due time, whichever comes first. The loop
    // then checks everything again, which covers spurious wakes and Close.
    changed_.wait_until(lock, until);
  }
  Report r = std::move(reports_.front());
  reports_.pop_front();
  const size_t n = std::min(size, kReportSize);
  if (out != nullptr) std::memcpy(out, r.bytes.data(), n);
  if (r.closeAfter) {
    // The device has gone mid-frame: what is still queued never arrives.
    open_ = false;
    reports_.clear();
    changed_.notify_all();
  }
  // With a null `out`, the report is still consumed but 0 is returned, the same value as a
  // time-out.
  return static_cast<int>(out != nullptr ? n : 0);
}

size_t HidPort::PendingReports() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return reports_.size();
}

}  // namespace fakedev
