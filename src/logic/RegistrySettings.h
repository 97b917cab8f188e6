// The program's per-user settings: the last folders of the three kinds of PC
// file and of the firmware file, the firmware file itself, the interface
// language, the line setting, and the USB claim key. They live in the
// settings store under the application's key, in the subkeys PC_File,
// DspMcu, Line_Set and USB. No settings failure is ever shown to the user:
// every operation answers 1 and falls back to the defaults.
#pragma once

#include <string>

#include "platform/SettingsStore.h"

class RegistrySettings {
 public:
  // Value numbers of the PC_File key.
  enum PcFileValue { kPresetFolder = 1, kAllPresetsFolder = 2, kMapFolder = 3, kFirmwareFolder = 4 };

  // Every folder starts as the user's documents folder.
  explicit RegistrySettings(SettingsStore store = SettingsStore());

  // The folder held for value n (1..4); an empty dummy for other n.
  std::string& Folder(int n);

  // n = 1 File_Path, 2 AllFile_Path, 3 Map_Path, 4 Hex. Creates PC_File
  // with all four folders when it is missing; otherwise reads value n and
  // replaces a missing, unreadable or too long folder by the documents
  // folder, which is written back.
  int ReadPcFileSetting(int n);
  // Writes value n (1..4) from memory; n = 0 only makes sure the key exists.
  int WritePcFileSetting(int n);

  // Name (g_FirmwareFile), Path (the firmware folder) and Language
  // (g_LanguageSetting). A missing key is created from memory.
  int ReadDspMcuSettings();
  // Writes the three values when the key exists.
  int WriteDspMcuSettings();

  // Line_Set (g_LineSetting) as decimal text; a missing key is created.
  int ReadLineSetting();
  // Writes it when the key exists. Redrawing the graph is the caller's part.
  int WriteLineSetting();

  // Empties the USB claim key in one locked step: claims left behind by
  // copies that ended without releasing them disappear.
  void ClearDeviceClaims();

  // 1 when the path is not an existing folder, 0 when it is.
  static int IsMissingFolder(const std::string& path);
  // The user's documents folder (XDG_DOCUMENTS_DIR, else ~/Documents), not
  // created.
  static std::string DocumentsFolder();
  // Where a file dialog asked for `path` can open: the path itself when it is
  // a folder, else its nearest existing parent, else HOME, else "/". A
  // dialog given a folder that does not exist takes its last part for the
  // file name (a fresh HOME has no Documents).
  static std::string NearestExistingFolder(const std::string& path);

  SettingsStore& Store() { return store_; }

 private:
  // The value when it exists and fits in `limit` bytes with its terminator.
  bool ReadLimited(const char* key, const char* name, size_t limit, std::string& out) const;
  void CreatePcFileKey();

  SettingsStore store_;
  std::string presetFolder_, allPresetsFolder_, mapFolder_, firmwareFolder_;
  std::string none_;
};
