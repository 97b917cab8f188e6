/*
 * Builds the pair-link dialog: a word-wrapped question, two radios and OK/Cancel placed in dialog
 * units. The constructor runs OnInitDialog, and exec runs it again, so a pair set with SetPair
 * after construction still reaches the radio texts and the caption. Radio clicks and OK store the
 * second radio's state into m_nApply. Cancel leaves the last stored value.
 */
#include "pages/output/CH_Link_Dlg.h"

#include <QLabel>
#include <QPushButton>

#include "controls/widgets/ButtonRadio.h"
#include "controls/widgets/WinDefs.h"
#include "pages/output/PageBuild.h"
#include "res/DialogUnits.h"
#include "res/Language.h"
#include "res/core/StringTable.h"

namespace {
constexpr dlgunits::BaseUnits kLinkBase{6, 14};
}  // namespace

CCH_Link_Dlg::CCH_Link_Dlg(QWidget* parent) : QDialog(parent) {
  pagebuild::SetUpDialog(this, 166, 96, kLinkBase);
  m_stText = new QLabel(this);
  // The template's line is too short for the question in the dialog font.
  m_stText->setWordWrap(true);
  m_stText->setGeometry(dlgunits::ToPixels(6, 5, 154, 24, kLinkBase));
  m_rbFirst = new CButtonRadio(this);
  SetDlgCtrlID(m_rbFirst, kIdFirst);
  // Each radio grows three pixels up and three down, so it keeps its centre line but gets a taller
  // hit area.
  m_rbFirst->setGeometry(dlgunits::ToPixels(6, 33, 101, 8, kLinkBase).adjusted(0, -3, 0, 3));
  m_rbSecond = new CButtonRadio(this);
  SetDlgCtrlID(m_rbSecond, kIdSecond);
  m_rbSecond->setGeometry(dlgunits::ToPixels(6, 49, 97, 8, kLinkBase).adjusted(0, -3, 0, 3));
  // The first radio starts checked, matching m_nApply's starting 0.
  m_rbFirst->setChecked(true);
  m_btnOK = pagebuild::AddButton(this, 1, dlgunits::ToPixels(56, 79, 50, 14, kLinkBase));
  m_btnOK->setDefault(true);
  m_btnCancel = pagebuild::AddButton(this, 2, dlgunits::ToPixels(112, 79, 50, 14, kLinkBase));
  connect(m_rbFirst, &QAbstractButton::clicked, this, &CCH_Link_Dlg::UpdateChoice);
  connect(m_rbSecond, &QAbstractButton::clicked, this, &CCH_Link_Dlg::UpdateChoice);
  // Re-reading the radios before accepting makes Choice() match what is checked at OK.
  connect(m_btnOK, &QPushButton::clicked, this, [this] {
    UpdateChoice();
    accept();
  });
  connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  OnInitDialog();
}

void CCH_Link_Dlg::OnInitDialog() {
  m_stText->setText(language::Text(strid::kPairLinkQuestion));
  m_btnOK->setText(language::Text(strid::kMapOk));
  m_btnCancel->setText(language::Text(strid::kMapCancel));
  // The radio strings come two per pair and the captions one per pair. For pair 1 the radios take
  // kPairLinkRadio+2 and +3, and the caption takes kPairLinkPairCaption+1. Any other pair,
  // including the default -1, blanks both radios and shows the generic caption.
  if (m_nPair >= 0 && m_nPair <= 2) {
    m_rbFirst->setText(language::Text(strid::kPairLinkRadio + 2 * m_nPair));
    m_rbSecond->setText(language::Text(strid::kPairLinkRadio + 2 * m_nPair + 1));
    setWindowTitle(language::Text(strid::kPairLinkPairCaption + m_nPair));
  } else {
    m_rbFirst->setText(QString());
    m_rbSecond->setText(QString());
    setWindowTitle(language::Text(strid::kPairLinkCaption));
  }
}

// Texts are refreshed on every opening because the pair may have changed since construction.
int CCH_Link_Dlg::exec() {
  OnInitDialog();
  return QDialog::exec();
}

// Only the second radio is tested; any other state counts as 0.
void CCH_Link_Dlg::UpdateChoice() { m_nApply = m_rbSecond->isChecked() ? 1 : 0; }
