#include "link/KTVCommand.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "LinkTestSupport.h"
#include "model/FrameBuilder.h"

using namespace linktest;

namespace {

class KTVCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAll();
    g_LinkState = 1;
    channel.SetOwner(&sink);
  }
  void TearDown() override { ResetAll(); }

  // Feeds bytes as USB reports: 64 frame bytes per report after the id.
  int FeedReports(const std::vector<uint8_t>& bytes) {
    int result = 0;
    for (size_t at = 0; at < bytes.size(); at += 64) {
      uint8_t report[65] = {};
      const size_t n = std::min<size_t>(64, bytes.size() - at);
      std::memcpy(report + 1, bytes.data() + at, n);
      result = channel.OnHidReport(report, 65);
    }
    return result;
  }
  int Feed(std::vector<uint8_t> bytes) {
    return channel.OnNetData(bytes.data(), static_cast<int>(bytes.size()));
  }
  void QueueMarker(int command = 2) { channel.Enqueue(BuildReadCommand(command, 0)); }

  RecordingSink sink;
  CKTVCommand channel;
};

TEST_F(KTVCommandTest, QueueIsFirstInFirstOut) {
  channel.Enqueue(BuildReadCommand(2, 0));
  channel.Enqueue(BuildReadCommand(5, 0));
  channel.Enqueue(nullptr);
  ASSERT_EQ(channel.GetQueueCount(), 2);
  EXPECT_EQ(channel.GetHead()->GetData()[8], 2);
  channel.Dequeue();
  EXPECT_EQ(channel.GetHead()->GetData()[8], 5);
  channel.Dequeue();
  EXPECT_EQ(channel.GetHead(), nullptr);
  channel.Dequeue();  // empty: nothing happens
  EXPECT_EQ(channel.GetQueueCount(), 0);
}

TEST_F(KTVCommandTest, DequeueClearsExchangeStatus) {
  QueueMarker();
  g_XferStatus[1] = 1;
  g_XferStatus[5] = 1;
  channel.Dequeue();
  EXPECT_EQ(g_XferStatus[1], 0);
  EXPECT_EQ(g_XferStatus[5], 0);
}

TEST_F(KTVCommandTest, ClearQueueDropsRecordsAndHalfReceivedFrame) {
  QueueMarker();
  QueueMarker();
  auto ack = Ack();
  Feed({ack.begin(), ack.begin() + 8});  // half a frame
  channel.ClearQueue();
  EXPECT_EQ(channel.GetQueueCount(), 0);
  // The rest of the old frame is no frame now; a new whole one is.
  QueueMarker();
  EXPECT_EQ(Feed({ack.begin() + 8, ack.end()}), 0);
  EXPECT_EQ(channel.GetQueueCount(), 1);
  EXPECT_EQ(Feed(ack), 1);
  EXPECT_EQ(channel.GetQueueCount(), 0);
}

TEST_F(KTVCommandTest, ProbeFlagClearsWhenProbeLeavesQueueAnyWay) {
  for (int way = 0; way < 2; ++way) {
    g_FirmwareProbe = 1;
    channel.Enqueue(BuildReadCommand(0xCC, 0));
    if (way == 0) channel.Dequeue();
    else channel.ClearQueue();
    EXPECT_EQ(g_FirmwareProbe, 0) << way;
  }
  // Another record leaving keeps it.
  g_FirmwareProbe = 1;
  QueueMarker();
  channel.Enqueue(BuildReadCommand(0xCC, 0));
  channel.Dequeue();
  EXPECT_EQ(g_FirmwareProbe, 1);
}

TEST_F(KTVCommandTest, SyncSplitAcrossReportsStillSynchronises) {
  QueueMarker();
  const auto ack = Ack();
  EXPECT_EQ(Feed({0x82, 0x82}), 0);
  EXPECT_EQ(g_XferStatus[10], 1);
  std::vector<uint8_t> rest(ack.begin() + 2, ack.end());
  EXPECT_EQ(Feed(rest), 1);
  EXPECT_EQ(channel.GetQueueCount(), 0);
}

