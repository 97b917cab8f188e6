/*
 * Registers the process reset that sets g_pInputDlg back to null, at order kGui + 32.
 */
#include "pages/input/inputpage/InputPageProcessResets.h"

#include "pages/input/inputpage/InPutDlg.h"
#include "platform/ProcessReset.h"

void RegisterInputPageProcessResets() {
  RegisterProcessReset("input page: open page", reset_order::kGui + 32, [] { g_pInputDlg = nullptr; });
}
