/*
 * Drives the preset panel's state from its buttons and the view's messages, and calls the owner
 * for every device action.
 */
#include "pages/input/system/core/PresetPanelLogic.h"

#include <string>

#include "logic/Prompts.h"
#include "model/ProcessState.h"
#include "pages/input/system/core/PresetPanelOwner.h"
#include "res/core/StringTable.h"

bool CPresetPanelLogic::RecallPreset(int preset) {
  if (preset < 1 || preset > kPresets) return false;
  if (!m_owner.IsConnected()) {
    m_prompts.MessageBox(std::string(CStringTable::Text(strid::kPanelConnectFailure)), 0, 0);
    return false;
  }
  // The preset is checked when its read is asked for, before OnPresetReceived confirms it.
  m_owner.ReadPresetFromDevice(preset, 1);
  m_checked = preset;
  return true;
}

void CPresetPanelLogic::OnPresetReceived(int preset) {
  if (preset >= 1 && preset <= kPresets) m_checked = preset;
}

void CPresetPanelLogic::OnLinkError() {
  m_link = false;
  m_checked = 0;
}

void CPresetPanelLogic::OnLinkButton() {
  m_link = m_owner.ToggleLink();
  // Any disconnect clears the checked preset, as OnLinkError does.
  if (!m_link) m_checked = 0;
}

CPresetPanelLogic::End CPresetPanelLogic::OnClose() {
  return m_owner.IsProgressShown() ? End::None : End::Cancel;
}

CPresetPanelLogic::End CPresetPanelLogic::OnAdvanced() {
  // Any result other than 1 from the password dialog keeps the panel open.
  if (m_owner.RunFixedPassword() != 1) return End::None;
  m_advanced = 1;
  return End::Ok;
}

void CPresetPanelLogic::OnLanguage() {
  g_Chinese = g_Chinese ? 0 : 1;
  m_owner.ApplyLanguage();
}