TEST_F(KTVCommandTest, FourSyncBytesMissTheFrame) {
  QueueMarker();
  auto ack = Ack();
  ack.insert(ack.begin(), 0x82);
  EXPECT_EQ(Feed(ack), 0);
  EXPECT_EQ(channel.GetQueueCount(), 1);
}

TEST_F(KTVCommandTest, BadEndOrChecksumKeepsHeadAndFlagsStatus) {
  for (int corrupt : {0, 1}) {
    channel.ClearQueue();
    ClearFlagTable();
    QueueMarker();
    auto ack = Ack();
    ack[ack.size() - 1 - corrupt] ^= 0x01;
    EXPECT_EQ(Feed(ack), 0);
    EXPECT_EQ(channel.GetQueueCount(), 1);
    EXPECT_EQ(g_XferStatus[5], 1);
    // The receiver hunts again: the next good frame is taken.
    EXPECT_EQ(Feed(Ack()), 1);
  }
}

TEST_F(KTVCommandTest, DeclaredLengthBeyondBufferDropsFrameAndHuntsOn) {
  QueueMarker();
  std::vector<uint8_t> bogus = {0x82, 0x82, 0x82, 0xEE, 0x53, 1, 0, 9, 2, 0, 0, 0, 0xFF, 0xFF};
  const auto ack = Ack();
  bogus.insert(bogus.end(), ack.begin(), ack.end());
  EXPECT_EQ(Feed(bogus), 1);
  EXPECT_EQ(channel.GetQueueCount(), 0);
}

TEST_F(KTVCommandTest, OutputBlockOverFiveReportsLandsInWorkingImage) {
  std::vector<uint8_t> block(296);
  for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<uint8_t>(i * 7 + 3);
  QueueMarker();
  const auto reply = Reply(frame::kData, 3, frame::kTypeOutput, 11, 0, block);
  ASSERT_EQ(reply.size(), 312u);
  EXPECT_EQ(FeedReports(reply), 1);
  EXPECT_EQ(0, std::memcmp(BlockBase(0, 4, 11), block.data(), 296));
  EXPECT_EQ(channel.GetQueueCount(), 0);
  ASSERT_EQ(sink.Count(UM_IMAGE_RECEIVED), 1);
  EXPECT_EQ(sink.Messages().back().wParam, 3u);
}

struct BlockCase {
  uint8_t preset, type, channel, group;
  int target;           // preset written, -1 none
  unsigned message;     // 0 none
  uintptr_t wParam;
};

