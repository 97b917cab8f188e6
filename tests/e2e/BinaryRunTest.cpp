// The built program, run as an installer runs it, against the fake device
// program on a free loopback port: it must find the device by itself, probe
// it, check its version, read the whole tuning, leave that tuning as it found
// it, and end cleanly on SIGTERM. Both programs run in process groups of
// their own, which are killed whatever happens, so that nothing outlives the
// test.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/KnownTuning.h"
#include "engine/DeviceMemory.h"
#include "support/core/ChildProcess.h"

namespace {

namespace fs = std::filesystem;
using childproc::ChildProcess;
using childproc::Clock;
using childproc::Environment;
using childproc::ReadText;
using childproc::WaitFor;

constexpr auto kStartBound = std::chrono::seconds(10);
constexpr auto kReadBound = std::chrono::seconds(30);
constexpr auto kStopBound = std::chrono::seconds(15);

// A wait status in words.
std::string Ending(int status) {
  if (status == -1) return "still running, killed";
  if (WIFEXITED(status)) return "exit " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return std::string("killed by ") + ::strsignal(WTERMSIG(status));
  return "wait status " + std::to_string(status);
}

// One request the device logged and the reply it gave.
struct Exchange {
  unsigned kind = 0, type = 0, command = 0, preset = 0, group = 0;
  unsigned replyKind = 0;
  size_t replySize = 0;
};

// The device log's exchanges, in order; summaries and notes are skipped.
std::vector<Exchange> Exchanges(const std::string& log) {
  std::vector<Exchange> out;
  std::istringstream lines(log);
  std::string line;
  while (std::getline(lines, line)) {
    Exchange e;
    unsigned rType = 0, rCommand = 0, rPreset = 0, rGroup = 0;
    size_t size = 0;
    if (std::sscanf(line.c_str(), "%X %u/%u p%u g%u n%zu -> %X %u/%u p%u g%u n%zu", &e.kind, &e.type,
                    &e.command, &e.preset, &e.group, &size, &e.replyKind, &rType, &rCommand,
                    &rPreset, &rGroup, &e.replySize) == 12) {
      out.push_back(e);
    }
  }
  return out;
}

constexpr unsigned kRead = 0xA2;
constexpr unsigned kData = 0x53;

// Where in `log` the start-up reached: the probe, then the version read, then
// a data reply to the read of every input and output block of the working
// preset; -1 for what has not happened (yet) in that order.
struct StartupReads {
  int probe = -1;
  int version = -1;
  int lastBlock = -1;
  int blocksRead = 0;
  bool Complete() const { return lastBlock >= 0; }
};

StartupReads FindStartupReads(const std::vector<Exchange>& log) {
  StartupReads r;
  bool seen[2][fakedev::kOutputCount] = {};
  for (int i = 0; i < static_cast<int>(log.size()); ++i) {
    const Exchange& e = log[i];
    if (e.kind != kRead || e.replyKind != kData) continue;
    if (r.probe < 0) {
      if (e.type == 9 && e.command == 204 && e.replySize == 1) r.probe = i;
    } else if (r.version < 0) {
      if (e.type == 9 && e.command == 4 && e.replySize == fakedev::kVersionSize) r.version = i;
    } else if ((e.type == 3 || e.type == 4) && e.preset == 0) {
      const int count = e.type == 3 ? fakedev::kInputCount : fakedev::kOutputCount;
      if (static_cast<int>(e.command) < count &&
          e.replySize == fakedev::DeviceMemory::BlockSize(static_cast<int>(e.type)) &&
          !seen[e.type - 3][e.command]) {
        seen[e.type - 3][e.command] = true;
        if (++r.blocksRead == fakedev::kInputCount + fakedev::kOutputCount) {
          r.lastBlock = i;
          break;
        }
      }
    }
  }
  return r;
}

// The offset of the first byte that differs, -1 when none does.
template <size_t N>
int FirstDifference(const std::array<uint8_t, N>& a, const std::array<uint8_t, N>& b) {
  for (size_t i = 0; i < N; ++i)
    if (a[i] != b[i]) return static_cast<int>(i);
  return -1;
}

class BinaryRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
#if defined(TARVEX_APP_BINARY) && defined(TARVEX_FAKE_DEVICE)
    m_app = TARVEX_APP_BINARY;
    m_device = TARVEX_FAKE_DEVICE;
#endif
    if (m_app.empty() || !fs::exists(m_app) || m_device.empty() || !fs::exists(m_device))
      GTEST_SKIP() << "the program or the fake device is not built";
    std::string tmpl = (fs::temp_directory_path() / "tarvex-binary-run-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    m_dir = tmpl;
    fs::create_directories(m_dir / "config");
    fs::create_directories(m_dir / "home");
    fs::create_directories(m_dir / "runtime");
    fs::permissions(m_dir / "runtime", fs::perms::owner_all);
  }
  void TearDown() override {
    if (!m_dir.empty()) {
      std::error_code ignored;
      fs::remove_all(m_dir, ignored);
    }
  }

  std::string m_app, m_device;
  fs::path m_dir;
};

