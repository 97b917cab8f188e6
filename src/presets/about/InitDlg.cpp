/*
 * Builds the factory-reset dialog from dialog-unit rectangles with empty texts, and fills in its
 * texts and fonts each time it is shown. Both buttons end the modal loop through done() with a
 * prompt code, so exec() returns prompt::kOk or prompt::kCancel directly.
 */
#include "presets/about/InitDlg.h"

#include <QPainter>
#include <QPushButton>
#include <QShowEvent>

#include "logic/Prompts.h"
#include "controls/widgets/TransparentStatic.h"
#include "res/AppSetup.h"
#include "res/DialogUnits.h"
#include "res/Language.h"
#include "res/WinFont.h"
#include "res/core/StringTable.h"

namespace {
// Template 1214, in dialog units.
constexpr int kInitWidthUnits = 163;
constexpr int kInitHeightUnits = 74;
const QRect kInitOkUnits(26, 50, 37, 12);
const QRect kInitCancelUnits(107, 50, 37, 12);
const QRect kHeadingUnits(53, 13, 56, 12);
// Two lines high (the template has one), so that the longer Chinese
// warning wraps instead of being cut at the dialog's edge.
const QRect kQuestionUnits(2, 30, 161, 18);
constexpr COLORREF kWarningRed = 0x0000FF;  // RGB(255, 0, 0)
}  // namespace

CInitDlg::CInitDlg(QWidget* parent) : QDialog(parent) {
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  setFont(winfont::Arial(-12));
  setFixedSize(dlgunits::ToPixelsX(kInitWidthUnits), dlgunits::ToPixelsY(kInitHeightUnits));
  m_btnOk = new QPushButton(this);
  m_btnOk->setObjectName(QStringLiteral("reset_ok"));
  m_btnOk->setGeometry(dlgunits::ToPixels(kInitOkUnits));
  m_btnOk->setDefault(true);
  m_btnCancel = new QPushButton(this);
  m_btnCancel->setObjectName(QStringLiteral("reset_cancel"));
  m_btnCancel->setGeometry(dlgunits::ToPixels(kInitCancelUnits));
  // Pressing Enter while Cancel has the focus still presses OK, the default button; Space still
  // clicks Cancel.
  m_btnCancel->setAutoDefault(false);
  m_question = new CTransparentStatic(this);
  m_question->setGeometry(dlgunits::ToPixels(kQuestionUnits));
  m_question->SetStyle(SS_CENTER);
  m_heading = new CTransparentStatic(this);
  m_heading->setGeometry(dlgunits::ToPixels(kHeadingUnits));
  m_heading->SetStyle(SS_CENTER);
  m_heading->SetTextColor(kWarningRed);
  connect(m_btnOk, &QPushButton::clicked, this, [this] { done(prompt::kOk); });
  connect(m_btnCancel, &QPushButton::clicked, this, [this] { done(prompt::kCancel); });
}

void CInitDlg::OnInitDialog() {
  // The shared fonts are used only once they differ from a default QFont; until then the dialog's
  // own font stays.
  if (g_FontArial16Bold != QFont()) {
    m_question->setFont(g_FontArial16Bold);
    m_btnOk->setFont(g_FontArial16Bold);
    m_btnCancel->setFont(g_FontArial16Bold);
  }
  if (g_FontArial14 != QFont()) m_heading->setFont(g_FontArial14);
  m_heading->SetText(language::Text(strid::kResetDlgHeading));
  m_question->SetText(language::Text(strid::kResetDlgQuestion));
  m_btnOk->setText(language::Text(strid::kMsgBoxOk));
  m_btnCancel->setText(language::Text(strid::kMsgBoxCancel));
  setWindowTitle(language::Text(strid::kResetDlgCaption));
}

// Esc and the close box land here and give prompt::kCancel instead of QDialog's Rejected.
void CInitDlg::reject() { done(prompt::kCancel); }

// The texts are set on every show, so a language changed between two shows is picked up.
void CInitDlg::showEvent(QShowEvent* e) {
  OnInitDialog();
  QDialog::showEvent(e);
}

// Fills with the palette's window colour, the background that the statics are drawn over.
void CInitDlg::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().window());
}
