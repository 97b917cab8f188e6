/*
 * Checks the default parameter image that InitParameterImage writes. The tests pin the listed
 * bytes, the bytes it clears and the bytes it leaves alone, together with the factory output
 * blocks, crossover sanitizing and the startup strings. A table of Expect rows compares byte runs
 * at addresses obtained from BlockBase, PresetBase and the system-block globals.
 */
#include "model/ImageDefaults.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "model/DeviceImage.h"
#include "model/FreqTables.h"
#include "model/MixSourceTable.h"
#include "model/ProcessState.h"
#include "model/SpeakerGroupTable.h"
#include "model/SpeakerTypes.h"

namespace {

class ImageDefaultsTest : public ::testing::Test {};

// Read as little-endian 16-bit fields, this band holds 0x03e8 = 1000 and 0x0258 = 600.
const uint8_t kBand1k[8] = {0xe8, 0x03, 0x58, 0x02, 0, 0, 0, 0};

// One check: a label for SCOPED_TRACE, the address to read from, and the bytes expected there,
// whose length also sets how many bytes are compared.
struct Expect {
  const char* what;
  const uint8_t* at;
  std::vector<uint8_t> bytes;
};

TEST_F(ImageDefaultsTest, WritesTheListedBytes) {
  InitParameterImage();
  const std::vector<uint8_t> band(kBand1k, kBand1k + 8);
  const uint8_t* out10 = BlockBase(0, 4, 10);
  const uint8_t* out11 = BlockBase(0, 4, 11);
  // Output mix levels are 16 bytes at block offset 264. Effect bands start 32 bytes into the
  // working preset, so "effect band 7" is at 32 + 56, and band 8 stays zero.
  const Expect table[] = {
      {"input 0 group 31", BlockBase(0, 3, 0) + 248, {0, 0, 1, 0}},
      {"input 3 band 30", BlockBase(0, 3, 3) + 240, band},
      {"microphone band 8", BlockBase(0, 1, 0) + 64, band},
      {"effect band 7", g_WorkingPreset + 32 + 56, band},
      {"effect band 8 untouched", g_WorkingPreset + 32 + 64, std::vector<uint8_t>(8, 0)},
      {"output 0 band 0", BlockBase(0, 4, 0), band},
      {"output 11 band 30", BlockBase(0, 4, 11) + 240, band},
      {"output 5 group 31", BlockBase(0, 4, 5) + 248, std::vector<uint8_t>(8, 0)},
      {"output 10 mix levels",
       out10 + 264,
       {100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 100, 0, 100, 0, 100, 0}},
      {"output 11 mix levels",
       out11 + 264,
       {0, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 100, 0, 100, 0, 100}},
      {"output 0 mix levels",
       BlockBase(0, 4, 0) + 264,
       {100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 100, 0, 100, 0, 100, 0}},
      {"output 2 mix levels",
       BlockBase(0, 4, 2) + 264,
       {0, 0, 100, 0, 0, 0, 0, 0, 0, 0, 100, 0, 100, 0, 100, 0}},
      {"output 3 mix levels",
       BlockBase(0, 4, 3) + 264,
       {0, 0, 0, 100, 0, 0, 0, 0, 0, 0, 0, 100, 0, 100, 0, 100}},
      {"output 7 mix levels", BlockBase(0, 4, 7) + 264, std::vector<uint8_t>(16, 0)},
      {"stored preset 1 name", PresetBase(1), {32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 0}},
      {"stored preset 6 name", PresetBase(6), {32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 0}},
      {"working preset name", PresetBase(0), std::vector<uint8_t>(16, 0)},
      {"system block 2", g_SystemBlock2, {1, 0, 60, 60, 60, 60, 60, 60}},
      {"system block 5", g_SystemBlock5, {60, 0, 0, 55, 0, 0, 1, 0}},
      {"system block 6", g_SystemBlock6, {6, 12, 15, 18, 0, 0, 0, 0}},
      {"system block 7", g_SystemBlock7, {0, 0, 22, 23, 0, 0, 0, 0}},
      {"system block 8", g_SystemBlock8, {0, 0, 0, 0, 255, 0, 0, 2}},
      {"selected preset", &g_SelectedPreset, {0}},
      {"output map", SpeakerTypeTable + 31, {6, 12, 15, 18, 0, 0, 0, 0, 0, 0, 22, 23}},
      {"default map", SpeakerTypeDefaults + 31, {6, 12, 15, 18, 0, 0, 0, 0, 0, 0, 22, 23}},
  };
  for (const auto& e : table) {
    SCOPED_TRACE(e.what);
    EXPECT_EQ(std::vector<uint8_t>(e.at, e.at + e.bytes.size()), e.bytes);
  }
  // Every output gets the default band in groups 0 to 30, and bytes 248 to 255 and 286 to 289 are
  // zero for all 12 outputs.
  for (int i = 0; i < 12; ++i) {
    const uint8_t* b = BlockBase(0, 4, i);
    for (int g = 0; g < 31; ++g) EXPECT_EQ(std::memcmp(b + 8 * g, kBand1k, 8), 0) << i << "/" << g;
    for (int k : {248, 249, 250, 251, 252, 253, 254, 255, 286, 287, 288, 289})
      EXPECT_EQ(b[k], 0) << "output " << i << " byte " << k;
  }
  for (int i = 0; i < 98; ++i) EXPECT_EQ(g_SystemBlock64[i], 0);
  const int readList[7] = {0, 52, 2, 5, 6, 7, 4};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(g_StartupReadList[i], readList[i]);
  for (int s : g_DeviceStatus) EXPECT_EQ(s, 0);
  EXPECT_EQ(g_CurPage, 1);
  EXPECT_EQ(g_CurOutput, 0);
  EXPECT_EQ(g_CurSource, 0);
  EXPECT_EQ(g_AuxMode, 0);
  EXPECT_EQ(g_MapLocked, 0);
  EXPECT_EQ(g_LinkActive, 0);
  for (int overlay : g_CurveOverlay) EXPECT_EQ(overlay, 0);
  for (const auto& pair : g_StereoPairs) EXPECT_EQ(pair.used, 0);
  // The default copy holds every type free; the live table has the map applied.
  for (int t = 0; t <= 30; ++t) EXPECT_EQ(SpeakerTypeDefaults[t], 3) << t;
  EXPECT_EQ(SpeakerTypeTable[6], 2);
  EXPECT_EQ(SpeakerTypeTable[1], 1);
  EXPECT_EQ(g_SpeakerGroups[SpeakerGroupTable::kSubPresence], 0);
  EXPECT_EQ(g_SpeakerGroups[SpeakerGroupTable::kFrontLeftPresence], -1);
  EXPECT_EQ(g_MixSourceTable.current, 6);
}

TEST_F(ImageDefaultsTest, ClearsTheBytesItOwnsAndKeepsTheRest) {
  // Filling with 0x5A before the init exposes which bytes it writes. Preset 0's microphone and
  // input blocks lie inside g_WorkingPreset, so this single fill reaches them too.
  std::memset(g_WorkingPreset, 0x5A, sizeof g_WorkingPreset);
  std::memset(g_SystemBlock8, 0x5A, sizeof g_SystemBlock8);
  InitParameterImage();
  const uint8_t* mic = BlockBase(0, 1, 0);
  // Microphone bytes 89 to 95 and 100 to 103 are cleared, while 88 and 96 on either side keep the
  // fill.
  for (int k = 89; k <= 95; ++k) EXPECT_EQ(mic[k], 0) << k;
  for (int k = 100; k <= 103; ++k) EXPECT_EQ(mic[k], 0) << k;
  EXPECT_EQ(mic[96], 0x5A);
  EXPECT_EQ(mic[88], 0x5A);
  for (int i = 0; i < 4; ++i) {
    const uint8_t* in = BlockBase(0, 3, i);
    for (int k = 265; k <= 271; ++k) EXPECT_EQ(in[k], 0);
    for (int k = 276; k <= 279; ++k) EXPECT_EQ(in[k], 0);
    EXPECT_EQ(in[264], 0x5A);
    EXPECT_EQ(in[249], 0x5A);
    // Byte 250 of each input is set to 1, while its neighbours 249 and 264 keep the fill.
    EXPECT_EQ(in[250], 1);
  }
  // Only these effect bytes are cleared. Neighbouring bytes and the name area (16 to 31) keep the
  // fill.
  for (int k : {162, 164, 165, 167, 172, 173, 174}) EXPECT_EQ(g_WorkingPreset[k], 0) << k;
  for (int k : {152, 163, 166, 175}) EXPECT_EQ(g_WorkingPreset[k], 0x5A) << k;
  for (int k : {16, 31, 128, 151}) EXPECT_EQ(g_WorkingPreset[k], 0x5A) << k;
  EXPECT_EQ(g_SystemBlock8[0], 0x5A);
  EXPECT_EQ(g_SystemBlock8[1], 0x5A);
  // In system block 8 only byte 4 is rewritten (to 255), and bytes 0 and 1 survive.
  EXPECT_EQ(g_SystemBlock8[4], 255);
  const uint8_t* out = BlockBase(0, 4, 4);
  // Output byte 254 is cleared and 255 is kept. Bytes 286 to 289 are cleared and 290 is kept.
  EXPECT_EQ(out[254], 0);
  EXPECT_EQ(out[255], 0x5A);
  for (int k = 286; k <= 289; ++k) EXPECT_EQ(out[k], 0);
  EXPECT_EQ(out[290], 0x5A);
}

TEST_F(ImageDefaultsTest, FactoryOutputBlocks) {
  // The speaker types of outputs 8 to 11 repeat those of outputs 0 to 3.
  const uint8_t types[12] = {1, 5, 7, 11, 15, 18, 21, 24, 1, 5, 7, 11};
  for (int i = 0; i < 12; ++i) {
    SCOPED_TRACE(i);
    const uint8_t* b = g_FactoryOutputBlocks[i].data();
    for (int j = 0; j < 31; ++j) {
      // Each of the 31 bands holds its ISO frequency, a gain field of 600, 52 in bytes 4 and 5,
      // and two zero bytes, all read as little-endian.
      EXPECT_EQ(b[8 * j] | (b[8 * j + 1] << 8), g_IsoFreqs[j]);
      EXPECT_EQ(b[8 * j + 2] | (b[8 * j + 3] << 8), 600);
      EXPECT_EQ(b[8 * j + 4] | (b[8 * j + 5] << 8), 52);
      EXPECT_EQ(b[8 * j + 6], 0);
      EXPECT_EQ(b[8 * j + 7], 0);
    }
    EXPECT_EQ(std::vector<uint8_t>(b + 248, b + 256),
              (std::vector<uint8_t>{1, 0, 0x58, 0x02, 0, 0, 0, types[i]}));
    EXPECT_EQ(std::vector<uint8_t>(b + 256, b + 264),
              (std::vector<uint8_t>{20, 0, 1, 6, 0x20, 0x4e, 1, 6}));
    // Mix levels alternate between 100 and 0. Even outputs have 100 at even positions and odd
    // outputs at odd positions.
    for (int k = 0; k < 16; ++k) EXPECT_EQ(b[264 + k], k % 2 == i % 2 ? 100 : 0) << k;
    EXPECT_EQ(std::vector<uint8_t>(b + 280, b + 288),
              (std::vector<uint8_t>{0xa4, 0x01, 20, 0, 20, 0, 0, 0}));
    EXPECT_EQ(std::vector<uint8_t>(b + 288, b + 296),
              (std::vector<uint8_t>{' ', ' ', ' ', ' ', ' ', ' ', ' ', 0}));
  }
}

TEST_F(ImageDefaultsTest, SanitizeCrossoversOnTweetersOnly) {
  InitParameterImage();
  struct Case {
    uint8_t type;
    uint16_t hp, lp;
    uint8_t hpSlope;
    uint16_t wantHp, wantLp;
    uint8_t wantSlope;
  } cases[] = {
      {1, 10, 0, 3, 20, 40000, 3},      {7, 10, 5000, 3, 20, 5000, 3},
      {13, 10, 19, 8, 20, 40000, 1},    {16, 2000, 100, 8, 2000, 100, 1},
      {19, 25, 0, 2, 25, 0, 2},         {3, 10, 0, 8, 10, 0, 8},
      {6, 10, 5000, 8, 10, 5000, 8},    {0, 0, 0, 8, 0, 0, 8},
  };
  for (int i = 0; i < 8; ++i) {
    // Output i takes its speaker type from SpeakerTypeTable[31 + i]. Block byte 256 holds the
    // high-pass frequency, byte 259 its slope and byte 260 the low-pass frequency.
    SpeakerTypeTable[31 + i] = cases[i].type;
    uint8_t* x = BlockBase(0, 4, i) + 256;
    image::PutU16(x, cases[i].hp);
    x[3] = cases[i].hpSlope;
    image::PutU16(x + 4, cases[i].lp);
  }
  // Rows 0 to 3 are adjusted: a high-pass below 20 rises to 20, a low-pass of 0 or 19 becomes
  // 40000, and slope 8 becomes 1. Rows 4 to 7 come back exactly as written.
  SanitizeCrossovers();
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    const uint8_t* x = BlockBase(0, 4, i) + 256;
    EXPECT_EQ(image::GetU16(x), cases[i].wantHp);
    EXPECT_EQ(image::GetU16(x + 4), cases[i].wantLp);
    EXPECT_EQ(x[3], cases[i].wantSlope);
  }
}

TEST_F(ImageDefaultsTest, StartupStrings) {
  ResetModelStrings();
  EXPECT_EQ(g_CustomName, "Custom");
  EXPECT_EQ(g_LastUserPresetName, "");
  // The serial port name is the literal text "NULL", not an empty string.
  EXPECT_EQ(g_SerialPortName, "NULL");
  EXPECT_EQ(g_ProductName, "Quorvantelmix");
}

}  // namespace
