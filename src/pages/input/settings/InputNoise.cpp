/*
 * Builds the noise-gate switch and a threshold spin and edit, wires each of them to a
 * CSettingsEdits commit and paints the shared dark back. A threshold commit passes true as its
 * second argument. No stored values are loaded at start, so the switch begins in whatever state
 * SetupSwitch leaves it.
 */
#include "pages/input/settings/InputNoise.h"

#include "controls/fields/NumEdit.h"
#include "controls/fields/NumSpin.h"
#include "controls/widgets/BitButton.h"
#include "pages/input/settings/SettingsBuild.h"
#include "pages/input/settings/SettingsFaces.h"
#include "res/core/StringTable.h"

CInputNoise::CInputNoise(ISettingsOwner& owner, QWidget* parent) : QDialog(parent), m_edits(owner) {
  using settingsbuild::Place;
  settingsfaces::Register();
  setFixedSize(242, 86);
  m_btnGate = new CBitButton(this);
  m_spinGate = new CNumSpin(this);
  m_editGate = new CNumEdit(this);
  Place(m_btnGate, 2858, 108, 24, 50, 14, true);
  Place(m_editGate, 2818, 2, 12, 34, 11, false);
  Place(m_spinGate, 2852, 10, 45, 14, 14, false);
  connect(m_btnGate, &QAbstractButton::clicked, this, [this] { OnGateSwitch(); });
  // The command's int is ignored; the value is read from the control itself.
  connect(m_editGate, &CNumEdit::command, this, [this](int) { OnGateEdit(); });
  connect(m_spinGate, &CNumSpin::command, this, [this](int) { OnGateSpin(); });
  OnInitDialog();
  // The key rule is installed after OnInitDialog, once every control is set up.
  settingsbuild::InstallKeyRule(this);
}

void CInputNoise::OnInitDialog() {
  setWindowTitle(QString::fromUtf8(CStringTable::Text(strid::kSetNoiseCaption).data()));
  settingsbuild::SetupThreshold(m_spinGate, m_editGate);
  settingsbuild::SetupSwitch(m_btnGate);
}

void CInputNoise::OnGateEdit() { m_edits.CommitThreshold(m_editGate->GetPos(), true); }
void CInputNoise::OnGateSpin() { m_edits.CommitThreshold(m_spinGate->GetPos(), true); }

void CInputNoise::OnGateSwitch() {
  // The new state is the opposite of the shown check, which is not reloaded from block 5 in this
  // dialog.
  const bool on = !m_btnGate->GetCheck();
  m_btnGate->SetCheck(on);
  m_edits.SetGate(on);
}

void CInputNoise::paintEvent(QPaintEvent*) { OnPaint(); }
void CInputNoise::OnPaint() { settingsbuild::PaintDarkBack(this); }
