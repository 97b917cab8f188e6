// What the preset and mode panel needs of the main view: the connected
// flag, the preset read, the link toggle, the progress window's state, the
// language switch and the fixed-password dialog. Values only: the panel
// holds no pointer into the view. Called with no lock held.
//
// UI thread only.
#pragma once

class IPresetPanelOwner {
 public:
  virtual ~IPresetPanelOwner() = default;
  virtual bool IsConnected() = 0;
  // Preset n (1..6) becomes the selected one and its blocks are read, with
  // the progress window.
  virtual void ReadPresetFromDevice(int preset, int withProgress) = 0;
  // Connects or disconnects; answers the connected flag on return (a
  // connect still under way is not connected).
  virtual bool ToggleLink() = 0;
  // The data-transmission window is shown.
  virtual bool IsProgressShown() = 0;
  // Switches the rest of the application to g_Chinese.
  virtual void ApplyLanguage() = 0;
  // Runs the fixed-password dialog; its result flag (1 accepted).
  virtual int RunFixedPassword() = 0;
};
