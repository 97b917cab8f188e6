/*
 * Builds a fixed-size About dialog holding a version label and a default OK button that accepts
 * it. Its caption, version line and button text come from the current language, and are set once
 * when the dialog is built.
 */
#include "app/AboutDlg.h"

#include <QLabel>
#include <QPalette>
#include <QPushButton>

#include "logic/ViewTextIds.h"
#include "controls/widgets/WinDefs.h"
#include "res/AppSetup.h"
#include "res/Language.h"
#include "res/core/StringTable.h"

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
  setFixedSize(300, 110);
  setFont(g_DialogFont16);
  QPalette palette = this->palette();
  palette.setBrush(QPalette::Window, g_DialogBrush);
  setPalette(palette);
  setAutoFillBackground(true);
  m_version = new QLabel(this);
  SetDlgCtrlID(m_version, kIdVersion);
  m_version->setGeometry(20, 20, 260, 24);
  m_ok = new QPushButton(this);
  SetDlgCtrlID(m_ok, 1);
  m_ok->setGeometry(110, 64, 80, 26);
  m_ok->setDefault(true);
  connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
  // Public, so calling it again refreshes all three texts in whatever language is current by then.
  OnInitDialog();
}

void CAboutDlg::OnInitDialog() {
  setWindowTitle(language::Text(textid::kAboutCaption));
  m_version->setText(language::Text(textid::kAboutVersion));
  m_ok->setText(language::Text(strid::kMsgBoxOk));
}
