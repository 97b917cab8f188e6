/*
 * Checks PcFileSerializer's four file kinds (single preset, all presets, output map and mode)
 * against fixtures built byte by byte. Each test loads a fixture into the global device image and
 * stores it back. SetUp first fills the globals with recognisable patterns, so round trips can
 * compare whole files and SerializerSnapshot can prove that a refused load wrote nothing. Hook
 * subclasses record which PcFileHooks calls each load or store makes and in what order, and
 * DeviceLockIsFree confirms that no path leaves DeviceLock held. The last test goes through
 * AtomicFile on disk.
 */
#include "logic/PcFileSerializer.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "model/DeviceImage.h"
#include "model/GlobalObjects.h"
#include "model/ProcessState.h"
#include "model/TreeState.h"
#include "platform/AtomicFile.h"

namespace {

using Bytes = std::vector<uint8_t>;

void Append(Bytes& b, const std::string& s) { b.insert(b.end(), s.begin(), s.end()); }
void Append(Bytes& b, const uint8_t* p, size_t n) { b.insert(b.end(), p, p + n); }
Bytes Pattern(size_t n, int seed) {
  Bytes b(n);
  // Byte i is (7i + 13·seed + i/256) mod 256, so each seed gives a different image. The i>>8 term
  // shifts each 256-byte block by one so blocks differ: seed 1 gives 13 at i = 0 and 14 at i =
  // 256.
  for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>((i * 7 + seed * 13 + (i >> 8)) & 0xFF);
  return b;
}

// Every byte a load could touch, for "unchanged byte for byte".
Bytes SerializerSnapshot() {
  // g_OutputLocked goes in as one byte, so a load that changes the lock state also fails the
  // comparison.
  Bytes s;
  Append(s, g_WorkingPreset, sizeof g_WorkingPreset);
  Append(s, g_StoredPresets, sizeof g_StoredPresets);
  Append(s, g_EffectPresets, sizeof g_EffectPresets);
  // System blocks 2, 5, 6, 7 and 8 are taken as the 8 bytes that SetUp writes into each.
  for (const uint8_t* b : {g_SystemBlock2, g_SystemBlock5, g_SystemBlock6, g_SystemBlock7,
                           g_SystemBlock8})
    Append(s, b, 8);
  Append(s, g_SystemBlock18, sizeof g_SystemBlock18);
  s.push_back(g_SelectedPreset);
  Append(s, g_SystemBlock64, sizeof g_SystemBlock64);
  for (const auto& e : g_CrossoverTable) Append(s, e.data(), e.size());
  s.push_back(static_cast<uint8_t>(g_OutputLocked.load()));
  return s;
}

bool DeviceLockIsFree() {
  // Probes from a fresh thread, so a lock still held by the test's own thread reads as taken.
  // Unlocking at once leaves the lock as it was found.
  return std::async(std::launch::async, [] {
           if (!DeviceLock().try_lock()) return false;
           DeviceLock().unlock();
           return true;
         }).get();
}

class PcFileSerializerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A recognisable image, so that any stray write shows.
    const Bytes w = Pattern(image::kPresetSize, 1);
    std::memcpy(g_WorkingPreset, w.data(), w.size());
    const Bytes s = Pattern(sizeof g_StoredPresets, 2);
    std::memcpy(g_StoredPresets, s.data(), s.size());
    // Each block gets its own byte range, so a misplaced byte shows which block it came from.
    for (int i = 0; i < 8; ++i) {
      g_SystemBlock2[i] = static_cast<uint8_t>(0x20 + i);
      g_SystemBlock5[i] = static_cast<uint8_t>(0x30 + i);
      g_SystemBlock6[i] = static_cast<uint8_t>(i);
      g_SystemBlock7[i] = static_cast<uint8_t>(0x50 + i);
      g_SystemBlock8[i] = static_cast<uint8_t>(0x60 + i);
    }
    for (int i = 0; i < 98; ++i) g_SystemBlock64[i] = static_cast<uint8_t>(0x80 + i);
    // Byte 96 of block 64 is the current mode read by the mode tests. It lies past the mode-2
    // record at 48..71.
    g_SystemBlock64[96] = 1;
  }
};

