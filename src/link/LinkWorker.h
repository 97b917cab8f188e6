// The link worker: the one thread that talks to the device over USB and the
// network, and that hands the serial port its exchanges one at a time.
// While the data event is set it runs exchange after exchange:
// write one frame (the head of the send queue, or else the change poll's
// frame, enqueued in one cycle and written in the next), then read until the
// command channel has handled the device's reply. While the firmware event
// is set it runs the firmware steps instead.
//
// The worker takes no model lock of its own and never waits for the UI
// thread: every notice is posted through the sink. A repeat request from the
// device resends the head in the next cycle, at most kMaxRepeats times, and
// then abandons the exchange like a silent one. Stopping it shuts the
// transport down first, so a read blocked on a late device returns at once.
//
// Pacing: a polled frame (the change poll's, queued when the queue ran dry)
// goes out at least two cycle pauses after the polled frame before it, as
// the cycle that queues it and the cycle that sends it each end with a
// pause. Over USB and the network both pauses are one timed wait between the
// frame's write and the read of its reply, so that an idle link sleeps and
// wakes once per exchange: the reply that came in meanwhile is read without
// another wait. Over the serial line, whose port thread does the write and
// the read, both pauses are one wait after the exchange that emptied the
// queue, and the polled frame goes out in the cycle that queues it. Frames
// queued by commands go out back to back, each read as soon as it comes;
// one queued during a polled frame's wait, or during the pause after an
// exchange that left the queue empty, ends the wait.
//
// While a read of the whole image is outstanding the controller gives the
// worker a deadline; a read that has not been applied by then ends the link
// as a failed exchange does.
//
// Threads: Create/Start/Stop/Resume run on the UI thread; everything else on
// the worker thread (the exchange steps are public for tests that drive
// them directly while no worker thread runs).
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "link/KTVCommand.h"
#include "platform/EventGroup.h"

class CUsbLink;
class CNet_Socket;
class CSerialPort;
class ILinkSink;

class CLinkWorker {
 public:
  // kQueued: a record was queued (set by every Enqueue); it ends a pacing
  // wait early, so a command never waits behind an idle poll's pause.
  enum Event { kQuit = 0, kSuspend = 1, kFirmware = 2, kData = 3, kQueued = 4 };
  static constexpr int kMaxRepeats = 3;
  static constexpr int kExitCode = 100;

  using ChangePoll = std::function<std::unique_ptr<CSendData>()>;
  using Step = std::function<void()>;
  using Reopen = std::function<int()>;

  CLinkWorker(CKTVCommand& channel, ILinkSink* sink);
  ~CLinkWorker();
  CLinkWorker(const CLinkWorker&) = delete;
  CLinkWorker& operator=(const CLinkWorker&) = delete;

  // Wiring, before the first start.
  void SetUsbLink(CUsbLink* usb) { m_usb = usb; }
  void SetNetLink(CNet_Socket* net) { m_net = net; }
  void SetSerialPort(CSerialPort* serial) { m_serial = serial; }
  // The frame to send when the queue is empty: a pending system block, the
  // first changed group, or the idle poll.
  void SetChangePoll(ChangePoll poll) { m_poll = std::move(poll); }
  // The firmware exchanges of each transport (one step per cycle).
  void SetFirmwareSteps(Step usb, Step net, Step serial) {
    m_usbFirmwareStep = std::move(usb);
    m_netFirmwareStep = std::move(net);
    m_serialFirmwareStep = std::move(serial);
  }
  // Opens the USB device again when the write step finds it closed.
  void SetUsbReopen(Reopen reopen) { m_usbReopen = std::move(reopen); }

  // A new worker waiting for its first resume, with fresh events.
  void CreateLinkWorker();
  // Clears g_NeedFirmware; when no worker exists creates one, sets the
  // firmware event (firmware mode) or the data event and resumes it. Then
  // sets g_LinkUp and the connected flag.
  void StartLinkWorker();
  void ResumeLinkWorker();
  // Makes the worker end after the exchange it is in and waits for it.
  // full: also forget it, reset the events, clear g_LinkUp and the
  // connected flag. Returns 1 (full) or 0.
  int StopLinkWorker(int full);

