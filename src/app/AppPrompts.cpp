/*
 * Implements IPrompts with Qt. Message boxes go to RunMessageBox, file choice goes to a Qt file
 * dialog with its own replace question, and help files go to the desktop's URL handler. The
 * password, factory-reset and modal-dialog questions go to runners installed after construction.
 * With no runner set, each returns a default (an empty reply, false, Cancel), except the
 * application About box, which is built here.
 */
#include "app/AppPrompts.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QUrl>
#include <utility>

#include "app/AboutDlg.h"
#include "logic/RegistrySettings.h"
#include "presets/AppMessageBox.h"
#include "res/Language.h"
#include "res/core/StringTable.h"

namespace {
QString Q(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

CAppPrompts::CAppPrompts(QWidget* owner) : m_owner(owner) {}

void CAppPrompts::SetDialogRunner(std::function<int(ModalDialog)> runner) {
  m_dialogRunner = std::move(runner);
}

void CAppPrompts::SetPasswordRunner(std::function<PasswordReply(int)> runner) {
  m_passwordRunner = std::move(runner);
}

void CAppPrompts::SetFactoryResetRunner(std::function<bool()> runner) {
  m_factoryResetRunner = std::move(runner);
}

int CAppPrompts::MessageBox(const std::string& text, int type, int code,
                            const std::string& caption) {
  return RunMessageBox(Q(text), type, code, nullptr, Q(caption));
}

std::string CAppPrompts::ChooseFile(const FileRequest& request) {
  // Over a modal dialog that asks, else over the owner.
  QWidget* over = QApplication::activeModalWidget();
  // The parent is the active modal widget if there is one, else the owner, which the QPointer
  // makes null once it is gone. The start folder is the nearest existing folder to the one
  // requested.
  QFileDialog dlg(over ? over : m_owner.data(), Q(request.title),
                  Q(RegistrySettings::NearestExistingFolder(request.folder)), Q(request.filter));
  // Qt's own dialog, the same on every desktop and under the offscreen
  // platform; the replace question is our message box, in our language.
  dlg.setOption(QFileDialog::DontUseNativeDialog);
  // Qt's overwrite question is turned off so that the loop below asks instead, through the
  // application's message box.
  dlg.setOption(QFileDialog::DontConfirmOverwrite);
  dlg.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dlg.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  if (!request.defaultSuffix.empty()) dlg.setDefaultSuffix(Q(request.defaultSuffix));
  if (!request.fileName.empty()) dlg.selectFile(Q(request.fileName));
  // Reruns the dialog until it is cancelled, an open or a new file is chosen, or Yes confirms a
  // replace. For example, saving onto an existing file and answering No shows the dialog again
  // with that file still selected.
  for (;;) {
    if (dlg.exec() != QDialog::Accepted) return {};
    const QStringList chosen = dlg.selectedFiles();
    if (chosen.isEmpty() || chosen.front().isEmpty()) return {};
    const QString path = chosen.front();
    if (!request.save || !QFileInfo::exists(path)) return path.toStdString();
    const QString question = language::Text(
        TextRef{strid::kMsgBoxReplaceFile, {QFileInfo(path).fileName().toStdString()}});
    // The caption in the language of the text.
    if (RunMessageBox(question, prompt::kTypeYesNo, language::Chinese() ? -2 : -3) == prompt::kYes)
      return path.toStdString();
    dlg.selectFile(path);
  }
}

PasswordReply CAppPrompts::AskLockPassword(int mode) {
  // With no runner, the reply is default-constructed.
  if (!m_passwordRunner) return {};
  return m_passwordRunner(mode);
}

bool CAppPrompts::ConfirmFactoryReset() {
  return m_factoryResetRunner ? m_factoryResetRunner() : false;
}

bool CAppPrompts::OpenHelpFile(const std::string& path) {
  const QFileInfo file(Q(path));
  // An empty path, a directory or a missing file returns false before anything is opened.
  if (path.empty() || !file.isFile()) return false;
  return QDesktopServices::openUrl(QUrl::fromLocalFile(file.absoluteFilePath()));
}

int CAppPrompts::RunDialog(ModalDialog dialog) {
  // The local About box is used only when no runner is set; once a runner exists, it receives
  // every dialog, AppAbout included.
  if (!m_dialogRunner && dialog == ModalDialog::AppAbout) {
    CAboutDlg about(m_owner.data());
    return about.exec() == QDialog::Accepted ? prompt::kOk : prompt::kCancel;
  }
  if (!m_dialogRunner) return prompt::kCancel;
  return m_dialogRunner(dialog);
}
