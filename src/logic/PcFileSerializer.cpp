#include "logic/PcFileSerializer.h"

#include <array>
#include <cstring>
#include <mutex>

#include "model/DeviceCommands.h"
#include "model/DeviceFrame.h"
#include "model/DeviceImage.h"
#include "model/GlobalObjects.h"
#include "model/ProcessState.h"
#include "model/TextFields.h"
#include "model/TreeState.h"
#include "model/ValueRules.h"
#include "platform/AtomicFile.h"

namespace {

using image::kPresetSize;
constexpr int kStoredBytes = image::kStoredPresetCount * image::kPresetSize;
constexpr size_t kMaxSignature = 64;
constexpr int kModeRecordSize = 24;
constexpr int kModeCount = 4;
constexpr int kCurrentModeByte = 96;
constexpr int kModeFileByte = 97;

// Output block 0 of the working preset.
uint8_t* Output0() { return BlockBase(0, frame::kTypeOutput, 0); }

bool ReadSignature(Archive& ar, const char* expected) {
  std::string s;
  return ar.ReadString(s, kMaxSignature) && s == expected;
}

// The lock marker and password that every preset store puts into output
// block 0 of the working preset; they stay in the image afterwards.
void StoreLockBytes() {
  uint8_t* out0 = Output0();
  if (g_OutputLocked) {
    uint8_t field[7] = {};
    // At most six characters travel; a longer password is cut, not dropped.
    StringToField(field, 7, std::string_view(g_LockPassword).substr(0, 6));
    out0[image::kOutLockMarker] = '!';
    std::memcpy(out0 + image::kOutPassword, field, 6);
  } else {
    out0[image::kOutLockMarker] = ' ';
  }
}

// The device-wide settings of the all-presets file, in file order: each
// entry is a byte (or two for a u16) of one system block.
struct SettingRef {
  uint8_t* block;
  int offset;
  int size;
};
std::array<SettingRef, 16> SettingsLayout() {
  return {{{g_SystemBlock2, 0, 1},
           {g_SystemBlock5, 2, 1},
           {g_SystemBlock5, 0, 2},
           {g_SystemBlock2, 1, 1},
           {g_SystemBlock5, 3, 1},
           {g_SystemBlock2, 0, 1},
           {g_SystemBlock8, 2, 2},
           {g_SystemBlock8, 4, 1},
           {g_SystemBlock8, 5, 1},
           {g_SystemBlock8, 6, 1},
           {g_SystemBlock8, 7, 1},
           {g_SystemBlock5, 4, 1},
           {g_SystemBlock5, 5, 1},
           {g_SystemBlock5, 6, 1},
           {g_SystemBlock6, 0, 8},
           {g_SystemBlock7, 0, 4}}};
}
constexpr int kSettingsBytes = 28;

// The file holds slope before family, the table family before slope; the
// swap undoes itself, so both directions use it.
std::array<uint8_t, 8> SwapSlopeAndFamily(const uint8_t* e) {
  return {e[0], e[1], e[3], e[2], e[4], e[5], e[7], e[6]};
}

}  // namespace

const char* PcFileSerializer::Signature(PcFileKind kind) {
  switch (kind) {
    case PcFileKind::Preset: return pcfile::kPresetSignature;
    case PcFileKind::AllPresets: return pcfile::kAllPresetsSignature;
    case PcFileKind::OutputMap: return pcfile::kOutputMapSignature;
    case PcFileKind::Mode: return pcfile::kModeSignature;
  }
  return "";
}

const char* PcFileSerializer::Extension(PcFileKind kind) {
  switch (kind) {
    case PcFileKind::Preset: return pcfile::kPresetExt;
    case PcFileKind::AllPresets: return pcfile::kAllPresetsExt;
    case PcFileKind::OutputMap: return pcfile::kOutputMapExt;
    case PcFileKind::Mode: return "";
  }
  return "";
}

