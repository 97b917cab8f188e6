#include "presets/AppMessageBox.h"

#include <QApplication>
#include <QDebug>
#include <QPointer>
#include <QThread>
#include <QWidget>
#include <string>

#include "platform/Trace.h"
#include "presets/MessageBoxDlg.h"
#include "presets/core/MessageBoxRules.h"

int RunMessageBox(const QString& text, int type, int code, QWidget* owner, const QString& caption) {
  const unsigned boxType = static_cast<unsigned>(type);
  // No window can be made without a QApplication, nor off its thread.
  QApplication* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  if (!app || QThread::currentThread() != app->thread()) {
    qWarning().noquote() << "message box (no window can be shown here):" << text;
    return msgboxrules::AnswerFor(boxType, msgboxrules::Ending::Expiry);
  }
  if (!owner) owner = QApplication::activeWindow();
  // On the heap and watched: should the owner go while the box is up, it
  // takes the box with it, and a box on this stack would be deleted twice.
  QPointer<CMessageBoxDlg> box = new CMessageBoxDlg(owner);
  box->SetMessage(text, boxType, caption, code);
  // What the installer is told, for whoever traces the view: a report of a
  // fault in a car names the box's words, not its pixels.
  if (Trace::On(Trace::kView))
    Trace::Write(Trace::kView, "message box " + std::to_string(code) + ": " + text.toStdString());
  box->exec();
  if (!box) return msgboxrules::AnswerFor(boxType, msgboxrules::Ending::Cancel);
  const int answer = box->Answer();
  delete box.data();
  return answer;
}

int AppMessageBox(QWidget*, const QString& text, const QString& caption, int type, int, int code) {
  // As every framework box: over the active window, whoever asked.
  return RunMessageBox(text, type, code, nullptr, caption);
}
