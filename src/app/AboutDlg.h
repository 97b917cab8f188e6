// The application's About box: its caption and the version line in the
// language of the moment, and an OK button. The About command (57664) runs
// it; nothing in the program sends that command. UI thread only.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

class CAboutDlg : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kIdVersion = 1867;

  explicit CAboutDlg(QWidget* parent = nullptr);

  // Caption and version line.
  void OnInitDialog();

  QLabel* VersionText() const { return m_version; }
  QPushButton* OkButton() const { return m_ok; }

 private:
  QLabel* m_version = nullptr;
  QPushButton* m_ok = nullptr;
};
