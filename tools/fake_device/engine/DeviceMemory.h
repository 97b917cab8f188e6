// What the device keeps: the working preset, stored presets 1..6 in the
// 5000-byte preset layout, the system records, the current preset number, the
// version text and the firmware-info record. Plain data, no lock: the engine
// guards it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace fakedev {

inline constexpr size_t kPresetSize = 5000;
inline constexpr int kStoredPresets = 6;
inline constexpr size_t kNameSize = 16;
inline constexpr size_t kInputOffset = 296;
inline constexpr size_t kInputSize = 288;
inline constexpr int kInputCount = 4;
inline constexpr size_t kOutputOffset = 1448;
inline constexpr size_t kOutputSize = 296;
inline constexpr int kOutputCount = 12;
inline constexpr size_t kVersionSize = 11;
inline constexpr size_t kStatusSize = 35;
inline constexpr size_t kInfoSize = 48;   // system command 18
inline constexpr size_t kModesSize = 98;  // system command 64
inline constexpr uint8_t kStoredMarker = 0x77;

using Preset = std::array<uint8_t, kPresetSize>;
using Record8 = std::array<uint8_t, 8>;

struct DeviceMemory {
  Preset working{};
  std::array<Preset, kStoredPresets> stored{};
  Record8 system2{}, system5{}, system6{}, system7{}, system8{};
  std::array<uint8_t, kInfoSize> system18{};
  std::array<uint8_t, kModesSize> system64{};
  uint8_t currentPreset = 0;
  std::array<uint8_t, kVersionSize> version{};

  // A device fresh from the factory; the version text is left as it is.
  void RestoreDefaults();
  static DeviceMemory Defaults();

  void SetVersion(const std::string& text);  // padded with spaces, cut at 11
  std::string Version() const;

  // Preset 0 is the working preset, 1..6 the stored ones; null otherwise.
  uint8_t* PresetBytes(int preset);
  const uint8_t* PresetBytes(int preset) const;

  // Data type 3 (music input, channels 0..3) or 4 (output, 0..11) of
  // `preset`; null for anything outside the layout.
  uint8_t* Block(int preset, int type, int channel);
  const uint8_t* Block(int preset, int type, int channel) const;
  static size_t BlockSize(int type);

  // The 8-byte system record of command 2, 5, 6, 7 or 8; null otherwise.
  uint8_t* SystemRecord(int command);
  const uint8_t* SystemRecord(int command) const;

  // Everything but the version text (the firmware's, not the memory's),
  // with a magic in front. Load refuses a file of another size or magic and
  // then leaves the memory as it was.
  bool Save(const std::string& path, std::string* error = nullptr) const;
  bool Load(const std::string& path, std::string* error = nullptr);
};

}  // namespace fakedev
