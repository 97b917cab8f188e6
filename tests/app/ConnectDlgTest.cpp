// The Link dialog driven with QTest events: what it shows for each link
// state, what its radios do to the port list, what confirming writes, and
// that Escape and the close box write nothing. Ports come from a fixture
// tree laid out as sysfs.
#include "app/ConnectDlg.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <fstream>

#include "controls/widgets/ButtonRadio.h"
#include "link/LinkFlags.h"
#include "model/ImageDefaults.h"
#include "model/ProcessState.h"
#include "res/Language.h"
#include "support/ShotSheet.h"
#include "support/WidgetTestUtil.h"

namespace fs = std::filesystem;

namespace {

// Each test gets its own temporary tree, and roots point the dialog's port search into it. dev
// stays "/dev", and that is the prefix a confirmed port name receives.
class ConnectDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tarvex-linkdlg-XXXXXX";
    const char* dir = mkdtemp(pattern);
    ASSERT_NE(dir, nullptr);
    root = dir;
    roots.sysClassTty = (root / "sys/class/tty").string();
    roots.serialById = (root / "by-id").string();
    roots.dev = "/dev";
    fs::create_directories(roots.sysClassTty);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  // A port with a device behind it; a USB one sits below an interface.
  void Port(const std::string& name, bool usbPort) {
    // A USB port's device sits below an interface directory, and that directory holds
    // bInterfaceNumber. Other ports sit directly under pnp0.
    const fs::path device =
        root / "sys/devices" / (usbPort ? "usb1/1-1/1-1:1.0/" + name : "pnp0/" + name);
    fs::create_directories(device / "tty" / name);
    if (usbPort) std::ofstream(device.parent_path() / "bInterfaceNumber") << "00\n";
    // Laid out as sysfs does: the class entry links to device/tty/name, and that directory's
    // "device" link points back to the device.
    fs::create_symlink(device / "tty" / name, fs::path(roots.sysClassTty) / name);
    fs::create_symlink(device, device / "tty" / name / "device");
  }
  void Ports() {
    // One port that is not USB and two USB ports.
    Port("ttyS0", false);
    Port("ttyUSB0", true);
    Port("ttyUSB1", true);
  }
  QStringList Items(const CConnectDlg& dlg) const {
    QStringList items;
    for (int i = 0; i < dlg.PortList()->count(); ++i) items << dlg.PortList()->itemText(i);
    return items;
  }
  std::vector<bool> Checked(const CConnectDlg& dlg) const {
    // Returned in the order USB, WIFI, COM.
    return {dlg.Radio(CConnectDlg::kIdUsb)->isChecked(),
            dlg.Radio(CConnectDlg::kIdWifi)->isChecked(),
            dlg.Radio(CConnectDlg::kIdCom)->isChecked()};
  }

  fs::path root;
  SerialPortRoots roots;
};

TEST_F(ConnectDlgTest, WifiStateThenComAndLink) {
  Ports();
  // Link state 2 shows as the WIFI radio with the port list disabled.
  g_LinkState = 2;
  CConnectDlg dlg(nullptr, roots);
  dlg.show();
  EXPECT_EQ(Checked(dlg), (std::vector<bool>{false, true, false}));
  EXPECT_FALSE(dlg.PortList()->isEnabled());
  EXPECT_EQ(Items(dlg), (QStringList{"ttyS0", "ttyUSB0", "ttyUSB1"}));
  // No port chosen yet: the first USB port.
  EXPECT_EQ(dlg.GetPortName(), "ttyUSB0");

  // Choosing COM enables the list but writes nothing to the globals.
  QTest::mouseClick(dlg.Radio(CConnectDlg::kIdCom), Qt::LeftButton);
  EXPECT_EQ(Checked(dlg), (std::vector<bool>{false, false, true}));
  EXPECT_TRUE(dlg.PortList()->isEnabled());
  EXPECT_EQ(g_LinkState, 2);  // nothing is written before the Link button

  dlg.PortList()->setFocus();
  // One step down moves the choice from ttyUSB0 to ttyUSB1.
  QTest::keyClick(dlg.PortList(), Qt::Key_Down);
  EXPECT_EQ(dlg.GetPortName(), "ttyUSB1");

  QTest::mouseClick(dlg.LinkButton(), Qt::LeftButton);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  // Confirming COM writes state 3 and clears the unchanged flag. The port name is stored with the
  // "/dev" prefix taken from roots.dev.
  EXPECT_EQ(g_LinkState, 3);
  EXPECT_EQ(g_LinkUnchanged, 0);
  EXPECT_EQ(g_SerialPortName, "/dev/ttyUSB1");
}

