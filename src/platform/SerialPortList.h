// The serial ports of this machine, for the port lists of the Link dialog
// and the firmware update dialog: every tty under /sys/class/tty that has a
// device behind it (no virtual consoles, no ptys; a ttyS* whose UART type is
// 0 has no UART and is left out), with its device path, whether it sits
// below a USB interface, and a description from /dev/serial/by-id or the USB
// product text. Ordered by name, digit runs compared as numbers (ttyS2
// before ttyS10).
//
// Nothing is opened unless busy ports are to be left out: an open may
// toggle DTR and reset what is attached.
//
// Threads: any; no state of its own.
#pragma once

#include <string>
#include <vector>

struct SerialPortInfo {
  std::string devicePath;   // the name to open the port by: /dev/<name>
  std::string portName;     // <name>
  std::string displayName;  // shown in port lists
  int usb = 0;              // 1: provided through USB
  std::string description;
};

// Where the listing looks; tests point it at a fixture tree.
struct SerialPortRoots {
  std::string sysClassTty = "/sys/class/tty";
  std::string serialById = "/dev/serial/by-id";
  std::string dev = "/dev";
};

class SerialPortList {
 public:
  int GetCount() const { return static_cast<int>(m_ports.size()); }
  // Entry i; an index outside the list answers an empty entry.
  const SerialPortInfo& GetAt(int i) const;
  void Add(SerialPortInfo info) { m_ports.push_back(std::move(info)); }
  void RemoveAt(int i);
  void RemoveAll() { m_ports.clear(); }
  std::vector<SerialPortInfo>& Ports() { return m_ports; }

 private:
  std::vector<SerialPortInfo> m_ports;
};

// Empties `list` and fills it; returns the number of entries. With skipBusy
// a port that cannot be opened exclusively now is left out. A folder the
// system refuses to read puts its reason into `error` (when given); the
// list then holds what was found.
int ListSerialPorts(SerialPortList& list, int skipBusy, std::string* error = nullptr,
                    const SerialPortRoots& roots = {});

// Which item of a port list to select for the port `chosen`: an exact name
// (letter case ignored), then the list control's own prefix search (it
// starts at the third item and wraps around), then the first USB port, then
// item 0. `usb` flags the items; -1 for an empty list.
int ChoosePortIndex(const std::vector<std::string>& items, const std::vector<int>& usb,
                    const std::string& chosen);

// "ttyS2" < "ttyS10": digit runs compare as numbers.
bool NaturalLess(const std::string& a, const std::string& b);
