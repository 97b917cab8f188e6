/*
 * Lists adapters through getifaddrs, keeps the first IPv4 entry for each interface name, and turns
 * its address and mask into dotted text.
 */
#include "platform/NetAdapters.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>

#include <set>

std::vector<AdapterAddress> NetAdapters::List() {
  std::vector<AdapterAddress> out;
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) return out;
  std::set<std::string> seen;
  for (ifaddrs* a = list; a != nullptr; a = a->ifa_next) {
    if (a->ifa_addr == nullptr || a->ifa_netmask == nullptr || a->ifa_name == nullptr) continue;
    if (a->ifa_addr->sa_family != AF_INET) continue;
    // An interface with several IPv4 addresses appears once, because its later entries fail this
    // insert.
    if (!seen.insert(a->ifa_name).second) continue;
    char addr[INET_ADDRSTRLEN] = {}, mask[INET_ADDRSTRLEN] = {};
    auto* sa = reinterpret_cast<const sockaddr_in*>(a->ifa_addr);
    auto* sm = reinterpret_cast<const sockaddr_in*>(a->ifa_netmask);
    // A failed conversion skips this entry, and the name stays marked as seen.
    if (!::inet_ntop(AF_INET, &sa->sin_addr, addr, sizeof addr) ||
        !::inet_ntop(AF_INET, &sm->sin_addr, mask, sizeof mask))
      continue;
    out.push_back({a->ifa_name, addr, mask});
  }
  ::freeifaddrs(list);
  return out;
}
