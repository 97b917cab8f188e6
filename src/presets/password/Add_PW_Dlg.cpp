/*
 * A frameless login window that unlocks the panel only when the field holds the fixed password.
 * The constructor lays out the field and three bitmap buttons and then runs OnInitDialog. Login,
 * Enter and the close button all lead to OnOK or OnClose. Those two set m_flag, which the opener
 * reads after the modal run ends.
 */
#include "presets/password/Add_PW_Dlg.h"

#include <QKeyEvent>
#include <QPainter>

#include "logic/Prompts.h"
#include "controls/widgets/BitButton.h"
#include "model/ProcessState.h"
#include "presets/password/PassWordEdit.h"
#include "presets/password/core/FixedPassword.h"
#include "res/AppSetup.h"
#include "res/DialogUnits.h"
#include "res/SkinPainter.h"
#include "res/core/StringTable.h"

namespace {

// The template is cut to its picture, not scaled: units at 6 x 13.
constexpr dlgunits::BaseUnits kPasswordUnits{6, 13};

constexpr int kBackground = 939;

}  // namespace

// Each geometry is given in dialog units on the 6 x 13 base, so the controls land on the
// background picture regardless of the system font.
CAdd_PW_Dlg::CAdd_PW_Dlg(IPrompts& prompts, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint), m_prompts(prompts) {
  m_close = new CBitButton(this);
  m_minimize = new CBitButton(this);
  m_edit = new CPassWordEdit(this);
  m_login = new CBitButton(this);
  m_edit->setGeometry(dlgunits::ToPixels(22, 38, 93, 12, kPasswordUnits));
  m_minimize->setGeometry(dlgunits::ToPixels(107, 9, 8, 10, kPasswordUnits));
  m_close->setGeometry(dlgunits::ToPixels(118, 7, 8, 10, kPasswordUnits));
  m_login->setGeometry(dlgunits::ToPixels(26, 59, 77, 10, kPasswordUnits));
  connect(m_login, &QAbstractButton::clicked, this, [this] { OnOK(); });
  connect(m_close, &QAbstractButton::clicked, this, [this] { OnClose(); });
  connect(m_minimize, &QAbstractButton::clicked, this, [this] { OnMinimize(); });
  OnInitDialog();
}

void CAdd_PW_Dlg::OnInitDialog() {
  setFixedSize(kWidth, kHeight);
  m_flag = 0;
  m_edit->clear();
  m_edit->setFont(g_FontArial16);
  if (g_Chinese)
    m_login->SetBitmaps(940, 941, 941);
  else
    m_login->SetBitmaps(942, 943, 943);
  m_minimize->SetBitmaps(934, 935, 935);
  m_close->SetBitmaps(944, 944, 944);
  // The buttons never take focus, so keystrokes stay with the field and Enter keeps reaching
  // keyPressEvent while the field has focus.
  for (CBitButton* b : {m_login, m_minimize, m_close}) {
    b->SetCheck(false);
    b->setFocusPolicy(Qt::NoFocus);
  }
  setWindowTitle(QStringLiteral("Quorvantelmix"));
  setFocusPolicy(Qt::StrongFocus);
  m_edit->setFocus();
}

// On a match the flag is set before accept(), so the opener sees 1. On a mismatch the text stays,
// the message box shows and focus returns to the field for a retry.
void CAdd_PW_Dlg::OnOK() {
  const std::string text = m_edit->text().toStdString();
  if (fixedpassword::Matches(text)) {
    m_flag = 1;
    accept();
    return;
  }
  m_flag = 0;
  m_prompts.MessageBox(std::string(CStringTable::Text(strid::kFixedPasswordError)), 0, 0);
  m_edit->setFocus();
}

void CAdd_PW_Dlg::OnClose() {
  m_flag = 0;
  reject();
}

void CAdd_PW_Dlg::OnMinimize() { showMinimized(); }

// Both keys are consumed here, so QDialog never sees them. Esc therefore never triggers its
// default reject, and Enter outside the field does nothing.
void CAdd_PW_Dlg::keyPressEvent(QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (m_edit->hasFocus()) OnOK();
      e->accept();
      return;
    case Qt::Key_Escape:
      setFocus();
      e->accept();
      return;
    default:
      QDialog::keyPressEvent(e);
  }
}

void CAdd_PW_Dlg::paintEvent(QPaintEvent*) { OnPaint(); }

// If the skin bitmap is missing, the window is filled with a flat colour instead of leaving the
// background unpainted.
void CAdd_PW_Dlg::OnPaint() {
  QPainter p(this);
  const QPixmap back = CSkinPainter::Face(SkinRes::Bitmap, kBackground);
  if (back.isNull())
    p.fillRect(rect(), QColor(227, 228, 238));
  else
    p.drawPixmap(0, 0, back);
}
