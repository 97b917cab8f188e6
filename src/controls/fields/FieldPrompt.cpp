/*
 * Sends each field prompt to the installed hook, or logs it as a warning when no hook is set.
 */
#include "controls/fields/FieldPrompt.h"

#include <QDebug>

namespace fieldprompt {

namespace {
Hook& Installed() {
  static Hook hook;
  return hook;
}
}  // namespace

void SetMessageBoxHook(Hook hook) { Installed() = std::move(hook); }

int MessageBox(const QString& text, int style, int code) {
  if (const Hook& hook = Installed()) return hook(text, style, code);
  qWarning().noquote() << "message box (no dialog installed):" << text;
  // The caller then goes on as if OK was pressed.
  return 1;  // IDOK
}

}  // namespace fieldprompt
