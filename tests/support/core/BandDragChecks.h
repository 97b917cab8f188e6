// What the device may have received after a band of outputs 0 and 1
// (linked) was dragged: besides idle and status polls and the custom name
// the first edit gives a loaded preset, only 8-byte writes of that band's
// group of those two outputs, each at least once; and the device's blocks of
// both outputs equal the program's image byte for byte. Call it once the
// queue is idle.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <mutex>

#include "engine/FakeDevice.h"
#include "engine/FrameCodec.h"
#include "model/DeviceCommands.h"
#include "model/DeviceImage.h"
#include "model/ProcessState.h"

namespace bandcheck {

inline void ExpectOnlyBandWritesOfOutputs01(const fakedev::FakeDevice& device, int group) {
  int writes[2] = {0, 0};
  for (const fakedev::Frame& f : device.Received()) {
    if (f.kind == fakedev::kKindRead && f.type == 9) continue;
    if (f.kind == fakedev::kKindWrite && f.type == 9 && f.command == device::kCmdPresetName) continue;
    ASSERT_EQ(f.kind, fakedev::kKindWrite);
    EXPECT_EQ(f.type, 4);
    EXPECT_EQ(f.group, group);
    EXPECT_EQ(f.payload.size(), 8u);
    ASSERT_LE(f.command, 1);
    ++writes[f.command];
  }
  EXPECT_GT(writes[0], 0);
  EXPECT_GT(writes[1], 0);
  const fakedev::DeviceMemory m = device.Memory();
  std::lock_guard<std::recursive_mutex> model(ModelMutex());
  for (int o : {0, 1})
    EXPECT_EQ(0, std::memcmp(m.working.data() + fakedev::kOutputOffset + fakedev::kOutputSize * o,
                             BlockBase(0, 4, o), fakedev::kOutputSize))
        << "output " << o;
}

}  // namespace bandcheck
