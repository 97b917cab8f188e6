/*
 * Checks DeviceClaim, which records in a SettingsStore key which process holds each device path,
 * so that copies of the program running at the same time each take a different device. Each test
 * gets its own store directory. Most tests use forked children as the other copies: a child
 * claims, reports the result through a pipe, and keeps its claim for as long as it lives. A claim
 * by an ended process reads as free, as does one whose recorded start time differs from its
 * process's. Texts that cannot be parsed also read as free, and DropStaleClaims removes them.
 */
#include "link/DeviceClaim.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/SettingsStore.h"

namespace {

class DeviceClaimTest : public testing::Test {
 protected:
  // The directory name carries the pid and the test name, so parallel runs and separate tests
  // never share claims; anything left from an earlier run is removed first.
  void SetUp() override {
    root_ = testing::TempDir() + "/claims-" + std::to_string(::getpid()) + "-" +
            testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(root_);
    DeviceClaim::SetStore(std::make_shared<SettingsStore>(root_));
    // EnsureClaimKey creates the claims key in the fresh store before any test reads it.
    DeviceClaim::EnsureClaimKey();
  }
  void TearDown() override {
    // The store is detached before its directory is removed.
    DeviceClaim::SetStore(nullptr);
    std::filesystem::remove_all(root_);
  }
  std::string root_;
};

// A child process that holds its claim until told to end.
struct Holder {
  // −1 means no child was started, and End then does nothing.
  pid_t pid = -1;
  int release = -1;  // closing this ends the child
  int result = -1;   // the child writes its claim result here

  // The child ends on its own if the test process goes away, too.
  static Holder Start(const std::vector<std::string>& paths, int startFd = -1) {
    // toChild carries only end-of-file: the child blocks reading it until the parent closes
    // release or exits. fromChild carries the one-byte result.
    int toChild[2], fromChild[2];
    if (::pipe(toChild) != 0 || ::pipe(fromChild) != 0) return {};
    pid_t pid = ::fork();
    if (pid == 0) {
      // Only this child's own pipe ends stay open, so that closing the
      // parent's end of one child's pipe is seen by that child alone.
      for (int fd = 3; fd < 1024; ++fd)
        if (fd != toChild[0] && fd != fromChild[1] && fd != startFd) ::close(fd);
      char c;
      // Children started with the same startFd all block here until every write end of that pipe
      // is closed, so their claims race.
      if (startFd >= 0) (void)!::read(startFd, &c, 1);  // the starting gun
      char claimed = '-';
      // Paths are tried in order; the first free one that can be claimed is reported as its index
      // digit, and '-' means none was.
      for (size_t i = 0; i < paths.size(); ++i) {
        if (DeviceClaim::IsDeviceFree(paths[i]) && DeviceClaim::ClaimDevice(paths[i])) {
          claimed = static_cast<char>('0' + i);
          break;
        }
      }
      (void)!::write(fromChild[1], &claimed, 1);
      (void)!::read(toChild[0], &c, 1);
      ::_exit(0);
    }
    ::close(toChild[0]);
    ::close(fromChild[1]);
    // The parent keeps only the write end toward the child and the read end from it.
    return {pid, toChild[1], fromChild[0]};
  }
  char Result() {
    char c = '?';
    // A closed or failed pipe reads as '?', which no case expects.
    if (::read(result, &c, 1) != 1) c = '?';
    return c;
  }
  void End() {
    if (pid <= 0) return;
    ::close(release);
    ::close(result);
    // Closing release lets the child's read return so the child exits; waitpid then reaps it,
    // leaving its claim as one of an ended process.
    int status = 0;
    ::waitpid(pid, &status, 0);
    pid = -1;
  }
};

}  // namespace

TEST_F(DeviceClaimTest, ClaimAndReleaseByThisCopy) {
  const std::string path = "/dev/hidraw0";
  // IsDeviceFree and ClaimDevice return 1 or 0.
  EXPECT_EQ(DeviceClaim::IsDeviceFree(path), 1);
  EXPECT_EQ(DeviceClaim::ClaimDevice(path), 1);
  EXPECT_EQ(DeviceClaim::Claimant(path), ::getpid());
  // A device this copy claimed itself counts as claimed, and claiming it
  // again is harmless.
  EXPECT_EQ(DeviceClaim::IsDeviceFree(path), 0);
  EXPECT_EQ(DeviceClaim::ClaimDevice(path), 1);
  EXPECT_EQ(DeviceClaim::ReleaseDevice(path), 1);
  EXPECT_EQ(DeviceClaim::IsDeviceFree(path), 1);
}

