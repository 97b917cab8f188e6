/*
 * Builds the fixed-size name-entry dialog. Each time it is shown, it caps the entry at
 * machinepresets::kCompareBytes, fills it with the slot's stored name and sets the label and
 * button texts. OK copies the edit's text into m_strName before ending with prompt::kOk. Cancel,
 * Esc and the close box end with prompt::kCancel and leave m_strName holding the stored name
 * loaded at show time.
 */
#include "presets/machine/SaveDlg.h"

#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

#include "logic/Prompts.h"
#include "controls/fields/ChEnEdit.h"
#include "presets/machine/core/MachinePresetFlows.h"
#include "res/DialogUnits.h"
#include "res/Language.h"
#include "res/WinFont.h"
#include "res/core/StringTable.h"

namespace {
// Template 666, in dialog units.
constexpr int kSaveWidthUnits = 135;
constexpr int kSaveHeightUnits = 51;
const QRect kEditUnits(43, 7, 79, 13);
const QRect kSaveOkUnits(10, 31, 50, 14);
const QRect kSaveCancelUnits(75, 31, 50, 14);
const QRect kSaveLabelUnits(4, 10, 38, 8);
}  // namespace

CSaveDlg::CSaveDlg(QWidget* parent) : QDialog(parent) {
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  setFont(winfont::Arial(-12));
  setFixedSize(dlgunits::ToPixelsX(kSaveWidthUnits), dlgunits::ToPixelsY(kSaveHeightUnits));
  m_edit = new CChEnEdit(this);
  m_edit->setObjectName(QStringLiteral("save_name"));
  m_edit->setGeometry(dlgunits::ToPixels(kEditUnits));
  m_btnOk = new QPushButton(this);
  m_btnOk->setObjectName(QStringLiteral("save_ok"));
  m_btnOk->setGeometry(dlgunits::ToPixels(kSaveOkUnits));
  m_btnOk->setDefault(true);
  m_btnCancel = new QPushButton(this);
  m_btnCancel->setObjectName(QStringLiteral("save_cancel"));
  m_btnCancel->setGeometry(dlgunits::ToPixels(kSaveCancelUnits));
  m_btnCancel->setAutoDefault(false);
  m_label = new QLabel(this);
  m_label->setGeometry(dlgunits::ToPixels(kSaveLabelUnits));
  connect(m_btnOk, &QPushButton::clicked, this, &CSaveDlg::OnOK);
  connect(m_btnCancel, &QPushButton::clicked, this, &CSaveDlg::OnCancel);
}

void CSaveDlg::OnInitDialog() {
  // Thirteen characters, the number of name bytes compared for duplicates.
  m_edit->setMaxLength(machinepresets::kCompareBytes);
  m_edit->EnableAlign(0);
  ShowSlotName();
}

void CSaveDlg::ShowSlotName() {
  // m_nSlot must be set before the show; a slot outside 1..6 gives an empty name, while the label
  // still shows the number, such as 0.
  m_strName = QString::fromStdString(machinepresets::StoredName(m_nSlot));
  m_edit->SetWindowText(m_strName);
  m_edit->setFocus(Qt::OtherFocusReason);
  m_label->setText(language::Text(TextRef{strid::kPresetSlotLabel, {std::to_string(m_nSlot)}}));
  m_btnOk->setText(language::Text(strid::kMsgBoxOk));
  m_btnCancel->setText(language::Text(strid::kMsgBoxCancel));
  setWindowTitle(language::Text(strid::kPresetNameCaption));
}

void CSaveDlg::OnOK() {
  // Read when OK is pressed, not at show time, and left unchecked; MachinePresetFlows::CheckName
  // judges the text afterwards.
  m_strName = m_edit->text();
  done(prompt::kOk);
}

void CSaveDlg::OnCancel() { done(prompt::kCancel); }

void CSaveDlg::reject() { OnCancel(); }

void CSaveDlg::showEvent(QShowEvent* e) {
  OnInitDialog();
  QDialog::showEvent(e);
}
