/*
 * Builds the map question dialog in code at 183 x 78 dialog units, with a wrapped text above a row
 * of three buttons, and records which button ended it in m_nChoice for the caller to read after
 * exec. Clear is the default button and so the one that answers Enter; Cancel, Escape and the
 * close box all go through OnCancel, which sets kCancelled and rejects.
 */
#include "pages/output/ReMap_Dlg.h"

#include <QLabel>
#include <QPushButton>

#include "controls/widgets/WinDefs.h"
#include "pages/output/PageBuild.h"
#include "res/DialogUnits.h"
#include "res/Language.h"
#include "res/core/StringTable.h"

namespace {
// Arial 9 point, the template's font.
constexpr dlgunits::BaseUnits kReMapBase{6, 15};
}  // namespace

CReMap_Dlg::CReMap_Dlg(QWidget* parent) : QDialog(parent) {
  pagebuild::SetUpDialog(this, 183, 78, kReMapBase);
  // Ids 1 and 2 match the ids that Button() maps back to these buttons.
  m_btnReset = pagebuild::AddRowButton(this, 1, 9, kReMapBase);
  m_btnReset->setDefault(true);
  m_btnDefault = pagebuild::AddRowButton(this, kIdDefault, 67, kReMapBase);
  m_btnCancel = pagebuild::AddRowButton(this, 2, 125, kReMapBase);
  m_stText = new QLabel(this);
  SetDlgCtrlID(m_stText, kIdText);
  // The English text is wider than the dialog: it takes a second line,
  // centred above the buttons, rather than losing both ends.
  m_stText->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
  m_stText->setWordWrap(true);
  m_stText->setGeometry(dlgunits::ToPixels(1, 22, 180, 30, kReMapBase));
  connect(m_btnReset, &QPushButton::clicked, this, &CReMap_Dlg::OnOK);
  connect(m_btnDefault, &QPushButton::clicked, this, &CReMap_Dlg::OnDefault);
  connect(m_btnCancel, &QPushButton::clicked, this, &CReMap_Dlg::OnCancel);
  // Run from the constructor, so the texts are set and the choice starts at kClear before exec.
  OnInitDialog();
}

void CReMap_Dlg::OnInitDialog() {
  m_nChoice = kClear;
  setWindowTitle(language::Text(strid::kMapCaption));
  m_btnReset->setText(language::Text(strid::kReMapClear));
  m_btnDefault->setText(language::Text(strid::kReMapDefault));
  m_btnCancel->setText(language::Text(strid::kMapCancel));
  m_stText->setText(language::Text(strid::kReMapText));
}

void CReMap_Dlg::OnOK() {
  m_nChoice = kClear;
  done(QDialog::Accepted);
}

void CReMap_Dlg::OnDefault() {
  m_nChoice = kDefault;
  done(QDialog::Accepted);
}

// Also reached through reject(), so every way of closing without Clear or Default leaves
// kCancelled.
void CReMap_Dlg::OnCancel() {
  m_nChoice = kCancelled;
  done(QDialog::Rejected);
}

QPushButton* CReMap_Dlg::Button(int id) const {
  switch (id) {
    case 1: return m_btnReset;
    case 2: return m_btnCancel;
    case kIdDefault: return m_btnDefault;
    default: return nullptr;
  }
}
