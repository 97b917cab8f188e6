#include "link/SerialPort.h"

#include <chrono>
#include <cstring>

#include "link/FirmwareUpdate.h"
#include "link/KTVCommand.h"
#include "link/LinkFlags.h"
#include "link/LinkSink.h"
#include "link/LinkTiming.h"
#include "link/WindowMessages.h"
#include "platform/ThreadName.h"
#include "platform/Trace.h"

namespace {

void TraceSerial(const std::string& text) {
  if (Trace::On(Trace::kLink)) Trace::Write(Trace::kLink, "serial: " + text);
}

}  // namespace

CSerialPort::CSerialPort(CKTVCommand& channel) : m_channel(channel) {}

CSerialPort::~CSerialPort() { ClosePort(); }

int CSerialPort::StepWaitMs(const CSendData& record) {
  if (g_FirmwareMode) return g_LinkTiming.serialFirmwareWaitMs;
  if (record.GetEndMessage() || record.GetDoneMessage()) return g_LinkTiming.serialLastRecordWaitMs;
  return g_LinkTiming.serialStepWaitMs;
}

int CSerialPort::ExchangeBoundMs(const CSendData& record) {
  return 4 * StepWaitMs(record) + g_LinkTiming.serialFirmwareStartPauseMs +
         g_LinkTiming.serialExchangeSlackMs;
}

CSerialPort::PortError CSerialPort::LastPortError() const {
  std::lock_guard<std::mutex> lock(m_errorMutex);
  return m_portError;
}

void CSerialPort::NotePortError(const std::string& call, int error) {
  std::lock_guard<std::mutex> lock(m_errorMutex);
  m_portError = {call, std::strerror(error), m_portName};
}

int CSerialPort::OpenPort(ILinkSink* owner, const std::string& portName, int baud, char parity,
                          int dataBits, int stopBits) {
  ClosePort();
  m_owner = owner;
  m_portName = portName;
  m_events.ResetAll();
  m_quietUntil = {};
  m_exchangeEvents.Reset(0);
  m_failed = false;
  m_exitRequest = false;
  m_outcome = Outcome::kNone;
  m_emptyReads = 0;
  {
    std::lock_guard<std::mutex> lock(m_recordMutex);
    m_record.reset();
  }
  NotePortError({}, 0);
  if (!m_device.Open(portName, baud, parity, dataBits, stopBits)) {
    NotePortError(m_device.FailedCall(), m_device.LastError());
    TraceSerial("open " + portName + " refused: " + m_device.FailedCall() + " " +
                std::strerror(m_device.LastError()));
    return 0;
  }
  m_open = true;
  TraceSerial("opened " + portName);
  return 1;
}

int CSerialPort::StartThread() {
  if (!m_open) return 0;
  if (m_thread.joinable()) return 1;
  m_alive = true;
  m_thread = std::thread([this] {
    NameThisThread("serial port");
    CommThread();
  });
  TraceSerial("thread started");
  return 1;
}

int CSerialPort::ClosePort() {
  if (m_thread.joinable()) {
    SetEvent(kShutdown);
    SetEvent(kGo);
    m_thread.join();
    TraceSerial("thread ended");
  }
  m_alive = false;
  {
    std::lock_guard<std::mutex> lock(m_recordMutex);
    m_record.reset();
  }
  // A worker still waiting gets its answer: the exchange is over.
  Outcome none = Outcome::kNone;
  m_outcome.compare_exchange_strong(none, Outcome::kEnded);
  m_exchangeEvents.Set(0);
  if (m_device.IsOpen()) TraceSerial("closed " + m_portName);
  m_device.Close();
  m_open = false;
  return 1;
}

// ---- worker side ----

bool CSerialPort::BeginExchange(std::shared_ptr<CSendData> record) {
  if (!record || !m_open || !m_alive || m_failed) return false;
  {
    std::lock_guard<std::mutex> lock(m_recordMutex);
    // One exchange at a time: a stopped worker's last one may still run.
    if (m_record) return false;
    m_dropExchange = false;
    m_record = std::move(record);
  }
  m_outcome = Outcome::kNone;
  m_exchangeEvents.Reset(0);
  // Both in before the one wake-up: the thread, woken for the first, would
  // otherwise take a second write of the wake descriptor for a second poll.
  m_events.Set(kWrite);
  SetEvent(kGo);
  return true;
}

