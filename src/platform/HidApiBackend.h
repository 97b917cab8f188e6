// The real HID backend: hidapi over the kernel's hidraw nodes, with arrival
// and removal notices from udev (or from periodic listing where no device
// manager runs).
#pragma once

#include "platform/HidBackend.h"

class HidApiBackend : public HidBackend {
 public:
  HidApiBackend();

  std::vector<HidDeviceInfo> Enumerate() override;
  // Exclusive among the openers that use this backend: an advisory lock on
  // the device node is held while the handle lives.
  std::unique_ptr<HidHandle> Open(const std::string& path) override;
  std::unique_ptr<HidWatch> Watch(NoticeFn fn) override;

  // How often the fallback listing looks for changes.
  int pollIntervalMs = 1000;
};
