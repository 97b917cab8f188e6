/*
 * Checks the frame builders byte for byte, either against whole hand-written frames or at single
 * offsets that the tests read back. In the frames here, a 14-byte header comes first, then the
 * payload, a checksum byte and a closing 0xaa, so a frame is 16 bytes longer than its payload. A
 * group frame, for example, carries 8 payload bytes and is 24 long. The builders read shared
 * globals such as the parameter image, g_LinkGroup, g_SelectedPreset, the lock state and
 * g_DeviceAddress, and some of them set g_PresetModified. The fixture therefore rebuilds the
 * default image before each test, and each test sets the globals it depends on before calling a
 * builder.
 */
#include "model/FrameBuilder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "model/DeviceFrame.h"
#include "model/DeviceImage.h"
#include "model/GlobalObjects.h"
#include "model/ImageDefaults.h"
#include "model/ProcessState.h"
#include "model/TextFields.h"

namespace {

// Splits the text on whitespace and reads each token as base-16 through std::stoul, keeping only
// the low byte, so "1ff" would become 0xff. A token that is not hex makes stoul throw
// std::invalid_argument, which fails the test instead of quietly producing a short vector.
std::vector<uint8_t> Hex(const std::string& text) {
  std::vector<uint8_t> bytes;
  std::istringstream in(text);
  std::string byte;
  while (in >> byte) bytes.push_back(static_cast<uint8_t>(std::stoul(byte, nullptr, 16)));
  return bytes;
}

// A null record becomes an empty vector, so a builder that rejects its arguments makes the byte
// comparison fail with a readable diff instead of dereferencing null.
std::vector<uint8_t> Bytes(const std::unique_ptr<CSendData>& r) {
  if (!r) return {};
  return {r->GetData(), r->GetData() + r->GetSize()};
}

class FrameBuilderTest : public ::testing::Test {
 protected:
  // Restores the default parameter image before every test, because the tests below write into
  // BlockBase memory and the golden frames assume defaults.
  void SetUp() override { InitParameterImage(); }
};

// Expected bytes written out by hand from the frame layout, not by the code
// under test.
struct Golden {
  const char* name;
  // A captureless lambda converts to this function pointer, and each call builds a fresh record.
  std::unique_ptr<CSendData> (*build)();
  const char* hex;
};

// The two idle-poll rows expect identical bytes, so BuildIdlePoll must match BuildGroupPacket(7,
// 0, 0). The two "read preset 3 input 2" rows differ only in byte 9 (00 against 77) and in the
// checksum (a9 against de), and a9 XOR 77 is de. This shows that the last flag of BuildReadRequest
// changes byte 9 alone and that the checksum follows it by XOR. The stored-preset name row has a
// 16-byte payload and is 32 bytes long.
const Golden kGolden[] = {
    {"idle poll", [] { return BuildGroupPacket(7, 0, 0); },
     "82 82 82 ee a2 01 00 09 03 00 00 00 08 00 00 00 00 00 00 00 00 00 a1 aa"},
    {"idle poll (named)", [] { return BuildIdlePoll(); },
     "82 82 82 ee a2 01 00 09 03 00 00 00 08 00 00 00 00 00 00 00 00 00 a1 aa"},
    {"read output 11 of the working preset", [] { return BuildReadRequest(0, 4, 11, true); },
     "82 82 82 ee a2 01 00 04 0b 77 00 00 08 00 00 00 00 00 00 00 00 00 d3 aa"},
    {"output 0 band 0 at defaults", [] { return BuildGroupPacket(4, 0, 0); },
     "82 82 82 ee a1 01 00 04 00 00 00 00 08 00 e8 03 58 02 00 00 00 00 1d aa"},
    {"microphone band 3", [] { return BuildGroupPacket(1, 0, 3); },
     "82 82 82 ee a1 01 00 01 00 03 00 00 08 00 e8 03 58 02 00 00 00 00 1b aa"},
    {"command 2 at defaults", [] { return BuildCommandPacket(2, 0); },
     "82 82 82 ee a1 01 00 09 02 00 00 00 08 00 01 00 3c 3c 3c 3c 3c 3c a2 aa"},
    {"read preset 3 input 2 into working", [] { return BuildReadRequest(3, 3, 2, true); },
     "82 82 82 ee a2 01 03 03 02 00 00 00 08 00 00 00 00 00 00 00 00 00 a9 aa"},
    {"read preset 3 input 2 for all presets", [] { return BuildReadRequest(3, 3, 2, false); },
     "82 82 82 ee a2 01 03 03 02 77 00 00 08 00 00 00 00 00 00 00 00 00 de aa"},
    {"read command 18", [] { return BuildReadCommand(18, 0); },
     "82 82 82 ee a2 01 00 09 12 00 00 00 08 00 00 00 00 00 00 00 00 00 b0 aa"},
    {"factory reset", [] { return BuildCommandPacket(96, 0); },
     "82 82 82 ee a1 01 00 09 60 00 00 00 08 00 00 00 00 00 00 00 00 00 c1 aa"},
    {"name of stored preset 4", [] { return BuildCommandPacket(0, 4); },
     "82 82 82 ee a1 01 04 09 00 00 00 00 10 00 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 00 "
     "9d aa"},
};

TEST_F(FrameBuilderTest, GoldenFrames) {
  for (const auto& g : kGolden) {
    // Labels any failure with the row name, since the loop otherwise gives no way to tell which
    // frame differed.
    SCOPED_TRACE(g.name);
    EXPECT_EQ(Bytes(g.build()), Hex(g.hex));
  }
}

TEST_F(FrameBuilderTest, SelectedPresetAndWorkingName) {
  // Command 52 builds a 17-byte frame whose single payload byte is g_SelectedPreset, here 03.
  g_SelectedPreset = 3;
  EXPECT_EQ(Bytes(BuildCommandPacket(52, 0)),
            Hex("82 82 82 ee a1 01 00 09 34 00 00 00 01 00 03 9f aa"));
  // StringToField writes "Custom" into the 16-byte working name and zero-fills the rest, which
  // command 0 with preset 0 then sends as its payload.
  ASSERT_TRUE(StringToField(g_WorkingPreset, 16, "Custom"));
  EXPECT_EQ(Bytes(BuildCommandPacket(0, 0)),
            Hex("82 82 82 ee a1 01 00 09 00 00 00 00 10 00 43 75 73 74 6f 6d 00 00 00 00 00 00 "
                "00 00 00 00 8a aa"));
}

TEST_F(FrameBuilderTest, NameCommandNeverSendsByte15) {
  // Fills all 16 name bytes with no terminator. The frame must still end the name with a zero, so
  // only the first 15 bytes are copied and payload byte 15 is forced to 0.
  std::memset(g_WorkingPreset, 'A', 16);
  auto bytes = Bytes(BuildCommandPacket(0, 0));
  ASSERT_EQ(bytes.size(), 32u);
  for (int i = 0; i < 15; ++i) EXPECT_EQ(bytes[14 + i], 'A');
  EXPECT_EQ(bytes[14 + 15], 0);
}

TEST_F(FrameBuilderTest, LinkByteOnlyOnSharedGroupsOfLinkedOutputs) {
  // Byte 10 is the link byte. With the default image no output is linked, so it is 0.
  EXPECT_EQ(Bytes(BuildGroupPacket(4, 0, 0))[10], 0);
  // Linking output 5 to output 0 sets byte 10 to 01 on output 0's frame, and the checksum drops
  // from 1d to 1c (1d XOR 01).
  g_LinkGroup[5] = 0;  // output 5 joins output 0
  EXPECT_EQ(Bytes(BuildGroupPacket(4, 0, 0)),
            Hex("82 82 82 ee a1 01 00 04 00 00 01 00 08 00 e8 03 58 02 00 00 00 00 1c aa"));
  // Groups 0 to 30, 32 and 33 carry the link byte on both members of the link, while groups 31,
  // 34, 35 and 36 never do. Output 1 stays unlinked, so its byte stays 0 for every group.
  for (int group = 0; group <= 36; ++group) {
    const bool shared = group <= 30 || group == 32 || group == 33;
    EXPECT_EQ(Bytes(BuildGroupPacket(4, 0, group))[10], shared ? 1 : 0) << "group " << group;
    EXPECT_EQ(Bytes(BuildGroupPacket(4, 5, group))[10], shared ? 1 : 0) << "group " << group;
    EXPECT_EQ(Bytes(BuildGroupPacket(4, 1, group))[10], 0) << "group " << group;
  }
  // Inputs never carry it.
  EXPECT_EQ(Bytes(BuildGroupPacket(3, 0, 0))[10], 0);
  // A block frame of a linked output also sets byte 10, while that of an unlinked output leaves it
  // 0.
  EXPECT_EQ(Bytes(BuildBlockPacket(0, 4, 0, true, false))[10], 1);
  EXPECT_EQ(Bytes(BuildBlockPacket(0, 4, 1, true, false))[10], 0);
}

TEST_F(FrameBuilderTest, IsOutputLinked) {
  // After the fixture's defaults, none of the 12 outputs is linked.
  for (int i = 0; i < 12; ++i) EXPECT_FALSE(IsOutputLinked(i));
  // Joins output 11 to output 3. Both ends then report linked, while an unrelated output and
  // indexes outside 0 to 11 report false without faulting.
  g_LinkGroup[11] = 3;
  EXPECT_TRUE(IsOutputLinked(3));
  EXPECT_TRUE(IsOutputLinked(11));
  EXPECT_FALSE(IsOutputLinked(4));
  EXPECT_FALSE(IsOutputLinked(-1));
  EXPECT_FALSE(IsOutputLinked(12));
}

TEST_F(FrameBuilderTest, GroupOfOutput31IsUnlinkedEvenWhenLinked) {
  // Output 0 is linked here, yet group 31 still sends link byte 00. Its payload is all zero
  // because the defaults leave group 31 of the outputs cleared.
  g_LinkGroup[1] = 0;
  EXPECT_EQ(Bytes(BuildGroupPacket(4, 0, 31)),
            Hex("82 82 82 ee a1 01 00 04 00 1f 00 00 08 00 00 00 00 00 00 00 00 00 b3 aa"));
}

TEST_F(FrameBuilderTest, IdlePollIgnoresPreviousFrame) {
  // Builds a large block frame first, so that the poll below is checked against leftovers from an
  // earlier, longer frame.
  auto block = BuildBlockPacket(0, 4, 3, true, false);
  ASSERT_TRUE(block);
  auto poll = Bytes(BuildGroupPacket(7, 0, 0));
  ASSERT_EQ(poll.size(), 24u);
  // The poll payload occupies bytes 14 to 21, and all of them must be zero whatever was built
  // before.
  for (int i = 14; i < 22; ++i) EXPECT_EQ(poll[i], 0);
}

TEST_F(FrameBuilderTest, ChecksumOfZeroXorIsZero) {
  // Header bytes a1 01 00 04 00 00 00 00 08 00 XOR to ac.
  uint8_t* band = BlockBase(0, 4, 0);
  // The payload XORs to ac (ac XOR 12 XOR 12), and the header also XORs to ac, so the checksum at
  // byte 22 comes out as 0 while the end byte stays aa.
  const uint8_t group[8] = {0xac, 0x12, 0x12, 0, 0, 0, 0, 0};
  std::memcpy(band, group, 8);
  auto bytes = Bytes(BuildGroupPacket(4, 0, 0));
  ASSERT_EQ(bytes.size(), 24u);
  EXPECT_EQ(bytes[22], 0);
  EXPECT_EQ(bytes[23], 0xaa);
}

TEST_F(FrameBuilderTest, LockMarksGoIntoTheFrameOnly) {
  // Marks the image byte so the test can tell whether the lock mark is copied into the image or
  // only into the frame.
  BlockBase(0, 4, 0)[288] = 'x';
  g_OutputLocked = 1;
  g_LockPassword = "123456";
  // With g_OutputLocked set, payload byte 288 becomes '!' and payload bytes 290 to 295 carry the
  // password. The image keeps 'x' and 0, and the altered frame still parses.
  auto bytes = Bytes(BuildBlockPacket(0, 4, 0, true, false));
  ASSERT_EQ(bytes.size(), 312u);
  EXPECT_EQ(bytes[14 + 288], '!');
  EXPECT_EQ(std::string(bytes.begin() + 14 + 290, bytes.begin() + 14 + 296), "123456");
  EXPECT_EQ(BlockBase(0, 4, 0)[288], 'x');
  EXPECT_EQ(BlockBase(0, 4, 0)[290], 0);
  EXPECT_TRUE(frame::Parse(bytes.data(), bytes.size()));

  // Other outputs and stored presets carry no mark.
  EXPECT_EQ(Bytes(BuildBlockPacket(0, 4, 1, true, false))[14 + 288], 0);
  // Output 1 and stored preset 2 are built without the mark, even though g_OutputLocked is still
  // set.
  EXPECT_EQ(Bytes(BuildBlockPacket(2, 4, 0, false, true))[14 + 288], 0);

  // A short password is padded with zeros; a long one sends its first six.
  g_LockPassword = "12";
  bytes = Bytes(BuildBlockPacket(0, 4, 0, true, false));
  EXPECT_EQ(bytes[14 + 290], '1');
  EXPECT_EQ(bytes[14 + 292], 0);
  EXPECT_EQ(bytes[14 + 295], 0);
  // An eight-character password is cut to its first six characters.
  g_LockPassword = "abcdefgh";
  bytes = Bytes(BuildBlockPacket(0, 4, 0, true, false));
  EXPECT_EQ(std::string(bytes.begin() + 14 + 290, bytes.begin() + 14 + 296), "abcdef");

  g_OutputLocked = 0;
  // With only g_OutputUnlocked set, byte 288 becomes a space and no password bytes are sent.
  g_OutputUnlocked = 1;
  bytes = Bytes(BuildBlockPacket(0, 4, 0, true, false));
  EXPECT_EQ(bytes[14 + 288], ' ');
  EXPECT_EQ(bytes[14 + 290], 0);
  g_OutputUnlocked = 0;
  // With neither flag set, the image's own byte 288 ('x') goes into the frame unchanged.
  EXPECT_EQ(Bytes(BuildBlockPacket(0, 4, 0, true, false))[14 + 288], 'x');
}

TEST_F(FrameBuilderTest, BlockSourcesAndModifiedFlag) {
  BlockBase(0, 3, 1)[5] = 0x11;
  BlockBase(5, 3, 1)[5] = 0x55;
  // With the working flag set, preset 5's frame takes its bytes from preset 0 (0x11), yet header
  // byte 6 still says 5.
  auto working = Bytes(BuildBlockPacket(5, 3, 1, true, false));
  EXPECT_EQ(working[6], 5);
  EXPECT_EQ(working[14 + 5], 0x11);
  EXPECT_EQ(g_PresetModified, 1);
  // Cleared by hand, so the next check shows that a stored-source build does not set the flag.
  g_PresetModified = 0;
  auto stored = Bytes(BuildBlockPacket(5, 3, 1, false, true));
  EXPECT_EQ(stored[14 + 5], 0x55);
  EXPECT_EQ(g_PresetModified, 0);
  // Microphone (type 1) and effect (type 2) blocks leave g_PresetModified at 0. Only input and
  // output blocks built from the working preset set it.
  BuildBlockPacket(0, 1, 0, true, false);
  BuildBlockPacket(0, 2, 0, true, false);
  EXPECT_EQ(g_PresetModified, 0);
  BuildBlockPacket(0, 4, 0, true, false);
  EXPECT_EQ(g_PresetModified, 1);
}

TEST_F(FrameBuilderTest, EffectBlockFromEffectPresetRecord) {
  // Effect preset records are 168 bytes apart and start at preset 21, so preset 25's record begins
  // 168 * 4 = 672 bytes in. Its bytes 16 to 111 form the 96-byte payload.
  uint8_t* record = g_EffectPresets + 168 * (25 - 21);
  for (int i = 0; i < 96; ++i) record[16 + i] = static_cast<uint8_t>(i + 1);
  auto bytes = Bytes(BuildBlockPacket(25, 2, 0, false, false));
  ASSERT_EQ(bytes.size(), 112u);
  EXPECT_EQ(bytes[6], 25);
  EXPECT_EQ(bytes[14 + 0], 1);
  // The frame puts the preset number 25 at payload byte 6, while the record keeps its own value 7,
  // as checked below.
  EXPECT_EQ(bytes[14 + 6], 25);
  EXPECT_EQ(bytes[14 + 95], 96);
  EXPECT_EQ(record[16 + 6], 7);
}

TEST_F(FrameBuilderTest, FrameSizes) {
  struct Case {
    std::unique_ptr<CSendData> record;
    int size;
  };
  // The sizes give the payloads: 128 carries 112, 304 carries 288 (36 groups of 8), 312 carries
  // 296 (37 groups), 64 carries 48, 17 carries 1 and 114 carries 98.
  Case cases[] = {
      {BuildGroupPacket(1, 0, 13), 24},        {BuildGroupPacket(2, 0, 11), 24},
      {BuildGroupPacket(3, 3, 35), 24},        {BuildGroupPacket(4, 11, 36), 24},
      {BuildBlockPacket(0, 1, 0, true, false), 128}, {BuildBlockPacket(0, 2, 0, true, false), 112},
      {BuildBlockPacket(0, 3, 3, true, false), 304}, {BuildBlockPacket(6, 4, 11, false, true), 312},
      {BuildReadRequest(6, 4, 11, false), 24}, {BuildReadCommand(204, 0), 24},
      {BuildCommandPacket(0, 6), 32},           {BuildCommandPacket(5, 0), 24},
      {BuildCommandPacket(6, 0), 24},           {BuildCommandPacket(7, 0), 24},
      {BuildCommandPacket(8, 0), 24},           {BuildCommandPacket(18, 0), 64},
      {BuildCommandPacket(52, 0), 17},          {BuildCommandPacket(64, 0), 114},
      {BuildCommandPacket(65, 0), 24},
  };
  int index = 0;
  for (auto& c : cases) {
    SCOPED_TRACE(index++);
    ASSERT_TRUE(c.record);
    EXPECT_EQ(c.record->GetSize(), c.size);
    // frame::Parse must accept every built frame and report the same total length. A fresh record
    // is waiting to be sent, with a pending count of 1 and no retries.
    auto parsed = frame::Parse(c.record->GetData(), static_cast<size_t>(c.record->GetSize()));
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->total, static_cast<size_t>(c.size));
    EXPECT_EQ(c.record->GetPending(), 1);
    EXPECT_EQ(c.record->GetRetries(), 0);
  }
}