TEST_F(DeviceClaimTest, TwoCopiesTakeTwoDifferentDevices) {
  Holder first = Holder::Start({"/dev/hidraw0", "/dev/hidraw1"});
  ASSERT_EQ(first.Result(), '0');
  // This child starts only after the first has reported, so it must skip hidraw0 and take hidraw1.
  Holder second = Holder::Start({"/dev/hidraw0", "/dev/hidraw1"});
  EXPECT_EQ(second.Result(), '1');
  EXPECT_EQ(DeviceClaim::IsDeviceFree("/dev/hidraw0"), 0);
  EXPECT_EQ(DeviceClaim::IsDeviceFree("/dev/hidraw1"), 0);
  // This copy may not release a live copy's claim.
  DeviceClaim::ReleaseDevice("/dev/hidraw0");
  EXPECT_EQ(DeviceClaim::IsDeviceFree("/dev/hidraw0"), 0);
  first.End();
  second.End();
  // Both children have exited and been reaped, so their claims read as free without being
  // released.
  EXPECT_EQ(DeviceClaim::IsDeviceFree("/dev/hidraw0"), 1);
  EXPECT_EQ(DeviceClaim::IsDeviceFree("/dev/hidraw1"), 1);
}

TEST_F(DeviceClaimTest, CopiesStartedAtOnceNeverShareADevice) {
  int gun[2];
  ASSERT_EQ(::pipe(gun), 0);
  std::vector<Holder> holders;
  // Every child waits on the read end of gun before trying the single device.
  for (int i = 0; i < 6; ++i) holders.push_back(Holder::Start({"/dev/hidraw0"}, gun[0]));
  ::close(gun[0]);
  ::close(gun[1]);  // every child's read returns at once
  // Exactly one of the six may report '0'; the others write '-'.
  int winners = 0;
  for (auto& h : holders)
    if (h.Result() == '0') ++winners;
  EXPECT_EQ(winners, 1);
  for (auto& h : holders) h.End();
}

TEST_F(DeviceClaimTest, AClaimOfAnEndedProcessIsFree) {
  pid_t child = ::fork();
  if (child == 0) {
    DeviceClaim::ClaimDevice("/dev/hidraw0");
    ::_exit(0);
  }
  // Not yet reaped: a zombie no longer runs either.
  for (int i = 0; i < 200 && DeviceClaim::Claimant("/dev/hidraw0") == 0; ++i) ::usleep(5000);
  ::usleep(50000);
  // The loop waits up to 200 × 5 ms = 1 s for the child's claim to appear, and the extra 50 ms
  // gives the child time to exit; the record still names the child.
  EXPECT_EQ(DeviceClaim::Claimant("/dev/hidraw0"), child);
  EXPECT_EQ(DeviceClaim::IsDeviceFree("/dev/hidraw0"), 1);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_EQ(DeviceClaim::IsDeviceFree("/dev/hidraw0"), 1);
  // Once the device is free, this process can take it over and becomes its claimant.
  EXPECT_EQ(DeviceClaim::ClaimDevice("/dev/hidraw0"), 1);
  EXPECT_EQ(DeviceClaim::Claimant("/dev/hidraw0"), ::getpid());
}

TEST_F(DeviceClaimTest, MalformedClaimsAreFreeAndDropped) {
  auto& store = DeviceClaim::Store();
  // "0" and "12abc" do not parse as a pid, while the parent of this test process is running.
  store.Set(DeviceClaim::kClaimKey, "/dev/hidraw0", "0");
  store.Set(DeviceClaim::kClaimKey, "/dev/hidraw1", "12abc");
  store.Set(DeviceClaim::kClaimKey, "/dev/hidraw2", std::to_string(::getppid()));  // a live process
  EXPECT_EQ(DeviceClaim::IsDeviceFree("/dev/hidraw0"), 1);
  EXPECT_EQ(DeviceClaim::IsDeviceFree("/dev/hidraw1"), 1);
  EXPECT_EQ(DeviceClaim::IsDeviceFree("/dev/hidraw2"), 0);
  // DropStaleClaims removes the two unparsable entries and keeps the live one.
  DeviceClaim::DropStaleClaims();
  auto values = store.List(DeviceClaim::kClaimKey);
  ASSERT_TRUE(values);
  EXPECT_EQ(values->size(), 1u);
  EXPECT_EQ(values->count("/dev/hidraw2"), 1u);
  // ClearDeviceClaims empties the key but leaves it in place, so List still returns a set.
  DeviceClaim::ClearDeviceClaims();
  values = store.List(DeviceClaim::kClaimKey);
  ASSERT_TRUE(values);
  EXPECT_TRUE(values->empty());
}

TEST_F(DeviceClaimTest, ClaimTextRoundTrip) {
  const struct {
    const char* text;
    pid_t pid;
  } cases[] = {{"1234", 1234}, {"0", 0}, {"-5", 0}, {"", 0}, {"99999999999", 0}, {"12 ", 0}};
  for (auto& c : cases) EXPECT_EQ(DeviceClaim::ParseClaim(c.text), c.pid) << c.text;
  EXPECT_EQ(DeviceClaim::ParseClaim(DeviceClaim::ClaimText(4321)), 4321);
  // An empty path is neither free nor claimable.
  EXPECT_EQ(DeviceClaim::IsDeviceFree(""), 0);
  EXPECT_EQ(DeviceClaim::ClaimDevice(""), 0);
}

