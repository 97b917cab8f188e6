// The view's device services that the machine-preset dialog uses. The view
// implements it over its link controller; each call queues its request under
// DeviceLock() itself and returns, so the dialog never holds a lock.
#pragma once

class IPresetDevice {
 public:
  virtual ~IPresetDevice() = default;
  // Reads stored preset `slot` into the working image (group 0); the view
  // gets WM_USER+110 with wParam `slot` when it is done.
  virtual void ReadPresetFromDevice(int slot) = 0;
  // Writes the working preset into the device's preset `slot`, with progress.
  virtual void SendPreset(int slot) = 0;
  // System command `command` with `index` (0, slot: the slot's name).
  virtual void SendCommand(int command, int index) = 0;
  // Empties the name of the selected preset `slot`; the selection becomes 0.
  virtual void SendDeletePreset(int slot) = 0;
  // The main window shows the new working name. Not marked for the change
  // poll: the save's own transfer sends the name, and that poll would clear
  // the preset selection the save has just made.
  virtual void ShowPresetName() = 0;
};
