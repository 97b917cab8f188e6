/*
 * Turns a firmware file into DSP and MCU images, queues them as tagged frame records a phase at a
 * time when the worker asks, and turns each acknowledged record into status text, bar position and
 * a done message for the owner sink. Loading resets all state, sets the bar's upper bound and arms
 * the wake-up. Each NextFirmwareStep call then queues the wake-up alone, or the next DSP records,
 * or the next MCU records. The DSP and MCU parts each move through steps 0 to 4. The MCU checksum
 * built at load travels in the end frame.
 */
#include "link/FirmwareUpdate.h"

#include <algorithm>
#include <cstring>

#include "link/KTVCommand.h"
#include "link/LinkFlags.h"
#include "link/LinkSink.h"
#include "link/LinkTextIds.h"
#include "link/WindowMessages.h"
#include "model/DeviceFrame.h"
#include "model/SendData.h"
#include "platform/AtomicFile.h"

namespace {

constexpr char kDspMarker[] = "WDSP";
constexpr char kMcuMarker[] = "WMCU";

// Checks the size before comparing, so a file shorter than at + 4 bytes is never read past its end
// and simply does not match.
bool MarkerAt(const std::vector<uint8_t>& file, size_t at, const char* marker) {
  return file.size() >= at + 4 && std::memcmp(file.data() + at, marker, 4) == 0;
}

}  // namespace

void CFirmwareUpdate::Reset() {
  m_dsp.clear();
  m_mcu.clear();
  m_dspSent = m_mcuSent = 0;
  m_checksum = kChecksumSeed;
  m_hasDsp = m_hasMcu = false;
  m_wakeUpPending = false;
  m_dspStep = m_mcuStep = 0;
  m_dspAddress = 0;
  m_frameTotal = 0;
  m_position = 0;
  m_dataMark = 0;
  m_lastText = 0;
  g_FirmwareDone = 0;
}

int CFirmwareUpdate::LoadFirmwareFile(const std::string& path) {
  const auto file = AtomicFile::Read(path, kMaxFileSize);
  if (!file) {
    // LoadFirmwareBytes is not reached here, so this clears any earlier image itself.
    Reset();
    return 0;
  }
  return LoadFirmwareBytes(*file);
}

int CFirmwareUpdate::LoadFirmwareBytes(const std::vector<uint8_t>& file) {
  Reset();
  const size_t length = file.size();
  // Also bounds bytes handed in directly, not only those read through AtomicFile.
  if (length > kMaxFileSize) return 0;
  if (MarkerAt(file, 0, kDspMarker)) {
    // The long form needs 0x40004 bytes before the DSP image can be cut out.
    if (length < kLongFormSize) return 0;
    m_dsp.assign(file.begin() + 4, file.begin() + 4 + kDspImageSize);
    m_hasDsp = true;
    // The MCU part must not send a second step 54.
    m_mcuStep = 1;
    if (MarkerAt(file, kLongFormSize, kMcuMarker)) {
      m_mcu.assign(file.begin() + kMcuLongOffset, file.end());
      m_hasMcu = true;
    }
  } else if (MarkerAt(file, 0, kMcuMarker)) {
    m_mcu.assign(file.begin() + 4, file.end());
    m_hasMcu = true;
  } else {
    return 0;
  }
  // The header goes alone in step 55; a shorter image has none to send.
  if (m_hasMcu && m_mcu.size() < kMcuHeaderSize) {
    Reset();
    return 0;
  }
  // The checksum covers only the bytes after the 4-byte header, which goes out separately. For
  // example, an image of header plus 0x01 0x02 gives 0x12 ^ 0x01 ^ 0x02 = 0x11.
  for (size_t i = kMcuHeaderSize; i < m_mcu.size(); ++i) m_checksum ^= m_mcu[i];
  // An estimate of the frames to come, used only as the bar's upper bound. For example, a 100-byte
  // "WMCU" file gives 100 / 48 = 2, and with the 6 added the total is 8.
  const size_t count = m_hasDsp ? (length - kLongFormSize) / kMcuPiece + 5957 : length / kMcuPiece;
  m_frameTotal = static_cast<int>(std::min<size_t>(count + 6, 0x7FFFFFFF));
  m_wakeUpPending = true;
  return 1;
}

