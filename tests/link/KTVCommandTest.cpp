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
    UseShortLimits();
    g_LinkState = 1;
    channel.SetOwner(&sink);
  }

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
  // A reply is taken only for a record it fits: acknowledgements for a
  // write, data for a read of the same place.
  void QueueWrite(int command = 2) { channel.Enqueue(BuildCommandPacket(command, 0)); }
  void QueueRead(int command, int preset = 0) { channel.Enqueue(BuildReadCommand(command, preset)); }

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

// What still has to be answered leaves out the idle polls, wherever they
// stand: the worker keeps one in flight through its pacing wait.
TEST_F(KTVCommandTest, PendingRecordsLeaveOutIdlePolls) {
  channel.Enqueue(BuildIdlePoll());
  EXPECT_EQ(channel.PendingCount(), 0);
  channel.Enqueue(BuildReadCommand(2, 0));
  channel.Enqueue(BuildIdlePoll());
  QueueWrite();
  EXPECT_EQ(channel.GetQueueCount(), 4);
  EXPECT_EQ(channel.PendingCount(), 2);
  channel.Dequeue();
  channel.Dequeue();
  EXPECT_EQ(channel.PendingCount(), 1) << "the write behind the idle poll";
  channel.Dequeue();
  channel.Dequeue();
  EXPECT_EQ(channel.PendingCount(), 0);
}

TEST_F(KTVCommandTest, DequeueClearsExchangeStatus) {
  QueueRead(2);
  g_XferStatus[1] = 1;
  g_XferStatus[5] = 1;
  channel.Dequeue();
  EXPECT_EQ(g_XferStatus[1], 0);
  EXPECT_EQ(g_XferStatus[5], 0);
}

TEST_F(KTVCommandTest, ClearQueueDropsRecordsAndHalfReceivedFrame) {
  QueueWrite();
  QueueWrite();
  auto ack = Ack();
  Feed({ack.begin(), ack.begin() + 8});  // half a frame
  channel.ClearQueue();
  EXPECT_EQ(channel.GetQueueCount(), 0);
  // The rest of the old frame is no frame now; a new whole one is.
  QueueWrite();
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
  QueueRead(2);
  channel.Enqueue(BuildReadCommand(0xCC, 0));
  channel.Dequeue();
  EXPECT_EQ(g_FirmwareProbe, 1);
}

TEST_F(KTVCommandTest, SyncSplitAcrossReportsStillSynchronises) {
  QueueWrite();
  const auto ack = Ack();
  EXPECT_EQ(Feed({0x82, 0x82}), 0);
  EXPECT_EQ(g_XferStatus[10], 1);
  std::vector<uint8_t> rest(ack.begin() + 2, ack.end());
  EXPECT_EQ(Feed(rest), 1);
  EXPECT_EQ(channel.GetQueueCount(), 0);
}

TEST_F(KTVCommandTest, FourSyncBytesMissTheFrame) {
  QueueWrite();
  auto ack = Ack();
  ack.insert(ack.begin(), 0x82);
  EXPECT_EQ(Feed(ack), 0);
  EXPECT_EQ(channel.GetQueueCount(), 1);
}

