#include "platform/PingRunner.h"

#include <sys/resource.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/LoopbackListener.h"

using namespace std::chrono;

namespace {

// The stand-in tools' folder, this process's own and removed at its end:
// another build's suite may run the same test at the same time, and a script
// rewritten while the other one starts it cannot be started at all.
// A folder that could not be made fails the tests that write into it.
const std::string& ToolDir() {
  static const struct Dir {
    std::string path = testing::TempDir() + "tarvex-ping-tools-XXXXXX";
    bool made = ::mkdtemp(path.data()) != nullptr;
    ~Dir() {
      std::error_code ignored;
      if (made) std::filesystem::remove_all(path, ignored);
    }
  } dir;
  return dir.path;
}

// A stand-in ping tool: a script in the tools' folder.
std::string Script(const std::string& name, const std::string& body) {
  std::string path = ToolDir() + "/" + name;
  std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
  ::chmod(path.c_str(), 0755);
  return path;
}

}  // namespace

TEST(PingRunner, JudgesByExitStatus) {
  EXPECT_EQ(PingRunner::RunPing("127.0.0.1", 3000, Script("ok.sh", "exit 0")),
            PingRunner::Outcome::kReachable);
  EXPECT_EQ(PingRunner::RunPing("127.0.0.1", 3000, Script("no.sh", "exit 1")),
            PingRunner::Outcome::kUnreachable);
  EXPECT_EQ(PingRunner::RunPing("127.0.0.1", 3000, Script("err.sh", "exit 2")),
            PingRunner::Outcome::kCannotRun);
  EXPECT_EQ(PingRunner::RunPing("127.0.0.1", 3000, "/nonexistent/ping-tool"),
            PingRunner::Outcome::kCannotRun);
}

TEST(PingRunner, PassesTheAddressAsTheLastArgument) {
  std::string out = ToolDir() + "/args.txt";
  auto tool = Script("args.sh", "echo \"$@\" > " + out + "\nexit 0");
  ASSERT_EQ(PingRunner::RunPing("127.0.0.1", 3000, tool), PingRunner::Outcome::kReachable);
  std::ifstream in(out);
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "-c 1 -W 1 127.0.0.1");
}

TEST(PingRunner, ASilentToolIsKilledAndCountsAsNoAnswer) {
  auto tool = Script("hang.sh", "exec sleep 30");
  auto t0 = steady_clock::now();
  EXPECT_EQ(PingRunner::RunPing("127.0.0.1", 150, tool), PingRunner::Outcome::kUnreachable);
  EXPECT_LT(steady_clock::now() - t0, milliseconds(2000));
}

// Waiting for the tool is one sleep, not a look every few milliseconds: a
// laptop whose device is off runs a ping a second.
TEST(PingRunner, WaitingForTheToolIsOneSleep) {
  auto tool = Script("slow.sh", "sleep 0.3\nexit 1");
  rusage before{}, after{};
  ::getrusage(RUSAGE_THREAD, &before);
  EXPECT_EQ(PingRunner::RunPing("127.0.0.1", 3000, tool), PingRunner::Outcome::kUnreachable);
  ::getrusage(RUSAGE_THREAD, &after);
  EXPECT_LT(after.ru_nvcsw - before.ru_nvcsw, 10);
}

TEST(PingRunner, OnlyPlainAddressesReachTheTool) {
  auto tool = Script("ok2.sh", "exit 0");
  for (const char* bad : {"", "-f", "127.0.0.1; rm -rf /", "host.example", "1.2.3.4.5"})
    EXPECT_EQ(PingRunner::RunPing(bad, 1000, tool), PingRunner::Outcome::kCannotRun) << bad;
}

TEST(PingRunner, FallsBackToATcpConnectWhereNoPingRuns) {
  LoopbackListener l(0, /*listening=*/false);
  // Bound but not listening: the connect is refused.
  EXPECT_FALSE(PingRunner::ProbeWith("127.0.0.1", l.port, 1000, 500, "/nonexistent/ping-tool"));
  l.Listen();
  EXPECT_TRUE(PingRunner::ProbeWith("127.0.0.1", l.port, 1000, 500, "/nonexistent/ping-tool"));
}

TEST(PingRunner, RealPingOfLoopback) {
  // Only loopback: the answer is yes whether the system tool runs or the
  // fallback does not find a listener (then the tool must have answered).
  auto o = PingRunner::RunPing("127.0.0.1");
  if (o == PingRunner::Outcome::kCannotRun) GTEST_SKIP() << "no usable ping tool here";
  EXPECT_EQ(o, PingRunner::Outcome::kReachable);
}