TEST_F(BinaryRunTest, ProgramReadsTheDeviceAtStartAndEndsCleanlyOnSigterm) {
  const fs::path state = m_dir / "device.state";
  const fs::path deviceLog = m_dir / "device.log";
  const fs::path appLog = m_dir / "program.log";
  const fakedev::DeviceMemory tuning = e2e::KnownTuning();
  ASSERT_TRUE(tuning.Save(state.string()));

  ChildProcess device;
  ASSERT_TRUE(device.Start({m_device, "--tcp", "127.0.0.1:0", "--state", state.string(), "--log"},
                           Environment({}), deviceLog));
  int port = 0;
  ASSERT_TRUE(WaitFor(kStartBound, [&] {
    return std::sscanf(ReadText(deviceLog).c_str(), "listening on 127.0.0.1:%d", &port) == 1;
  })) << ReadText(deviceLog);

  ChildProcess app;
  ASSERT_TRUE(app.Start({m_app},
                        Environment({{"QT_QPA_PLATFORM", "offscreen"},
                                     {"TARVEX_DEVICE_IP", "127.0.0.1"},
                                     {"TARVEX_DEVICE_PORT", std::to_string(port)},
                                     {"XDG_CONFIG_HOME", (m_dir / "config").string()},
                                     {"HOME", (m_dir / "home").string()},
                                     {"XDG_RUNTIME_DIR", (m_dir / "runtime").string()}}),
                        appLog));
  StartupReads reads;
  const bool readAll = WaitFor(kReadBound, [&] {
    reads = FindStartupReads(Exchanges(ReadText(deviceLog)));
    return reads.Complete() || app.Exited();
  });
  ASSERT_TRUE(readAll && reads.Complete())
      << "probe at " << reads.probe << ", version at " << reads.version << ", " << reads.blocksRead
      << " blocks read" << (app.Exited() ? "; the program ended" : "") << "\n--- device\n"
      << ReadText(deviceLog) << "--- program\n" << ReadText(appLog);

  // The session's end and the run script's Ctrl-C both come as SIGTERM: the
  // program must shut down as its close box does, not just vanish.
  EXPECT_EQ(Ending(app.Stop(SIGTERM, kStopBound)), "exit 0")
      << "SIGTERM must end the event loop and shut down as the close box does\n"
      << ReadText(appLog);
  ASSERT_EQ(Ending(device.Stop(SIGTERM, kStopBound)), "exit 0") << ReadText(deviceLog);

  // Connecting reads; it must not have changed what the device holds.
  fakedev::DeviceMemory after;
  ASSERT_TRUE(after.Load(state.string()));
  EXPECT_EQ(FirstDifference(after.working, tuning.working), -1);
  EXPECT_EQ(FirstDifference(after.system2, tuning.system2), -1);
  EXPECT_EQ(FirstDifference(after.system5, tuning.system5), -1);
  EXPECT_EQ(FirstDifference(after.system6, tuning.system6), -1);
  EXPECT_EQ(FirstDifference(after.system7, tuning.system7), -1);
  EXPECT_EQ(FirstDifference(after.system8, tuning.system8), -1);
}

// A console, su or a CI runner gives no XDG_RUNTIME_DIR: the program makes
// a private folder of its own before Qt looks, so Qt has nothing to warn of.
TEST_F(BinaryRunTest, WithoutARuntimeFolderTheProgramMakesAPrivateOneAndQtDoesNotWarn) {
  const fs::path deviceLog = m_dir / "device.log";
  const fs::path appLog = m_dir / "program.log";
  ChildProcess device;
  ASSERT_TRUE(device.Start({m_device, "--tcp", "127.0.0.1:0", "--state", (m_dir / "device.state").string(), "--log"},
                           Environment({}), deviceLog));
  int port = 0;
  ASSERT_TRUE(WaitFor(kStartBound, [&] {
    return std::sscanf(ReadText(deviceLog).c_str(), "listening on 127.0.0.1:%d", &port) == 1;
  })) << ReadText(deviceLog);

  auto env = Environment({{"QT_QPA_PLATFORM", "offscreen"},
                          {"TARVEX_DEVICE_IP", "127.0.0.1"},
                          {"TARVEX_DEVICE_PORT", std::to_string(port)},
                          {"XDG_CONFIG_HOME", (m_dir / "config").string()},
                          {"HOME", (m_dir / "home").string()},
                          {"TMPDIR", m_dir.string()}});
  env.erase("XDG_RUNTIME_DIR");
  ChildProcess app;
  ASSERT_TRUE(app.Start({m_app, "--demo"}, env, appLog));
  // Up and talking to its device: Qt has long looked for the folder.
  StartupReads reads;
  ASSERT_TRUE(WaitFor(kReadBound, [&] {
    reads = FindStartupReads(Exchanges(ReadText(deviceLog)));
    return reads.version >= 0 || app.Exited();
  })) << ReadText(appLog);
  EXPECT_EQ(Ending(app.Stop(SIGTERM, kStopBound)), "exit 0") << ReadText(appLog);
  device.Stop(SIGTERM, kStopBound);

  EXPECT_EQ(ReadText(appLog).find("XDG_RUNTIME_DIR"), std::string::npos) << ReadText(appLog);
  const fs::path runtime = m_dir / ("tarvex-runtime-" + std::to_string(::geteuid()));
  ASSERT_TRUE(fs::is_directory(fs::symlink_status(runtime)));
  EXPECT_EQ(fs::status(runtime).permissions() & fs::perms::all, fs::perms::owner_all);
}

}  // namespace
