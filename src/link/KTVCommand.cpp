#include "link/KTVCommand.h"

#include <algorithm>
#include <cstring>

#include "link/LinkFlags.h"
#include "link/WindowMessages.h"
#include "model/DeviceFrame.h"
#include "model/DeviceImage.h"
#include "model/ProcessState.h"

namespace {

constexpr uint8_t kProbeCommand = 0xCC;

// The start-up probe: a read request for system command 0xCC.
bool IsProbeRecord(const CSendData& record) {
  const uint8_t* f = record.GetData();
  return f && record.GetSize() >= 9 && f[4] == frame::kReadRequest &&
         f[7] == frame::kTypeSystem && f[8] == kProbeCommand;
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

void CKTVCommand::Post(unsigned message, uintptr_t wParam, intptr_t lParam,
                       std::vector<uint8_t> data) {
  if (ILinkSink* owner = m_owner.load()) owner->PostViewMessage(message, wParam, lParam, std::move(data));
}

void CKTVCommand::Enqueue(std::unique_ptr<CSendData> record) { m_queue.Append(std::move(record)); }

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
  ResetParserLocked();
}

void CKTVCommand::ResetParserLocked() {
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
  if (!accepted) Dequeue();
  Post(UM_WIFI_DEFAULT_RESULT, 0, accepted);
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
  if (!bytes || n <= 0) return 0;
  std::lock_guard<std::mutex> lock(m_rxMutex);
  for (int i = 0; i < n; ++i) {
    const uint8_t b = bytes[i];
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
        // No device frame is this long: drop it and hunt for the next sync
        // in what follows the length.
        ResetParserLocked();
        continue;
      }
    }
    if (m_received >= 13 && m_received >= m_expected) {
      g_XferStatus[1] = 1;
      // One frame per piece: whatever follows it is dropped with it.
      return ProcessFrame();
    }
  }
  return 0;
}

int CKTVCommand::ProcessFrame() {
  const int total = m_expected;
  if (m_frame[total - 1] != frame::kEnd ||
      frame::Checksum(m_frame, 1, static_cast<size_t>(total - 2)) != m_frame[total - 2]) {
    ResetParserLocked();
    g_XferStatus[5] = 1;
    return 0;
  }
  m_kind = m_frame[1];
  m_preset = m_frame[3];
  m_type = m_frame[4];
  m_channel = m_frame[5];
  m_group = m_frame[6];
  m_length = image::GetU16(m_frame + 9);

  if (auto head = m_queue.Head()) UpdateFirmwareProgress(head.get());

  switch (m_kind) {
    case frame::kAcknowledge:
      ResetParserLocked();
      NotifyAck(1);
      Dequeue();
      return 1;
    case frame::kRepeat:
      ResetParserLocked();
      RewindHead();
      NotifyAck(0);
      MarkRetry();
      m_repeatRequested = true;
      return 0;
    case frame::kData:
      OnDataReply();
      return 1;
    default:
      ResetParserLocked();
      return 1;
  }
}

int CKTVCommand::OnDataReply() {
  const uint8_t* payload = m_frame + kFrameHead;
  const int length = m_length;

  // An empty reply is the device saying it has no valid firmware, whatever
  // was asked, the start-up probe included.
  if (length == 0) {
    g_NeedFirmware = 1;
    Post(UM_NEED_FIRMWARE, 0, 0);
    ResetParserLocked();
    return 1;
  }
  if (g_FirmwareProbe) {
    const bool probeAnswer = m_type == frame::kTypeSystem && m_channel == kProbeCommand &&
                             length == 1 && payload[0] == 0;
    ResetParserLocked();
    if (probeAnswer) {
      Dequeue();
      g_FirmwareProbe = 0;
    }
    return 1;
  }
  switch (m_type) {
    case frame::kTypeMic:
    case frame::kTypeEffect:
      break;
    case frame::kTypeMusic:
    case frame::kTypeOutput:
      OnBlockReply(payload, length);
      break;
    case frame::kTypeSystem:
      OnSystemReply(payload, length);
      break;
    default:
      ResetParserLocked();
      return 1;
  }
  ResetParserLocked();
  Dequeue();
  return 1;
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
    if (m_preset == image::kStoredPresetCount) Post(UM_ALL_PRESETS_READ, 6, 0);
    else if (m_preset == 0) Post(UM_IMAGE_RECEIVED, 0, 0);
  } else {
    Post(UM_IMAGE_RECEIVED, static_cast<uintptr_t>(m_preset), 0);
  }
}

void CKTVCommand::OnSystemReply(const uint8_t* payload, int length) {
  const auto copy = [&](int size) {
    return std::vector<uint8_t>(payload, payload + std::min(length, size));
  };
  std::unique_lock<std::recursive_mutex> lock(ModelMutex());
  switch (m_channel) {
    case 0: {
      uint8_t* name = PresetBase(m_preset);
      if (!name) break;
      // Only printable characters, at most 13 of them, survive.
      uint8_t text[image::kNameSize] = {};
      for (int i = 0; i < 13 && i < length; ++i)
        text[i] = payload[i] >= 0x20 && payload[i] <= 0x7F ? payload[i] : 0;
      std::memcpy(name + image::kNameOffset, text, sizeof text);
      break;
    }
    case 2: CopyRecord(g_SystemBlock2, 8, payload, length, false); break;
    case 3: {
      const int n = std::min(length, image::kStatusSize);
      for (int i = 0; i < n; ++i) g_DeviceStatus[i] = payload[i];
      lock.unlock();
      Post(UM_STATUS_POLL, 0, length, copy(image::kStatusSize));
      break;
    }
    case 4:
      CopyRecord(reinterpret_cast<uint8_t*>(g_DeviceVersion), image::kVersionSize, payload, length,
                 true);
      g_DeviceVersion[image::kVersionSize] = 0;
      lock.unlock();
      Post(UM_VERSION_RECEIVED, 0, 0, copy(image::kVersionSize));
      break;
    case 5: CopyRecord(g_SystemBlock5, 8, payload, length, false); break;
    case 6: CopyRecord(g_SystemBlock6, 8, payload, length, false); break;
    case 7: CopyRecord(g_SystemBlock7, 8, payload, length, false); break;
    case 8:
      CopyRecord(g_SystemBlock8, 8, payload, length, false);
      lock.unlock();
      Post(UM_SYSTEM_DATA, 0, 0, copy(8));
      break;
    case 18:
      CopyRecord(g_SystemBlock18, sizeof g_SystemBlock18, payload, length, true);
      lock.unlock();
      Post(UM_SYSTEM_DATA, 0, 0, copy(sizeof g_SystemBlock18));
      break;
    case 52: {
      const int b = payload[0];
      if (b > image::kStoredPresetCount) break;
      if (b >= 1) std::memcpy(g_WorkingPreset + image::kNameOffset, PresetBase(b) + image::kNameOffset, 15);
      g_SelectedPreset = static_cast<uint8_t>(b);
      break;
    }
    case 64:
      CopyRecord(g_SystemBlock64, sizeof g_SystemBlock64, payload, length, false);
      lock.unlock();
      Post(UM_SYSTEM_DATA, 0, 0, copy(sizeof g_SystemBlock64));
      break;
    default:
      break;
  }
}
