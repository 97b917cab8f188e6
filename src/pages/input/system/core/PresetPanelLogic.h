// What the preset and mode panel decides without its widgets: which screen
// shows, which preset button is checked, whether the link button shows
// Connected, and how the panel ends. Only presets 1..6 exist on the device;
// any other number changes nothing. The close button never touches the
// view's progress window: during a transfer it does nothing.
//
// UI thread only; no lock is taken here.
#pragma once

class IPresetPanelOwner;
class IPrompts;

class CPresetPanelLogic {
 public:
  static constexpr int kPresets = 6;
  enum class End { None, Ok, Cancel };

  CPresetPanelLogic(IPresetPanelOwner& owner, IPrompts& prompts) : m_owner(owner), m_prompts(prompts) {}

  int Screen() const { return m_screen; }  // 0 start, 1 mode selection
  void ShowModes() { m_screen = 1; }
  void ShowStart() { m_screen = 0; }
  // The checked preset (1..6), 0 for none.
  int CheckedPreset() const { return m_checked; }
  bool LinkChecked() const { return m_link; }
  int Advanced() const { return m_advanced; }

  // A preset button; true when the preset was asked for.
  bool RecallPreset(int preset);
  // WM_USER+110 with a preset number.
  void OnPresetReceived(int preset);
  // WM_USER+154: the link failed.
  void OnLinkError();
  void OnLinkButton();
  // The close button: None while a transfer runs.
  End OnClose();
  // The Advanced button: Ok when the password was accepted.
  End OnAdvanced();
  // The language button: g_Chinese toggled, the view told.
  void OnLanguage();

 private:
  IPresetPanelOwner& m_owner;
  IPrompts& m_prompts;
  int m_screen = 0;
  int m_checked = 0;
  bool m_link = false;
  int m_advanced = 0;
};
