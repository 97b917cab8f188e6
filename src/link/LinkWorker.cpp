#include "link/LinkWorker.h"

#include "link/LinkFlags.h"
#include "link/LinkSink.h"
#include "link/LinkTiming.h"
#include "link/Net_Socket.h"
#include "link/SerialPort.h"
#include "link/UsbLink.h"
#include "link/WindowMessages.h"
#include "model/ProcessState.h"
#include "platform/ThreadName.h"
#include "platform/Trace.h"

namespace {

void TraceLink(const std::string& text) { Trace::Write(Trace::kLink, text); }

}  // namespace

CLinkWorker::CLinkWorker(CKTVCommand& channel, ILinkSink* sink) : m_channel(channel), m_sink(sink) {
  m_channel.SetEnqueueNotice([this] { m_events.Set(kQueued); });
}

CLinkWorker::~CLinkWorker() {
  StopLinkWorker(1);
  m_channel.SetEnqueueNotice(nullptr);
}

void CLinkWorker::Post(unsigned message, uintptr_t wParam, intptr_t lParam) {
  if (m_sink) m_sink->PostViewMessage(message, wParam, lParam);
}

bool CLinkWorker::Sleep(int ms) { return !m_events.Wait(kQuit, ms > 0 ? ms : 0); }

double CLinkWorker::Elapsed() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
}

void CLinkWorker::CreateLinkWorker() {
  m_events.ResetAll();
  m_pacedAhead = false;
  if (m_serial) m_serial->AllowWaits();
  m_created = true;
  m_alive = true;
  m_resumed = false;
}

void CLinkWorker::ResumeLinkWorker() {
  if (m_resumed || !m_created || m_thread.joinable()) return;
  m_resumed = true;
  m_thread = std::thread([this] {
    NameThisThread("link worker");
    LinkWorkerLoop();
  });
}

void CLinkWorker::StartLinkWorker() {
  g_NeedFirmware = 0;
  if (!Exists()) {
    CreateLinkWorker();
    m_events.Set(g_FirmwareMode ? kFirmware : kData);
    ResumeLinkWorker();
  }
  g_LinkUp = 1;
  m_connected = true;
}

int CLinkWorker::StopLinkWorker(int full) {
  if (m_created && !m_thread.joinable()) ResumeLinkWorker();
  if (m_thread.joinable()) {
    m_events.Set(kQuit);
    // Nothing waits on the device: a read blocked on a late reply returns
    // now, and the worker sees the quit event as soon as it does.
    if (m_usb) m_usb->Shutdown();
    if (m_net) m_net->Shutdown();
    if (m_serial) m_serial->CancelWait();
    m_thread.join();
  }
  m_syncDeadline = 0;
  m_alive = false;
  if (!full) return 0;
  m_created = false;
  m_resumed = true;
  m_events.ResetAll();
  g_LinkUp = 0;
  m_connected = false;
  return 1;
}

int CLinkWorker::LinkWorkerLoop() {
  for (;;) {
    m_alive = true;
    m_resumed = true;
    const int event = m_events.WaitAny(g_LinkTiming.workerWaitMs);
    if (event == EventGroup::kTimeout) continue;
    if (event == kQuit) break;
    if (event == kQueued) {
      // Only a pacing wait listens for it; with data paused it is no cycle.
      m_events.Reset(kQueued);
      continue;
    }
    if (event == kSuspend) {
      // Parked until the stop sets quit.
      m_resumed = false;
      m_events.Wait(kQuit, -1);
      break;
    }
    if (event == kFirmware) {
      if (g_FirmwareDone) {
        m_events.Reset(kFirmware);
        continue;
      }
      const int state = g_LinkState;
      if (state == 1 && g_LinkUp && m_usbFirmwareStep) {
        m_usbFirmwareStep();
      } else if (state == 2 && g_NetConnected && m_netFirmwareStep) {
        m_netFirmwareStep();
      } else if (state == 3 && m_serial && m_serialFirmwareStep) {
        m_serialFirmwareStep();
      } else {
        // Nothing can run: without this pause the cycle would spin.
        Sleep(g_LinkTiming.notConnectedSleepMs);
      }
      continue;
    }
    // Data.
    if (g_FirmwareAbort || g_NeedFirmware) {
      m_events.Reset(kData);
      continue;
    }
    if (SyncOverdue()) Post(UM_TRANSFER_ERROR, 0, kSyncOverdue);
    // A cycle that finds the queue empty only queues what the change poll
    // gives: an edit's frame or the idle poll.
    const bool idle = m_channel.GetQueueCount() == 0;
    const int state = g_LinkState;
    m_paced = false;
    if (state == 1) {
      UsbExchange();
    } else if (state == 2 && g_NetConnected) {
      NetworkExchange();
    } else if (state == 3 && m_serial) {
      SerialExchange();
    } else {
      Sleep(g_LinkTiming.notConnectedSleepMs);
    }
    // The pause paces the polled frames, both the cycle that queues one and
    // the cycle that sends it; frames waiting in the queue (a bulk transfer)
    // go out back to back. Over USB and the network a polled frame's two
    // pauses were taken already, in one wait before its reply was read.
    if (!m_paced && (idle || m_channel.GetQueueCount() == 0)) PauseCycle();
  }
  m_alive = false;
  return kExitCode;
}

