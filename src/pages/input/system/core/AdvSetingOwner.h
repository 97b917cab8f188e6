// What the network, noise gate and limiter dialog needs of the main view:
// the settings dialogs' two send services, the connected flag and the
// display option's store. The view implements it; tests record the calls.
// Every call is made with neither ModelMutex() nor DeviceLock() held.
//
// UI thread only.
#pragma once

#include "pages/input/settings/core/SettingsOwner.h"

class IAdvSetingOwner : public ISettingsOwner {
 public:
  // The view's connected flag.
  virtual bool IsConnected() = 0;
  // g_LineSetting to the registry and the output page's graph redrawn.
  virtual void WriteLineSetting() = 0;
};
