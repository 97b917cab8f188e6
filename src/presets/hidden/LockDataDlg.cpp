/*
 * A fixed-size dialog with two text logs, for writing and for reading, each with a label, plus two
 * line edits and a button that clears both logs. All geometry comes from dialog units converted on
 * an 8 by 16 base. g_pLockDataDlg is a QPointer, so it becomes null once the dialog is destroyed.
 * Callers add text with AppendWriteLog and AppendReadLog, and ClearAndShow empties both logs
 * before showing the dialog.
 */
#include "presets/hidden/LockDataDlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>

#include "model/GlobalObjects.h"
#include "res/DialogUnits.h"
#include "res/Language.h"
#include "res/core/StringTable.h"

QPointer<CLockDataDlg> g_pLockDataDlg;

namespace {
// Template 109 in the System font's dialog units (8 x 16 base).
constexpr dlgunits::BaseUnits kSystemFont{8, 16};
constexpr int kLockDataWidthUnits = 476;
constexpr int kLockDataHeightUnits = 219;
const QRect kWriteUnits(8, 22, 222, 169);
const QRect kReadUnits(239, 22, 207, 169);
const QRect kWriteLabelUnits(82, 6, 31, 9);
const QRect kReadLabelUnits(326, 6, 25, 8);
const QRect kClearUnits(157, 197, 50, 14);
const QRect kEdit1884Units(36, 194, 40, 14);
const QRect kEdit1885Units(250, 195, 40, 14);
}  // namespace

CLockDataDlg::CLockDataDlg(QWidget* parent) : QDialog(parent) {
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  // The 476 by 219 unit template is converted to pixels once, and the dialog cannot be resized.
  setFixedSize(dlgunits::ToPixelsX(kLockDataWidthUnits, kSystemFont), dlgunits::ToPixelsY(kLockDataHeightUnits, kSystemFont));
  setWindowTitle(language::Text(strid::kLockDataCaption));
  m_writeLog = new QPlainTextEdit(this);
  m_writeLog->setGeometry(dlgunits::ToPixels(kWriteUnits, kSystemFont));
  m_readLog = new QPlainTextEdit(this);
  m_readLog->setGeometry(dlgunits::ToPixels(kReadUnits, kSystemFont));
  auto* writeLabel = new QLabel(language::Text(strid::kLockDataWrite), this);
  writeLabel->setGeometry(dlgunits::ToPixels(kWriteLabelUnits, kSystemFont));
  auto* readLabel = new QLabel(language::Text(strid::kLockDataRead), this);
  readLabel->setGeometry(dlgunits::ToPixels(kReadLabelUnits, kSystemFont));
  m_btnClear = new QPushButton(language::Text(strid::kLockDataClear), this);
  m_btnClear->setGeometry(dlgunits::ToPixels(kClearUnits, kSystemFont));
  m_edit1884 = new QLineEdit(this);
  m_edit1884->setGeometry(dlgunits::ToPixels(kEdit1884Units, kSystemFont));
  m_edit1885 = new QLineEdit(this);
  m_edit1885->setGeometry(dlgunits::ToPixels(kEdit1885Units, kSystemFont));
  connect(m_btnClear, &QPushButton::clicked, this, &CLockDataDlg::OnClear);
  // The dialog starts hidden; ClearAndShow is the way this code shows it.
  hide();
}

void CLockDataDlg::ClearAndShow() {
  OnClear();
  show();
}

void CLockDataDlg::OnClear() {
  m_writeLog->clear();
  m_readLog->clear();
}

// Each call rebuilds the whole text and replaces the log's contents with it, so the cost grows
// with the log's length. The optional elapsed time goes in parentheses after the text, and the
// optional line end is "\r\n".
void CLockDataDlg::Append(QPlainTextEdit* log, const QString& text, bool withTime, bool lineEnd) {
  QString all = log->toPlainText() + text;
  if (withTime) all += QStringLiteral(" (") + QString::fromStdString(ShowElapsedTime(PerfCounter())) + ')';
  if (lineEnd) all += QStringLiteral("\r\n");
  log->setPlainText(all);
  // Moves the scroll bar to its maximum after the text is replaced, so the newest text is in view.
  log->verticalScrollBar()->setValue(log->verticalScrollBar()->maximum());
}

void CLockDataDlg::AppendWriteLog(const QString& text, bool withTime, bool lineEnd) {
  Append(m_writeLog, text, withTime, lineEnd);
}

void CLockDataDlg::AppendReadLog(const QString& text, bool withTime, bool lineEnd) {
  Append(m_readLog, text, withTime, lineEnd);
}
