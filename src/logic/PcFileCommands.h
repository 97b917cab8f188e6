// The view's PC file commands: save and load the preset file, load the
// all-presets file, choose and write the all-presets file of a device read,
// save and load the output-map file, and the working preset's name as files
// and the change poll give it. Paths come from IPrompts::ChooseFile; the
// folder of each kind is remembered in the settings.
//
// A failed load (cannot be read, wrong signature, too short, bad values)
// shows the kind's message and changes nothing: image, tree, lock state,
// g_PresetModified; nothing is queued. A save is written atomically; when it
// fails, the old file stays and the kind's message shows. Boxes come last,
// with no lock held; DeviceLock is held by scoped guards only.
//
// UI thread only.
#pragma once

#include <string>

#include "logic/PcFileSerializer.h"

class RegistrySettings;
class ViewContext;

class PcFileCommands {
 public:
  // The preset name a file title gives: what the form shows and what goes to
  // the device (ASCII only; empty when the title has no ASCII character).
  struct TitleName {
    std::string display;
    std::string device;
    bool operator==(const TitleName&) const = default;
  };
  // Titles are UTF-8. Width counts 1 for an ASCII character and 2 for any
  // other; the display is the longest prefix of width 13 or less, less its
  // last character when the width is 13 and its last two characters are
  // ASCII; the device name is the ASCII characters of that prefix.
  static TitleName NameFromTitle(const std::string& title);
  // The path with "." + extension appended unless its file name already
  // ends so (case-sensitive).
  static std::string WithExtension(const std::string& path, const std::string& extension);

  // hooks: the document's tree for the serializer (may be null).
  PcFileCommands(ViewContext& view, RegistrySettings& settings, PcFileHooks* hooks);

  // Menu 725, 723, 724: 1 on success, 0 on cancel or failure.
  int SavePresetFile();
  int LoadPresetFile();
  int LoadAllPresetsFile();
  // Before a read of every device preset: the path of the file to write.
  int ChooseAllPresetsSavePath();
  // Writes the all-presets file at g_AllPresetsSavePath.
  int SaveAllPresetsFile();
  // WM_USER+111: the device's presets have arrived.
  void OnAllPresetsReadDone();
  // The output page's save-map and load-map commands. A load fills system
  // blocks 6 and 7 and g_CrossoverTable; the output page applies them.
  int SaveOutputMap();
  int LoadOutputMap();

  // The speaker-type table from system blocks 6 and 7: duplicates removed
  // (and blocks 6 and 7 re-sent when any was), every type applied; with
  // flag 0 the output-map lock is cleared.
  void ReloadSpeakerTypes(int flag);

  void SetPresetNameFromTitle(const std::string& title);
  // WM_USER+162: the change poll renamed the working preset.
  void OnPresetRenamed();
  // The working preset's name on the form; g_PendingName := send.
  void ShowPresetName(int send);
  void ShowLoadedPresetName();

 private:
  // Kind numbers of the remembered folders.
  static int FolderNumber(PcFileKind kind);
  // The chosen path, or empty on cancel; the chosen file's folder is
  // remembered. A save path gets the kind's extension, and a fixed-up path
  // that exists is replaced only when the installer says so.
  std::string Ask(PcFileKind kind, bool save);
  int Save(PcFileKind kind, int errorText);
  bool WriteAllPresetsFile();
  // Reads the file and loads it under DeviceLock; `after` runs, still under
  // the lock, only when the load succeeded.
  template <class After>
  int Load(PcFileKind kind, int errorText, After after);

  ViewContext& m_view;
  RegistrySettings& m_settings;
  PcFileSerializer m_serializer;
  // The title of the file last chosen (its name without folder and
  // extension).
  std::string m_title;
};
