// The tuning the whole-program tests give the fake device: unlike the
// factory's in every part the start-up reads (name, input source, mixer
// source, the amplifier flag, an output's gain), and with a speaker map
// without duplicates, which the program would otherwise mend and send back,
// so that connecting and reading leave the device's memory as it was.
#pragma once

#include <cstring>

#include "engine/DeviceMemory.h"

namespace e2e {

inline fakedev::DeviceMemory KnownTuning() {
  fakedev::DeviceMemory m = fakedev::DeviceMemory::Defaults();
  // NUL-padded, as the program writes names: it sends the name back after
  // every read, and keeps only 13 characters of one that arrives.
  std::memset(m.working.data(), 0, fakedev::kNameSize);
  std::memcpy(m.working.data(), "E2E", 3);
  m.system2[0] = 3;
  m.system8[4] = 255;
  m.system7[7] = 1;
  uint8_t* gain = m.Block(0, 4, 5) + 250;
  gain[0] = 480 & 0xFF;
  gain[1] = 480 >> 8;
  for (int i = 8; i < fakedev::kOutputCount; ++i) {
    m.Block(0, 4, i)[255] = 0;
    m.system7[i - 8] = 0;
  }
  return m;
}

}  // namespace e2e
