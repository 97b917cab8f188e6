/*
 * Acts as the device on the protocol level. Frames from either transport go through HandleLocked
 * under a single mutex, which records the request, consumes one-shot faults and builds the reply
 * through ApplyLocked, which dispatches to ReadLocked, WriteLocked or FirmwareLocked on the
 * DeviceMemory. Log lines are gathered while locked and handed to the sink by Emit only after the
 * lock is released. Every accessor takes the same mutex, and WaitForReceived waits on a condition
 * variable signalled for each received frame.
 */
#include "engine/FakeDevice.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace fakedev {

namespace {

constexpr uint8_t kTypeSystem = 9;
constexpr uint8_t kCmdName = 0;
constexpr uint8_t kCmdStatus = 3;
constexpr uint8_t kCmdVersion = 4;
constexpr uint8_t kCmdInfo = 18;
constexpr uint8_t kCmdPreset = 52;
constexpr uint8_t kCmdModes = 64;
constexpr uint8_t kCmdWifiDefault = 65;
constexpr uint8_t kCmdFactoryReset = 96;
constexpr uint8_t kCmdProbe = 0xCC;
constexpr uint8_t kCmdWakeUp = 0xFF;
// System writes with commands in this range are firmware steps. WriteLocked routes them to
// FirmwareLocked before any other system command.
constexpr uint8_t kFirstFirmwareStep = 0x36;
constexpr uint8_t kLastFirmwareStep = 0x3C;
// Caps both the step list and the collected MCU data.
constexpr size_t kMcuLimit = size_t{1} << 22;  // far beyond any MCU image

long long NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The reply echoes the request's addressing fields, with address 1 and an empty payload.
Frame ReplyTo(const Frame& request, uint8_t kind) {
  Frame r;
  r.kind = kind;
  r.address = 1;
  r.preset = request.preset;
  r.type = request.type;
  r.command = request.command;
  r.group = request.group;
  return r;
}

// Little-endian: bytes 00 10 00 00 give 0x1000 (4096).
uint32_t Get32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// A status read counts as an idle poll. Several faults skip it, and the log summarises it instead
// of printing it.
bool IsIdlePoll(const Frame& f) {
  return f.kind == kKindRead && f.type == kTypeSystem && f.command == kCmdStatus;
}

// The record next to the one asked for: the next channel of a block, the
// next system command.
uint8_t OtherCommand(const Frame& request) {
  if (request.type == 3) return static_cast<uint8_t>((request.command + 1) % kInputCount);
  if (request.type == 4) return static_cast<uint8_t>((request.command + 1) % kOutputCount);
  // Block channels wrap (input 3 becomes 0, output 11 becomes 0). System commands just add one, so
  // 8 becomes 9, which has no record and reads as an unknown read.
  return static_cast<uint8_t>(request.command + 1);
}

}  // namespace

FakeDevice::FakeDevice() : FakeDevice(DeviceMemory::Defaults()) {}

FakeDevice::FakeDevice(const DeviceMemory& memory) : memory_(memory) {}

std::vector<Outgoing> FakeDevice::Receive(FrameParser& parser, const uint8_t* data, size_t size,
                                          Transport via) {
  // Parsing happens outside the lock. The parser belongs to the calling channel, and only that
  // channel's thread uses it.
  FrameParser::Result parsed = parser.Feed(data, size);
  std::vector<Outgoing> out;
  std::vector<std::string> lines;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    rejected_ += parsed.rejected;
    if (parsed.rejected > 0 && sink_) {
      lines.push_back("dropped " + std::to_string(parsed.rejected) + " bad frame(s)");
    }
    // Frames are handled in arrival order under one lock, and their replies are concatenated in
    // that same order.
    for (const Frame& f : parsed.frames) {
      auto replies = HandleLocked(f, via, lines);
      out.insert(out.end(), replies.begin(), replies.end());
    }
  }
  Emit(lines);
  return out;
}

std::vector<Outgoing> FakeDevice::Handle(const Frame& request, Transport via) {
  std::vector<std::string> lines;
  std::vector<Outgoing> out;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    out = HandleLocked(request, via, lines);
  }
  Emit(lines);
  return out;
}

