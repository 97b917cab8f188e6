/*
 * Tests CFirmwareUpdate on its own, over a CKTVCommand channel whose owner is a FirmwareSink that
 * records the bar, the texts and the posted messages. Run plays the device: it calls
 * NextFirmwareStep whenever the queue is empty, checks each head frame's header, records its step
 * and payload, and acknowledges it with StepAck (the wake-up is dequeued instead). Steps and
 * Expected reduce the recorded frames to a step order to compare. The tests cover which files
 * load, refusal without reading, the DSP and MCU layouts, the checksum, the bar and which replies
 * may move a step.
 */
#include "link/FirmwareUpdate.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "FirmwareTestSupport.h"
#include "link/KTVCommand.h"
#include "link/LinkFlags.h"
#include "link/WindowMessages.h"
#include "model/DeviceFrame.h"

using namespace fwtest;

namespace {

// What the device would see: every queued frame in order, acknowledged as
// it comes, so the sequence runs as it does on the link.
struct Sent {
  // The frame's tag; Run checks that the frame header's channel field carries the same value.
  int step;
  std::vector<uint8_t> payload;
};

class FirmwareUpdateTest : public ::testing::Test {
 protected:
  // The sink becomes the channel's owner so the update's bar, texts and done message land in it,
  // and the update is attached to the channel it steps.
  void SetUp() override {
    linktest::UseShortLimits();
    channel.SetOwner(&sink);
    update.Attach(channel);
  }
  void TearDown() override { CFirmwareUpdate::Detach(channel); }

  // Runs the sequence to its end: step function on an empty queue, then the
  // head acknowledged (the wake-up retired unread, as the transports do).
  std::vector<Sent> Run(size_t limit = 20000) {
    std::vector<Sent> sent;
    // The limit bounds a sequence that never ends; the largest one here, McuFile(300000), needs
    // 6254 frames: wake-up, 0x36, 0x37, 6250 pieces, 0x39.
    while (sent.size() < limit) {
      // New steps are asked for only on an empty queue, and the check below holds the queue to
      // three frames at most.
      if (channel.GetQueueCount() == 0) update.NextFirmwareStep(channel);
      auto head = channel.GetHead();
      if (!head) break;
      EXPECT_LE(channel.GetQueueCount(), 3);
      auto parsed = frame::Parse(head->GetData(), static_cast<size_t>(head->GetSize()));
      EXPECT_TRUE(parsed.has_value());
      if (!parsed) break;
      EXPECT_EQ(parsed->header.channel, head->GetTag());
      EXPECT_EQ(parsed->header.kind, frame::kWrite);
      EXPECT_EQ(parsed->header.address, 1);
      EXPECT_EQ(parsed->header.type, 9);
      EXPECT_EQ(parsed->header.group, 0);
      EXPECT_EQ(parsed->header.link, 0);
      sent.push_back({head->GetTag(), {parsed->payload, parsed->payload + parsed->length}});
      // The wake-up gets no acknowledgement here; it is retired unread, as the transports retire
      // it.
      if (head->GetTag() == CFirmwareUpdate::kWakeUp) {
        channel.Dequeue();
      } else {
        auto ack = StepAck(head->GetTag());
        // OnNetData gives 1 when the reply is taken as the head's acknowledgement; the wrong
        // replies further down give 0.
        EXPECT_EQ(channel.OnNetData(ack.data(), static_cast<int>(ack.size())), 1);
      }
    }
    return sent;
  }

  static std::vector<int> Steps(const std::vector<Sent>& sent) {
    std::vector<int> s;
    for (const auto& x : sent) s.push_back(x.step);
    return s;
  }
  // Worked example: McuFile(104) has 100 data bytes after the 4-byte MCU header, so Expected(0, 3,
  // true) is 255, 0x36, 0x37, three 0x38 and 0x39.
  static std::vector<int> Expected(int dspFrames, int mcuFrames, bool mcu) {
    std::vector<int> s{255, 0x36};
    if (dspFrames) {
      s.push_back(0x3A);
      s.insert(s.end(), static_cast<size_t>(dspFrames), 0x3B);
    }
    if (mcu) {
      s.push_back(0x37);
      s.insert(s.end(), static_cast<size_t>(mcuFrames), 0x38);
    }
    s.push_back(0x39);
    return s;
  }

