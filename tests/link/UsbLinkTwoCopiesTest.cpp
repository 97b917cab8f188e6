// Two USB links on one bus and one settings folder, as two copies of the
// program on one device: the second never gets a device the first has open,
// fails without touching the first's handle or claim, and gets the device
// once the first has let it go.
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "FakeHidBackend.h"
#include "engine/FrameCodec.h"
#include "engine/FrameParser.h"
#include "link/DeviceClaim.h"
#include "link/LinkFlags.h"
#include "link/UsbLink.h"
#include "platform/SettingsStore.h"

using fakedev::FakeHidBackend;

namespace {

class UsbLinkTwoCopiesTest : public testing::Test {
 protected:
  void SetUp() override {
    root_ = testing::TempDir() + "/usb2-" + std::to_string(::getpid()) + "-" +
            testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(root_);
    DeviceClaim::SetStore(std::make_shared<SettingsStore>(root_));
    backend_ = std::make_shared<FakeHidBackend>();
    first_.SetBackend(backend_);
    second_.SetBackend(backend_);
  }
  void TearDown() override {
    first_.Close();
    second_.Close();
    backend_.reset();
    DeviceClaim::SetStore(nullptr);
    g_HidPath.clear();
    g_HidPaths.clear();
    g_FreeHidPaths.clear();
    std::filesystem::remove_all(root_);
  }

  std::string root_;
  std::shared_ptr<FakeHidBackend> backend_;
  CUsbLink first_;
  CUsbLink second_;
};

// One read of output block `channel` through `link`: true when the whole
// 296-byte data reply came back.
bool ReadsABlock(CUsbLink& link, int channel) {
  fakedev::Frame request;
  request.kind = fakedev::kKindRead;
  request.type = 4;
  request.command = static_cast<uint8_t>(channel);
  request.payload.assign(8, 0);
  const auto bytes = fakedev::EncodeFrame(request);
  uint8_t report[65] = {};
  std::copy(bytes.begin(), bytes.end(), report + 1);
  if (bytes.size() > 64 || !link.WriteReport(report)) return false;
  fakedev::FrameParser parser;
  for (int i = 0; i < 8; ++i) {
    uint8_t in[65];
    if (link.ReadReport(in, 1000) <= 0) return false;
    for (const auto& f : parser.Feed(in + 1, 64).frames)
      if (f.kind == fakedev::kKindData) return f.payload.size() == 296;
  }
  return false;
}

}  // namespace

TEST_F(UsbLinkTwoCopiesTest, TheSecondFailsCleanlyAndTheFirstKeepsItsDeviceAndClaim) {
  const std::string path = backend_->Plug(nullptr);
  ASSERT_EQ(first_.Open(path), 1);

  // The claim says this process, so the second link gets as far as the
  // device, which does not open twice.
  EXPECT_EQ(second_.Open(path), 0);
  EXPECT_FALSE(second_.IsOpen());
  uint8_t report[65] = {};
  EXPECT_FALSE(second_.WriteReport(report));
  EXPECT_EQ(second_.ReadReport(report, 10), -1);

  // The failed attempt left the first link's claim in place: no other copy
  // may take the device from under it.
  EXPECT_EQ(DeviceClaim::Claimant(path), ::getpid());
  EXPECT_EQ(DeviceClaim::IsDeviceFree(path), 0);
  EXPECT_TRUE(first_.IsOpen());
  EXPECT_TRUE(ReadsABlock(first_, 3));

  // Once the first has closed and released it, the second gets it.
  first_.Close();
  DeviceClaim::ReleaseDevice(path);
  ASSERT_EQ(second_.Open(path), 1);
  EXPECT_TRUE(ReadsABlock(second_, 0));
}

TEST_F(UsbLinkTwoCopiesTest, AFailedOpenDropsOnlyAClaimItMadeItself) {
  // Nothing else holds it: the attempt leaves no claim behind.
  EXPECT_EQ(second_.Open("/dev/fake-missing"), 0);
  EXPECT_EQ(DeviceClaim::IsDeviceFree("/dev/fake-missing"), 1);
  // Held by this process already (the first link, closed for a reopen):
  // the claim outlives the failed attempt.
  ASSERT_EQ(DeviceClaim::ClaimDevice("/dev/fake-missing"), 1);
  EXPECT_EQ(second_.Open("/dev/fake-missing"), 0);
  EXPECT_EQ(DeviceClaim::Claimant("/dev/fake-missing"), ::getpid());
}

TEST_F(UsbLinkTwoCopiesTest, WithTwoDevicesTheSecondChoosesTheOtherOne) {
  const std::string a = backend_->Plug(nullptr);
  const std::string b = backend_->Plug(nullptr);
  g_HidPath.clear();
  ASSERT_EQ(first_.ChooseFreeDevice(), 1);
  ASSERT_EQ(g_HidPath, a);
  ASSERT_EQ(first_.Open(a), 1);
  // The second copy's view of the same settings: a is taken.
  g_HidPath.clear();
  ASSERT_EQ(second_.ChooseFreeDevice(), 1);
  EXPECT_EQ(g_HidPath, b);
  EXPECT_EQ(second_.CollectFreeDevices(), 1);
  EXPECT_EQ(g_FreeHidPaths, std::vector<std::string>{b});
  ASSERT_EQ(second_.Open(b), 1);
  EXPECT_TRUE(ReadsABlock(first_, 1));
  EXPECT_TRUE(ReadsABlock(second_, 2));
}

TEST_F(UsbLinkTwoCopiesTest, OpensRacingForOneDeviceLeaveOneWinner) {
  const std::string path = backend_->Plug(nullptr);
  for (int round = 0; round < 50; ++round) {
    SCOPED_TRACE(round);
    std::atomic<int> go{0};
    int won[2] = {0, 0};
    CUsbLink* links[2] = {&first_, &second_};
    std::thread racers[2];
    for (int i = 0; i < 2; ++i) {
      racers[i] = std::thread([&, i] {
        ++go;
        while (go.load() < 2) std::this_thread::yield();
        won[i] = links[i]->Open(path);
      });
    }
    for (auto& t : racers) t.join();
    ASSERT_EQ(won[0] + won[1], 1);
    CUsbLink& winner = won[0] ? first_ : second_;
    EXPECT_TRUE(winner.IsOpen());
    // (Which of the two wrote the claim is not told here: within one
    // process a claim names the process, not the link.)
    EXPECT_TRUE(ReadsABlock(winner, round % 12));
    winner.Close();
    DeviceClaim::ReleaseDevice(path);
  }
}
