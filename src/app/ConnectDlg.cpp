/*
 * Builds the Link dialog's radios, port list and Link button in dialog units, loads the current
 * link state into them on first show, and on confirm writes the choice back to the shared link
 * globals. FillPortList rebuilds the list from the system's serial ports and keeps m_devicePaths
 * parallel to the list items, so the chosen row maps to the device path OnOK publishes. Radio
 * clicks save the choice at once and enable the port list only for COM. The language hook
 * refreshes the caption and the button text.
 */
#include "app/ConnectDlg.h"

#include <QComboBox>
#include <QEvent>
#include <QPainter>
#include <QPushButton>
#include <algorithm>

#include "controls/widgets/ButtonRadio.h"
#include "link/LinkFlags.h"
#include "link/LinkTextIds.h"
#include "model/ImageDefaults.h"
#include "model/ProcessState.h"
#include "res/AppSetup.h"
#include "res/Language.h"
#include "res/WinFont.h"

namespace {

// The form's template font, Arial 8 point at 96 dpi.
constexpr int kFontHeight = -11;
// The drop-down list's closed height: the form font's edit line.
constexpr int kPortListHeightUnits = 12;


}  // namespace

CConnectDlg::CConnectDlg(QWidget* parent, SerialPortRoots roots)
    : QDialog(parent), m_roots(std::move(roots)) {
  // Set before the controls are made, so the children inherit the form font.
  setFont(winfont::Arial(kFontHeight));
  setFixedSize(dlgunits::ToPixelsX(kWidthUnits), dlgunits::ToPixelsY(kHeightUnits));
  // One row per radio: the member pointer to fill, the control id that becomes its object name,
  // its text id and its top edge in dialog units, with the rows stacked 20 units apart.
  const struct {
    CButtonRadio** radio;
    int id;
    int text;
    int y;
  } radios[] = {{&m_radioUsb, kIdUsb, textid::kLinkUseUsb, 11},
                {&m_radioWifi, kIdWifi, textid::kLinkUseWifi, 31},
                {&m_radioCom, kIdCom, textid::kLinkUseCom, 51}};
  for (const auto& r : radios) {
    *r.radio = new CButtonRadio(this);
    (*r.radio)->setObjectName(QString::number(r.id));
    (*r.radio)->SetTextId(r.text);
    (*r.radio)->setGeometry(dlgunits::ToPixels(14, r.y, 132, 10));
  }
  connect(m_radioUsb, &QAbstractButton::clicked, this, [this] { OnRadioUsb(); });
  connect(m_radioWifi, &QAbstractButton::clicked, this, [this] { OnRadioWifi(); });
  connect(m_radioCom, &QAbstractButton::clicked, this, [this] { OnRadioCom(); });

  m_portList = new QComboBox(this);
  m_portList->setObjectName(QString::number(kIdPortList));
  const QRect list = dlgunits::ToPixels(150, 50, 40, kPortListHeightUnits);
  m_portList->setGeometry(list);
  // The template's 155 units are the height of the open list.
  m_portList->setMaxVisibleItems(
      std::max(1, dlgunits::ToPixelsY(155) / std::max(1, list.height())));
  // activated is emitted only on a user choice, not on setCurrentIndex, so FillPortList's own
  // selection never runs this handler.
  connect(m_portList, &QComboBox::activated, this, [this] { OnSelChangePortList(); });

  m_btnLink = new QPushButton(this);
  m_btnLink->setObjectName(QString::number(kIdLink));
  m_btnLink->setGeometry(dlgunits::ToPixels(70, 69, 50, 14));
  // Default and auto-default make Enter press Link, which reaches accept() and so OnOK.
  m_btnLink->setDefault(true);
  m_btnLink->setAutoDefault(true);
  connect(m_btnLink, &QPushButton::clicked, this, [this] { accept(); });
  // Runs here so the caption and button already read right before the first show; later switches
  // arrive through changeEvent.
  OnLanguageChanged();
}

CButtonRadio* CConnectDlg::Radio(int id) const {
  switch (id) {
    case kIdUsb: return m_radioUsb;
    case kIdWifi: return m_radioWifi;
    case kIdCom: return m_radioCom;
    default: return nullptr;
  }
}

void CConnectDlg::showEvent(QShowEvent* e) {
  // Only the first show loads the link state, so hiding the dialog and showing it again keeps the
  // radio and port the user picked but did not confirm.
  if (!m_initialised) OnInitDialog();
  QDialog::showEvent(e);
}

void CConnectDlg::changeEvent(QEvent* e) {
  if (e->type() == QEvent::LanguageChange) OnLanguageChanged();
  QDialog::changeEvent(e);
}

void CConnectDlg::OnLanguageChanged() {
  setWindowTitle(language::Text(textid::kLinkDialogCaption));
  m_btnLink->setText(language::Text(textid::kLinkButton));
}

void CConnectDlg::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), g_DialogBrush);
}

void CConnectDlg::OnInitDialog() {
  m_initialised = true;
  for (CButtonRadio* r : {m_radioUsb, m_radioWifi, m_radioCom}) r->SetTextColor(0);
  m_linkChoice = g_LinkState;
  // States 1 and 2 disable the list and 3 enables it; any other value, 0 included, leaves the list
  // as it was built.
  if (m_linkChoice == 1 || m_linkChoice == 2) m_portList->setEnabled(false);
  if (m_linkChoice == 3) m_portList->setEnabled(true);
  // The list is filled before the radios are set; m_portName still holds whatever an earlier fill
  // or selection left in it.
  FillPortList();
  DoDataExchange(false);
}

