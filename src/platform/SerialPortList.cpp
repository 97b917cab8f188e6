/*
 * Builds the list of serial ports from sysfs: each entry of the tty class folder that resolves to
 * a device is kept, its USB interface is sought by walking up that device's folders, and its
 * description comes from the by-id link names or the USB product file. Entries are sorted with
 * NaturalLess before the optional busy test, so busy ports are dropped from a list that is already
 * ordered. ChoosePortIndex then picks which of the listed names to select, using the small
 * case-insensitive helpers.
 */
#include "platform/SerialPortList.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>

namespace fs = std::filesystem;

namespace {

// Empty when the file is missing or unreadable; trailing whitespace and the newline are cut, so a
// sysfs "type" file holding "0\n" compares equal to "0".
std::string ReadFirstLine(const fs::path& file) {
  std::ifstream in(file);
  std::string line;
  if (in) std::getline(in, line);
  while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
  return line;
}

// The USB interface a device sits below, or an empty path. A sysfs walk
// upwards never needs more than a handful of steps; the bound keeps a
// looping fixture from holding the caller.
fs::path UsbInterfaceOf(const fs::path& device) {
  fs::path p = device;
  for (int depth = 0; depth < 16 && !p.empty() && p != p.root_path(); ++depth) {
    std::error_code ec;
    // The interface folder's parent is the USB device itself, which is where the caller looks for
    // the product text.
    if (fs::exists(p / "bInterfaceNumber", ec)) return p;
    p = p.parent_path();
  }
  return {};
}

// The by-id link names by the file name of their target (/dev/<name>);
// where several name one port, the first in order. Read once per listing.
std::map<std::string, std::string> ByIdNames(const std::string& byIdRoot) {
  std::map<std::string, std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(byIdRoot, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code lec;
    if (!it->is_symlink(lec)) continue;
    const fs::path target = fs::read_symlink(it->path(), lec);
    if (lec) continue;
    const std::string link = it->path().filename().string();
    auto [at, added] = names.emplace(target.filename().string(), link);
    // On a clash the lexically smaller link name wins, so the choice does not depend on the order
    // in which the directory is read.
    if (!added && link < at->second) at->second = link;
  }
  return names;
}

// True when the port is held: an open that fails for any reason counts as busy, and so does an
// exclusive flock that another process already holds, such as the one a SerialDevice takes when it
// opens the port.
bool Busy(const std::string& path) {
  const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return true;
  const bool locked = flock(fd, LOCK_EX | LOCK_NB) != 0;
  // The probe's own lock is released at once so that it cannot block an open that follows.
  if (!locked) flock(fd, LOCK_UN);
  close(fd);
  return locked;
}

bool SameIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

bool StartsIgnoringCase(const std::string& text, const std::string& prefix) {
  return text.size() >= prefix.size() && SameIgnoringCase(text.substr(0, prefix.size()), prefix);
}

}  // namespace

const SerialPortInfo& SerialPortList::GetAt(int i) const {
  static const SerialPortInfo kNone;
  // An index out of range returns a reference to one shared, default-built entry that lives for
  // the whole program.
  return i >= 0 && i < GetCount() ? m_ports[static_cast<size_t>(i)] : kNone;
}

void SerialPortList::RemoveAt(int i) {
  if (i >= 0 && i < GetCount()) m_ports.erase(m_ports.begin() + i);
}

// Walks both strings together; a pair of digit runs is compared as numbers, any other pair of
// characters by char value. Example: "ttyS2" and "ttyS10" match up to 'S', then the run "2" is
// shorter than "10", so the result is true; "ttyS007" and "ttyS7" have equal runs and the walk
// goes on past both.
bool NaturalLess(const std::string& a, const std::string& b) {
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    const bool da = std::isdigit(static_cast<unsigned char>(a[i])) != 0;
    const bool db = std::isdigit(static_cast<unsigned char>(b[j])) != 0;
    if (da && db) {
      size_t ei = i, ej = j;
      while (ei < a.size() && std::isdigit(static_cast<unsigned char>(a[ei]))) ++ei;
      while (ej < b.size() && std::isdigit(static_cast<unsigned char>(b[ej]))) ++ej;
      // Leading zeros aside, the longer run is the larger number.
      std::string na = a.substr(i, ei - i), nb = b.substr(j, ej - j);
      // An all-zero run becomes empty (find_first_not_of gives npos, clamped to the size), so "00"
      // and "0" are equal.
      na.erase(0, std::min(na.find_first_not_of('0'), na.size()));
      nb.erase(0, std::min(nb.find_first_not_of('0'), nb.size()));
      if (na.size() != nb.size()) return na.size() < nb.size();
      if (na != nb) return na < nb;
      i = ei;
      j = ej;
      continue;
    }
    if (a[i] != b[j]) return a[i] < b[j];
    ++i;
    ++j;
  }
  // When one string runs out first, the one with less left is the smaller: "ttyS" sorts before
  // "ttyS1", and equal strings give false.
  return a.size() - i < b.size() - j;
}

