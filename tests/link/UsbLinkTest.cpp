#include "link/UsbLink.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

#include "FakeHidBackend.h"
#include "engine/FrameCodec.h"
#include "engine/FrameParser.h"
#include "link/DeviceClaim.h"
#include "link/LinkFlags.h"
#include "platform/SettingsStore.h"

using namespace std::chrono;
using fakedev::FakeHidBackend;

namespace {

class UsbLinkTest : public testing::Test {
 protected:
  void SetUp() override {
    root_ = testing::TempDir() + "/usb-" + std::to_string(::getpid()) + "-" +
            testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(root_);
    DeviceClaim::SetStore(std::make_shared<SettingsStore>(root_));
    backend_ = std::make_shared<FakeHidBackend>();
    UsbLink().SetBackend(backend_);
  }
  void TearDown() override {
    ResetUsbLink();
    backend_.reset();
    DeviceClaim::SetStore(nullptr);
    std::filesystem::remove_all(root_);
  }
  // A claim held by another running process (the one that started us).
  void ClaimElsewhere(const std::string& path) {
    DeviceClaim::Store().Set(DeviceClaim::kClaimKey, path, std::to_string(::getppid()));
  }

  std::string root_;
  std::shared_ptr<FakeHidBackend> backend_;
};

// A request frame as the device's own codec writes it, in one 65-byte report.
std::vector<std::vector<uint8_t>> Reports(const fakedev::Frame& f) {
  auto bytes = fakedev::EncodeFrame(f);
  std::vector<std::vector<uint8_t>> out;
  for (size_t at = 0; at < bytes.size(); at += 64) {
    std::vector<uint8_t> r(65, 0);
    std::copy(bytes.begin() + at, bytes.begin() + std::min(bytes.size(), at + 64), r.begin() + 1);
    out.push_back(r);
  }
  return out;
}

fakedev::Frame ReadOutputBlock(int channel) {
  fakedev::Frame f;
  f.kind = fakedev::kKindRead;
  f.type = 4;
  f.command = static_cast<uint8_t>(channel);
  f.payload.assign(8, 0);
  return f;
}

// Sends the frame and collects the reply frames from whole input reports.
std::vector<fakedev::Frame> Exchange(const fakedev::Frame& request, int reports) {
  for (auto& r : Reports(request)) EXPECT_TRUE(UsbLink().WriteReport(r.data()));
  fakedev::FrameParser parser;
  std::vector<fakedev::Frame> frames;
  for (int i = 0; i < reports; ++i) {
    uint8_t in[65];
    int n = UsbLink().ReadReport(in, 1000);
    EXPECT_EQ(n, 64);
    if (n <= 0) break;
    EXPECT_EQ(in[0], 0);  // the report id the command channel expects
    auto got = parser.Feed(in + 1, 64);
    frames.insert(frames.end(), got.frames.begin(), got.frames.end());
  }
  return frames;
}

}  // namespace

TEST_F(UsbLinkTest, ListsOnlyDevicesOfTheRightIdentity) {
  auto good = backend_->Plug(nullptr);
  backend_->Plug(nullptr, {"/dev/fake-old", 0x0483, 0x5750, 0x0100});
  backend_->Plug(nullptr, {"/dev/fake-mouse", 0x046D, 0xC077, 0x0200});
  auto second = backend_->Plug(nullptr);
  EXPECT_EQ(UsbLink().EnumerateHidDevices(), 1);
  EXPECT_EQ(g_HidPaths, (std::vector<std::string>{good, second}));
}

TEST_F(UsbLinkTest, NoDeviceDropsStaleClaimsAndTheLinkFlag) {
  DeviceClaim::Store().Set(DeviceClaim::kClaimKey, "/dev/gone", "999999999");
  ClaimElsewhere("/dev/elsewhere");
  g_LinkUp = 1;
  EXPECT_EQ(UsbLink().EnumerateHidDevices(), 0);
  EXPECT_EQ(g_LinkUp.load(), 0);
  auto values = DeviceClaim::Store().List(DeviceClaim::kClaimKey);
  ASSERT_TRUE(values);
  EXPECT_EQ(values->count("/dev/gone"), 0u);
  EXPECT_EQ(values->count("/dev/elsewhere"), 1u);
}

TEST_F(UsbLinkTest, ChoosesTheRememberedDeviceWithoutListing) {
  auto a = backend_->Plug(nullptr);
  auto b = backend_->Plug(nullptr);
  g_HidPath = b;
  EXPECT_EQ(UsbLink().ChooseFreeDevice(), 1);
  EXPECT_EQ(g_HidPath, b);
  EXPECT_TRUE(g_HidPaths.empty());  // no listing was needed
  (void)a;
}

