// The serial link against the fake device's pseudo-terminal: the start-up
// read, edits and a bulk transfer at link state 3; the retry schedule with
// its time-outs scaled; bad replies and repeat requests; a hang-up; opens
// that must be refused; exclusivity.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <random>
#include <thread>

#include "FakeDeviceSupport.h"
#include "LinkTestSupport.h"
#include "link/LinkTextIds.h"
#include "link/Net_Socket.h"
#include "link/SerialPort.h"
#include "link/UsbLink.h"
#include "model/DeviceCommands.h"
#include "model/FrameBuilder.h"
#include "model/ImageDefaults.h"
#include "model/KTV_Data.h"
#include "model/KTV_OutData.h"
#include "platform/Trace.h"

using namespace linktest;
using fakedev::Fault;
using Clock = std::chrono::steady_clock;

namespace {

// The serial lines of the link trace, each with the time it was written.
class TraceLog {
 public:
  TraceLog() {
    Trace::SetSink([this](const std::string& line) {
      std::lock_guard<std::mutex> lock(m_mutex);
      if (line.rfind("link: serial: ", 0) == 0) m_lines.push_back({Clock::now(), line.substr(14)});
    });
    Trace::SetAreas("link");
  }
  ~TraceLog() {
    Trace::SetSink(nullptr);
    Trace::ResetAreas();
  }
  struct Line {
    Clock::time_point at;
    std::string text;
  };
  std::vector<Line> Lines() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lines;
  }
  // The step names: "wrote" for any frame written, else the text.
  std::vector<std::string> Steps() const {
    std::vector<std::string> steps;
    for (const auto& l : Lines()) {
      if (l.text.rfind("wrote", 0) == 0)
        steps.push_back("wrote");
      else if (l.text.rfind("open", 0) != 0 && l.text.rfind("thread", 0) != 0 &&
               l.text.rfind("closed", 0) != 0)
        steps.push_back(l.text);
    }
    return steps;
  }

 private:
  mutable std::mutex m_mutex;
  std::vector<Line> m_lines;
};

class SerialLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseShortLimits(10);
    InitParameterImage();
    device = std::make_shared<fakedev::FakeDevice>();
    std::string error;
    server = StartDeviceServer(*device, DeviceLine::kPty, net, error);
    ASSERT_TRUE(server) << error;
    g_LinkState = 3;
  }

  void TearDown() override { CloseEverything(controller, net, usb, server.get()); }

  // The caller's part, as the Link dialog's user would have it: connect,
  // queue the start-up probe, start the worker.
  void Connect() {
    ASSERT_EQ(controller.ConnectSerial(), 1);
    {
      std::lock_guard<std::recursive_mutex> lock(DeviceLock());
      controller.RequestDeviceInfo(0);
    }
    controller.StartLinkWorker();
  }
  bool ConnectAndRead() {
    tree.BindAsDocumentTree();
    controller.SetModelHooks(CLinkController::TreeHooks(tree));
    pump.onMessage = [this](const RecordingSink::Message& m) {
      if (m.message == UM_IMAGE_RECEIVED) {
        std::lock_guard<std::recursive_mutex> lock(DeviceLock());
        tree.LoadFromImage(g_WorkingPreset, static_cast<int>(m.wParam));
      }
    };
    Connect();
    return pump.RunUntilMessage(UM_IMAGE_RECEIVED);
  }

  // One write frame alone in the queue, exchanged by a worker with no
  // change poll, so nothing else reaches the device.
  std::shared_ptr<CSendData> ExchangeOne(std::unique_ptr<CSendData> record) {
    EXPECT_EQ(controller.ConnectSerial(), 1);
    controller.Channel().Enqueue(std::move(record));
    auto head = controller.Channel().GetHead();
    controller.StartLinkWorker();
    return head;
  }
  static std::unique_ptr<CSendData> MasterWrite() {
    return BuildCommandPacket(device::kCmdMaster, 0);
  }
  size_t MasterWritesReceived() const {
    size_t n = 0;
    for (const auto& f : device->Received())
      if (f.kind == 0xA1 && f.type == 9 && f.command == device::kCmdMaster) ++n;
    return n;
  }
  std::vector<intptr_t> TransferErrors() const {
    std::vector<intptr_t> out;
    for (const auto& m : sink.Messages())
      if (m.message == UM_TRANSFER_ERROR) out.push_back(m.lParam);
    return out;
  }
  bool Idle() { return controller.Channel().GetQueueCount() == 0; }

  std::shared_ptr<fakedev::FakeDevice> device;
  std::unique_ptr<fakedev::DeviceServer> server;
  RecordingSink sink;
  CUsbLink usb;
  CNet_Socket net;
  CKTV_Data tree;
  CLinkController controller{sink, usb, net};
  Pump pump{sink, controller};
};