void CConnectDlg::FillPortList() {
  SerialPortList ports;
  // A folder the system refuses leaves the list with what was found.
  ListSerialPorts(ports, 0, nullptr, m_roots);
  m_portList->clear();
  // Cleared together so that device paths stay index-aligned with the list items.
  m_devicePaths.clear();
  const std::string none = language::Text(textid::kNoSerialPort).toStdString();
  std::vector<std::string> names;
  std::vector<int> usb;
  for (int i = 0; i < ports.GetCount(); ++i) {
    const SerialPortInfo& p = ports.GetAt(i);
    // A port with no display name is left out of names, usb and m_devicePaths alike, so the three
    // vectors and the list items stay in step.
    if (p.displayName.empty()) continue;
    names.push_back(p.displayName);
    usb.push_back(p.usb);
    m_devicePaths.push_back(p.devicePath);
    m_portList->addItem(QString::fromStdString(p.displayName));
    m_portList->setItemData(m_portList->count() - 1, QString::fromStdString(p.description),
                            Qt::ToolTipRole);
  }
  // Fitted before the placeholder is added, so with no port found the list keeps the template
  // width.
  FitPortList();
  if (names.empty()) {
    m_portList->addItem(QString::fromStdString(none));
    // The placeholder gets an empty path; OnOK skips an empty path, so confirming COM on it keeps
    // the current g_SerialPortName.
    m_devicePaths.push_back({});
    m_portName = none;
    m_portList->setCurrentIndex(0);
    return;
  }
  // The port the serial link opens now is the one to offer again: without
  // it, Link pressed on an untouched list would move the link to another
  // port.
  if (m_portName.empty()) {
    const auto it = std::find(m_devicePaths.begin(), m_devicePaths.end(), g_SerialPortName);
    if (it != m_devicePaths.end())
      m_portName = names[static_cast<size_t>(it - m_devicePaths.begin())];
  }
  // m_portName, when set, goes in as the preferred name; the returned index then sets both the
  // shown item and m_portName, so GetPortName matches the selection.
  const int index = ChoosePortIndex(names, usb, m_portName);
  m_portList->setCurrentIndex(index);
  m_portName = names[static_cast<size_t>(index)];
}

void CConnectDlg::FitPortList() {
  // The template's 40 units hold "COM3"; a name such as ttyUSB10 needs more.
  // The list grows to the right, as far as the dialog's edge allows.
  const QRect templ = dlgunits::ToPixels(150, 50, 40, kPortListHeightUnits);
  int widest = 0;
  for (int i = 0; i < m_portList->count(); ++i)
    widest = std::max(widest, m_portList->fontMetrics().horizontalAdvance(m_portList->itemText(i)));
  constexpr int kFrameAndArrow = 32;
  // Room runs from the list's left edge to 3 units short of the dialog's right edge.
  const int room = width() - templ.x() - dlgunits::ToPixelsX(3);
  // Example: a widest text of 70 px asks for 102 px, kept if it lies between the template width
  // and the room. The std::max keeps the upper bound at least the lower one when the room is
  // narrower than the template, as std::clamp requires.
  m_portList->setFixedWidth(
      std::clamp(widest + kFrameAndArrow, templ.width(), std::max(templ.width(), room)));
}

void CConnectDlg::DoDataExchange(bool save) {
  CButtonRadio* radios[] = {m_radioUsb, m_radioWifi, m_radioCom};
  if (save) {
    // 0 when no radio is checked; otherwise the checked radio's index plus one, so 1 USB, 2 WIFI,
    // 3 COM.
    m_linkChoice = 0;
    for (int i = 0; i < 3; ++i)
      if (radios[i]->isChecked()) m_linkChoice = i + 1;
    return;
  }
  for (int i = 0; i < 3; ++i) {
    // Auto-exclusive radios refuse to clear the checked one: no radio
    // checked is a state of its own here.
    radios[i]->setAutoExclusive(false);
    radios[i]->setChecked(m_linkChoice == i + 1);
    radios[i]->setAutoExclusive(true);
  }
}

void CConnectDlg::OnRadio(bool portList) {
  // Saved on every click, so LinkChoice() follows the radios before anything is confirmed.
  DoDataExchange(true);
  m_portList->setEnabled(portList);
}

void CConnectDlg::OnRadioUsb() { OnRadio(false); }
void CConnectDlg::OnRadioWifi() { OnRadio(false); }
void CConnectDlg::OnRadioCom() { OnRadio(true); }

void CConnectDlg::OnSelChangePortList() {
  const int index = m_portList->currentIndex();
  // currentIndex is -1 on an empty list; the name is then left as it was.
  if (index >= 0) m_portName = m_portList->itemText(index).toStdString();
}

void CConnectDlg::accept() { OnOK(); }

void CConnectDlg::OnOK() {
  DoDataExchange(true);
  // 1 when the confirmed choice equals the state already held, else 0. It is computed before
  // g_LinkState is overwritten.
  g_LinkUnchanged = m_linkChoice == g_LinkState ? 1 : 0;
  // A choice of 0 (no radio checked) is written as well.
  g_LinkState = m_linkChoice;
  if (m_linkChoice == 3) {
    const int index = m_portList->currentIndex();
    // The index must fall inside m_devicePaths and name a non-empty path; otherwise the serial
    // port stays as it was.
    if (index >= 0 && index < static_cast<int>(m_devicePaths.size()) &&
        !m_devicePaths[static_cast<size_t>(index)].empty())
      g_SerialPortName = m_devicePaths[static_cast<size_t>(index)];
  }
  // Closes with the Accepted result only after the globals are written.
  QDialog::accept();
}
