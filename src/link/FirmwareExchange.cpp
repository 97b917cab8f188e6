#include "link/FirmwareExchange.h"

#include <algorithm>
#include <optional>
#include <vector>
#include <thread>

#include "link/DeviceClaim.h"
#include "link/FirmwareUpdate.h"
#include "link/KTVCommand.h"
#include "link/LinkFlags.h"
#include "link/LinkSink.h"
#include "link/LinkTextIds.h"
#include "link/LinkTiming.h"
#include "link/LinkWorker.h"
#include "model/SendData.h"
#include "link/Net_Socket.h"
#include "link/UsbLink.h"
#include "link/WindowMessages.h"
#include "platform/HidBackend.h"
#include "platform/Trace.h"

namespace {

void TraceFirmware(const std::string& text) {
  if (Trace::On(Trace::kLink)) Trace::Write(Trace::kLink, "firmware: " + text);
}

}  // namespace

CFirmwareExchange::CFirmwareExchange(CKTVCommand& channel, CFirmwareUpdate& update, CLinkWorker& worker)
    : m_channel(channel), m_update(update), m_worker(worker) {}

void CFirmwareExchange::Arm(std::set<std::string> attached, const std::string& path) {
  m_attached = std::move(attached);
  m_path = path;
  m_lastText = 0;
  m_step = 0;
}

void CFirmwareExchange::Install() {
  m_worker.SetFirmwareSteps([this] { UsbFirmwareStep(); }, [this] { NetworkFirmwareStep(); },
                            [this] { SerialFirmwareStep(); });
}

int CFirmwareExchange::UsbSlices(int step) {
  switch (step) {
    case CFirmwareUpdate::kHexApply: return 3;
    case CFirmwareUpdate::kHexStart: return 8;
    case CFirmwareUpdate::kDspRequestInfo: return 40;
    case CFirmwareUpdate::kDspData: return 10;
    case CFirmwareUpdate::kDspEnd: return 20;
    default: return 2;
  }
}

int CFirmwareExchange::NetTimeoutMs(int step) {
  const LinkTiming& t = g_LinkTiming;
  switch (step) {
    case CFirmwareUpdate::kHexApply: return t.fwNetApplyMs;
    case CFirmwareUpdate::kHexStart: return t.fwNetStartMs;
    case CFirmwareUpdate::kDspRequestInfo: return t.fwNetEraseMs;
    case CFirmwareUpdate::kDspData: return t.fwNetDspDataMs;
    case CFirmwareUpdate::kDspEnd: return t.fwNetDspEndMs;
    default: return t.fwNetDataMs;
  }
}

bool CFirmwareExchange::Sleep(int ms) {
  return !m_worker.Events().Wait(CLinkWorker::kQuit, ms > 0 ? ms : 0);
}

bool CFirmwareExchange::Quitting() const {
  return m_worker.Events().IsSet(CLinkWorker::kQuit) || g_FirmwareDone != 0;
}

double CFirmwareExchange::Elapsed() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
}

void CFirmwareExchange::Fail(const char* why) {
  TraceFirmware(std::string("failure at step ") + std::to_string(m_step) + ": " + why);
  // Parked until the view stops the worker: no further attempt may write
  // to a device the update has given up on.
  m_worker.Events().Set(CLinkWorker::kSuspend);
  if (ILinkSink* owner = m_channel.GetOwner()) owner->PostViewMessage(UM_TRANSFER_ERROR, 0, 0);
}

void CFirmwareExchange::Text(int textId) {
  if (textId == m_lastText) return;
  m_lastText = textId;
  if (ILinkSink* owner = m_channel.GetOwner()) owner->SetFirmwareText(TextRef{textId, {}});
}

std::shared_ptr<CSendData> CFirmwareExchange::TakeHead(int (*attempts)(int)) {
  if (m_channel.GetQueueCount() == 0) m_update.NextFirmwareStep(m_channel);
  auto head = m_channel.GetHead();
  if (!head) {
    Sleep(g_LinkTiming.fwEmptyQueueSleepMs);
    return nullptr;
  }
  m_step = head->GetTag();
  g_LastFirmwareStep = m_step;
  head->SetRetries(head->GetRetries() + 1);
  if (head->GetRetries() > attempts(m_step)) {
    Fail("no answer after every attempt");
    return nullptr;
  }
  return head;
}

// ---- USB ----

void CFirmwareExchange::UsbFirmwareStep() {
  m_start = std::chrono::steady_clock::now();
  if (UsbFirmwareWrite() == 1) UsbFirmwareRead();
}

