/*
 * Builds the fixed-size password dialog from dialog-unit rectangles, resets its texts and state
 * each time it is shown, and decides on OK whether the typed text passes the current mode's rule.
 * A passing entry ends the dialog with prompt::kOk. A failing one shows a message that closes
 * itself and clears the field for another try. Reply later turns the exit code and the accepted
 * and reset flags into the view's answer.
 */
#include "presets/lock/UnEncryption.h"

#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

#include "logic/ViewOpsTextIds.h"
#include "controls/widgets/TransparentStatic.h"
#include "model/GlobalObjects.h"
#include "model/ProcessState.h"
#include "model/TextFields.h"
#include "presets/AppMessageBox.h"
#include "res/DialogUnits.h"
#include "res/Language.h"
#include "res/WinFont.h"
#include "res/core/StringTable.h"

namespace {
// Template 1133, in dialog units.
constexpr int kUnlockWidthUnits = 139;
constexpr int kUnlockHeightUnits = 72;
const QRect kEditUnits(18, 17, 102, 16);
const QRect kUnlockOkUnits(18, 45, 43, 15);
// Wider than the template's 102 units: the English prompt needs the room at
// this font and would otherwise wrap out of sight.
const QRect kPromptUnits(18, 3, 119, 11);
const QRect kButton3Units(75, 45, 43, 15);
// The edit's maximum length and mode 1's upper bound.
constexpr int kMaxLength = 6;
constexpr int kSelfClosing = 2000;
}  // namespace

CUnEncryption::CUnEncryption(QWidget* parent, IPrompts* prompts) : QDialog(parent), m_prompts(prompts) {
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  setFont(winfont::Arial(-12));
  setFixedSize(dlgunits::ToPixelsX(kUnlockWidthUnits), dlgunits::ToPixelsY(kUnlockHeightUnits));
  m_btn3 = new QPushButton(this);
  m_btn3->setObjectName(QStringLiteral("lock_button3"));
  m_btn3->setGeometry(dlgunits::ToPixels(kButton3Units));
  m_btn3->setAutoDefault(false);
  m_btnOk = new QPushButton(this);
  m_btnOk->setObjectName(QStringLiteral("lock_ok"));
  m_btnOk->setGeometry(dlgunits::ToPixels(kUnlockOkUnits));
  // Default, so Enter in the password field clicks OK; button 3 is not auto-default, so having the
  // focus does not let it take Enter.
  m_btnOk->setDefault(true);
  m_edit = new QLineEdit(this);
  m_edit->setObjectName(QStringLiteral("lock_password"));
  m_edit->setGeometry(dlgunits::ToPixels(kEditUnits));
  m_edit->setEchoMode(QLineEdit::Password);
  m_edit->setAlignment(Qt::AlignCenter);
  m_prompt = new CTransparentStatic(this);
  m_prompt->setGeometry(dlgunits::ToPixels(kPromptUnits));
  connect(m_btnOk, &QPushButton::clicked, this, &CUnEncryption::OnOK);
  connect(m_btn3, &QPushButton::clicked, this, &CUnEncryption::OnReset);
}

// Runs from showEvent, so a dialog that is run again starts with an empty field and both flags
// cleared.
void CUnEncryption::OnInitDialog() {
  setWindowTitle(language::Text(strid::kLockDlgCaption));
  // Mode 1 labels the buttons Unlock and Reset; any other mode gets OK and Cancel.
  const bool unlock = m_nMode == 1;
  m_btnOk->setText(language::Text(unlock ? strid::kLockDlgUnlock : strid::kMsgBoxOk));
  m_btn3->setText(language::Text(unlock ? strid::kLockDlgReset : strid::kMsgBoxCancel));
  m_prompt->SetText(language::Text(strid::kLockDlgPrompt));
  m_edit->setMaxLength(kMaxLength);
  m_edit->clear();
  m_edit->setFocus(Qt::OtherFocusReason);
  m_strPassword.clear();
  m_bAccepted = 0;
  m_bResetRequest = 0;
}

void CUnEncryption::OnOK() {
  m_strPassword = m_edit->text();
  const std::string text = m_strPassword.toStdString();
  // Mode 1 checks only the length, so "123" passes; any other mode passes the UTF-8 text to
  // IsValidLockPassword.
  const bool valid = m_nMode == 1 ? !text.empty() && m_strPassword.size() <= kMaxLength
                                  : IsValidLockPassword(text);
  if (valid) {
    m_bAccepted = 1;
    done(prompt::kOk);
    return;
  }
  const QString message = language::Text(textid::kLockPasswordFormat);
  if (m_prompts)
    m_prompts->MessageBox(message.toStdString(), prompt::kTypeOk, kSelfClosing);
  else
    AppMessageBox(this, message, QString(), prompt::kTypeOk, 0, kSelfClosing);
  // Clearing after a refusal means a retry never appends to the rejected text.
  m_edit->clear();
  m_edit->setFocus(Qt::OtherFocusReason);
}

void CUnEncryption::OnReset() {
  // Unless the lock is on and the lock button was used, button 3 acts as a plain Cancel.
  if (g_OutputLocked == 1 && g_LockButtonUsed) m_bResetRequest = 1;
  done(prompt::kCancel);
}

void CUnEncryption::reject() { done(prompt::kCancel); }

PasswordReply CUnEncryption::Reply(int result) const {
  PasswordReply r;
  // The password is handed out only after an accepted OK, and reset only on a non-OK end, so one
  // reply never carries both.
  r.ok = result == prompt::kOk && m_bAccepted;
  if (r.ok) r.text = m_strPassword.toStdString();
  r.reset = result != prompt::kOk && m_bResetRequest;
  return r;
}

void CUnEncryption::showEvent(QShowEvent* e) {
  OnInitDialog();
  QDialog::showEvent(e);
}
