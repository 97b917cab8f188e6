// The four kinds of file the program keeps on the PC: the preset file (one
// preset), the all-presets file (the stored presets, the working preset and
// device-wide settings), the output-map file (speaker types and crossovers of
// the 12 outputs) and the mode file (one mode record). Each is an archive
// string signature followed by raw image bytes; the layouts are fixed so
// that files move freely between this program and the device maker's own.
//
// A load parses the whole file into a staging copy and changes the image,
// the lock state and the crossover table only when every byte it needs is
// present and valid; a failed load changes nothing. A save builds the whole
// file in memory and replaces the target atomically.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "logic/PcFileHooks.h"
#include "model/Archive.h"

enum class PcFileKind { Preset, AllPresets, OutputMap, Mode };

class PcFileSerializer {
 public:
  static constexpr size_t kPresetFileSize = 5017;
  static constexpr size_t kAllPresetsFileSize = 35048;
  static constexpr size_t kOutputMapFileSize = 120;
  static constexpr size_t kModeFileSize = 35;
  // Files are read whole; anything this large is not one of ours.
  static constexpr size_t kMaxFileSize = 1u << 20;

  // hooks may be null (no tree: nothing is pushed, sanitized or loaded).
  explicit PcFileSerializer(PcFileHooks* hooks = nullptr) : hooks_(hooks) {}

  // Store into a storing archive (always 1) or load from a loading archive
  // (1 when loaded, 0 when refused: wrong signature, too short, bad values).
  int SerializePresetFile(Archive& ar);
  int SerializeAllPresetsFile(Archive& ar);
  int SerializeOutputMap(Archive& ar);
  // 0 also when storing with a current mode above 3 (no such record).
  int SerializeModeFile(Archive& ar);

  // Either kind by value.
  int Serialize(PcFileKind kind, Archive& ar);

  // The whole file of a kind from the current image; empty when it cannot be
  // built (a mode file whose current mode has no record).
  std::vector<uint8_t> Store(PcFileKind kind);
  // Loads a whole file held in memory.
  bool Load(PcFileKind kind, const uint8_t* data, size_t size);

  // Writes the file atomically: false (and the old file intact) on failure.
  bool SaveFile(PcFileKind kind, const std::string& path);
  // Reads and loads a file: false when it cannot be read or is refused.
  bool LoadFile(PcFileKind kind, const std::string& path);

  static const char* Signature(PcFileKind kind);
  static const char* Extension(PcFileKind kind);

 private:
  PcFileHooks* hooks_;
};
