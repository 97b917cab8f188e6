/*
 * Forwards the dialog-owner calls to the objects the constructor was given. Sends, the preset read
 * and the link toggle go to the view context's link controller. The display option goes to the
 * settings store, followed by a redraw of the main form's graph. The progress check reads the
 * pages' data-transmission window, the password login goes to the prompts, and the language switch
 * goes to the stored callback.
 */
#include "app/SystemDialogsOwner.h"

#include "app/DisplayDlg.h"
#include "app/FormPages.h"
#include "link/LinkController.h"
#include "logic/Prompts.h"
#include "logic/RegistrySettings.h"
#include "logic/ViewContext.h"

// --- IAdvSetingOwner ------------------------------------------------------------------

void SystemDialogsOwner::SendCommand(int command, int index) { m_context.Link().SendCommand(command, index); }

void SystemDialogsOwner::SetBlock5Pending(int on) { m_context.Link().SetBlock5Pending(on); }

bool SystemDialogsOwner::IsConnected() { return m_context.Link().IsConnected(); }

void SystemDialogsOwner::WriteLineSetting() {
  m_settings.WriteLineSetting();
  m_context.Form().OutputPageRedrawGraph();
}

// --- IPresetPanelOwner ----------------------------------------------------------------

void SystemDialogsOwner::ReadPresetFromDevice(int preset, int withProgress) {
  m_context.Link().ReadPresetFromDevice(preset, withProgress);
}

bool SystemDialogsOwner::ToggleLink() {
  m_context.Link().OnConnectButton();
  // The answer is the state after the toggle, so a connect that fails returns false.
  return m_context.Link().IsConnected();
}

// False when the data-transmission window has not been made yet.
bool SystemDialogsOwner::IsProgressShown() { return m_pages.displayDlg && m_pages.displayDlg->isVisible(); }

void SystemDialogsOwner::ApplyLanguage() {
  // An empty callback makes the language switch do nothing.
  if (m_applyLanguage) m_applyLanguage();
}

int SystemDialogsOwner::RunFixedPassword() {
  // Only an OK answer counts as a login; every other reply gives 0.
  return m_context.Prompts().RunDialog(ModalDialog::FixedPassword) == prompt::kOk ? 1 : 0;
}
