#include "app/AppProcessResets.h"

#include "app/QtTranslations.h"
#include "app/SplashWnd.h"
#include "app/TarvexView.h"
#include "pages/input/inputpage/InputPageProcessResets.h"
#include "pages/input/settings/SettingsProcessResets.h"
#include "pages/input/system/SystemProcessResets.h"
#include "platform/ProcessReset.h"
#include "presets/PresetsProcessResets.h"

void RegisterAppProcessResets() {
  RegisterProcessReset("app: splash", reset_order::kGui, &CSplashWnd::ResetProcessState);
  // The view opens the advanced settings dialog, whose pointer is the
  // process's.
  RegisterInputSettingsProcessResets();
  // The preset and lock dialogs' pointers, the monitor's among them.
  RegisterPresetsProcessResets();
  RegisterInputPageProcessResets();
  // The view calls the open network dialog through its pointer.
  RegisterInputSystemProcessResets();
  RegisterProcessReset("app: Qt's own texts", reset_order::kGui, &QtTranslations::ResetProcessState);
  RegisterProcessReset("app: start folder", reset_order::kGui, [] { g_StartDir.clear(); });
}
