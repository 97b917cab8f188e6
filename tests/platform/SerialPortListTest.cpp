// The port listing on a fixture tree laid out as sysfs and /dev/serial/by-id
// lay it out, the order of names, and which list item a chosen port selects.
#include "platform/SerialPortList.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Each test gets a fresh temp dir holding a tree laid out like sysfs class/tty entries and a by-id
// folder, and SerialPortRoots points at that tree.
class SerialPortListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tarvex-ports-XXXXXX";
    const char* dir = mkdtemp(pattern);
    ASSERT_NE(dir, nullptr);
    root = dir;
    roots.sysClassTty = (root / "sys/class/tty").string();
    roots.serialById = (root / "dev/serial/by-id").string();
    // Only the sysfs and by-id roots are redirected. The device folder stays /dev, which is why
    // listed device paths come out as /dev/<name>.
    roots.dev = "/dev";
    fs::create_directories(roots.sysClassTty);
  }
  void TearDown() override {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of TearDown.
    fs::remove_all(root, ec);
  }

  static void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text << "\n";
  }
  // A tty whose class entry links to its device folder, as sysfs has it.
  void Tty(const std::string& name, const fs::path& deviceDir) {
    const fs::path devices = root / "sys/devices" / deviceDir;
    const fs::path ttyDir = devices / "tty" / name;
    fs::create_directories(ttyDir);
    // The class entry resolves into the device tree, and the tty's device link leads up to the
    // folder that holds the product, type or interface files.
    fs::create_symlink(ttyDir, fs::path(roots.sysClassTty) / name);
    fs::create_symlink(devices, ttyDir / "device");
  }
  // A tty with no device behind it (virtual console, ptmx).
  void VirtualTty(const std::string& name) {
    const fs::path dir = root / "sys/devices/virtual/tty" / name;
    fs::create_directories(dir);
    fs::create_symlink(dir, fs::path(roots.sysClassTty) / name);
  }

  // Of the six ttys, the listing test expects three: ttyACM0, ttyS0 and ttyUSB0. ttyS1, whose type
  // file holds 0, is left out, and so are the two virtual ttys, which have no device link.
  void BuildMachine() {
    Tty("ttyS0", "pnp0/00:01");
    Write(root / "sys/devices/pnp0/00:01/tty/ttyS0/type", "4");
    Tty("ttyS1", "platform/serial8250");
    Write(root / "sys/devices/platform/serial8250/tty/ttyS1/type", "0");
    // ttyUSB0: the usb-serial port below interface 1-1:1.0 of device 1-1.
    const fs::path usbDevice = "pci0/usb1/1-1";
    Write(root / "sys/devices" / usbDevice / "product", "FT232R USB UART");
    Write(root / "sys/devices" / usbDevice / "1-1:1.0/bInterfaceNumber", "00");
    Tty("ttyUSB0", usbDevice / "1-1:1.0/ttyUSB0");
    fs::create_directories(roots.serialById);
    // The test expects this link's name as the description of ttyUSB0, ahead of the product file
    // of the USB device above it.
    fs::create_symlink("../../ttyUSB0",
                       fs::path(roots.serialById) / "usb-FTDI_FT232R_USB_UART_A10-if00-port0");
    // ttyACM0: the interface itself is the device; no by-id link.
    const fs::path acmDevice = "pci0/usb1/1-2";
    Write(root / "sys/devices" / acmDevice / "product", "Pico");
    Write(root / "sys/devices" / acmDevice / "1-2:1.0/bInterfaceNumber", "00");
    Tty("ttyACM0", acmDevice / "1-2:1.0");
    VirtualTty("tty1");
    VirtualTty("ptmx");
  }

  fs::path root;
  SerialPortRoots roots;
};

