// The Link dialog: the installer chooses the USB, the WIFI or the COM link
// and, for COM, a serial port. Confirming (the Link button) is the one
// place that sets the link state to 3 (serial); with COM chosen it also
// makes the chosen port's device path the port the serial connect opens
// (g_SerialPortName). Escape and the close box change nothing.
//
// The port list holds the machine's serial ports as found now; busy ports
// stay listed, and nothing is opened to find them (an open may reset what
// is attached). It offers the port the serial link opens now, else the
// first USB port, else the first port; with none found the single item
// "NULL".
//
// UI thread only; run modally.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "platform/SerialPortList.h"
#include "res/DialogUnits.h"

class QComboBox;
class QPushButton;
class CButtonRadio;

class CConnectDlg : public QDialog {
  Q_OBJECT

 public:
  // Control ids of the template.
  static constexpr int kIdLink = 1;
  static constexpr int kIdUsb = 1798;
  static constexpr int kIdWifi = 1799;
  static constexpr int kIdCom = 1888;
  static constexpr int kIdPortList = 1896;
  // Template size in dialog units, converted with the form's base units.
  static constexpr int kWidthUnits = 199;
  static constexpr int kHeightUnits = 88;

  // `roots`: where the port list looks (tests give a fixture tree).
  explicit CConnectDlg(QWidget* parent = nullptr, SerialPortRoots roots = {});

  // The chosen port's display name.
  std::string GetPortName() const { return m_portName; }
  // 0 none, 1 USB, 2 WIFI, 3 COM, as the radios last reported it.
  int LinkChoice() const { return m_linkChoice; }

  CButtonRadio* Radio(int id) const;
  QComboBox* PortList() const { return m_portList; }
  QPushButton* LinkButton() const { return m_btnLink; }

  // Handlers, reached from the Qt overrides and signals below.
  void OnInitDialog();
  void OnOK();
  void OnRadioUsb();
  void OnRadioWifi();
  void OnRadioCom();
  void OnSelChangePortList();
  void FillPortList();
  // Caption and Link button in the language of the moment (the radios
  // follow by themselves).
  void OnLanguageChanged();

  void accept() override;  // OnOK

 protected:
  void showEvent(QShowEvent* e) override;    // OnInitDialog, once
  void paintEvent(QPaintEvent* e) override;  // OnCtlColor's background
  void changeEvent(QEvent* e) override;      // OnLanguageChanged

 private:
  // Radios to the link choice (save) or the link choice to the radios.
  void DoDataExchange(bool save);
  void OnRadio(bool portList);
  // Wide enough for the longest name, within the dialog.
  void FitPortList();

  SerialPortRoots m_roots;
  QComboBox* m_portList = nullptr;
  QPushButton* m_btnLink = nullptr;
  int m_linkChoice = 0;
  CButtonRadio* m_radioUsb = nullptr;
  CButtonRadio* m_radioWifi = nullptr;
  CButtonRadio* m_radioCom = nullptr;
  std::string m_portName;
  // Device paths of the list's items, in item order.
  std::vector<std::string> m_devicePaths;
  bool m_initialised = false;
};