// ---- Fixtures built byte by byte ------------------------------------------

Bytes PresetFixture(const Bytes& record) {
  // One length byte, the 16-character signature, then the record: 1 + 16 + 5000 = 5017 bytes, the
  // size the store test checks.
  Bytes f = {16};
  Append(f, "Tarvex0_File_2.0");
  Append(f, record.data(), record.size());
  return f;
}

// A preset record with no lock flag anywhere and an unlocked marker.
Bytes UnlockedRecord(int seed) {
  Bytes r = Pattern(image::kPresetSize, seed);
  for (int o = 0; o < 12; ++o) {
    // Output o's flag is byte 289 of its 296-byte slot counted from kOutputOffset, and a space
    // means not flagged.
    r[image::kOutputOffset + 296 * o + 289] = ' ';
  }
  // Byte 288 of the first slot is the lock marker, and bytes 290..295 hold the password, as the
  // store tests read them.
  r[image::kOutputOffset + 288] = ' ';
  return r;
}

// Settings tail of the all-presets file. AllPresetsFileLoadsEveryRegionAndSetting maps each index
// to a system block byte, and indexes 0 and 6 both carry the input source.
const uint8_t kSettings[28] = {3,  0x11, 0x3C, 0x00, 2,  55, 4,  0x34, 0x12, 255,
                               7,  8,    9,    1,    0,  1,  1,  2,    3,    4,
                               5,  6,    7,    8,    9,  10, 11, 12};

Bytes AllPresetsFixture(const Bytes& stored, const Bytes& working) {
  // 1 + 19 + 30000 stored + 5000 working + 28 settings = 35048 bytes, so the settings start at
  // 35020.
  Bytes f = {19};
  Append(f, "Tarvex0_ALLFile_2.0");
  Append(f, stored.data(), stored.size());
  Append(f, working.data(), working.size());
  Append(f, kSettings, sizeof kSettings);
  return f;
}

Bytes MapFixture() {
  // 1 + 11 + 12 speaker types + 12 eight-byte entries = 120 bytes: types start at 12 and entries
  // at 24.
  Bytes f = {11};
  Append(f, "Tarvex0_Map");
  for (int i = 0; i < 12; ++i) f.push_back(static_cast<uint8_t>(i * 2 + 1));  // types
  for (int i = 0; i < 12; ++i) {
    const int hp = 20 + i, lp = 20000 - i;
    // In file order each entry holds the high-pass frequency low then high byte, slope (0..8) and
    // family (0..2), then the same four for low pass. The table keeps slope and family the other
    // way round.
    const uint8_t e[8] = {static_cast<uint8_t>(hp), static_cast<uint8_t>(hp >> 8),
                          static_cast<uint8_t>(i % 9), static_cast<uint8_t>(i % 3),
                          static_cast<uint8_t>(lp), static_cast<uint8_t>(lp >> 8),
                          static_cast<uint8_t>((i + 4) % 9), static_cast<uint8_t>((i + 1) % 3)};
    Append(f, e, 8);
  }
  return f;
}

Bytes ModeFixture(uint8_t mode) {
  // 1 + 9 + the mode byte at offset 10 + a 24-byte record = 35 bytes.
  Bytes f = {9};
  Append(f, "Mode_File");
  f.push_back(mode);
  for (int i = 0; i < 24; ++i) f.push_back(static_cast<uint8_t>(0xA0 + i));
  return f;
}

// ---- Layout and round trips --------------------------------------------------

TEST_F(PcFileSerializerTest, FixtureSizesMatchTheLayouts) {
  EXPECT_EQ(PresetFixture(UnlockedRecord(1)).size(), PcFileSerializer::kPresetFileSize);
  EXPECT_EQ(AllPresetsFixture(Pattern(30000, 1), UnlockedRecord(1)).size(),
            PcFileSerializer::kAllPresetsFileSize);
  EXPECT_EQ(MapFixture().size(), PcFileSerializer::kOutputMapFileSize);
  EXPECT_EQ(ModeFixture(0).size(), PcFileSerializer::kModeFileSize);
}

