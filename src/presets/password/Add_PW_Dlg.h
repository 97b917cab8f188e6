// The fixed-password login of the preset and mode panel: a window of its
// own without caption or border (its own taskbar entry), a masked field of
// six letters and digits, and a login button. The opener runs it modally
// and reads Flag(): 1 when the typed text was the fixed password. A wrong
// password shows "Password error!" and the dialog stays open with the text
// kept. Enter in the field logs in; Esc only takes the focus from the field
// and never closes; the close button ends with cancel.
//
// UI thread only.
#pragma once

#include <QDialog>

class CBitButton;
class CPassWordEdit;
class IPrompts;

class CAdd_PW_Dlg : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kWidth = 270;
  static constexpr int kHeight = 161;

  explicit CAdd_PW_Dlg(IPrompts& prompts, QWidget* parent = nullptr);

  int Flag() const { return m_flag; }
  void OnOK();
  void OnClose();
  void OnMinimize();

  CPassWordEdit* Edit() const { return m_edit; }
  CBitButton* LoginButton() const { return m_login; }
  CBitButton* CloseButton() const { return m_close; }
  CBitButton* MinimizeButton() const { return m_minimize; }

 protected:
  void paintEvent(QPaintEvent*) override;
  void keyPressEvent(QKeyEvent* e) override;
  void OnInitDialog();
  void OnPaint();

 private:
  IPrompts& m_prompts;
  CBitButton* m_close = nullptr;
  CBitButton* m_minimize = nullptr;
  CPassWordEdit* m_edit = nullptr;
  CBitButton* m_login = nullptr;
  int m_flag = 0;
};
