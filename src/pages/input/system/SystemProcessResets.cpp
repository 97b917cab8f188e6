/*
 * Registers the reset that clears the open network dialog's global pointer, ordered among the GUI
 * resets.
 */
#include "pages/input/system/SystemProcessResets.h"

#include "pages/input/system/Adv_Seting.h"
#include "platform/ProcessReset.h"

namespace {
void ResetAdvancedDlg() { g_pAdvancedDlg = nullptr; }
}  // namespace

void RegisterInputSystemProcessResets() {
  RegisterProcessReset("input system: open network dialog", reset_order::kGui + 41, &ResetAdvancedDlg);
}
