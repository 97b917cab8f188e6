// Feeds arbitrary text to the settings file parser and checks that every
// value it yields writes and parses back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/SettingsStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const SettingsStore::Values values = SettingsStore::Parse(text);
  if (SettingsStore::Parse(SettingsStore::Format("K", values)) != values) std::abort();
  return 0;
}
