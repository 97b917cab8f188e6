// Records the network dialog's and the panel's calls into the view, in
// order, and checks that neither lock is held at a call.
#pragma once

#include <string>
#include <vector>

#include "pages/input/settings/core/RecordingSettingsOwner.h"
#include "pages/input/system/core/AdvSetingOwner.h"
#include "pages/input/system/core/PresetPanelOwner.h"

// Each call that changes the device asserts that no lock is held, then is logged as text so tests
// compare the whole sequence.
class RecordingAdvSetingOwner : public IAdvSetingOwner {
 public:
  void SendCommand(int command, int index) override {
    // The lock check belongs to the settings recorder, so both recorders share one rule.
    RecordingSettingsOwner::ExpectNoLockHeld();
    calls.push_back("send " + std::to_string(command) + " " + std::to_string(index));
  }
  void SetBlock5Pending(int on) override {
    RecordingSettingsOwner::ExpectNoLockHeld();
    calls.push_back("block5 " + std::to_string(on));
  }
  // Not logged; tests set connected directly to steer the dialog.
  bool IsConnected() override { return connected; }
  void WriteLineSetting() override {
    RecordingSettingsOwner::ExpectNoLockHeld();
    calls.push_back("line");
  }

  bool connected = true;
  std::vector<std::string> calls;
};

class RecordingPanelOwner : public IPresetPanelOwner {
 public:
  bool IsConnected() override { return connected; }
  void ReadPresetFromDevice(int preset, int withProgress) override {
    RecordingSettingsOwner::ExpectNoLockHeld();
    calls.push_back("read " + std::to_string(preset) + " " + std::to_string(withProgress));
  }
  // ToggleLink sets connected to toggleConnects, so one toggle can leave the panel offline; it
  // skips the lock check.
  bool ToggleLink() override {
    calls.push_back("toggle");
    connected = toggleConnects;
    return connected;
  }
  bool IsProgressShown() override { return progressShown; }
  void ApplyLanguage() override { calls.push_back("language"); }
  // The returned passwordResult decides whether OnAdvanced ends with Ok (1) or None (0).
  int RunFixedPassword() override {
    calls.push_back("password");
    return passwordResult;
  }

  // The panel recorder starts offline, so tests that read presets set connected first.
  bool connected = false;
  bool toggleConnects = true;
  bool progressShown = false;
  int passwordResult = 0;
  std::vector<std::string> calls;
};
