/*
 * Drives a FakeDevice in-process, without sockets. Frames built by the test helpers are passed to
 * Exchange, Handle or Receive, and the decoded replies and the memory snapshot from Memory() are
 * checked. The tests cover system records, per-channel blocks and their byte offsets in a preset
 * image, recall of stored presets, the firmware-update steps, counted fault injection, log
 * summarising and concurrent callers. Most checks pair a request with ExpectEchoes, so the reply
 * header must mirror the request whatever its kind.
 */
#include "engine/FakeDevice.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "fake_device/TestFrames.h"

namespace fakedev {
namespace {

using test::Exchange;
using test::Pattern;
using test::Read;
using test::ReadSystem;
using test::Write;

// Every reply carries address 1 and zero link and reserved fields, and copies preset, type,
// command and group from the request. Only the kind (data, ack or repeat) differs between cases.
void ExpectEchoes(const Frame& reply, const Frame& request, uint8_t kind) {
  EXPECT_EQ(reply.kind, kind);
  EXPECT_EQ(reply.address, 1);
  EXPECT_EQ(reply.preset, request.preset);
  EXPECT_EQ(reply.type, request.type);
  EXPECT_EQ(reply.command, request.command);
  EXPECT_EQ(reply.group, request.group);
  EXPECT_EQ(reply.link, 0);
  EXPECT_EQ(reply.reserved, 0);
}

TEST(FakeDevice, SystemReadsAnswerWithTheirRecords) {
  FakeDevice d;
  const DeviceMemory m = d.Memory();
  struct Case {
    uint8_t command;
    uint8_t preset;
    std::vector<uint8_t> payload;
  };
  // Preset n's name comes from stored[n - 1], so preset 3 reads stored[2], while preset 0 reads
  // the working image; each name is its first 16 bytes. Unknown commands and absent presets both
  // answer eight zero bytes.
  const std::vector<Case> cases = {
      {0xCC, 0, {0}},
      {4, 0, {'M', 'P', 'Z', 'W', '-', 'B', 'V', '3', '.', '0', '0'}},
      {18, 0, {m.system18.begin(), m.system18.end()}},
      {0, 3, {m.stored[2].begin(), m.stored[2].begin() + 16}},
      {0, 0, {m.working.begin(), m.working.begin() + 16}},
      {52, 0, {0}},
      {2, 0, {1, 0, 60, 60, 60, 60, 60, 60}},
      {5, 0, {60, 0, 0, 55, 0, 0, 1, 0}},
      {6, 0, {1, 5, 7, 11, 15, 18, 21, 24}},
      {7, 0, {1, 5, 7, 11, 0, 0, 0, 0}},
      {8, 0, {0, 0, 0, 0, 255, 0, 0, 2}},
      {64, 0, std::vector<uint8_t>(98, 0)},
      {77, 0, std::vector<uint8_t>(8, 0)},  // unknown: eight zero bytes
      {0, 7, std::vector<uint8_t>(8, 0)},   // name of a preset that does not exist
  };
  for (const Case& c : cases) {
    const Frame request = ReadSystem(c.command, c.preset);
    const Frame reply = Exchange(d, request);
    ExpectEchoes(reply, request, kKindData);
    EXPECT_EQ(reply.payload, c.payload) << "command " << int(c.command) << " preset " << int(c.preset);
  }
  // System record 18 is 48 bytes long, and this checks the 40 bytes that follow its first 8.
  EXPECT_EQ(std::string(m.system18.begin() + 8, m.system18.end()).size(), 40u);
}

TEST(FakeDevice, StatusFollowsSourceLevelsAndMasterSwitch) {
  FakeDevice d;
  // Record 2's first byte is written as 3 and its last six bytes as the source levels 10 to 66.
  // Record 5's seventh byte, 1 by default, is written as 0.
  Exchange(d, Write(0, 9, 2, 0, {3, 1, 10, 20, 30, 40, 50, 66}));
  Exchange(d, Write(0, 9, 5, 0, {60, 0, 0, 55, 0, 0, 0, 0}));
  d.SetMeters({1, 2, 3, 4, 5, 6, 7, 8, 9});
  const Frame reply = Exchange(d, ReadSystem(3));
  // The 35-byte status reply places record 2's first byte at 0, the six levels at 2 to 7, meters
  // one to six at 8 to 13, zero at 14 and meters seven to nine at 15 to 17.
  ASSERT_EQ(reply.payload.size(), 35u);
  const auto& s = reply.payload;
  EXPECT_EQ(s[0], 3);
  EXPECT_EQ(std::vector<uint8_t>(s.begin() + 2, s.begin() + 8),
            (std::vector<uint8_t>{10, 20, 30, 40, 50, 66}));
  EXPECT_EQ(std::vector<uint8_t>(s.begin() + 8, s.begin() + 14),
            (std::vector<uint8_t>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(s[14], 0);
  EXPECT_EQ(std::vector<uint8_t>(s.begin() + 15, s.begin() + 18), (std::vector<uint8_t>{7, 8, 9}));
  // Reading status (command 3) counts as an idle poll.
  EXPECT_EQ(d.IdlePollCount(), 1u);
}

TEST(FakeDevice, SystemWritesAreAcknowledgedAndApplied) {
  FakeDevice d;
  const std::vector<uint8_t> rec = {9, 8, 7, 6, 5, 4, 3, 2};
  // Each of these records accepts any eight bytes and returns them unchanged. The Ack carries no
  // payload.
  for (uint8_t cmd : {2, 5, 6, 7, 8}) {
    const Frame w = Write(0, 9, cmd, 0, rec);
    const Frame ack = Exchange(d, w);
    ExpectEchoes(ack, w, kKindAck);
    EXPECT_TRUE(ack.payload.empty());
    EXPECT_EQ(Exchange(d, ReadSystem(cmd)).payload, rec) << int(cmd);
  }
  std::vector<uint8_t> name(16, 0);
  std::memcpy(name.data(), "Club night", 10);
  Exchange(d, Write(4, 9, 0, 0, name));
  EXPECT_EQ(Exchange(d, ReadSystem(0, 4)).payload, name);

  Exchange(d, Write(0, 9, 52, 0, {5}));
  EXPECT_EQ(Exchange(d, ReadSystem(52)).payload, std::vector<uint8_t>{5});
  // Presets run from 0 to 6, so a 7 is acknowledged but ignored.
  Exchange(d, Write(0, 9, 52, 0, {7}));  // no such preset: kept
  EXPECT_EQ(Exchange(d, ReadSystem(52)).payload, std::vector<uint8_t>{5});

  const auto modes = Pattern(98, 3);
  Exchange(d, Write(0, 9, 64, 0, modes));
  EXPECT_EQ(Exchange(d, ReadSystem(64)).payload, modes);
}

TEST(FakeDevice, MalformedWritesAreAcknowledgedButChangeNothing) {
  FakeDevice d;
  const DeviceMemory before = d.Memory();
  // The bounds these cases probe are inputs 0 to 3 and outputs 0 to 11, presets up to 6, and
  // 16-byte names. Input blocks are 288 bytes, so 36 groups of 8 (0 to 35), and output blocks are
  // 296 bytes, so 37 groups (0 to 36). A write outside these bounds is still acknowledged, so a
  // host never stalls on it.
  const std::vector<Frame> writes = {
      Write(0, 9, 2, 0, {1, 2, 3}),                   // short record
      Write(0, 9, 64, 0, Pattern(97, 1)),             // short modes
      Write(0, 4, 12, 0, Pattern(8, 1)),              // output 12
      Write(0, 3, 4, 0, Pattern(8, 1)),               // input 4
      Write(0, 3, 0, 36, Pattern(8, 1)),              // group past an input block
      Write(0, 4, 0, 37, Pattern(8, 1)),              // group past an output block
      Write(7, 4, 0, 0, Pattern(296, 1)),             // preset 7
      Write(0, 4, 0, 0, Pattern(288, 1)),             // wrong block size
      Write(0, 9, 0, 0, Pattern(15, 1)),              // short name
      Write(0, 1, 0, 0, Pattern(8, 1)),               // microphone frames are never sent
  };
  for (const Frame& w : writes) EXPECT_EQ(Exchange(d, w).kind, kKindAck) << DescribeFrame(w);
  const DeviceMemory after = d.Memory();
  EXPECT_EQ(after.working, before.working);
  EXPECT_EQ(after.stored, before.stored);
  EXPECT_EQ(after.system2, before.system2);
  EXPECT_EQ(after.system64, before.system64);
}

TEST(FakeDevice, BlockWriteThenReadReturnsTheSameBytes) {
  FakeDevice d;
  // Preset 0 addresses the working image, and 1 to 6 address stored[preset - 1].
  for (uint8_t preset : {0, 1, 6}) {
    for (auto [type, channel, size] : {std::tuple<uint8_t, uint8_t, size_t>{3, 0, 288}, {3, 3, 288},
                                       {4, 0, 296}, {4, 11, 296}}) {
      const auto block = Pattern(size, static_cast<uint8_t>(preset * 31 + type * 7 + channel));
      const Frame w = Write(preset, type, channel, 0, block);
      ExpectEchoes(Exchange(d, w), w, kKindAck);
      const Frame r = Read(preset, type, channel, kStoredMarker);
      const Frame reply = Exchange(d, r);
      ExpectEchoes(reply, r, kKindData);
      EXPECT_EQ(reply.payload, block) << int(preset) << "/" << int(type) << "/" << int(channel);
    }
  }
  // Stored preset 6's last output ends the image exactly.
  const DeviceMemory m = d.Memory();
  // Output 11 of preset 6 is filled from seed 6·31 + 4·7 + 11 = 225. Outputs start at byte 1448 in
  // steps of 296, so output 11 ends at 1448 + 12·296 = 5000. The test expects that to be
  // kPresetSize, making the last byte of stored[5] the block's last byte.
  EXPECT_EQ(m.stored[5][kPresetSize - 1], Pattern(296, 6 * 31 + 28 + 11)[295]);
}

TEST(FakeDevice, GroupWriteLandsInItsEightBytes) {
  FakeDevice d;
  const auto group = Pattern(8, 0x40);
  Exchange(d, Write(0, 4, 2, 31, group));
  Exchange(d, Write(0, 3, 1, 35, group));
  const DeviceMemory m = d.Memory();
  // Group g sits at byte 8·g of its block. Output 2 group 31 is at 1448 + 592 + 248 = 2288, and
  // input 1 group 35 is at 296 + 288 + 280 = 864, with inputs starting at 296 in steps of 288.
  EXPECT_EQ(0, std::memcmp(m.working.data() + 1448 + 296 * 2 + 248, group.data(), 8));
  EXPECT_EQ(0, std::memcmp(m.working.data() + 296 + 288 * 1 + 280, group.data(), 8));
  const auto block = Exchange(d, Read(0, 4, 2, kStoredMarker)).payload;
  EXPECT_EQ(std::vector<uint8_t>(block.begin() + 248, block.begin() + 256), group);
}

TEST(FakeDevice, RecallCopiesAStoredPresetIntoTheWorkingMemory) {
  FakeDevice d;
  DeviceMemory m = d.Memory();
  const auto stored = Pattern(kPresetSize, 0x11);
  std::copy(stored.begin(), stored.end(), m.stored[2].begin());
  d.SetMemory(m);

  // A block read whose last field is 0 rather than kStoredMarker recalls preset 3. It copies
  // stored[2] into working, sets currentPreset to 3, and answers output 5's block from the
  // recalled image.
  const Frame r = Read(3, 4, 5, 0);
  const Frame reply = Exchange(d, r);
  ExpectEchoes(reply, r, kKindData);
  EXPECT_EQ(reply.payload,
            std::vector<uint8_t>(stored.begin() + 1448 + 296 * 5, stored.begin() + 1448 + 296 * 6));
  const DeviceMemory after = d.Memory();
  EXPECT_EQ(after.working, m.stored[2]);
  EXPECT_EQ(after.currentPreset, 3);
  EXPECT_EQ(Exchange(d, ReadSystem(52)).payload, std::vector<uint8_t>{3});
}

TEST(FakeDevice, BlockReadsOutsideTheLayoutGetEightZeroBytes) {
  FakeDevice d;
  for (const Frame& r : {Read(7, 4, 0, kStoredMarker), Read(0, 4, 12, kStoredMarker),
                         Read(0, 3, 4, 0), Read(1, 4, 0, 5), Read(0, 1, 0, kStoredMarker)}) {
    EXPECT_EQ(Exchange(d, r).payload, std::vector<uint8_t>(8, 0)) << DescribeFrame(r);
  }
  EXPECT_EQ(d.Memory().currentPreset, 0);
}

TEST(FakeDevice, FactoryResetRestoresDefaultsButKeepsTheVersion) {
  FakeDevice d;
  d.SetVersion("MPZW-BV3.07");
  Exchange(d, Write(0, 9, 2, 0, {5, 5, 5, 5, 5, 5, 5, 5}));
  Exchange(d, Write(2, 4, 0, 0, Pattern(296, 9)));
  Exchange(d, Write(0, 9, 52, 0, {2}));
  // Command 96 resets memory and the current preset to Defaults(), while the version set through
  // SetVersion survives.
  EXPECT_EQ(Exchange(d, Write(0, 9, 96, 0, std::vector<uint8_t>(8, 0))).kind, kKindAck);
  const DeviceMemory m = d.Memory();
  DeviceMemory defaults = DeviceMemory::Defaults();
  EXPECT_EQ(m.working, defaults.working);
  EXPECT_EQ(m.stored, defaults.stored);
  EXPECT_EQ(m.system2, defaults.system2);
  EXPECT_EQ(m.currentPreset, 0);
  EXPECT_EQ(d.Version(), "MPZW-BV3.07");
}

TEST(FakeDevice, WifiDefaultDropsOnlyTheTcpLink) {
  FakeDevice d;
  const Frame w = Write(0, 9, 65, 0, std::vector<uint8_t>(8, 0));
  // The same Wi-Fi default write is acknowledged on every transport, but closeAfter is set only
  // for TCP.
  for (auto [via, drops] : {std::pair{Transport::Tcp, true}, {Transport::Usb, false},
                            {Transport::Serial, false}}) {
    const auto out = d.Handle(w, via);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(DecodeFrame(out[0].bytes.data(), out[0].bytes.size())->kind, kKindAck);
    EXPECT_EQ(out[0].closeAfter, drops);
  }
}

TEST(FakeDevice, ReceiveAnswersEachFrameOnceAndDropsBadOnes) {
  FakeDevice d;
  FrameParser parser;
  auto probe = EncodeFrame(ReadSystem(0xCC));
  auto bad = EncodeFrame(ReadSystem(4));
  // Flipping one bit in the second-to-last byte makes the frame fail decoding.
  bad[bad.size() - 2] ^= 0x20;
  // The three junk bytes, the corrupted frame and two identical probes arrive in 5-byte slices, so
  // frames are split across calls. The result is one rejection and two answered frames; an
  // identical resend is not treated as a duplicate.
  std::vector<uint8_t> stream = {0x00, 0x13, 0x82};
  stream.insert(stream.end(), bad.begin(), bad.end());
  stream.insert(stream.end(), probe.begin(), probe.end());
  stream.insert(stream.end(), probe.begin(), probe.end());  // a resend is answered again

  size_t replies = 0;
  for (size_t at = 0; at < stream.size(); at += 5) {
    replies += d.Receive(parser, stream.data() + at, std::min<size_t>(5, stream.size() - at),
                         Transport::Serial)
                   .size();
  }
  EXPECT_EQ(replies, 2u);
  EXPECT_EQ(d.RejectedCount(), 1u);
  EXPECT_EQ(d.ReceivedCount(), 2u);
  const auto received = d.Received();
  ASSERT_EQ(received.size(), 2u);
  EXPECT_EQ(received[0].command, 0xCC);
}

TEST(FakeDevice, WriteResentIsHarmless) {
  FakeDevice d;
  // A group write applied twice leaves the same working image as applying it once.
  const Frame w = Write(0, 4, 0, 3, Pattern(8, 1));
  Exchange(d, w);
  const DeviceMemory once = d.Memory();
  Exchange(d, w);
  EXPECT_EQ(d.Memory().working, once.working);
}

// --- firmware ---------------------------------------------------------------

Frame Firmware(uint8_t step, std::vector<uint8_t> payload) { return Write(0, 9, step, 0, payload); }

TEST(FakeDevice, FirmwareStepsAreAcknowledgedAndRecorded) {
  FakeDevice d;
  // The fault is set with count -1. Even so, once the update finishes, the probe at the end
  // answers {0}.
  d.SetFault(Fault::NeedsFirmware, -1);
  std::vector<Frame> steps = {Firmware(0x36, std::vector<uint8_t>(16, 0)),
                              Firmware(0x3A, std::vector<uint8_t>(16, 0))};
  const auto dsp = Pattern(FirmwareRecord::kDspSize, 0x21);
  // Each 0x3B piece is 48 bytes: a 4-byte little-endian address (44 becomes 2C 00 00 00) followed
  // by up to 44 image bytes. The addresses step by 44, and 5958 pieces means the last starts at
  // 5957·44 = 262108. The final piece may be shorter than 44.
  for (uint32_t address = 0; address < dsp.size(); address += 44) {
    std::vector<uint8_t> p(48, 0);
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(address >> (8 * i));
    const size_t n = std::min<size_t>(44, dsp.size() - address);
    std::copy(dsp.begin() + address, dsp.begin() + address + n, p.begin() + 4);
    steps.push_back(Firmware(0x3B, p));
  }
  steps.push_back(Firmware(0x37, {1, 2, 3, 4}));
  steps.push_back(Firmware(0x38, Pattern(48, 5)));
  steps.push_back(Firmware(0x38, Pattern(48, 6)));
  steps.push_back(Firmware(0x39, {0x5C}));

  for (const Frame& s : steps) {
    const Frame ack = Exchange(d, s);
    ASSERT_EQ(ack.kind, kKindAck);
    ASSERT_EQ(ack.command, s.command);
    ASSERT_TRUE(ack.payload.empty());
  }
  const FirmwareRecord fw = d.Firmware();
  ASSERT_EQ(fw.steps.size(), steps.size());
  EXPECT_EQ(fw.steps[0], 0x36);
  EXPECT_EQ(fw.steps[1], 0x3A);
  EXPECT_EQ(fw.steps.back(), 0x39);
  // These counts hold only if kDspSize lies above 262108 and at most 5958·44 = 262152.
  ASSERT_EQ(fw.dspAddresses.size(), 5958u);
  EXPECT_EQ(fw.dspAddresses.back(), 262108u);
  EXPECT_EQ(fw.dspImage, dsp);
  EXPECT_EQ(fw.dspEnd, dsp.size());
  EXPECT_EQ(fw.mcuHeader, (std::vector<uint8_t>{1, 2, 3, 4}));
  // Two 0x38 pieces of 48 bytes each, appended in order.
  EXPECT_EQ(fw.mcuData.size(), 96u);
  EXPECT_EQ(fw.checksum, 0x5C);
  EXPECT_TRUE(fw.finished);
  // The device has its firmware now.
  EXPECT_EQ(Exchange(d, ReadSystem(0xCC)).payload, std::vector<uint8_t>{0});
}

TEST(FakeDevice, FirmwareDataOutsideTheImageIsAcceptedButNotStored) {
  FakeDevice d;
  std::vector<uint8_t> p(48, 0x77);
  p[0] = 0xFF;
  p[1] = 0xFF;
  p[2] = 0xFF;
  p[3] = 0xFF;  // address far past the image
  // The address 0xFFFFFFFF lies past the image and the 2-byte piece is too short. Both are
  // acknowledged, but only the first is listed in dspAddresses and neither moves dspEnd.
  EXPECT_EQ(Exchange(d, Firmware(0x3B, p)).kind, kKindAck);
  EXPECT_EQ(Exchange(d, Firmware(0x3B, {1, 2})).kind, kKindAck);  // short piece
  const FirmwareRecord fw = d.Firmware();
  EXPECT_EQ(fw.dspEnd, 0u);
  EXPECT_EQ(fw.dspAddresses.size(), 1u);
}

TEST(FakeDevice, WakeUpFrameGetsNoReply) {
  FakeDevice d;
  // Step 0xFF is the one firmware frame that Handle answers with nothing.
  EXPECT_TRUE(d.Handle(Firmware(0xFF, std::vector<uint8_t>(48, 0x43))).empty());
}

// --- faults -----------------------------------------------------------------

TEST(FakeDeviceFaults, NoAnswerLosesTheRequestForCountFrames) {
  FakeDevice d;
  // A count of 2 swallows the next two frames completely, so the lost write is never applied. The
  // third frame is handled normally and uses up the fault.
  d.SetFault(Fault::NoAnswer, 2);
  const Frame w = Write(0, 9, 2, 0, {4, 4, 4, 4, 4, 4, 4, 4});
  EXPECT_TRUE(d.Handle(w).empty());
  EXPECT_TRUE(d.Handle(ReadSystem(4)).empty());
  EXPECT_EQ(d.Memory().system2[0], 1) << "a lost write is not applied";
  EXPECT_EQ(Exchange(d, w).kind, kKindAck);
  EXPECT_EQ(d.Memory().system2[0], 4);
  EXPECT_EQ(d.FaultRemaining(Fault::NoAnswer), 0);
}

TEST(FakeDeviceFaults, AfterLetsRepliesPassFirst) {
  FakeDevice d;
  // The third argument lets two replies pass before the single lost one, so only the third of four
  // reads goes unanswered.
  d.SetFault(Fault::NoAnswer, 1, 2);
  EXPECT_EQ(d.Handle(ReadSystem(3)).size(), 1u);
  EXPECT_EQ(d.Handle(ReadSystem(3)).size(), 1u);
  EXPECT_TRUE(d.Handle(ReadSystem(3)).empty());
  EXPECT_EQ(d.Handle(ReadSystem(3)).size(), 1u);
}

TEST(FakeDeviceFaults, BadChecksumIsSeenByADecoder) {
  FakeDevice d;
  d.SetFault(Fault::BadChecksum, 1);
  auto out = d.Handle(ReadSystem(4));
  ASSERT_EQ(out.size(), 1u);
  EXPECT_FALSE(DecodeFrame(out[0].bytes.data(), out[0].bytes.size()));
  // XOR-ing that byte with 0xFF again makes the reply decode, so the fault corrupted exactly that
  // byte. The next reply is intact because the count was 1.
  out[0].bytes[out[0].bytes.size() - 2] ^= 0xFF;
  EXPECT_TRUE(DecodeFrame(out[0].bytes.data(), out[0].bytes.size()));
  EXPECT_EQ(Exchange(d, ReadSystem(4)).payload.size(), 11u);
}

TEST(FakeDeviceFaults, RepeatAsksAgainAndDoesNotApply) {
  FakeDevice d;
  d.SetFault(Fault::Repeat, 1);
  const Frame w = Write(0, 9, 52, 0, {4});
  // A Repeat reply echoes the header with an empty payload and leaves the write unapplied, so the
  // resend must be acknowledged and take effect.
  const Frame repeat = Exchange(d, w);
  ExpectEchoes(repeat, w, kKindRepeat);
  EXPECT_TRUE(repeat.payload.empty());
  EXPECT_EQ(d.Memory().currentPreset, 0);
  EXPECT_EQ(Exchange(d, w).kind, kKindAck);
  EXPECT_EQ(d.Memory().currentPreset, 4);
}

TEST(FakeDeviceFaults, ShortPayloadHalvesDataRepliesOnly) {
  FakeDevice d;
  d.SetFault(Fault::ShortPayload, 2);
  // Only data replies that can shrink use up the count. The Ack and the 1-byte probe do not, so
  // the 296-byte block becomes 148 and the 11-byte version becomes 5 (rounded down). The third
  // read is whole.
  EXPECT_EQ(Exchange(d, Write(0, 9, 52, 0, {1})).kind, kKindAck);  // not a data reply
  EXPECT_EQ(Exchange(d, ReadSystem(0xCC)).payload.size(), 1u);      // too short to shorten
  EXPECT_EQ(Exchange(d, Read(0, 4, 0, kStoredMarker)).payload.size(), 148u);
  EXPECT_EQ(Exchange(d, ReadSystem(4)).payload.size(), 5u);
  EXPECT_EQ(Exchange(d, ReadSystem(4)).payload.size(), 11u);
}

TEST(FakeDeviceFaults, OtherVersionForOneReply) {
  FakeDevice d;
  d.SetOtherVersion("MPZW-BV4.10");
  d.SetFault(Fault::OtherVersion, 1);
  // The status read is not a version reply, so it leaves the single OtherVersion count for the
  // next version read.
  EXPECT_EQ(Exchange(d, ReadSystem(3)).payload.size(), 35u);
  const auto v = Exchange(d, ReadSystem(4)).payload;
  EXPECT_EQ(std::string(v.begin(), v.end()), "MPZW-BV4.10");
  const auto again = Exchange(d, ReadSystem(4)).payload;
  EXPECT_EQ(std::string(again.begin(), again.end()), "MPZW-BV3.00");
}

TEST(FakeDeviceFaults, NeedsFirmwareAnswersTheProbeEmpty) {
  FakeDevice d;
  d.SetFault(Fault::NeedsFirmware, 1);
  // The version read does not use up the count. Only the next probe answers with an empty payload,
  // and the following probe is normal again.
  EXPECT_EQ(Exchange(d, ReadSystem(4)).payload.size(), 11u);
  const Frame empty = Exchange(d, ReadSystem(0xCC));
  EXPECT_EQ(empty.kind, kKindData);
  EXPECT_TRUE(empty.payload.empty());
  EXPECT_EQ(Exchange(d, ReadSystem(0xCC)).payload, std::vector<uint8_t>{0});
}

TEST(FakeDeviceFaults, DropMidFrameSendsHalfAndCloses) {
  FakeDevice d;
  d.SetFault(Fault::DropMidFrame, 1);
  const auto out = d.Handle(ReadSystem(4), Transport::Tcp);
  ASSERT_EQ(out.size(), 1u);
  // The 27-byte encoded version reply is cut to 13 bytes and the link is closed after it. The next
  // reply is whole and keeps the link open.
  EXPECT_EQ(out[0].bytes.size(), 27u / 2);
  EXPECT_TRUE(out[0].closeAfter);
  EXPECT_FALSE(d.Handle(ReadSystem(4), Transport::Tcp)[0].closeAfter);
}

TEST(FakeDeviceFaults, LatencyDelaysEveryReplyUntilCleared) {
  FakeDevice d;
  d.SetLatency(250, 2);
  // With a count of 2, two replies are delayed and the third is not. SetLatency(40) without a
  // count lasts until ClearFaults.
  EXPECT_EQ(d.Handle(ReadSystem(3))[0].delayMs, 250);
  EXPECT_EQ(d.Handle(ReadSystem(3))[0].delayMs, 250);
  EXPECT_EQ(d.Handle(ReadSystem(3))[0].delayMs, 0);
  d.SetLatency(40);
  EXPECT_EQ(d.Handle(ReadSystem(3))[0].delayMs, 40);
  d.ClearFaults();
  EXPECT_EQ(d.Handle(ReadSystem(3))[0].delayMs, 0);
}

TEST(FakeDevice, NamesOfFaultsRoundTrip) {
  // Every fault from 0 to kFaultCount - 1 must map to a name and back. An unknown name like "slow"
  // is refused.
  for (int i = 0; i < kFaultCount; ++i) {
    Fault f;
    ASSERT_TRUE(FaultFromName(FaultName(static_cast<Fault>(i)), &f));
    EXPECT_EQ(static_cast<int>(f), i);
  }
  Fault f;
  EXPECT_FALSE(FaultFromName("slow", &f));
}

TEST(FakeDevice, LogSumsUpIdlePolls) {
  FakeDevice d;
  std::vector<std::string> lines;
  d.SetLogSink([&](const std::string& l) { lines.push_back(l); });
  // The fifty status reads produce no lines of their own. Their summary is emitted ahead of the
  // version read's own line, and FlushLog then adds nothing more.
  for (int i = 0; i < 50; ++i) d.Handle(ReadSystem(3));
  d.Handle(ReadSystem(4));
  d.FlushLog();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "50 idle poll(s) answered");
  EXPECT_NE(lines[1].find("A2 9/4"), std::string::npos);
}

TEST(FakeDevice, ConcurrentCallersSeeEveryFrame) {
  FakeDevice d;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    // Each thread owns its parser because the parser holds partial-frame state. The threads write
    // different output channels, and the Memory() calls race with those writes.
    threads.emplace_back([&d, t] {
      FrameParser parser;
      const auto bytes = EncodeFrame(Write(0, 4, static_cast<uint8_t>(t), 0, Pattern(296, t)));
      for (int i = 0; i < 200; ++i) {
        d.Receive(parser, bytes.data(), bytes.size(), Transport::Direct);
        d.Memory();
      }
    });
  }
  // Four threads times 200 frames makes 800 frames, awaited for up to 5 s before the threads are
  // joined.
  EXPECT_TRUE(d.WaitForReceived(800, 5000));
  for (auto& th : threads) th.join();
  EXPECT_EQ(d.ReceivedCount(), 800u);
}

}  // namespace
}  // namespace fakedev
