/*
 * Builds the side panel from the rows of outputtable::SidePanel, sorting each button by row id
 * into a unit slot or a map command. It then wires the buttons and shows every unit off. A unit is
 * shown only by swapping bitmap sets, and m_state records which unit is on. Map commands go to the
 * owner set with SetOwner and never touch m_state. Every bitmap choice depends on g_Chinese at the
 * time of the call.
 */
#include "pages/output/DelayDlg.h"

#include <QKeyEvent>

#include "controls/widgets/BitButton.h"
#include "model/ProcessState.h"
#include "pages/output/PageBuild.h"
#include "pages/output/core/SidePanelOwner.h"

namespace {
// The panel's template converts so that it is 93 x 111 pixels.
constexpr dlgunits::BaseUnits kDelayUnits{7, 6};
}  // namespace

CDelayDlg::CDelayDlg(QWidget* parent) : QWidget(parent) {
  SetDlgCtrlID(this, kPanelId);
  setFocusPolicy(Qt::ClickFocus);
  resize(93, 111);
  for (const CtrlRow& row : outputtable::SidePanel()) {
    auto* b = new CBitButton(this);
    pagebuild::Place(b, row, kDelayUnits);
    switch (row.id) {
      case kMs: m_units[0] = b; break;
      case kCm: m_units[1] = b; break;
      case kInch: m_units[2] = b; break;
      case kResetMap: m_btnResetMap = b; break;
      case kMapLock: m_btnMapLock = b; break;
      // Any row whose id matches none of the five above becomes the stereo-link button.
      default: m_btnStereoLink = b; break;
    }
    // A row marked invisible still gets a button, but it is disabled.
    if (!row.visible) b->setEnabled(false);
  }
  // These connects use every slot, so SidePanel must supply rows for all three units and the three
  // commands.
  for (int u = 0; u < 3; ++u)
    connect(m_units[u], &QAbstractButton::clicked, this, [this, u] { OnUnitClicked(u + 1); });
  connect(m_btnResetMap, &QAbstractButton::clicked, this, [this] { OnResetMap(); });
  connect(m_btnMapLock, &QAbstractButton::clicked, this, [this] { OnMapLock(); });
  connect(m_btnStereoLink, &QAbstractButton::clicked, this, [this] { OnStereoLink(); });
  // SetUnitStates also draws the command bitmaps, so this call is what gives the map commands
  // their faces.
  SetUnitStates(0, 0, 0);
}

CBitButton* CDelayDlg::Button(int id) const {
  for (CBitButton* b : {m_units[0], m_units[1], m_units[2], m_btnResetMap, m_btnMapLock, m_btnStereoLink})
    if (GetDlgCtrlID(b) == id) return b;
  return nullptr;
}

void CDelayDlg::SetUnitState(int i, int on) {
  m_state[i] = on ? 1 : 0;
  // Each unit owns three consecutive bitmap ids b-2..b, with the base set by g_Chinese. For
  // example, inches (i 2) in the non-Chinese set gives b 4328. On uses
  // 4328,4328,4326,4328,4328,4326 and off uses 4326,4327,4328,4326,4327,4328.
  const unsigned b = (g_Chinese ? 4332u : 4322u) + 3u * i;
  if (m_state[i]) m_units[i]->SetBitmaps(b, b, b - 2, b, b, b - 2);
  else m_units[i]->SetBitmaps(b - 2, b - 1, b, b - 2, b - 1, b);
  m_units[i]->update();
}

void CDelayDlg::SetUnitStates(int ms, int cm, int inch) {
  SetMsState(ms);
  SetCmState(cm);
  SetInchState(inch);
  SetCommandBitmaps();
  update();
}

void CDelayDlg::SetCommandBitmaps() {
  if (g_Chinese) {
    m_btnResetMap->SetBitmaps(1166, 1167, 1168);
    m_btnMapLock->SetBitmaps(1146, 1150, 1156, 1160, 1161, 1146);
    m_btnStereoLink->SetBitmaps(1138, 1139, 1140, 1140, 1141, 1138);
  } else {
    m_btnResetMap->SetBitmaps(1169, 1170, 1171);
    m_btnMapLock->SetBitmaps(1157, 1158, 1159, 1162, 1163, 1157);
    m_btnStereoLink->SetBitmaps(1142, 1143, 1144, 1144, 1145, 1142);
  }
}

// The clicked unit is set first, then every other unit that is on is cleared, leaving exactly one
// on. The signal fires even when the unit was already on. Units outside 1..3 are ignored.
void CDelayDlg::OnUnitClicked(int unit) {
  if (unit < 1 || unit > 3) return;
  SetUnitState(unit - 1, 1);
  for (int i = 0; i < 3; ++i)
    if (i != unit - 1 && m_state[i]) SetUnitState(i, 0);
  emit unitChosen(kPanelId, unit);
}

void CDelayDlg::OnResetMap() {
  if (m_pOwner) m_pOwner->ResetOutputMap();
}

// An owner that shows the new state itself (the page's speaker map sets
// both lock buttons to the lock, also when ending the link unlocks it) has
// the last word; otherwise a success inverts the button.
void CDelayDlg::OnMapLock() {
  const bool was = m_btnMapLock->GetCheck();
  if (m_pOwner && m_pOwner->ToggleMapLock() && m_btnMapLock->GetCheck() == was) m_btnMapLock->SetCheck(!was);
}

void CDelayDlg::OnStereoLink() {
  // The check flips only when the owner reports success and has not already changed the check
  // itself, the same rule as OnMapLock.
  const bool was = m_btnStereoLink->GetCheck();
  if (m_pOwner && m_pOwner->ToggleStereoLink() && m_btnStereoLink->GetCheck() == was)
    m_btnStereoLink->SetCheck(!was);
}

void CDelayDlg::paintEvent(QPaintEvent*) { OnPaint(); }

void CDelayDlg::OnPaint() { pagebuild::PaintBackground(this, g_Chinese ? 873 : 1005); }

void CDelayDlg::keyPressEvent(QKeyEvent* e) {
  // Enter and Escape never close the panel.
  if (e->key() == Qt::Key_Escape || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    // Escape and Enter take focus onto the panel itself, away from any child, and are swallowed.
    setFocus(Qt::OtherFocusReason);
    return;
  }
  QWidget::keyPressEvent(e);
}