  FirmwareSink sink;
  CKTVCommand channel;
  CFirmwareUpdate update;
};

TEST_F(FirmwareUpdateTest, FileFormsAcceptedAndRefused) {
  struct Case {
    const char* name;
    std::vector<uint8_t> file;
    int loaded;
    int frameTotal;
  };
  // One byte under the long form's size with the WDSP marker, refused like the 1,000-byte WDSP
  // file below.
  std::vector<uint8_t> dspShort = DspFile(-1);
  dspShort.resize(CFirmwareUpdate::kLongFormSize - 1);
  std::vector<uint8_t> wdsp1000 = McuFile(996);
  std::memcpy(wdsp1000.data(), "WDSP", 4);
  std::vector<uint8_t> unknown = McuFile(300);
  std::memcpy(unknown.data(), "WXYZ", 4);
  const Case cases[] = {
      {"DSP only, exactly 0x40004 bytes", DspFile(-1), 1, 5963},
      {"DSP and MCU", DspFile(1000), 1, static_cast<int>((0x40008 + 1000 - 0x40004) / 48 + 5957 + 6)},
      {"MCU of 4 + 100", McuFile(104), 1, 108 / 48 + 6},
      {"MCU of 300,000 bytes", McuFile(300000), 1, 300004 / 48 + 6},
      {"MCU of 3 bytes", McuFile(3), 0, 0},
      {"WDSP of 0x40003 bytes", dspShort, 0, 0},
      {"WDSP of 1,000 bytes", wdsp1000, 0, 0},
      {"unknown marker", unknown, 0, 0},
      {"empty", {}, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(update.LoadFirmwareBytes(c.file), c.loaded) << c.name;
    EXPECT_EQ(update.FrameTotal(), c.frameTotal) << c.name;
    // A refused load must leave nothing to send, not even the file loaded before it.
    if (!c.loaded) {
      update.NextFirmwareStep(channel);
      EXPECT_EQ(channel.GetQueueCount(), 0) << c.name << ": nothing queued";
    }
    // Clearing keeps one case's queued frames out of the next case's check.
    channel.ClearQueue();
  }
}

TEST_F(FirmwareUpdateTest, UnreadableFileIsRefused) {
  ASSERT_EQ(update.LoadFirmwareBytes(McuFile(100)), 1);
  EXPECT_EQ(update.LoadFirmwareFile("/nonexistent/tarvex/fw.bin"), 0);
  char dir[] = "/tmp/tarvex-fwdir-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  EXPECT_EQ(update.LoadFirmwareFile(dir), 0);
  rmdir(dir);
  // The good file loaded first is dropped by the failed loads: no step of it is queued.
  update.NextFirmwareStep(channel);
  EXPECT_EQ(channel.GetQueueCount(), 0) << "nothing of the earlier file goes out";
  TempFile file(McuFile(100));
  EXPECT_EQ(update.LoadFirmwareFile(file.Path()), 1);
}

// What a file dialog may hand over besides an update: a FIFO with no writer,
// a device that never ends, a file larger than any update. Each is refused at
// once, without being read, and leaves nothing to send; the largest update
// the format describes still loads.
TEST_F(FirmwareUpdateTest, FilesThatCannotBeAnUpdateAreRefusedAtOnce) {
  char dir[] = "/tmp/tarvex-fwkinds-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string fifo = std::string(dir) + "/fifo.bin";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string huge = std::string(dir) + "/huge.bin";
  {
    // Sparse: 8 GiB that take no room, behind a valid long-form start.
    std::ofstream(huge, std::ios::binary).write("WDSP", 4);
    // truncate extends the file sparsely, so the 8 GiB cost no disk space.
    ASSERT_EQ(truncate(huge.c_str(), 8ll << 30), 0);
  }
  TempFile largest(DspFile(static_cast<int>(CFirmwareUpdate::kMaxMcuImageSize)));
  TempFile oneMore(DspFile(static_cast<int>(CFirmwareUpdate::kMaxMcuImageSize) + 1));
  struct Case {
    const char* name;
    std::string path;
    int loaded;
  };
  const Case cases[] = {
      {"a FIFO nobody writes to", fifo, 0},
      {"a device without end", "/dev/zero", 0},
      {"8 GiB", huge, 0},
      {"one byte over the largest update", oneMore.Path(), 0},
      {"the largest update", largest.Path(), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A good file is loaded first so that a refusal which kept it would show as queued frames.
    ASSERT_EQ(update.LoadFirmwareBytes(McuFile(100)), 1);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(update.LoadFirmwareFile(c.path), c.loaded);
    // Five seconds bounds a refusal that must not read the file; a FIFO read would block and
    // /dev/zero would never end.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    if (!c.loaded) {
      update.NextFirmwareStep(channel);
      EXPECT_EQ(channel.GetQueueCount(), 0) << "nothing of the earlier file goes out";
    }
    channel.ClearQueue();
  }
  // The bytes path refuses one byte over kMaxMcuImageSize too, not only the file path.
  EXPECT_EQ(update.LoadFirmwareBytes(DspFile(static_cast<int>(CFirmwareUpdate::kMaxMcuImageSize) + 1)), 0);
  std::filesystem::remove_all(dir);
}

TEST_F(FirmwareUpdateTest, DspOnlyOrderAddressesAndEnd) {
  const auto file = DspFile(-1);
  ASSERT_EQ(update.LoadFirmwareBytes(file), 1);
  const auto sent = Run();
  ASSERT_EQ(Steps(sent), Expected(5958, 0, false));
  EXPECT_EQ(sent[0].payload.size(), 48u);
  EXPECT_EQ(sent[0].payload[0], 0x43);
  EXPECT_EQ(sent[0].payload[1], 0x11);
  const auto dsp = DspImage(file);
  std::vector<uint8_t> got;
  for (size_t k = 0; k < 5958; ++k) {
    // sent[0] is the wake-up, sent[1] 0x36 and sent[2] 0x3A, so DSP frame k is at 3 + k.
    const auto& p = sent[3 + k].payload;
    ASSERT_EQ(p.size(), 48u);
    // Each data frame starts with its little-endian address, 44 per frame, then 44 image bytes;
    // the last address is 44 × 5957 = 262108.
    ASSERT_EQ(U32(p.data()), 44 * k) << k;
    got.insert(got.end(), p.begin() + 4, p.end());
  }
  EXPECT_EQ(U32(sent[3 + 5957].payload.data()), 262108u);
  // The last frame: 35 image bytes, then zeros.
  EXPECT_TRUE(std::equal(got.begin(), got.begin() + static_cast<std::ptrdiff_t>(dsp.size()), dsp.begin()));
  EXPECT_TRUE(std::all_of(got.begin() + static_cast<std::ptrdiff_t>(dsp.size()), got.end(), [](uint8_t b) { return b == 0; }));
  // With no MCU image the end step carries Checksum's starting value 0x12 alone.
  EXPECT_EQ(sent.back().payload, std::vector<uint8_t>{0x12});
}

TEST_F(FirmwareUpdateTest, McuPiecesPaddingAndChecksum) {
  const auto file = McuFile(104);
  ASSERT_EQ(update.LoadFirmwareBytes(file), 1);
  const auto sent = Run();
  ASSERT_EQ(Steps(sent), Expected(0, 3, true));
  const auto mcu = McuImage(file);
  // Step 0x37 carries the MCU image's first four bytes.
  EXPECT_EQ(sent[2].payload, std::vector<uint8_t>(mcu.begin(), mcu.begin() + 4));
  std::vector<uint8_t> data;
  for (int i = 3; i < 6; ++i) data.insert(data.end(), sent[static_cast<size_t>(i)].payload.begin(), sent[static_cast<size_t>(i)].payload.end());
  EXPECT_EQ(data, McuPieces(mcu));
  // The 100 data bytes fill indexes 0 to 99, so index 100 is the first 0xFF of padding.
  EXPECT_EQ(data[100], 0xFF);
  EXPECT_EQ(sent.back().payload, std::vector<uint8_t>{Checksum(mcu)});
}

TEST_F(FirmwareUpdateTest, LargeMcuOnlyFile) {
  ASSERT_EQ(update.LoadFirmwareBytes(McuFile(300000)), 1);
  const auto sent = Run();
  // 299996 data bytes / 48 = 6249.9, rounded up to 6250 pieces.
  EXPECT_EQ(Steps(sent), Expected(0, 6250, true));
}

TEST_F(FirmwareUpdateTest, DspAndMcuWithUnevenMcu) {
  const int m = 1000;  // m - 4 is not a multiple of 48
  const auto file = DspFile(m);
  ASSERT_EQ(update.LoadFirmwareBytes(file), 1);
  const auto sent = Run();
  // (1000 - 4 + 47) / 48 = 1043 / 48 = 21 pieces for 996 data bytes.
  EXPECT_EQ(Steps(sent), Expected(5958, (m - 4 + 47) / 48, true));
  EXPECT_EQ(sent.back().payload, std::vector<uint8_t>{Checksum(McuImage(file))});
}

TEST_F(FirmwareUpdateTest, EveryLoadStartsTheChecksumAfresh) {
  ASSERT_EQ(update.LoadFirmwareBytes(McuFile(500, 9)), 1);
  // The MCU load moves the checksum off 0x12, so the DSP-only load after it must reset it for the
  // end step to carry 0x12.
  ASSERT_NE(update.McuChecksum(), 0x12);
  ASSERT_EQ(update.LoadFirmwareBytes(DspFile(-1)), 1);
  const auto sent = Run();
  EXPECT_EQ(sent.back().payload, std::vector<uint8_t>{0x12});
}

TEST_F(FirmwareUpdateTest, BarRisesStepByStepAndTheEndStepFillsIt) {
  ASSERT_EQ(update.LoadFirmwareBytes(McuFile(200)), 1);
  Run();
  const auto positions = sink.Positions();
  const int total = update.FrameTotal();
  ASSERT_FALSE(positions.empty());
  for (size_t i = 1; i < positions.size(); ++i) EXPECT_GE(positions[i], positions[i - 1]);
  EXPECT_EQ(positions.back(), total);
  EXPECT_EQ(sink.Upper(), total);
  // 54, 55, 5 pieces, then 57: one step each until the end fills the bar.
  EXPECT_EQ(positions.size(), 8u);
  EXPECT_EQ(positions[0], 1);
  EXPECT_EQ(sink.ProgressTexts(), (std::vector<int>{textid::kFirmwareBegins, textid::kFirmwareProgramming,
                                                    textid::kFirmwareSucceeded}));
  EXPECT_EQ(sink.Count(UM_FIRMWARE_DONE), 1);
  EXPECT_EQ(g_FirmwareDone, 1);
}

// Only the acknowledgement of the head's own step counts: a repeat request,
// a data reply or an acknowledgement naming another step moves nothing and
// never ends the update.
TEST_F(FirmwareUpdateTest, OnlyTheStepsOwnAcknowledgementCounts) {
  ASSERT_EQ(update.LoadFirmwareBytes(McuFile(4)), 1);
  // The first call queues only the wake-up, dropped unread; the second queues the steps.
  update.NextFirmwareStep(channel);
  channel.Dequeue();  // the wake-up
  update.NextFirmwareStep(channel);
  // Up to 57 acknowledged normally.
  while (channel.GetHead() && channel.GetHead()->GetTag() != 0x39) {
    auto ack = StepAck(channel.GetHead()->GetTag());
    channel.OnNetData(ack.data(), static_cast<int>(ack.size()));
    if (channel.GetQueueCount() == 0) update.NextFirmwareStep(channel);
  }
  ASSERT_TRUE(channel.GetHead());
  const auto before = sink.Positions();
  const std::vector<std::vector<uint8_t>> wrong = {
      linktest::Repeat(),
      linktest::Reply(frame::kRepeat, 0, 9, 0x39, 0, {}),
      linktest::Reply(frame::kData, 0, 9, 0x39, 0, {}),
      linktest::Reply(frame::kData, 0, 9, 0x39, 0, {1}),
      StepAck(0x38),
      linktest::Ack(),
  };
  for (auto bytes : wrong) {
    EXPECT_EQ(channel.OnNetData(bytes.data(), static_cast<int>(bytes.size())), 0);
    // Any repeat request a wrong reply left is taken off the channel so it cannot carry into the
    // next case.
    channel.TakeRepeatRequest();
    ASSERT_TRUE(channel.GetHead());
    EXPECT_EQ(channel.GetHead()->GetTag(), 0x39);
  }
  EXPECT_EQ(sink.Positions(), before);
  EXPECT_EQ(sink.Count(UM_FIRMWARE_DONE), 0);
  EXPECT_EQ(g_FirmwareDone, 0);
  EXPECT_EQ(g_NeedFirmware, 0);
}

TEST_F(FirmwareUpdateTest, WakeUpReplyAndForcedStopMoveNothing) {
  ASSERT_EQ(update.LoadFirmwareBytes(McuFile(100)), 1);
  update.NextFirmwareStep(channel);
  auto wake = channel.GetHead();
  // The wake-up's progress report moves neither the bar nor the texts.
  update.UpdateFirmwareProgress(channel, *wake);
  EXPECT_TRUE(sink.Positions().empty());
  EXPECT_TRUE(sink.Texts().empty());
  channel.Dequeue();
  update.NextFirmwareStep(channel);
  // With the abort flag set, a real step's report moves nothing either.
  g_FirmwareAbort = 1;
  update.UpdateFirmwareProgress(channel, *channel.GetHead());
  EXPECT_TRUE(sink.Positions().empty());
  EXPECT_TRUE(sink.Texts().empty());
}

TEST_F(FirmwareUpdateTest, NetworkFinishEndsWithoutAnAnswer) {
  ASSERT_EQ(update.LoadFirmwareBytes(McuFile(10)), 1);
  update.NextFirmwareStep(channel);
  // Right after the first step, FinishFirmwareUpdate fills the bar to FrameTotal, shows success
  // and posts done without any acknowledgement, as the network update ends.
  update.FinishFirmwareUpdate(channel);
  EXPECT_EQ(sink.Positions().back(), update.FrameTotal());
  EXPECT_EQ(sink.Texts().back(), textid::kFirmwareSucceeded);
  EXPECT_EQ(sink.Count(UM_FIRMWARE_DONE), 1);
  EXPECT_EQ(g_FirmwareDone, 1);
}

}  // namespace
