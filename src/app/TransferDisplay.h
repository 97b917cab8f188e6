// The link's progress displays: the data-transmission window, the form's
// progress bar and the firmware update dialog's bar and status, as the link
// controller drives them (the transfer and firmware half of ILinkView). The
// main view derives from it and implements the rest of ILinkView.
//
// Threads: UI thread, except SetTransferPosition, SetFirmwarePosition and
// SetFirmwareText, which post to the form; a post still queued when the
// form goes is dropped with it.
#pragma once

#include "link/LinkSink.h"

class CGradientProgressCtrl;
class CommandDialogs;
class QObject;
struct FormPages;

class TransferDisplay : public ILinkView {
 public:
  TransferDisplay(QObject& form, const FormPages& pages, const CommandDialogs& dialogs)
      : m_postTarget(form), m_windows(pages), m_commandDialogs(dialogs) {}
  // The form's progress bar, once it is made.
  void SetProgressBar(CGradientProgressCtrl* progress) { m_progressBar = progress; }

  void SetTransferPosition(int position) override;
  void SetFirmwarePosition(int position, int upper) override;
  void SetFirmwareText(const TextRef& text) override;
  void ShowTransferWindow(int ownerMode) override;
  void HideTransferWindow() override;
  void StartFactoryResetProgress() override;
  void SetTransferRange(int counter, bool mainBar) override;
  bool IsFirmwareUpdateRunning() override;
  void SetFirmwareStatus(const TextRef& text) override;

 private:
  QObject& m_postTarget;
  const FormPages& m_windows;
  const CommandDialogs& m_commandDialogs;
  CGradientProgressCtrl* m_progressBar = nullptr;
};