class BlockReplyTest : public KTVCommandTest, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(BlockReplyTest, WritesTheNamedBlockOnly) {
  const auto c = GetParam();
  const int size = image::BlockSize(c.type);
  std::vector<uint8_t> payload(static_cast<size_t>(size), 0x5A);
  QueueMarker();
  EXPECT_EQ(Feed(Reply(frame::kData, c.preset, c.type, c.channel, c.group, payload)), 1);
  // The exchange ends either way.
  EXPECT_EQ(channel.GetQueueCount(), 0);
  for (int p = 0; p <= 6; ++p) {
    const uint8_t* block = BlockBase(p, c.type, c.channel);
    if (!block) continue;
    EXPECT_EQ(block[0] == 0x5A, p == c.target) << "preset " << p;
  }
  EXPECT_EQ(sink.Count(UM_IMAGE_RECEIVED) + sink.Count(UM_ALL_PRESETS_READ), c.message ? 1 : 0);
  if (c.message) {
    EXPECT_EQ(sink.Messages().back().message, c.message);
    EXPECT_EQ(sink.Messages().back().wParam, c.wParam);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BlockReplyTest,
    ::testing::Values(BlockCase{0, 3, 2, 0x77, 0, 0, 0},     // working input
                      BlockCase{4, 3, 1, 0x77, 4, 0, 0},     // stored preset input
                      BlockCase{4, 3, 1, 0, 0, 0, 0},        // preset read into working
                      BlockCase{6, 4, 11, 0x77, 6, UM_ALL_PRESETS_READ, 6},
                      BlockCase{5, 4, 11, 0x77, 5, 0, 0},
                      BlockCase{0, 4, 11, 0x77, 0, UM_IMAGE_RECEIVED, 0},
                      BlockCase{2, 4, 11, 0, 0, UM_IMAGE_RECEIVED, 2},
                      BlockCase{7, 4, 11, 0x77, -1, 0, 0},   // preset beyond 6
                      BlockCase{7, 4, 3, 0, -1, 0, 0},
                      BlockCase{0, 3, 4, 0, -1, 0, 0},       // input beyond 3
                      BlockCase{0, 4, 12, 0, -1, 0, 0}));    // output beyond 11

TEST_F(KTVCommandTest, ShortBlockCopiesOnlyWhatArrived) {
  std::memset(BlockBase(0, 4, 0), 0x11, 296);
  QueueMarker();
  Feed(Reply(frame::kData, 0, 4, 0, 0, std::vector<uint8_t>(10, 0x22)));
  EXPECT_EQ(BlockBase(0, 4, 0)[9], 0x22);
  EXPECT_EQ(BlockBase(0, 4, 0)[10], 0x11);
}

TEST_F(KTVCommandTest, NameReplyKeepsPrintableCharactersOnly) {
  std::vector<uint8_t> name = {'A', 0x1F, 'B', 0x80, 0x7F, 0x20, 'C', 'D', 'E',
                               'F', 'G',  'H', 'I',  'J',  'K'};
  QueueMarker();
  Feed(SystemData(0, name, 4));
  const uint8_t* stored = PresetBase(4);
  const uint8_t expect[16] = {'A', 0, 'B', 0, 0x7F, 0x20, 'C', 'D', 'E', 'F', 'G', 'H', 'I', 0, 0, 0};
  EXPECT_EQ(0, std::memcmp(stored, expect, 16));
  // A short name is zero-filled; a preset beyond 6 writes nothing.
  std::memset(g_WorkingPreset, 'x', 16);
  QueueMarker();
  Feed(SystemData(0, {'O', 'K'}, 0));
  EXPECT_EQ(g_WorkingPreset[1], 'K');
  EXPECT_EQ(g_WorkingPreset[2], 0);
  QueueMarker();
  EXPECT_EQ(Feed(SystemData(0, {'Z'}, 9)), 1);
  EXPECT_EQ(channel.GetQueueCount(), 0);
}

TEST_F(KTVCommandTest, SystemRecordsAndTheirNotices) {
  struct Case {
    uint8_t command;
    uint8_t* record;
    int size;
    unsigned message;
  };
  const Case cases[] = {{2, g_SystemBlock2, 8, 0},
                        {5, g_SystemBlock5, 8, 0},
                        {6, g_SystemBlock6, 8, 0},
                        {7, g_SystemBlock7, 8, 0},
                        {8, g_SystemBlock8, 8, UM_SYSTEM_DATA},
                        {18, g_SystemBlock18, 48, UM_SYSTEM_DATA},
                        {64, g_SystemBlock64, 98, UM_SYSTEM_DATA}};
  for (const auto& c : cases) {
    sink.Clear();
    std::vector<uint8_t> payload(static_cast<size_t>(c.size));
    for (int i = 0; i < c.size; ++i) payload[static_cast<size_t>(i)] = static_cast<uint8_t>(c.command + i);
    QueueMarker();
    EXPECT_EQ(Feed(SystemData(c.command, payload)), 1);
    EXPECT_EQ(0, std::memcmp(c.record, payload.data(), payload.size())) << int(c.command);
    EXPECT_EQ(channel.GetQueueCount(), 0);
    if (c.message) {
      ASSERT_EQ(sink.Count(c.message), 1) << int(c.command);
      EXPECT_EQ(sink.Messages().back().data, payload);
    } else {
      EXPECT_TRUE(sink.Messages().empty());
    }
  }
}

TEST_F(KTVCommandTest, ShortSystemReplyCopiesOnlyItsBytes) {
  std::memset(g_SystemBlock8, 0x33, 8);
  QueueMarker();
  Feed(SystemData(8, {1, 2, 3}));
  const uint8_t expect[8] = {1, 2, 3, 0x33, 0x33, 0x33, 0x33, 0x33};
  EXPECT_EQ(0, std::memcmp(g_SystemBlock8, expect, 8));
  // The version text is zero-filled.
  std::memset(g_DeviceVersion, 'x', 11);
  QueueMarker();
  Feed(SystemData(4, {'M', 'P'}));
  EXPECT_STREQ(g_DeviceVersion, "MP");
  EXPECT_EQ(sink.Count(UM_VERSION_RECEIVED), 1);
}

TEST_F(KTVCommandTest, StatusReplyFillsStatusAndPostsLength) {
  std::vector<uint8_t> status(40);
  for (size_t i = 0; i < status.size(); ++i) status[i] = static_cast<uint8_t>(200 + i);
  QueueMarker();
  Feed(SystemData(3, status));
  EXPECT_EQ(g_DeviceStatus[0], 200);
  EXPECT_EQ(g_DeviceStatus[34], 234);
  ASSERT_EQ(sink.Count(UM_STATUS_POLL), 1);
  EXPECT_EQ(sink.Messages().back().lParam, 40);
  EXPECT_EQ(sink.Messages().back().data.size(), 35u);
}

TEST_F(KTVCommandTest, CurrentPresetCopiesStoredNameAndRejectsOutOfRange) {
  std::memcpy(PresetBase(2), "Second", 7);
  QueueMarker();
  Feed(SystemData(52, {2}));
  EXPECT_EQ(g_SelectedPreset, 2);
  EXPECT_STREQ(reinterpret_cast<char*>(g_WorkingPreset), "Second");
  QueueMarker();
  EXPECT_EQ(Feed(SystemData(52, {9})), 1);
  EXPECT_EQ(g_SelectedPreset, 2);
  EXPECT_EQ(channel.GetQueueCount(), 0);
}

TEST_F(KTVCommandTest, FirmwareProbeAcceptsOnlyItsAnswer) {
  g_FirmwareProbe = 1;
  channel.Enqueue(BuildReadCommand(0xCC, 0));
  channel.Enqueue(BuildReadCommand(4, 0));
  // A version reply and a probe answer of 1 are ignored.
  EXPECT_EQ(Feed(SystemData(4, std::vector<uint8_t>(11, 'V'))), 1);
  EXPECT_EQ(Feed(SystemData(0xCC, {1})), 1);
  EXPECT_EQ(channel.GetQueueCount(), 2);
  EXPECT_EQ(g_DeviceVersion[0], 0);
  EXPECT_EQ(Feed(SystemData(0xCC, {0})), 1);
  EXPECT_EQ(g_FirmwareProbe, 0);
  EXPECT_EQ(channel.GetQueueCount(), 1);
}

TEST_F(KTVCommandTest, EmptyReplyMeansNeedsFirmwareEvenDuringProbe) {
  for (int probe : {0, 1}) {
    sink.Clear();
    channel.ClearQueue();
    g_NeedFirmware = 0;
    g_FirmwareProbe = probe;
    channel.Enqueue(BuildReadCommand(probe ? 0xCC : 4, 0));
    EXPECT_EQ(Feed(SystemData(probe ? 0xCC : 4, {})), 1);
    EXPECT_EQ(g_NeedFirmware, 1);
    EXPECT_EQ(sink.Count(UM_NEED_FIRMWARE), 1);
    EXPECT_EQ(channel.GetQueueCount(), 1);
  }
}

TEST_F(KTVCommandTest, UnknownDataTypesKeepTheHead) {
  for (uint8_t type : {5, 8, 10}) {
    channel.ClearQueue();
    QueueMarker();
    EXPECT_EQ(Feed(Reply(frame::kData, 0, type, 0, 0, {1, 2})), 1);
    EXPECT_EQ(channel.GetQueueCount(), 1) << int(type);
  }
  for (uint8_t type : {1, 2}) {
    channel.ClearQueue();
    QueueMarker();
    EXPECT_EQ(Feed(Reply(frame::kData, 0, type, 0, 0, {1, 2})), 1);
    EXPECT_EQ(channel.GetQueueCount(), 0) << int(type);
  }
}

TEST_F(KTVCommandTest, RepeatRequestRewindsAndMarksHead) {
  QueueMarker();
  uint8_t report[65];
  auto head = channel.GetHead();
  ASSERT_TRUE(head->NextChunk(report));
  EXPECT_EQ(Feed(Repeat()), 0);
  EXPECT_TRUE(channel.TakeRepeatRequest());
  EXPECT_FALSE(channel.TakeRepeatRequest());
  EXPECT_EQ(head->GetPosition(), 0);
  EXPECT_EQ(head->GetRetryMark(), 1);
  EXPECT_EQ(channel.GetQueueCount(), 1);
}

TEST_F(KTVCommandTest, ProgressNoticeRecordAnnouncesAnswer) {
  // Acknowledged: lParam 1, then retired.
  auto wifi = BuildCommandPacket(65, 0);
  wifi->SetProgressFlag(1);
  channel.Enqueue(std::move(wifi));
  EXPECT_EQ(Feed(Ack()), 1);
  ASSERT_EQ(sink.Count(UM_WIFI_DEFAULT_RESULT), 1);
  EXPECT_EQ(sink.Messages().back().lParam, 1);
  EXPECT_EQ(channel.GetQueueCount(), 0);
  // Refused: lParam 0, retired, and the next record is marked.
  wifi = BuildCommandPacket(65, 0);
  wifi->SetProgressFlag(1);
  channel.Enqueue(std::move(wifi));
  QueueMarker();
  EXPECT_EQ(Feed(Repeat()), 0);
  EXPECT_EQ(sink.Count(UM_WIFI_DEFAULT_RESULT), 2);
  EXPECT_EQ(sink.Messages().back().lParam, 0);
  ASSERT_EQ(channel.GetQueueCount(), 1);
  EXPECT_EQ(channel.GetHead()->GetRetryMark(), 1);
}

TEST_F(KTVCommandTest, ProgressRoutineMovesBarAndEndsTransfers) {
  struct Case {
    int progress, done, end;
    int position;
    std::vector<intptr_t> lParams;
  };
  const Case cases[] = {{0, 1, 0, -1, {}}, {5, 0, 0, 5, {}}, {6, 1, 0, 6, {0}}, {7, 0, 1, 7, {1}}};
  for (const auto& c : cases) {
    sink.Clear();
    auto record = BuildReadCommand(2, 0);
    record->SetProgress(c.progress);
    record->SetDoneMessage(c.done);
    record->SetEndMessage(c.end);
    channel.Enqueue(std::move(record));
    Feed(Ack());
    EXPECT_EQ(sink.LastTransferPosition(), c.position);
    std::vector<intptr_t> got;
    for (const auto& m : sink.Messages())
      if (m.message == UM_TRANSFER_DONE) got.push_back(m.lParam);
    EXPECT_EQ(got, c.lParams) << c.progress;
  }
}

TEST_F(KTVCommandTest, FirmwareRecordsGoToTheirHandler) {
  int calls = 0;
  channel.SetFirmwareProgressHandler([&](CKTVCommand&, CSendData& r) { calls += r.GetTag(); });
  auto record = BuildReadCommand(2, 0);
  record->SetProgress(3);
  record->SetTag(0x38);
  channel.Enqueue(std::move(record));
  Feed(Ack());
  EXPECT_EQ(calls, 0x38);
}

// Pieces from one thread, queue changes from another: the sanitizer build
// checks that the two never race.
TEST_F(KTVCommandTest, ReceiverAndQueueFromTwoThreads) {
  std::thread ui([&] {
    for (int i = 0; i < 2000; ++i) {
      channel.Enqueue(BuildReadCommand(2, 0));
      if (i % 100 == 0) channel.ClearQueue();
    }
  });
  const auto reply = SystemData(2, {1, 2, 3, 4, 5, 6, 7, 8});
  for (int i = 0; i < 2000; ++i) Feed(reply);
  ui.join();
  EXPECT_EQ(g_SystemBlock2[7], 8);
}

}  // namespace
