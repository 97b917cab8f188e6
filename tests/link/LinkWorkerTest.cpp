// The link worker's cycle, driven step by step against the fake device.
#include "link/LinkWorker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <mutex>
#include <utility>

#include "FakeHidBackend.h"
#include "LinkTestSupport.h"
#include "engine/DeviceServer.h"
#include "link/Net_Socket.h"
#include "link/UsbLink.h"
#include "model/FrameBuilder.h"
#include "platform/Trace.h"

using namespace linktest;
using fakedev::Fault;

namespace {

class LinkWorkerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseShortLimits(10);
    backend = std::make_shared<fakedev::FakeHidBackend>();
    usb.SetBackend(backend);
    device = std::make_shared<fakedev::FakeDevice>();
    path = backend->Plug(device);
    ASSERT_EQ(usb.Open(path), 1);
    g_LinkState = 1;
    g_LinkUp = 1;
    channel.SetOwner(&sink);
    worker.SetUsbLink(&usb);
    worker.SetChangePoll([] { return BuildIdlePoll(); });
  }
  void TearDown() override {
    worker.StopLinkWorker(1);
    usb.Close();
  }

  TempClaims claims;
  std::shared_ptr<fakedev::FakeHidBackend> backend;
  std::shared_ptr<fakedev::FakeDevice> device;
  std::string path;
  CUsbLink usb;
  RecordingSink sink;
  CKTVCommand channel;
  CLinkWorker worker{channel, &sink};
};

TEST_F(LinkWorkerTest, EmptyQueueEnqueuesPollThenWritesItNextCycle) {
  EXPECT_EQ(worker.UsbWrite(), 0);
  EXPECT_EQ(channel.GetQueueCount(), 1);
  EXPECT_EQ(device->ReceivedCount(), 0u);
  EXPECT_EQ(worker.UsbWrite(), 1);
  EXPECT_TRUE(device->WaitForReceived(1, 1000));
  EXPECT_EQ(worker.UsbRead(), 1);
  EXPECT_EQ(channel.GetQueueCount(), 0);
  EXPECT_EQ(sink.Count(UM_STATUS_POLL), 1);
}

// Fetching a changed group for an empty queue starts a new exchange: the
// status of the last one is wiped.
TEST_F(LinkWorkerTest, FetchingAChangedGroupClearsTheFlagTable) {
  g_XferStatus[1] = 1;
  g_XferStatus[5] = 1;
  g_XferStatus[10] = 1;
  EXPECT_EQ(worker.UsbWrite(), 0);
  EXPECT_EQ(channel.GetQueueCount(), 1);
  for (int i = 0; i < kXferStatusSize; ++i) EXPECT_EQ(g_XferStatus[i], 0) << i;
}

// The defaults are the link's real time limits; the scaled-down set keeps
// their proportions and never turns a limit into "no wait".
TEST(LinkTimingTest, DefaultsAndScaling) {
  ResetLinkTiming();
  const LinkTiming& t = g_LinkTiming;
  const std::pair<int, int> defaults[] = {
      {t.workerWaitMs, 5000},       {t.cyclePauseMs, 5},          {t.notConnectedSleepMs, 50},
      {t.usbWriteWaitMs, 20},       {t.usbReadWaitMs, 2000},      {t.usbLongReadWaitMs, 50000},
      {t.usbExchangeLimitMs, 3000}, {t.usbLongExchangeLimitMs, 50000},
      {t.usbFailSleepMs, 10},       {t.netSendTimeoutMs, 1000},   {t.netReceiveTimeoutMs, 1000},
      {t.netReconnectSleepMs, 2000}, {t.netExchangeLimitMs, 4000},
      {t.netNoticeFirstSleepMs, 30000}, {t.netNoticeSecondSleepMs, 4000},
      {t.disconnectPauseMs, 500},   {t.reopenNetworkPauseMs, 500}, {t.pingPeriodMs, 500},
      {t.pingCheckSleepMs, 1000},   {t.pingTimeoutMs, 3000},      {t.afterFirmwareSleepMs, 5000},
      {t.pingStopPollMs, 50}};
  for (size_t i = 0; i < std::size(defaults); ++i)
    EXPECT_EQ(defaults[i].first, defaults[i].second) << "entry " << i;
  ScaleLinkTiming(100);
  EXPECT_EQ(t.workerWaitMs, 50);
  EXPECT_EQ(t.usbReadWaitMs, 20);
  EXPECT_EQ(t.cyclePauseMs, 1);
  EXPECT_EQ(t.usbWriteWaitMs, 1);
  ResetLinkTiming();
  EXPECT_EQ(t.usbReadWaitMs, 2000);
}

