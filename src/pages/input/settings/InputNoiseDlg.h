// The "Advanced settings" dialog of the Options menu: the main source's
// attenuation (byte 8.6, shown as 100 - code percent) and the noise-gate
// switch (byte 5.3: 45 on, 0 off). Its threshold field and the fields of
// bytes 8.5 and 8.7 are built hidden and disabled: no user action reaches
// them, but their handlers are whole. Every change is stored and sent when
// it is made; closing undoes nothing. Enter and Esc commit a typed value and
// never close it; the close box does.
//
// While it exists g_pNoiseDlg points to it, so that the view's reload of the
// pages from the image reloads it too (ReloadValues).
//
// UI thread only.
#pragma once

#include <QDialog>
#include <QPointer>

#include "pages/input/settings/core/SettingsEdits.h"

class CBitButton;
class CKTV_Data;
class CNumEdit;
class CNumSpin;
class ISettingsOwner;

class CInputNoiseDlg : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kTemplateId = 1217;

  CInputNoiseDlg(ISettingsOwner& owner, CKTV_Data* data, QWidget* parent = nullptr);
  ~CInputNoiseDlg() override;

  // The fields and the switch from the image as it stands, silently: a
  // stored byte outside a field's range shows the nearest end and stays
  // stored until the installer edits it. Sends nothing.
  void ReloadValues();

  void OnGateSwitch();
  void OnAttenuationEdit();
  void OnAttenuationSpin();
  void OnGateEdit();
  void OnGateSpin();
  void OnSys8Byte7Edit();
  void OnSys8Byte7Spin();
  void OnSys8Byte5Edit();
  void OnSys8Byte5Spin();

  CNumEdit* AttenuationEdit() const { return m_editAtten; }
  CNumSpin* AttenuationSpin() const { return m_spinAtten; }
  CNumEdit* GateEdit() const { return m_editGate; }
  CNumSpin* GateSpin() const { return m_spinGate; }
  CNumEdit* Sys8Byte5Edit() const { return m_editSys8Byte5; }
  CNumSpin* Sys8Byte5Spin() const { return m_spinSys8Byte5; }
  CNumEdit* Sys8Byte7Edit() const { return m_editSys8Byte7; }
  CNumSpin* Sys8Byte7Spin() const { return m_spinSys8Byte7; }
  CBitButton* GateButton() const { return m_btnGate; }
  CKTV_Data* Data() const { return m_pData; }

 protected:
  void paintEvent(QPaintEvent*) override;
  void OnInitDialog();
  void OnPaint();

 private:
  CSettingsEdits m_edits;
  CNumSpin* m_spinGate = nullptr;
  CNumEdit* m_editGate = nullptr;
  CNumEdit* m_editAtten = nullptr;
  CNumSpin* m_spinAtten = nullptr;
  CNumEdit* m_editSys8Byte7 = nullptr;
  CNumSpin* m_spinSys8Byte7 = nullptr;
  CBitButton* m_btnGate = nullptr;
  CNumEdit* m_editSys8Byte5 = nullptr;
  CNumSpin* m_spinSys8Byte5 = nullptr;
  CKTV_Data* m_pData = nullptr;  // kept for the opener; never read
};

// The open advanced settings dialog, or null.
extern QPointer<CInputNoiseDlg> g_pNoiseDlg;