CSerialPort::Outcome CSerialPort::WaitExchange(int timeoutMs) {
  if (m_exchangeEvents.WaitAny(timeoutMs) != 0) return Outcome::kNone;
  return m_outcome.load();
}

void CSerialPort::CancelWait() {
  m_exchangeEvents.Set(1);
  m_dropExchange = true;
  m_device.Wake();
}

void CSerialPort::AllowWaits() { m_exchangeEvents.Reset(1); }

void CSerialPort::Abandon() {
  m_failed = true;
  m_exitRequest = true;
  {
    std::lock_guard<std::mutex> lock(m_recordMutex);
    m_record.reset();
  }
  m_device.Wake();
}

// ---- port thread ----

void CSerialPort::SetEvent(Event e) {
  m_events.Set(e);
  // Shutdown also ends a write waiting for room in the line. A hand-over:
  // either the thread marked itself polling before this reads the mark, and
  // is woken, or it looks at the events after the bit went in and does not
  // poll; a thread in a pause (which waits for shutdown only) or at work
  // sees the bit when it next looks. The set, the mark and both looks are
  // sequentially consistent, which the one-of-two needs.
  if (e == kShutdown || m_polling.load(std::memory_order_seq_cst)) m_device.Wake();
}

std::shared_ptr<CSendData> CSerialPort::Current() const {
  std::lock_guard<std::mutex> lock(m_recordMutex);
  return m_record;
}

bool CSerialPort::StillQueued(const std::shared_ptr<CSendData>& record) const {
  return record && m_channel.GetHead() == record;
}

bool CSerialPort::Pause(int ms) { return !m_events.Wait(kShutdown, ms > 0 ? ms : 0); }

CSerialPort::Woke CSerialPort::WaitEvents(int timeoutMs, bool watchInput, bool watchGo) {
  const auto end =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs > 0 ? timeoutMs : 0);
  struct Polling {
    explicit Polling(std::atomic<bool>& flag) : flag(flag) { flag.store(true, std::memory_order_seq_cst); }
    ~Polling() { flag.store(false, std::memory_order_release); }
    std::atomic<bool>& flag;
  } polling(m_polling);
  for (;;) {
    // Events first, after the mark: a hand-over before this look is seen
    // here, one after it writes the wake descriptor and ends the poll.
    if (m_events.IsSet(kShutdown)) return Woke::kShutdown;
    if (m_exitRequest) return Woke::kTimeout;
    if (!watchGo && m_dropExchange) return Woke::kDrop;
    if (!watchGo && m_events.IsSet(kWrite)) return Woke::kWrite;
    if (watchGo && m_events.IsSet(kGo)) return Woke::kGo;
    int left = -1;
    if (timeoutMs >= 0) {
      // Rounded up: a wait never ends before its time.
      left = static_cast<int>(
          std::chrono::ceil<std::chrono::milliseconds>(end - std::chrono::steady_clock::now())
              .count());
      if (left <= 0) return Woke::kTimeout;
    }
    switch (m_device.Wait(left, watchInput)) {
      case SerialDevice::kReady: return Woke::kInput;
      case SerialDevice::kTimeout: return Woke::kTimeout;
      case SerialDevice::kWoken: continue;
      default:
        // poll itself failed: the read that follows reports the port.
        return watchInput ? Woke::kInput : Woke::kTimeout;
    }
  }
}

void CSerialPort::CommThread() {
  m_device.Flush();
  for (;;) {
    if (m_exitRequest) {
      // Given up: nothing more is sent or read until the port is closed.
      m_events.Wait(kShutdown, -1);
      break;
    }
    if (auto record = Current()) {
      if (!StillQueued(record)) {
        EndExchange(Outcome::kEnded);
      } else {
        const Woke woke = WaitEvents(StepWaitMs(*record), true, false);
        if (woke == Woke::kShutdown) break;
        if (woke == Woke::kDrop) {
          m_dropExchange = false;
          m_events.Reset(kWrite);
          EndExchange(Outcome::kEnded);
        } else if (!m_exitRequest) {
          if (woke == Woke::kWrite) {
            WriteFrame();
          } else if (woke == Woke::kInput) {
            if (g_XferStatus[0]) {
              if (!ReadBytes() && !m_exitRequest && StillQueued(record)) OnTimeout(record);
              if (Current()) {
                if (!Pause(g_LinkTiming.serialReadPauseMs)) break;
              } else {
                // The exchange is over: the pause is owed to the next write.
                m_quietUntil = std::chrono::steady_clock::now() +
                               std::chrono::milliseconds(g_LinkTiming.serialReadPauseMs);
              }
            } else {
              // Nothing was asked yet: whatever came is stale.
              Discard();
            }
          } else {
            OnTimeout(record);
          }
        }
      }
    } else if (m_events.IsSet(kShutdown)) {
      break;
    }
    if (m_exitRequest) continue;
    // Parked until the worker hands over the next exchange.
    if (!Current() && WaitEvents(-1, false, true) == Woke::kShutdown) break;
  }
  m_alive = false;
}

