// The "Boot up default source" dialog of the Options menu: a prompt and a
// drop-down list of the three sources the device can select at power-up
// (Hi.Level, AUX, S/PDIF = codes 1, 3, 0 of byte 8.1). A pick, or a wheel
// notch over the list button, that changes the code stores it and sends
// block 8 at once; closing undoes nothing. Esc and the close box end it.
//
// UI thread only.
#pragma once

#include <QDialog>

#include "pages/input/settings/core/SettingsEdits.h"

class CComBoxBtn;
class CFontStatic;
class ISettingsOwner;

class CDefSourceDlg : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kTemplateId = 1259;
  static constexpr int kNotifyId = 36941;

  explicit CDefSourceDlg(ISettingsOwner& owner, QWidget* parent = nullptr);

  // The list's notice (WM_USER+802): notify id and item index.
  void OnSourcePicked(int notifyId, int index);

  CFontStatic* Label() const { return m_Label; }
  CComBoxBtn* SourceButton() const { return m_btnSource; }

 protected:
  void paintEvent(QPaintEvent*) override;
  void OnInitDialog();
  void OnPaint();

 private:
  CSettingsEdits m_edits;
  CFontStatic* m_Label = nullptr;
  CComBoxBtn* m_btnSource = nullptr;
};
