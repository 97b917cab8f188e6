// The application's answers to IPrompts: the real message box, the file
// dialogs and the desktop's viewer for help files. The modal dialogs of
// commands, the lock password and the factory-reset confirmation are built
// above the prompts; the view hands them in as runners. A question without
// its runner shows nothing and gets the safe answer (Cancel, a cancelled
// password, false).
//
// UI thread only.
#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

#include "logic/Prompts.h"

class CAppPrompts : public IPrompts {
 public:
  // `owner` is the window the file dialogs stay over when no modal dialog
  // is up; it may go first. Message boxes stay over the active window.
  explicit CAppPrompts(QWidget* owner = nullptr);

  void SetDialogRunner(std::function<int(ModalDialog)> runner);
  void SetPasswordRunner(std::function<PasswordReply(int)> runner);
  void SetFactoryResetRunner(std::function<bool()> runner);

  int MessageBox(const std::string& text, int type, int code,
                 const std::string& caption = {}) override;
  // A save that names an existing file asks before it replaces it; No opens
  // the dialog again.
  std::string ChooseFile(const FileRequest& request) override;
  PasswordReply AskLockPassword(int mode) override;
  bool ConfirmFactoryReset() override;
  // False, with nothing opened, when the path names no file.
  bool OpenHelpFile(const std::string& path) override;
  int RunDialog(ModalDialog dialog) override;

 private:
  QPointer<QWidget> m_owner;
  std::function<int(ModalDialog)> m_dialogRunner;
  std::function<PasswordReply(int)> m_passwordRunner;
  std::function<bool()> m_factoryResetRunner;
};
