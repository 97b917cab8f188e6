#include "link/KTVCommand.h"

#include <algorithm>
#include <cstring>

#include "link/LinkFlags.h"
#include "link/WindowMessages.h"
#include "model/DeviceCommands.h"
#include "model/DeviceFrame.h"
#include "model/DeviceImage.h"
#include "model/DeviceStatus.h"
#include "model/ProcessState.h"
#include "platform/Trace.h"

namespace {

// Header bytes of a record's frame, counted from its first sync byte.
constexpr int kRecKind = 4;
constexpr int kRecPreset = 6;
constexpr int kRecType = 7;
constexpr int kRecChannel = 8;
constexpr int kRecGroup = 9;
constexpr int kRecHeaderEnd = 10;

int RecordByte(const CSendData& record, int at) {
  const uint8_t* f = record.GetData();
  return f && record.GetSize() >= kRecHeaderEnd ? f[at] : -1;
}

// A read request for system command `command`.
bool IsSystemRead(const CSendData& record, int command) {
  return RecordByte(record, kRecKind) == frame::kReadRequest &&
         RecordByte(record, kRecType) == device::kTypeSystem && RecordByte(record, kRecChannel) == command;
}

// The start-up probe: a read request for the firmware probe command.
bool IsProbeRecord(const CSendData& record) { return IsSystemRead(record, device::kCmdFirmwareProbe); }

// The idle poll: a read request for the device's status.
bool IsIdlePollRecord(const CSendData& record) { return IsSystemRead(record, device::kCmdStatus); }

// A frame of the firmware update: its sub-index is its step, which is also
// its tag. Only an acknowledgement naming that step answers it.
bool IsFirmwareRecord(const CSendData& record) {
  return record.GetTag() != 0 && RecordByte(record, kRecKind) == frame::kWrite &&
         RecordByte(record, kRecType) == device::kTypeSystem && RecordByte(record, kRecChannel) == record.GetTag();
}

// Where a block reply lands: the stored preset it names, or the working one.
int BlockTarget(int preset, int group) {
  return group == image::kStoredPresetMarker && preset >= 1 ? preset : 0;
}

const char* KindName(int kind) {
  switch (kind) {
    case frame::kWrite: return "write";
    case frame::kReadRequest: return "read";
    case frame::kAcknowledge: return "ack";
    case frame::kRepeat: return "repeat";
    case frame::kData: return "data";
    default: return nullptr;
  }
}

// Whatever way a record leaves the queue, the probe flag must not outlive the
// probe, or every later reply would be ignored.
void Forget(const CSendDataQueue::Record& record) {
  if (record && IsProbeRecord(*record)) g_FirmwareProbe = 0;
}

// Copies what arrived of a fixed-size record; a text record's missing tail
// is zero-filled, any other record keeps its old bytes there.
void CopyRecord(uint8_t* dst, int size, const uint8_t* src, int length, bool zeroFill) {
  const int n = std::clamp(length, 0, size);
  if (n > 0) std::memcpy(dst, src, static_cast<size_t>(n));
  if (zeroFill && n < size) std::memset(dst + n, 0, static_cast<size_t>(size - n));
}

}  // namespace

std::string CKTVCommand::Describe(const FrameSummary& f) {
  if (f.kind < 0) return "nothing";
  const char* name = KindName(f.kind);
  std::string text = name ? name : "kind " + std::to_string(f.kind);
  return text + " " + std::to_string(f.type) + "/" + std::to_string(f.channel) + " g" +
         std::to_string(f.group) + " p" + std::to_string(f.preset);
}

std::string CKTVCommand::DescribeRecord(const CSendData* record) {
  if (!record || RecordByte(*record, kRecKind) < 0) return "no record";
  return Describe({RecordByte(*record, kRecKind), RecordByte(*record, kRecPreset),
                   RecordByte(*record, kRecType), RecordByte(*record, kRecChannel),
                   RecordByte(*record, kRecGroup)});
}

CKTVCommand::FrameSummary CKTVCommand::LastReply() const {
  std::lock_guard<std::mutex> lock(m_rxMutex);
  return m_lastReply;
}

