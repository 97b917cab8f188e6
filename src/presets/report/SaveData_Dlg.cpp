/*
 * Builds the save question by hand from dialog-unit rectangles and sends each of the three buttons
 * to a handler that records a message-box code in m_answer before closing with done().
 * OnInitDialog sets the texts from the language table and resets the answer. It runs once from the
 * constructor and again on every show, so the texts follow the current language on each run.
 */
#include "presets/report/SaveData_Dlg.h"

#include <QLabel>
#include <QPushButton>

#include "logic/Prompts.h"
#include "res/DialogUnits.h"
#include "res/Language.h"
#include "res/WinFont.h"
#include "res/core/StringTable.h"

namespace {
// Template 719, in dialog units.
constexpr int kSaveDataWidthUnits = 183;
constexpr int kSaveDataHeightUnits = 78;
const QRect kYesUnits(9, 56, 50, 14);
const QRect kNoUnits(67, 56, 50, 14);
const QRect kSaveDataCancelUnits(125, 56, 50, 14);
const QRect kSaveDataLabelUnits(1, 30, 180, 16);

// Creates an unlabelled button owned by parent at the pixel geometry of a dialog-unit rectangle;
// its text comes later from OnInitDialog.
QPushButton* Button(QWidget* parent, const char* name, const QRect& units) {
  auto* b = new QPushButton(parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setGeometry(dlgunits::ToPixels(units));
  return b;
}
}  // namespace

CSaveData_Dlg::CSaveData_Dlg(QWidget* parent) : QDialog(parent) {
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  setFont(winfont::Arial(-12));
  setFixedSize(dlgunits::ToPixelsX(kSaveDataWidthUnits), dlgunits::ToPixelsY(kSaveDataHeightUnits));
  m_btnYes = Button(this, "save_yes", kYesUnits);
  // YES is the default button, so Enter answers yes.
  m_btnYes->setDefault(true);
  // Qt's default tab order follows creation order, so focus goes Yes, Cancel, No.
  m_btnCancel = Button(this, "save_cancel", kSaveDataCancelUnits);
  m_btnNo = Button(this, "save_no", kNoUnits);
  m_label = new QLabel(this);
  m_label->setObjectName(QStringLiteral("save_question"));
  m_label->setGeometry(dlgunits::ToPixels(kSaveDataLabelUnits));
  m_label->setAlignment(Qt::AlignCenter);
  connect(m_btnYes, &QPushButton::clicked, this, [this] { OnYes(); });
  connect(m_btnNo, &QPushButton::clicked, this, [this] { OnNo(); });
  connect(m_btnCancel, &QPushButton::clicked, this, [this] { OnCancel(); });
  OnInitDialog();
}

void CSaveData_Dlg::OnInitDialog() {
  m_btnYes->setText(language::Text(strid::kMsgBoxYes));
  m_btnCancel->setText(language::Text(strid::kMsgBoxCancel));
  m_btnNo->setText(language::Text(strid::kMsgBoxNo));
  m_label->setText(language::Text(strid::kSaveDataQuestion));
  setWindowTitle(language::Text(strid::kPrompt));
  // 1 marks a run in which no button has been pressed yet.
  m_answer = 1;
}

void CSaveData_Dlg::OnYes() {
  m_answer = prompt::kYes;
  done(prompt::kOk);
}

void CSaveData_Dlg::OnNo() {
  m_answer = prompt::kNo;
  // NO shares the modal result with Cancel; only m_answer tells them apart.
  done(prompt::kCancel);
}

void CSaveData_Dlg::OnCancel() {
  m_answer = prompt::kCancel;
  done(prompt::kCancel);
}

// Esc and the close box record the same answer as the Cancel button.
void CSaveData_Dlg::reject() { OnCancel(); }

void CSaveData_Dlg::showEvent(QShowEvent* e) {
  OnInitDialog();
  QDialog::showEvent(e);
}
