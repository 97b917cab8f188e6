/*
 * The advanced input dialog holds an attenuation field, a gate threshold and switch, and two
 * hidden byte-8 fields. g_pNoiseDlg points to the open dialog. ReloadValues fills the fields from
 * blocks 8 and 5 at start. Every edit or spin command commits through CSettingsEdits, and
 * threshold commits pass false, unlike CInputNoise.
 */
#include "pages/input/settings/InputNoiseDlg.h"

#include "controls/fields/NumEdit.h"
#include "controls/fields/NumSpin.h"
#include "controls/widgets/BitButton.h"
#include "pages/input/settings/SettingsBuild.h"
#include "pages/input/settings/SettingsFaces.h"
#include "res/AppSetup.h"
#include "res/core/StringTable.h"

// The QPointer becomes null once its dialog is destroyed. The destructor also clears it, but only
// while it still names that dialog, so a newer dialog's pointer is left alone.
QPointer<CInputNoiseDlg> g_pNoiseDlg;

namespace {

// A hidden byte-8 field: range first, so its spin steps plainly by 1.
void SetupByteField(CNumSpin* spin, CNumEdit* edit, int min, int max, double offset, int type,
                    const QString& unit, int limit) {
  // The spin is tied to its edit before the range is set.
  spin->SetBuddy(edit);
  spin->SetRange32(min, max);
  edit->SetStep(1.0);
  edit->SetOffset(offset);
  edit->SetValueType(type, unit);
  // Limits how many characters can be typed into the field.
  edit->setMaxLength(limit);
  edit->setFont(g_FontArial16);
  edit->setAlignment(Qt::AlignCenter);
}

}  // namespace

CInputNoiseDlg::CInputNoiseDlg(ISettingsOwner& owner, CKTV_Data* data, QWidget* parent)
    : QDialog(parent), m_edits(owner), m_pData(data) {
  using settingsbuild::Place;
  settingsfaces::Register();
  setFixedSize(247, 139);
  m_spinGate = new CNumSpin(this);
  m_editGate = new CNumEdit(this);
  m_editAtten = new CNumEdit(this);
  m_spinAtten = new CNumSpin(this);
  m_editSys8Byte7 = new CNumEdit(this);
  m_spinSys8Byte7 = new CNumSpin(this);
  m_btnGate = new CBitButton(this);
  m_editSys8Byte5 = new CNumEdit(this);
  m_spinSys8Byte5 = new CNumSpin(this);
  Place(m_editAtten, 3581, 95, 31, 88, 12, true);
  Place(m_spinAtten, 2900, 69, 13, 14, 14, false);
  Place(m_btnGate, 2858, 117, 57, 50, 14, true);
  Place(m_editGate, 3584, 95, 61, 88, 12, false);
  Place(m_spinGate, 2903, 15, 63, 14, 14, false);
  Place(m_editSys8Byte5, 3582, 7, 31, 84, 14, false);
  Place(m_spinSys8Byte5, 2902, 37, 78, 14, 14, false);
  Place(m_editSys8Byte7, 3583, 7, 47, 86, 14, false);
  Place(m_spinSys8Byte7, 2901, 16, 78, 14, 14, false);

  // Each command handler ignores the signal's int and reads the value from a control.
  connect(m_btnGate, &QAbstractButton::clicked, this, [this] { OnGateSwitch(); });
  connect(m_editAtten, &CNumEdit::command, this, [this](int) { OnAttenuationEdit(); });
  connect(m_spinAtten, &CNumSpin::command, this, [this](int) { OnAttenuationSpin(); });
  connect(m_editGate, &CNumEdit::command, this, [this](int) { OnGateEdit(); });
  connect(m_spinGate, &CNumSpin::command, this, [this](int) { OnGateSpin(); });
  connect(m_editSys8Byte7, &CNumEdit::command, this, [this](int) { OnSys8Byte7Edit(); });
  connect(m_spinSys8Byte7, &CNumSpin::command, this, [this](int) { OnSys8Byte7Spin(); });
  connect(m_editSys8Byte5, &CNumEdit::command, this, [this](int) { OnSys8Byte5Edit(); });
  connect(m_spinSys8Byte5, &CNumSpin::command, this, [this](int) { OnSys8Byte5Spin(); });
  OnInitDialog();
  // The key rule is installed only after every control has been set up and loaded.
  settingsbuild::InstallKeyRule(this);
}

