// Feeds arbitrary bytes to the preset file loader.
#include <cstddef>
#include <cstdint>

#include "FuzzImage.h"
#include "logic/PcFileSerializer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto before = FuzzSnapshot();
  PcFileSerializer files;
  const bool loaded = files.Load(PcFileKind::Preset, data, size);
  FuzzCheckUnchanged(loaded, before);
  if (loaded) {
    // What loaded must store again without trouble.
    (void)files.Store(PcFileKind::Preset);
  }
  return 0;
}