TEST_F(PcFileSerializerTest, PresetFileLoadsIntoWorkingPresetAndStoresTheSameBytes) {
  const Bytes record = UnlockedRecord(5);
  const Bytes file = PresetFixture(record);
  // Set first so the load is seen to clear it, since no output in the record is flagged.
  g_OutputLocked = 1;
  PcFileSerializer files;
  ASSERT_TRUE(files.Load(PcFileKind::Preset, file.data(), file.size()));
  EXPECT_EQ(0, std::memcmp(g_WorkingPreset, record.data(), record.size()));
  EXPECT_EQ(g_OutputLocked, 0);
  // Only the working preset is written; the stored presets still hold SetUp's pattern.
  EXPECT_EQ(g_StoredPresets[0], Pattern(30000, 2)[0]);  // untouched
  EXPECT_EQ(files.Store(PcFileKind::Preset), file);
}

TEST_F(PcFileSerializerTest, PresetFileStoresLockMarkerAndPassword) {
  g_OutputLocked = 1;
  g_LockPassword = "135790";
  PcFileSerializer files;
  const Bytes out = files.Store(PcFileKind::Preset);
  ASSERT_EQ(out.size(), 5017u);
  // 1753 = 17-byte header + 1448 + 288, the marker. The six password bytes follow from 1755.
  EXPECT_EQ(out[1753], '!');
  EXPECT_EQ(std::string(out.begin() + 1755, out.begin() + 1761), "135790");
  // The same bytes stay in the working preset.
  EXPECT_EQ(g_WorkingPreset[1448 + 288], '!');
  EXPECT_EQ(0, std::memcmp(g_WorkingPreset + 1448 + 290, "135790", 6));

  // Unlocked: only the marker changes; the password bytes stay as they were.
  g_OutputLocked = 0;
  const Bytes before(g_WorkingPreset + 1448 + 290, g_WorkingPreset + 1448 + 296);
  const Bytes out2 = files.Store(PcFileKind::Preset);
  EXPECT_EQ(out2[1753], ' ');
  EXPECT_EQ(Bytes(out2.begin() + 1755, out2.begin() + 1761), before);
}

TEST_F(PcFileSerializerTest, LongPasswordTravelsAsItsFirstSixCharacters) {
  g_OutputLocked = 1;
  g_LockPassword = "12345678";
  // Only the first six characters fit. A shorter password is padded with zero bytes, as the second
  // store shows.
  const Bytes out = PcFileSerializer().Store(PcFileKind::Preset);
  EXPECT_EQ(std::string(out.begin() + 1755, out.begin() + 1761), "123456");
  g_LockPassword = "12";
  const Bytes out2 = PcFileSerializer().Store(PcFileKind::Preset);
  EXPECT_EQ(Bytes(out2.begin() + 1755, out2.begin() + 1761), Bytes({'1', '2', 0, 0, 0, 0}));
}

TEST_F(PcFileSerializerTest, PresetFileLockComesFromTheFlags) {
  Bytes record = UnlockedRecord(3);
  // Any output's flag locks a preset file even with an unlocked marker. The second record shows
  // that the marker alone does not lock it.
  record[image::kOutputOffset + 296 * 7 + 289] = '!';  // output 7 flagged, marker ' '
  const Bytes file = PresetFixture(record);
  ASSERT_TRUE(PcFileSerializer().Load(PcFileKind::Preset, file.data(), file.size()));
  EXPECT_EQ(g_OutputLocked, 1);

  record = UnlockedRecord(3);
  record[image::kOutputOffset + 288] = '!';  // marker only
  const Bytes file2 = PresetFixture(record);
  ASSERT_TRUE(PcFileSerializer().Load(PcFileKind::Preset, file2.data(), file2.size()));
  EXPECT_EQ(g_OutputLocked, 0);
}

