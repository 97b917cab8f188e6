/*
 * Builds a factory-default device state, finds its presets, channel blocks and system records by
 * number, and writes it to or reads it from one fixed-size file. RestoreDefaults fills the working
 * preset through DefaultPreset, copies it into every stored preset, then derives system6 and
 * system7 from byte 255 of each output block. Save and Load both walk the same ForEachRegion
 * order, so that order is the file layout. Load checks size, magic and the trailing preset byte
 * before copying anything. Each const accessor forwards to its non-const twin.
 */
#include "engine/DeviceMemory.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace fakedev {

namespace {

// Written before the regions; Load compares all 8 bytes.
constexpr char kMagic[8] = {'T', 'V', 'X', 'F', 'D', 'E', 'V', '1'};

// Little-endian, low byte first: 20000 (0x4E20) is stored as 0x20, 0x4E; bits above 16 are
// dropped.
void Put16(uint8_t* p, unsigned v) {
  p[0] = static_cast<uint8_t>(v & 0xFF);
  p[1] = static_cast<uint8_t>((v >> 8) & 0xFF);
}

// The program's own factory output block for output `i`: ISO-spaced bands at
// 0 dB, on, Butterworth 12 dB/oct crossover at 20 Hz / 20 kHz, left or right
// mix inputs, limiter defaults, unlocked.
void FactoryOutput(uint8_t* b, int i) {
  // Band j takes bytes 8*j to 8*j+7. The last band (j = 30) ends at byte 247, so the table stops
  // just before byte 248.
  static constexpr uint16_t kIso[31] = {20,   25,   32,   40,   50,   63,    80,    100,
                                        125,  160,  200,  250,  315,  400,   500,   630,
                                        800,  1000, 1250, 1600, 2000, 2500,  3150,  4000,
                                        5000, 6300, 8000, 10000, 12500, 16000, 20000};
  // Indexed by output number 0..11, with entries 8..11 repeating 0..3. The value lands in byte
  // 255, which RestoreDefaults copies into system6 and system7.
  static constexpr uint8_t kSpeaker[12] = {1, 5, 7, 11, 15, 18, 21, 24, 1, 5, 7, 11};
  std::memset(b, 0, kOutputSize);
  for (int j = 0; j < 31; ++j) {
    Put16(b + 8 * j, kIso[j]);
    Put16(b + 8 * j + 2, 600);
    Put16(b + 8 * j + 4, 52);
  }
  b[248] = 1;
  Put16(b + 250, 600);
  b[255] = kSpeaker[i];
  Put16(b + 256, 20);
  b[258] = 1;
  b[259] = 6;
  Put16(b + 260, 20000);
  b[262] = 1;
  b[263] = 6;
  // Even outputs set slots 264, 266, ..., 278 and odd outputs 265, 267, ..., 279: eight of the
  // sixteen bytes, each to 100.
  for (int m = i % 2; m < 16; m += 2) b[264 + m] = 100;
  Put16(b + 280, 420);
  Put16(b + 282, 20);
  Put16(b + 284, 20);
  // Bytes 288..294 become spaces. Byte 295, the last of the 296, stays zero.
  std::memset(b + 288, ' ', 7);
}

// A music input at its defaults: the same bands, graphic EQ, on at 0 dB,
// crossover filters off.
void DefaultInput(uint8_t* b) {
  // The band table is taken from a scratch output block so the band values live in one place. Only
  // the 248 band bytes are copied.
  uint8_t out[kOutputSize];
  FactoryOutput(out, 0);
  std::memset(b, 0, kInputSize);
  std::memcpy(b, out, 31 * 8);
  b[250] = 1;
  b[251] = 1;
  Put16(b + 254, 600);
  Put16(b + 256, 20);
  b[258] = 1;
  b[259] = 8;
  Put16(b + 260, 20000);
  b[262] = 1;
  b[263] = 8;
}

void DefaultBand(uint8_t* b) {
  std::memset(b, 0, 8);
  Put16(b, 1000);
  Put16(b + 2, 600);
}

void DefaultPreset(Preset& p) {
  p.fill(0);
  // The first 15 name bytes are spaces and the 16th stays zero, which fills the kNameSize bytes
  // that name reads and writes use.
  std::memset(p.data(), ' ', 15);
  // Effect bands fill 32..95 and microphone bands fill 184..255, both below kInputOffset (296).
  for (int g = 0; g < 8; ++g) DefaultBand(p.data() + 32 + 8 * g);   // effect bands
  for (int g = 0; g < 9; ++g) DefaultBand(p.data() + 184 + 8 * g);  // microphone bands
  // Inputs fill 296..1447 (4 × 288), ending at kOutputOffset. Outputs fill 1448..4999 (12 × 296),
  // so the layout fills all 5000 bytes.
  for (int i = 0; i < kInputCount; ++i) DefaultInput(p.data() + kInputOffset + kInputSize * i);
  for (int i = 0; i < kOutputCount; ++i) FactoryOutput(p.data() + kOutputOffset + kOutputSize * i, i);
}

// 8 + 5000 × 7 + 40 + 48 + 98 + 1 = 35195 bytes. This must equal what ForEachRegion visits, so a
// new region needs both changed.
constexpr size_t kFileSize = sizeof kMagic + kPresetSize * (1 + kStoredPresets) + 5 * 8 +
                             kInfoSize + kModesSize + 1;

// Hands f every persisted region in a fixed order. version is not among them, and currentPreset
// comes last, which is why Load finds it in the file's final byte.
template <typename F>
void ForEachRegion(F&& f, DeviceMemory& m) {
  f(m.working.data(), m.working.size());
  for (auto& p : m.stored) f(p.data(), p.size());
  for (auto* r : {&m.system2, &m.system5, &m.system6, &m.system7, &m.system8}) f(r->data(), r->size());
  f(m.system18.data(), m.system18.size());
  f(m.system64.data(), m.system64.size());
  f(&m.currentPreset, 1);
}

}  // namespace