void CLinkWorker::SetSyncDeadline(int ms) {
  const auto at = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms > 0 ? ms : 0);
  m_syncDeadline = std::max<long long>(1, at.time_since_epoch().count());
}

bool CLinkWorker::SyncOverdue() {
  const long long deadline = m_syncDeadline.load();
  if (deadline == 0 || std::chrono::steady_clock::now().time_since_epoch().count() < deadline)
    return false;
  long long expected = deadline;
  if (!m_syncDeadline.compare_exchange_strong(expected, 0)) return false;
  if (Trace::On(Trace::kLink)) TraceLink("failure: the image read was not applied in time");
  return true;
}

void CLinkWorker::TraceExchange(const char* transport) {
  if (!Trace::On(Trace::kLink)) return;
  std::string line = std::string("exchange ") + transport + ": " + m_request + " -> ";
  const std::string outcome = m_outcome;
  if (outcome == "answered" || outcome == "repeat") {
    line += CKTVCommand::Describe(m_channel.LastReply());
  } else {
    line += "no answer";
  }
  TraceLink(line + " (" + m_outcome + ")");
}

bool CLinkWorker::PollForFrame() {
  ClearFlagTable();
  if (!m_poll) return false;
  auto record = m_poll();
  if (!record) return false;
  record->SetPolled(true);
  m_channel.Enqueue(std::move(record));
  return true;
}

void CLinkWorker::PollAndPaceAhead() {
  if (PollForFrame()) m_paced = true;
}

bool CLinkWorker::PauseCycle() {
  // Reset before the head is looked at: a record queued after it ends the
  // wait.
  m_events.Reset(kQueued);
  const auto head = m_channel.GetHead();
  // A polled frame waiting to go out keeps its whole pause.
  if (head && head->IsPolled()) return Sleep(g_LinkTiming.cyclePauseMs);
  // A command queued meanwhile goes out now.
  if (head) return true;
  // Over the serial line the pause of the cycle that will queue the next
  // polled frame is taken here as well, in the same wait.
  const bool ahead = g_LinkState == 3 && !g_FirmwareMode;
  const auto until = std::chrono::steady_clock::now() +
                     std::chrono::milliseconds((ahead ? 2 : 1) * g_LinkTiming.cyclePauseMs);
  const int woke = m_events.WaitAnyUntil((1u << kQuit) | (1u << kQueued), until);
  m_pacedAhead = ahead && woke == EventGroup::kTimeout;
  return woke != kQuit;
}

bool CLinkWorker::PaceBeforeRead() {
  // Reset before the count is read: a record queued after it ends the wait.
  m_events.Reset(kQueued);
  const auto head = m_channel.GetHead();
  if (!head || !head->IsPolled() || m_channel.GetQueueCount() != 1) return true;
  m_paced = true;
  const auto until = m_start + std::chrono::milliseconds(2 * g_LinkTiming.cyclePauseMs);
  return m_events.WaitAnyUntil((1u << kQuit) | (1u << kQueued), until) != kQuit;
}

bool CLinkWorker::AcceptRepeat() {
  auto head = m_channel.GetHead();
  if (head != m_repeatRecord.lock()) {
    m_repeatRecord = head;
    m_repeatCount = 0;
  }
  if (++m_repeatCount <= kMaxRepeats) {
    // A resend the device asked for is not a failed attempt of ours.
    if (head) head->SetRetries(0);
    return true;
  }
  m_repeatRecord.reset();
  m_repeatCount = 0;
  if (g_LinkState == 2) g_NetConnected = 0;
  if (Trace::On(Trace::kLink)) TraceLink("failure: the device asked for a record too often");
  Post(UM_TRANSFER_ERROR, 0, g_LinkState == 3 ? CSerialPort::kErrorLParam : 0);
  return false;
}

// ---- USB ----

void CLinkWorker::UsbExchange() {
  m_start = std::chrono::steady_clock::now();
  if (UsbWrite() != 1) return;
  const int result = UsbRead();
  if (result == 1) ++m_exchanges;
  TraceExchange("usb");
}