TEST_F(UsbLinkTest, SkipsDevicesOtherCopiesClaimed) {
  auto a = backend_->Plug(nullptr);
  auto b = backend_->Plug(nullptr);
  ClaimElsewhere(a);
  g_HidPath = a;  // remembered, but taken meanwhile
  EXPECT_EQ(UsbLink().ChooseFreeDevice(), 1);
  EXPECT_EQ(g_HidPath, b);
  EXPECT_EQ(UsbLink().CollectFreeDevices(), 1);
  EXPECT_EQ(g_FreeHidPaths, std::vector<std::string>{b});
  ClaimElsewhere(b);
  EXPECT_EQ(UsbLink().ChooseFreeDevice(), 0);
  EXPECT_TRUE(g_HidPath.empty());
}

TEST_F(UsbLinkTest, OpenClaimsAndIsExclusive) {
  auto path = backend_->Plug(nullptr);
  ASSERT_EQ(UsbLink().Open(path), 1);
  EXPECT_TRUE(UsbLink().IsOpen());
  EXPECT_EQ(UsbLink().OpenPath(), path);
  EXPECT_EQ(DeviceClaim::Claimant(path), ::getpid());
  EXPECT_EQ(backend_->Open(path), nullptr);  // nobody else gets it
  UsbLink().Close();
  EXPECT_FALSE(UsbLink().IsOpen());
  EXPECT_EQ(DeviceClaim::Claimant(path), ::getpid());  // the close steps release it
  DeviceClaim::ReleaseDevice(path);
  EXPECT_EQ(DeviceClaim::IsDeviceFree(path), 1);
}

TEST_F(UsbLinkTest, OpenFailsCleanly) {
  auto taken = backend_->Plug(nullptr);
  ClaimElsewhere(taken);
  EXPECT_EQ(UsbLink().Open(taken), 0);
  EXPECT_FALSE(UsbLink().IsOpen());
  // A path that does not open leaves no claim behind.
  EXPECT_EQ(UsbLink().Open("/dev/fake-missing"), 0);
  EXPECT_EQ(DeviceClaim::IsDeviceFree("/dev/fake-missing"), 1);
  EXPECT_EQ(UsbLink().Open(""), 0);
  uint8_t report[65] = {};
  EXPECT_FALSE(UsbLink().WriteReport(report));
  EXPECT_EQ(UsbLink().ReadReport(report, 10), -1);
}

TEST_F(UsbLinkTest, ReportsCarryFramesBothWays) {
  auto device = std::make_shared<fakedev::FakeDevice>();
  auto path = backend_->Plug(device);
  ASSERT_EQ(UsbLink().Open(path), 1);
  // A 312-byte output block comes back as five reports.
  for (bool withId : {false, true}) {
    backend_->SetReportIdPrefix(withId);
    auto frames = Exchange(ReadOutputBlock(3), 5);
    ASSERT_EQ(frames.size(), 1u) << "report id in front: " << withId;
    EXPECT_EQ(frames[0].kind, fakedev::kKindData);
    EXPECT_EQ(frames[0].payload.size(), 296u);
  }
  uint8_t in[65];
  EXPECT_EQ(UsbLink().ReadReport(in, 20), 0);  // nothing more: a time-out
  EXPECT_EQ(device->ReceivedCount(), 2u);
}

TEST_F(UsbLinkTest, CloseWakesABlockedRead) {
  auto path = backend_->Plug(nullptr);
  ASSERT_EQ(UsbLink().Open(path), 1);
  int got = 99;
  auto t0 = steady_clock::now();
  std::thread reader([&] {
    uint8_t in[65];
    got = UsbLink().ReadReport(in, 5000);
  });
  std::this_thread::sleep_for(milliseconds(30));
  UsbLink().Close();
  reader.join();
  EXPECT_LE(got, 0);
  EXPECT_LT(steady_clock::now() - t0, milliseconds(2000));
  EXPECT_FALSE(backend_->IsOpen(path));
}

TEST_F(UsbLinkTest, RemovingAnotherDeviceKeepsTheLink) {
  auto used = backend_->Plug(nullptr);
  auto other = backend_->Plug(nullptr);
  ASSERT_EQ(UsbLink().Open(used), 1);
  backend_->Unplug(other);
  EXPECT_EQ(UsbLink().EnumerateHidDevices(), 1);
  EXPECT_TRUE(UsbLink().IsOpen());
  EXPECT_EQ(Exchange(ReadOutputBlock(0), 5).size(), 1u);
}

TEST_F(UsbLinkTest, RemovedDeviceFailsItsHandle) {
  auto path = backend_->Plug(nullptr);
  ASSERT_EQ(UsbLink().Open(path), 1);
  backend_->Unplug(path);
  uint8_t report[65] = {};
  EXPECT_FALSE(UsbLink().WriteReport(report));
  EXPECT_EQ(UsbLink().ReadReport(report, 100), -1);
}