TEST_F(SerialLinkTest, StartupReadEditAndAllPresetsOverThePty) {
  AllowSerialAnswersUnderLoad();
  std::mt19937 rng(5);
  fakedev::DeviceMemory memory = fakedev::DeviceMemory::Defaults();
  for (int p = 0; p <= 6; ++p) {
    uint8_t* preset = memory.PresetBytes(p);
    for (size_t i = fakedev::kInputOffset; i < 5000; ++i) preset[i] = static_cast<uint8_t>(rng());
  }
  device->SetMemory(memory);
  ASSERT_TRUE(ConnectAndRead());
  EXPECT_EQ(g_DeviceSynced, 1);
  const auto m = device->Memory();
  EXPECT_EQ(0, std::memcmp(g_WorkingPreset + fakedev::kInputOffset,
                           m.working.data() + fakedev::kInputOffset, 5000 - fakedev::kInputOffset));
  EXPECT_EQ(0, std::memcmp(g_SystemBlock8, m.system8.data(), 8));
  const auto frames = device->Received();
  ASSERT_GE(frames.size(), 2u);
  EXPECT_EQ(frames[0].command, 0xCC);
  EXPECT_EQ(frames[1].command, 4);

  // An edit goes out as its write frame.
  tree.GetOutData(5)->SetGain(555);
  ASSERT_TRUE(pump.RunUntil([&] {
    const auto mem = device->Memory();
    return image::GetU16(mem.working.data() + fakedev::kOutputOffset + 5 * fakedev::kOutputSize +
                         image::kOutGain) == 555;
  }));

  // Every stored preset arrives whole.
  for (int p = 1; p <= 6; ++p) {
    uint8_t* base = PresetBase(p);
    for (int i = image::kInputOffset; i < image::kPresetSize; ++i)
      base[i] = static_cast<uint8_t>(rng());
    std::snprintf(reinterpret_cast<char*>(base), 16, "Serial %d", p);
  }
  const size_t before = device->ReceivedCount();
  controller.SendAllPresets();
  ASSERT_TRUE(pump.RunUntil([&] { return sink.Count(UM_TRANSFER_DONE) > 0 && Idle(); }));
  EXPECT_GE(device->ReceivedCount() - before, 122u);
  const auto after = device->Memory();
  for (int p = 1; p <= 6; ++p) {
    EXPECT_EQ(0, std::memcmp(after.PresetBytes(p) + image::kInputOffset,
                             PresetBase(p) + image::kInputOffset,
                             image::kPresetSize - image::kInputOffset))
        << p;
    EXPECT_STREQ(reinterpret_cast<const char*>(after.PresetBytes(p)),
                 ("Serial " + std::to_string(p)).c_str());
  }
  EXPECT_TRUE(TransferErrors().empty());
  EXPECT_TRUE(sink.Boxes().empty());
}

