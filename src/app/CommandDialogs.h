// The owner of the dialogs the form's commands run: advanced settings,
// power-up source, firmware update, the machine presets, the System dialog,
// the fixed-password login, the version dialog, the report and the
// application's About. It builds each over the view's services (the link,
// the settings dialogs' send services, the machine presets' device, the
// report's file prompts) as a child of the view, and runs it modally when
// the application's prompts ask it to; tests show them as they like. The
// open firmware update dialog is kept here, for the link's notices.
//
// UI thread only; a dialog runs with no lock held.
#pragma once

#include <QPointer>
#include <string>

#include "pages/input/settings/core/LinkSettingsOwner.h"
#include "presets/machine/core/LinkPresetDevice.h"
#include "presets/report/ReportPrompts.h"

class CNet_Socket;
class CUpgradeDlg;
class PcFileCommands;
class QDialog;
class QWidget;
class RegistrySettings;
class ViewContext;
enum class ModalDialog;
struct FormPages;

class CommandDialogs {
 public:
  CommandDialogs(QWidget* parent, ViewContext& context, const FormPages& pages, CNet_Socket& net,
                 RegistrySettings& settings, PcFileCommands& files);

  // The dialog a command runs, built as the view's child (it goes with the
  // view at the latest); null for one not built here. Not shown.
  QDialog* MakeDialog(ModalDialog dialog);
  // Builds it and runs it modally (no lock held), then lets it go. 1 OK,
  // 2 Cancel (also for a dialog not built here). The delay page is run, not
  // built.
  int RunModalDialog(ModalDialog dialog);

  // The firmware update dialog while it is open, else null.
  CUpgradeDlg* UpgradeDialog() const;
  // The Options menu's dialogs send through it.
  ISettingsOwner& SettingsServices() { return m_settingsServices; }

 private:
  QWidget* m_parent;
  ViewContext& m_context;
  const FormPages& m_pages;
  CNet_Socket& m_net;
  RegistrySettings& m_settings;
  CLinkSettingsOwner m_settingsServices;
  // The machine-preset dialog's device; the working name shows without a
  // send, as the transfer already carries it.
  CLinkPresetDevice m_presetDevice;
  CReportPrompts m_reportPrompts;
  QPointer<CUpgradeDlg> m_upgradeDlg;
};

// The folder the program was started in, published at the view's initial
// update for the report's export.
extern std::string g_StartDir;