TEST_F(KTVCommandTest, BadEndOrChecksumKeepsHeadAndFlagsStatus) {
  for (int corrupt : {0, 1}) {
    channel.ClearQueue();
    ClearFlagTable();
    QueueWrite();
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
  QueueWrite();
  std::vector<uint8_t> bogus = {0x82, 0x82, 0x82, 0xEE, 0x53, 1, 0, 9, 2, 0, 0, 0, 0xFF, 0xFF};
  const auto ack = Ack();
  bogus.insert(bogus.end(), ack.begin(), ack.end());
  EXPECT_EQ(Feed(bogus), 1);
  EXPECT_EQ(channel.GetQueueCount(), 0);
}

TEST_F(KTVCommandTest, OutputBlockOverFiveReportsLandsInWorkingImage) {
  std::vector<uint8_t> block(296);
  for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<uint8_t>(i * 7 + 3);
  channel.Enqueue(BuildReadRequest(3, 4, 11, true));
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

// The case by its fields: printed raw, its padding would put whatever the
// stack held into the test's name.
void PrintTo(const BlockCase& c, std::ostream* os) {
  *os << "preset " << int(c.preset) << " type " << int(c.type) << " channel " << int(c.channel) << " group "
      << int(c.group);
}

class BlockReplyTest : public KTVCommandTest, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(BlockReplyTest, WritesTheNamedBlockOnly) {
  const auto c = GetParam();
  const int size = image::BlockSize(c.type);
  std::vector<uint8_t> payload(static_cast<size_t>(size), 0x5A);
  channel.Enqueue(RawRead(c.preset, c.type, c.channel, c.group));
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
  channel.Enqueue(RawRead(0, 4, 0, 0));
  Feed(Reply(frame::kData, 0, 4, 0, 0, std::vector<uint8_t>(10, 0x22)));
  EXPECT_EQ(BlockBase(0, 4, 0)[9], 0x22);
  EXPECT_EQ(BlockBase(0, 4, 0)[10], 0x11);
}

TEST_F(KTVCommandTest, NameReplyKeepsPrintableCharactersOnly) {
  std::vector<uint8_t> name = {'A', 0x1F, 'B', 0x80, 0x7F, 0x20, 'C', 'D', 'E',
                               'F', 'G',  'H', 'I',  'J',  'K'};
  QueueRead(0, 4);
  Feed(SystemData(0, name, 4));
  const uint8_t* stored = PresetBase(4);
  const uint8_t expect[16] = {'A', 0, 'B', 0, 0x7F, 0x20, 'C', 'D', 'E', 'F', 'G', 'H', 'I', 0, 0, 0};
  EXPECT_EQ(0, std::memcmp(stored, expect, 16));
  // A short name is zero-filled; a preset beyond 6 writes nothing.
  std::memset(g_WorkingPreset, 'x', 16);
  QueueRead(0);
  Feed(SystemData(0, {'O', 'K'}, 0));
  EXPECT_EQ(g_WorkingPreset[1], 'K');
  EXPECT_EQ(g_WorkingPreset[2], 0);
  channel.Enqueue(RawRead(9, 9, 0, 0));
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
    QueueRead(c.command);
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
  QueueRead(8);
  Feed(SystemData(8, {1, 2, 3}));
  const uint8_t expect[8] = {1, 2, 3, 0x33, 0x33, 0x33, 0x33, 0x33};
  EXPECT_EQ(0, std::memcmp(g_SystemBlock8, expect, 8));
  // The version text is zero-filled.
  std::memset(g_DeviceVersion, 'x', 11);
  QueueRead(4);
  Feed(SystemData(4, {'M', 'P'}));
  EXPECT_STREQ(g_DeviceVersion, "MP");
  EXPECT_EQ(sink.Count(UM_VERSION_RECEIVED), 1);
}

TEST_F(KTVCommandTest, StatusReplyFillsStatusAndPostsLength) {
  std::vector<uint8_t> status(40);
  for (size_t i = 0; i < status.size(); ++i) status[i] = static_cast<uint8_t>(200 + i);
  QueueRead(3);
  Feed(SystemData(3, status));
  EXPECT_EQ(g_DeviceStatus[0], 200);
  EXPECT_EQ(g_DeviceStatus[34], 234);
  ASSERT_EQ(sink.Count(UM_STATUS_POLL), 1);
  EXPECT_EQ(sink.Messages().back().lParam, 40);
  EXPECT_EQ(sink.Messages().back().data.size(), 35u);
}

// The idle poll's answer reaches the window only when it differs from what
// the form shows (source, levels, master on): the same answer again and
// again, some 90 times a second, costs the window nothing. The status table
// is kept all the same, and a telling answer comes in order.
TEST_F(KTVCommandTest, StatusReplyReachesTheWindowOnlyWhenItChangesWhatTheFormShows) {
  struct Case {
    const char* name;
    size_t entry;  // changed from the shown value; 99: none
    uint8_t value;
    size_t length;
    bool posted;
  };
  const Case cases[] = {
      {"same as shown", 99, 0, 35, false},
      {"a meter entry only", 9, 77, 35, false},
      {"another source", 0, 3, 35, true},
      {"a source the form does not know", 0, 6, 35, false},
      {"a source level", 4, 90, 35, true},
      {"master on", 14, 1, 35, true},
      {"master on beyond a short answer", 14, 1, 8, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sink.Clear();
    for (int i = 0; i < 8; ++i) g_SystemBlock2[i] = static_cast<uint8_t>(i == 0 ? 2 : 10 + i);
    g_SystemBlock5[6] = 0;
    std::vector<uint8_t> status(35, 0);
    for (size_t e = 0; e < 8; ++e) status[e] = g_SystemBlock2[e];
    status[14] = g_SystemBlock5[6];
    if (c.entry != 99) status[c.entry] = c.value;
    status.resize(c.length);
    QueueRead(3);
    Feed(SystemData(3, status));
    for (size_t e = 0; e < status.size(); ++e) EXPECT_EQ(g_DeviceStatus[e], status[e]) << e;
    EXPECT_EQ(sink.Count(UM_STATUS_POLL), c.posted ? 1 : 0);
  }
  sink.Clear();
  QueueRead(3);
  Feed(SystemData(3, {5}));
  QueueRead(4);
  Feed(SystemData(4, {'M', 'P'}));
  const auto messages = sink.Messages();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].message, UM_STATUS_POLL);
  EXPECT_EQ(messages[1].message, UM_VERSION_RECEIVED);
}

TEST_F(KTVCommandTest, CurrentPresetCopiesStoredNameAndRejectsOutOfRange) {
  std::memcpy(PresetBase(2), "Second", 7);
  QueueRead(52);
  Feed(SystemData(52, {2}));
  EXPECT_EQ(g_SelectedPreset, 2);
  EXPECT_STREQ(reinterpret_cast<char*>(g_WorkingPreset), "Second");
  QueueRead(52);
  EXPECT_EQ(Feed(SystemData(52, {9})), 1);
  EXPECT_EQ(g_SelectedPreset, 2);
  EXPECT_EQ(channel.GetQueueCount(), 0);
}

TEST_F(KTVCommandTest, FirmwareProbeAcceptsOnlyItsAnswer) {
  g_FirmwareProbe = 1;
  channel.Enqueue(BuildReadCommand(0xCC, 0));
  channel.Enqueue(BuildReadCommand(4, 0));
  // A version reply and a probe answer of 1 are ignored: they end nothing,
  // the probe's exchange goes on waiting.
  EXPECT_EQ(Feed(SystemData(4, std::vector<uint8_t>(11, 'V'))), 0);
  EXPECT_EQ(Feed(SystemData(0xCC, {1})), 0);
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
  // Data of a type no read asks for fits nothing: the exchange goes on.
  for (uint8_t type : {5, 8, 10}) {
    channel.ClearQueue();
    channel.Enqueue(RawRead(0, type, 0, 0));
    EXPECT_EQ(Feed(Reply(frame::kData, 0, type, 0, 0, {1, 2})), 0);
    EXPECT_EQ(channel.GetQueueCount(), 1) << int(type);
  }
  for (uint8_t type : {1, 2}) {
    channel.ClearQueue();
    channel.Enqueue(RawRead(0, type, 0, 0));
    EXPECT_EQ(Feed(Reply(frame::kData, 0, type, 0, 0, {1, 2})), 1);
    EXPECT_EQ(channel.GetQueueCount(), 0) << int(type);
  }
}

TEST_F(KTVCommandTest, RepeatRequestRewindsAndMarksHead) {
  QueueRead(2);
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
  QueueRead(2);
  EXPECT_EQ(Feed(Repeat()), 0);
  EXPECT_EQ(sink.Count(UM_WIFI_DEFAULT_RESULT), 2);
  EXPECT_EQ(sink.Messages().back().lParam, 0);
  ASSERT_EQ(channel.GetQueueCount(), 1);
  EXPECT_EQ(channel.GetHead()->GetRetryMark(), 1);
}

// A sink that notes how many records were queued as each notice came.
class QueueWatchingSink : public RecordingSink {
 public:
  explicit QueueWatchingSink(const CKTVCommand& channel) : m_channel(channel) {}
  void PostViewMessage(unsigned message, uintptr_t wParam, intptr_t lParam,
                       std::vector<uint8_t> data) override {
    if (message == UM_WIFI_DEFAULT_RESULT) queuedAtVerdict = m_channel.GetQueueCount();
    RecordingSink::PostViewMessage(message, wParam, lParam, std::move(data));
  }
  int queuedAtVerdict = -1;

 private:
  const CKTVCommand& m_channel;
};

// The verdict on a progress-notice record is posted while the record is
// still queued, refused or accepted: whoever sees it leave finds the
// verdict told.
TEST(KTVCommandOrder, ProgressNoticeVerdictIsPostedBeforeTheRecordLeaves) {
  UseShortLimits();
  g_LinkState = 1;
  for (const bool accepted : {true, false}) {
    SCOPED_TRACE(accepted ? "accepted" : "refused");
    CKTVCommand channel;
    QueueWatchingSink sink(channel);
    channel.SetOwner(&sink);
    auto wifi = BuildCommandPacket(65, 0);
    wifi->SetProgressFlag(1);
    channel.Enqueue(std::move(wifi));
    auto reply = accepted ? Ack() : Repeat();
    channel.OnNetData(reply.data(), static_cast<int>(reply.size()));
    ASSERT_EQ(sink.Count(UM_WIFI_DEFAULT_RESULT), 1);
    EXPECT_EQ(sink.queuedAtVerdict, 1);
    EXPECT_EQ(channel.GetQueueCount(), 0);
  }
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
    auto record = BuildCommandPacket(2, 0);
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
  auto record = BuildCommandPacket(2, 0);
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
  // A reply is taken only while a read waits for it; one more makes sure.
  QueueRead(2);
  Feed(reply);
  EXPECT_EQ(g_SystemBlock2[7], 8);
}

// The fit rule, one head against every kind of reply: only the reply that
// names what the head asks for is taken; the others change nothing and keep
// the exchange waiting.
TEST_F(KTVCommandTest, ReplyAnswersTheHeadOnlyWhenItFits) {
  const std::vector<uint8_t> block(296, 0x5A);
  struct Case {
    const char* what;
    bool write;  // the head: write of block 5, else the full read of output 5
    std::vector<uint8_t> reply;
    bool fits;
  };
  const Case cases[] = {
      {"ack for a read", false, Ack(), false},
      {"data of the next output", false, Reply(frame::kData, 0, 4, 6, 0x77, block), false},
      {"data of an input", false, Reply(frame::kData, 0, 3, 5, 0x77, std::vector<uint8_t>(288, 1)), false},
      {"data for a stored preset", false, Reply(frame::kData, 3, 4, 5, 0x77, block), false},
      {"system data of the same number", false, SystemData(5, std::vector<uint8_t>(8, 1)), false},
      {"unknown kind", false, Reply(0x60, 0, 4, 5, 0x77, block), false},
      {"the output's own data", false, Reply(frame::kData, 0, 4, 5, 0x77, block), true},
      {"data for a write", true, SystemData(5, std::vector<uint8_t>(8, 1)), false},
      {"ack for a write", true, Ack(), true},
  };
  for (const auto& c : cases) {
    channel.ClearQueue();
    sink.Clear();
    InitParameterImage();
    std::vector<uint8_t> before(g_WorkingPreset, g_WorkingPreset + image::kPresetSize);
    std::vector<uint8_t> block5(g_SystemBlock5, g_SystemBlock5 + 8);
    channel.Enqueue(c.write ? BuildCommandPacket(5, 0) : BuildReadRequest(0, 4, 5, false));
    EXPECT_EQ(Feed(c.reply), c.fits ? 1 : 0) << c.what;
    EXPECT_EQ(channel.GetQueueCount(), c.fits ? 0 : 1) << c.what;
    if (!c.fits) {
      EXPECT_EQ(0, std::memcmp(before.data(), g_WorkingPreset, before.size())) << c.what;
      EXPECT_EQ(0, std::memcmp(block5.data(), g_SystemBlock5, 8)) << c.what;
      EXPECT_TRUE(sink.Messages().empty()) << c.what;
    }
  }
}

// Two replies in one piece, cut in two at every byte: both are applied, one
// per exchange, and nothing of the second is lost.
TEST_F(KTVCommandTest, GluedRepliesAtEverySplitPoint) {
  const std::vector<uint8_t> first = SystemData(2, {1, 2, 3, 4, 5, 6, 7, 8});
  const std::vector<uint8_t> second = SystemData(8, {9, 10, 11, 12, 13, 14, 15, 16});
  std::vector<uint8_t> glued = first;
  glued.insert(glued.end(), second.begin(), second.end());
  for (size_t cut = 0; cut <= glued.size(); ++cut) {
    channel.ClearQueue();
    sink.Clear();
    std::memset(g_SystemBlock2, 0, 8);
    std::memset(g_SystemBlock8, 0, 8);
    QueueRead(2);
    QueueRead(8);
    const auto at = glued.begin() + static_cast<std::ptrdiff_t>(cut);
    int ended = Feed({glued.begin(), at});
    ended += Feed({at, glued.end()});
    // The next exchange starts with what was kept.
    ended += channel.ReceiveKept();
    EXPECT_EQ(ended, 2) << cut;
    EXPECT_EQ(channel.GetQueueCount(), 0) << cut;
    EXPECT_EQ(g_SystemBlock2[7], 8) << cut;
    EXPECT_EQ(g_SystemBlock8[7], 16) << cut;
    EXPECT_EQ(sink.Count(UM_SYSTEM_DATA), 1) << cut;
    EXPECT_FALSE(channel.HasKeptBytes()) << cut;
  }
  // In USB reports, behind a whole output block: the report that ends one
  // frame starts the next.
  channel.ClearQueue();
  std::vector<uint8_t> block(296);
  for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<uint8_t>(i + 1);
  channel.Enqueue(BuildReadRequest(0, 4, 10, false));
  QueueRead(2);
  std::vector<uint8_t> stream = Reply(frame::kData, 0, 4, 10, 0x77, block);
  stream.insert(stream.end(), first.begin(), first.end());
  std::memset(g_SystemBlock2, 0, 8);
  int ended = 0;
  for (size_t at = 0; at < stream.size(); at += 64) {
    uint8_t report[65] = {};
    std::memcpy(report + 1, stream.data() + at, std::min<size_t>(64, stream.size() - at));
    ended += channel.OnHidReport(report, 65);
  }
  EXPECT_EQ(ended + channel.ReceiveKept(), 2);
  EXPECT_EQ(0, std::memcmp(BlockBase(0, 4, 10), block.data(), 296));
  EXPECT_EQ(g_SystemBlock2[7], 8);
}

// A reply sent twice: the copy is kept past the exchange it ended and then
// dropped, since it fits no later read; the later reply is still taken.
TEST_F(KTVCommandTest, DuplicateReplyRetiresNothingLater) {
  QueueRead(2);
  QueueRead(8);
  const auto reply = SystemData(2, {1, 2, 3, 4, 5, 6, 7, 8});
  std::vector<uint8_t> twice = reply;
  twice.insert(twice.end(), reply.begin(), reply.end());
  EXPECT_EQ(Feed(twice), 1);
  EXPECT_EQ(channel.GetQueueCount(), 1);
  EXPECT_EQ(channel.ReceiveKept(), 0);
  EXPECT_EQ(channel.GetQueueCount(), 1);
  EXPECT_EQ(Feed(SystemData(8, std::vector<uint8_t>(8, 7))), 1);
  EXPECT_EQ(channel.GetQueueCount(), 0);
  EXPECT_EQ(g_SystemBlock8[0], 7);
}

// A frame whose length byte was damaged must not swallow the good frame that
// follows it.
TEST_F(KTVCommandTest, DamagedLengthDoesNotSwallowTheNextFrame) {
  QueueRead(2);
  auto bad = SystemData(5, std::vector<uint8_t>(8, 1));
  bad[13] = 40;  // declares 40 payload bytes
  const auto good = SystemData(2, {1, 2, 3, 4, 5, 6, 7, 8});
  std::vector<uint8_t> stream = bad;
  stream.insert(stream.end(), good.begin(), good.end());
  stream.insert(stream.end(), 40, 0);  // whatever follows on the line
  EXPECT_EQ(Feed(stream) + channel.ReceiveKept(), 1);
  EXPECT_EQ(channel.GetQueueCount(), 0);
  EXPECT_EQ(g_SystemBlock2[7], 8);
}

// A frame cut short inside its header runs into the next frame, whose bytes
// then read as a length beyond the buffer: that frame is still found.
TEST_F(KTVCommandTest, FrameCutShortDoesNotSwallowTheNextFrame) {
  QueueRead(2);
  const auto good = SystemData(2, {1, 2, 3, 4, 5, 6, 7, 8});
  std::vector<uint8_t> stream = {0x82, 0x82, 0x82, 0xEE, frame::kData, 1};
  stream.insert(stream.end(), good.begin(), good.end());
  EXPECT_EQ(Feed(stream) + channel.ReceiveKept(), 1);
  EXPECT_EQ(channel.GetQueueCount(), 0);
  EXPECT_EQ(g_SystemBlock2[7], 8);
}

}  // namespace
