// The view's invisible message window. Show puts up a box that confirms
// itself after one second through the message box's own time-out: no key
// is injected, so no other window of the desktop can take it. PressEnter
// gives Enter only to this program's active modal box, if any.
#pragma once

#include <QString>
#include <QWidget>

class CMsgBox : public QWidget {
  Q_OBJECT

 public:
  CMsgBox();
  // Created at once as Create does.
  explicit CMsgBox(QWidget* parent);

  // Makes the window a hidden child of `parent` (control id 1000) the first
  // time; later calls do nothing.
  void Create(QWidget* parent);
  bool IsCreated() const { return m_bCreated != 0; }
  // The box's answer: prompt::kOk when it closed by itself.
  int Show(const QString& text);
  static void PressEnter();

  static constexpr int kCtrlId = 1000;
  static constexpr int kCloseAfterMs = 1000;

 private:
  QString m_strText;
  int m_bCreated = 0;
};
