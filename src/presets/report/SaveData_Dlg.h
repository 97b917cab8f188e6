// Asks whether the current presets file is to be saved. The answer is kept
// as a message-box code: prompt::kYes, kNo or kCancel (1 while open); the
// modal result is prompt::kOk for YES and prompt::kCancel otherwise, so only
// Answer() tells NO from Cancel.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

class CSaveData_Dlg : public QDialog {
  Q_OBJECT

 public:
  explicit CSaveData_Dlg(QWidget* parent = nullptr);

  int Answer() const { return m_answer; }

  QPushButton* YesButton() const { return m_btnYes; }
  QPushButton* NoButton() const { return m_btnNo; }
  QPushButton* CancelButton() const { return m_btnCancel; }
  QLabel* Question() const { return m_label; }

  void OnInitDialog();
  void OnYes();
  void OnNo();
  void OnCancel();

  void reject() override;  // OnCancel: Esc and the close box

 protected:
  void showEvent(QShowEvent* e) override;  // OnInitDialog

 private:
  QPushButton* m_btnYes = nullptr;
  QPushButton* m_btnCancel = nullptr;
  QPushButton* m_btnNo = nullptr;
  QLabel* m_label = nullptr;
  int m_answer = 1;
};