bool CKTVCommand::HasKeptBytes() const {
  std::lock_guard<std::mutex> lock(m_rxMutex);
  return !m_kept.empty();
}

void CKTVCommand::Post(unsigned message, uintptr_t wParam, intptr_t lParam,
                       std::vector<uint8_t> data) {
  if (ILinkSink* owner = m_owner.load()) owner->PostViewMessage(message, wParam, lParam, std::move(data));
}

void CKTVCommand::Enqueue(std::unique_ptr<CSendData> record) {
  m_queue.Append(std::move(record));
  if (m_enqueueNotice) m_enqueueNotice();
}

int CKTVCommand::PendingCount() const { return m_queue.CountExcept(IsIdlePollRecord); }

void CKTVCommand::Dequeue() {
  Forget(m_queue.RemoveHead());
  ClearFlagTable();
}

void CKTVCommand::ClearQueue() {
  for (const auto& record : m_queue.RemoveAll()) Forget(record);
  ResetParser();
}

void CKTVCommand::ResetParser() {
  std::lock_guard<std::mutex> lock(m_rxMutex);
  ResetFrameLocked();
  m_kept.clear();
}

void CKTVCommand::ResetFrameLocked() {
  m_received = 0;
  m_expected = 0;
  m_syncCount = 0;
  m_synchronised = false;
  std::memset(m_frame, 0, sizeof m_frame);
}

void CKTVCommand::RewindHead() {
  if (auto head = m_queue.Head()) head->Rewind();
}

void CKTVCommand::MarkRetry() {
  if (auto head = m_queue.Head()) head->SetRetryMark(1);
}

int CKTVCommand::NotifyAck(int accepted) {
  auto head = m_queue.Head();
  if (!head || !head->GetProgressFlag()) return 0;
  // Told before a refused record leaves the queue: whoever sees it gone
  // finds the verdict posted.
  Post(UM_WIFI_DEFAULT_RESULT, 0, accepted);
  if (!accepted) Dequeue();
  return 1;
}

void CKTVCommand::SetFirmwareProgressHandler(FirmwareProgressHandler handler) {
  std::lock_guard<std::mutex> lock(m_handlerMutex);
  m_firmwareProgress = std::move(handler);
}

void CKTVCommand::UpdateFirmwareProgress(CSendData* head) {
  if (!head) return;
  if (head->GetImmediate()) {
    Post(UM_TRANSFER_DONE, 0, 0);
    return;
  }
  if (head->GetProgress() == 0) return;
  if (head->GetTag() == 0) {
    if (ILinkSink* owner = m_owner.load()) owner->SetTransferPosition(head->GetProgress());
    if (head->GetEndMessage()) Post(UM_TRANSFER_DONE, 0, 1);
    if (head->GetDoneMessage()) Post(UM_TRANSFER_DONE, 0, 0);
    return;
  }
  FirmwareProgressHandler handler;
  {
    std::lock_guard<std::mutex> lock(m_handlerMutex);
    handler = m_firmwareProgress;
  }
  if (handler) handler(*this, *head);
}

int CKTVCommand::OnHidReport(uint8_t* report, int n) {
  if (!report || n <= 1) return 1;
  const int count = std::min(n, kReportSize) - 1;
  uint8_t piece[kReportSize - 1];
  std::memcpy(piece, report + 1, static_cast<size_t>(count));
  std::memset(report + 1, 0, static_cast<size_t>(count));
  return Receive(piece, count);
}

int CKTVCommand::OnNetData(uint8_t* bytes, int n) {
  if (!bytes || n <= 0) return Receive(nullptr, 0);
  uint8_t piece[kBufferSize];
  const int count = std::min(n, kBufferSize);
  std::memcpy(piece, bytes, static_cast<size_t>(count));
  std::memset(bytes, 0, static_cast<size_t>(count));
  return Receive(piece, count);
}

int CKTVCommand::OnSerialByte(uint8_t byte) { return Receive(&byte, 1); }

