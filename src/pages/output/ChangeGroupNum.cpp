/*
 * Builds the group-choice dialog: four numbered buttons and a centred prompt. Buttons 1 to 3 call
 * Choose with their number. Button 4 carries the dialog's OK id, is the default, and goes through
 * OnOK to Choose(4). Choose stores the group and accepts, and reject stores 0. OnInitDialog, rerun
 * by exec, clears the choice and applies the EnableGroup flags, so flags set after construction
 * take effect on opening.
 */
#include "pages/output/ChangeGroupNum.h"

#include <QPushButton>

#include "controls/widgets/TransparentStatic.h"
#include "controls/widgets/WinDefs.h"
#include "pages/output/PageBuild.h"
#include "res/DialogUnits.h"
#include "res/Language.h"
#include "res/core/StringTable.h"

namespace {
constexpr dlgunits::BaseUnits kGroupBase{6, 14};
}  // namespace

CChangeGroupNum::CChangeGroupNum(QWidget* parent) : QDialog(parent) {
  pagebuild::SetUpDialog(this, 160, 91, kGroupBase);
  const int ids[4] = {kIdGroup1, kIdGroup2, kIdGroup3, kIdGroup4};
  // Each rectangle is x, y, width, height in dialog units, converted with kGroupBase.
  const QRect places[4] = {{32, 41, 32, 13}, {93, 40, 32, 13}, {32, 63, 32, 13}, {93, 63, 32, 13}};
  for (int g = 0; g < 4; ++g) {
    m_btnGroup[g] = pagebuild::AddButton(this, ids[g], dlgunits::ToPixels(places[g], kGroupBase));
    m_btnGroup[g]->setText(QString::number(g + 1));
    // The index is captured by value, so each lambda reports its own 1-based group.
    if (g < 3) connect(m_btnGroup[g], &QPushButton::clicked, this, [this, g] { Choose(g + 1); });
  }
  m_btnGroup[3]->setDefault(true);
  connect(m_btnGroup[3], &QPushButton::clicked, this, &CChangeGroupNum::OnOK);
  m_stPrompt = new CTransparentStatic(this);
  SetDlgCtrlID(m_stPrompt, kIdPrompt);
  m_stPrompt->SetStyle(SS_CENTER);
  m_stPrompt->setGeometry(dlgunits::ToPixels(15, 17, 121, 17, kGroupBase));
  OnInitDialog();
}

void CChangeGroupNum::EnableGroup(int group, bool on) {
  // Groups outside 1..4 are ignored.
  if (group >= 1 && group <= 4) m_bEnable[group - 1] = on ? 1 : 0;
}

void CChangeGroupNum::OnInitDialog() {
  m_nGroup = 0;
  setWindowTitle(language::Text(strid::kJoinGroupCaption));
  // m_bEnable starts all zero, so a button stays disabled unless EnableGroup turned it on.
  for (int g = 0; g < 4; ++g) m_btnGroup[g]->setEnabled(m_bEnable[g] != 0);
  m_stPrompt->SetText(language::Text(strid::kJoinGroupPrompt));
}

int CChangeGroupNum::exec() {
  OnInitDialog();
  return QDialog::exec();
}

void CChangeGroupNum::Choose(int group) {
  m_nGroup = group;
  accept();
}

void CChangeGroupNum::OnOK() { Choose(4); }

// Escape and the close box reach here as well, so Chosen() is 0 after any cancel.
void CChangeGroupNum::reject() {
  m_nGroup = 0;
  QDialog::reject();
}

QPushButton* CChangeGroupNum::GroupButton(int group) const {
  return group >= 1 && group <= 4 ? m_btnGroup[group - 1] : nullptr;
}