TEST_F(FrameBuilderTest, LastGroupOfStoredPreset6IsTheImageEnd) {
  // Group 36 of output 11 in stored preset 6 ends exactly at the end of g_StoredPresets, so any
  // offset error in BlockBase would read past the array.
  uint8_t* last = BlockBase(6, 4, 11) + 8 * 36;
  EXPECT_EQ(last + 8, g_StoredPresets + sizeof g_StoredPresets);
  last[7] = 0x42;
  auto bytes = Bytes(BuildBlockPacket(6, 4, 11, false, true));
  // last[7] sits at block offset 8 * 36 + 7 = 295, which is payload byte 295.
  EXPECT_EQ(bytes[14 + 295], 0x42);
}

TEST_F(FrameBuilderTest, SystemBlocksTravelWhole) {
  for (int i = 0; i < 98; ++i) g_SystemBlock64[i] = static_cast<uint8_t>(i);
  // The 98-byte system block is sent whole as the payload. The second argument, 2, goes into byte
  // 6 and the command, 64, into byte 8.
  auto bytes = Bytes(BuildCommandPacket(64, 2));
  ASSERT_EQ(bytes.size(), 114u);
  EXPECT_EQ(bytes[6], 2);
  EXPECT_EQ(bytes[8], 64);
  for (int i = 0; i < 98; ++i) EXPECT_EQ(bytes[14 + i], i);
}