int ListSerialPorts(SerialPortList& list, int skipBusy, std::string* error,
                    const SerialPortRoots& roots) {
  list.RemoveAll();
  if (error) error->clear();
  std::vector<SerialPortInfo> found;
  const std::map<std::string, std::string> byId = ByIdNames(roots.serialById);
  std::error_code ec;
  fs::directory_iterator it(roots.sysClassTty, ec);
  // A root that cannot be opened leaves `ec` set, so the loop is skipped and the list ends up
  // empty.
  if (ec && error) *error = roots.sysClassTty + ": " + ec.message();
  for (fs::directory_iterator end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    std::error_code dec;
    // Virtual consoles and ptys have no device behind them.
    const fs::path device = fs::canonical(it->path() / "device", dec);
    if (dec) continue;
    // The 8250 driver registers ports it never found a UART for.
    if (name.rfind("ttyS", 0) == 0 && ReadFirstLine(it->path() / "type") == "0") continue;
    SerialPortInfo info;
    info.portName = name;
    info.displayName = name;
    info.devicePath = (fs::path(roots.dev) / name).string();
    const fs::path usb = UsbInterfaceOf(device);
    info.usb = usb.empty() ? 0 : 1;
    if (const auto link = byId.find(name); link != byId.end()) info.description = link->second;
    if (info.description.empty() && info.usb)
      info.description = ReadFirstLine(usb.parent_path() / "product");
    found.push_back(std::move(info));
  }
  // A failure while iterating is reported only when opening gave none, so the first reason is the
  // one kept.
  if (ec && error && error->empty()) *error = roots.sysClassTty + ": " + ec.message();
  std::sort(found.begin(), found.end(), [](const SerialPortInfo& a, const SerialPortInfo& b) {
    return NaturalLess(a.portName, b.portName);
  });

  for (auto& info : found) {
    // Ports are probed only here, after sorting, and only when asked for, since each probe opens
    // the device.
    if (skipBusy && Busy(info.devicePath)) continue;
    if (info.displayName.empty()) info.displayName = info.portName;
    if (info.description.empty()) {
      info.description = info.displayName;
      const size_t open = info.description.find(" (");
      const size_t close = info.description.find(')');
      // A display name ending in a parenthesised part, such as "COM3 (USB)", yields the
      // description "COM3"; one that starts with " (" is left whole.
      if (open != std::string::npos && open > 0 && close == info.description.size() - 1)
        info.description.resize(open);
    }
    list.Add(std::move(info));
  }
  return list.GetCount();
}

int ChoosePortIndex(const std::vector<std::string>& items, const std::vector<int>& usb,
                    const std::string& chosen) {
  const int n = static_cast<int>(items.size());
  if (n == 0) return -1;
  // Exact matches are tried over every item before any prefix match is.
  const auto find = [&](const std::string& name) {
    for (int i = 0; i < n; ++i)
      if (SameIgnoringCase(items[static_cast<size_t>(i)], name)) return i;
    // The list control's prefix search starts at the third item.
    for (int k = 0; k < n && !name.empty(); ++k) {
      // With 5 items the prefix search looks at items 2, 3, 4, 0, 1 in that order; an empty name
      // skips it.
      const int i = (2 + k) % n;
      if (StartsIgnoringCase(items[static_cast<size_t>(i)], name)) return i;
    }
    return -1;
  };
  if (const int i = find(chosen); i >= 0) return i;
  // Only items with a set usb flag are taken; items past the end of a shorter usb vector count as
  // not USB.
  for (int i = 0; i < n && i < static_cast<int>(usb.size()); ++i)
    if (usb[static_cast<size_t>(i)]) return i;
  return 0;
}
