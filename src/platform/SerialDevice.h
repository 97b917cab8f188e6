// A serial port opened raw through termios, read and written without
// blocking: every wait is a poll that also wakes for Wake(), so a thread
// that waits on the port can always be told to stop.
//
// The open is exclusive: TIOCEXCL refuses other openers and an flock keeps a
// second copy of the program away even where TIOCEXCL does not hold (root).
// The line settings are read back after they were set; a port that does not
// take them (not a terminal, an unknown speed) is refused. RTS is raised
// where the driver allows it; a pty refuses modem lines and that is fine.
//
// Threads: Open and Close while no other thread uses the port; Wake from any
// thread; the rest from the one thread that does the port's I/O.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class SerialDevice {
 public:
  enum WaitResult { kReady = 0, kTimeout = 1, kWoken = 2, kHangUp = 3, kFailed = 4 };

  SerialDevice();
  ~SerialDevice();
  SerialDevice(const SerialDevice&) = delete;
  SerialDevice& operator=(const SerialDevice&) = delete;

  // Opens `path` (absolute) at baud, parity 'N'/'E'/'O', data bits 5..8 and
  // stop bits 1 or 2. False when refused; FailedCall() and LastError() then
  // say which system call refused it and why.
  bool Open(const std::string& path, int baud, char parity, int dataBits, int stopBits);
  // Drops exclusivity first: a pty whose other end stays open would keep the
  // flag, and the next open by another user would fail.
  void Close();
  bool IsOpen() const { return m_fd >= 0; }
  const std::string& Path() const { return m_path; }

  // Discards what is queued both ways.
  void Flush();
  // Writes bytes[sent..size) within timeoutMs, advancing `sent`. kReady when
  // all went out; kWoken when Wake came first (call again to go on);
  // kTimeout, kHangUp or kFailed otherwise.
  WaitResult Write(const uint8_t* bytes, size_t size, size_t& sent, int timeoutMs);
  // Waits for input (watchInput) or for Wake alone; timeoutMs < 0 waits
  // without end. kReady: input (or a hang-up the next read reports).
  WaitResult Wait(int timeoutMs, bool watchInput);
  // Reads what is there: > 0 bytes, 0 nothing queued, -1 the line hung up
  // or failed (LastError()).
  int Read(uint8_t* bytes, size_t size);
  // Bytes waiting in the input queue.
  int InputQueued() const;

  // Makes the current or next wait return kWoken; any thread.
  void Wake();
  // Clears a pending wake.
  void DrainWake();

  const std::string& FailedCall() const { return m_failedCall; }
  int LastError() const { return m_error; }

 private:
  bool Refuse(const char* call, int error);

  int m_fd = -1;
  int m_wakeFd = -1;
  bool m_locked = false;
  std::string m_path;
  std::string m_failedCall;
  int m_error = 0;
};
