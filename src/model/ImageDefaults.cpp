/*
 * Fills the working preset, the stored-preset names, the system blocks and the speaker, group and
 * mixer-source tables with start-up values under ModelMutex(). It builds the factory output blocks
 * at compile time and raises too-low crossovers on outputs of some mapped speaker types. Band
 * records are written as 16-bit frequency, gain and bandwidth index through PutU16, then two
 * bytes, at kGroupSize strides within a block.
 */
#include "model/ImageDefaults.h"

#include <cstring>
#include <mutex>

#include "model/DeviceCommands.h"
#include "model/DeviceFrame.h"
#include "model/FreqTables.h"
#include "model/MixSourceTable.h"
#include "model/ProcessState.h"
#include "model/SpeakerGroupTable.h"
#include "model/SpeakerTypes.h"

namespace {

using namespace image;

// Same layout CKTVEQ::PackBand writes, where bytes 6 and 7 are the slope and kind bytes; here both
// are 0.
constexpr void PutBand(uint8_t* p, uint16_t hz, uint16_t gain, uint16_t bandwidth) {
  PutU16(p, hz);
  PutU16(p + 2, gain);
  PutU16(p + 4, bandwidth);
  p[6] = 0;
  p[7] = 0;
}

// 1000 Hz, 0 dB, narrowest bandwidth, peaking.
void PutDefaultBands(uint8_t* block, int count) {
  for (int g = 0; g < count; ++g) PutBand(block + kGroupSize * g, 1000, 600, 0);
}

// Blocks of the working preset; the indices are fixed here, so never null.
uint8_t* Input(int i) { return BlockBase(0, frame::kTypeMusic, i); }
uint8_t* Output(int i) { return BlockBase(0, frame::kTypeOutput, i); }

// Both ends are inclusive: Zero(b, 265, 271) clears 7 bytes.
void Zero(uint8_t* block, int from, int to) {
  std::memset(block + from, 0, static_cast<size_t>(to - from + 1));
}

// Speaker type byte of each output's factory block, output 0 first.
constexpr uint8_t kFactoryTypes[kOutputCount] = {1, 5, 7, 11, 15, 18, 21, 24, 1, 5, 7, 11};
// Start-up speaker map. It goes into SpeakerTypeDefaults, LoadSpeakerMap, each output's mix levels
// and system blocks 6 and 7.
constexpr uint8_t kDefaultMap[kOutputCount] = {6, 12, 15, 18, 0, 0, 0, 0, 0, 0, 22, 23};

// constexpr so that g_FactoryOutputBlocks can be constinit. Its value is fixed at compile time and
// does not depend on start-up order.
constexpr std::array<OutputBlockBytes, kOutputCount> MakeFactoryBlocks() {
  std::array<OutputBlockBytes, kOutputCount> blocks{};
  for (int i = 0; i < kOutputCount; ++i) {
    uint8_t* b = blocks[i].data();
    // Indexes g_IsoFreqs directly, so kBandCount may be at most 31.
    for (int j = 0; j < kBandCount; ++j) PutBand(b + kGroupSize * j, g_IsoFreqs[j], 600, 52);
    b[kOutOn] = 1;
    PutU16(b + kOutGain, 600);
    b[kOutSpeakerType] = kFactoryTypes[i];
    // Crossover record: high-pass at 20 Hz with bytes 2 and 3 set to 1 and 6, then low-pass at
    // 20000 Hz with the same two bytes.
    uint8_t* x = b + kOutCrossover;
    PutU16(x, 20);
    x[2] = 1;
    x[3] = 6;
    PutU16(x + 4, 20000);
    x[6] = 1;
    x[7] = 6;
    // Even outputs get level 100 on even mix inputs and odd outputs on odd ones. Output 3 feeds
    // inputs 1, 3, 5 and so on.
    for (int k = i % 2; k < kMixInputCount; k += 2) b[kOutMixLevels + k] = 100;
    PutU16(b + kOutLimiterThreshold, 420);
    PutU16(b + kOutLimiterAttack, 20);
    PutU16(b + kOutLimiterRelease, 20);
    for (int k = 0; k < 7; ++k) b[kOutLockMarker + k] = ' ';
  }
  return blocks;
}

}  // namespace

constinit const std::array<OutputBlockBytes, kOutputCount> g_FactoryOutputBlocks =
    MakeFactoryBlocks();