TEST_F(UsbLinkTest, AConnectionDroppedMidFrameFailsAfterItsBytes) {
  auto device = std::make_shared<fakedev::FakeDevice>();
  auto path = backend_->Plug(device);
  ASSERT_EQ(UsbLink().Open(path), 1);
  device->SetFault(fakedev::Fault::DropMidFrame, 1);
  for (auto& r : Reports(ReadOutputBlock(0))) UsbLink().WriteReport(r.data());
  uint8_t in[65];
  int good = 0;
  int n = 0;
  while ((n = UsbLink().ReadReport(in, 500)) > 0) ++good;
  EXPECT_EQ(n, -1);
  EXPECT_EQ(good, 3);  // half of 312 bytes, in 64-byte reports
}

TEST_F(UsbLinkTest, NoticesOfArrivalAndRemoval) {
  std::mutex m;
  std::condition_variable cv;
  std::vector<HidNotice> heard;
  auto watch = UsbLink().Watch([&](const HidNotice& n) {
    std::lock_guard lock(m);
    heard.push_back(n);
    cv.notify_all();
  });
  auto path = backend_->Plug(nullptr);
  backend_->Plug(nullptr, {"/dev/fake-old", 0x0483, 0x5750, 0x0100});
  backend_->Unplug(path);
  {
    std::unique_lock lock(m);
    ASSERT_TRUE(cv.wait_for(lock, seconds(5), [&] { return heard.size() >= 3; }));
  }
  watch.reset();
  EXPECT_EQ(heard[0].kind, HidNotice::Kind::kArrival);
  EXPECT_TRUE(CUsbLink::Matches(heard[0].device));
  EXPECT_FALSE(CUsbLink::Matches(heard[1].device));
  EXPECT_EQ(heard[2].kind, HidNotice::Kind::kRemoval);
  EXPECT_EQ(heard[2].device.path, path);
  // Nothing arrives once the watch is gone.
  backend_->Plug(nullptr);
  std::this_thread::sleep_for(milliseconds(30));
  std::lock_guard lock(m);
  EXPECT_EQ(heard.size(), 3u);
}

// A notice handler looks the arriving device up, as the connection code
// does, while other devices come and go and a second watch ends: every
// notice still arrives once, and nothing waits on anything for ever.
TEST_F(UsbLinkTest, AWatcherMayAskTheBackendWhileDevicesComeAndGo) {
  std::mutex m;
  std::condition_variable cv;
  int heard = 0;
  auto watch = UsbLink().Watch([&](const HidNotice& n) {
    if (n.kind == HidNotice::Kind::kArrival) (void)UsbLink().Backend().Find(n.device.path);
    std::lock_guard lock(m);
    ++heard;
    cv.notify_all();
  });
  constexpr int kDevices = 20;
  std::thread churn([&] {
    for (int i = 0; i < kDevices; ++i) backend_->Unplug(backend_->Plug(nullptr));
  });
  for (int i = 0; i < 5; ++i) {
    auto other = UsbLink().Watch([](const HidNotice&) {});
    std::this_thread::sleep_for(milliseconds(1));
  }
  churn.join();
  std::unique_lock lock(m);
  EXPECT_TRUE(cv.wait_for(lock, seconds(20), [&] { return heard >= 2 * kDevices; }));
  EXPECT_EQ(heard, 2 * kDevices);
}

// The bus keeps its own time: a reply's slot follows the slot of the report
// that asked for it, even when the device takes longer than a slot to
// answer (here its log, which sleeps). Read without waiting once the write
// has returned, the reply is there.
TEST_F(UsbLinkTest, PacedReplyFollowsTheRequestsSlotNotTheWritersReturn) {
  auto device = std::make_shared<fakedev::FakeDevice>();
  device->SetLogSink([](const std::string&) { std::this_thread::sleep_for(milliseconds(40)); });
  auto path = backend_->Plug(device);
  backend_->SetReportPacing(milliseconds(20));
  ASSERT_EQ(UsbLink().Open(path), 1);
  const auto reports = Reports(ReadOutputBlock(0));
  ASSERT_EQ(reports.size(), 1u);
  ASSERT_TRUE(UsbLink().WriteReport(reports[0].data()));
  // Due 20 ms after the request's slot; the write returned 40 ms after it.
  uint8_t in[65];
  EXPECT_EQ(UsbLink().ReadReport(in, 0), 64);
}

TEST_F(UsbLinkTest, PacingHoldsEveryReportToItsSlot) {
  auto path = backend_->Plug(nullptr);
  backend_->SetReportPacing(milliseconds(2));
  ASSERT_EQ(UsbLink().Open(path), 1);
  auto t0 = steady_clock::now();
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Exchange(ReadOutputBlock(i), 5).size(), 1u);
  // Four exchanges of one report out and five in, 2 ms each.
  EXPECT_GE(steady_clock::now() - t0, milliseconds(4 * 6 * 2));
  EXPECT_EQ(backend_->ReportsOut(), 4);
  EXPECT_EQ(backend_->ReportsIn(), 20);
}
