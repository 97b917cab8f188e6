/*
 * Keeps the per-user folders and settings in memory and mirrors them into the settings store.
 * PC_File value numbers map to value names, and `Folder` holds the four folder strings that the
 * PC_File and DspMcu reads and writes share. Reads fall back to the documents folder or keep the
 * current globals (g_FirmwareFile, g_LanguageSetting, g_LineSetting) when a value is absent or too
 * long. The folder helpers check folders with stat, and find the documents folder through the XDG
 * user-dirs file.
 */
#include "logic/RegistrySettings.h"

#include <sys/stat.h>

#include <climits>
#include <cstdlib>

#include "model/GlobalObjects.h"
#include "platform/AtomicFile.h"

namespace {

// Only 1..4 have names; any other n gives null, which the PC_File read and write treat as nothing
// to do, still answering 1.
const char* PcFileValueName(int n) {
  switch (n) {
    case RegistrySettings::kPresetFolder: return settings::kFilePath;
    case RegistrySettings::kAllPresetsFolder: return settings::kAllFilePath;
    case RegistrySettings::kMapFolder: return settings::kMapPath;
    case RegistrySettings::kFirmwareFolder: return settings::kHex;
    default: return nullptr;
  }
}

// Decimal value of leading digits, as the C library's atoi reads it, but
// clamped instead of overflowing.
int DecimalValue(const std::string& s) {
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  bool negative = false;
  // Example: " -12x" skips the blank, notes the minus, reads 12, stops at 'x' and returns -12.
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
  long long v = 0;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
    v = v * 10 + (s[i] - '0');
    // Past INT_MAX the value is pinned to INT_MAX+1 and reading stops, so "99999999999" gives
    // INT_MAX and "-99999999999" gives INT_MIN.
    if (v > INT_MAX) {
      v = static_cast<long long>(INT_MAX) + 1;
      break;
    }
  }
  if (negative) v = -v;
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

}  // namespace

RegistrySettings::RegistrySettings(SettingsStore store) : store_(std::move(store)) {
  const std::string docs = DocumentsFolder();
  presetFolder_ = allPresetsFolder_ = mapFolder_ = firmwareFolder_ = docs;
}

std::string& RegistrySettings::Folder(int n) {
  switch (n) {
    case kPresetFolder: return presetFolder_;
    case kAllPresetsFolder: return allPresetsFolder_;
    case kMapFolder: return mapFolder_;
    case kFirmwareFolder: return firmwareFolder_;
    default:
      // The dummy is emptied on each such call, so anything written through it is gone by the next
      // call with an unknown n.
      none_.clear();
      return none_;
  }
}

bool RegistrySettings::ReadLimited(const char* key, const char* name, size_t limit,
                                   std::string& out) const {
  auto v = store_.Get(key, name);
  // One byte is kept for the terminator: with limit 260, a 259-byte value is read and a 260-byte
  // one is refused.
  if (!v || v->size() + 1 > limit) return false;
  out = std::move(*v);
  return true;
}

void RegistrySettings::CreatePcFileKey() {
  const std::string docs = DocumentsFolder();
  store_.Update(settings::kPcFileKey, [&](SettingsStore::Values& v, bool) {
    // Creating the key also resets all four folders in memory, whichever n the caller asked for.
    for (int n = 1; n <= 4; ++n) {
      Folder(n) = docs;
      v[PcFileValueName(n)] = docs;
    }
    return true;
  });
}

int RegistrySettings::ReadPcFileSetting(int n) {
  if (!store_.KeyExists(settings::kPcFileKey)) {
    CreatePcFileKey();
    return 1;
  }
  const char* name = PcFileValueName(n);
  if (!name) return 1;
  std::string folder;
  // Here the fallback folder is written back to the store; the DspMcu path fallback below stays in
  // memory.
  if (!ReadLimited(settings::kPcFileKey, name, settings::kFolderReadLength, folder) ||
      IsMissingFolder(folder)) {
    folder = DocumentsFolder();
    store_.Set(settings::kPcFileKey, name, folder);
  }
  Folder(n) = folder;
  return 1;
}

int RegistrySettings::WritePcFileSetting(int n) {
  if (!store_.KeyExists(settings::kPcFileKey)) {
    CreatePcFileKey();
    return 1;
  }
  const char* name = PcFileValueName(n);
  if (!name) return 1;
  // When the write fails, the documents folder replaces the memory copy and one more write is
  // tried; its result is ignored.
  if (!store_.Set(settings::kPcFileKey, name, Folder(n))) {
    Folder(n) = DocumentsFolder();
    store_.Set(settings::kPcFileKey, name, Folder(n));
  }
  return 1;
}

