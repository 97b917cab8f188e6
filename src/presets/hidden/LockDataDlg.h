// The traffic monitor: a write log and a read log. The view creates it
// hidden at start-up; nothing shows it or writes into it yet.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class CLockDataDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CLockDataDlg(QWidget* parent = nullptr);

  QPlainTextEdit* WriteLog() const { return m_writeLog; }
  QPlainTextEdit* ReadLog() const { return m_readLog; }
  QPushButton* ClearButton() const { return m_btnClear; }

  void ClearAndShow();
  // Appends `text`, then " (" + the elapsed time + ")" with `withTime`, then
  // a line end with `lineEnd`; the last line stays in view.
  void AppendWriteLog(const QString& text, bool withTime, bool lineEnd);
  void AppendReadLog(const QString& text, bool withTime, bool lineEnd);
  void OnClear();

 private:
  static void Append(QPlainTextEdit* log, const QString& text, bool withTime, bool lineEnd);

  QPlainTextEdit* m_writeLog = nullptr;
  QPlainTextEdit* m_readLog = nullptr;
  QPushButton* m_btnClear = nullptr;
  QLineEdit* m_edit1884 = nullptr;
  QLineEdit* m_edit1885 = nullptr;
};

// The monitor the view made, if any.
extern QPointer<CLockDataDlg> g_pLockDataDlg;