std::vector<Outgoing> FakeDevice::HandleLocked(const Frame& request, Transport via,
                                               std::vector<std::string>& lines) {
  // History keeps at most kHistory frames, dropping the oldest, while receivedCount_ keeps
  // counting.
  if (history_.size() >= kHistory) history_.pop_front();
  history_.push_back(request);
  ++receivedCount_;
  // Wakes any WaitForReceived caller to recheck its count.
  received_.notify_all();

  const bool poll = IsIdlePoll(request);
  if (poll) ++idlePolls_;
  std::string note;
  std::vector<Outgoing> out;

  // A wake-up write gets no reply and consumes no fault.
  if (request.kind == kKindWrite && request.type == kTypeSystem && request.command == kCmdWakeUp) {
    note = "wake-up, no reply";
  } else if (faults_.Take(Fault::NoAnswer)) {
    note = "[no answer]";
  } else {
    Outgoing o;
    Frame reply;
    if (faults_.Take(Fault::Repeat)) {
      // Repeat bypasses ApplyLocked, so the request changes nothing in memory.
      reply = ReplyTo(request, kKindRepeat);
      note = "[repeat]";
    } else {
      reply = ApplyLocked(request, via, &o.closeAfter, &note);
      if (reply.kind == kKindData && reply.payload.size() >= 2 &&
          faults_.Take(Fault::ShortPayload)) {
        // Halves the data, for example 296 bytes to 148. Payloads under two bytes are left alone.
        reply.payload.resize(reply.payload.size() / 2);
        note += " [short payload]";
      }
      if (!poll && request.kind == kKindRead && reply.kind == kKindData) {
        if (faults_.Take(Fault::AckForData)) {
          reply = ReplyTo(request, kKindAck);
          note += " [ack for data]";
        } else if (faults_.Take(Fault::OtherRecord)) {
          // The neighbouring record is read in place of the asked one, and that read's note is
          // discarded.
          Frame other = request;
          other.command = OtherCommand(request);
          std::string ignored;
          reply = ReadLocked(other, &ignored);
          note += " [other record]";
        }
      }
    }
    o.bytes = EncodeFrame(reply);
    // The undamaged encoding is kept for lastReply_, so a later glued reply repeats clean bytes
    // even after corruption here.
    const std::vector<uint8_t> clean = o.bytes;
    if (faults_.Take(Fault::BadChecksum)) {
      // Flips every bit of the second-to-last byte of the encoded frame.
      o.bytes[o.bytes.size() - 2] ^= 0xFF;
      note += " [bad checksum]";
    }
    if (faults_.Take(Fault::DropMidFrame)) {
      // Only the first half of the frame goes out. On TCP, Flush then drops the connection.
      o.bytes.resize(o.bytes.size() / 2);
      o.closeAfter = true;
      note += " [dropped mid-frame]";
    }
    if (faults_.Take(Fault::Latency)) o.delayMs = faults_.latencyMs;
    if (!poll) {
      if (faults_.Take(Fault::Glued)) {
        // The previous reply once more, in the same write: the host reads
        // both in one piece. The very first reply is glued behind itself.
        const std::vector<uint8_t>& before = lastReply_.empty() ? clean : lastReply_;
        o.bytes.insert(o.bytes.begin(), before.begin(), before.end());
        note += " [glued behind the previous reply]";
      }
      if (faults_.Take(Fault::Pause)) {
        // The longer of the latency and the pause wins.
        o.delayMs = std::max(o.delayMs, faults_.pauseMs);
        note += " [held back " + std::to_string(faults_.pauseMs) + " ms]";
      }
    }
    // Updated for every reply, faulted or not.
    lastReply_ = clean;
    // The description is for the log alone: an idle device polled a hundred
    // times a second would otherwise format every reply for nobody.
    if (sink_) note = DescribeFrame(reply) + (note.empty() ? "" : " ") + note;
    // The duplicate is queued first with identical bytes and delay, so both copies go out back to
    // back.
    const bool twice = !poll && faults_.Take(Fault::ReplyTwice);
    if (twice) {
      note += " [sent twice]";
      out.push_back(o);
    }
    out.push_back(std::move(o));
  }

  if (sink_) {
    // A poll with no fault mark only adds to the count. Anything else first flushes the pending
    // summary so log lines keep their order.
    if (poll && note.find('[') == std::string::npos) {
      SummariseIdleLocked(lines, false);
      ++idleSinceSummary_;
    } else {
      SummariseIdleLocked(lines, true);
      lines.push_back(DescribeFrame(request) + " -> " + note);
    }
  }
  return out;
}

