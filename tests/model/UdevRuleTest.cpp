// The udev rule shipped for real hardware must name the very device the
// program opens: a rule with other ids installs cleanly and then silently
// leaves the hidraw node root-only.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "model/DeviceCommands.h"

namespace {

const std::string kRuleFile = std::string(TARVEX_SOURCE_DIR) + "/packaging/udev/70-tarvex.rules";

// The rule lines of a rules file: neither blank nor comments.
std::vector<std::string> RuleLines(const std::string& path) {
  std::ifstream in(path);
  EXPECT_TRUE(in.good()) << path;
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    const auto first = line.find_first_not_of(" \t");
    if (first != std::string::npos && line[first] != '#') lines.push_back(line);
  }
  return lines;
}

// key -> "operator value" for every `KEY op "value"` pair of one rule line.
std::map<std::string, std::string> RuleKeys(const std::string& line) {
  std::map<std::string, std::string> keys;
  size_t at = 0;
  while (at < line.size()) {
    at = line.find_first_not_of(" \t,", at);
    if (at == std::string::npos) break;
    const size_t op = line.find_first_of("=!+:", at);
    const size_t open = op == std::string::npos ? op : line.find('"', op);
    const size_t close = open == std::string::npos ? open : line.find('"', open + 1);
    if (close == std::string::npos) {
      ADD_FAILURE() << "unreadable rule: " << line;
      break;
    }
    keys[line.substr(at, op - at)] =
        line.substr(op, open - op) + " " + line.substr(open + 1, close - open - 1);
    at = close + 1;
  }
  return keys;
}

// sysfs shows USB ids as four lower-case hex digits, and udev compares text.
std::string SysfsId(uint16_t id) {
  char text[8];
  std::snprintf(text, sizeof text, "%04x", id);
  return text;
}

TEST(UdevRuleTest, OneRuleGrantsTheDesktopUserTheProgramsUsbDevice) {
  const auto lines = RuleLines(kRuleFile);
  ASSERT_EQ(lines.size(), 1u);
  const auto keys = RuleKeys(lines[0]);
  const std::map<std::string, std::string> expected = {
      {"SUBSYSTEM", "== hidraw"},
      {"ATTRS{idVendor}", "== " + SysfsId(device::kUsbVendorId)},
      {"ATTRS{idProduct}", "== " + SysfsId(device::kUsbProductId)},
      {"TAG", "+= uaccess"},
  };
  EXPECT_EQ(keys, expected);
}

}  // namespace
