/*
 * Lays out a fixed-size message box from dialog-unit rectangles, then fills it in when it is first
 * shown: the caption, the button faces, the centring and an optional self-closing timer all come
 * from the rules applied to the box's type and code. Every way out (a button, Enter, Esc, the
 * close box, the timer) first sets m_answer through AnswerFor and then ends the modal loop, and
 * done() stops the timer. The label shows plain text, so any markup in a message appears exactly
 * as typed.
 */
#include "presets/MessageBoxDlg.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimerEvent>

#include "logic/Prompts.h"
#include "presets/core/MessageBoxRules.h"
#include "res/Language.h"
#include "res/WinFont.h"
#include "res/core/StringTable.h"

using namespace msgboxrules;

namespace {

// Template 115, in dialog units.
constexpr int kBoxWidthUnits = 183;
constexpr int kBoxHeightUnits = 78;
const QRect kBoxOkUnits(37, 56, 50, 14);
const QRect kBoxCancelUnits(101, 56, 50, 14);
// Starts one unit left of the box and is 184 units wide, so it ends at the box's right edge (-1 +
// 184 = 183).
const QRect kTextUnits(-1, 25, 184, 27);

// Reads the string table in a fixed language, Chinese or not, whatever the current language is.
QString TextIn(int id, bool chinese) { return QString::fromUtf8(CStringTable::Text(id, chinese)); }

QString ButtonText(ButtonFace face) {
  switch (face) {
    case ButtonFace::Ok: return language::Text(strid::kMsgBoxOk);
    case ButtonFace::Cancel: return language::Text(strid::kMsgBoxCancel);
    case ButtonFace::Yes: return language::Text(strid::kMsgBoxYes);
    case ButtonFace::No: return language::Text(strid::kMsgBoxNo);
    case ButtonFace::Quit: return language::Text(strid::kMsgBoxQuit);
    // Template keeps the text set in Build, and Hidden hides the button, so ShowFace never asks
    // for either.
    case ButtonFace::Template:
    case ButtonFace::Hidden: break;
  }
  return {};
}

void ShowFace(QPushButton* button, ButtonFace face) {
  if (face == ButtonFace::Hidden) {
    button->hide();
    return;
  }
  button->show();
  if (face != ButtonFace::Template) button->setText(ButtonText(face));
}

// A Caller caption is the text passed in; otherwise it is Prompt or Warning, in the current
// language or in a fixed one.
QString CaptionText(const Caption& c, const QString& callers) {
  if (c.kind == CaptionKind::Caller) return callers;
  const int id = c.kind == CaptionKind::Prompt ? strid::kPrompt : strid::kWarning;
  if (c.language == CaptionLanguage::Current) return language::Text(id);
  return TextIn(id, c.language == CaptionLanguage::Chinese);
}

}  // namespace

CMessageBoxDlg::CMessageBoxDlg(const QString& text, unsigned type, const QString& caption, int code)
    : QDialog(nullptr), m_message(text), m_type(type), m_code(code), m_caption(caption) {
  Build();
}

CMessageBoxDlg::CMessageBoxDlg(QWidget* parent) : QDialog(parent) { Build(); }

// Both constructors end here. The button texts are placeholders from the table until
// SetButtonTexts runs.
void CMessageBoxDlg::Build() {
  // Until the box ends another way, it has been cancelled.
  m_answer = prompt::kCancel;
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  setFont(winfont::Arial(-12));
  setFixedSize(dlgunits::ToPixelsX(kBoxWidthUnits, kBaseUnits),
               dlgunits::ToPixelsY(kBoxHeightUnits, kBaseUnits));
  // OK first, so that it comes first in the tab order and takes the focus
  // when it is shown.
  m_btnOk = new QPushButton(TextIn(strid::kMsgBoxOk, false), this);
  m_btnOk->setObjectName(QStringLiteral("msgbox_ok"));
  m_btnOk->setGeometry(dlgunits::ToPixels(kBoxOkUnits, kBaseUnits));
  m_btnOk->setDefault(true);
  m_btnCancel = new QPushButton(TextIn(strid::kMsgBoxCancel, false), this);
  m_btnCancel->setObjectName(QStringLiteral("msgbox_cancel"));
  m_btnCancel->setGeometry(dlgunits::ToPixels(kBoxCancelUnits, kBaseUnits));
  m_text = new QLabel(this);
  m_text->setObjectName(QStringLiteral("msgbox_text"));
  m_text->setGeometry(dlgunits::ToPixels(kTextUnits, kBaseUnits));
  m_text->setTextFormat(Qt::PlainText);
  m_text->setWordWrap(true);
  connect(m_btnOk, &QPushButton::clicked, this, &CMessageBoxDlg::OnOK);
  connect(m_btnCancel, &QPushButton::clicked, this, &CMessageBoxDlg::OnCancel);
}