TEST_F(PcFileSerializerTest, WideSignatureIsAccepted) {
  const Bytes record = UnlockedRecord(9);
  // Wide form: 0xFF 0xFE 0xFF, the length in characters, then each character as two bytes, low
  // byte first.
  Bytes file = {0xFF, 0xFE, 0xFF, 16};
  for (char c : std::string("Tarvex0_File_2.0")) {
    file.push_back(static_cast<uint8_t>(c));
    file.push_back(0);
  }
  Append(file, record.data(), record.size());
  ASSERT_TRUE(PcFileSerializer().Load(PcFileKind::Preset, file.data(), file.size()));
  EXPECT_EQ(0, std::memcmp(g_WorkingPreset, record.data(), record.size()));
}

TEST_F(PcFileSerializerTest, TrailingBytesAreAccepted) {
  Bytes file = PresetFixture(UnlockedRecord(4));
  // Bytes past the layout's end are ignored for both kinds.
  file.insert(file.end(), 100, 0xEE);
  EXPECT_TRUE(PcFileSerializer().Load(PcFileKind::Preset, file.data(), file.size()));
  Bytes map = MapFixture();
  map.push_back(1);
  EXPECT_TRUE(PcFileSerializer().Load(PcFileKind::OutputMap, map.data(), map.size()));
}