void CSerialPort::OnTimeout(const std::shared_ptr<CSendData>& record) {
  m_inputSeen = false;
  if (!g_XferStatus[0]) {
    // The frame has not gone out: write it once, counting on this record.
    if (record->GetRetries() == 0) {
      WriteFrame();
      record->SetRetries(1);
    }
    return;
  }
  const int n = record->GetRetries() + 1;
  if (n > kMaxAttempts) {
    TraceSerial("no answer after " + std::to_string(kMaxAttempts + 1) + " waits");
    StopOnError(nullptr, 0);
    return;
  }
  record->SetRetries(n);
  if (n == 2) {
    TraceSerial("time-out 2: resend");
    m_channel.ResetParser();
    WriteFrame();
    return;
  }
  TraceSerial("time-out " + std::to_string(n) + ": read again");
  if (!Pause(g_LinkTiming.serialRetryReadPauseMs)) return;
  // Input that overruns the read limit here waits for the next step.
  ReadBytes();
}

void CSerialPort::WriteFrame() {
  m_events.Reset(kWrite);
  auto record = Current();
  if (!record || m_exitRequest) return;
  if (!StillQueued(record)) {
    EndExchange(Outcome::kEnded);
    return;
  }
  const uint8_t* data = record->GetData();
  const size_t size = static_cast<size_t>(record->GetSize());
  if (!data || size == 0) {
    // Nothing to send can never be answered.
    m_channel.Dequeue();
    EndExchange(Outcome::kEnded);
    return;
  }
  // The read pause still owed by the last exchange.
  if (std::chrono::steady_clock::now() < m_quietUntil) {
    // To the deadline itself: whole milliseconds would add up to one more.
    if (m_events.WaitAnyUntil(1u << kShutdown, m_quietUntil) == kShutdown) return;
    // Given up, dropped or taken back meanwhile: the thread's loop ends it.
    if (m_exitRequest || m_dropExchange || Current() != record) return;
    if (!StillQueued(record)) {
      EndExchange(Outcome::kEnded);
      return;
    }
  }
  // What the device said before this frame belongs to no exchange.
  m_device.Flush();
  if (record->GetTag() == kWakeUpTag && g_FirmwareMode) {
    SendWakeUp(record);
    return;
  }
  if (!WriteAll(data, size)) return;
  ++m_writes;
  m_inputSeen = false;
  g_XferStatus[0] = 1;
  if (Trace::On(Trace::kLink)) TraceSerial("wrote " + CKTVCommand::DescribeRecord(record.get()));
  Pause(record->GetTag() == kFirmwareStartTag ? g_LinkTiming.serialFirmwareStartPauseMs
                                              : g_LinkTiming.serialWritePauseMs);
}

bool CSerialPort::WriteAll(const uint8_t* data, size_t size) {
  size_t sent = 0;
  const auto end =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(g_LinkTiming.serialWriteLimitMs);
  for (;;) {
    const int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          end - std::chrono::steady_clock::now())
                                          .count());
    const auto result = m_device.Write(data, size, sent, left > 0 ? left : 0);
    if (result == SerialDevice::kReady) return true;
    if (result == SerialDevice::kWoken) {
      if (m_events.IsSet(kShutdown) || m_exitRequest) return false;
      continue;
    }
    StopOnError("write()", m_device.LastError());
    return false;
  }
}

