/*
 * Finds one device by path by running a full enumeration on every call.
 */
#include "platform/HidBackend.h"

std::optional<HidDeviceInfo> HidBackend::Find(const std::string& path) {
  for (auto& info : Enumerate())
    if (info.path == path) return info;
  return std::nullopt;
}