// A silent device: a read after one step wait, the frame again (receiver
// reset) after two, a read after three, and the end after four.
TEST_F(SerialLinkTest, SilentDeviceFollowsTheRetrySchedule) {
  struct Case {
    const char* name;
    bool lastRecord;
    bool firmware;
    int stepMs;
  };
  const Case cases[] = {{"ordinary", false, false, g_LinkTiming.serialStepWaitMs},
                        {"last record", true, false, g_LinkTiming.serialLastRecordWaitMs},
                        {"firmware mode", false, true, g_LinkTiming.serialFirmwareWaitMs}};
  const std::vector<std::string> schedule = {
      "wrote",     "time-out 1: read again", "time-out 2: resend",
      "wrote",     "time-out 3: read again", "no answer after 4 waits",
      "error step"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TraceLog log;
    device->ClearReceived();
    device->SetFault(Fault::NoAnswer, -1);
    g_FirmwareMode = c.firmware ? 1 : 0;
    auto record = MasterWrite();
    if (c.lastRecord) record->SetEndMessage(1);
    ExchangeOne(std::move(record));
    ASSERT_TRUE(sink.WaitFor(UM_TRANSFER_ERROR, 1, std::chrono::seconds(20)));
    EXPECT_EQ(TransferErrors(), std::vector<intptr_t>{CSerialPort::kErrorLParam});
    EXPECT_EQ(log.Steps(), schedule);
    const auto lines = log.Lines();
    ASSERT_GE(lines.size(), 6u);
    // Each step came a whole step wait after the one before; the
    // proportions hold, not the exact times (the trace's own clock reading
    // may come a tick early).
    const auto start = std::find_if(lines.begin(), lines.end(), [](const TraceLog::Line& l) {
      return l.text.rfind("wrote", 0) == 0;
    });
    ASSERT_NE(start, lines.end());
    const auto elapsed = [&](const char* step) {
      for (const auto& l : lines)
        if (l.text == step)
          return std::chrono::duration_cast<std::chrono::milliseconds>(l.at - start->at).count();
      return -1L;
    };
    EXPECT_GE(elapsed("time-out 1: read again"), c.stepMs - 1);
    EXPECT_GE(elapsed("time-out 2: resend"), 2 * c.stepMs - 1);
    EXPECT_GE(elapsed("time-out 3: read again"), 3 * c.stepMs - 1);
    EXPECT_GE(elapsed("error step"), 4 * c.stepMs - 1);
    // And not much more: nothing waited twice.
    EXPECT_LT(elapsed("error step"), 4 * c.stepMs + 1000);
    // The resend was written before the error; the device may still be
    // taking it in from the pty.
    ASSERT_TRUE(device->WaitForReceived(2, 5000));
    EXPECT_EQ(MasterWritesReceived(), 2u);

    controller.StopLinkWorker(1);
    controller.CloseActiveTransport();
    sink.Clear();
    controller.Channel().ClearQueue();
    device->ClearFaults();
  }
}

TEST_F(SerialLinkTest, FirmwareStartFrameIsFollowedByItsPause) {
  TraceLog log;
  auto record = MasterWrite();
  record->SetTag(CSerialPort::kFirmwareStartTag);
  ExchangeOne(std::move(record));
  ASSERT_TRUE(pump.RunUntil([&] { return Idle(); }));
  const auto lines = log.Lines();
  const auto wrote = std::find_if(lines.begin(), lines.end(), [](const TraceLog::Line& l) {
    return l.text.rfind("wrote", 0) == 0;
  });
  ASSERT_NE(wrote, lines.end());
  // The reply came at once; it is read only once the pause is over.
  EXPECT_GE(Clock::now() - wrote->at,
            std::chrono::milliseconds(g_LinkTiming.serialFirmwareStartPauseMs));
  EXPECT_EQ(MasterWritesReceived(), 1u);
  EXPECT_TRUE(TransferErrors().empty());
}

// The idle pace over the line is a minute here: the image read the view
// queues once it has the device's version, and a command after it, each go
// out at once rather than behind the pause.
TEST_F(SerialLinkTest, CommandsQueuedWhileTheLineIsIdleGoOutAtOnce) {
  g_LinkTiming.cyclePauseMs = 30000;
  ASSERT_TRUE(ConnectAndRead());
  controller.Channel().Enqueue(MasterWrite());
  EXPECT_TRUE(pump.RunUntil([&] { return MasterWritesReceived() == 1; }));
}

// Idle, each polled frame goes out at least the two cycle pauses after the
// exchange before it; frames queued together go out each the write pause
// and the read pause after the last, the read pause now taken before the
// next write. Only lower bounds, which a busy machine cannot break.
TEST_F(SerialLinkTest, PollsAndQueuedFramesKeepTheirPauses) {
  g_LinkTiming.cyclePauseMs = 40;
  g_LinkTiming.serialWritePauseMs = 10;
  g_LinkTiming.serialReadPauseMs = 30;
  TraceLog log;
  ASSERT_TRUE(ConnectAndRead());
  const size_t read = log.Lines().size();
  auto wrote = [&](size_t from) {
    std::vector<Clock::time_point> at;
    const auto lines = log.Lines();
    for (size_t i = from; i < lines.size(); ++i)
      if (lines[i].text.rfind("wrote", 0) == 0) at.push_back(lines[i].at);
    return at;
  };
  ASSERT_TRUE(pump.RunUntil([&] { return wrote(read).size() >= 4; }));
  const auto polls = wrote(read);
  for (size_t i = 1; i < polls.size(); ++i)
    EXPECT_GE(polls[i] - polls[i - 1], std::chrono::milliseconds(10 + 2 * 40)) << "poll " << i;

  const size_t before = log.Lines().size();
  const size_t received = MasterWritesReceived();
  for (int i = 0; i < 3; ++i) controller.Channel().Enqueue(MasterWrite());
  // The device may have a frame before the port has noted writing it.
  ASSERT_TRUE(pump.RunUntil(
      [&] { return MasterWritesReceived() == received + 3 && wrote(before).size() >= 3; }));
  // An idle poll may have been under way: every frame, polled or queued, is
  // the two pauses after the one before it.
  const auto frames = wrote(before);
  for (size_t i = 1; i < frames.size(); ++i)
    EXPECT_GE(frames[i] - frames[i - 1], std::chrono::milliseconds(10 + 30)) << "frame " << i;
}

