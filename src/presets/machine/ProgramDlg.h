// The machine-preset dialog: the six device presets by number and name in a
// grid, loaded, stored under a checked name or deleted (mode 0, 1, 2). The
// flows live in MachinePresetFlows; this window lays out, maps the grid's
// notices and popup commands to flows, and queues each flow started from
// the grid (WM_USER+400..402) so that none runs inside a mouse handler.
// While it runs g_pPresetDlg points to it; the view clears it afterwards.
#pragma once

#include <QDialog>
#include <QPointer>
#include <functional>
#include <optional>
#include <string>

#include "presets/grid/core/GridOwner.h"
#include "presets/machine/core/MachinePresetFlows.h"
#include "presets/machine/core/PresetDialogSide.h"

class QPushButton;
class CComboGridCtrl;
class IPresetDevice;
class IPrompts;

class CProgramDlg : public QDialog, private IGridOwner, private IPresetDialogSide {
  Q_OBJECT

 public:
  CProgramDlg(IPresetDevice& device, IPrompts& prompts, QWidget* parent = nullptr);

  // Set before the dialog runs: machinepresets::kModeLoad, kModeSaveAs or
  // kModeDelete.
  int m_nMode = machinepresets::kModeLoad;

  CComboGridCtrl* Grid() const { return m_grid; }
  QPushButton* ActionButton() const { return m_btnAction; }
  QPushButton* QuitButton() const { return m_btnQuit; }

  void OnInitDialog();
  void ApplyModeTexts();
  void OnAction();
  // The queued requests (WM_USER+400, +401, +402).
  void OnSaveRequest();
  void OnLoadRequest();
  void OnDeleteRequest();
  // The name entry; tests replace it.
  void SetNameEntry(std::function<std::optional<std::string>(int)> entry) { m_nameEntry = std::move(entry); }

  void reject() override;  // Quit and the close box
  // Enter and Esc only take the focus to the dialog.
  void keyPressEvent(QKeyEvent* e) override;

 protected:
  void showEvent(QShowEvent* e) override;  // OnInitDialog
  void paintEvent(QPaintEvent* e) override;  // OnCtlColor's background

 private:
  long OnGridNotify(const GridNotify& n) override;
  void OnGridClick(int ctrlId) override;
  void OnGridCommand(int command) override;
  std::optional<std::string> AskPresetName(int slot) override;
  void SetCellText(int row, int col, const std::string& text) override;
  void PostRequest(void (CProgramDlg::*handler)());

  MachinePresetFlows m_flows;
  QPushButton* m_btnQuit = nullptr;
  QPushButton* m_btnAction = nullptr;
  CComboGridCtrl* m_grid = nullptr;
  std::function<std::optional<std::string>(int)> m_nameEntry;
  int m_saveRow = 0;
  int m_loadRow = 0;
  int m_deleteRow = 0;
};

// The open machine-preset dialog, if any.
extern QPointer<CProgramDlg> g_pPresetDlg;
