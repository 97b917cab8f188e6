/*
 * Builds and runs the command dialogs for the view. MakeDialog creates a heap dialog for each
 * ModalDialog kind and wires it to the link-backed services, prompts and data tree it needs.
 * RunModalDialog runs the dialog modally, maps its outcome to prompt::kOk or prompt::kCancel, then
 * deletes it and clears the process-wide state tied to some kinds. The delay page is run without
 * being built, because the view owns it.
 */
#include "app/CommandDialogs.h"

#include <QDialog>

#include "app/AboutDlg.h"
#include "app/DisplayDlg.h"
#include "app/FormPages.h"
#include "app/UpgradeDlg.h"
#include "link/LinkController.h"
#include "link/LinkFlags.h"
#include "link/UsbLink.h"
#include "logic/PcFileCommands.h"
#include "logic/Prompts.h"
#include "logic/ViewContext.h"
#include "model/KTV_Data.h"
#include "pages/input/settings/DefSourceDlg.h"
#include "pages/input/settings/InputNoiseDlg.h"
#include "pages/input/system/CurSYSDlg.h"
#include "pages/output/NewDelayDlg.h"
#include "presets/about/VersionDlg.h"
#include "presets/machine/ProgramDlg.h"
#include "presets/password/Add_PW_Dlg.h"
#include "presets/report/DataViewDlg.h"

// The process-wide start folder handed to the report dialog; the application's process reset
// clears it.
std::string g_StartDir;

// The preset device calls files.ShowPresetName(0) through a reference capture, so `files` must
// outlive this object.
CommandDialogs::CommandDialogs(QWidget* parent, ViewContext& context, const FormPages& pages, CNet_Socket& net,
                               RegistrySettings& settings, PcFileCommands& files)
    : m_parent(parent),
      m_context(context),
      m_pages(pages),
      m_net(net),
      m_settings(settings),
      m_settingsServices(context.Link()),
      m_presetDevice(context.Link(), [&files] { files.ShowPresetName(0); }),
      m_reportPrompts(parent) {}

// Null whenever no update dialog exists, because the QPointer clears itself when that dialog is
// deleted.
CUpgradeDlg* CommandDialogs::UpgradeDialog() const { return m_upgradeDlg.data(); }

// Returns nullptr for any kind without a case here, DelayPage among them. RunModalDialog deletes
// whatever this returns.
QDialog* CommandDialogs::MakeDialog(ModalDialog dialog) {
  CKTV_Data* tree = &m_context.Tree();
  QWidget* parent = m_parent;
  switch (dialog) {
    case ModalDialog::AdvancedSettings: {
      auto* dlg = new CInputNoiseDlg(m_settingsServices, tree, parent);
      // A factory reset started from it keeps it disabled, not the view.
      if (m_pages.displayDlg) m_pages.displayDlg->SetModeOneOwners(dlg, nullptr);
      return dlg;
    }
    case ModalDialog::FirmwareUpdate: {
      auto* dlg = new CUpgradeDlg({m_context.Link(), UsbLink(), m_net, m_context.Prompts(), &m_settings, nullptr}, parent);
      // Held in a QPointer so UpgradeDialog can reach the dialog while it runs, and sees null
      // after it is deleted.
      m_upgradeDlg = dlg;
      return dlg;
    }
    case ModalDialog::PowerUpSource: return new CDefSourceDlg(m_settingsServices, parent);
    case ModalDialog::PresetLoad:
    case ModalDialog::PresetSaveAs:
    case ModalDialog::PresetDelete: {
      auto* dlg = new CProgramDlg(m_presetDevice, m_context.Prompts(), parent);
      // One class serves all three preset kinds; the kind picks its mode.
      dlg->m_nMode = dialog == ModalDialog::PresetLoad     ? machinepresets::kModeLoad
                     : dialog == ModalDialog::PresetSaveAs ? machinepresets::kModeSaveAs
                                                           : machinepresets::kModeDelete;
      // A transfer it starts keeps it disabled while the window shows.
      if (m_pages.displayDlg) m_pages.displayDlg->SetModeOneOwners(nullptr, dlg);
      return dlg;
    }
    case ModalDialog::SystemSettings: return new CCurSYSDlg(tree, parent);
    case ModalDialog::FixedPassword: return new CAdd_PW_Dlg(m_context.Prompts(), parent);
    case ModalDialog::About: return new CVersionDlg(parent);
    case ModalDialog::Report: return new CDataViewDlg(tree, m_context.Prompts(), m_reportPrompts, g_StartDir, parent);
    case ModalDialog::AppAbout: return new CAboutDlg(parent);
    default: return nullptr;
  }
}

int CommandDialogs::RunModalDialog(ModalDialog dialog) {
  // The delay page lives with the view: run, not built.
  if (dialog == ModalDialog::DelayPage) {
    if (!m_pages.delayPage) return prompt::kCancel;
    return m_pages.delayPage->exec() == QDialog::Accepted ? prompt::kOk : prompt::kCancel;
  }
  // A QPointer, so a dialog destroyed during exec reads as null instead of dangling.
  QPointer<QDialog> dlg = MakeDialog(dialog);
  if (!dlg) return prompt::kCancel;
  int result = dlg->exec() == QDialog::Accepted ? prompt::kOk : prompt::kCancel;
  // The login's flag, not the way its loop ended, says whether it was right.
  if (auto* login = qobject_cast<CAdd_PW_Dlg*>(dlg.data()))
    result = login->Flag() == 1 ? prompt::kOk : prompt::kCancel;
  // The modal loop may have seen the view close, and the dialog with it.
  delete dlg.data();
  // Whatever way the update dialog ended, the link leaves firmware mode.
  if (dialog == ModalDialog::FirmwareUpdate) g_FirmwareMode = 0;
  // The preset dialog is deleted by now, so the global pointer to it is cleared to keep it from
  // dangling.
  if (dialog == ModalDialog::PresetLoad || dialog == ModalDialog::PresetSaveAs || dialog == ModalDialog::PresetDelete)
    g_pPresetDlg = nullptr;
  return result;
}