TEST_F(PcFileSerializerTest, AllPresetsFileLoadsEveryRegionAndSetting) {
  const Bytes stored = Pattern(30000, 7);
  const Bytes working = UnlockedRecord(8);
  Bytes file = AllPresetsFixture(stored, working);
  // Settings indexes 0 and 6 (here 3 and 4) both carry the input source, and block 2 keeps only
  // one value. Store can rebuild this file only once they match.
  file[35026] = 3;  // both copies of the input source agree, for the round trip
  PcFileSerializer files;
  ASSERT_TRUE(files.Load(PcFileKind::AllPresets, file.data(), file.size()));
  EXPECT_EQ(0, std::memcmp(g_StoredPresets, stored.data(), stored.size()));
  EXPECT_EQ(0, std::memcmp(g_WorkingPreset, working.data(), working.size()));
  EXPECT_EQ(g_OutputLocked, 0);

  // Block 2 takes index 0 and index 4. Block 5 takes 2, 3, 1, 5, 13, 14, 15. Block 8 keeps bytes
  // 0–1 and takes 7–12. Block 6 takes 16–23. Block 7 takes 24–27 and keeps its last four SetUp
  // bytes.
  const uint8_t sb2[8] = {3, 2, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27};
  const uint8_t sb5[8] = {0x3C, 0x00, 0x11, 55, 1, 0, 1, 0x37};
  const uint8_t sb8[8] = {0x60, 0x61, 0x34, 0x12, 255, 7, 8, 9};
  const uint8_t sb6[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  const uint8_t sb7[8] = {9, 10, 11, 12, 0x54, 0x55, 0x56, 0x57};
  EXPECT_EQ(0, std::memcmp(g_SystemBlock2, sb2, 8));
  EXPECT_EQ(0, std::memcmp(g_SystemBlock5, sb5, 8));
  EXPECT_EQ(0, std::memcmp(g_SystemBlock8, sb8, 8));
  EXPECT_EQ(0, std::memcmp(g_SystemBlock6, sb6, 8));
  EXPECT_EQ(0, std::memcmp(g_SystemBlock7, sb7, 8));

  EXPECT_EQ(files.Store(PcFileKind::AllPresets), file);
}

TEST_F(PcFileSerializerTest, AllPresetsSecondSourceByteWins) {
  Bytes file = AllPresetsFixture(Pattern(30000, 1), UnlockedRecord(1));
  // Index 0 gets 4 and index 6 gets 5, and the later byte decides block 2's first byte.
  file[35020] = 4;
  file[35026] = 5;
  ASSERT_TRUE(PcFileSerializer().Load(PcFileKind::AllPresets, file.data(), file.size()));
  EXPECT_EQ(g_SystemBlock2[0], 5);
}

TEST_F(PcFileSerializerTest, AllPresetsLockComesFromTheMarker) {
  struct Case { uint8_t marker; uint8_t flag; int locked; };
  // For this kind the marker decides: a space unlocks, while '!' and a zero byte both lock, and
  // output 3's flag is ignored.
  const Case cases[] = {{' ', '!', 0}, {'!', ' ', 1}, {0, ' ', 1}};
  for (const Case& c : cases) {
    Bytes working = UnlockedRecord(2);
    working[image::kOutputOffset + 288] = c.marker;
    working[image::kOutputOffset + 296 * 3 + 289] = c.flag;
    const Bytes file = AllPresetsFixture(Pattern(30000, 1), working);
    ASSERT_TRUE(PcFileSerializer().Load(PcFileKind::AllPresets, file.data(), file.size()));
    EXPECT_EQ(g_OutputLocked, c.locked) << int(c.marker);
  }
}

TEST_F(PcFileSerializerTest, OutputMapSwapsSlopeAndFamily) {
  const Bytes file = MapFixture();
  PcFileSerializer files;
  ASSERT_TRUE(files.Load(PcFileKind::OutputMap, file.data(), file.size()));
  // Types 0–7 fill block 6, and types 8–11 fill the first four bytes of block 7.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(g_SystemBlock6[i], i * 2 + 1);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(g_SystemBlock7[i], (i + 8) * 2 + 1);
  EXPECT_EQ(g_SystemBlock7[4], 0x54);  // beyond the map: untouched
  for (int i = 0; i < 12; ++i) {
    const auto& e = g_CrossoverTable[i];
    EXPECT_EQ(e[0] | (e[1] << 8), 20 + i);
    EXPECT_EQ(e[2], i % 3) << "family";
    EXPECT_EQ(e[3], i % 9) << "slope";
    EXPECT_EQ(e[4] | (e[5] << 8), 20000 - i);
    EXPECT_EQ(e[6], (i + 1) % 3);
    EXPECT_EQ(e[7], (i + 4) % 9);
  }
  EXPECT_EQ(files.Store(PcFileKind::OutputMap), file);

  // Slope 3, family 1 in the table is 3 then 1 in entry bytes 2 and 3.
  g_CrossoverTable[0][2] = 1;
  g_CrossoverTable[0][3] = 3;
  const Bytes out = files.Store(PcFileKind::OutputMap);
  // Entry 0 starts at byte 24, so bytes 26 and 27 are its high-pass slope and family in file
  // order.
  EXPECT_EQ(out[24 + 2], 3);
  EXPECT_EQ(out[24 + 3], 1);
}

TEST_F(PcFileSerializerTest, ModeFileLoadsIntoItsRecordAndKeepsTheCurrentMode) {
  const Bytes file = ModeFixture(2);
  PcFileSerializer files;
  ASSERT_TRUE(files.Load(PcFileKind::Mode, file.data(), file.size()));
  // A mode-2 file keeps byte 96 (current mode 1), puts its mode in byte 97 and its record at
  // 48..71. Bytes 47 and 72 show nothing spills over.
  EXPECT_EQ(g_SystemBlock64[96], 1);
  EXPECT_EQ(g_SystemBlock64[97], 2);
  for (int i = 0; i < 24; ++i) EXPECT_EQ(g_SystemBlock64[48 + i], 0xA0 + i);
  EXPECT_EQ(g_SystemBlock64[47], 0x80 + 47);
  EXPECT_EQ(g_SystemBlock64[72], 0x80 + 72);
  // Once the current mode is 2, Store reads that record back and rebuilds the same 35 bytes.
  g_SystemBlock64[96] = 2;
  EXPECT_EQ(files.Store(PcFileKind::Mode), file);
}

TEST_F(PcFileSerializerTest, ModeFileWithNoRecordForTheCurrentModeIsNotStored) {
  // Block 64 holds no record for mode 4, so Store returns an empty vector.
  g_SystemBlock64[96] = 4;
  EXPECT_TRUE(PcFileSerializer().Store(PcFileKind::Mode).empty());
}

// ---- Damaged files -------------------------------------------------------------

struct Damaged {
  const char* what;
  PcFileKind kind;
  Bytes bytes;
};

Bytes Cut(Bytes b, size_t n) {
  b.resize(n);
  return b;
}
Bytes With(Bytes b, size_t at, uint8_t v) {
  b[at] = v;
  return b;
}

std::vector<Damaged> DamagedFiles() {
  const Bytes preset = PresetFixture(UnlockedRecord(6));
  const Bytes all = AllPresetsFixture(Pattern(30000, 3), UnlockedRecord(6));
  const Bytes map = MapFixture();
  const Bytes mode = ModeFixture(1);
  std::vector<Damaged> d;
  const std::pair<PcFileKind, const Bytes*> kinds[] = {{PcFileKind::Preset, &preset},
                                                       {PcFileKind::AllPresets, &all},
                                                       {PcFileKind::OutputMap, &map},
                                                       {PcFileKind::Mode, &mode}};
  for (const auto& [kind, good] : kinds) {
    const size_t n = good->size();
    // Index just past the narrow signature: the length byte plus its count, 17 for the preset
    // file.
    const size_t sig = 1 + (*good)[0];
    d.push_back({"empty", kind, {}});
    // The cuts land inside the length byte or the signature, at and just after its end,
    // mid-record, and one byte short.
    for (size_t at : {size_t(1), size_t(5), sig, sig + 1, n / 2, n - 1})
      d.push_back({"truncated", kind, Cut(*good, at)});
    // XOR with 0x20 flips the case of the signature's first letter.
    d.push_back({"signature case", kind, With(*good, 1, static_cast<uint8_t>((*good)[1] ^ 0x20))});
    d.push_back({"length prefix short", kind, With(*good, 0, static_cast<uint8_t>((*good)[0] - 1))});
    d.push_back({"length prefix long", kind, With(*good, 0, static_cast<uint8_t>((*good)[0] + 1))});
    d.push_back({"length prefix zero", kind, With(*good, 0, 0)});
    // A length prefix spread over seven bytes, followed by the rest of the good file.
    Bytes huge = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F};
    huge.insert(huge.end(), good->begin() + 1, good->end());
    d.push_back({"huge length prefix", kind, huge});
    // Wide marker with a character count of 255 and no characters after it.
    Bytes wideOdd = {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF};
    d.push_back({"wide length past end", kind, wideOdd});
    // Another kind's file under this kind.
    for (const auto& [other, otherBytes] : kinds)
      if (other != kind) d.push_back({"other kind", kind, *otherBytes});
  }
  d.push_back({"mode 4", PcFileKind::Mode, With(mode, 10, 4)});
  d.push_back({"mode 255", PcFileKind::Mode, With(mode, 10, 255)});
  // Output 5's speaker type sits at 12 + 5. The fixture only uses odd types 1..23.
  d.push_back({"speaker type 31", PcFileKind::OutputMap, With(map, 12 + 5, 31)});
  d.push_back({"speaker type 255", PcFileKind::OutputMap, With(map, 12 + 11, 255)});
  // Offsets are 24 + 8 × entry + field. Each value is one past the fixture's slope or family
  // range.
  d.push_back({"high-pass slope 9", PcFileKind::OutputMap, With(map, 24 + 8 * 3 + 2, 9)});
  d.push_back({"high-pass family 3", PcFileKind::OutputMap, With(map, 24 + 8 * 4 + 3, 3)});
  d.push_back({"low-pass slope 9", PcFileKind::OutputMap, With(map, 24 + 8 * 11 + 6, 9)});
  d.push_back({"low-pass family 3", PcFileKind::OutputMap, With(map, 24 + 8 * 0 + 7, 3)});
  return d;
}