int CKTVCommand::Receive(const uint8_t* bytes, int n) {
  std::lock_guard<std::mutex> lock(m_rxMutex);
  if (bytes && n > 0) {
    const size_t incoming = static_cast<size_t>(n);
    if (m_kept.size() + incoming > static_cast<size_t>(kMaxKept)) {
      // Only a device that floods the link gets here: its oldest bytes go.
      const size_t excess = std::min(m_kept.size(), m_kept.size() + incoming - kMaxKept);
      m_kept.erase(m_kept.begin(), m_kept.begin() + static_cast<std::ptrdiff_t>(excess));
      ResetFrameLocked();
      if (Trace::On(Trace::kLink))
        Trace::Write(Trace::kLink, "dropped " + std::to_string(excess) + " unread bytes");
    }
    m_kept.insert(m_kept.end(), bytes, bytes + n);
  }
  return DrainLocked();
}

int CKTVCommand::DrainLocked() {
  size_t i = 0;
  int result = 0;
  while (i < m_kept.size()) {
    const uint8_t b = m_kept[i++];
    if (!m_synchronised) {
      if (b == frame::kSync) {
        ++m_syncCount;
        g_XferStatus[10] = 1;
        g_XferStatus[11] = 0;
      } else if (b == frame::kSyncEnd && m_syncCount == 3) {
        m_synchronised = true;
        m_syncCount = 0;
        m_received = 0;
        m_frame[m_received++] = b;
      } else {
        m_syncCount = 0;
      }
      continue;
    }
    m_frame[m_received++] = b;
    if (m_received == kFrameHead) {
      m_expected = image::GetU16(m_frame + 9) + 13;
      if (m_expected > kBufferSize) {
        // No device frame is this long: a frame cut short may have run into
        // the next one's start.
        RehuntLocked(i);
        if (Trace::On(Trace::kLink)) Trace::Write(Trace::kLink, "dropped a frame too long for the buffer");
        continue;
      }
    }
    if (m_received < 13 || m_received < m_expected) continue;
    g_XferStatus[1] = 1;
    if (!FrameChecksOutLocked()) {
      // The length itself may have been the damaged byte and swallowed the
      // start of the next frame.
      RehuntLocked(i);
      g_XferStatus[5] = 1;
      if (Trace::On(Trace::kLink)) Trace::Write(Trace::kLink, "dropped a frame that failed its checks");
      continue;
    }
    const Outcome outcome = ProcessFrame();
    if (outcome == Outcome::kAnswered) {
      result = 1;
      break;
    }
    // A repeat request ends this read too: the head goes out again first.
    if (outcome == Outcome::kRepeat) break;
  }
  m_kept.erase(m_kept.begin(), m_kept.begin() + static_cast<std::ptrdiff_t>(i));
  return result;
}

void CKTVCommand::RehuntLocked(size_t at) {
  m_kept.insert(m_kept.begin() + static_cast<std::ptrdiff_t>(at), m_frame + 1, m_frame + m_received);
  ResetFrameLocked();
}

bool CKTVCommand::FrameChecksOutLocked() const {
  const int total = m_expected;
  return m_frame[total - 1] == frame::kEnd &&
         frame::Checksum(m_frame, 1, static_cast<size_t>(total - 2)) == m_frame[total - 2];
}

void CKTVCommand::Remember() { m_lastReply = {m_kind, m_preset, m_type, m_channel, m_group}; }

CKTVCommand::Outcome CKTVCommand::Drop(const CSendData* head, const char* why) {
  ResetFrameLocked();
  if (Trace::On(Trace::kLink)) {
    Trace::Write(Trace::kLink, "dropped " + Describe({m_kind, m_preset, m_type, m_channel, m_group}) +
                                   " (" + why + ") waiting for " + DescribeRecord(head));
  }
  return Outcome::kDropped;
}

