/*
 * Registers one reset that nulls g_pNoiseDlg, run at step kGui + 40 of the process reset.
 */
#include "pages/input/settings/SettingsProcessResets.h"

#include "pages/input/settings/InputNoiseDlg.h"
#include "platform/ProcessReset.h"

namespace {
void ResetNoiseDlg() { g_pNoiseDlg = nullptr; }
}  // namespace

void RegisterInputSettingsProcessResets() {
  RegisterProcessReset("input settings: open advanced dialog", reset_order::kGui + 40, &ResetNoiseDlg);
}