TEST_F(SerialPortListTest, ListsRealPortsWithFlagsAndDescriptions) {
  BuildMachine();
  SerialPortList list;
  std::string error;
  // Names come sorted as ACM, S, USB. Descriptions come from three sources: the product file when
  // there is no by-id link (ttyACM0), the bare name when neither exists (ttyS0), and the by-id
  // link name when it exists (ttyUSB0).
  ASSERT_EQ(ListSerialPorts(list, 0, &error, roots), 3) << error;
  EXPECT_TRUE(error.empty());
  struct Want {
    const char* name;
    int usb;
    const char* description;
  };
  const Want want[] = {{"ttyACM0", 1, "Pico"},
                       {"ttyS0", 0, "ttyS0"},
                       {"ttyUSB0", 1, "usb-FTDI_FT232R_USB_UART_A10-if00-port0"}};
  for (int i = 0; i < 3; ++i) {
    const SerialPortInfo& p = list.GetAt(i);
    EXPECT_EQ(p.portName, want[i].name);
    EXPECT_EQ(p.displayName, want[i].name);
    EXPECT_EQ(p.devicePath, std::string("/dev/") + want[i].name);
    EXPECT_EQ(p.usb, want[i].usb) << p.portName;
    EXPECT_EQ(p.description, want[i].description);
  }
  // Indexing past the end yields an empty entry rather than failing.
  EXPECT_TRUE(list.GetAt(3).portName.empty());
}

TEST_F(SerialPortListTest, EmptyOrMissingTree) {
  SerialPortList list;
  // The pre-filled entry shows that listing empties the list first, even when the tree holds no
  // ttys.
  list.Add({"/dev/x", "x", "x", 0, ""});
  EXPECT_EQ(ListSerialPorts(list, 0, nullptr, roots), 0);
  EXPECT_EQ(list.GetCount(), 0);
  std::string error;
  // A missing sysfs root gives zero ports and an error text that names the missing path.
  roots.sysClassTty = (root / "no-such").string();
  EXPECT_EQ(ListSerialPorts(list, 0, &error, roots), 0);
  EXPECT_NE(error.find("no-such"), std::string::npos);
}

TEST_F(SerialPortListTest, SkipBusyLeavesOutPortsThatCannotBeOpened) {
  BuildMachine();
  // With skip-busy set and the device folder pointing nowhere, every open fails, so all three real
  // ports are dropped.
  roots.dev = (root / "no-dev").string();
  SerialPortList list;
  EXPECT_EQ(ListSerialPorts(list, 1, nullptr, roots), 0);
}

// Runs of digits compare by value, so 2 sorts before 10. A name that is a prefix of another sorts
// first. ttyS01 and ttyS1 have equal values and neither is less.
TEST(SerialPortNames, DigitRunsCompareAsNumbers) {
  EXPECT_TRUE(NaturalLess("ttyS2", "ttyS10"));
  EXPECT_FALSE(NaturalLess("ttyS10", "ttyS2"));
  EXPECT_TRUE(NaturalLess("ttyACM0", "ttyS0"));
  EXPECT_TRUE(NaturalLess("ttyUSB1", "ttyUSB10"));
  EXPECT_TRUE(NaturalLess("ttyS", "ttyS0"));
  EXPECT_FALSE(NaturalLess("ttyS01", "ttyS1"));
  EXPECT_FALSE(NaturalLess("ttyS1", "ttyS01"));
}

// Order of choice: an exact name, matched regardless of case ("TTYusb10" gives 1), then a prefix,
// then the first USB item ("ttyACM3" gives 2), then the first item ("NULL" gives 0). An empty list
// gives -1.
TEST(SerialPortChoice, ExactNameThenPrefixThenUsbThenFirst) {
  struct Case {
    std::vector<std::string> items;
    std::vector<int> usb;
    std::string chosen;
    int index;
  };
  const Case cases[] = {
      {{"ttyUSB1", "ttyUSB10", "ttyUSB11"}, {1, 1, 1}, "ttyUSB1", 0},
      {{"ttyUSB1", "ttyUSB10", "ttyUSB11"}, {1, 1, 1}, "TTYusb10", 1},
      // No exact name: the list's own prefix search from the third item.
      {{"ttyS0", "ttyUSB1", "ttyUSB10", "ttyUSB11"}, {0, 1, 1, 1}, "ttyUSB", 2},
      {{"ttyS0", "ttyS1", "ttyUSB0"}, {0, 0, 1}, "ttyACM3", 2},
      {{"ttyS0", "ttyS1"}, {0, 0}, "NULL", 0},
      {{}, {}, "ttyS0", -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ChoosePortIndex(c.items, c.usb, c.chosen), c.index) << c.chosen;
}

}  // namespace
