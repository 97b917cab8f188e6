// The "Input noise threshold set" dialog: a noise-gate threshold field
// (hidden and disabled, as its template has it) and the noise-gate switch on
// system block 5, over the advanced dialog's dark back. Nothing in the
// program opens it. A threshold commit stores byte 5.3 (0 for "OFF") and the
// typed code in byte 5.7; the switch stores 45 or 0 and sends block 5. Enter
// and Esc commit a typed value and never close it.
//
// UI thread only.
#pragma once

#include <QDialog>

#include "pages/input/settings/core/SettingsEdits.h"

class CBitButton;
class CNumEdit;
class CNumSpin;
class ISettingsOwner;

class CInputNoise : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kTemplateId = 1189;

  explicit CInputNoise(ISettingsOwner& owner, QWidget* parent = nullptr);

  void OnGateEdit();
  void OnGateSpin();
  void OnGateSwitch();

  CNumEdit* GateEdit() const { return m_editGate; }
  CNumSpin* GateSpin() const { return m_spinGate; }
  CBitButton* GateButton() const { return m_btnGate; }

 protected:
  void paintEvent(QPaintEvent*) override;
  void OnInitDialog();
  void OnPaint();

 private:
  CSettingsEdits m_edits;
  CBitButton* m_btnGate = nullptr;
  CNumSpin* m_spinGate = nullptr;
  CNumEdit* m_editGate = nullptr;
};