CKTVCommand::Outcome CKTVCommand::ProcessFrame() {
  m_kind = m_frame[1];
  m_preset = m_frame[3];
  m_type = m_frame[4];
  m_channel = m_frame[5];
  m_group = m_frame[6];
  m_length = image::GetU16(m_frame + 9);

  const auto head = m_queue.Head();
  switch (m_kind) {
    case frame::kAcknowledge:
      // Acknowledgements name nothing the device is bound to echo: one fits
      // whatever write is waiting, and nothing else.
      if (!head || RecordByte(*head, kRecKind) != frame::kWrite) return Drop(head.get(), "no write waits");
      // A stale acknowledgement must not retire the step after it: the device
      // would miss a piece of the image.
      if (IsFirmwareRecord(*head) && m_channel != head->GetTag()) return Drop(head.get(), "another step");
      UpdateFirmwareProgress(head.get());
      ResetFrameLocked();
      Remember();
      NotifyAck(1);
      Dequeue();
      return Outcome::kAnswered;
    case frame::kRepeat:
      // A firmware step moves on acknowledgements only.
      if (head && !IsFirmwareRecord(*head)) UpdateFirmwareProgress(head.get());
      ResetFrameLocked();
      Remember();
      RewindHead();
      NotifyAck(0);
      MarkRetry();
      m_repeatRequested = true;
      return Outcome::kRepeat;
    case frame::kData:
      return OnDataReply(head.get());
    default:
      return Drop(head.get(), "unknown kind");
  }
}

bool CKTVCommand::DataFits(const CSendData& head) const {
  if (RecordByte(head, kRecKind) != frame::kReadRequest) return false;
  if (RecordByte(head, kRecType) != m_type || RecordByte(head, kRecChannel) != m_channel) return false;
  const int preset = RecordByte(head, kRecPreset);
  switch (m_type) {
    case device::kTypeMic:
    case device::kTypeEffect:
      return true;
    case device::kTypeMusic:
    case device::kTypeOutput:
      // The reply says where its bytes go: that must be where the read asked
      // them to go, and a read of a stored preset takes that preset's only.
      if (BlockTarget(m_preset, m_group) != BlockTarget(preset, RecordByte(head, kRecGroup))) return false;
      return preset == 0 || m_preset == preset;
    case device::kTypeSystem:
      // A name lands in the preset the reply names.
      return m_channel != device::kCmdPresetName || m_preset == preset;
    default:
      return false;
  }
}

CKTVCommand::Outcome CKTVCommand::OnDataReply(CSendData* head) {
  const uint8_t* payload = m_frame + kFrameHead;
  const int length = m_length;
  if (head && IsFirmwareRecord(*head)) return Drop(head, "a firmware step waits for its acknowledgement");

  // An empty reply is the device saying it has no valid firmware, whatever
  // was asked, the start-up probe included. It ends the exchange; the head
  // stays for after the update.
  if (length == 0) {
    if (head) UpdateFirmwareProgress(head);
    g_NeedFirmware = 1;
    Post(UM_NEED_FIRMWARE, 0, 0);
    ResetFrameLocked();
    Remember();
    return Outcome::kAnswered;
  }
  if (g_FirmwareProbe) {
    const bool probeAnswer = m_type == device::kTypeSystem && m_channel == device::kCmdFirmwareProbe &&
                             length == 1 && payload[0] == 0;
    if (!probeAnswer || !head || !IsProbeRecord(*head)) return Drop(head, "only the probe's answer counts");
    UpdateFirmwareProgress(head);
    ResetFrameLocked();
    Remember();
    Dequeue();
    g_FirmwareProbe = 0;
    return Outcome::kAnswered;
  }
  if (!head || !DataFits(*head)) return Drop(head, "fits no waiting read");
  UpdateFirmwareProgress(head);
  switch (m_type) {
    case device::kTypeMusic:
    case device::kTypeOutput:
      OnBlockReply(payload, length);
      break;
    case device::kTypeSystem:
      OnSystemReply(payload, length);
      break;
    default:
      break;  // microphone and effect data are not used
  }
  ResetFrameLocked();
  Remember();
  Dequeue();
  return Outcome::kAnswered;
}

