// The "System" dialog: the limiter (level, attack, release) and a
// compressor (level, ratio, attack, release) for each of outputs 0..7 in
// eight channel groups with the output's limiter curve, and the noise gate
// of music input 0 above them. Limiter values and the gate go to the model
// and from there to the device through the change poll; the compressor
// values live in this dialog only (the device keeps none) and open at
// -30.0dBu, 0.3ms, 50ms and 1:1.
//
// Each curve is linked to its group's level field, so dragging the knee
// sets the field, the threshold and the limiter group. An edit stores only
// its own output; the other groups of its link group show their own values
// again (the ratio shows the edited one). Enter and Esc commit a typed
// value and never close the dialog; the caption's close box does.
//
// UI thread only.
#pragma once

#include <QDialog>
#include <array>

#include "pages/input/system/core/SystemDlgLogic.h"

class CCOM_EXT_LIMStatic;
class CKTV_Data;
class CNumEdit;
class CNumSpin;
class QComboBox;
class QGroupBox;
class QLabel;

class CCurSYSDlg : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kTemplateId = 108;
  static constexpr int kGroups = CSystemDlgLogic::kGroups;

  explicit CCurSYSDlg(CKTV_Data* root, QWidget* parent = nullptr);

  void OnLevelChange(int n);
  void OnAttackChange(int n);
  void OnReleaseChange(int n);
  void OnCompLevelChange(int n);
  void OnCompAttackChange(int n);
  void OnCompReleaseChange(int n);
  void OnRatioChange(int n);
  void OnNoiseGateChange();

  // One field of a channel family: its edit and its spin.
  struct Field {
    CNumEdit* edit = nullptr;
    CNumSpin* spin = nullptr;
  };
  enum Family { kLevel, kAttack, kRelease, kCompLevel, kCompAttack, kCompRelease, kRatio, kFamilies };
  const Field& At(Family family, int n) const { return m_fields[family][n]; }
  const Field& Gate() const { return m_gate; }
  CCOM_EXT_LIMStatic* Curve(int n) const { return m_curves[n]; }
  QGroupBox* GroupBox(int n) const { return m_boxes[n]; }
  QComboBox* SourceList() const { return m_listSource; }
  const CSystemDlgLogic& Logic() const { return m_logic; }

 protected:
  void paintEvent(QPaintEvent*) override;
  void OnInitDialog();
  void OnPaint();
  void SetupChannels();
  void LoadValues();

 private:
  Field MakeField(int editId, int spinId, QPoint units, int width);
  void ShowLinked(Family family, int n);

  CSystemDlgLogic m_logic;
  std::array<std::array<Field, kGroups>, kFamilies> m_fields{};
  std::array<CCOM_EXT_LIMStatic*, kGroups> m_curves{};
  std::array<QGroupBox*, kGroups> m_boxes{};
  Field m_gate;
  QComboBox* m_listSource = nullptr;
};