TEST_F(SerialLinkTest, BadRepliesAndRepeatRequests) {
  // Every resend here answers a bad reply; none may come from a step wait
  // that ran out before a slow reply arrived.
  AllowSerialAnswersUnderLoad();
  struct Case {
    const char* name;
    Fault fault;
    int count;
    size_t frames;  // times the device received the record
    bool fails;
  };
  const Case cases[] = {{"one bad checksum", Fault::BadChecksum, 1, 2, false},
                        {"always bad", Fault::BadChecksum, -1, 4, true},
                        {"one repeat request", Fault::Repeat, 1, 2, false},
                        {"endless repeat requests", Fault::Repeat, -1, 4, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    device->ClearReceived();
    device->SetFault(c.fault, c.count);
    ExchangeOne(MasterWrite());
    if (c.fails) {
      ASSERT_TRUE(sink.WaitFor(UM_TRANSFER_ERROR, 1, std::chrono::seconds(20)));
      // Nothing more goes out once the exchange was given up.
      ASSERT_TRUE(device->WaitForReceived(c.frames, 2000));
      EXPECT_EQ(TransferErrors(), std::vector<intptr_t>{CSerialPort::kErrorLParam});
    } else {
      ASSERT_TRUE(pump.RunUntil([&] { return Idle(); }));
      EXPECT_TRUE(TransferErrors().empty());
    }
    controller.StopLinkWorker(1);
    EXPECT_EQ(MasterWritesReceived(), c.frames);
    controller.CloseActiveTransport();
    sink.Clear();
    controller.Channel().ClearQueue();
    device->ClearFaults();
  }
}

double ProcessCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

TEST_F(SerialLinkTest, HangUpEndsTheLinkOnceAndNothingWaitsItOut) {
  ResetLinkTiming();  // the real waits
  device->SetFault(Fault::NoAnswer, -1);
  ExchangeOne(MasterWrite());
  ASSERT_TRUE(device->WaitForReceived(1, 5000));
  EXPECT_TRUE(server->PtyExclusive());
  server->Stop();
  ASSERT_TRUE(sink.WaitFor(UM_SERIAL_PORT_ERROR, 1, std::chrono::seconds(5)));
  EXPECT_EQ(TransferErrors(), std::vector<intptr_t>{CSerialPort::kErrorLParam});

  // Given up, the port thread sleeps.
  const double cpu = ProcessCpuMs();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_LT(ProcessCpuMs() - cpu, 100.0);
  EXPECT_EQ(TransferErrors().size(), 1u);

  const auto start = Clock::now();
  controller.StopLinkWorker(1);
  controller.DisconnectSerial();
  EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(400));
  EXPECT_FALSE(controller.SerialPort().IsThreadAlive());
  EXPECT_FALSE(controller.IsConnected());

  // The view tells which call failed on which port.
  pump.DispatchNew();
  ASSERT_EQ(sink.Boxes().size(), 1u);
  EXPECT_NE(sink.Boxes()[0].text.find("read() failed"), std::string::npos) << sink.Boxes()[0].text;
  EXPECT_NE(sink.Boxes()[0].text.find(g_SerialPortName), std::string::npos);
}