CInputNoiseDlg::~CInputNoiseDlg() {
  if (g_pNoiseDlg == this) g_pNoiseDlg = nullptr;
}

void CInputNoiseDlg::OnInitDialog() {
  // The pointer is set here, so a dialog opened later replaces it.
  g_pNoiseDlg = this;
  setWindowTitle(QString::fromUtf8(CStringTable::Text(strid::kSetAdvancedCaption).data()));
  // Attenuation: 0..100 with offset 100.0, value type 38 and a % unit. Byte 8.5: 1..3 with no
  // unit. Byte 8.7: 2..30 with an s unit and at most 6 characters.
  SetupByteField(m_spinAtten, m_editAtten, 0, 100, 100.0, 38, QStringLiteral("%"), 8);
  SetupByteField(m_spinSys8Byte5, m_editSys8Byte5, 1, 3, 0.0, 26, QString(), 8);
  SetupByteField(m_spinSys8Byte7, m_editSys8Byte7, 2, 30, 1.0, 20, QStringLiteral("s"), 6);
  settingsbuild::SetupThreshold(m_spinGate, m_editGate);
  settingsbuild::SetupSwitch(m_btnGate);
  // Loading comes after the ranges are set, so every position is set within its range.
  ReloadValues();
}

void CInputNoiseDlg::ReloadValues() {
  m_spinAtten->LoadPos(CSettingsEdits::Block8(6));
  m_spinSys8Byte5->LoadPos(CSettingsEdits::Block8(5));
  m_spinSys8Byte7->LoadPos(CSettingsEdits::Block8(7));
  settingsbuild::LoadThreshold(m_spinGate);
  // The switch shows what the device holds, so the next click does what it shows.
  m_btnGate->SetCheck(CSettingsEdits::Block5(3) != 0);
}

void CInputNoiseDlg::OnGateSwitch() {
  // The check was matched to byte 5.3 in ReloadValues, so the first click turns the gate to the
  // opposite of what the device holds.
  const bool on = !m_btnGate->GetCheck();
  m_btnGate->SetCheck(on);
  m_edits.SetGate(on);
}

// The attenuation edit and spin commit the same way, each reading its own control.
void CInputNoiseDlg::OnAttenuationEdit() { m_edits.CommitAttenuation(m_editAtten->GetPos()); }
void CInputNoiseDlg::OnAttenuationSpin() { m_edits.CommitAttenuation(m_spinAtten->GetPos()); }
// Both threshold handlers pass false here, where CInputNoise passes true.
void CInputNoiseDlg::OnGateEdit() { m_edits.CommitThreshold(m_editGate->GetPos(), false); }
void CInputNoiseDlg::OnGateSpin() { m_edits.CommitThreshold(m_spinGate->GetPos(), false); }
void CInputNoiseDlg::OnSys8Byte7Edit() { m_edits.CommitBlock8Byte(7, m_spinSys8Byte7->GetPos()); }
// The spin reuses the edit handler, so both commit the spin's position as byte 8.7.
void CInputNoiseDlg::OnSys8Byte7Spin() { OnSys8Byte7Edit(); }
void CInputNoiseDlg::OnSys8Byte5Edit() { m_edits.CommitBlock8Byte(5, m_spinSys8Byte5->GetPos()); }
void CInputNoiseDlg::OnSys8Byte5Spin() { m_edits.CommitBlock8Byte(5, m_editSys8Byte5->GetPos()); }

void CInputNoiseDlg::paintEvent(QPaintEvent*) { OnPaint(); }
// Uses the same dark back as CInputNoise.
void CInputNoiseDlg::OnPaint() { settingsbuild::PaintDarkBack(this); }