int PcFileSerializer::SerializePresetFile(Archive& ar) {
  if (ar.IsStoring()) {
    std::lock_guard<std::recursive_mutex> model(ModelMutex());
    ar.WriteString(pcfile::kPresetSignature);
    if (hooks_) hooks_->PushAll();
    StoreLockBytes();
    ar.WriteBytes(g_WorkingPreset, kPresetSize);
    return 1;
  }
  if (!ReadSignature(ar, pcfile::kPresetSignature)) return 0;
  std::vector<uint8_t> staged(kPresetSize);
  if (!ar.ReadBytes(staged.data(), staged.size())) return 0;

  std::lock_guard<std::recursive_mutex> model(ModelMutex());
  std::memcpy(g_WorkingPreset, staged.data(), kPresetSize);
  g_OutputLocked = IsAnyOutputLocked() ? 1 : 0;
  if (hooks_) {
    hooks_->SanitizeCrossovers();
    hooks_->LoadTreeFromImage();
  }
  return 1;
}

int PcFileSerializer::SerializeAllPresetsFile(Archive& ar) {
  const auto layout = SettingsLayout();
  if (ar.IsStoring()) {
    std::lock_guard<std::recursive_mutex> model(ModelMutex());
    ar.WriteString(pcfile::kAllPresetsSignature);
    ar.WriteBytes(g_StoredPresets, kStoredBytes);
    if (hooks_) hooks_->PushAll();
    StoreLockBytes();
    ar.WriteBytes(g_WorkingPreset, kPresetSize);
    for (const SettingRef& s : layout) ar.WriteBytes(s.block + s.offset, s.size);
    return 1;
  }
  if (!ReadSignature(ar, pcfile::kAllPresetsSignature)) return 0;
  std::vector<uint8_t> stored(kStoredBytes), working(kPresetSize);
  uint8_t settings[kSettingsBytes];
  if (!ar.ReadBytes(stored.data(), stored.size()) ||
      !ar.ReadBytes(working.data(), working.size()) || !ar.ReadBytes(settings, sizeof settings))
    return 0;

  std::lock_guard<std::recursive_mutex> model(ModelMutex());
  std::memcpy(g_StoredPresets, stored.data(), kStoredBytes);
  std::memcpy(g_WorkingPreset, working.data(), kPresetSize);
  // Here the lock state comes from the marker, not from the flags.
  g_OutputLocked = Output0()[image::kOutLockMarker] != ' ' ? 1 : 0;
  // Source byte 0 of system block 2 is in the file twice; the second wins.
  int pos = 0;
  for (const SettingRef& s : layout) {
    std::memcpy(s.block + s.offset, settings + pos, s.size);
    pos += s.size;
  }
  if (hooks_) hooks_->LoadTreeFromImage();
  return 1;
}

int PcFileSerializer::SerializeOutputMap(Archive& ar) {
  if (ar.IsStoring()) {
    std::lock_guard<std::recursive_mutex> model(ModelMutex());
    ar.WriteString(pcfile::kOutputMapSignature);
    // The image keeps the device's bytes as they came, to send them back
    // unchanged; the map file takes only what a load takes.
    uint8_t types[value_rules::kMapOutputs];
    std::memcpy(types, g_SystemBlock6, value_rules::kMapTypesInBlock6);
    std::memcpy(types + value_rules::kMapTypesInBlock6, g_SystemBlock7, value_rules::kMapTypesInBlock7);
    value_rules::UseSpeakerTypes(types, value_rules::kMapOutputs, "output map save");
    ar.WriteBytes(types, sizeof types);
    if (hooks_) hooks_->StoreCrossovers();
    for (auto e : g_CrossoverTable) {
      value_rules::UseCrossoverRecord(e.data(), "output map save");
      const auto entry = SwapSlopeAndFamily(e.data());
      ar.WriteBytes(entry.data(), entry.size());
    }
    return 1;
  }
  if (!ReadSignature(ar, pcfile::kOutputMapSignature)) return 0;
  uint8_t types[device::kOutputCount];
  uint8_t entries[device::kOutputCount][8];
  if (!ar.ReadBytes(types, sizeof types) || !ar.ReadBytes(entries, sizeof entries)) return 0;
  if (!value_rules::AreSpeakerTypes(types, value_rules::kMapOutputs)) return 0;
  for (const auto& e : entries)
    if (!value_rules::IsCrossoverRecord(SwapSlopeAndFamily(e).data())) return 0;

  std::lock_guard<std::recursive_mutex> model(ModelMutex());
  std::memcpy(g_SystemBlock6, types, 8);
  std::memcpy(g_SystemBlock7, types + 8, 4);
  for (int i = 0; i < device::kOutputCount; ++i)
    g_CrossoverTable[i] = SwapSlopeAndFamily(entries[i]);
  return 1;
}

