/*
 * Runs the PC file commands: ask for a path, then save or load preset, all-presets and output-map
 * files through the serializer, then bring the form, the device link and the preset name in line.
 * Ask remembers the chosen folder per file kind in the settings, and it keeps the file's stem in
 * m_title, which a preset save or load turns into the preset name. Preset and all-presets loads
 * read the whole file, apply it under DeviceLock, run that kind's follow-up only on success, and
 * then post UM_FILE_LOADED. Saving all presets can be split: the path is chosen first and the file
 * is written later.
 */
#include "logic/PcFileCommands.h"

#include <cstring>
#include <filesystem>
#include <mutex>

#include "logic/FormLogic.h"
#include "logic/RegistrySettings.h"
#include "logic/ViewContext.h"
#include "logic/ViewOpsTextIds.h"
#include "link/LinkController.h"
#include "link/WindowMessages.h"
#include "model/DeviceImage.h"
#include "model/GlobalObjects.h"
#include "model/ImageDefaults.h"
#include "model/MixSourceTable.h"
#include "model/ProcessState.h"
#include "model/SpeakerTypes.h"
#include "model/TextFields.h"
#include "platform/AtomicFile.h"

namespace {

namespace fs = std::filesystem;

// The width budget of a title in columns: an ASCII character counts one, any other character two.
constexpr int kTitleWidth = 13;
// The settings keep folders of at most this many bytes with their end.
constexpr size_t kFolderLimit = 260;
// A stored mixer source of 255 means none.
constexpr uint8_t kMixerSourceNone = 255;

bool IsAscii(const std::string& ch) { return ch.size() == 1 && static_cast<uint8_t>(ch[0]) < 0x80; }

// One character of UTF-8 text starting at `at`; a malformed byte counts as a
// character of its own.
std::string NextCharacter(const std::string& text, size_t at) {
  const auto lead = static_cast<uint8_t>(text[at]);
  // Length from the lead byte: 0xxxxxxx gives 1, 110xxxxx 2, 1110xxxx 3, 11110xxx 4; any other
  // lead, such as a stray continuation byte, gives 1.
  size_t len = lead < 0x80           ? 1
               : (lead >> 5) == 0x6  ? 2
               : (lead >> 4) == 0xE  ? 3
               : (lead >> 3) == 0x1E ? 4
                                     : 1;
  // A sequence cut short by the end of the text, or one with a byte that is not 10xxxxxx, shrinks
  // to its lead byte alone, so a bad sequence never swallows the bytes after it.
  if (at + len > text.size()) len = 1;
  for (size_t i = 1; i < len; ++i)
    if ((static_cast<uint8_t>(text[at + i]) & 0xC0) != 0x80) len = 1;
  return text.substr(at, len);
}

std::string FileFilter(PcFileKind kind) {
  const std::string ext = PcFileSerializer::Extension(kind);
  return "." + ext + " (*." + ext + ")";
}

}  // namespace

// The device name keeps only the ASCII characters of the prefix that fits in 13 columns. The
// display name keeps every character but drops the last one when the prefix fills exactly 13
// columns and ends in two ASCII characters. For example, "中ABCDEFGHIJKLM" fits as 中 plus A to K (2
// + 11 columns), so display is 中ABCDEFGHIJ and device is ABCDEFGHIJK.
PcFileCommands::TitleName PcFileCommands::NameFromTitle(const std::string& title) {
  std::vector<std::string> prefix;
  int width = 0;
  for (size_t at = 0; at < title.size();) {
    std::string ch = NextCharacter(title, at);
    const int w = IsAscii(ch) ? 1 : 2;
    // A two-column character met at width 12 is left out, and the prefix stops there at width 12.
    if (width + w > kTitleWidth) break;
    width += w;
    at += ch.size();
    prefix.push_back(std::move(ch));
  }
  TitleName name;
  for (const std::string& ch : prefix)
    if (IsAscii(ch)) name.device += ch;
  size_t shown = prefix.size();
  if (width == kTitleWidth && shown >= 2 && IsAscii(prefix[shown - 1]) &&
      IsAscii(prefix[shown - 2]))
    --shown;
  for (size_t i = 0; i < shown; ++i) name.display += prefix[i];
  return name;
}

std::string PcFileCommands::WithExtension(const std::string& path, const std::string& extension) {
  const fs::path p(path);
  // The comparison is exact, so any other extension or case is kept and the kind's extension is
  // appended: with extension x, "a.y" becomes "a.y.x".
  if (p.has_extension() && p.extension().string() == "." + extension) return path;
  return path + "." + extension;
}

PcFileCommands::PcFileCommands(ViewContext& view, RegistrySettings& settings, PcFileHooks* hooks)
    : m_view(view), m_settings(settings), m_serializer(hooks) {}

