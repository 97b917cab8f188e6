// The one way the program shows a message box: the application's dialog
// (CMessageBoxDlg) with the program's name as caption unless the code picks
// one, run modally over the window in front. The application hands these to
// whatever asks (CAppPrompts, the value fields' hook).
//
// UI thread only; never while ModelMutex() or DeviceLock() is held, nor in
// the middle of a change: the box's modal loop goes on dispatching timers and
// link notices.
#pragma once

#include <QString>

class QWidget;

// The dialog side of the application's message-box hook: text, box type
// (buttons in the low nibble), code (caption and self-closing). Returns the
// box's answer (prompt::kOk, kCancel, kYes, kNo). `owner` is the window the
// box stays over; none takes the active window. Without a QApplication, or
// off its thread, there is nothing to show: the text goes to the log and the
// box answers as if it had closed by itself. `caption` is passed on to
// CMessageBoxDlg::SetMessage, which shows the program's name instead, so a
// box with code 0 always carries the program's name.
int RunMessageBox(const QString& text, int type, int code, QWidget* owner = nullptr,
                  const QString& caption = QString());

// The message-box call of the link, view and page code. The owner and the
// reserved argument are not used: the box stays over the active window. The
// code picks the caption as RunMessageBox's does.
int AppMessageBox(QWidget* owner, const QString& text, const QString& caption, int type,
                  int reserved, int code);