Frame FakeDevice::ApplyLocked(const Frame& request, Transport via, bool* closeAfter,
                              std::string* note) {
  if (request.kind == kKindWrite) {
    WriteLocked(request, via, closeAfter, note);
    // Every write is acknowledged, even one WriteLocked ignores.
    return ReplyTo(request, kKindAck);
  }
  if (request.kind == kKindRead) return ReadLocked(request, note);
  Frame r = ReplyTo(request, kKindData);
  // Other kinds get eight zero bytes as data.
  r.payload.assign(8, 0);
  *note = "(unknown kind)";
  return r;
}

Frame FakeDevice::ReadLocked(const Frame& request, std::string* note) {
  Frame r = ReplyTo(request, kKindData);
  // put replaces the whole payload.
  auto put = [&r](const uint8_t* p, size_t n) { r.payload.assign(p, p + n); };
  const int preset = request.preset;

  if (request.type == kTypeSystem) {
    switch (request.command) {
      case kCmdProbe:
        // Until a firmware upload finishes, the probe gets an empty payload (FirmwareLocked clears
        // this fault on step 0x39).
        if (faults_.Take(Fault::NeedsFirmware)) {
          *note = "[needs firmware]";
          return r;  // the empty reply
        }
        r.payload.assign(1, 0);
        return r;
      case kCmdVersion: {
        std::string text = memory_.Version();
        if (faults_.Take(Fault::OtherVersion)) {
          text = faults_.otherVersion;
          text.resize(kVersionSize, ' ');
          *note = "[other version]";
        }
        put(reinterpret_cast<const uint8_t*>(text.data()), kVersionSize);
        return r;
      }
      case kCmdStatus:
        r.payload = StatusLocked();
        return r;
      case kCmdInfo:
        put(memory_.system18.data(), memory_.system18.size());
        return r;
      case kCmdName:
        if (const uint8_t* p = memory_.PresetBytes(preset)) {
          put(p, kNameSize);
          return r;
        }
        // An invalid preset number falls through to the unknown-read reply.
        break;
      case kCmdPreset:
        r.payload.assign(1, memory_.currentPreset);
        return r;
      case kCmdModes:
        put(memory_.system64.data(), memory_.system64.size());
        return r;
      default:
        // Only commands 2, 5, 6, 7 and 8 have 8-byte records here.
        if (const uint8_t* rec = memory_.SystemRecord(request.command)) {
          put(rec, 8);
          return r;
        }
        break;
    }
  } else if (request.type == 3 || request.type == 4) {
    const size_t size = DeviceMemory::BlockSize(request.type);
    // The stored marker reads the block as it is, with no side effect.
    if (request.group == kStoredMarker) {
      if (const uint8_t* b = memory_.Block(preset, request.type, request.command)) {
        put(b, size);
        return r;
      }
    } else if (request.group == 0 && memory_.Block(preset, request.type, request.command)) {
      if (preset >= 1) {
        // A recall: the stored preset becomes the one playing.
        memory_.working = memory_.stored[preset - 1];
        memory_.currentPreset = static_cast<uint8_t>(preset);
        *note = "(recall)";
      }
      put(memory_.Block(0, request.type, request.command), size);
      return r;
    }
  }
  *note = "(unknown read)";
  r.payload.assign(8, 0);
  return r;
}

void FakeDevice::WriteLocked(const Frame& request, Transport via, bool* closeAfter,
                             std::string* note) {
  const auto& p = request.payload;
  const size_t n = p.size();
  bool applied = false;

  if (request.type == kTypeSystem) {
    const uint8_t cmd = request.command;
    if (cmd >= kFirstFirmwareStep && cmd <= kLastFirmwareStep) {
      // Firmware steps return before applied is checked, so they never get the ignored note.
      FirmwareLocked(request);
      return;
    }
    // A name write needs exactly 16 bytes and a preset from 0 to 6.
    if (cmd == kCmdName && n == kNameSize) {
      if (uint8_t* dst = memory_.PresetBytes(request.preset)) {
        std::memcpy(dst, p.data(), kNameSize);
        applied = true;
      }
    } else if (uint8_t* rec = memory_.SystemRecord(cmd); rec != nullptr && n == 8) {
      std::memcpy(rec, p.data(), 8);
      applied = true;
    } else if (cmd == kCmdPreset && n == 1 && p[0] <= kStoredPresets) {
      memory_.currentPreset = p[0];
      applied = true;
    } else if (cmd == kCmdModes && n == kModesSize) {
      std::memcpy(memory_.system64.data(), p.data(), kModesSize);
      applied = true;
    } else if (cmd == kCmdWifiDefault) {
      // The WIFI module restarts with its defaults: the TCP link goes.
      if (via == Transport::Tcp) *closeAfter = true;
      applied = true;
    } else if (cmd == kCmdFactoryReset) {
      // RestoreDefaults keeps the version text.
      memory_.RestoreDefaults();
      applied = true;
    }
  } else if (request.type == 3 || request.type == 4) {
    const size_t size = DeviceMemory::BlockSize(request.type);
    if (uint8_t* b = memory_.Block(request.preset, request.type, request.command)) {
      // group selects one 8-byte slice: 0..36 for an output block (296 / 8) and 0..35 for an input
      // (288 / 8). Group 31 of an output writes bytes 248..255.
      if (n == 8 && request.group < size / 8) {
        std::memcpy(b + 8 * request.group, p.data(), 8);
        applied = true;
      } else if (n == size && request.group == 0) {
        std::memcpy(b, p.data(), size);
        applied = true;
      }
    }
  }
  if (!applied) *note = "(ignored write)";
}

