// The factory-reset confirmation: OK confirms (prompt::kOk); Cancel, Esc
// and the close box end it with prompt::kCancel, after which the view sends
// nothing.
#pragma once

#include <QDialog>

class QPushButton;
class CTransparentStatic;

class CInitDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CInitDlg(QWidget* parent = nullptr);

  QPushButton* OkButton() const { return m_btnOk; }
  QPushButton* CancelButton() const { return m_btnCancel; }
  CTransparentStatic* Heading() const { return m_heading; }
  CTransparentStatic* Question() const { return m_question; }

  void OnInitDialog();
  void reject() override;

 protected:
  void showEvent(QShowEvent* e) override;  // OnInitDialog
  void paintEvent(QPaintEvent* e) override;

 private:
  QPushButton* m_btnOk = nullptr;
  QPushButton* m_btnCancel = nullptr;
  CTransparentStatic* m_question = nullptr;
  CTransparentStatic* m_heading = nullptr;
};
