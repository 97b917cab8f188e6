// The machine's network adapters with their first IPv4 address and mask,
// for the test whether the device sits on a local subnet.
//
// Threads: any thread.
#pragma once

#include <string>
#include <vector>

struct AdapterAddress {
  std::string name;     // interface name
  std::string address;  // dotted IPv4
  std::string mask;     // dotted IPv4
};

class NetAdapters {
 public:
  // One entry per adapter that has an IPv4 address: the first one it lists,
  // in the system's order. Empty when the list cannot be read.
  static std::vector<AdapterAddress> List();
};
