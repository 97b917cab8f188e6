#include "app/AppProcessResets.h"

#include "app/SplashWnd.h"
#include "platform/ProcessReset.h"

void RegisterAppProcessResets() {
  RegisterProcessReset("app: splash", reset_order::kGui, &CSplashWnd::ResetProcessState);
}
