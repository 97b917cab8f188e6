// Feeds arbitrary bytes to the archive reader's values and strings.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "model/Archive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Archive ar = Archive::ForLoading(data, size);
  std::string s;
  while (ar.Ok() && ar.Remaining() > 0) {
    uint8_t pick = 0;
    ar.ReadU8(pick);
    switch (pick % 5) {
      case 0: {
        if (ar.ReadString(s)) {
          // A narrow string read back stores to the same length.
          Archive out = Archive::ForStoring();
          out.WriteString(s);
          Archive again = Archive::ForLoading(out.Bytes());
          std::string t;
          if (!again.ReadString(t) || t != s) std::abort();
        }
        break;
      }
      case 1: { uint16_t v; ar.ReadU16(v); break; }
      case 2: { uint32_t v; ar.ReadU32(v); break; }
      case 3: { double v; ar.ReadDouble(v); break; }
      default: { uint8_t buf[7]; ar.ReadBytes(buf, sizeof buf); break; }
    }
    if (ar.Position() > size) std::abort();
  }
  return 0;
}
