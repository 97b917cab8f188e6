// Small builders of host requests for the fake device's tests.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/FakeDevice.h"
#include "engine/FrameCodec.h"

namespace fakedev::test {

// A request carries an 8-byte zero payload unless one is given, reads included.
inline Frame Request(uint8_t kind, uint8_t preset, uint8_t type, uint8_t command, uint8_t group,
                     std::vector<uint8_t> payload = std::vector<uint8_t>(8, 0)) {
  Frame f;
  f.kind = kind;
  f.preset = preset;
  f.type = type;
  f.command = command;
  f.group = group;
  f.payload = std::move(payload);
  return f;
}

inline Frame Read(uint8_t preset, uint8_t type, uint8_t command, uint8_t group = 0) {
  return Request(kKindRead, preset, type, command, group);
}

// A read of type 9 with group 0 for the given command.
inline Frame ReadSystem(uint8_t command, uint8_t preset = 0) { return Read(preset, 9, command); }

inline Frame Write(uint8_t preset, uint8_t type, uint8_t command, uint8_t group,
                   std::vector<uint8_t> payload) {
  return Request(kKindWrite, preset, type, command, group, std::move(payload));
}

// The one reply frame to `request`, decoded; fails the test otherwise.
inline Frame Exchange(FakeDevice& device, const Frame& request) {
  // The EXPECT checks are nonfatal: on a wrong frame count or a failed decode, a default Frame
  // comes back and the caller keeps running.
  const auto out = device.Handle(request);
  EXPECT_EQ(out.size(), 1u);
  if (out.size() != 1) return {};
  auto reply = DecodeFrame(out[0].bytes.data(), out[0].bytes.size());
  EXPECT_TRUE(reply.has_value());
  return reply.value_or(Frame{});
}

// Byte i is seed + 7i, wrapping at 256, so blocks built from different seeds differ at every byte.
inline std::vector<uint8_t> Pattern(size_t n, uint8_t seed) {
  std::vector<uint8_t> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(seed + i * 7);
  return v;
}

}  // namespace fakedev::test