void CMessageBoxDlg::SetMessage(const QString& text, unsigned type, const QString&, int code) {
  m_message = text;
  m_type = type;
  m_code = code;
  m_caption = language::Text(strid::kProductName);
}

void CMessageBoxDlg::OnInitDialog() {
  // showEvent calls this on every show; the flag keeps a second show from starting another timer
  // or setting the texts again.
  if (m_initialised) return;
  m_initialised = true;
  m_text->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  m_text->setText(m_message);
  // A box without a title would look broken: it takes the program's name.
  setWindowTitle(CaptionText(
      CaptionFor(m_code), m_caption.isEmpty() ? language::Text(strid::kProductName) : m_caption));
  m_closeMs = CloseAfterMs(m_code);
  // When CloseAfterMs returns 0 the box waits for the user. The id returned by startTimer is what
  // timerEvent matches.
  if (m_closeMs) m_closeTimer = startTimer(m_closeMs);
  SetButtonTexts();
  ArrangeButtons();
}

void CMessageBoxDlg::SetButtonTexts() {
  const Buttons b = ButtonsFor(m_type);
  ShowFace(m_btnOk, b.ok);
  ShowFace(m_btnCancel, b.cancel);
}

void CMessageBoxDlg::ArrangeButtons() {
  const Centred which = ButtonsFor(m_type).centred;
  if (which == Centred::None) return;
  QPushButton* b = which == Centred::OkButton ? m_btnOk : m_btnCancel;
  // Only x changes; the button stays in the template's row.
  b->move(CentredLeft(width(), b->width()), b->y());
}

void CMessageBoxDlg::SetDefaultAnswer() { m_answer = AnswerFor(m_type, Ending::Expiry); }

void CMessageBoxDlg::OnOK() {
  m_answer = AnswerFor(m_type, Ending::Ok);
  QDialog::accept();
}

void CMessageBoxDlg::OnCancel() {
  m_answer = AnswerFor(m_type, Ending::Cancel);
  QDialog::reject();
}

void CMessageBoxDlg::OnTimer(int id) {
  if (id != kCloseTimer) return;
  SetDefaultAnswer();
  // Past OnOK, whose answer would replace the default one.
  QDialog::accept();
}

// accept and reject go through the handlers, so QDialog's own default-button and Esc paths also
// set m_answer.
void CMessageBoxDlg::accept() { OnOK(); }

void CMessageBoxDlg::reject() { OnCancel(); }

void CMessageBoxDlg::done(int result) {
  // However the box ends, its timer ends with it.
  if (m_closeTimer) killTimer(m_closeTimer);
  // With the id zeroed, any later timer event falls through to QDialog and CloseTimerMs reports 0.
  m_closeTimer = 0;
  QDialog::done(result);
}

void CMessageBoxDlg::showEvent(QShowEvent* e) {
  OnInitDialog();
  QDialog::showEvent(e);
}

void CMessageBoxDlg::timerEvent(QTimerEvent* e) {
  if (m_closeTimer && e->timerId() == m_closeTimer)
    OnTimer(kCloseTimer);
  else
    QDialog::timerEvent(e);
}

void CMessageBoxDlg::keyPressEvent(QKeyEvent* e) {
  const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
  // Ctrl+Enter and every other key go to QDialog, whose Esc handling reaches reject and so
  // OnCancel.
  if (enter && !e->modifiers().testFlag(Qt::ControlModifier)) {
    // Enter presses the focused button; with none, the default button,
    // which answers even while hidden (a Quit box quits).
    if (auto* b = qobject_cast<QPushButton*>(focusWidget()); b && b->isVisible() && b->isEnabled())
      b->click();
    else
      OnOK();
    return;
  }
  QDialog::keyPressEvent(e);
}