int PcFileSerializer::SerializeModeFile(Archive& ar) {
  if (ar.IsStoring()) {
    std::lock_guard<std::recursive_mutex> model(ModelMutex());
    const uint8_t mode = g_SystemBlock64[kCurrentModeByte];
    // A current mode without a record would read past the four records.
    if (mode >= kModeCount) return 0;
    ar.WriteString(pcfile::kModeSignature);
    ar.WriteU8(mode);
    ar.WriteBytes(g_SystemBlock64 + kModeRecordSize * mode, kModeRecordSize);
    return 1;
  }
  if (!ReadSignature(ar, pcfile::kModeSignature)) return 0;
  uint8_t mode = 0;
  uint8_t record[kModeRecordSize];
  if (!ar.ReadU8(mode) || !ar.ReadBytes(record, sizeof record)) return 0;
  if (mode >= kModeCount) return 0;

  std::lock_guard<std::recursive_mutex> model(ModelMutex());
  // The current mode (byte 96) stays; the file's mode number goes to byte 97.
  g_SystemBlock64[kModeFileByte] = mode;
  std::memcpy(g_SystemBlock64 + kModeRecordSize * mode, record, kModeRecordSize);
  return 1;
}

int PcFileSerializer::Serialize(PcFileKind kind, Archive& ar) {
  switch (kind) {
    case PcFileKind::Preset: return SerializePresetFile(ar);
    case PcFileKind::AllPresets: return SerializeAllPresetsFile(ar);
    case PcFileKind::OutputMap: return SerializeOutputMap(ar);
    case PcFileKind::Mode: return SerializeModeFile(ar);
  }
  return 0;
}

std::vector<uint8_t> PcFileSerializer::Store(PcFileKind kind) {
  Archive ar = Archive::ForStoring();
  if (Serialize(kind, ar) != 1) return {};
  return ar.TakeBytes();
}

bool PcFileSerializer::Load(PcFileKind kind, const uint8_t* data, size_t size) {
  if (data == nullptr || size > kMaxFileSize) return false;
  // The loads that rewrite the image and the tree hold the view's lock, as
  // its file commands do; taken here too so no path can leave it held.
  std::unique_lock<std::recursive_mutex> device(DeviceLock(), std::defer_lock);
  if (kind == PcFileKind::Preset || kind == PcFileKind::AllPresets) device.lock();
  Archive ar = Archive::ForLoading(data, size);
  return Serialize(kind, ar) == 1;
}

bool PcFileSerializer::SaveFile(PcFileKind kind, const std::string& path) {
  const std::vector<uint8_t> bytes = Store(kind);
  if (bytes.empty()) return false;
  return AtomicFile::Write(path, bytes);
}

bool PcFileSerializer::LoadFile(PcFileKind kind, const std::string& path) {
  const auto bytes = AtomicFile::Read(path, kMaxFileSize);
  if (!bytes) return false;
  return Load(kind, bytes->data(), bytes->size());
}
