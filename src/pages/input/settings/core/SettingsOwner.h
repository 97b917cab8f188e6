// What the Options menu's dialogs need of the main view: its two send
// services. The view implements it over its link; tests record the calls.
// Both take DeviceLock() themselves, so callers hold no lock when they call.
//
// UI thread only.
#pragma once

class ISettingsOwner {
 public:
  virtual ~ISettingsOwner() = default;
  // Queues system command `command` (2, 5 or 8 carry that block whole, as it
  // stands in the image); nothing without a connection.
  virtual void SendCommand(int command, int index) = 0;
  // System block 5 goes out with the next change poll; with 1 it is marked
  // only while a device is connected.
  virtual void SetBlock5Pending(int on) = 0;
};
