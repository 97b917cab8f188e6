// The name entry of a machine-preset save: shows the slot's stored name and
// returns the text exactly as typed (13 bytes, printable ASCII) on OK.
// Cancel, Esc and the close box give no name.
#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;
class CChEnEdit;

class CSaveDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CSaveDlg(QWidget* parent = nullptr);

  // Set before the dialog runs: the preset 1..6.
  int m_nSlot = 1;
  // Valid after the dialog ended with prompt::kOk.
  QString m_strName;

  CChEnEdit* NameEdit() const { return m_edit; }
  QLabel* SlotLabel() const { return m_label; }
  QPushButton* OkButton() const { return m_btnOk; }
  QPushButton* CancelButton() const { return m_btnCancel; }

  void OnInitDialog();
  void ShowSlotName();
  void OnOK();
  void OnCancel();

  void reject() override;  // OnCancel

 protected:
  void showEvent(QShowEvent* e) override;  // OnInitDialog

 private:
  QPushButton* m_btnOk = nullptr;
  QPushButton* m_btnCancel = nullptr;
  CChEnEdit* m_edit = nullptr;
  QLabel* m_label = nullptr;
};