void FakeDevice::FirmwareLocked(const Frame& request) {
  const auto& p = request.payload;
  // The first step after a finished upload starts a new record; otherwise steps keep accumulating.
  if (request.command == kFirstFirmwareStep && firmware_.finished) firmware_ = FirmwareRecord{};
  if (firmware_.steps.size() < kMcuLimit) firmware_.steps.push_back(request.command);
  switch (request.command) {
    case 0x3B:
      // Each chunk is a 4-byte address plus 44 data bytes. The image is zero-filled on first use,
      // a chunk near the end is clipped, and an address past the image is recorded but not copied.
      if (p.size() == 48) {
        const uint32_t address = Get32(p.data());
        firmware_.dspAddresses.push_back(address);
        if (firmware_.dspImage.empty()) firmware_.dspImage.assign(FirmwareRecord::kDspSize, 0);
        if (address < FirmwareRecord::kDspSize) {
          const size_t count = std::min<size_t>(44, FirmwareRecord::kDspSize - address);
          std::memcpy(firmware_.dspImage.data() + address, p.data() + 4, count);
          // dspEnd is the highest byte written so far.
          firmware_.dspEnd = std::max<size_t>(firmware_.dspEnd, address + count);
        }
      }
      break;
    case 0x37:
      if (p.size() == 4) {
        firmware_.mcuHeader = p;
        // A new header discards the MCU data collected so far.
        firmware_.mcuData.clear();
      }
      break;
    case 0x38:
      // Only 48-byte chunks are collected, up to kMcuLimit; others are dropped.
      if (p.size() == 48 && firmware_.mcuData.size() + 48 <= kMcuLimit) {
        firmware_.mcuData.insert(firmware_.mcuData.end(), p.begin(), p.end());
      }
      break;
    case 0x39:
      if (!p.empty()) firmware_.checksum = p[0];
      // The upload is marked finished even when the payload is empty.
      firmware_.finished = true;
      // New firmware in place: the device answers the probe normally again.
      faults_.Clear(Fault::NeedsFirmware);
      break;
    default:
      break;
  }
}

std::vector<uint8_t> FakeDevice::StatusLocked() {
  // Layout: byte 0 and bytes 2..7 come from system2, bytes 8..13 from meters 0..5, byte 14 from
  // system5[6] and bytes 15..17 from meters 6..8; the rest is zero.
  std::vector<uint8_t> s(kStatusSize, 0);
  s[0] = memory_.system2[0];
  for (int i = 0; i < 6; ++i) s[2 + i] = memory_.system2[2 + i];
  s[14] = memory_.system5[6];
  if (animate_) {
    for (size_t i = 0; i < kMeterCount; ++i) {
      // Meters move with the poll count and stay in 0..47. With 10 polls, meter 2 is (30 + 22) %
      // 48 = 4.
      meters_[i] = static_cast<uint8_t>((idlePolls_ * 3 + i * 11) % 48);
    }
  }
  for (int i = 0; i < 6; ++i) s[8 + i] = meters_[i];
  for (int i = 0; i < 3; ++i) s[15 + i] = meters_[6 + i];
  return s;
}

