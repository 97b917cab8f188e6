/*
 * Builds the view's hidden, zero-size message window and puts up boxes that confirm themselves;
 * PressEnter posts a Return press and release to whichever modal widget of this application is
 * active, and does nothing when none is.
 */
#include "presets/hidden/MsgBox.h"

#include <QApplication>
#include <QKeyEvent>

#include "logic/Prompts.h"
#include "presets/AppMessageBox.h"

CMsgBox::CMsgBox() { hide(); }

CMsgBox::CMsgBox(QWidget* parent) : CMsgBox() { Create(parent); }

void CMsgBox::Create(QWidget* parent) {
  // m_bCreated guards this block, so a second Create keeps the first parent and settings.
  if (m_bCreated) return;
  setParent(parent);
  setObjectName(QStringLiteral("{62BAB41D-B6BB-402C-89EF-5B86830DF68C}"));
  setProperty("ctrlId", kCtrlId);
  setGeometry(0, 0, 0, 0);
  hide();
  m_bCreated = 1;
}

int CMsgBox::Show(const QString& text) {
  m_strText = text;
  // A code of 1000 is a box of the program's own that answers OK after
  // 1,000 ms.
  return AppMessageBox(this, text, QString(), prompt::kTypeOk, 0, kCloseAfterMs);
}

void CMsgBox::PressEnter() {
  QWidget* box = QApplication::activeModalWidget();
  if (!box) return;
  QCoreApplication::postEvent(box, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
  QCoreApplication::postEvent(box, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier));
}
