/*
 * Checks the global device image: the byte layout of each preset, the address lookup BlockBase,
 * and the two reset routines.
 */
#include <gtest/gtest.h>

#include "model/DeviceImage.h"
#include "model/ProcessState.h"

TEST(DeviceImage, RegionsHaveTheDeviceLayout) {
  // Stored preset 6 ends exactly where the stored presets end: its output 11,
  // group 36 is the last group.
  EXPECT_EQ(image::kOutputOffset + image::kOutputCount * image::kOutputSize, image::kPresetSize);
  // Within a preset the mic block, the inputs and the outputs follow one another with no gaps.
  EXPECT_EQ(image::kInputOffset + image::kInputCount * image::kInputSize, image::kOutputOffset);
  EXPECT_EQ(image::kMicOffset + image::kMicSize, image::kInputOffset);
  uint8_t* last = BlockBase(6, 4, 11) + 36 * image::kGroupSize;
  EXPECT_EQ(last + image::kGroupSize, g_StoredPresets + sizeof g_StoredPresets);
}

TEST(DeviceImage, BlockBaseRejectsOutOfRange) {
  EXPECT_EQ(BlockBase(7, 4, 0), nullptr);
  EXPECT_EQ(BlockBase(-1, 4, 0), nullptr);
  EXPECT_EQ(BlockBase(0, 4, 12), nullptr);
  EXPECT_EQ(BlockBase(0, 3, 4), nullptr);
  EXPECT_EQ(BlockBase(0, 1, 1), nullptr);
  EXPECT_EQ(BlockBase(0, 5, 0), nullptr);
  // Preset 0 is the working preset and 1..6 index the stored ones. Outputs (type 4, channels
  // 0..11) sit at 1448 plus 296 per channel, and inputs (type 3, channels 0..3) are 288 apart
  // starting at 296, in 5000-byte presets.
  EXPECT_EQ(BlockBase(0, 4, 11), g_WorkingPreset + 1448 + 296 * 11);
  EXPECT_EQ(BlockBase(2, 3, 1), g_StoredPresets + 5000 + 296 + 288);
}

TEST(DeviceImage, ResetClearsEverything) {
  g_WorkingPreset[10] = 5;
  g_SystemBlock8[4] = 255;
  ResetDeviceImage();
  EXPECT_EQ(g_WorkingPreset[10], 0);
  EXPECT_EQ(g_SystemBlock8[4], 0);
  g_LinkGroup[3] = 0;
  // The session reset restores each link-group entry to its own index, here 3.
  ResetSessionState();
  EXPECT_EQ(g_LinkGroup[3], 3);
}