int CLinkWorker::UsbWrite() {
  if (!m_usb || !m_usb->IsOpen()) {
    if (m_usbReopen && m_usbReopen()) {
      m_channel.RewindHead();
    } else {
      Post(UM_TRANSFER_ERROR, 0, 0);
    }
    return 0;
  }
  if (!g_LinkUp) return 0;
  auto head = m_channel.GetHead();
  if (!head) {
    PollAndPaceAhead();
    return 0;
  }
  g_LastFirmwareStep = head->GetTag();
  if (Trace::On(Trace::kLink)) m_request = CKTVCommand::DescribeRecord(head.get());
  while (head->NextChunk(m_outReport)) {
    // A report that did not go out is followed by the next all the same;
    // the reply (or its absence) decides the exchange.
    m_usb->WriteReport(m_outReport);
    if (!g_LinkUp) return 0;
  }
  return 1;
}

int CLinkWorker::UsbRead() {
  auto head = m_channel.GetHead();
  const bool longWait = head && head->GetProgressFlag();
  const int readWait = longWait ? g_LinkTiming.usbLongReadWaitMs : g_LinkTiming.usbReadWaitMs;
  const double limit =
      (longWait ? g_LinkTiming.usbLongExchangeLimitMs : g_LinkTiming.usbExchangeLimitMs) / 1000.0;
  // The last read may have brought this reply already, behind the one it
  // waited for.
  const int kept = m_channel.ReceiveKept();
  if (m_channel.TakeRepeatRequest()) return AcceptRepeat() ? Ended("repeat", 1) : Ended("abandoned", 0);
  if (kept) return Ended("answered", 1);
  if (!PaceBeforeRead()) return Ended("stopped", 0);
  for (;;) {
    if (!g_LinkUp || m_events.IsSet(kQuit)) return Ended("stopped", 0);
    const int n = m_usb->ReadReport(m_inReport, readWait);
    if (!g_LinkUp || m_events.IsSet(kQuit)) return Ended("stopped", 0);
    if (n > 0) {
      const int handled = m_channel.OnHidReport(m_inReport, n + 1);
      if (m_channel.TakeRepeatRequest()) return AcceptRepeat() ? Ended("repeat", 1) : Ended("abandoned", 0);
      if (handled) return Ended("answered", 1);
      if (Elapsed() > limit) {
        Sleep(g_LinkTiming.usbFailSleepMs);
        if (Trace::On(Trace::kLink)) TraceLink("failure: no whole answer within the exchange limit");
        if (g_LinkUp) Post(UM_TRANSFER_ERROR, 0, 0);
        return Ended("timed out", 0);
      }
      continue;
    }
    if (n == 0) {
      m_usb->Purge();
      if (Trace::On(Trace::kLink)) TraceLink("failure: no report within the read wait");
      if (g_LinkUp) Post(UM_TRANSFER_ERROR, 0, 0);
      return Ended("no reply", 1);
    }
    // The device failed: report it once and end the exchange, rather than
    // flooding the view while the read keeps failing.
    if (Trace::On(Trace::kLink)) TraceLink("failure: the device read failed");
    Post(UM_TRANSFER_ERROR, 0, 0);
    return Ended("device failed", 0);
  }
}

// ---- Network ----

void CLinkWorker::NetworkExchange() {
  m_start = std::chrono::steady_clock::now();
  if (NetworkSend() != 1) return;
  const int result = NetworkReceive();
  if (result == 1) ++m_exchanges;
  TraceExchange("net");
}

void CLinkWorker::Reconnect() {
  if (Trace::On(Trace::kLink)) TraceLink("reconnect network");
  m_net->Close();
  // Half a frame of the old connection must not swallow the new one's reply.
  m_channel.ResetParser();
  if (!Sleep(g_LinkTiming.netReconnectSleepMs)) return;
  m_net->Connect();
}

int CLinkWorker::NetworkSend() {
  if (!m_net) return 0;
  auto head = m_channel.GetHead();
  if (!head) {
    PollAndPaceAhead();
    return 0;
  }
  if (head->GetTag() != 0) return 0;
  head->SetRetries(head->GetRetries() + 1);
  if (head->GetRetries() > 2) {
    if (head->GetRetries() == 3) {
      if (Trace::On(Trace::kLink)) TraceLink("failure: a record went out twice without an answer");
      g_NetConnected = 0;
      Post(UM_TRANSFER_ERROR, 0, 0);
    }
    return 0;
  }
  head->Rewind();
  g_LastFirmwareStep = head->GetTag();
  if (Trace::On(Trace::kLink)) m_request = CKTVCommand::DescribeRecord(head.get());
  if (!m_net->Send(head->GetData(), head->GetSize())) {
    if (Trace::On(Trace::kLink)) TraceLink("exchange net: " + m_request + " -> not sent (send failed)");
    Reconnect();
    return 0;
  }
  if (head->GetProgressFlag()) {
    // The WIFI module resets itself instead of answering.
    if (!Sleep(g_LinkTiming.netNoticeFirstSleepMs)) return 0;
    g_TransferBusy = 0;
    if (!Sleep(g_LinkTiming.netNoticeSecondSleepMs)) return 0;
    Post(UM_WIFI_DEFAULT_RESULT, 0, 0);
    if (Trace::On(Trace::kLink)) TraceLink("exchange net: " + m_request + " -> no answer read (module resets)");
    // Its answer will never be read: do not send it a second time.
    if (m_channel.GetHead() == head) m_channel.Dequeue();
    return 0;
  }
  return 1;
}