std::vector<uint8_t> CFirmwareUpdate::BuildFrame(int step, const uint8_t* payload, size_t n) {
  frame::Header h;
  h.kind = frame::kWrite;
  h.address = 1;
  h.preset = 0;
  h.type = frame::kTypeSystem;
  h.channel = static_cast<uint8_t>(step);
  h.group = 0;
  h.link = 0;
  return frame::Make(h, payload, n);
}

void CFirmwareUpdate::FillWakeUpReport(uint8_t* report65) {
  report65[0] = 0;
  // Byte 0 stays zero and the pattern pairs fill the data bytes from byte 1.
  for (int i = 1; i < kReportSize; i += 2) {
    report65[i] = 0x43;
    report65[i + 1] = 0x11;
  }
}

void CFirmwareUpdate::Queue(CKTVCommand& channel, int step, const uint8_t* payload, size_t n,
                            int progress) {
  auto record = std::make_unique<CSendData>();
  record->SetData(BuildFrame(step, payload, n));
  // The tag is the step, so only an acknowledgement naming this step retires the record.
  record->SetTag(step);
  record->SetProgress(progress);
  channel.Enqueue(std::move(record));
}

void CFirmwareUpdate::NextFirmwareStep(CKTVCommand& channel) {
  // Progress restarts at 1 on each call. It only has to be non-zero for the progress routine to
  // act on the record.
  int progress = 1;
  if (m_wakeUpPending) {
    uint8_t pattern[kWakeUpPayload];
    for (int i = 0; i < kWakeUpPayload; i += 2) {
      pattern[i] = 0x43;
      pattern[i + 1] = 0x11;
    }
    // The wake-up moves no bar: its progress value is 0.
    Queue(channel, kWakeUp, pattern, sizeof pattern, 0);
    m_wakeUpPending = false;
  } else if (m_dspSent < m_dsp.size() || (m_hasDsp && m_dspStep == 2)) {
    NextDspSteps(channel, progress);
  } else if (m_mcuSent < m_mcu.size() || (m_hasMcu && m_mcuStep == 3)) {
    NextMcuSteps(channel, progress);
  }
}

void CFirmwareUpdate::NextDspSteps(CKTVCommand& channel, int& progress) {
  const uint8_t zeros[16] = {};
  // The first DSP call queues apply, request-info and the first piece together: three records.
  if (m_dspStep == 0) {
    Queue(channel, kHexApply, zeros, sizeof zeros, progress++);
    Queue(channel, kDspRequestInfo, zeros, sizeof zeros, progress++);
    m_dspStep = 1;
  }
  if (m_dspStep == 1) {
    uint8_t payload[4 + kDspPiece] = {};
    const size_t left = m_dsp.size() - m_dspSent;
    const size_t n = std::min<size_t>(left, kDspPiece);
    // The address goes out little-endian and grows by kDspPiece per piece. A short last piece is
    // zero-padded, because the whole payload is always sent.
    payload[0] = static_cast<uint8_t>(m_dspAddress);
    payload[1] = static_cast<uint8_t>(m_dspAddress >> 8);
    payload[2] = static_cast<uint8_t>(m_dspAddress >> 16);
    payload[3] = static_cast<uint8_t>(m_dspAddress >> 24);
    std::memcpy(payload + 4, m_dsp.data() + m_dspSent, n);
    Queue(channel, kDspData, payload, sizeof payload, progress++);
    m_dspSent += n;
    m_dspAddress += kDspPiece;
    // With an MCU image the DSP stops at step 3, which queues no end frame, so the MCU's end frame
    // closes the update. Without one, step 2 queues the end frame in this same call.
    if (left <= static_cast<size_t>(kDspPiece)) m_dspStep = m_mcu.empty() ? 2 : 3;
  }
  if (m_dspStep == 2) {
    // A DSP-only file has no MCU checksum of its own: it sends the seed.
    Queue(channel, kHexEnd, &m_checksum, 1, progress++);
    m_dspStep = 4;
  }
}

