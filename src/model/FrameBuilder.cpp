/*
 * Builds the outgoing frames for the device link. Each builder first checks its arguments and
 * returns null for an invalid type, channel, preset, group or command. It then takes ModelMutex(),
 * copies bytes from the device image or a system block into a payload, and wraps them with a
 * header from MakeHeader into a new CSendData. Read requests carry an eight-byte zero payload.
 * Record also returns null when frame::Make yields no bytes, so every caller must handle null.
 */
#include "model/FrameBuilder.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "model/DeviceCommands.h"
#include "model/DeviceFrame.h"
#include "model/DeviceImage.h"
#include "model/GlobalObjects.h"
#include "model/ProcessState.h"

namespace {

// Counts of 8-byte groups in one block, indexed by the channel type code; entry 0 has no groups.
constexpr int kGroupCount[5] = {0, image::kMicSize / 8, image::kEffectSize / 8,
                                image::kInputSize / 8, image::kOutputSize / 8};

bool IsChannelType(int type) { return type >= device::kTypeMic && type <= device::kTypeOutput; }

// The effect has one block: its channel byte is carried but not interpreted.
bool IsValidChannel(int type, int channel) {
  // Any byte value passes for the effect, since its single block is read whatever the channel.
  if (type == device::kTypeEffect) return channel >= 0 && channel <= 0xFF;
  // A negative offset means the type has no such channel.
  return image::BlockOffset(type, channel) >= 0;
}

// Preset 0 is the working image (builders read it through source 0), so stored presets run from 1
// to kStoredPresetCount inclusive.
bool IsValidPreset(int preset) { return preset >= 0 && preset <= image::kStoredPresetCount; }

std::unique_ptr<CSendData> Record(const frame::Header& h, const uint8_t* payload, size_t n) {
  auto frameBytes = frame::Make(h, payload, n);
  if (frameBytes.empty()) return nullptr;
  auto record = std::make_unique<CSendData>();
  record->SetData(std::move(frameBytes));
  return record;
}

frame::Header MakeHeader(uint8_t kind, int preset, int type, int channel) {
  frame::Header h;
  h.kind = kind;
  h.address = g_DeviceAddress;
  h.preset = static_cast<uint8_t>(preset);
  h.type = static_cast<uint8_t>(type);
  h.channel = static_cast<uint8_t>(channel);
  return h;
}

// Groups 31 and 34..36 of an output carry settings that are never shared
// through a link group.
bool GroupCarriesLink(int group) { return group <= 30 || group == 32 || group == 33; }

// The lock marks of a transmitted image go into the frame's copy only.
void ApplyLockMarks(int channel, uint8_t* block) {
  // Only the channel 0 block carries the lock marks.
  if (channel != 0) return;
  if (g_OutputLocked) {
    block[image::kOutLockMarker] = '!';
    // Only the first six characters travel; the rest of the field is zero.
    uint8_t password[6] = {};
    // At most six bytes are copied into a zeroed buffer, so a two-character password "ab" travels
    // as a, b, 0, 0, 0, 0.
    std::memcpy(password, g_LockPassword.data(), std::min<size_t>(6, g_LockPassword.size()));
    std::memcpy(block + image::kOutPassword, password, sizeof password);
  } else if (g_OutputUnlocked) {
    block[image::kOutLockMarker] = ' ';
  }
}

}  // namespace

// An output is linked when at least one other output has the same group value. For example, groups
// {2, 5, 2} make outputs 0 and 2 linked and output 1 unlinked; an index out of range gives false.
bool IsOutputLinked(int i) {
  if (i < 0 || i >= image::kOutputCount) return false;
  const int group = g_LinkGroup[i];
  for (int j = 0; j < image::kOutputCount; ++j)
    if (j != i && g_LinkGroup[j] == group) return true;
  return false;
}

std::unique_ptr<CSendData> BuildIdlePoll() {
  std::lock_guard lock(ModelMutex());
  auto h = MakeHeader(frame::kReadRequest, 0, frame::kTypeSystem, device::kCmdStatus);
  const uint8_t zeros[8] = {};
  return Record(h, zeros, sizeof zeros);
}

std::unique_ptr<CSendData> BuildGroupPacket(int type, int channel, int group) {
  // The idle poll type is handled before validation, because it is not a channel type.
  if (type == frame::kTypeIdlePoll) return BuildIdlePoll();
  if (!IsChannelType(type) || !IsValidChannel(type, channel)) return nullptr;
  if (group < 0 || group >= kGroupCount[type]) return nullptr;
  std::lock_guard lock(ModelMutex());
  // The effect always reads block 0, while the header still carries the caller's channel byte.
  const uint8_t* block = BlockBase(0, type, type == device::kTypeEffect ? 0 : channel);
  auto h = MakeHeader(frame::kWrite, 0, type, channel);
  h.group = static_cast<uint8_t>(group);
  // The link bit is set only on output groups whose settings are shared through a link group.
  if (type == frame::kTypeOutput && GroupCarriesLink(group)) h.link = IsOutputLinked(channel) ? 1 : 0;
  return Record(h, block + image::kGroupSize * group, image::kGroupSize);
}

