#include "app/AppProcessResets.h"

#include "app/SplashWnd.h"
#include "pages/input/settings/SettingsProcessResets.h"
#include "platform/ProcessReset.h"

void RegisterAppProcessResets() {
  RegisterProcessReset("app: splash", reset_order::kGui, &CSplashWnd::ResetProcessState);
  // The view opens the advanced settings dialog, whose pointer is the
  // process's.
  RegisterInputSettingsProcessResets();
}