TEST_F(PcFileSerializerTest, DamagedFilesAreRefusedAndChangeNothing) {
  struct Hooks : PcFileHooks {
    int calls = 0;
    void SanitizeCrossovers() override { ++calls; }
    void LoadTreeFromImage() override { ++calls; }
  } hooks;
  // Locked beforehand, so a refused preset load that cleared the lock would change the snapshot.
  g_OutputLocked = 1;
  const Bytes before = SerializerSnapshot();
  PcFileSerializer files(&hooks);
  for (const Damaged& d : DamagedFiles()) {
    EXPECT_FALSE(files.Load(d.kind, d.bytes.data(), d.bytes.size()))
        << d.what << " kind " << static_cast<int>(d.kind) << " size " << d.bytes.size();
    // ASSERT stops at the first load that wrote anything, so a later case can't hide which one
    // did.
    ASSERT_EQ(SerializerSnapshot(), before) << d.what << " kind " << static_cast<int>(d.kind);
  }
  EXPECT_EQ(hooks.calls, 0);
  EXPECT_TRUE(DeviceLockIsFree());
}

TEST_F(PcFileSerializerTest, HooksRunInTheirPlaces) {
  struct Hooks : PcFileHooks {
    std::string log;
    void PushAll() override { log += "P"; }
    void StoreCrossovers() override { log += "C"; }
    void SanitizeCrossovers() override { log += "S"; }
    void LoadTreeFromImage() override { log += "L"; }
  } hooks;
  PcFileSerializer files(&hooks);
  const Bytes preset = PresetFixture(UnlockedRecord(1));
  const Bytes all = AllPresetsFixture(Pattern(30000, 1), UnlockedRecord(1));
  const Bytes map = MapFixture();
  ASSERT_TRUE(files.Load(PcFileKind::Preset, preset.data(), preset.size()));
  // A preset load sanitizes crossovers, then reloads the tree. An all-presets load only reloads
  // the tree.
  EXPECT_EQ(hooks.log, "SL");
  hooks.log.clear();
  ASSERT_TRUE(files.Load(PcFileKind::AllPresets, all.data(), all.size()));
  EXPECT_EQ(hooks.log, "L");
  hooks.log.clear();
  ASSERT_TRUE(files.Load(PcFileKind::OutputMap, map.data(), map.size()));
  EXPECT_EQ(hooks.log, "");  // the caller applies the map
  files.Store(PcFileKind::Preset);
  files.Store(PcFileKind::AllPresets);
  files.Store(PcFileKind::OutputMap);
  // Each preset store calls PushAll once, and the map store calls StoreCrossovers.
  EXPECT_EQ(hooks.log, "PPC");
  EXPECT_TRUE(DeviceLockIsFree());
}

