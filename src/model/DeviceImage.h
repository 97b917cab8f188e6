// The host's mirror of the signal processor's parameter memory, and the
// offsets every reader and writer of it shares. These layouts are the device's
// own memory format: frames and PC files carry the same bytes unchanged.
#pragma once

#include <cstddef>
#include <cstdint>

#include "model/DeviceCommands.h"

namespace image {

constexpr int kGroupSize = 8;

constexpr int kPresetSize = 5000;
constexpr int kStoredPresetCount = 6;
constexpr int kEffectPresetCount = 20;   // records numbered 21..40
constexpr int kEffectPresetSize = 168;
constexpr int kFirstEffectPreset = 21;

// PresetRecord
constexpr int kNameOffset = 0;
constexpr int kNameSize = 16;
constexpr int kEffectOffset = 32;
constexpr int kEffectSize = 96;           // 12 groups
constexpr int kEffectValuesOffset = 152;  // four groups kept by the effect object
constexpr int kMicOffset = 184;
constexpr int kMicSize = 112;             // 14 groups
constexpr int kInputOffset = 296;
constexpr int kInputSize = 288;           // 36 groups
constexpr int kInputCount = device::kInputCount;
constexpr int kOutputOffset = 1448;
constexpr int kOutputSize = 296;          // 37 groups
constexpr int kOutputCount = device::kOutputCount;

constexpr int kBandCount = 31;            // equaliser bands of inputs and outputs
constexpr int kMicBandCount = 9;
constexpr int kEffectBandCount = 8;
constexpr int kCrossoverGroup = 32;

// OutputBlock offsets
constexpr int kOutOn = 248;
constexpr int kOutPolarity = 249;
constexpr int kOutGain = 250;
constexpr int kOutDelay = 252;
constexpr int kOutEqMode = 254;
constexpr int kOutSpeakerType = 255;
constexpr int kOutCrossover = 256;
constexpr int kOutMixLevels = 264;        // 16 bytes, groups 33 and 34
constexpr int kOutLimiterThreshold = 280;
constexpr int kOutLimiterAttack = 282;
constexpr int kOutLimiterRelease = 284;
constexpr int kOutLinkGroup = 287;
constexpr int kOutLockMarker = 288;       // output 0 only
constexpr int kOutLockFlag = 289;
constexpr int kOutPassword = 290;         // output 0 only, 6 bytes

// InputBlock offsets
constexpr int kInPolarity = 249;
constexpr int kInEqMode = 250;
constexpr int kInOn = 251;
constexpr int kInDelay = 252;
constexpr int kInGain = 254;
constexpr int kInCrossover = 256;
constexpr int kInName = 280;

// Frame group byte of a read request whose reply goes to a stored preset.
constexpr uint8_t kStoredPresetMarker = 0x77;

constexpr int kMixInputCount = device::kMixInputCount;
constexpr int kStatusSize = 35;
constexpr int kVersionSize = 11;

// Byte offset of channel block `channel` of data type `type` (1 microphone,
// 2 effect, 3 music input, 4 output) inside a PresetRecord, or -1.
constexpr int BlockOffset(int type, int channel) {
  switch (type) {
    case device::kTypeMic: return channel == 0 ? kMicOffset : -1;
    case device::kTypeEffect: return kEffectOffset;
    case device::kTypeMusic:
      return channel >= 0 && channel < kInputCount ? kInputOffset + kInputSize * channel : -1;
    case device::kTypeOutput:
      return channel >= 0 && channel < kOutputCount ? kOutputOffset + kOutputSize * channel : -1;
    default: return -1;
  }
}

// Size in bytes of a channel block of data type `type`, or 0.
constexpr int BlockSize(int type) {
  switch (type) {
    case device::kTypeMic: return kMicSize;
    case device::kTypeEffect: return kEffectSize;
    case device::kTypeMusic: return kInputSize;
    case device::kTypeOutput: return kOutputSize;
    default: return 0;
  }
}

constexpr uint16_t GetU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
constexpr void PutU16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v & 0xFF);
  p[1] = static_cast<uint8_t>(v >> 8);
}

}  // namespace image

// Every region of the image, in one object so that tests can reset it whole.
struct DeviceImageState {
  uint8_t workingPreset[image::kPresetSize];
  uint8_t storedPresets[image::kStoredPresetCount * image::kPresetSize];
  uint8_t effectPresets[image::kEffectPresetCount * image::kEffectPresetSize];
  uint8_t systemBlock2[8];
  uint8_t systemBlock5[8];
  uint8_t systemBlock6[8];
  uint8_t systemBlock7[8];
  uint8_t systemBlock8[8];
  uint8_t systemBlock18[48];
  uint8_t selectedPreset;  // system command 52
  uint8_t systemBlock64[98];
  char deviceVersion[image::kVersionSize + 1];  // 11 text bytes and a terminator
  int deviceStatus[image::kStatusSize];
  int startupReadList[7];
};

inline DeviceImageState g_DeviceImage{};

// The documented names of the regions.
inline auto& g_WorkingPreset = g_DeviceImage.workingPreset;
inline auto& g_StoredPresets = g_DeviceImage.storedPresets;
inline auto& g_EffectPresets = g_DeviceImage.effectPresets;
inline auto& g_SystemBlock2 = g_DeviceImage.systemBlock2;
inline auto& g_SystemBlock5 = g_DeviceImage.systemBlock5;
inline auto& g_SystemBlock6 = g_DeviceImage.systemBlock6;
inline auto& g_SystemBlock7 = g_DeviceImage.systemBlock7;
inline auto& g_SystemBlock8 = g_DeviceImage.systemBlock8;
inline auto& g_SystemBlock18 = g_DeviceImage.systemBlock18;
inline auto& g_SelectedPreset = g_DeviceImage.selectedPreset;
inline auto& g_SystemBlock64 = g_DeviceImage.systemBlock64;
inline auto& g_DeviceVersion = g_DeviceImage.deviceVersion;
inline auto& g_DeviceStatus = g_DeviceImage.deviceStatus;
inline auto& g_StartupReadList = g_DeviceImage.startupReadList;

// Start of preset `preset` (0 the working preset, 1..6 a stored one), or null.
inline uint8_t* PresetBase(int preset) {
  if (preset == 0) return g_WorkingPreset;
  if (preset >= 1 && preset <= image::kStoredPresetCount)
    return g_StoredPresets + image::kPresetSize * (preset - 1);
  return nullptr;
}

// Channel block of data type 1..4 in preset 0..6, or null when out of range.
inline uint8_t* BlockBase(int preset, int type, int channel) {
  uint8_t* base = PresetBase(preset);
  const int offset = image::BlockOffset(type, channel);
  return base && offset >= 0 ? base + offset : nullptr;
}

// Zeroes every region, as at process start.
inline void ResetDeviceImage() { g_DeviceImage = DeviceImageState{}; }