TEST_F(LinkWorkerTest, SilentDeviceEndsExchangeWithTransferError) {
  device->SetFault(Fault::NoAnswer, -1);
  channel.Enqueue(BuildReadCommand(2, 0));
  ASSERT_EQ(worker.UsbWrite(), 1);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(worker.UsbRead(), 1);
  EXPECT_GE(std::chrono::steady_clock::now() - start,
            std::chrono::milliseconds(g_LinkTiming.usbReadWaitMs));
  EXPECT_EQ(sink.Count(UM_TRANSFER_ERROR), 1);
  EXPECT_EQ(channel.GetQueueCount(), 1);
}

TEST_F(LinkWorkerTest, RepeatRequestResendsHeadUpToThreeTimes) {
  device->SetFault(Fault::Repeat, -1);
  channel.Enqueue(BuildReadCommand(2, 0));
  for (int i = 0; i < CLinkWorker::kMaxRepeats; ++i) {
    ASSERT_EQ(worker.UsbWrite(), 1) << i;  // written again from its start
    EXPECT_EQ(worker.UsbRead(), 1) << i;
  }
  ASSERT_EQ(worker.UsbWrite(), 1);
  EXPECT_EQ(worker.UsbRead(), 0);
  EXPECT_EQ(sink.Count(UM_TRANSFER_ERROR), 1);
  EXPECT_EQ(device->ReceivedCount(), 4u);
  EXPECT_EQ(channel.GetQueueCount(), 1);
}

TEST_F(LinkWorkerTest, ProgressNoticeRecordOverUsbAnnouncesAcknowledgement) {
  auto wifi = BuildCommandPacket(65, 0);
  wifi->SetProgressFlag(1);
  channel.Enqueue(std::move(wifi));
  ASSERT_EQ(worker.UsbWrite(), 1);
  EXPECT_EQ(worker.UsbRead(), 1);
  ASSERT_EQ(sink.Count(UM_WIFI_DEFAULT_RESULT), 1);
  EXPECT_EQ(sink.Messages().back().lParam, 1);
}

TEST_F(LinkWorkerTest, ClosedDeviceIsReopenedOrReported) {
  channel.Enqueue(BuildReadCommand(2, 0));
  uint8_t report[65];
  channel.GetHead()->NextChunk(report);
  usb.Close();
  int reopens = 0;
  worker.SetUsbReopen([&] {
    ++reopens;
    return usb.Open(path);
  });
  EXPECT_EQ(worker.UsbWrite(), 0);
  EXPECT_EQ(reopens, 1);
  EXPECT_EQ(channel.GetHead()->GetPosition(), 0);  // rewound
  usb.Close();
  worker.SetUsbReopen([] { return 0; });
  EXPECT_EQ(worker.UsbWrite(), 0);
  EXPECT_EQ(sink.Count(UM_TRANSFER_ERROR), 1);
}