int CFirmwareExchange::UsbFirmwareWrite() {
  if (!m_usb || !m_usb->IsOpen() || !g_LinkUp) {
    Sleep(g_LinkTiming.fwEmptyQueueSleepMs);
    return 0;
  }
  auto head = TakeHead(UsbAttempts);
  if (!head) return 0;
  if (m_step == CFirmwareUpdate::kWakeUp) {
    CFirmwareUpdate::FillWakeUpReport(m_report);
    for (;;) {
      m_usb->WriteReport(m_report);
      if (!Sleep(g_LinkTiming.fwWakeUpPauseMs)) return 0;
      Text(textid::kFirmwareConnectedUsb);
      if (Elapsed() * 1000 > g_LinkTiming.fwUsbWakeUpMs) {
        m_channel.Dequeue();
        return 0;
      }
      if (!g_LinkUp) return 0;
    }
  }
  // A record sent whole already (its answer is still awaited after a
  // repeat of the erase step was rewound) goes out again from its start.
  if (head->GetPosition() >= head->GetSize()) head->Rewind();
  while (head->NextChunk(m_report)) {
    m_usb->WriteReport(m_report);
    if (!g_LinkUp) return 0;
  }
  // The repeat the last reply may have left behind belongs to no later step.
  m_channel.TakeRepeatRequest();
  return 1;
}

int CFirmwareExchange::UsbFirmwareRead() {
  const bool restart = m_step == CFirmwareUpdate::kHexApply;
  if (m_step == CFirmwareUpdate::kDspRequestInfo) Text(textid::kFirmwareErasing);
  const int limitMs = restart ? g_LinkTiming.fwUsbRestartMs : UsbSlices(m_step) * g_LinkTiming.fwUsbSliceMs;
  bool answered = false;
  bool departed = false;
  for (;;) {
    if (Quitting()) return 0;
    if (!g_LinkUp) {
      // The device left the bus: for the restart step that is its answer.
      departed = restart;
      break;
    }
    const int remaining = limitMs - static_cast<int>(Elapsed() * 1000);
    if (remaining <= 0) break;
    const int n = m_usb->ReadReport(m_inReport, std::min(remaining, g_LinkTiming.fwWaitPollMs));
    if (Quitting()) return 0;
    if (n < 0) {
      // Gone from the bus or failed: only the restart step expects it.
      if (restart) departed = true;
      break;
    }
    if (n == 0) continue;
    // Frame byte 8 (report byte 9) is the reply's sub-index: only replies
    // of this step go to the channel.
    if (m_inReport[9] != m_step) continue;
    // Only the bytes the device sent: the zero fill behind a short report is
    // no input.
    const int handled = m_channel.OnHidReport(m_inReport, n + 1);
    if (m_channel.TakeRepeatRequest()) {
      if (m_step == CFirmwareUpdate::kDspRequestInfo) return 0;
      Fail("the device asked for the step again");
      return 0;
    }
    if (handled) {
      answered = true;
      break;
    }
  }
  if (!restart) {
    if (answered) return 1;
    Fail("no answer within the step's allowance");
    return 0;
  }
  if (!answered && !departed) {
    Fail("no answer to the restart step");
    return 0;
  }
  // Departed without its acknowledgement: the step counts as done.
  // The progress is told before the step leaves the queue, as for an
  // acknowledged step: whoever sees it gone finds the bar moved.
  if (auto head = m_channel.GetHead(); head && head->GetTag() == CFirmwareUpdate::kHexApply) {
    m_update.UpdateFirmwareProgress(m_channel, *head);
    m_channel.Dequeue();
  }
  if (!ReopenAfterRestart()) {
    Fail("the restarted device did not come back");
    return 0;
  }
  return 1;
}

bool CFirmwareExchange::ReopenAfterRestart() {
  if (!Sleep(g_LinkTiming.fwUsbReopenPauseMs)) return false;
  const std::string old = m_usb->OpenPath().empty() ? m_path : m_usb->OpenPath();
  std::optional<HidDeviceInfo> identity = m_usb->Backend().Find(old);
  DeviceClaim::ReleaseDevice(old);
  m_usb->Close();
  m_channel.ResetParser();
  // The same path, when the device came back under it.
  if (m_usb->Open(old)) {
    m_path = old;
    g_LinkUp = 1;
    return true;
  }
  // Else a matching device that was not attached before the restart.
  for (const HidDeviceInfo& info : m_usb->Backend().Enumerate()) {
    if (!CUsbLink::Matches(info) || m_attached.count(info.path)) continue;
    if (identity && (info.vendorId != identity->vendorId || info.productId != identity->productId)) continue;
    if (m_usb->Open(info.path)) {
      m_path = info.path;
      g_LinkUp = 1;
      TraceFirmware("reopened as " + info.path);
      if (ILinkSink* owner = m_channel.GetOwner())
        owner->PostViewMessage(UM_FIRMWARE_REOPENED, 0, 0, std::vector<uint8_t>(info.path.begin(), info.path.end()));
      return true;
    }
  }
  return false;
}

// ---- Serial ----

