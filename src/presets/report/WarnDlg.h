// A one-button notice: the caller sets the message, runs the dialog and reads
// nothing back but the modal result (prompt::kOk for the button,
// prompt::kCancel for Esc or the close box).
#pragma once

#include <QDialog>
#include <QString>

class QPushButton;
class CTransparentStatic;

class CWarnDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CWarnDlg(QWidget* parent = nullptr);

  // Set before the dialog runs.
  QString m_strMessage;

  QPushButton* OkButton() const { return m_btnOk; }
  CTransparentStatic* MessageLabel() const { return m_label; }

  void OnInitDialog();

  void reject() override;  // Esc and the close box: prompt::kCancel

 protected:
  void showEvent(QShowEvent* e) override;  // OnInitDialog

 private:
  QPushButton* m_btnOk = nullptr;
  CTransparentStatic* m_label = nullptr;
};