std::unique_ptr<CSendData> BuildBlockPacket(int preset, int type, int channel, bool fromWorking,
                                            bool fromStored) {
  if (!IsChannelType(type) || !IsValidChannel(type, channel)) return nullptr;
  // An effect request with neither working nor stored source reads from the effect preset table
  // instead.
  const bool fromEffectPreset = type == device::kTypeEffect && !fromWorking && !fromStored;
  if (fromEffectPreset) {
    if (preset < image::kFirstEffectPreset ||
        preset >= image::kFirstEffectPreset + image::kEffectPresetCount)
      return nullptr;
  } else if (!IsValidPreset(preset)) {
    return nullptr;
  }

  std::lock_guard lock(ModelMutex());
  const int size = image::BlockSize(type);
  uint8_t payload[image::kOutputSize];
  if (fromEffectPreset) {
    const uint8_t* record =
        g_EffectPresets + image::kEffectPresetSize * (preset - image::kFirstEffectPreset);
    // The first 16 bytes of each effect preset record are skipped, and payload byte 6 is
    // overwritten with the preset number.
    std::memcpy(payload, record + 16, static_cast<size_t>(size));
    payload[6] = static_cast<uint8_t>(preset);
  } else {
    // The working image is addressed as preset 0.
    const int source = fromWorking ? 0 : preset;
    std::memcpy(payload, BlockBase(source, type, type == device::kTypeEffect ? 0 : channel),
                static_cast<size_t>(size));
  }

  auto h = MakeHeader(frame::kWrite, preset, type, channel);
  if (type == frame::kTypeOutput) h.link = IsOutputLinked(channel) ? 1 : 0;
  // Sending working music or output data sets the modified flag, and the lock marks change only
  // this payload copy, never the image.
  if (fromWorking && (type == frame::kTypeMusic || type == frame::kTypeOutput)) {
    g_PresetModified = 1;
    if (type == frame::kTypeOutput) ApplyLockMarks(channel, payload);
  }
  return Record(h, payload, static_cast<size_t>(size));
}

std::unique_ptr<CSendData> BuildReadRequest(int preset, int type, int channel, bool intoWorking) {
  if (!IsValidPreset(preset) || !IsChannelType(type) || !IsValidChannel(type, channel))
    return nullptr;
  std::lock_guard lock(ModelMutex());
  auto h = MakeHeader(frame::kReadRequest, preset, type, channel);
  // Reading a stored preset into the working image uses group 0; preset 0, or a read not into
  // working, uses the stored-preset marker.
  h.group = intoWorking && preset != 0 ? 0 : image::kStoredPresetMarker;
  const uint8_t zeros[8] = {};
  return Record(h, zeros, sizeof zeros);
}

std::unique_ptr<CSendData> BuildReadCommand(int command, int preset) {
  if (command < 0 || command > 0xFF || !IsValidPreset(preset)) return nullptr;
  std::lock_guard lock(ModelMutex());
  auto h = MakeHeader(frame::kReadRequest, preset, frame::kTypeSystem, command);
  const uint8_t zeros[8] = {};
  return Record(h, zeros, sizeof zeros);
}

std::unique_ptr<CSendData> BuildCommandPacket(int command, int preset) {
  if (!IsValidPreset(preset)) return nullptr;
  std::lock_guard lock(ModelMutex());
  // The payload starts zeroed and its length defaults to 8 bytes.
  uint8_t payload[sizeof g_SystemBlock64] = {};  // the longest record
  const uint8_t* source = nullptr;
  size_t n = 8;
  switch (command) {
    case device::kCmdPresetName:
      // Only kNameSize - 1 bytes are copied, so the last byte of the name stays zero.
      std::memcpy(payload, PresetBase(preset) + image::kNameOffset, image::kNameSize - 1);
      n = image::kNameSize;
      break;
    case device::kCmdSourceLevels: source = g_SystemBlock2; break;
    case device::kCmdMaster: source = g_SystemBlock5; break;
    case device::kCmdSpeakerTypes1: source = g_SystemBlock6; break;
    case device::kCmdSpeakerTypes2: source = g_SystemBlock7; break;
    case device::kCmdSetup: source = g_SystemBlock8; break;
    case device::kCmdInfoText: source = g_SystemBlock18; n = sizeof g_SystemBlock18; break;
    case device::kCmdCurrentPreset: source = &g_SelectedPreset; n = 1; break;
    case device::kCmdProgramMode: source = g_SystemBlock64; n = sizeof g_SystemBlock64; break;
    // These two commands send eight zero bytes.
    case device::kCmdWifiDefault:
    case device::kCmdFactoryReset: break;
    // An unknown command yields null.
    default: return nullptr;
  }
  if (source) std::memcpy(payload, source, n);
  auto h = MakeHeader(frame::kWrite, preset, frame::kTypeSystem, command);
  return Record(h, payload, n);
}
