// The output-lock password dialog. Mode 0 sets a password: exactly six
// printable ASCII characters with no blank at either end, as the lock
// checks it. Mode 1 unlocks: one to six characters, so that a shorter
// password stored elsewhere still opens. Button 3 is "reset" in mode 1 and
// asks the view to drop the lock (only when the lock is on and the lock
// button opened the dialog); Esc and the close box never ask.
#pragma once

#include <QDialog>
#include <QString>

#include "logic/Prompts.h"

class QLineEdit;
class QPushButton;
class CTransparentStatic;

class CUnEncryption : public QDialog {
  Q_OBJECT

 public:
  // The length message goes through `prompts` when given, else straight to
  // the application's message box.
  explicit CUnEncryption(QWidget* parent = nullptr, IPrompts* prompts = nullptr);

  // Set before the dialog runs: 0 set, 1 unlock.
  int m_nMode = 0;
  // Read after the dialog has ended.
  QString m_strPassword;
  int m_bAccepted = 0;
  int m_bResetRequest = 0;

  // The result as the prompts hand it to the view.
  PasswordReply Reply(int result) const;

  QLineEdit* PasswordEdit() const { return m_edit; }
  QPushButton* OkButton() const { return m_btnOk; }
  QPushButton* Button3() const { return m_btn3; }
  CTransparentStatic* Prompt() const { return m_prompt; }

  void OnInitDialog();
  void OnOK();
  void OnReset();

  void reject() override;  // Esc and the close box: Cancel, no reset

 protected:
  void showEvent(QShowEvent* e) override;  // OnInitDialog

 private:
  QPushButton* m_btn3 = nullptr;
  QPushButton* m_btnOk = nullptr;
  QLineEdit* m_edit = nullptr;
  CTransparentStatic* m_prompt = nullptr;
  IPrompts* m_prompts = nullptr;
};