TEST_F(FrameBuilderTest, DeviceAddressComesFromGlobals) {
  g_DeviceAddress = 7;
  // Byte 5 is taken from g_DeviceAddress each time a frame is built.
  EXPECT_EQ(Bytes(BuildIdlePoll())[5], 7);
}

TEST_F(FrameBuilderTest, RejectsArgumentsOutOfRange) {
  using Build = std::unique_ptr<CSendData> (*)();
  // The rejected cases include: group type 0, 5, 9 and -1; microphone index 1 or band 14; effect
  // band 12 or index 256; input 4 or group 36; output 12 or -1, and group 37 or -1. Block and read
  // cases include stored preset 7, preset -1, output 12 and input 4. Effect blocks are rejected
  // for presets 0, 20 and 41 and for a stored source. Read command 256, -1 and a second argument
  // of 7 are rejected, as are commands 1, 3, 4, 97 and 300 and preset arguments 7 and -1.
  const Build bad[] = {
      [] { return BuildGroupPacket(0, 0, 0); },   [] { return BuildGroupPacket(5, 0, 0); },
      [] { return BuildGroupPacket(9, 3, 0); },   [] { return BuildGroupPacket(-1, 0, 0); },
      [] { return BuildGroupPacket(1, 1, 0); },   [] { return BuildGroupPacket(1, 0, 14); },
      [] { return BuildGroupPacket(2, 0, 12); },  [] { return BuildGroupPacket(2, 256, 0); },
      [] { return BuildGroupPacket(3, 4, 0); },   [] { return BuildGroupPacket(3, 0, 36); },
      [] { return BuildGroupPacket(4, 12, 0); },  [] { return BuildGroupPacket(4, -1, 0); },
      [] { return BuildGroupPacket(4, 0, 37); },  [] { return BuildGroupPacket(4, 0, -1); },
      [] { return BuildBlockPacket(7, 4, 0, false, true); },
      [] { return BuildBlockPacket(-1, 4, 0, true, false); },
      [] { return BuildBlockPacket(0, 5, 0, true, false); },
      [] { return BuildBlockPacket(0, 4, 12, true, false); },
      [] { return BuildBlockPacket(0, 3, -1, true, false); },
      [] { return BuildBlockPacket(0, 1, 1, true, false); },
      [] { return BuildBlockPacket(0, 2, 0, false, false); },
      [] { return BuildBlockPacket(20, 2, 0, false, false); },
      [] { return BuildBlockPacket(41, 2, 0, false, false); },
      [] { return BuildBlockPacket(21, 2, 0, false, true); },
      [] { return BuildReadRequest(7, 4, 0, false); },
      [] { return BuildReadRequest(-1, 4, 0, false); },
      [] { return BuildReadRequest(0, 9, 0, false); },
      [] { return BuildReadRequest(0, 4, 12, false); },
      [] { return BuildReadRequest(0, 3, 4, false); },
      [] { return BuildReadCommand(256, 0); },    [] { return BuildReadCommand(-1, 0); },
      [] { return BuildReadCommand(3, 7); },      [] { return BuildCommandPacket(1, 0); },
      [] { return BuildCommandPacket(3, 0); },    [] { return BuildCommandPacket(4, 0); },
      [] { return BuildCommandPacket(97, 0); },   [] { return BuildCommandPacket(300, 0); },
      [] { return BuildCommandPacket(0, 7); },    [] { return BuildCommandPacket(2, -1); },
  };
  int index = 0;
  for (auto build : bad) EXPECT_EQ(build(), nullptr) << "case " << index++;
  // None of the rejected builds may set g_PresetModified before failing.
  EXPECT_EQ(g_PresetModified, 0);
}

}  // namespace
