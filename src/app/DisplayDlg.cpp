/*
 * Runs the transfer window. Show picks and disables the owning window and starts a 200 ms timer.
 * OnTimer blinks the label, and in the factory-reset form advances the bar, while g_TransferBusy
 * is set; once the flag clears it closes the window through Hide. Hide re-enables what Show
 * disabled, stops the timer and returns to the normal form. StartProgress must come before Show
 * for the factory-reset form: its flag makes Show pick the advanced dialog as owner and ApplyTexts
 * use the reset texts.
 */
#include "app/DisplayDlg.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QTimerEvent>

#include "controls/widgets/FontStatic.h"
#include "controls/widgets/GradientProgressCtrl.h"
#include "controls/widgets/WinDefs.h"
#include "link/FirmwareDialogTextIds.h"
#include "model/ProcessState.h"
#include "res/DialogUnits.h"
#include "res/Language.h"

namespace {

constexpr COLORREF kBackground = RGB(229, 229, 229);
constexpr COLORREF kLabelBack = RGB(230, 230, 230);
constexpr COLORREF kLabelNavy = RGB(0, 0, 128);
constexpr COLORREF kLabelRed = RGB(255, 0, 0);


}  // namespace

CDisplayDlg::CDisplayDlg(QWidget* parent) : QDialog(parent), m_parent(parent), m_labelTextId(textid::kDisplayLabel) {
  // Modeless so the form's event loop keeps running the transfer; stays on top so it remains
  // visible above the form.
  setModal(false);
  setWindowFlag(Qt::WindowStaysOnTopHint, true);
  setFixedSize(dlgunits::ToPixelsX(kWidthUnits), dlgunits::ToPixelsY(kHeightUnits));
  m_label = new CFontStatic(this);
  m_label->setObjectName(QString::number(kIdLabel));
  m_label->setGeometry(dlgunits::ToPixels(22, 10, 136, 12));
  m_bar = new CGradientProgressCtrl(this);
  m_bar->setObjectName(QString::number(kIdBar));
  m_bar->setGeometry(dlgunits::ToPixels(22, 30, 136, 10));
  // Starts in the normal form and stays hidden until the view calls Show.
  OnInitDialog();
  hide();
}

CDisplayDlg::~CDisplayDlg() {
  // Nothing may stay disabled by a window that is gone.
  for (auto& w : m_disabled)
    if (w) w->setEnabled(true);
}

void CDisplayDlg::SetModeOneOwners(QWidget* advanced, QWidget* presets) {
  m_advanced = advanced;
  m_presets = presets;
}

void CDisplayDlg::OnInitDialog() {
  m_label->SetFontInfo(QString(), 18, kLabelNavy, 0x21);
  m_label->SetBackground(kLabelBack);
  m_labelTextId = textid::kDisplayLabel;
  m_ownerMode = 0;
  m_factoryForm = 0;
}

void CDisplayDlg::StartProgress() {
  m_factoryForm = 1;
  // An answer left from an earlier reset must not count for this one.
  m_resetAccepted = false;
  m_bar->SetRange(0, kFactoryUpper);
  m_bar->SetPos(0);
}

void CDisplayDlg::ApplyTexts() {
  if (m_factoryForm) {
    m_label->SetTextId(textid::kFactoryResetLabel);
    setWindowTitle(language::Text(textid::kFactoryResetCaption));
  } else {
    m_label->SetTextId(m_labelTextId);
    setWindowTitle(language::Text(textid::kDisplayCaption));
  }
}

void CDisplayDlg::Show(int ownerMode) {
  m_ownerMode = ownerMode;
  ApplyTexts();
  QWidget* owner = m_parent;
  // In owner mode 1 the advanced dialog is disabled in the factory-reset form and the preset
  // dialog otherwise. A null pointer there means nothing gets disabled.
  if (ownerMode == 1) owner = m_factoryForm ? m_advanced.data() : m_presets.data();
  // Only a window that is enabled now is disabled and recorded, so Hide re-enables nothing it did
  // not disable itself.
  if (owner && owner->isEnabled()) {
    owner->setEnabled(false);
    m_disabled.emplace_back(owner);
  }
  m_blink = 1;
  m_label->SetTextColor(kLabelNavy);
  show();
  // A second Show while the window is up keeps the one running timer.
  if (m_timerId == 0) m_timerId = startTimer(kTickMs);
}

void CDisplayDlg::Hide() {
  if (m_timerId) killTimer(m_timerId);
  m_timerId = 0;
  // The window the installer worked in gets the keyboard back, as an owned
  // window's owner does when it goes; else the keys would go nowhere.
  QWidget* back = isActiveWindow() && !m_disabled.empty() && m_disabled.front() ? m_disabled.front()->window() : nullptr;
  for (auto& w : m_disabled)
    if (w) w->setEnabled(true);
  m_disabled.clear();
  m_ownerMode = 0;
  m_factoryForm = 0;
  m_blink = 0;
  m_resetAccepted = false;
  hide();
  if (back) back->activateWindow();
}

// Any lParam other than 1 counts as refused.
void CDisplayDlg::OnFactoryResetResult(intptr_t lParam) { m_resetAccepted = lParam == 1; }

void CDisplayDlg::SetTransferRange(int counter) {
  m_bar->SetRange(0, counter);
  m_bar->SetPos(0);
}

void CDisplayDlg::SetTransferPosition(int position) { m_bar->SetPos(position); }

void CDisplayDlg::OnTimer(int id) {
  // Ticks from another timer, or after Hide has reset the id, are ignored.
  if (id != m_timerId || id == 0) return;
  const int upper = m_bar->GetUpper();
  if (g_TransferBusy) {
    m_blink = m_blink ? 0 : 1;
    m_label->SetTextColor(m_blink ? kLabelNavy : kLabelRed);
    if (m_factoryForm) {
      m_creep = m_bar->GetPos();
      // One step per tick, stopping at upper - 2: with 110 that is 108, so the bar never looks
      // full while the device still works.
      if (m_creep < upper - 2) ++m_creep;
      m_bar->SetPos(m_creep);
    }
    return;
  }
  if (!m_factoryForm) {
    // The end text is set just before the window hides.
    m_label->SetTextId(textid::kDisplayEnd);
    Hide();
    return;
  }
  // Trace once the busy flag clears: the first tick sets creep and bar to 110. Each later tick
  // adds one until creep reaches 121, which is above 120, so the twelfth tick after the jump hides
  // the window.
  if (m_creep > upper + 10) {
    // Only a reset the device accepted is reported as done.
    if (m_resetAccepted) m_label->SetTextId(textid::kFactoryResetDone);
    Hide();
  } else if (m_creep >= upper) {
    ++m_creep;
  } else {
    m_creep = upper;
    m_bar->SetPos(upper);
  }
}

void CDisplayDlg::timerEvent(QTimerEvent* e) { OnTimer(e->timerId()); }

void CDisplayDlg::closeEvent(QCloseEvent* e) {
  // Ignored so the window stays; the close request never reaches QDialog's own handling.
  e->ignore();
  OnClose();
}

void CDisplayDlg::keyPressEvent(QKeyEvent* e) {
  // No key reaches the dialog's own handling: Enter and Escape only take
  // the focus.
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Escape) setFocus();
  // Every key is accepted, so none passes on to the parent form.
  e->accept();
}

void CDisplayDlg::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), ToQColor(kBackground));
}