int PcFileCommands::FolderNumber(PcFileKind kind) {
  switch (kind) {
    case PcFileKind::Preset: return RegistrySettings::kPresetFolder;
    case PcFileKind::AllPresets: return RegistrySettings::kAllPresetsFolder;
    default: return RegistrySettings::kMapFolder;
  }
}

std::string PcFileCommands::Ask(PcFileKind kind, bool save) {
  const int n = FolderNumber(kind);
  // The folder setting is read again before every dialog.
  m_settings.ReadPcFileSetting(n);
  FileRequest request;
  request.save = save;
  request.folder = m_settings.Folder(n);
  request.filter = FileFilter(kind);
  request.defaultSuffix = PcFileSerializer::Extension(kind);
  const std::string chosen = m_view.Prompts().ChooseFile(request);
  // An empty choice means cancelled; m_title and the folder setting stay as they were.
  if (chosen.empty()) return {};

  // The chosen file's own folder, never the process's working folder.
  const std::string folder = fs::path(chosen).parent_path().string();
  // A folder of 260 bytes or more is not stored, and the previous folder stays.
  if (!folder.empty() && folder.size() < kFolderLimit) {
    m_settings.Folder(n) = folder;
    m_settings.WritePcFileSetting(n);
  }
  // m_title is set before the replace question, so it changes even when that question is refused.
  m_title = fs::path(chosen).stem().string();
  if (!save) return chosen;

  const std::string path = WithExtension(chosen, PcFileSerializer::Extension(kind));
  std::error_code ec;
  // The dialog asked about the name it was given; a name the extension
  // changed is asked about here.
  if (path != chosen && fs::exists(path, ec)) {
    const TextRef question{textid::kReplaceExistingFile, {fs::path(path).filename().string()}};
    if (m_view.Say(question, ViewContext::LanguageCode(), prompt::kTypeYesNo) != prompt::kYes)
      return {};
  }
  return path;
}

int PcFileCommands::Save(PcFileKind kind, int errorText) {
  const std::string path = Ask(kind, true);
  if (path.empty()) return 0;
  if (!m_serializer.SaveFile(kind, path)) {
    m_view.Say(errorText, ViewContext::LanguageCode());
    return 0;
  }
  return 1;
}

template <class After>
int PcFileCommands::Load(PcFileKind kind, int errorText, After after) {
  const std::string path = Ask(kind, false);
  if (path.empty()) return 0;
  bool loaded = false;
  // A file that cannot be read reports the same error text as one the serializer refuses.
  if (const auto bytes = AtomicFile::Read(path, PcFileSerializer::kMaxFileSize)) {
    // The follow-up runs inside this lock too, so its sends happen with DeviceLock held.
    std::lock_guard<std::recursive_mutex> device(DeviceLock());
    loaded = m_serializer.Load(kind, bytes->data(), bytes->size());
    if (loaded) after();
  }
  if (!loaded) {
    m_view.Say(errorText, ViewContext::LanguageCode());
    return 0;
  }
  return 1;
}

int PcFileCommands::SavePresetFile() {
  if (!Save(PcFileKind::Preset, textid::kSavePresetFileError)) return 0;
  SetPresetNameFromTitle(m_title);
  // The modified flag is cleared only after a successful write.
  g_PresetModified = 0;
  return 1;
}

int PcFileCommands::LoadPresetFile() {
  const int result = Load(PcFileKind::Preset, textid::kReadPresetFileError, [this] {
    g_PresetModified = 0;
    m_view.Form().ResetChannelLinks();
    SetPresetNameFromTitle(m_title);
    m_view.Link().SendPreset(0, 0);
    m_view.Form().OutputPageCheckMapLock();
  });
  if (result) m_view.Sink().PostViewMessage(UM_FILE_LOADED, 0, 0);
  return result;
}

int PcFileCommands::LoadAllPresetsFile() {
  const int result = Load(PcFileKind::AllPresets, textid::kReadAllPresetsFileError, [this] {
    g_PresetModified = 0;
    int source = 0;
    {
      std::lock_guard<std::recursive_mutex> model(ModelMutex());
      // System block 2 gives the source (byte 0) and aux mode (byte 1); a mixer byte of 255, or
      // one at or above kSources, becomes kOff.
      source = g_SystemBlock2[0];
      g_CurSource = source;
      g_AuxMode = g_SystemBlock2[1];
      g_MixSourceTable.Update(source, g_AuxMode);
      const int mixer = g_SystemBlock8[4];
      g_MixSourceTable.current = mixer == kMixerSourceNone || mixer >= MixSourceTable::kSources
                                     ? MixSourceTable::kOff
                                     : mixer;
    }
    IMainForm& form = m_view.Form();
    // The form calls come after ModelMutex is released.
    form.SelectInputSource(source, 0);
    form.ResetChannelLinks();
    ReloadSpeakerTypes(0);
    m_view.Link().SendAllPresets();
    form.RefreshStrips();
    form.OutputPageCheckMapLock();
    ShowLoadedPresetName();
  });
  if (result) m_view.Sink().PostViewMessage(UM_FILE_LOADED, 0, 0);
  return result;
}