void DeviceMemory::RestoreDefaults() {
  DefaultPreset(working);
  for (auto& p : stored) p = working;
  system2 = {1, 0, 60, 60, 60, 60, 60, 60};
  system5 = {60, 0, 0, 55, 0, 0, 1, 0};
  system6.fill(0);
  system7.fill(0);
  // Outputs 0..7 go to system6 bytes 0..7 and outputs 8..11 to system7 bytes 0..3; the rest stays
  // zero.
  for (int i = 0; i < kOutputCount; ++i) {
    const uint8_t type = working[kOutputOffset + kOutputSize * i + 255];
    if (i < 8) system6[i] = type; else system7[i - 8] = type;
  }
  system8 = {0, 0, 0, 0, 255, 0, 0, 2};
  system18.fill(0);
  const char* info = "TARVEX DSP SIMULATOR";
  // Text goes at offset 8, padded to 40 spaces through byte 47, so info must fit in those 40
  // bytes.
  std::memset(system18.data() + 8, ' ', 40);
  std::memcpy(system18.data() + 8, info, std::strlen(info));
  system64.fill(0);
  currentPreset = 0;
}

DeviceMemory DeviceMemory::Defaults() {
  DeviceMemory m;
  m.RestoreDefaults();
  // RestoreDefaults leaves version untouched, so only a fresh device gets a version here.
  m.SetVersion("MPZW-BV3.00");
  return m;
}

void DeviceMemory::SetVersion(const std::string& text) {
  version.fill(' ');
  // Shorter text stays space-padded and longer text is cut to 11 bytes, with no terminator.
  std::memcpy(version.data(), text.data(), std::min(text.size(), version.size()));
}

std::string DeviceMemory::Version() const { return std::string(version.begin(), version.end()); }

uint8_t* DeviceMemory::PresetBytes(int preset) {
  if (preset == 0) return working.data();
  // Stored preset n is stored[n - 1], so 1..6 map to indexes 0..5.
  if (preset >= 1 && preset <= kStoredPresets) return stored[preset - 1].data();
  return nullptr;
}

const uint8_t* DeviceMemory::PresetBytes(int preset) const {
  return const_cast<DeviceMemory*>(this)->PresetBytes(preset);
}

size_t DeviceMemory::BlockSize(int type) {
  return type == 3 ? kInputSize : type == 4 ? kOutputSize : 0;
}

uint8_t* DeviceMemory::Block(int preset, int type, int channel) {
  uint8_t* p = PresetBytes(preset);
  if (p == nullptr) return nullptr;
  // For example, preset 2, type 4, channel 3 gives stored[1] plus 1448 + 3 × 296, which is byte
  // 2336.
  if (type == 3 && channel >= 0 && channel < kInputCount) return p + kInputOffset + kInputSize * channel;
  if (type == 4 && channel >= 0 && channel < kOutputCount) return p + kOutputOffset + kOutputSize * channel;
  return nullptr;
}

const uint8_t* DeviceMemory::Block(int preset, int type, int channel) const {
  return const_cast<DeviceMemory*>(this)->Block(preset, type, channel);
}

uint8_t* DeviceMemory::SystemRecord(int command) {
  switch (command) {
    case 2: return system2.data();
    case 5: return system5.data();
    case 6: return system6.data();
    case 7: return system7.data();
    case 8: return system8.data();
    default: return nullptr;
  }
}

const uint8_t* DeviceMemory::SystemRecord(int command) const {
  return const_cast<DeviceMemory*>(this)->SystemRecord(command);
}

bool DeviceMemory::Save(const std::string& path, std::string* error) const {
  std::vector<uint8_t> bytes(kMagic, kMagic + sizeof kMagic);
  // ForEachRegion takes a non-const reference; this lambda only reads.
  ForEachRegion([&](const uint8_t* p, size_t n) { bytes.insert(bytes.end(), p, p + n); },
                const_cast<DeviceMemory&>(*this));
  // Written beside the target and renamed, so a crash never leaves half a file.
  const std::string temp = path + ".tmp";
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  // A short write counts as failure.
  bool ok = f != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose can also fail, since buffered data is flushed there.
  if (f != nullptr && std::fclose(f) != 0) ok = false;
  if (ok && std::rename(temp.c_str(), path.c_str()) != 0) ok = false;
  if (!ok) {
    if (error) *error = path + ": " + std::strerror(errno);
    // The temporary file is removed on any failure, including a failed rename.
    std::remove(temp.c_str());
  }
  return ok;
}

bool DeviceMemory::Load(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = path + ": cannot open";
    return false;
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() != kFileSize || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
    if (error) *error = path + ": not a device state file";
    return false;
  }
  // The last byte is currentPreset. A value above 6 is refused before any region is touched.
  if (bytes[kFileSize - 1] > kStoredPresets) {
    if (error) *error = path + ": current preset out of range";
    return false;
  }
  size_t at = sizeof kMagic;
  // The size check above guarantees at ends exactly at kFileSize.
  ForEachRegion([&](uint8_t* p, size_t n) { std::memcpy(p, bytes.data() + at, n); at += n; }, *this);
  return true;
}

}  // namespace fakedev
