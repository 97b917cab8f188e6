// The output map of the output page: the speaker-position buttons, the map
// reset and map files, the map lock and the left/right link. It changes the
// speaker-type table through the model's change and whole-map functions,
// writes the device image under ModelMutex() for each write only, and asks
// its questions with no lock held.
//
// Lock and link buttons always show g_MapLocked and g_LinkActive: every path
// that changes a flag sets its buttons with it.
//
// UI thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class CKTV_Data;
class IOutputMapOwner;
class IOutputMapPage;
class IPrompts;

class OutputMapLogic {
 public:
  static constexpr int kFirstButton = 4600;
  static constexpr int kButtons = 24;

  enum class Text { AskUnlock, AskLock, EmptyMap, NoStereoPair };
  using TextFn = std::function<std::string(Text)>;

  OutputMapLogic(IPrompts& prompts, IOutputMapPage& page, TextFn texts);

  void SetOwner(IOutputMapOwner* owner) { m_pOwner = owner; }
  void AttachData(CKTV_Data* root) { m_pData = root; }

  // The button of a speaker type (1..24), or 0; the type of a button id, or 0.
  static int ButtonOfType(int type);
  static int TypeOfButton(int id);

  // A speaker-position button of `type`, showing `checked`, tagged `output`.
  void OnMapButton(int type, bool checked, int output);
  void SelectOutput(int output);

  void ResetOutputMap();
  void OnLoadMapFile();
  void OnSaveMapFile();
  void SetOutputSpeakerType(int output, int type);

  bool ToggleMapLock();
  void CheckMapLock();
  void UpdateStripEnable();
  bool ToggleStereoLink();
  void MarkLinkedOutputs(int output);

  // The first output, in index order, with a speaker type; -1 for none.
  static int FirstMappedOutput();

 private:
  int Say(Text text, int type);
  void SetLocked(int on);
  // The map of the image and the tree after `types` became the table.
  void ApplyMap(const uint8_t* types, const uint8_t (*crossovers)[8]);
  void SwitchTo(int output);

  IPrompts& m_prompts;
  IOutputMapPage& m_page;
  TextFn m_texts;
  IOutputMapOwner* m_pOwner = nullptr;
  CKTV_Data* m_pData = nullptr;
};
