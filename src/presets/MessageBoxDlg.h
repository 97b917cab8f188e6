// The application's message box: a text, one or two buttons chosen by the
// box type, a caption chosen by the code, and a timer that closes the box by
// itself with its default answer when the code asks for one. The caller runs
// it modally and reads Answer() afterwards; the modal loop's own result
// carries no meaning. Which caption, buttons and answers a box gets is
// decided in presets/core/MessageBoxRules.h; this class lays the box out and
// shows it.
//
// UI thread only.
#pragma once

#include <QDialog>
#include <QString>

#include "res/DialogUnits.h"

class QLabel;
class QPushButton;

class CMessageBoxDlg : public QDialog {
  Q_OBJECT

 public:
  // The template's font, Arial 9 point at 96 dpi (a 12-pixel character),
  // averages 7 x 14 pixels a character (QFontMetrics of Liberation Sans,
  // metric-compatible with Arial): the box is 320 x 137 pixels.
  static constexpr dlgunits::BaseUnits kBaseUnits{7, 14};
  // Control ids of the template.
  static constexpr int kIdOk = 1;
  static constexpr int kIdCancel = 2;
  static constexpr int kIdText = 1001;

  // The whole message; the box has no parent window.
  CMessageBoxDlg(const QString& text, unsigned type, const QString& caption, int code);
  // SetMessage must follow before the box runs.
  explicit CMessageBoxDlg(QWidget* parent);

  // Stores text, type and code; the caption is always the product name.
  void SetMessage(const QString& text, unsigned type, const QString& caption, int code);

  // prompt::kOk, kCancel, kYes or kNo, as the box ended.
  int Answer() const { return m_answer; }
  // Interval of the running timer 300 in milliseconds; 0 when none runs.
  int CloseTimerMs() const { return m_closeTimer ? m_closeMs : 0; }

  QPushButton* OkButton() const { return m_btnOk; }
  QPushButton* CancelButton() const { return m_btnCancel; }
  QLabel* TextStatic() const { return m_text; }

  // Handlers, reached from the Qt overrides below (tests call them too).
  void OnInitDialog();
  void OnOK();
  void OnCancel();
  void OnTimer(int id);

  void accept() override;  // OnOK
  void reject() override;  // OnCancel: Esc and the close box
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* e) override;    // OnInitDialog, once
  void timerEvent(QTimerEvent* e) override;  // OnTimer
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void Build();
  void SetButtonTexts();
  void ArrangeButtons();
  void SetDefaultAnswer();

  QPushButton* m_btnCancel = nullptr;
  QPushButton* m_btnOk = nullptr;
  QLabel* m_text = nullptr;
  QString m_message;
  unsigned m_type = 0;
  int m_code = 0;
  QString m_caption;
  int m_answer;
  int m_closeTimer = 0;
  int m_closeMs = 0;
  bool m_initialised = false;
};
