/*
 * Builds the link-direction dialog in dialog units: the question, two radios and OK/Cancel, wires
 * them, then fills the texts through OnInitDialog. Each radio click and OK copy the radios' state
 * into m_nDirection. Direction() therefore reads 1 only when right-to-left was checked at the last
 * click or at OK, and 0 otherwise. After Cancel it still holds whatever the last radio click
 * stored.
 */
#include "pages/output/All_Link_Dlg.h"

#include <QPushButton>

#include "controls/widgets/ButtonRadio.h"
#include "controls/widgets/TransparentStatic.h"
#include "controls/widgets/WinDefs.h"
#include "pages/output/PageBuild.h"
#include "res/DialogUnits.h"
#include "res/Language.h"
#include "res/core/StringTable.h"

namespace {
constexpr dlgunits::BaseUnits kAllLinkBase{6, 15};
}  // namespace

CAll_Link_Dlg::CAll_Link_Dlg(QWidget* parent) : QDialog(parent) {
  pagebuild::SetUpDialog(this, 183, 78, kAllLinkBase);
  m_btnOK = pagebuild::AddRowButton(this, 1, 37, kAllLinkBase);
  m_btnOK->setDefault(true);
  m_btnCancel = pagebuild::AddRowButton(this, 2, 101, kAllLinkBase);
  m_stText = new CTransparentStatic(this);
  SetDlgCtrlID(m_stText, kIdText);
  m_stText->SetStyle(SS_CENTER);
  // The text box gets eight extra pixels at its bottom edge only; its top and width stay as the
  // template places them.
  m_stText->setGeometry(dlgunits::ToPixels(8, 5, 170, 16, kAllLinkBase).adjusted(0, 0, 0, 8));
  m_rbLeftToRight = new CButtonRadio(this);
  SetDlgCtrlID(m_rbLeftToRight, kIdLeftToRight);
  m_rbLeftToRight->setGeometry(dlgunits::ToPixels(45, 25, 125, 10, kAllLinkBase));
  m_rbRightToLeft = new CButtonRadio(this);
  SetDlgCtrlID(m_rbRightToLeft, kIdRightToLeft);
  m_rbRightToLeft->setGeometry(dlgunits::ToPixels(45, 39, 125, 10, kAllLinkBase));
  // Left-to-right starts checked, which matches the 0 that m_nDirection starts with.
  m_rbLeftToRight->setChecked(true);
  connect(m_btnOK, &QPushButton::clicked, this, &CAll_Link_Dlg::OnOK);
  connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(m_rbLeftToRight, &QAbstractButton::clicked, this, &CAll_Link_Dlg::UpdateDirection);
  connect(m_rbRightToLeft, &QAbstractButton::clicked, this, &CAll_Link_Dlg::UpdateDirection);
  OnInitDialog();
}

void CAll_Link_Dlg::OnInitDialog() {
  setWindowTitle(language::Text(strid::kMapCaption));
  m_stText->SetText(language::Text(strid::kLinkText));
  m_rbLeftToRight->setText(language::Text(strid::kLinkLeftToRight));
  m_rbRightToLeft->setText(language::Text(strid::kLinkRightToLeft));
  m_btnOK->setText(language::Text(strid::kMapOk));
  m_btnCancel->setText(language::Text(strid::kMapCancel));
}

void CAll_Link_Dlg::UpdateDirection() { m_nDirection = m_rbRightToLeft->isChecked() ? 1 : 0; }

// The radios are read again here, so the result is whatever is checked when OK is pressed, even if
// no click reached UpdateDirection.
void CAll_Link_Dlg::OnOK() {
  UpdateDirection();
  accept();
}

// Any id other than the two radio ids gives null.
CButtonRadio* CAll_Link_Dlg::Radio(int id) const {
  return id == kIdLeftToRight ? m_rbLeftToRight : id == kIdRightToLeft ? m_rbRightToLeft : nullptr;
}