TEST_F(ConnectDlgTest, UsbRadioDisablesTheListAndAnUnchangedChoiceSaysSo) {
  Ports();
  // A saved COM link on ttyS0 comes back checked, with that port selected.
  g_LinkState = 3;
  g_SerialPortName = "/dev/ttyS0";
  CConnectDlg dlg(nullptr, roots);
  dlg.show();
  EXPECT_EQ(Checked(dlg), (std::vector<bool>{false, false, true}));
  EXPECT_TRUE(dlg.PortList()->isEnabled());
  // The port in use is offered again, not the first USB port.
  EXPECT_EQ(dlg.GetPortName(), "ttyS0");
  EXPECT_EQ(dlg.PortList()->currentText(), "ttyS0");
  // USB disables the list and reports choice 1. Going back to COM and confirming the same port as
  // before sets the unchanged flag and keeps state and port.
  QTest::mouseClick(dlg.Radio(CConnectDlg::kIdUsb), Qt::LeftButton);
  EXPECT_FALSE(dlg.PortList()->isEnabled());
  EXPECT_EQ(dlg.LinkChoice(), 1);
  QTest::mouseClick(dlg.Radio(CConnectDlg::kIdCom), Qt::LeftButton);
  QTest::keyClick(dlg.LinkButton(), Qt::Key_Return);
  EXPECT_EQ(g_LinkState, 3);
  EXPECT_EQ(g_LinkUnchanged, 1);
  EXPECT_EQ(g_SerialPortName, "/dev/ttyS0");
}

TEST_F(ConnectDlgTest, EscapeAndTheCloseBoxChangeNothing) {
  Ports();
  for (bool escape : {true, false}) {
    // The globals are reset before each pass so that either way of closing can be checked against
    // the same values.
    g_LinkState = 1;
    g_LinkUnchanged = 1;
    g_SerialPortName = "NULL";
    CConnectDlg dlg(nullptr, roots);
    dlg.show();
    QTest::mouseClick(dlg.Radio(CConnectDlg::kIdCom), Qt::LeftButton);
    if (escape) {
      QTest::keyClick(&dlg, Qt::Key_Escape);
    } else {
      dlg.close();
    }
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_EQ(g_LinkState, 1);
    EXPECT_EQ(g_LinkUnchanged, 1);
    EXPECT_EQ(g_SerialPortName, "NULL");
  }
}

TEST_F(ConnectDlgTest, NoLinkChecksNoRadioAndNoPortOffersNull) {
  // No ports are made here, so the list holds the single item "NULL".
  g_LinkState = 0;
  CConnectDlg dlg(nullptr, roots);
  dlg.show();
  EXPECT_EQ(Checked(dlg), (std::vector<bool>{false, false, false}));
  EXPECT_TRUE(dlg.PortList()->isEnabled());
  EXPECT_EQ(Items(dlg), QStringList{"NULL"});
  EXPECT_EQ(dlg.GetPortName(), "NULL");
  // Linking with no radio chosen leaves the link state at none.
  g_LinkState = 2;
  dlg.OnOK();
  EXPECT_EQ(g_LinkState, 0);
  EXPECT_EQ(g_LinkUnchanged, 0);
  EXPECT_EQ(g_SerialPortName, "NULL");
}

TEST_F(ConnectDlgTest, TemplateSizeCaptionAndShots) {
  Ports();
  for (bool zh : {false, true}) {
    wt::LanguageScope language(zh);
    g_LinkState = 3;
    CConnectDlg dlg(nullptr, roots);
    dlg.show();
    // The size is the same in both languages.
    EXPECT_EQ(dlg.size(), QSize(299, 154));
    EXPECT_EQ(dlg.windowTitle(), zh ? QString::fromUtf8("联机") : QStringLiteral("Link"));
    EXPECT_EQ(dlg.LinkButton()->text(), zh ? QString::fromUtf8("联机") : QStringLiteral("Link"));
    EXPECT_EQ(dlg.Radio(CConnectDlg::kIdWifi)->text(),
              zh ? QString::fromUtf8("使用WIFI无线连接到设备")
                 : QStringLiteral("Use the WIFI connect to the device"));
    ShotSheet sheet(zh ? "app/connect_dlg_zh" : "app/connect_dlg_en", 1, 1);
    // The language switch while it is open.
    language::Apply(!zh);
    EXPECT_EQ(dlg.windowTitle(), zh ? QStringLiteral("Link") : QString::fromUtf8("联机"));
    language::Apply(zh);
    EXPECT_EQ(dlg.LinkButton()->text(), zh ? QString::fromUtf8("联机") : QStringLiteral("Link"));
    sheet.Add(QStringLiteral("\"%1\", link state 3").arg(dlg.windowTitle()), &dlg);
    EXPECT_FALSE(sheet.Save().isEmpty());
    // The dialog is closed before the next pass builds a new one.
    dlg.reject();
  }
}

}  // namespace
