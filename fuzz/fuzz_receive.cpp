// Feeds arbitrary byte streams, cut at arbitrary points, to every receiver
// of the command channel (network pieces, USB input reports, serial bytes,
// and the parse of the bytes kept after an answering frame),
// with a record of every kind at the head of the send queue, and checks that
// no byte of the device image changes outside the records that the valid
// frames in the stream name.
//
// Input: byte 0 picks the receiver, byte 1 the head record, byte 2 how the
// rest is read; then a count and that many piece lengths; then the stream.
// In frame mode the stream is a list of segments that are either raw bytes
// or whole frames built from a few header bytes and a payload, so that the
// fuzzer reaches the reply handlers without having to find checksums.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "link/KTVCommand.h"
#include "link/LinkFlags.h"
#include "model/DeviceCommands.h"
#include "model/DeviceFrame.h"
#include "model/DeviceImage.h"
#include "model/FrameBuilder.h"
#include "model/SendData.h"

namespace {

using Bytes = std::vector<uint8_t>;

struct NullSink : ILinkSink {
  void PostViewMessage(unsigned, uintptr_t, intptr_t, std::vector<uint8_t>) override {}
};

class Input {
 public:
  Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool Empty() const { return pos_ >= size_; }
  uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  Bytes Take(size_t n) {
    n = std::min(n, size_ - std::min(pos_, size_));
    Bytes b(data_ + pos_, data_ + pos_ + n);
    pos_ += n;
    return b;
  }
  Bytes Rest() { return Take(size_); }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

// A record of each kind the link puts at the head of the queue.
std::unique_ptr<CSendData> HeadRecord(uint8_t pick, uint8_t arg) {
  const int preset = arg % 8;
  const int channel = (arg >> 3) % 13;
  const int type = 1 + (arg % 4);
  std::unique_ptr<CSendData> r;
  switch (pick % 12) {
    case 0: return nullptr;  // an empty queue
    case 1: r = BuildReadRequest(preset % 7, type, channel % 4, (arg & 0x80) != 0); break;
    case 2:
      r = BuildReadRequest(preset % 7, device::kTypeOutput, channel % device::kOutputCount,
                           (arg & 0x80) != 0);
      break;
    case 3: r = BuildReadCommand(arg, preset % 7); break;
    case 4: r = BuildGroupPacket(device::kTypeOutput, channel % device::kOutputCount, arg % 37); break;
    case 5:
      r = BuildBlockPacket(1 + preset % 6, device::kTypeOutput, channel % device::kOutputCount, false,
                           true);
      break;
    case 6: r = BuildIdlePoll(); break;
    case 7:  // the start-up probe
      r = BuildReadCommand(device::kCmdFirmwareProbe, 0);
      g_FirmwareProbe = 1;
      break;
    case 8: r = BuildCommandPacket(device::kCmdProgramMode, 0); break;
    default: r = BuildReadCommand(device::kCmdStatus, 0); break;
  }
  if (!r) r = BuildIdlePoll();
  switch (pick % 12) {
    case 9: r->SetProgressFlag(1); break;
    case 10:
      r->SetProgress(1 + arg);
      r->SetEndMessage(arg & 1);
      r->SetDoneMessage(arg & 2);
      r->SetImmediate(arg & 4);
      break;
    case 11:
      r->SetTag(1 + (arg & 3));  // a firmware record
      r->SetProgress(1 + arg);
      break;
    default: break;
  }
  return r;
}

// The stream of frame mode: raw runs and frames made from header bytes.
Bytes FrameStream(Input& in) {
  static const uint8_t kKinds[] = {frame::kData, frame::kData, frame::kData, frame::kAcknowledge,
                                   frame::kRepeat, frame::kWrite, frame::kReadRequest, 0};
  Bytes s;
  while (!in.Empty()) {
    const uint8_t ctl = in.Byte();
    if (ctl & 0x80) {
      const Bytes raw = in.Take(ctl & 0x3F);
      s.insert(s.end(), raw.begin(), raw.end());
      continue;
    }
    frame::Header h;
    h.kind = kKinds[ctl & 7];
    if (h.kind == 0) h.kind = in.Byte();
    h.preset = in.Byte();
    if (ctl & 0x08) h.type = in.Byte();
    else if (ctl & 0x10) h.type = frame::kTypeSystem;
    else h.type = (ctl & 0x20) ? frame::kTypeOutput : frame::kTypeMusic;
    h.channel = in.Byte();
    h.group = in.Byte();
    const uint8_t n = in.Byte();
    const size_t size = (ctl & 0x40) ? static_cast<size_t>(n) + (in.Byte() & 0x7F) : n;
    Bytes payload = in.Take(size);
    payload.resize(size, 0);
    const Bytes f = frame::Make(h, payload.data(), payload.size());
    s.insert(s.end(), f.begin(), f.end());
  }
  return s;
}

// Marks `n` bytes at `p` (inside the image) as a record a frame names.
void Allow(std::vector<bool>& allowed, const void* p, size_t n) {
  const auto* base = reinterpret_cast<const uint8_t*>(&g_DeviceImage);
  const auto* at = static_cast<const uint8_t*>(p);
  if (!p || at < base || at + n > base + sizeof g_DeviceImage) return;
  for (size_t k = 0; k < n; ++k) allowed[static_cast<size_t>(at - base) + k] = true;
}

// Found independently of the parser: every valid frame anywhere in the
// stream, and the image record its header names.
void AllowNamedRecords(const Bytes& s, std::vector<bool>& allowed) {
  for (size_t j = 3; j < s.size(); ++j) {
    if (s[j] != frame::kSyncEnd || s[j - 1] != frame::kSync || s[j - 2] != frame::kSync ||
        s[j - 3] != frame::kSync)
      continue;
    if (j + 11 > s.size()) continue;
    const uint8_t* f = s.data() + j;
    const size_t total = static_cast<size_t>(image::GetU16(f + 9)) + 13;
    if (total > static_cast<size_t>(CKTVCommand::kBufferSize) || j + total > s.size()) continue;
    if (f[total - 1] != frame::kEnd || frame::Checksum(f, 1, total - 2) != f[total - 2]) continue;
    if (f[1] != frame::kData) continue;
    const int preset = f[3], type = f[4], channel = f[5];
    if (type == frame::kTypeMusic || type == frame::kTypeOutput) {
      for (int target : {0, preset})
        Allow(allowed, BlockBase(target, type, channel), static_cast<size_t>(image::BlockSize(type)));
      continue;
    }
    if (type != frame::kTypeSystem) continue;
    switch (channel) {
      case device::kCmdPresetName:
        if (uint8_t* p = PresetBase(preset)) Allow(allowed, p + image::kNameOffset, image::kNameSize);
        break;
      case device::kCmdSourceLevels: Allow(allowed, g_SystemBlock2, sizeof g_SystemBlock2); break;
      case device::kCmdStatus: Allow(allowed, g_DeviceStatus, sizeof g_DeviceStatus); break;
      case device::kCmdVersion: Allow(allowed, g_DeviceVersion, sizeof g_DeviceVersion); break;
      case device::kCmdMaster: Allow(allowed, g_SystemBlock5, sizeof g_SystemBlock5); break;
      case device::kCmdSpeakerTypes1: Allow(allowed, g_SystemBlock6, sizeof g_SystemBlock6); break;
      case device::kCmdSpeakerTypes2: Allow(allowed, g_SystemBlock7, sizeof g_SystemBlock7); break;
      case device::kCmdSetup: Allow(allowed, g_SystemBlock8, sizeof g_SystemBlock8); break;
      case device::kCmdInfoText: Allow(allowed, g_SystemBlock18, sizeof g_SystemBlock18); break;
      case device::kCmdCurrentPreset:
        Allow(allowed, &g_SelectedPreset, 1);
        Allow(allowed, g_WorkingPreset + image::kNameOffset, image::kNameSize);
        break;
      case device::kCmdProgramMode: Allow(allowed, g_SystemBlock64, sizeof g_SystemBlock64); break;
      default: break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Input in(data, size);
  const uint8_t entry = in.Byte();
  const uint8_t headPick = in.Byte();
  const uint8_t headArg = in.Byte();
  const uint8_t mode = in.Byte();
  Bytes cuts = in.Take(in.Byte() % 16);
  if (cuts.empty()) cuts.push_back(0);
  const Bytes stream = (mode & 1) ? FrameStream(in) : in.Rest();

  // A known image, so that every stray write shows.
  std::memset(&g_DeviceImage, 0x5A, sizeof g_DeviceImage);
  ResetLinkFlags();
  NullSink sink;
  auto channel = std::make_unique<CKTVCommand>();
  channel->SetOwner(&sink);
  channel->SetFirmwareProgressHandler([](CKTVCommand&, CSendData&) {});
  if (auto head = HeadRecord(headPick, headArg)) channel->Enqueue(std::move(head));
  // Records behind the head, for the replies that retire it.
  if (auto next = HeadRecord(static_cast<uint8_t>(headPick + 1), static_cast<uint8_t>(headArg ^ 0x55)))
    channel->Enqueue(std::move(next));
  channel->Enqueue(BuildIdlePoll());

  std::vector<uint8_t> before(sizeof g_DeviceImage);
  std::memcpy(before.data(), &g_DeviceImage, before.size());

  // The pieces: each as long as the next cut says, within what the receiver
  // takes whole (a network piece, one report's 64 bytes).
  size_t pos = 0;
  size_t cut = 0;
  while (pos < stream.size()) {
    const int receiver = (entry & 3) == 3 ? (cuts[cut] >> 6) % 3 : entry & 3;
    const size_t limit = receiver == 1 ? kReportSize - 1 : receiver == 2 ? 1 : CKTVCommand::kBufferSize;
    const size_t want = 1 + cuts[cut] % limit;
    cut = (cut + 1) % cuts.size();
    const size_t n = std::min({want, limit, stream.size() - pos});
    int answered = 0;
    if (receiver == 0) {
      Bytes piece(stream.begin() + static_cast<std::ptrdiff_t>(pos),
                  stream.begin() + static_cast<std::ptrdiff_t>(pos + n));
      answered = channel->OnNetData(piece.data(), static_cast<int>(piece.size()));
    } else if (receiver == 1) {
      uint8_t report[kReportSize];
      std::memset(report, 0, sizeof report);
      report[0] = entry;  // the report id is never frame data
      std::memcpy(report + 1, stream.data() + pos, n);
      answered = channel->OnHidReport(report, static_cast<int>(n + 1));
    } else {
      answered = channel->OnSerialByte(stream[pos]);
    }
    pos += n;
    // As the worker does once the next record has gone out: the bytes kept
    // after an answering frame are parsed on their own.
    for (int k = 0; answered && (entry & 0x20) && k < 16; ++k) answered = channel->ReceiveKept();
    if (entry & 0x80) channel->ResetParser();  // as a transport does when it reconnects
  }
  for (int k = 0; channel->HasKeptBytes() && k < 16; ++k) channel->ReceiveKept();
  // Whatever state the parser is left in, ending the channel is safe.
  if (entry & 0x40) channel->ClearQueue();
  channel.reset();

  std::vector<bool> allowed(sizeof g_DeviceImage, false);
  AllowNamedRecords(stream, allowed);
  const auto* now = reinterpret_cast<const uint8_t*>(&g_DeviceImage);
  for (size_t k = 0; k < before.size(); ++k)
    if (now[k] != before[k] && !allowed[k]) std::abort();
  return 0;
}