TEST_F(LinkWorkerTest, NeedsFirmwarePausesDataExchanges) {
  worker.StartLinkWorker();
  ASSERT_TRUE(sink.WaitFor(UM_STATUS_POLL, 2));
  g_NeedFirmware = 1;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (worker.Events().IsSet(CLinkWorker::kData) && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_FALSE(worker.Events().IsSet(CLinkWorker::kData));
  const size_t seen = device->ReceivedCount();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(device->ReceivedCount(), seen);
  EXPECT_TRUE(worker.IsAlive());
}

// Idle, a polled frame goes out two pauses after the one before it: the
// pause of the cycle that queues it and of the cycle that sends it, taken in
// one wait. Counted at the device, since an answer that changes nothing
// shown tells the window nothing. Only an upper bound is asserted, which a
// slow machine only helps.
TEST_F(LinkWorkerTest, IdlePollsArePacedByTwoPausesFromFrameToFrame) {
  g_LinkTiming.cyclePauseMs = 20;
  worker.StartLinkWorker();
  ASSERT_TRUE(device->WaitForReceived(1, 5000));
  const size_t before = device->ReceivedCount();
  const auto start = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  const size_t polls = device->ReceivedCount() - before;
  const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::steady_clock::now() - start)
                           .count();
  // Two pauses of 20 ms per poll; one more for the frame under way.
  EXPECT_LE(polls, static_cast<size_t>(elapsed / 40 + 1)) << "in " << elapsed << " ms";
  EXPECT_GE(polls, 1u);
}

// A command queued while an idle poll waits out its pause ends the wait: it
// goes out as soon as the poll's reply is read, not a whole pause later.
TEST_F(LinkWorkerTest, ACommandQueuedDuringAnIdlePollsPauseGoesOutAtOnce) {
  g_LinkTiming.cyclePauseMs = 30000;  // the poll's wait: a minute
  worker.StartLinkWorker();
  ASSERT_TRUE(device->WaitForReceived(1, 5000));
  const auto start = std::chrono::steady_clock::now();
  channel.Enqueue(BuildReadCommand(2, 0));
  ASSERT_TRUE(device->WaitForReceived(2, 20000));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}