void CFirmwareUpdate::NextMcuSteps(CKTVCommand& channel, int& progress) {
  const uint8_t zeros[16] = {};
  if (m_mcuStep == 0) {
    Queue(channel, kHexApply, zeros, sizeof zeros, progress++);
    m_mcuStep = 1;
  }
  if (m_mcuStep == 1) {
    Queue(channel, kHexStart, m_mcu.data(), kMcuHeaderSize, progress++);
    // The data pieces start after the header.
    m_mcuSent = kMcuHeaderSize;
    m_mcuStep = 2;
  }
  if (m_mcuStep == 2) {
    uint8_t payload[kMcuPiece];
    std::memset(payload, 0xFF, sizeof payload);
    const size_t left = m_mcu.size() - m_mcuSent;
    const size_t n = std::min<size_t>(left, kMcuPiece);
    if (n > 0) std::memcpy(payload, m_mcu.data() + m_mcuSent, n);
    // An image of the header alone still sends one all-0xFF piece, as the
    // device expects data between start and end.
    Queue(channel, kHexData, payload, sizeof payload, progress++);
    m_mcuSent += n;
    if (left <= static_cast<size_t>(kMcuPiece)) m_mcuStep = 3;
  }
  if (m_mcuStep == 3) {
    Queue(channel, kHexEnd, &m_checksum, 1, progress++);
    m_mcuStep = 4;
  }
}

void CFirmwareUpdate::PostText(CKTVCommand& channel, int textId) {
  // The same text is not posted twice in a row.
  if (textId == m_lastText) return;
  m_lastText = textId;
  if (ILinkSink* owner = channel.GetOwner()) owner->SetFirmwareText(TextRef{textId, {}});
}

void CFirmwareUpdate::PostPosition(CKTVCommand& channel, int position) {
  const int upper = m_frameTotal.load();
  // The stored position is the clamped one, so the next +1 starts inside the bar.
  position = std::clamp(position, 0, upper);
  m_position = position;
  if (ILinkSink* owner = channel.GetOwner()) owner->SetFirmwarePosition(position, upper);
}

void CFirmwareUpdate::PostDone(CKTVCommand& channel) {
  g_FirmwareDone = 1;
  if (ILinkSink* owner = channel.GetOwner()) owner->PostViewMessage(UM_FIRMWARE_DONE, 0, kHexEnd);
}

void CFirmwareUpdate::UpdateFirmwareProgress(CKTVCommand& channel, CSendData& head) {
  if (head.GetProgress() == 0) return;
  // During an abort, text and position are withheld but a done message still goes out.
  const bool abort = g_FirmwareAbort != 0;
  const int upper = m_frameTotal.load();
  int pos = m_position.load() + 1;
  auto text = [&](int id) {
    if (!abort) PostText(channel, id);
  };
  bool done = false;
  switch (head.GetTag()) {
    case kHexApply:
      m_dataMark = 0;
      text(textid::kFirmwareBegins);
      break;
    case kHexStart:
      m_dataMark = 0;
      break;
    case kHexData:
    case kDspData:
      if (m_dataMark == 0 || head.GetTag() == kDspData) text(textid::kFirmwareProgramming);
      // The bar fills only with the end step.
      if (!abort && pos >= upper) pos = upper - 1;
      m_dataMark = 1;
      break;
    case kDspRequestInfo:
      text(textid::kFirmwareProgramming);
      m_dataMark = 1;
      break;
    case kHexEnd:
      text(textid::kFirmwareSucceeded);
      pos = upper;
      m_dataMark = 0;
      done = true;
      break;
    case kDspEnd:
      if (!m_hasMcu) {
        text(textid::kFirmwareSucceeded);
        pos = upper;
        done = true;
      }
      m_dataMark = 0;
      break;
    default:
      return;
  }
  if (!abort) PostPosition(channel, pos);
  if (done) PostDone(channel);
}

void CFirmwareUpdate::FinishFirmwareUpdate(CKTVCommand& channel) {
  // Said even during a forced stop: the device has the whole image.
  m_lastText = 0;
  PostText(channel, textid::kFirmwareSucceeded);
  PostPosition(channel, m_frameTotal.load());
  m_dataMark = 0;
  PostDone(channel);
  // The end record was never acknowledged, so it is removed here.
  channel.Dequeue();
}

void CFirmwareUpdate::Attach(CKTVCommand& channel) {
  channel.SetFirmwareProgressHandler(
      [this](CKTVCommand& c, CSendData& head) { UpdateFirmwareProgress(c, head); });
}

void CFirmwareUpdate::Detach(CKTVCommand& channel) { channel.SetFirmwareProgressHandler(nullptr); }
