/*
 * Registers, at reset order kGui + 50, a process reset that nulls the global pointers to the open
 * preset dialog and the lock-data dialog.
 */
#include "presets/PresetsProcessResets.h"

#include "platform/ProcessReset.h"
#include "presets/hidden/LockDataDlg.h"
#include "presets/machine/ProgramDlg.h"

namespace {
void ResetOpenDialogs() {
  g_pPresetDlg = nullptr;
  g_pLockDataDlg = nullptr;
}
}  // namespace

void RegisterPresetsProcessResets() {
  RegisterProcessReset("presets: open preset dialog and monitor", reset_order::kGui + 50, &ResetOpenDialogs);
}