  bool Exists() const { return m_thread.joinable() || m_created; }
  bool IsAlive() const { return m_alive.load(); }
  bool IsResumed() const { return m_resumed.load(); }
  // The view's connected flag: a transport is open.
  bool IsConnected() const { return m_connected.load(); }
  void SetConnected(bool connected) { m_connected = connected; }
  EventGroup& Events() { return m_events; }
  // Exchanges completed so far (benchmarks).
  long ExchangeCount() const { return m_exchanges.load(); }

  // The image read must be applied within `ms` from now, or the worker
  // reports the link failed (UM_TRANSFER_ERROR, lParam kSyncOverdue). Any
  // thread.
  void SetSyncDeadline(int ms);
  void ClearSyncDeadline() { m_syncDeadline = 0; }
  bool HasSyncDeadline() const { return m_syncDeadline.load() != 0; }
  // Not 3: that is the serial port's error step, which the controller must
  // never take for a stale overdue notice.
  static constexpr intptr_t kSyncOverdue = 4;

  // The worker procedure.
  int LinkWorkerLoop();

  // One exchange of each transport, and their steps.
  void UsbExchange();
  int UsbWrite();
  int UsbRead();
  void NetworkExchange();
  int NetworkSend();
  int NetworkReceive();
  // Hands the head record to the serial port and waits for the exchange to
  // end, at most the port's bound; a port that overruns it counts as hung
  // (WM_USER+154, lParam 3, once) and gets nothing more until reopened.
  void SerialExchange();

 private:
  // Sleeps, cut short by the quit event; false when quit is set.
  bool Sleep(int ms);
  double Elapsed() const;
  void Post(unsigned message, uintptr_t wParam, intptr_t lParam);
  // The device asked for the head again: true to resend it next cycle,
  // false when it has asked too often and the exchange was abandoned.
  bool AcceptRepeat();
  // Appends the change poll's frame; nothing is written this cycle. True
  // when a frame was queued.
  bool PollForFrame();
  // Over USB and the network: the cycle that queues a polled frame leaves
  // its pause to the exchange that sends it.
  void PollAndPaceAhead();
  // Before the read of a polled frame's reply: the pauses of the cycle that
  // queued it and of this one, in one wait from the write on. False when
  // quit was set meanwhile.
  bool PaceBeforeRead();
  // The pause at the end of a data cycle. A polled frame at the head waits
  // it out; a command queued before or during it ends it, so that nothing
  // an installer did waits behind the idle pace. False when quit was set.
  bool PauseCycle();
  // Network: close, pause and connect again.
  void Reconnect();
  // True once when the image read has overrun its deadline.
  bool SyncOverdue();
  // One trace line for the exchange just ended.
  void TraceExchange(const char* transport);
  // Ends a read step with `result`, noting why for the trace.
  int Ended(const char* outcome, int result) {
    m_outcome = outcome;
    return result;
  }

  CKTVCommand& m_channel;
  ILinkSink* m_sink;
  CUsbLink* m_usb = nullptr;
  CNet_Socket* m_net = nullptr;
  CSerialPort* m_serial = nullptr;
  ChangePoll m_poll;
  Step m_usbFirmwareStep, m_netFirmwareStep, m_serialFirmwareStep;
  Reopen m_usbReopen;

  EventGroup m_events{5};
  std::thread m_thread;
  bool m_created = false;
  std::atomic<bool> m_alive{false};
  std::atomic<bool> m_resumed{true};
  std::atomic<bool> m_connected{false};
  std::atomic<long> m_exchanges{0};
  // steady_clock ticks; 0: no read outstanding.
  std::atomic<long long> m_syncDeadline{0};

  // Worker thread only.
  std::chrono::steady_clock::time_point m_start;
  std::weak_ptr<CSendData> m_repeatRecord;
  int m_repeatCount = 0;
  const char* m_outcome = "";
  // This cycle's pause has been taken already (PollAndPaceAhead,
  // PaceBeforeRead).
  bool m_paced = false;
  // Serial: the last pause covered the cycle that queues the next polled
  // frame too (PauseCycle), so that frame goes out as it is queued.
  bool m_pacedAhead = false;
  std::string m_request;  // the record written, described while tracing
  uint8_t m_inReport[65] = {};
  uint8_t m_outReport[65] = {};
};