int CLinkWorker::NetworkReceive() {
  // The last receive may have brought this reply already, behind the one it
  // waited for.
  const int kept = m_channel.ReceiveKept();
  if (m_channel.TakeRepeatRequest()) return AcceptRepeat() ? Ended("repeat", 1) : Ended("abandoned", 0);
  if (kept) return Ended("answered", 1);
  if (!PaceBeforeRead()) return Ended("stopped", 0);
  for (;;) {
    if (m_events.IsSet(kQuit)) return Ended("stopped", 0);
    int count = 0;
    const int result = m_net->Receive(count);
    if (m_events.IsSet(kQuit)) return Ended("stopped", 0);
    if (result == CNet_Socket::kTimedOut || result == CNet_Socket::kConnReset ||
        result == CNet_Socket::kConnAborted) {
      // A closed or reset connection ends the exchange at once, like a
      // silent one, instead of polling a dead socket until the limit.
      if (m_net->IsOnLocalSubnet()) {
        Reconnect();
        return Ended("no reply", 0);
      }
      if (Trace::On(Trace::kLink)) TraceLink("failure: no reply and the device is on no local subnet");
      g_NetConnected = 0;
      Post(UM_TRANSFER_ERROR, 0, 0);
      return Ended("no reply", 1);
    }
    if (count > 0) {
      const int handled = m_channel.OnNetData(m_net->RxBuf(), count);
      if (m_channel.TakeRepeatRequest()) return AcceptRepeat() ? Ended("repeat", 1) : Ended("abandoned", 0);
      if (handled) return Ended("answered", 1);
    }
    if (static_cast<int>(Elapsed() * 1000) >= g_LinkTiming.netExchangeLimitMs) {
      if (!m_connected) return Ended("stopped", 0);
      if (m_net->IsOnLocalSubnet()) {
        Reconnect();
      } else {
        if (Trace::On(Trace::kLink)) TraceLink("failure: no whole answer within the exchange limit");
        g_NetConnected = 0;
        Post(UM_TRANSFER_ERROR, 0, 2);
      }
      return Ended("timed out", 0);
    }
  }
}

// ---- Serial ----

void CLinkWorker::SerialExchange() {
  if (!m_connected || !m_serial->IsThreadAlive() || m_serial->HasFailed()) {
    Sleep(g_LinkTiming.notConnectedSleepMs);
    return;
  }
  auto head = m_channel.GetHead();
  if (!head) {
    if (g_FirmwareMode) {
      Sleep(g_LinkTiming.cyclePauseMs);
      return;
    }
    // With both pauses taken ahead, the polled frame goes out in the cycle
    // that queues it; else the cycle's own pause comes first.
    if (!PollForFrame() || !m_pacedAhead) return;
    head = m_channel.GetHead();
    if (!head) return;
  }
  m_pacedAhead = false;
  ClearFlagTable();
  g_LastFirmwareStep = head->GetTag();
  m_start = std::chrono::steady_clock::now();
  if (Trace::On(Trace::kLink)) m_request = CKTVCommand::DescribeRecord(head.get());
  if (!m_serial->BeginExchange(head)) {
    Sleep(g_LinkTiming.notConnectedSleepMs);
    return;
  }
  switch (m_serial->WaitExchange(CSerialPort::ExchangeBoundMs(*head))) {
    case CSerialPort::Outcome::kAnswered:
      ++m_exchanges;
      Ended("answered", 1);
      break;
    case CSerialPort::Outcome::kRepeat:
      if (AcceptRepeat()) {
        Ended("repeat", 1);
      } else {
        m_serial->Abandon();
        Ended("abandoned", 0);
      }
      break;
    case CSerialPort::Outcome::kFailed: Ended("given up", 0); break;
    case CSerialPort::Outcome::kEnded: Ended("left the queue", 0); break;
    case CSerialPort::Outcome::kNone:
      if (m_events.IsSet(kQuit)) {
        Ended("stopped", 0);
        break;
      }
      // The port thread did not end the exchange in time: it is hung.
      m_serial->Abandon();
      if (Trace::On(Trace::kLink))
        TraceLink("failure: the serial port did not end the exchange in time");
      Post(UM_TRANSFER_ERROR, 0, CSerialPort::kErrorLParam);
      Ended("hung", 0);
      break;
  }
  TraceExchange("serial");
}