void CSerialPort::SendWakeUp(const std::shared_ptr<CSendData>& record) {
  uint8_t report[kReportSize];
  CFirmwareUpdate::FillWakeUpReport(report);
  const auto end =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(g_LinkTiming.fwUsbWakeUpMs);
  do {
    if (!WriteAll(report + 1, kReportSize - 1)) return;
    if (!Pause(g_LinkTiming.fwWakeUpPauseMs)) return;
    // A stopped worker ends the exchange in the thread's own loop.
    if (m_dropExchange) return;
  } while (std::chrono::steady_clock::now() < end);
  TraceSerial("wake-up sent");
  // Retired unread: nothing answers the pattern.
  if (StillQueued(record)) m_channel.Dequeue();
  EndExchange(Outcome::kAnswered);
}

bool CSerialPort::ReadBytes() {
  uint8_t buffer[CKTVCommand::kBufferSize];
  for (;;) {
    if (m_exitRequest) return true;
    if (!Current()) {
      Discard();
      return true;
    }
    const int n = m_device.Read(buffer, sizeof buffer);
    if (n < 0) {
      StopOnError("read()", m_device.LastError());
      return true;
    }
    if (n == 0) {
      if (++m_emptyReads >= kEmptyReadLimit) {
        m_emptyReads = 0;
        Resend("reads found nothing");
      }
      return true;
    }
    m_emptyReads = 0;
    // A line that never falls silent but never completes a frame would
    // otherwise hold the exchange for ever: no step wait ever runs out.
    const auto now = std::chrono::steady_clock::now();
    if (!m_inputSeen) {
      m_inputSeen = true;
      m_inputSince = now;
    } else if (now - m_inputSince >= std::chrono::milliseconds(g_LinkTiming.serialReadLimitMs)) {
      m_inputSeen = false;
      TraceSerial("input completed no frame within the read limit");
      return false;
    }
    // Byte by byte until one completes a frame; the rest goes with the next
    // write's flush.
    for (int i = 0; i < n; ++i) {
      if (m_channel.OnSerialByte(buffer[i])) {
        EndExchange(Outcome::kAnswered);
        return true;
      }
      if (m_channel.TakeRepeatRequest()) {
        EndExchange(Outcome::kRepeat);
        return true;
      }
      if (!g_XferStatus[1]) continue;
      g_XferStatus[1] = 0;
      m_inputSeen = false;
      if (g_XferStatus[5]) {
        g_XferStatus[5] = 0;
        m_channel.ResetParser();
        Resend("the reply failed its checks");
        return true;
      }
      // A whole frame that answered nothing waiting: dropped, read on.
    }
  }
}

void CSerialPort::Discard() {
  uint8_t buffer[CKTVCommand::kBufferSize];
  for (;;) {
    const int n = m_device.Read(buffer, sizeof buffer);
    if (n == 0) return;
    if (n < 0) {
      StopOnError("read()", m_device.LastError());
      return;
    }
  }
}

void CSerialPort::Resend(const char* why) {
  auto record = Current();
  if (!record) return;
  if (!StillQueued(record)) {
    EndExchange(Outcome::kEnded);
    return;
  }
  const int n = record->GetRetries() + 1;
  if (n > kMaxAttempts) {
    TraceSerial(std::string(why) + ": given up");
    StopOnError(nullptr, 0);
    return;
  }
  record->SetRetries(n);
  TraceSerial(std::string(why) + ": resend");
  SetEvent(kWrite);
}

void CSerialPort::EndExchange(Outcome outcome) {
  {
    std::lock_guard<std::mutex> lock(m_recordMutex);
    m_record.reset();
  }
  m_events.Reset(kGo);
  m_outcome = outcome;
  m_exchangeEvents.Set(0);
}

void CSerialPort::StopOnError(const char* call, int error) {
  // Once: a port already given up has told the view.
  if (m_exitRequest.exchange(true)) return;
  m_failed = true;
  if (call) TraceSerial(std::string(call) + " failed: " + std::strerror(error));
  TraceSerial("error step");
  if (call) NotePortError(call, error);
  if (ILinkSink* owner = m_owner.load()) {
    owner->PostViewMessage(UM_TRANSFER_ERROR, 0, kErrorLParam);
    // The view shows which call failed, why and on which port, after it has
    // closed the link.
    if (call) owner->PostViewMessage(UM_SERIAL_PORT_ERROR, 0, 0);
  }
  // Only now the failed outcome: whoever hears it finds the port's error
  // noted and its notices posted.
  EndExchange(Outcome::kFailed);
}