int RegistrySettings::ReadDspMcuSettings() {
  if (!store_.KeyExists(settings::kDspMcuKey)) {
    store_.Update(settings::kDspMcuKey, [&](SettingsStore::Values& v, bool) {
      v[settings::kName] = g_FirmwareFile;
      v[settings::kPath] = firmwareFolder_;
      v[settings::kLanguage] = g_LanguageSetting;
      return true;
    });
    return 1;
  }
  std::string text;
  if (ReadLimited(settings::kDspMcuKey, settings::kName, settings::kFirmwareNameReadLength, text))
    g_FirmwareFile = text;
  if (!ReadLimited(settings::kDspMcuKey, settings::kPath, settings::kFolderReadLength, text) ||
      IsMissingFolder(text))
    text = DocumentsFolder();  // memory only
  firmwareFolder_ = text;
  if (ReadLimited(settings::kDspMcuKey, settings::kLanguage, settings::kLanguageReadLength, text))
    g_LanguageSetting = text;
  return 1;
}

int RegistrySettings::WriteDspMcuSettings() {
  if (!store_.KeyExists(settings::kDspMcuKey)) return 1;
  store_.Update(settings::kDspMcuKey, [&](SettingsStore::Values& v, bool) {
    v[settings::kName] = g_FirmwareFile;
    v[settings::kPath] = firmwareFolder_;
    v[settings::kLanguage] = g_LanguageSetting;
    return true;
  });
  return 1;
}

int RegistrySettings::ReadLineSetting() {
  if (!store_.KeyExists(settings::kLineSetKey)) {
    // A missing key is created from the current g_LineSetting, which is then left as it is.
    store_.Set(settings::kLineSetKey, settings::kLineSet, std::to_string(g_LineSetting));
    return 1;
  }
  std::string text;
  if (ReadLimited(settings::kLineSetKey, settings::kLineSet, settings::kLineSetReadLength, text))
    g_LineSetting = DecimalValue(text);
  return 1;
}

int RegistrySettings::WriteLineSetting() {
  if (store_.KeyExists(settings::kLineSetKey))
    store_.Set(settings::kLineSetKey, settings::kLineSet, std::to_string(g_LineSetting));
  return 1;
}

void RegistrySettings::ClearDeviceClaims() {
  store_.Update(settings::kUsbKey, [](SettingsStore::Values& v, bool) {
    v.clear();
    return true;
  });
}

int RegistrySettings::IsMissingFolder(const std::string& path) {
  struct stat st {};
  // An empty path counts as missing without calling stat; a path naming a file, not a folder,
  // counts as missing too.
  return path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) ? 1 : 0;
}

std::string RegistrySettings::NearestExistingFolder(const std::string& path) {
  std::string folder = path;
  // Only absolute paths are walked: "/a/b/c" with only "/a" existing goes to "/a/b" and then "/a".
  while (!folder.empty() && folder[0] == '/' && IsMissingFolder(folder)) {
    const size_t slash = folder.find_last_of('/');
    folder = slash == 0 ? "/" : folder.substr(0, slash);
    // Reaching the root ends the walk; the root is then checked like any other folder.
    if (folder == "/") break;
  }
  if (!folder.empty() && folder[0] == '/' && !IsMissingFolder(folder)) return folder;
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/' && !IsMissingFolder(home)) return home;
  return "/";
}

std::string RegistrySettings::DocumentsFolder() {
  const char* homeEnv = std::getenv("HOME");
  // A HOME that is unset or not absolute makes home empty, giving "/.config" and "/Documents".
  const std::string home = homeEnv && homeEnv[0] == '/' ? homeEnv : "";
  // The desktop's own choice, from user-dirs.dirs: XDG_DOCUMENTS_DIR="$HOME/Docs".
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  const std::string config = xdg && xdg[0] == '/' ? xdg : home + "/.config";
  if (auto bytes = AtomicFile::Read(config + "/user-dirs.dirs", 1u << 16)) {
    const std::string text(bytes->begin(), bytes->end());
    const std::string key = "XDG_DOCUMENTS_DIR=\"";
    size_t at = 0;
    while ((at = text.find(key, at)) != std::string::npos) {
      // A match counts only at the start of a line, so a line "# XDG_DOCUMENTS_DIR=..." is
      // skipped.
      if (at == 0 || text[at - 1] == '\n') {
        const size_t start = at + key.size();
        const size_t end = text.find('"', start);
        if (end == std::string::npos) break;
        std::string dir = text.substr(start, end - start);
        // Example: "$HOME/Docs" with HOME "/home/u" becomes "/home/u/Docs".
        if (dir.rfind("$HOME", 0) == 0) dir = home + dir.substr(5);
        if (!dir.empty() && dir[0] == '/') return dir;
        // The first match at a line start decides; a value that is not absolute falls through to
        // ~/Documents.
        break;
      }
      at += key.size();
    }
  }
  return home + "/Documents";
}
