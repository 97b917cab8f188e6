// What the network, noise gate and limiter dialog needs of the main view:
// the two send services the settings dialogs use too, the connected flag and the
// display option's store. The view implements it; tests record the calls.
// Every call is made with neither ModelMutex() nor DeviceLock() held.
//
// UI thread only.
#pragma once

class IAdvSetingOwner {
 public:
  virtual ~IAdvSetingOwner() = default;
  // Queues system command `command` (8 carries block 8 whole, 65 the WIFI
  // module's factory default); nothing without a connection.
  virtual void SendCommand(int command, int index) = 0;
  // System block 5 goes out with the next change poll, while connected.
  virtual void SetBlock5Pending(int on) = 0;
  // The view's connected flag.
  virtual bool IsConnected() = 0;
  // g_LineSetting to the registry and the output page's graph redrawn.
  virtual void WriteLineSetting() = 0;
};
