/*
 * Tests DeviceMemory's default contents, its byte addressing, its version field and its save/load
 * file round trip. Block(preset, type, channel) returns a pointer into one preset: preset 0 is the
 * working memory and presets 1 to 6 map to stored[0] to stored[5]. Type 4 holds twelve output
 * blocks and type 3 holds four input blocks. The tests check fields by fixed byte offsets inside
 * those blocks. The load tests also check that a rejected file leaves the memory as it was.
 */
#include "engine/DeviceMemory.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fakedev {
namespace {

// Reads a little-endian 16-bit value: the bytes 0x58, 0x02 give 0x258, which is 600.
unsigned U16(const uint8_t* p) { return p[0] | (p[1] << 8); }

std::string TempPath(const char* tag) {
  // The process id keeps parallel test runs from writing the same file.
  return ::testing::TempDir() + "fakedev_" + tag + "_" + std::to_string(getpid()) + ".state";
}

TEST(DeviceMemory, DefaultsAreAPlayableDevice) {
  const DeviceMemory m = DeviceMemory::Defaults();
  EXPECT_EQ(m.Version(), "MPZW-BV3.00");
  EXPECT_EQ(m.currentPreset, 0);
  for (int i = 0; i < kOutputCount; ++i) {
    const uint8_t* b = m.Block(0, 4, i);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(U16(b), 20u) << "band 0 at 20 Hz";
    // Bands are 8 bytes apart, so band 30 starts at offset 240.
    EXPECT_EQ(U16(b + 30 * 8), 20000u);
    EXPECT_EQ(U16(b + 2), 600u) << "0 dB";
    EXPECT_EQ(b[248], 1) << "on";
    EXPECT_EQ(U16(b + 250), 600u);
    EXPECT_EQ(U16(b + 256), 20u);
    EXPECT_EQ(U16(b + 260), 20000u);
    // Output 3 gives i % 2 = 1, so it expects b[265] = 100 and b[264] = 0.
    EXPECT_EQ(b[264 + i % 2], 100) << "left inputs to even outputs, right to odd";
    EXPECT_EQ(b[264 + 1 - i % 2], 0);
    EXPECT_EQ(U16(b + 280), 420u);
    EXPECT_EQ(b[289], ' ') << "unlocked";
    // The speaker types of the system records match the blocks.
    EXPECT_EQ(i < 8 ? m.system6[i] : m.system7[i - 8], b[255]);
  }
  for (int i = 0; i < kInputCount; ++i) {
    const uint8_t* b = m.Block(0, 3, i);
    EXPECT_EQ(b[251], 1);
    EXPECT_EQ(U16(b + 254), 600u);
  }
  for (int p = 1; p <= kStoredPresets; ++p) {
    const uint8_t* name = m.PresetBytes(p);
    // A blank stored preset name is 15 spaces followed by a NUL byte.
    EXPECT_EQ(std::string(name, name + 15), std::string(15, ' '));
    EXPECT_EQ(name[15], 0);
  }
  EXPECT_EQ(m.system8[4], 255);
  EXPECT_EQ(m.system5[6], 1);
}

TEST(DeviceMemory, AddressingStaysInsideTheLayout) {
  DeviceMemory m;
  // Output block 11 is the last block in a preset, so it must end exactly at kPresetSize.
  EXPECT_EQ(m.Block(0, 4, 11) + kOutputSize, m.working.data() + kPresetSize);
  EXPECT_EQ(m.Block(6, 4, 11) + kOutputSize, m.stored[5].data() + kPresetSize);
  // Input channel 0 of preset 2 sits 296 bytes into stored[1].
  EXPECT_EQ(m.Block(2, 3, 0), m.stored[1].data() + 296);
  // Each tuple breaks one bound: preset past 6, negative preset, output 12, input 4, type 2 and
  // negative channel.
  for (auto [p, t, c] : {std::tuple{7, 4, 0}, {-1, 4, 0}, {0, 4, 12}, {0, 3, 4}, {0, 2, 0},
                         {0, 4, -1}}) {
    EXPECT_EQ(m.Block(p, t, c), nullptr) << p << "/" << t << "/" << c;
  }
  EXPECT_EQ(m.SystemRecord(3), nullptr);
  EXPECT_NE(m.SystemRecord(8), nullptr);
}

TEST(DeviceMemory, VersionIsPaddedAndCut) {
  DeviceMemory m;
  m.SetVersion("AB");
  // Shorter versions are padded with spaces to 11 characters, and longer ones are cut to 11.
  EXPECT_EQ(m.Version(), "AB         ");
  m.SetVersion("MPZW-BV3.00-extra");
  EXPECT_EQ(m.Version(), "MPZW-BV3.00");
}

TEST(DeviceMemory, SaveAndLoadKeepEveryRegion) {
  DeviceMemory m = DeviceMemory::Defaults();
  // i * 3 wraps modulo 256, so each offset gets a distinct pattern, and a shifted region would not
  // compare equal.
  for (size_t i = 0; i < kPresetSize; ++i) m.stored[5][i] = static_cast<uint8_t>(i * 3);
  m.working[4999] = 0x42;
  m.system64[97] = 9;
  m.system18[47] = 'Z';
  m.currentPreset = 6;
  const std::string path = TempPath("roundtrip");
  ASSERT_TRUE(m.Save(path));
  DeviceMemory loaded;
  ASSERT_TRUE(loaded.Load(path));
  EXPECT_EQ(loaded.working, m.working);
  EXPECT_EQ(loaded.stored, m.stored);
  EXPECT_EQ(loaded.system64, m.system64);
  EXPECT_EQ(loaded.system18, m.system18);
  EXPECT_EQ(loaded.currentPreset, 6);
  std::remove(path.c_str());
}

TEST(DeviceMemory, LoadRefusesOtherFilesAndKeepsItsMemory) {
  const std::string path = TempPath("bad");
  DeviceMemory good = DeviceMemory::Defaults();
  ASSERT_TRUE(good.Save(path));
  std::string bytes;
  {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  auto write = [&](const std::string& content) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
  };
  struct Case {
    const char* what;
    std::string content;
  };
  std::string badPreset = bytes;
  // This case treats the file's last byte as the current preset, and 7 lies past the six stored
  // presets.
  badPreset.back() = 7;
  std::string badMagic = bytes;
  badMagic[0] = 'X';
  for (const Case& c : {Case{"short", bytes.substr(0, bytes.size() - 1)}, Case{"long", bytes + "x"},
                        Case{"magic", badMagic}, Case{"preset 7", badPreset}, Case{"empty", ""}}) {
    write(c.content);
    DeviceMemory m = DeviceMemory::Defaults();
    // This marker byte shows that a failed Load leaves the existing memory unchanged.
    m.working[0] = 'K';
    std::string error;
    EXPECT_FALSE(m.Load(path, &error)) << c.what;
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(m.working[0], 'K') << c.what;
  }
  std::remove(path.c_str());
  DeviceMemory m;
  // The file was removed just above, so this Load must fail on a missing file.
  EXPECT_FALSE(m.Load(path));
}

}  // namespace
}  // namespace fakedev