// The worker stopped and started again while the port waits for a late
// reply: the port drops that exchange, takes the next one, and the record
// is answered once, with no error.
TEST_F(SerialLinkTest, WorkerRestartMidExchangeTakesTheRecordAgain) {
  // The stop is held against a whole step wait: unscaled, so that a slow
  // machine cannot make a prompt stop look like one that waited it out.
  ResetLinkTiming();
  device->SetLatency(g_LinkTiming.serialStepWaitMs / 2, 1);
  auto head = ExchangeOne(MasterWrite());
  ASSERT_TRUE(device->WaitForReceived(1, 5000));
  const auto start = Clock::now();
  controller.StopLinkWorker(1);
  EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(g_LinkTiming.serialStepWaitMs));
  controller.StartLinkWorker();
  ASSERT_TRUE(pump.RunUntil([&] { return Idle(); }));
  EXPECT_TRUE(TransferErrors().empty());
  EXPECT_GE(MasterWritesReceived(), 1u);
  EXPECT_LE(MasterWritesReceived(), 2u);
}

// A line that never falls silent and never completes a frame: each read
// stops at the read limit and counts as a time-out, so the exchange ends as
// a silent one does.
TEST(SerialPortFlood, EndlessGarbageEndsTheExchange) {
  UseShortLimits(10);
  int master = -1, slave = -1;
  char name[256] = {};
  ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
  fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
  RecordingSink sink;
  CKTVCommand channel;
  CSerialPort port(channel);
  ASSERT_EQ(port.OpenPort(&sink, name, 57600, 'N', 8, 1), 1);
  ASSERT_EQ(port.StartThread(), 1);
  channel.Enqueue(BuildCommandPacket(device::kCmdMaster, 0));
  ASSERT_TRUE(port.BeginExchange(channel.GetHead()));
  std::atomic<bool> stop{false};
  std::thread flood([&] {
    const uint8_t noise[32] = {0x11, 0x82, 0x82, 0x22};
    while (!stop) {
      [[maybe_unused]] ssize_t n = write(master, noise, sizeof noise);
      uint8_t drain[256];
      [[maybe_unused]] ssize_t m = read(master, drain, sizeof drain);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  EXPECT_EQ(port.WaitExchange(20000), CSerialPort::Outcome::kFailed);
  stop = true;
  flood.join();
  EXPECT_EQ(sink.Count(UM_TRANSFER_ERROR), 1);
  EXPECT_EQ(port.WriteCount(), 2);
  port.ClosePort();
  close(master);
  close(slave);
}

// A sink whose transfer-error notice is slow to post, as on a busy machine
// that stops the port thread in the middle of it: the notice is held until
// the test has looked, or at most kHoldMs when nothing is looking.
class SlowNoticeSink : public RecordingSink {
 public:
  static constexpr int kHoldMs = 300;
  void PostViewMessage(unsigned message, uintptr_t wParam, intptr_t lParam,
                       std::vector<uint8_t> data) override {
    if (message == UM_TRANSFER_ERROR) {
      std::unique_lock<std::mutex> lock(m_holdMutex);
      m_looked.wait_for(lock, std::chrono::milliseconds(kHoldMs), [this] { return m_done; });
    }
    RecordingSink::PostViewMessage(message, wParam, lParam, std::move(data));
  }
  void Looked() {
    std::lock_guard<std::mutex> lock(m_holdMutex);
    m_done = true;
    m_looked.notify_all();
  }

 private:
  std::mutex m_holdMutex;
  std::condition_variable m_looked;
  bool m_done = false;
};

// However slowly the port's notices go out, the worker told that the
// exchange failed finds them posted and the refused call noted: the view
// hears of the failure before the worker moves on.
TEST(SerialPortGivingUp, NoticesArePostedBeforeTheFailedOutcome) {
  struct Case {
    const char* name;
    bool hangUp;  // the far end closes; else it stays silent
  };
  for (const Case& c : {Case{"silent device", false}, Case{"hang-up", true}}) {
    SCOPED_TRACE(c.name);
    UseShortLimits(10);
    int master = -1, slave = -1;
    char name[256] = {};
    ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
    close(slave);
    SlowNoticeSink sink;
    CKTVCommand channel;
    CSerialPort port(channel);
    ASSERT_EQ(port.OpenPort(&sink, name, 57600, 'N', 8, 1), 1);
    ASSERT_EQ(port.StartThread(), 1);
    channel.Enqueue(BuildCommandPacket(device::kCmdMaster, 0));
    ASSERT_TRUE(port.BeginExchange(channel.GetHead()));
    // The frame went out; then the line stays silent or goes.
    pollfd written{master, POLLIN, 0};
    ASSERT_EQ(poll(&written, 1, 10000), 1);
    uint8_t first = 0;
    ASSERT_EQ(read(master, &first, 1), 1);
    if (c.hangUp) {
      close(master);
      master = -1;
    }
    EXPECT_EQ(port.WaitExchange(20000), CSerialPort::Outcome::kFailed);
    EXPECT_EQ(sink.Count(UM_TRANSFER_ERROR), 1);
    EXPECT_EQ(sink.Count(UM_SERIAL_PORT_ERROR), c.hangUp ? 1 : 0);
    EXPECT_EQ(port.LastPortError().call.empty(), !c.hangUp);
    sink.Looked();
    port.ClosePort();
    if (master >= 0) close(master);
  }
}

TEST_F(SerialLinkTest, PortIsExclusiveWhileOpen) {
  EXPECT_FALSE(server->PtyExclusive());
  ASSERT_EQ(controller.ConnectSerial(), 1);
  EXPECT_TRUE(server->PtyExclusive());
  // A second copy of the program is refused.
  CKTVCommand other;
  CSerialPort second(other);
  EXPECT_EQ(second.OpenPort(nullptr, g_SerialPortName, 57600, 'N', 8, 1), 0);
  EXPECT_EQ(controller.DisconnectSerial(), 1);
  EXPECT_FALSE(server->PtyExclusive());
  EXPECT_EQ(second.OpenPort(nullptr, g_SerialPortName, 57600, 'N', 8, 1), 1);
}

// Whatever refuses the open, the installer hears of it: one port-error box
// naming the port, the call and the reason.
TEST_F(SerialLinkTest, EveryRefusedOpenShowsThePortError) {
  char file[] = "/tmp/tarvex-serial-refused-XXXXXX";
  const int fd = mkstemp(file);
  ASSERT_GE(fd, 0);
  close(fd);
  char dir[] = "/tmp/tarvex-serial-fifo-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string fifo = std::string(dir) + "/ttyFIFO";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // The fake device's own pty, held by this copy already.
  CKTVCommand other;
  CSerialPort holder(other);
  ASSERT_EQ(holder.OpenPort(nullptr, g_SerialPortName, 57600, 'N', 8, 1), 1);
  const std::string held = g_SerialPortName;
  struct Case {
    std::string port;
    const char* call;
  };
  const Case cases[] = {
      {"NULL", "open()"},          {"/nonexistent/ttyUSB7", "open()"}, {file, "open()"},
      {fifo, "open()"},            {"/dev/null", nullptr},             {held, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.port);
    g_SerialPortName = c.port;
    sink.Clear();
    EXPECT_EQ(controller.ConnectSerial(), 0);
    EXPECT_FALSE(controller.IsConnected());
    ASSERT_EQ(sink.Count(UM_SERIAL_PORT_ERROR), 1);
    EXPECT_TRUE(controller.HandleMessage(UM_SERIAL_PORT_ERROR, 0, 0));
    const auto boxes = sink.Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].ref.id, textid::kSerialPortError);
    ASSERT_EQ(boxes[0].ref.values.size(), 3u);
    if (c.call) {
      EXPECT_EQ(boxes[0].ref.values[0], c.call);
    }
    EXPECT_FALSE(boxes[0].ref.values[1].empty()) << "the reason";
    EXPECT_EQ(boxes[0].ref.values[2], c.port);
  }
  holder.ClosePort();
  std::remove(file);
  std::remove(fifo.c_str());
  rmdir(dir);
}

TEST_F(SerialLinkTest, RefusedOpensChangeNothing) {
  char file[] = "/tmp/tarvex-serial-link-XXXXXX";
  const int fd = mkstemp(file);
  ASSERT_GE(fd, 0);
  close(fd);
  for (const std::string& name : {std::string("NULL"), std::string("/nonexistent/ttyUSB7"),
                                  std::string(file), std::string("/dev/null")}) {
    SCOPED_TRACE(name);
    g_SerialPortName = name;
    EXPECT_EQ(controller.ConnectSerial(), 0);
    EXPECT_EQ(g_LinkState, 3);
    EXPECT_FALSE(controller.IsConnected());
    EXPECT_FALSE(controller.SerialPort().IsThreadAlive());
    EXPECT_FALSE(controller.SerialPort().IsOpen());
  }
  std::remove(file);
}

}  // namespace
