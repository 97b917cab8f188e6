// The device: answers every request frame exactly once (or not at all when a
// fault says so), keeps its memory, records what it received, and takes a
// firmware image. Every member is safe to call from several threads; each
// transport keeps its own FrameParser and hands it in with the bytes.
#pragma once

#include <array>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "engine/DeviceMemory.h"
#include "engine/FaultPlan.h"
#include "engine/FrameCodec.h"
#include "engine/FrameParser.h"

namespace fakedev {

enum class Transport { Direct, Tcp, Serial, Usb };

// Bytes for the transport to send, after `delayMs`; with `closeAfter` the
// transport drops its connection once they are out.
struct Outgoing {
  std::vector<uint8_t> bytes;
  int delayMs = 0;
  bool closeAfter = false;
};

// What the firmware steps brought, for tests to compare with the file.
struct FirmwareRecord {
  static constexpr size_t kDspSize = 0x3FFFF;
  std::vector<uint8_t> steps;           // sub-index of every firmware frame, in order
  std::vector<uint32_t> dspAddresses;   // address of every DSP data frame
  std::vector<uint8_t> dspImage;        // kDspSize bytes once DSP data arrived
  size_t dspEnd = 0;                    // one past the highest DSP byte written
  std::vector<uint8_t> mcuHeader;
  std::vector<uint8_t> mcuData;         // 48-byte pieces as sent, padding included
  int checksum = -1;
  bool finished = false;                // the end step arrived
};

class FakeDevice {
 public:
  static constexpr size_t kHistory = 100000;  // received frames kept for inspection
  static constexpr size_t kMeterCount = 9;    // status bytes 8..13 and 15..17

  FakeDevice();
  explicit FakeDevice(const DeviceMemory& memory);

  // Feeds bytes from one transport through its parser and answers every
  // frame completed by them.
  std::vector<Outgoing> Receive(FrameParser& parser, const uint8_t* data, size_t size,
                                Transport via);
  // Answers one request frame.
  std::vector<Outgoing> Handle(const Frame& request, Transport via = Transport::Direct);

  DeviceMemory Memory() const;
  void SetMemory(const DeviceMemory& memory);
  std::string Version() const;
  void SetVersion(const std::string& text);
  bool LoadState(const std::string& path, std::string* error = nullptr);
  bool SaveState(const std::string& path, std::string* error = nullptr) const;

  void SetFault(Fault fault, int count, int after = 0);
  void SetLatency(int ms, int count = -1, int after = 0);
  void SetOtherVersion(const std::string& text);
  // How long the Pause fault holds a reply back.
  void SetPauseMs(int ms);
  void ClearFaults();
  int FaultRemaining(Fault fault) const;

  void SetMeters(const std::array<uint8_t, kMeterCount>& meters);
  // Meters that move with every idle poll, for a lively demo.
  void SetAnimateMeters(bool on);

  std::vector<Frame> Received() const;
  size_t ReceivedCount() const;  // every frame ever received, not just those kept
  bool WaitForReceived(size_t count, int timeoutMs) const;
  void ClearReceived();
  size_t RejectedCount() const;  // frames dropped for length, end byte or checksum
  size_t IdlePollCount() const;
  FirmwareRecord Firmware() const;
  void ClearFirmware();

  // One line per request; idle polls are summed up instead. The sink is
  // called without the device's lock held.
  void SetLogSink(std::function<void(const std::string&)> sink);
  void FlushLog();

 private:
  std::vector<Outgoing> HandleLocked(const Frame& request, Transport via,
                                     std::vector<std::string>& lines);
  Frame ApplyLocked(const Frame& request, Transport via, bool* closeAfter, std::string* note);
  Frame ReadLocked(const Frame& request, std::string* note);
  void WriteLocked(const Frame& request, Transport via, bool* closeAfter, std::string* note);
  void FirmwareLocked(const Frame& request);
  std::vector<uint8_t> StatusLocked();
  void SummariseIdleLocked(std::vector<std::string>& lines, bool force);
  void Emit(const std::vector<std::string>& lines);

  mutable std::mutex mutex_;
  mutable std::condition_variable received_;
  DeviceMemory memory_;
  FaultPlan faults_;
  std::array<uint8_t, kMeterCount> meters_{};
  bool animate_ = false;
  std::deque<Frame> history_;
  size_t receivedCount_ = 0;
  size_t rejected_ = 0;
  size_t idlePolls_ = 0;
  size_t idleSinceSummary_ = 0;
  long long lastSummaryMs_ = 0;
  FirmwareRecord firmware_;
  std::function<void(const std::string&)> sink_;
  // The last reply as it went out before any fault touched it (Glued).
  std::vector<uint8_t> lastReply_;
};

}  // namespace fakedev