// The same for the pause after an exchange that left the queue empty: a
// command queued then (the image read the view queues once it has the
// device's version) goes out at once.
TEST_F(LinkWorkerTest, ACommandQueuedAfterAnExchangeEmptiedTheQueueGoesOutAtOnce) {
  g_LinkTiming.cyclePauseMs = 30000;
  worker.SetChangePoll([]() -> std::unique_ptr<CSendData> { return nullptr; });
  worker.StartLinkWorker();
  channel.Enqueue(BuildReadCommand(1, 0));
  ASSERT_TRUE(device->WaitForReceived(1, 20000));
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (worker.ExchangeCount() < 1 && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_EQ(worker.ExchangeCount(), 1);
  const auto start = std::chrono::steady_clock::now();
  channel.Enqueue(BuildReadCommand(2, 0));
  ASSERT_TRUE(device->WaitForReceived(2, 20000));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}

TEST_F(LinkWorkerTest, StopDuringLongWaitIsImmediate) {
  ResetLinkTiming();  // the real 5 s wait
  worker.CreateLinkWorker();
  worker.ResumeLinkWorker();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(worker.StopLinkWorker(1), 1);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
  EXPECT_FALSE(worker.IsAlive());
  EXPECT_EQ(g_LinkUp, 0);
  EXPECT_FALSE(worker.IsConnected());
}

TEST_F(LinkWorkerTest, SuspendedWorkerWaitsForStop) {
  worker.CreateLinkWorker();
  worker.Events().Set(CLinkWorker::kSuspend);
  worker.ResumeLinkWorker();
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (worker.IsResumed() && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_FALSE(worker.IsResumed());
  EXPECT_EQ(worker.StopLinkWorker(1), 1);
  EXPECT_FALSE(worker.IsAlive());
}

// An image read not applied by its deadline is reported once, however many
// cycles follow; a cleared deadline reports nothing.
TEST_F(LinkWorkerTest, OverdueImageReadIsReportedOnce) {
  const auto overdue = [&] {
    const auto m = sink.Messages();
    return std::count_if(m.begin(), m.end(), [](const RecordingSink::Message& x) {
      return x.message == UM_TRANSFER_ERROR && x.lParam == CLinkWorker::kSyncOverdue;
    });
  };
  worker.SetSyncDeadline(60000);
  worker.ClearSyncDeadline();
  worker.StartLinkWorker();
  ASSERT_TRUE(device->WaitForReceived(3, 5000));
  EXPECT_EQ(overdue(), 0);
  worker.SetSyncDeadline(0);
  ASSERT_TRUE(sink.WaitFor(UM_TRANSFER_ERROR));
  EXPECT_FALSE(worker.HasSyncDeadline());
  const size_t seen = device->ReceivedCount();
  ASSERT_TRUE(device->WaitForReceived(seen + 3, 5000));
  EXPECT_EQ(overdue(), 1);
}

// With the link area on, every exchange is one trace line; with it off,
// nothing is written at all.
TEST_F(LinkWorkerTest, OneTraceLinePerExchangeOnlyWhenAskedFor) {
  std::mutex mutex;
  std::vector<std::string> lines;
  Trace::SetSink([&](const std::string& line) {
    std::lock_guard<std::mutex> lock(mutex);
    lines.push_back(line);
  });
  const auto exchanges = [&] {
    std::lock_guard<std::mutex> lock(mutex);
    return std::count_if(lines.begin(), lines.end(),
                         [](const std::string& l) { return l.rfind("link: exchange usb: ", 0) == 0; });
  };
  Trace::SetAreas("model,link");
  channel.Enqueue(BuildReadCommand(2, 0));
  channel.Enqueue(BuildCommandPacket(5, 0));
  while (device->ReceivedCount() < 4) worker.UsbExchange();
  EXPECT_EQ(exchanges(), 4);
  EXPECT_EQ(lines[0], "link: exchange usb: read 9/2 g0 p0 -> data 9/2 g0 p0 (answered)");
  EXPECT_EQ(lines[1], "link: exchange usb: write 9/5 g0 p0 -> ack 9/5 g0 p0 (answered)");
  Trace::SetAreas("model");
  while (device->ReceivedCount() < 6) worker.UsbExchange();
  EXPECT_EQ(lines.size(), 4u);
  Trace::SetSink(nullptr);
  Trace::ResetAreas();
}

// Over the network the command-65 record is never answered: the worker
// waits, clears the busy flag, announces a refusal and sends it only once.
TEST(LinkWorkerNetworkTest, ProgressNoticeRecordOverNetwork) {
  UseShortLimits(100);
  g_LinkTiming.netNoticeFirstSleepMs = 30;
  g_LinkTiming.netNoticeSecondSleepMs = 10;
  fakedev::FakeDevice device;
  fakedev::DeviceServer server(device);
  fakedev::ServerOptions options;
  options.tcpPort = 0;
  ASSERT_TRUE(server.Start(options));
  g_DevicePort = server.TcpPort();
  CNet_Socket net;
  net.SetProbe([](const std::string& ip, uint16_t) { return ip == "127.0.0.1"; });
  net.SetReachable(1);
  ASSERT_EQ(net.Connect(), 1);
  g_LinkState = 2;
  g_NetConnected = 1;
  RecordingSink sink;
  CKTVCommand channel;
  channel.SetOwner(&sink);
  CLinkWorker worker(channel, &sink);
  worker.SetNetLink(&net);
  auto wifi = BuildCommandPacket(65, 0);
  wifi->SetProgressFlag(1);
  channel.Enqueue(std::move(wifi));
  g_TransferBusy = 1;
  EXPECT_EQ(worker.NetworkSend(), 0);
  EXPECT_EQ(g_TransferBusy, 0);
  ASSERT_EQ(sink.Count(UM_WIFI_DEFAULT_RESULT), 1);
  EXPECT_EQ(sink.Messages().back().lParam, 0);
  EXPECT_EQ(channel.GetQueueCount(), 0);
  EXPECT_TRUE(device.WaitForReceived(1, 1000));
  net.Close();
  server.Stop();
}

}  // namespace
