// One open HID device, as the link sees it: 65-byte output reports (report
// id 0 and 64 data bytes) go out, input reports come back with their frame
// bytes from byte 0 on, whatever the system put in front of them.
//
// Threads: Write, Read and Purge are called by one thread at a time (the
// link worker, or the UI thread while no worker runs). Cancel may be called
// from any thread while a Read is blocked.
#pragma once

#include <cstdint>

class HidHandle {
 public:
  static constexpr int kReportSize = 65;   // report id + 64 data bytes
  static constexpr int kPayloadSize = 64;

  virtual ~HidHandle() = default;

  // Writes one output report of kReportSize bytes; report[0] is the report
  // id (0). True when the whole report went out.
  virtual bool Write(const uint8_t* report) = 0;

  // Reads one input report and copies its frame bytes to out[0..n), at most
  // cap bytes. Returns n > 0, 0 when nothing arrived within timeoutMs (or
  // the read was cancelled), -1 when the device failed or is gone.
  int Read(uint8_t* out, int cap, int timeoutMs);

  // Drops every input report that has arrived but was not read yet.
  virtual void Purge() = 0;

  // Makes a Read in progress return 0 soon (within a few tens of ms), and
  // every later Read return -1. Used before the handle is closed.
  virtual void Cancel() = 0;

  // Raw input report as the system delivers it: hidraw gives the 64 data
  // bytes of an unnumbered report; other stacks put the report id 0 first
  // (65 bytes). Copies the frame bytes to out and returns their count (at
  // most cap), or 0 for an empty report.
  static int NormaliseInputReport(const uint8_t* raw, int rawCount, uint8_t* out, int cap);

 protected:
  // One report into buf (cap >= kReportSize): its byte count, 0 on
  // time-out or cancel, -1 on failure.
  virtual int ReadRaw(uint8_t* buf, int cap, int timeoutMs) = 0;
};
