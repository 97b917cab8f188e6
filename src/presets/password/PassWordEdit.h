// The fixed-password field: masked, at most six characters, and only ASCII
// letters and digits enter, whether typed or composed by an input method.
// Paste, copy and cut do nothing, and nothing can be dropped in, so the
// password can neither be pasted in nor carried out.
//
// UI thread only.
#pragma once

#include <QLineEdit>

class CPassWordEdit : public QLineEdit {
  Q_OBJECT
 public:
  explicit CPassWordEdit(QWidget* parent = nullptr);

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void inputMethodEvent(QInputMethodEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;
};