int PcFileCommands::ChooseAllPresetsSavePath() {
  const std::string path = Ask(PcFileKind::AllPresets, true);
  if (path.empty()) return 0;
  // Only the path is stored; the file is written by SaveAllPresetsFile or OnAllPresetsReadDone.
  g_AllPresetsSavePath = path;
  return 1;
}

bool PcFileCommands::WriteAllPresetsFile() {
  const std::string path = g_AllPresetsSavePath;
  // A save path that was never chosen counts as a failed write.
  return !path.empty() && m_serializer.SaveFile(PcFileKind::AllPresets, path);
}

int PcFileCommands::SaveAllPresetsFile() {
  if (WriteAllPresetsFile()) return 1;
  m_view.Say(textid::kSaveAllPresetsFileError, ViewContext::LanguageCode());
  return 0;
}

void PcFileCommands::OnAllPresetsReadDone() {
  // The transfer is over whether or not the file could be written; the box
  // comes after the flag so that its loop meets an idle view.
  const bool saved = WriteAllPresetsFile();
  g_TransferBusy = 0;
  if (!saved) m_view.Say(textid::kSaveAllPresetsFileError, ViewContext::LanguageCode());
}

int PcFileCommands::SaveOutputMap() {
  return Save(PcFileKind::OutputMap, textid::kSaveOutputMapError);
}

int PcFileCommands::LoadOutputMap() {
  const std::string path = Ask(PcFileKind::OutputMap, false);
  if (path.empty()) return 0;
  // The output map is loaded straight from the path, without DeviceLock, without a follow-up and
  // without UM_FILE_LOADED.
  if (!m_serializer.LoadFile(PcFileKind::OutputMap, path)) {
    m_view.Say(textid::kReadOutputMapError, ViewContext::LanguageCode());
    return 0;
  }
  return 1;
}

void PcFileCommands::ReloadSpeakerTypes(int flag) {
  // Both speaker-type commands go out only when the take reports true.
  if (FormLogic::TakeSpeakerTypesFromSystemBlocks()) {
    m_view.Link().SendCommand(device::kCmdSpeakerTypes1, 0);
    m_view.Link().SendCommand(device::kCmdSpeakerTypes2, 0);
  }
  // Only flag 0 opens a map lock and updates the strip enable.
  if (flag == 0 && g_MapLocked) {
    g_MapLocked = 0;
    m_view.Form().OutputPageUpdateStripEnable();
  }
}

void PcFileCommands::SetPresetNameFromTitle(const std::string& title) {
  const TitleName name = NameFromTitle(title);
  m_view.Form().SetPresetNameEdit(name.display);
  m_view.Form().ShowPresetName(name.display, false);
  {
    std::lock_guard<std::recursive_mutex> model(ModelMutex());
    // A title with no ASCII characters, such as one written only in Chinese, stores g_CustomName
    // in the device name field instead.
    StringToField(
        g_WorkingPreset + image::kNameOffset, image::kNameSize,
        name.device.empty() ? std::string_view(g_CustomName) : std::string_view(name.device));
    g_LastUserPresetName = name.display;
  }
  g_PendingName = 1;
}

void PcFileCommands::OnPresetRenamed() {
  // A rename shows g_CustomName with the flag true, which the other name paths pass only when the
  // stored name equals g_CustomName.
  m_view.Form().ShowPresetName(g_CustomName, true);
  g_PendingName = 1;
}

namespace {
std::string WorkingPresetName() {
  std::lock_guard<std::recursive_mutex> model(ModelMutex());
  return FieldToString(g_WorkingPreset + image::kNameOffset, image::kNameSize);
}
}  // namespace

void PcFileCommands::ShowPresetName(int send) {
  const std::string name = WorkingPresetName();
  m_view.Form().SetPresetNameEdit(name);
  m_view.Form().ShowPresetName(name, false);
  // The caller chooses the pending-name flag here, where the other name paths always set 1.
  g_PendingName = send;
}

void PcFileCommands::ShowLoadedPresetName() {
  const std::string name = WorkingPresetName();
  m_view.Form().ShowPresetName(name, name == g_CustomName);
  g_PendingName = 1;
}