void FakeDevice::SummariseIdleLocked(std::vector<std::string>& lines, bool force) {
  const long long now = NowMs();
  // The first call starts the 5-second clock.
  if (lastSummaryMs_ == 0) lastSummaryMs_ = now;
  // A summary needs at least one pending poll, plus either force or 5 s since the last one. The
  // clock resets on those terms even when nothing is reported.
  if (idleSinceSummary_ > 0 && (force || now - lastSummaryMs_ >= 5000)) {
    lines.push_back(std::to_string(idleSinceSummary_) + " idle poll(s) answered");
    idleSinceSummary_ = 0;
  }
  if (force || now - lastSummaryMs_ >= 5000) lastSummaryMs_ = now;
}

void FakeDevice::Emit(const std::vector<std::string>& lines) {
  if (lines.empty()) return;
  // The sink is copied under the lock and called outside it, so a sink that calls back into the
  // device doesn't deadlock on the non-recursive std::mutex.
  std::function<void(const std::string&)> sink;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    sink = sink_;
  }
  if (!sink) return;
  for (const auto& line : lines) sink(line);
}

DeviceMemory FakeDevice::Memory() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return memory_;
}

void FakeDevice::SetMemory(const DeviceMemory& memory) {
  std::lock_guard<std::mutex> lock(mutex_);
  memory_ = memory;
}

std::string FakeDevice::Version() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return memory_.Version();
}

void FakeDevice::SetVersion(const std::string& text) {
  std::lock_guard<std::mutex> lock(mutex_);
  memory_.SetVersion(text);
}

bool FakeDevice::LoadState(const std::string& path, std::string* error) {
  std::lock_guard<std::mutex> lock(mutex_);
  return memory_.Load(path, error);
}

bool FakeDevice::SaveState(const std::string& path, std::string* error) const {
  // The copy is taken under the lock, and the file is written without it, so disk time never
  // delays replies.
  DeviceMemory copy = Memory();
  return copy.Save(path, error);
}

void FakeDevice::SetFault(Fault fault, int count, int after) {
  std::lock_guard<std::mutex> lock(mutex_);
  faults_.Set(fault, count, after);
}

void FakeDevice::SetLatency(int ms, int count, int after) {
  std::lock_guard<std::mutex> lock(mutex_);
  faults_.latencyMs = std::max(0, ms);
  // A delay of 0 or less sets the count to zero.
  faults_.Set(Fault::Latency, ms > 0 ? count : 0, after);
}

void FakeDevice::SetOtherVersion(const std::string& text) {
  std::lock_guard<std::mutex> lock(mutex_);
  faults_.otherVersion = text;
}

void FakeDevice::SetPauseMs(int ms) {
  std::lock_guard<std::mutex> lock(mutex_);
  faults_.pauseMs = std::max(0, ms);
}

void FakeDevice::ClearFaults() {
  std::lock_guard<std::mutex> lock(mutex_);
  faults_.ClearAll();
}

int FakeDevice::FaultRemaining(Fault fault) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return faults_.Remaining(fault);
}

void FakeDevice::SetMeters(const std::array<uint8_t, kMeterCount>& meters) {
  std::lock_guard<std::mutex> lock(mutex_);
  meters_ = meters;
}

void FakeDevice::SetAnimateMeters(bool on) {
  std::lock_guard<std::mutex> lock(mutex_);
  animate_ = on;
}

std::vector<Frame> FakeDevice::Received() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return {history_.begin(), history_.end()};
}

size_t FakeDevice::ReceivedCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return receivedCount_;
}

bool FakeDevice::WaitForReceived(size_t count, int timeoutMs) const {
  std::unique_lock<std::mutex> lock(mutex_);
  // Returns false if the timeout passes before the count is reached.
  return received_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                            [&] { return receivedCount_ >= count; });
}

void FakeDevice::ClearReceived() {
  std::lock_guard<std::mutex> lock(mutex_);
  history_.clear();
  // Resetting the count means a waiter for a higher count keeps waiting for new frames.
  receivedCount_ = 0;
}

size_t FakeDevice::RejectedCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return rejected_;
}

size_t FakeDevice::IdlePollCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return idlePolls_;
}

FirmwareRecord FakeDevice::Firmware() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return firmware_;
}

void FakeDevice::ClearFirmware() {
  std::lock_guard<std::mutex> lock(mutex_);
  firmware_ = FirmwareRecord{};
}

void FakeDevice::SetLogSink(std::function<void(const std::string&)> sink) {
  std::lock_guard<std::mutex> lock(mutex_);
  sink_ = std::move(sink);
}

void FakeDevice::FlushLog() {
  std::vector<std::string> lines;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Forced, so any idle polls still counted are reported now.
    SummariseIdleLocked(lines, true);
  }
  Emit(lines);
}

}  // namespace fakedev
