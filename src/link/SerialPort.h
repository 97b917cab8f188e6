// The serial link: one port at 57,600 8N1 raw and its own thread, which
// does all the port's I/O. The link worker hands it one send record at a
// time (BeginExchange) and waits for the exchange to end (WaitExchange);
// the thread writes the record's frame, feeds the reply byte by byte into
// the command channel, and reads again, resends or gives up by the retry
// rules:
//
// - no reply within the step wait (500 ms; 2,000 ms for the last record of
//   a preset transfer; 5,000 ms in firmware mode): read again, then resend
//   with the receiver reset, then read again, then give up (the fourth
//   time-out);
// - a reply that fails its checks, or 50 reads that found nothing: resend,
//   counted as a time-out is, and give up once the count passes 3;
// - a repeat request ends the exchange at once; the worker decides whether
//   the record goes out again;
// - a hang-up (adapter unplugged, far end closed) or a refused write or
//   read: give up.
// Giving up (the error step) posts WM_USER+154 with lParam 3 once, then
// ends the exchange, and parks the thread until the port is closed: a
// worker told the exchange failed finds the notice already posted.
//
// The thread works only on the record it was handed, held by shared
// ownership. Once that record has left the send queue (answered, or the
// queue cleared) the exchange ends: nothing is resent or counted on it.
//
// Threads: OpenPort, StartThread and ClosePort on the UI thread (the close
// joins the port thread; every wait of that thread wakes for it);
// BeginExchange, WaitExchange and Abandon on the link worker; CancelWait
// from the thread that stops the worker.
#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/EventGroup.h"
#include "platform/SerialDevice.h"

class CKTVCommand;
class CSendData;
class ILinkSink;

class CSerialPort {
 public:
  // How an exchange ended.
  enum class Outcome { kNone, kAnswered, kRepeat, kFailed, kEnded };
  // The port's events, as the thread waits on them. Its pauses wait for
  // kShutdown only, so handing over an exchange never wakes a pause.
  enum Event { kShutdown = 0, kWrite = 1, kGo = 2 };
  static constexpr int kExitCode = 100;
  static constexpr int kMaxAttempts = 3;
  static constexpr int kEmptyReadLimit = 50;
  static constexpr int kFirmwareStartTag = 0x36;
  // The firmware update's wake-up record: in firmware mode its bytes are not
  // framed but go out as the raw pattern, every 5 ms for 1 s, unanswered.
  static constexpr int kWakeUpTag = 255;
  static constexpr intptr_t kErrorLParam = 3;

  explicit CSerialPort(CKTVCommand& channel);
  virtual ~CSerialPort();
  CSerialPort(const CSerialPort&) = delete;
  CSerialPort& operator=(const CSerialPort&) = delete;

  // Opens the port (ending a thread still alive first). 1 opened, 0
  // refused: LastPortError() then says why. `owner` gets the error notices.
  int OpenPort(ILinkSink* owner, const std::string& portName, int baud, char parity, int dataBits,
               int stopBits);
  // Starts the port thread; 1 when it runs.
  int StartThread();
  // Ends the thread (joined) and closes the port. Always 1.
  int ClosePort();
  bool IsOpen() const { return m_open.load(); }
  bool IsThreadAlive() const { return m_alive.load(); }
  const std::string& PortName() const { return m_portName; }
  // The last system call the port refused, its reason and the port, for
  // the view's message; empty parts when none was refused. Any thread.
  struct PortError {
    std::string call;
    std::string reason;
    std::string port;
  };
  PortError LastPortError() const;

  // Worker side. False when the port cannot take an exchange (closed, no
  // thread, given up, or the last one still in flight).
  bool BeginExchange(std::shared_ptr<CSendData> record);
  // Waits for the exchange to end, at most timeoutMs; kNone when the time
  // ran out or CancelWait came first.
  Outcome WaitExchange(int timeoutMs);
  // Makes a wait in WaitExchange return now and every later one too, until
  // AllowWaits; the exchange in flight ends without another write or count
  // (the worker is being stopped and will not hear how it ended).
  void CancelWait();
  void AllowWaits();
  // The worker gave up on the exchange: it ends, and the port takes none
  // until it is reopened.
  void Abandon();
  bool HasFailed() const { return m_failed.load(); }

  // The step wait for `record` (firmware mode, last record, other), and the
  // longest an exchange may take before the worker counts the port hung.
  static int StepWaitMs(const CSendData& record);
  static int ExchangeBoundMs(const CSendData& record);

  // Frames written, for tests and benchmarks.
  long WriteCount() const { return m_writes.load(); }

 private:
  enum class Woke { kShutdown, kWrite, kInput, kGo, kTimeout, kDrop };

  void CommThread();
  // Waits for the first of shutdown, write, input (watchInput) and go
  // (watchGo); timeoutMs < 0 waits without end.
  Woke WaitEvents(int timeoutMs, bool watchInput, bool watchGo);
  // A pause that ends early for shutdown; false when shutdown came.
  bool Pause(int ms);
  void SetEvent(Event e);
  std::shared_ptr<CSendData> Current() const;
  bool StillQueued(const std::shared_ptr<CSendData>& record) const;

  void OnTimeout(const std::shared_ptr<CSendData>& record);
  void WriteFrame();
  // Writes the wake-up pattern for its whole time and retires the record.
  void SendWakeUp(const std::shared_ptr<CSendData>& record);
  // Writes all of `data` within the write limit; false when the port is
  // to stop (shutdown, given up) or the write failed (the error step).
  bool WriteAll(const uint8_t* data, size_t size);
  // False when input has kept coming for the read limit without
  // completing a frame: counted as a time-out.
  bool ReadBytes();
  // A resend asked for by a bad reply or by empty reads: counted as a
  // time-out is.
  void Resend(const char* why);
  void StopOnError(const char* call, int error);
  void EndExchange(Outcome outcome);
  void Discard();
  void NotePortError(const std::string& call, int error);

  CKTVCommand& m_channel;
  std::atomic<ILinkSink*> m_owner{nullptr};
  SerialDevice m_device;
  std::string m_portName;
  EventGroup m_events{3};
  // The thread is in (or about to enter) a poll of the port that only the
  // wake descriptor can end: a hand-over writes it only then.
  std::atomic<bool> m_polling{false};
  // kDone (0): the exchange ended; kCancel (1): the worker is being stopped.
  EventGroup m_exchangeEvents{2};
  std::thread m_thread;
  std::atomic<bool> m_alive{false};
  std::atomic<bool> m_open{false};
  std::atomic<bool> m_exitRequest{false};
  std::atomic<bool> m_failed{false};
  std::atomic<bool> m_dropExchange{false};
  std::atomic<Outcome> m_outcome{Outcome::kNone};
  std::atomic<long> m_writes{0};

  mutable std::mutex m_errorMutex;
  PortError m_portError;

  mutable std::mutex m_recordMutex;
  std::shared_ptr<CSendData> m_record;

  // Port thread only.
  int m_emptyReads = 0;
  // Since when input has come that completed no frame; cleared by a write,
  // a whole frame and a step time-out.
  bool m_inputSeen = false;
  std::chrono::steady_clock::time_point m_inputSince;
  // No write before this: the read pause after the reply that ended the
  // last exchange, taken before the next write rather than as a wake-up of
  // its own while the thread is parked anyway.
  std::chrono::steady_clock::time_point m_quietUntil{};
};