void CFirmwareExchange::SerialFirmwareStep() {
  if (m_channel.GetQueueCount() == 0) m_update.NextFirmwareStep(m_channel);
  // The port thread writes, waits (5,000 ms a step in firmware mode) and
  // resends by the serial retry rules; the wake-up it sends as raw bytes.
  m_worker.SerialExchange();
}

// ---- Network ----

void CFirmwareExchange::NetworkFirmwareStep() {
  if (!m_net || !m_net->IsReachable()) {
    Sleep(g_LinkTiming.fwNotReachableSleepMs);
    return;
  }
  m_start = std::chrono::steady_clock::now();
  if (NetworkFirmwareWrite() == 1) NetworkFirmwareRead();
}

void CFirmwareExchange::NetReconnect() {
  m_net->Close();
  // Half a frame of the old connection must not swallow the new one's reply.
  m_channel.ResetParser();
  m_net->Connect();
}

int CFirmwareExchange::NetworkFirmwareWrite() {
  if (!m_net->IsReachable()) return 0;
  auto head = TakeHead([](int) { return kNetAttempts; });
  if (!head) return 0;
  head->Rewind();
  m_channel.TakeRepeatRequest();
  if (m_step == CFirmwareUpdate::kWakeUp) {
    CFirmwareUpdate::FillWakeUpReport(m_report);
    const auto gap = std::chrono::milliseconds(g_LinkTiming.fwNetReportGapMs);
    m_lastReport = {};
    while (m_net->IsReachable()) {
      if (Quitting()) return 0;
      const auto now = std::chrono::steady_clock::now();
      if (now - m_lastReport >= gap && m_net->UnsentBytes() <= 0) {
        m_lastReport = now;
        if (!m_net->Send(m_report, kReportSize)) {
          m_net->Close();
          if (!Sleep(g_LinkTiming.fwNetWakeUpFailSleepMs)) return 0;
          m_net->Connect();
        }
        Text(textid::kFirmwareConnectedNetwork);
      } else if (!Sleep(1)) {
        return 0;
      }
      if (Elapsed() * 1000 > g_LinkTiming.fwNetWakeUpMs) {
        m_channel.Dequeue();
        return 0;
      }
    }
    return 0;
  }
  while (m_net->IsReachable()) {
    if (Quitting()) return 0;
    if (!head->NextChunk(m_report)) return 1;
    if (m_net->Send(m_report, kReportSize)) continue;
    m_net->Close();
    if (!Sleep(g_LinkTiming.fwNetSendFailSleepMs)) return 0;
    if (!m_net->IsReachable()) {
      Fail("the device is no longer reachable");
      return 0;
    }
    m_channel.ResetParser();
    m_net->Connect();
    head->Rewind();
  }
  return 0;
}

int CFirmwareExchange::NetworkFirmwareRead() {
  if (m_step == CFirmwareUpdate::kHexEnd) {
    m_update.FinishFirmwareUpdate(m_channel);
    return 1;
  }
  if (m_step == CFirmwareUpdate::kDspRequestInfo) Text(textid::kFirmwareErasing);
  const int timeoutMs = NetTimeoutMs(m_step);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  // The parser may hold the answer already, behind an earlier reply.
  if (m_channel.ReceiveKept()) return 1;
  for (;;) {
    if (!m_net->IsReachable()) return 0;
    if (Quitting()) return 0;
    // Short receives, so that quit or the end is seen within the poll time
    // even during the 50 s of the erase step.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    int count = 0;
    int result = CNet_Socket::kTimedOut;
    if (left.count() > 0) {
      m_net->SetReceiveTimeout(std::max<int>(1, std::min<int>(static_cast<int>(left.count()), g_LinkTiming.fwWaitPollMs)));
      result = m_net->ReceiveSmall(count);
      if (Quitting()) return 0;
      if (result == CNet_Socket::kTimedOut) continue;
    }
    if (result == CNet_Socket::kConnReset || (result != CNet_Socket::kTimedOut && !m_net->IsConnected())) {
      if (!Sleep(g_LinkTiming.fwNetResetSleepMs)) return 0;
      if (m_net->IsReachable()) {
        NetReconnect();
      } else {
        Fail("the connection went and the device is no longer reachable");
      }
      return 1;
    }
    if (result == CNet_Socket::kTimedOut) {
      // Silent for the whole allowance: a new connection, and the next
      // cycle resends the step while it has attempts left.
      if (m_net->IsReachable()) {
        NetReconnect();
      } else {
        Fail("no answer and the device is no longer reachable");
      }
      return 1;
    }
    if (count <= 0) continue;
    if (m_channel.OnNetData(m_net->RxBuf(), count)) return 1;
    // A repeat request waits for the allowance to run out: the resend goes
    // out on a fresh connection, as the module expects.
    m_channel.TakeRepeatRequest();
  }
}