// ---- Files on disk -------------------------------------------------------------

TEST_F(PcFileSerializerTest, SaveAndLoadThroughFiles) {
  char tmpl[] = "/tmp/pcfilesXXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::string dir = tmpl;
  PcFileSerializer files;
  const std::string path = dir + "/a.zwaa";
  // 35048 bytes is the all-presets layout from AllPresetsFixture.
  ASSERT_TRUE(files.SaveFile(PcFileKind::AllPresets, path));
  auto onDisk = AtomicFile::Read(path);
  ASSERT_TRUE(onDisk.has_value());
  EXPECT_EQ(onDisk->size(), 35048u);
  const Bytes before = SerializerSnapshot();
  // Spoil one working-preset byte. Loading the saved file must restore the exact snapshot, lock
  // byte included.
  g_WorkingPreset[100] ^= 0xFF;
  ASSERT_TRUE(files.LoadFile(PcFileKind::AllPresets, path));
  EXPECT_EQ(SerializerSnapshot(), before);
  EXPECT_FALSE(files.LoadFile(PcFileKind::Preset, path));  // other kind
  EXPECT_FALSE(files.LoadFile(PcFileKind::Preset, dir + "/missing.zwas"));
  // Saving into a folder that does not exist fails rather than creating it.
  EXPECT_FALSE(files.SaveFile(PcFileKind::Preset, dir + "/no/folder/x.zwas"));
  std::filesystem::remove_all(dir);
}

}  // namespace
