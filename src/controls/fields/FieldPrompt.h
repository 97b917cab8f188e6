// The message box of the value fields. The application's own message-box
// dialog lives in a layer above, so the shell installs it here; until then a
// prompt only goes to the debug log.
#pragma once

#include <QString>
#include <functional>

namespace fieldprompt {

// (text, style, code) -> the button chosen; style 0 is one OK button, code
// -2 a Chinese and -3 an English caption.
using Hook = std::function<int(const QString& text, int style, int code)>;

// Installs the message box; an empty hook logs again.
void SetMessageBoxHook(Hook hook);
int MessageBox(const QString& text, int style, int code);

}  // namespace fieldprompt
