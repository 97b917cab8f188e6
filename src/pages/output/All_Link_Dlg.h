// Asks in which direction the data of left/right mirror outputs is to be
// copied before they are linked: 0 left to right (the start), 1 right to
// left. It only returns the choice; the output page carries it out.
// Escape and the close box cancel.
// UI thread only.
#pragma once

#include <QDialog>

class CButtonRadio;
class CTransparentStatic;
class QPushButton;

class CAll_Link_Dlg : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kTemplateId = 369;
  static constexpr int kIdLeftToRight = 2251, kIdRightToLeft = 2252, kIdText = 2754;

  explicit CAll_Link_Dlg(QWidget* parent = nullptr);

  void OnInitDialog();
  void OnOK();
  // A radio click: the radios' state into the direction at once.
  void UpdateDirection();

  int Direction() const { return m_nDirection; }
  QPushButton* Button(int id) const { return id == 1 ? m_btnOK : id == 2 ? m_btnCancel : nullptr; }
  CButtonRadio* Radio(int id) const;
  CTransparentStatic* Text() const { return m_stText; }

 private:
  QPushButton* m_btnOK = nullptr;
  QPushButton* m_btnCancel = nullptr;
  CTransparentStatic* m_stText = nullptr;
  CButtonRadio* m_rbLeftToRight = nullptr;
  CButtonRadio* m_rbRightToLeft = nullptr;
  int m_nDirection = 0;
};
