// Asks, before the two channels of a pair (CH1/CH2, CH3/CH4, CH5/CH6) are
// linked, whose data is to be applied to both: 0 the first, 1 the second.
// The opener sets the pair; nothing in the program opens it yet. Escape is
// Cancel. UI thread only.
#pragma once

#include <QDialog>

class CButtonRadio;
class QLabel;
class QPushButton;

class CCH_Link_Dlg : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kTemplateId = 370;
  static constexpr int kIdFirst = 2259, kIdSecond = 2258;

  explicit CCH_Link_Dlg(QWidget* parent = nullptr);

  // -1 until the opener sets 0..2; any other pair keeps the template's texts.
  void SetPair(int pair) { m_nPair = pair; }
  void OnInitDialog();
  int exec() override;
  // A radio click: the choice follows at once.
  void UpdateChoice();

  int Choice() const { return m_nApply; }
  CButtonRadio* Radio(int id) const { return id == kIdFirst ? m_rbFirst : id == kIdSecond ? m_rbSecond : nullptr; }
  QPushButton* Button(int id) const { return id == 1 ? m_btnOK : id == 2 ? m_btnCancel : nullptr; }

 private:
  QLabel* m_stText = nullptr;
  CButtonRadio* m_rbFirst = nullptr;
  CButtonRadio* m_rbSecond = nullptr;
  QPushButton* m_btnOK = nullptr;
  QPushButton* m_btnCancel = nullptr;
  int m_nApply = 0;
  int m_nPair = -1;
};