void InitParameterImage() {
  std::lock_guard lock(ModelMutex());
  for (int i = 0; i < kInputCount; ++i) {
    uint8_t* b = Input(i);
    b[248] = 0;
    b[kInEqMode] = 1;
    Zero(b, 265, 271);
    Zero(b, 276, 279);
    PutDefaultBands(b, kBandCount);
  }
  uint8_t* mic = g_WorkingPreset + kMicOffset;
  Zero(mic, 89, 95);
  Zero(mic, 100, 103);
  PutDefaultBands(mic, kMicBandCount);
  for (int i = 0; i < kOutputCount; ++i) {
    uint8_t* b = Output(i);
    b[kOutEqMode] = 0;
    Zero(b, 286, 289);
    PutDefaultBands(b, kBandCount);
  }
  for (int offset : {162, 164, 165, 167, 172, 173, 174}) g_WorkingPreset[offset] = 0;
  PutDefaultBands(g_WorkingPreset + kEffectOffset, kEffectBandCount);
  // Only stored presets 1..kStoredPresetCount get names: kNameSize - 1 spaces and a terminating
  // zero. Preset 0 keeps its name.
  for (int p = 1; p <= kStoredPresetCount; ++p) {
    uint8_t* name = PresetBase(p) + kNameOffset;
    std::memset(name, ' ', kNameSize - 1);
    name[kNameSize - 1] = 0;
  }
  std::memset(g_SystemBlock64, 0, sizeof g_SystemBlock64);
  const uint8_t block2[8] = {1, 0, 60, 60, 60, 60, 60, 60};
  std::memcpy(g_SystemBlock2, block2, sizeof block2);
  const uint8_t block5[8] = {60, 0, 0, 55, 0, 0, 1, 0};
  std::memcpy(g_SystemBlock5, block5, sizeof block5);
  g_SystemBlock8[2] = 0;
  g_SystemBlock8[3] = 0;
  g_SystemBlock8[4] = 255;
  g_SystemBlock8[5] = 0;
  g_SystemBlock8[6] = 0;
  g_SystemBlock8[7] = 2;

  g_CurPage = 1;
  g_CurOutput = 0;
  g_CurSource = 0;
  g_AuxMode = 0;

  for (int& s : g_DeviceStatus) s = 0;
  const int readList[7] = {device::kCmdPresetName, device::kCmdCurrentPreset,
                          device::kCmdSourceLevels, device::kCmdMaster,
                          device::kCmdSpeakerTypes1, device::kCmdSpeakerTypes2,
                          device::kCmdVersion};
  // Copies sizeof readList bytes, so g_StartupReadList must hold at least seven ints.
  std::memcpy(g_StartupReadList, readList, sizeof readList);

  // The defaults are the table before any type is taken: every type free
  // and the default map.
  std::memset(SpeakerTypeDefaults, speaker::kEnabled, sizeof SpeakerTypeDefaults);
  std::memcpy(SpeakerTypeDefaults + speaker::kMapOffset, kDefaultMap, kOutputCount);
  LoadSpeakerMap(kDefaultMap, false);
  for (int i = 0; i < kOutputCount; ++i)
    SpeakerTypeMixLevels(kDefaultMap[i], Output(i) + kOutMixLevels);
  // The map is split over two system blocks: outputs 0..7 go to block 6, and outputs 8..11 go to
  // the first four bytes of block 7. Byte 7 of block 7 is then cleared.
  std::memcpy(g_SystemBlock6, kDefaultMap, 8);
  std::memcpy(g_SystemBlock7, kDefaultMap + 8, 4);
  g_SystemBlock7[7] = 0;

  g_SpeakerGroups.Build();
  for (auto& pair : g_StereoPairs) pair.used = 0;
  g_LinkActive = 0;
  g_MapLocked = 0;
  g_MixSourceTable.Init();
  for (int& overlay : g_CurveOverlay) overlay = 0;
}

void SanitizeCrossovers() {
  std::lock_guard lock(ModelMutex());
  for (int i = 0; i < kOutputCount; ++i) {
    const int type = SpeakerTypeTable[speaker::kMapOffset + i];
    // Only outputs whose mapped type is 1, 7, 13, 16 or 19 are touched; every other output keeps
    // its crossover.
    if (type != 1 && type != 7 && type != 13 && type != 16 && type != 19) continue;
    uint8_t* x = Output(i) + kOutCrossover;
    // The low-pass is checked only when the high-pass was below 20. For example, 5 and 0 become 20
    // and 40000 (g_WideRange set), and 5 and 15000 become 20 and 15000.
    if (GetU16(x) < 20) {
      PutU16(x, 20);
      if (GetU16(x + 4) < 20) PutU16(x + 4, g_WideRange ? 40000 : 20000);
    }
    // Slope byte value 8 becomes 1; every other value stays.
    if (x[3] == 8) x[3] = 1;
  }
}