void CKTVCommand::OnBlockReply(const uint8_t* payload, int length) {
  const bool stored = m_group == image::kStoredPresetMarker && m_preset >= 1;
  if (m_preset > image::kStoredPresetCount) return;
  const int target = stored ? m_preset : 0;
  {
    std::lock_guard<std::recursive_mutex> lock(ModelMutex());
    uint8_t* block = BlockBase(target, m_type, m_channel);
    if (!block) return;
    CopyRecord(block, image::BlockSize(m_type), payload, length, false);
  }
  if (m_type != frame::kTypeOutput || m_channel != image::kOutputCount - 1) return;
  if (m_group == image::kStoredPresetMarker) {
    if (m_preset == image::kStoredPresetCount) {
      Post(UM_ALL_PRESETS_READ, 6, 0);
    } else if (m_preset == 0) {
      ++m_imageReads;
      Post(UM_IMAGE_RECEIVED, 0, 0);
    }
  } else {
    ++m_imageReads;
    Post(UM_IMAGE_RECEIVED, static_cast<uintptr_t>(m_preset), 0);
  }
}

void CKTVCommand::OnSystemReply(const uint8_t* payload, int length) {
  const auto copy = [&](int size) {
    return std::vector<uint8_t>(payload, payload + std::min(length, size));
  };
  std::unique_lock<std::recursive_mutex> lock(ModelMutex());
  switch (m_channel) {
    case device::kCmdPresetName: {
      uint8_t* name = PresetBase(m_preset);
      if (!name) break;
      // Only printable characters, at most 13 of them, survive.
      uint8_t text[image::kNameSize] = {};
      for (int i = 0; i < 13 && i < length; ++i)
        text[i] = payload[i] >= 0x20 && payload[i] <= 0x7F ? payload[i] : 0;
      std::memcpy(name + image::kNameOffset, text, sizeof text);
      break;
    }
    case device::kCmdSourceLevels: CopyRecord(g_SystemBlock2, 8, payload, length, false); break;
    case device::kCmdStatus: {
      const int n = std::min(length, image::kStatusSize);
      for (int i = 0; i < n; ++i) g_DeviceStatus[i] = payload[i];
      // The idle poll's answer, some 90 times a second: the window hears
      // of it only when it changes something the form shows.
      const bool shown = devicestatus::Compare(payload, static_cast<size_t>(std::max(n, 0))).Any();
      lock.unlock();
      if (shown) Post(UM_STATUS_POLL, 0, length, copy(image::kStatusSize));
      break;
    }
    case device::kCmdVersion:
      CopyRecord(reinterpret_cast<uint8_t*>(g_DeviceVersion), image::kVersionSize, payload, length,
                 true);
      g_DeviceVersion[image::kVersionSize] = 0;
      lock.unlock();
      Post(UM_VERSION_RECEIVED, 0, 0, copy(image::kVersionSize));
      break;
    case device::kCmdMaster: CopyRecord(g_SystemBlock5, 8, payload, length, false); break;
    case device::kCmdSpeakerTypes1: CopyRecord(g_SystemBlock6, 8, payload, length, false); break;
    case device::kCmdSpeakerTypes2: CopyRecord(g_SystemBlock7, 8, payload, length, false); break;
    case device::kCmdSetup:
      CopyRecord(g_SystemBlock8, 8, payload, length, false);
      lock.unlock();
      Post(UM_SYSTEM_DATA, 0, 0, copy(8));
      break;
    case device::kCmdInfoText:
      CopyRecord(g_SystemBlock18, sizeof g_SystemBlock18, payload, length, true);
      lock.unlock();
      Post(UM_SYSTEM_DATA, 0, 0, copy(sizeof g_SystemBlock18));
      break;
    case device::kCmdCurrentPreset: {
      const int b = payload[0];
      if (b > image::kStoredPresetCount) break;
      if (b >= 1) std::memcpy(g_WorkingPreset + image::kNameOffset, PresetBase(b) + image::kNameOffset, 15);
      g_SelectedPreset = static_cast<uint8_t>(b);
      break;
    }
    case device::kCmdProgramMode:
      CopyRecord(g_SystemBlock64, sizeof g_SystemBlock64, payload, length, false);
      lock.unlock();
      Post(UM_SYSTEM_DATA, 0, 0, copy(sizeof g_SystemBlock64));
      break;
    default:
      break;
  }
}
