// The About dialog of menu 731: the device's version, the software's
// version and, while a link is open, the device's serial number (bytes
// 8..47 of system block 18). Quit ends it with prompt::kOk; the hidden Help
// button does nothing and the hidden link line has no target.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class CHyLink;
class CTransparentStatic;

class CVersionDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CVersionDlg(QWidget* parent = nullptr);

  CTransparentStatic* DeviceLine() const { return m_device; }
  CTransparentStatic* SoftwareLine() const { return m_software; }
  CTransparentStatic* SerialLine() const { return m_serial; }
  CTransparentStatic* NoticeLine() const { return m_notice; }
  QPushButton* QuitButton() const { return m_btnQuit; }
  QPushButton* HiddenButton() const { return m_btnHidden; }

  void OnInitDialog();
  void OnQuit();
  void OnHiddenButton() {}

 protected:
  void showEvent(QShowEvent* e) override;  // OnInitDialog
  void paintEvent(QPaintEvent* e) override;  // the dialog brush

 private:
  QLabel* m_picture = nullptr;
  CHyLink* m_link = nullptr;
  CTransparentStatic* m_notice = nullptr;
  QPushButton* m_btnHidden = nullptr;
  CTransparentStatic* m_software = nullptr;
  CTransparentStatic* m_device = nullptr;
  CTransparentStatic* m_empty = nullptr;
  CTransparentStatic* m_serial = nullptr;
  QPushButton* m_btnQuit = nullptr;
};
