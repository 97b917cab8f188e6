// Feeds arbitrary text to the JSON preset file reader.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzImage.h"
#include "logic/JsonPresetFile.h"

// Arbitrary bytes become the text passed to ReadText; only a result of ReadResult::Ok counts as
// loaded.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Taken before the reader runs, so a refused text that changed any fingerprinted region aborts.
  const auto before = FuzzSnapshot();
  JsonPresetFile file;
  const bool loaded =
      file.ReadText(std::string(reinterpret_cast<const char*>(data), size)) ==
      JsonPresetFile::ReadResult::Ok;
  FuzzCheckUnchanged(loaded, before);
  // Accepted text must survive a round trip: Build's output has to read back as Ok.
  if (loaded && file.ReadText(file.Build()) != JsonPresetFile::ReadResult::Ok) std::abort();
  return 0;
}