TEST_F(DeviceClaimTest, KeyIsCreatedWhenMissing) {
  DeviceClaim::Store().DeleteKey(DeviceClaim::kClaimKey);
  // The check recreates the missing key.
  EXPECT_EQ(DeviceClaim::IsDeviceFree("/dev/hidraw0"), 1);
  EXPECT_TRUE(DeviceClaim::Store().KeyExists(DeviceClaim::kClaimKey));
}

TEST_F(DeviceClaimTest, AClaimHoldsOnlyForTheProcessThatStartedWithIt) {
  auto& store = DeviceClaim::Store();
  const pid_t self = ::getpid();
  const pid_t parent = ::getppid();
  // The held case below pairs the parent's pid with this start time, and a start time of 0 reads
  // as free, so it must be nonzero.
  const unsigned long long parentStart = DeviceClaim::ProcessStartTime(parent);
  ASSERT_NE(parentStart, 0u);
  // This copy's claim records its start time and holds.
  ASSERT_EQ(DeviceClaim::ClaimDevice("/dev/hidraw0"), 1);
  // A claim is stored as the pid and the start time, joined by a colon.
  EXPECT_EQ(*store.Get(DeviceClaim::kClaimKey, "/dev/hidraw0"),
            std::to_string(self) + ":" + std::to_string(DeviceClaim::ProcessStartTime(self)));
  EXPECT_EQ(DeviceClaim::IsDeviceFree("/dev/hidraw0"), 0);

  const struct {
    const char* what;
    std::string text;
    int free;
  } cases[] = {
      {"a live process that started with the claim", std::to_string(parent) + ":" + std::to_string(parentStart), 0},
      {"a live process with another start time", std::to_string(parent) + ":" + std::to_string(parentStart + 1), 1},
      {"this copy's id with another start time", std::to_string(self) + ":1", 1},
      {"process 1 with another start time", "1:" + std::to_string(DeviceClaim::ProcessStartTime(1) + 1), 1},
      // Claims of an earlier build carry the id alone.
      {"an id alone, of a live process", std::to_string(parent), 0},
      {"an id alone, of process 1", "1", 1},
      {"an id alone, of this copy", std::to_string(self), 1},
      {"a start time of 0", std::to_string(parent) + ":0", 1},
      {"a start time that is no number", std::to_string(parent) + ":x", 1},
  };
  // For each stored text, IsDeviceFree and ClaimDevice must agree. The release afterwards removes
  // a claim this copy took, and the next Set overwrites any claim it could not release.
  for (const auto& c : cases) {
    store.Set(DeviceClaim::kClaimKey, "/dev/hidraw1", c.text);
    EXPECT_EQ(DeviceClaim::IsDeviceFree("/dev/hidraw1"), c.free) << c.what;
    EXPECT_EQ(DeviceClaim::ClaimDevice("/dev/hidraw1"), c.free) << c.what;
    DeviceClaim::ReleaseDevice("/dev/hidraw1");
  }
}

TEST_F(DeviceClaimTest, AnEarlierBuildsClaimIsPinnedToItsProcess) {
  auto& store = DeviceClaim::Store();
  const pid_t parent = ::getppid();
  store.Set(DeviceClaim::kClaimKey, "/dev/hidraw0", std::to_string(parent));
  // DropStaleClaims keeps the id-only claim of a live process but rewrites it with that process's
  // start time.
  DeviceClaim::DropStaleClaims();
  // Held, and from now on it names that process alone: a later process
  // that reuses the id will find the device free.
  EXPECT_EQ(*store.Get(DeviceClaim::kClaimKey, "/dev/hidraw0"), DeviceClaim::ClaimText(parent));
  EXPECT_EQ(DeviceClaim::IsDeviceFree("/dev/hidraw0"), 0);
}

TEST_F(DeviceClaimTest, AnUnreadableClaimKeyClaimsNothingAndIsKept) {
  auto& store = DeviceClaim::Store();
  store.Set(DeviceClaim::kClaimKey, "/dev/hidraw0", DeviceClaim::ClaimText(::getppid()));
  // KeyFile gives the file that backs the claims key.
  const std::string file = store.KeyFile(DeviceClaim::kClaimKey);
  // Grown past what the store reads: a running copy's claim may be in it.
  ASSERT_EQ(::truncate(file.c_str(), static_cast<off_t>(SettingsStore::kMaxKeyFileSize) + 1), 0);
  // While the key cannot be read, every device reads as held and no claim is made.
  EXPECT_EQ(DeviceClaim::IsDeviceFree("/dev/hidraw1"), 0);
  EXPECT_EQ(DeviceClaim::ClaimDevice("/dev/hidraw1"), 0);
  DeviceClaim::DropStaleClaims();
  DeviceClaim::ReleaseDevice("/dev/hidraw0");
  // Neither DropStaleClaims nor ReleaseDevice rewrote the file, whose size is still one byte past
  // the limit.
  EXPECT_EQ(std::filesystem::file_size(file), SettingsStore::kMaxKeyFileSize + 1);
}
