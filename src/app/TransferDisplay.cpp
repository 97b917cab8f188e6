/*
 * Forwards the link controller's progress calls to the data-transmission window, the form's
 * progress bar and the firmware update dialog. The two position setters and SetFirmwareText may be
 * called off the UI thread, so they queue a lambda on the form's object. The lambda looks the
 * targets up again only when it runs, which means a window closed in between is skipped. The other
 * calls act at once on the caller's thread and skip any window that is not made or not open.
 */
#include "app/TransferDisplay.h"

#include <QMetaObject>

#include "app/CommandDialogs.h"
#include "app/DisplayDlg.h"
#include "app/FormPages.h"
#include "app/UpgradeDlg.h"
#include "controls/widgets/GradientProgressCtrl.h"
#include "pages/input/system/Adv_Seting.h"

void TransferDisplay::SetTransferPosition(int position) {
  QMetaObject::invokeMethod(
      &m_postTarget,
      [this, position] {
        if (m_progressBar) m_progressBar->SetPos(position);
        if (m_windows.displayDlg) m_windows.displayDlg->SetTransferPosition(position);
      },
      Qt::QueuedConnection);
}

void TransferDisplay::SetFirmwarePosition(int position, int upper) {
  // Dropped when no update dialog is open by the time it arrives.
  QMetaObject::invokeMethod(
      &m_postTarget,
      [this, position, upper] {
        if (CUpgradeDlg* dialog = m_commandDialogs.UpgradeDialog()) dialog->SetFirmwarePosition(position, upper);
      },
      Qt::QueuedConnection);
}

void TransferDisplay::SetFirmwareText(const TextRef& text) {
  QMetaObject::invokeMethod(
      &m_postTarget, [this, text] { if (CUpgradeDlg* dialog = m_commandDialogs.UpgradeDialog()) dialog->SetStatusText(text); },
      Qt::QueuedConnection);
}

void TransferDisplay::ShowTransferWindow(int ownerMode) {
  if (m_windows.displayDlg) m_windows.displayDlg->Show(ownerMode);
}

void TransferDisplay::HideTransferWindow() {
  if (m_windows.displayDlg) m_windows.displayDlg->Hide();
}

void TransferDisplay::StartFactoryResetProgress() {
  if (!m_windows.displayDlg) return;
  // Only the network dialog sends the module's factory default: its form
  // keeps that dialog disabled, not the view.
  if (g_pAdvancedDlg) m_windows.displayDlg->SetModeOneOwners(g_pAdvancedDlg, nullptr);
  m_windows.displayDlg->StartProgress();
}

// The transmission window always takes the new count. With mainBar the form's bar also gets the
// range 0..counter and is put back to 0, so a counter of 120 makes position 60 show half full.
void TransferDisplay::SetTransferRange(int counter, bool mainBar) {
  if (m_windows.displayDlg) m_windows.displayDlg->SetTransferRange(counter);
  if (!mainBar) return;
  m_progressBar->SetRange(0, counter);
  m_progressBar->SetPos(0);
}

// False when no update dialog is open; otherwise the dialog's own test of a running transfer or
// handshake decides.
bool TransferDisplay::IsFirmwareUpdateRunning() {
  return m_commandDialogs.UpgradeDialog() && m_commandDialogs.UpgradeDialog()->IsUpdateRunning();
}

// This is the direct counterpart of SetFirmwareText for UI-thread callers: nothing is queued and
// the text is set at once.
void TransferDisplay::SetFirmwareStatus(const TextRef& text) {
  if (m_commandDialogs.UpgradeDialog()) m_commandDialogs.UpgradeDialog()->SetStatusText(text);
}
