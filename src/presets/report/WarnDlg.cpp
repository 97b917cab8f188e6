/*
 * Lays out the one-button notice from dialog-unit rectangles. The caller fills m_strMessage, and
 * each show copies it into the centred label through OnInitDialog, together with the button text.
 * The button ends the dialog with prompt::kOk and reject ends it with prompt::kCancel.
 */
#include "presets/report/WarnDlg.h"

#include <QPushButton>

#include "logic/Prompts.h"
#include "controls/widgets/TransparentStatic.h"
#include "res/DialogUnits.h"
#include "res/Language.h"
#include "res/WinFont.h"
#include "res/core/StringTable.h"

namespace {
// Template 676, in dialog units.
constexpr int kWarnWidthUnits = 163;
constexpr int kWarnHeightUnits = 63;
const QRect kWarnOkUnits(57, 41, 50, 14);
const QRect kWarnLabelUnits(4, 1, 156, 37);
}  // namespace

CWarnDlg::CWarnDlg(QWidget* parent) : QDialog(parent) {
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  setFont(winfont::Arial(-12));
  setFixedSize(dlgunits::ToPixelsX(kWarnWidthUnits), dlgunits::ToPixelsY(kWarnHeightUnits));
  // The caption is set once here, while the label and button texts are refreshed on each show.
  setWindowTitle(language::Text(strid::kWarnCaption));
  m_btnOk = new QPushButton(this);
  m_btnOk->setObjectName(QStringLiteral("warn_ok"));
  m_btnOk->setGeometry(dlgunits::ToPixels(kWarnOkUnits));
  m_btnOk->setDefault(true);
  m_label = new CTransparentStatic(this);
  m_label->setObjectName(QStringLiteral("warn_text"));
  m_label->setGeometry(dlgunits::ToPixels(kWarnLabelUnits));
  // Centred both ways, as the template's label.
  m_label->SetStyle(SS_CENTER | SS_CENTERIMAGE);
  connect(m_btnOk, &QPushButton::clicked, this, [this] { done(prompt::kOk); });
}

void CWarnDlg::OnInitDialog() {
  // The message is read at show time, so one set after construction but before the dialog runs
  // still appears.
  m_label->SetText(m_strMessage);
  m_btnOk->setText(language::Text(strid::kMsgBoxQuit));
}

void CWarnDlg::reject() { done(prompt::kCancel); }

void CWarnDlg::showEvent(QShowEvent* e) {
  OnInitDialog();
  QDialog::showEvent(e);
}
