// Runs the fake_device program and talks to it over a real loopback socket
// and over its pseudo-terminal.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "engine/DeviceMemory.h"
#include "engine/FrameCodec.h"
#include "engine/FrameParser.h"
#include "fake_device/TestFrames.h"
#include "fake_device/TestSockets.h"

namespace fakedev {
namespace {

using test::Connect;
using test::Pattern;
using test::Read;
using test::ReadSystem;
using test::Write;

// Runs the fake device binary as a child process whose stdout comes back through a pipe, so a test
// can read its announcements line by line, signal it and collect its exit status. A pid_ of -1
// means there is no live child, which makes Stop, Signal and Wait return -1.
class Program {
 public:
  // Returns false only when the pipe or the fork fails. A failed execv shows up later as exit
  // status 127 from Wait or Stop, not here.
  bool Start(std::vector<std::string> args) {
    // Everything the child needs is built before fork: after it, only
    // async-signal-safe calls.
    std::string exe = TARVEX_FAKE_DEVICE;
    // execv needs a null-terminated array of char pointers. Each pointer aims into exe or args,
    // and both stay alive until the child calls execv.
    std::vector<char*> argv;
    argv.push_back(exe.data());
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0) return false;
    pid_ = fork();
    // In the child, stdout becomes the pipe's write end and both original descriptors are closed.
    // _exit skips the parent's atexit handlers and stdio flushing after a failed exec.
    if (pid_ == 0) {
      dup2(out[1], STDOUT_FILENO);
      close(out[0]);
      close(out[1]);
      execv(exe.c_str(), argv.data());
      _exit(127);
    }
    // The parent must drop its own write end. Otherwise read would never see end-of-file after the
    // child exits, and Line would wait out its whole timeout instead of returning nothing at once.
    close(out[1]);
    out_ = out[0];
    return pid_ > 0;
  }

  // The next line of its output, or nothing within the time.
  std::optional<std::string> Line(int timeoutMs = 5000) {
    // The deadline is fixed once, so several short reads still share one budget. Complete lines
    // already in buffer_ are served before anything new is read. For example, "a\nb" yields "a"
    // and keeps "b" until its newline arrives.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
      const auto nl = buffer_.find('\n');
      if (nl != std::string::npos) {
        std::string line = buffer_.substr(0, nl);
        buffer_.erase(0, nl + 1);
        return line;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          end - std::chrono::steady_clock::now()).count();
      if (left <= 0) return std::nullopt;
      pollfd p{out_, POLLIN, 0};
      // Both a poll timeout (0) and an interrupted poll (-1) loop back, and the deadline check
      // then decides whether to give up.
      if (poll(&p, 1, static_cast<int>(left)) <= 0) continue;
      char chunk[512];
      const ssize_t n = read(out_, chunk, sizeof chunk);
      // A read of 0 means the child closed stdout (usually it exited). Any text left without a
      // newline is never returned.
      if (n <= 0) return std::nullopt;
      buffer_.append(chunk, static_cast<size_t>(n));
    }
  }

  // The value after `prefix` on the first line that starts with it.
  std::optional<std::string> Find(const std::string& prefix) {
    while (auto line = Line()) {
      if (line->rfind(prefix, 0) == 0) return line->substr(prefix.size());
    }
    return std::nullopt;
  }

  // Sends `sig` and returns the exit status, or -1.
  int Stop(int sig = SIGTERM) {
    // pid_ is cleared before waiting, so a later Stop, including the one in the destructor, does
    // nothing. The child is polled 500 times at 10 ms, about 5 s. After that it is killed and
    // reaped with a blocking wait, and the result is -1, as it is for any death by signal.
    if (pid_ <= 0) return -1;
    kill(pid_, sig);
    int status = 0;
    const pid_t pid = pid_;
    pid_ = -1;
    for (int i = 0; i < 500; ++i) {
      if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      usleep(10000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
  }

  // Returns kill's result: 0 when the signal was delivered to a live child.
  int Signal(int sig) { return pid_ > 0 ? kill(pid_, sig) : -1; }

  // Blocks until the child ends by itself. This suits runs that are expected to stop on bad
  // options. Death by signal gives -1.
  int Wait() {
    int status = 0;
    if (pid_ > 0 && waitpid(pid_, &status, 0) == pid_) {
      pid_ = -1;
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return -1;
  }

  // A failing ASSERT leaves the test early, and this still kills and reaps the child and closes
  // the pipe.
  ~Program() {
    Stop(SIGKILL);
    if (out_ >= 0) close(out_);
  }

 private:
  // -1 while no child is running or after it has been reaped.
  pid_t pid_ = -1;
  int out_ = -1;
  // Bytes read from the pipe that follow the last newline handed out by Line.
  std::string buffer_;
};

// Depends on the program announcing its bound port, which matters because "--tcp 0" lets the
// system choose it. std::stoi stops at the first non-digit, and a missing line gives -1.
int Port(Program& p) {
  const auto text = p.Find("listening on 127.0.0.1:");
  return text ? std::stoi(*text) : -1;
}

// Sends `bytes` in pieces of `piece` and reads until one frame is back.
// Nothing when the peer closes or the time runs out.
std::optional<Frame> Exchange(int fd, const std::vector<uint8_t>& bytes, size_t piece = 4096,
                              int timeoutMs = 3000) {
  // Writes the request in chunks of at most `piece` bytes; a 27-byte frame with piece 3 takes nine
  // writes. A short write gives up at once. Exactly one frame is then awaited.
  for (size_t at = 0; at < bytes.size(); at += piece) {
    const size_t n = std::min(piece, bytes.size() - at);
    if (write(fd, bytes.data() + at, n) != static_cast<ssize_t>(n)) return std::nullopt;
  }
  const auto frames = test::ReadFrames(fd, 1, timeoutMs);
  if (frames.empty()) return std::nullopt;
  return frames[0];
}

std::optional<Frame> Exchange(int fd, const Frame& f, size_t piece = 4096) {
  return Exchange(fd, EncodeFrame(f), piece);
}

// The process id in the name keeps concurrent runs of the test binary from sharing a state file.
std::string ProgramTempPath(const char* tag) {
  return ::testing::TempDir() + "fakedev_prog_" + tag + "_" + std::to_string(getpid()) + ".state";
}

TEST(FakeDeviceProgram, AnswersOverLoopbackTcp) {
  Program p;
  ASSERT_TRUE(p.Start({"--tcp", "0", "--log"}));
  const int port = Port(p);
  ASSERT_GT(port, 0);
  const int fd = Connect(port);
  ASSERT_GE(fd, 0);

  const auto probe = Exchange(fd, ReadSystem(0xCC));
  ASSERT_TRUE(probe);
  // Comparing the encoded bytes checks every header field and the checksum, not just the payload.
  EXPECT_EQ(EncodeFrame(*probe), EncodeFrame([] {
              Frame f;
              f.kind = kKindData;
              f.type = 9;
              f.command = 0xCC;
              f.payload = {0};
              return f;
            }()));
  // Three-byte writes make the program reassemble the frame across several reads.
  const auto version = Exchange(fd, ReadSystem(4), 3);  // request in 3-byte pieces
  ASSERT_TRUE(version);
  EXPECT_EQ(std::string(version->payload.begin(), version->payload.end()), "MPZW-BV3.00");

  // A whole block out and back, the way the firmware-mode host pads: 0x00 first.
  const auto block = Pattern(296, 0x52);
  auto bytes = EncodeFrame(Write(2, 4, 9, 0, block));
  // One zero byte before the frame and forty after it, sent in 65-byte writes. The next exchange
  // still has to yield a single Ack, and after that a Read returning the same block.
  bytes.insert(bytes.begin(), 0x00);
  bytes.resize(bytes.size() + 40, 0x00);
  ASSERT_EQ(Exchange(fd, bytes, 65)->kind, kKindAck);
  // kStoredMarker asks for the stored copy of preset 2, where the write just went.
  EXPECT_EQ(Exchange(fd, Read(2, 4, 9, kStoredMarker))->payload, block);
  close(fd);

  EXPECT_EQ(p.Stop(SIGINT), 0);
}

// The four steps are 0x36 start, 0x37 header, 0x38 one MCU piece and 0x39 checksum. No 0x3B DSP
// piece is sent.
TEST(FakeDeviceProgram, FirmwareOutWritesTheImagesOfAFinishedUpdate) {
  const std::string dir = ::testing::TempDir() + "fakedev_fwout_" + std::to_string(getpid());
  Program p;
  ASSERT_TRUE(p.Start({"--tcp", "0", "--firmware-out", dir}));
  const int port = Port(p);
  ASSERT_GT(port, 0);
  const int fd = Connect(port);
  ASSERT_GE(fd, 0);
  const auto header = Pattern(4, 0x11);
  const auto piece = Pattern(48, 0x22);
  ASSERT_EQ(Exchange(fd, Write(0, 9, 0x36, 0, std::vector<uint8_t>(16, 0)))->kind, kKindAck);
  ASSERT_EQ(Exchange(fd, Write(0, 9, 0x37, 0, header))->kind, kKindAck);
  ASSERT_EQ(Exchange(fd, Write(0, 9, 0x38, 0, piece))->kind, kKindAck);
  ASSERT_EQ(Exchange(fd, Write(0, 9, 0x39, 0, {0x5A}))->kind, kKindAck);
  close(fd);
  // Waiting for this line orders the file reads after the program has written the files.
  ASSERT_TRUE(p.Find("firmware written to "));
  std::vector<uint8_t> mcu = header;
  mcu.insert(mcu.end(), piece.begin(), piece.end());
  auto read = [&](const char* name) {
    std::vector<uint8_t> bytes;
    if (FILE* f = std::fopen((dir + "/" + name).c_str(), "rb")) {
      int c;
      while ((c = std::fgetc(f)) != EOF) bytes.push_back(static_cast<uint8_t>(c));
      std::fclose(f);
    }
    return bytes;
  };
  EXPECT_EQ(read("mcu.bin"), mcu);
  // read returns an empty vector for a missing file as well, so this holds whether dsp.bin is
  // empty or absent.
  EXPECT_TRUE(read("dsp.bin").empty());
  EXPECT_EQ(read("checksum.txt"), (std::vector<uint8_t>{'5', 'A', '\n'}));
  EXPECT_EQ(p.Stop(SIGINT), 0);
  for (const char* name : {"dsp.bin", "mcu.bin", "checksum.txt"}) std::remove((dir + "/" + name).c_str());
  rmdir(dir.c_str());
}

// The first connection is left holding 10 bytes of an unfinished frame. The second must still get
// the full 11-byte version reply, and the first must be closed by the program.
TEST(FakeDeviceProgram, ANewConnectionReplacesTheOld) {
  Program p;
  ASSERT_TRUE(p.Start({"--tcp", "127.0.0.1:0"}));
  const int port = Port(p);
  ASSERT_GT(port, 0);
  const int first = Connect(port);
  ASSERT_TRUE(Exchange(first, ReadSystem(3)));
  // Half a frame left in the old connection's parser must not spoil the new one.
  const auto half = EncodeFrame(ReadSystem(4));
  ASSERT_EQ(write(first, half.data(), 10), 10);
  const int second = Connect(port);
  ASSERT_GE(second, 0);
  const auto reply = Exchange(second, ReadSystem(4));
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->payload.size(), 11u);
  uint8_t b;
  pollfd pf{first, POLLIN, 0};
  // The old socket must become readable within 2 s, and a read of 0 or an error then means the
  // program closed it.
  ASSERT_EQ(poll(&pf, 1, 2000), 1);
  EXPECT_LE(read(first, &b, 1), 0) << "the old connection is closed";
  close(first);
  close(second);
}

TEST(FakeDeviceProgram, FaultOptionsReachTheDevice) {
  Program p;
  // With these options the first reply arrives whole but only after the 100 ms latency. The second
  // reply is cut short and the connection dropped, as the checks below expect.
  ASSERT_TRUE(p.Start({"--tcp", "0", "--drop-mid-frame", "1@1", "--version", "MPZW-BV3.42",
                       "--latency-ms", "100"}));
  const int port = Port(p);
  ASSERT_GT(port, 0);
  int fd = Connect(port);
  const auto start = std::chrono::steady_clock::now();
  const auto v = Exchange(fd, ReadSystem(4));
  ASSERT_TRUE(v);
  // The 90 ms bound sits a little under the configured 100 ms latency.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(90));
  EXPECT_EQ(std::string(v->payload.begin(), v->payload.end()), "MPZW-BV3.42");
  EXPECT_FALSE(Exchange(fd, ReadSystem(4))) << "half a frame, then the link is gone";
  close(fd);
  // The listener keeps accepting after a dropped link.
  fd = Connect(port);
  EXPECT_TRUE(Exchange(fd, ReadSystem(4))) << "the host reconnects and goes on";
  close(fd);
}

// Command 65 over TCP is acknowledged first, and only then is the socket closed.
TEST(FakeDeviceProgram, WifiDefaultDropsTheConnectionAfterItsAck) {
  Program p;
  ASSERT_TRUE(p.Start({"--tcp", "0"}));
  const int port = Port(p);
  const int fd = Connect(port);
  const auto ack = Exchange(fd, Write(0, 9, 65, 0, std::vector<uint8_t>(8, 0)));
  ASSERT_TRUE(ack);
  EXPECT_EQ(ack->kind, kKindAck);
  uint8_t b;
  pollfd pf{fd, POLLIN, 0};
  ASSERT_EQ(poll(&pf, 1, 2000), 1);
  EXPECT_LE(read(fd, &b, 1), 0);
  close(fd);
}

TEST(FakeDeviceProgram, AnswersOverItsPty) {
  Program p;
  // "--no-tcp" together with "--pty" is a valid setup, while "--no-tcp" alone is rejected further
  // down.
  ASSERT_TRUE(p.Start({"--no-tcp", "--pty"}));
  const auto path = p.Find("pty ");
  ASSERT_TRUE(path);
  // O_NOCTTY keeps the pty from becoming the test's controlling terminal.
  const int fd = open(path->c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(fd, 0) << *path;
  termios t{};
  tcgetattr(fd, &t);
  // Raw mode stops the line discipline from echoing bytes or translating carriage returns and
  // newlines, either of which would corrupt binary frames.
  cfmakeraw(&t);
  cfsetspeed(&t, B57600);
  tcsetattr(fd, TCSANOW, &t);

  const auto probe = Exchange(fd, ReadSystem(0xCC), 1);  // byte by byte, like a UART
  ASSERT_TRUE(probe);
  EXPECT_EQ(probe->payload, std::vector<uint8_t>{0});
  // The same write twice is harmless and acknowledged twice.
  const Frame w = Write(0, 9, 52, 0, {3});
  EXPECT_EQ(Exchange(fd, w)->kind, kKindAck);
  EXPECT_EQ(Exchange(fd, w)->kind, kKindAck);
  EXPECT_EQ(Exchange(fd, ReadSystem(52))->payload, std::vector<uint8_t>{3});
  close(fd);
  EXPECT_EQ(p.Stop(), 0);
}

// The first run saves its memory on SIGTERM and exits 0. The file is checked directly with
// DeviceMemory::Load, and then a second run must start from it and report preset 6.
TEST(FakeDeviceProgram, StateFileIsLoadedAndSavedOnSigterm) {
  const std::string path = ProgramTempPath("state");
  std::remove(path.c_str());
  {
    Program p;
    ASSERT_TRUE(p.Start({"--tcp", "0", "--state", path}));
    const int fd = Connect(Port(p));
    ASSERT_EQ(Exchange(fd, Write(0, 9, 52, 0, {6}))->kind, kKindAck);
    close(fd);
    ASSERT_EQ(p.Stop(SIGTERM), 0);
  }
  DeviceMemory saved;
  ASSERT_TRUE(saved.Load(path));
  EXPECT_EQ(saved.currentPreset, 6);
  {
    Program p;
    ASSERT_TRUE(p.Start({"--tcp", "0", "--state", path}));
    const int fd = Connect(Port(p));
    EXPECT_EQ(Exchange(fd, ReadSystem(52))->payload, std::vector<uint8_t>{6});
    close(fd);
  }
  std::remove(path.c_str());
}

// Each SIGUSR1 must overwrite the dump with the preset written just before it, first 6 and then 3.
// The "state saved to " line is awaited before the file is read.
TEST(FakeDeviceProgram, Sigusr1WritesTheMemoryAsItStandsAndServingGoesOn) {
  const std::string path = ProgramTempPath("dump");
  std::remove(path.c_str());
  Program p;
  ASSERT_TRUE(p.Start({"--tcp", "0", "--state", path}));
  const int fd = Connect(Port(p));
  ASSERT_GE(fd, 0);
  for (uint8_t preset : {6, 3}) {
    ASSERT_EQ(Exchange(fd, Write(0, 9, 52, 0, {preset}))->kind, kKindAck);
    ASSERT_EQ(p.Signal(SIGUSR1), 0);
    ASSERT_EQ(p.Find("state saved to "), path);
    DeviceMemory dumped;
    ASSERT_TRUE(dumped.Load(path));
    EXPECT_EQ(dumped.currentPreset, preset);
    // The same connection is still served.
    EXPECT_EQ(Exchange(fd, ReadSystem(52))->payload, std::vector<uint8_t>{preset});
  }
  close(fd);
  EXPECT_EQ(p.Stop(SIGTERM), 0);
  std::remove(path.c_str());
}

// Without --state, SIGUSR1 must neither stop the program nor disturb the open connection.
TEST(FakeDeviceProgram, Sigusr1WithoutAStateFileChangesNothing) {
  Program p;
  ASSERT_TRUE(p.Start({"--tcp", "0"}));
  const int fd = Connect(Port(p));
  ASSERT_GE(fd, 0);
  ASSERT_EQ(p.Signal(SIGUSR1), 0);
  EXPECT_EQ(Exchange(fd, ReadSystem(52))->kind, kKindData);
  close(fd);
  EXPECT_EQ(p.Stop(SIGTERM), 0);
}

TEST(FakeDeviceProgram, BadOptionsAndBadStateFilesStopIt) {
  // Each argument list must end the program with status 2. Start still succeeds, because the
  // rejection happens in the running child. Status 127 would instead mean the binary failed to
  // run.
  for (std::vector<std::string> args :
       {std::vector<std::string>{"--tcp", "x"}, {"--repeat", "two"}, {"--bogus"},
        {"--no-tcp"}, {"--tcp", "0", "--latency-ms", "-5"}}) {
    Program p;
    ASSERT_TRUE(p.Start(args));
    EXPECT_EQ(p.Wait(), 2) << args[0];
  }
  const std::string path = ProgramTempPath("garbage");
  { std::FILE* f = std::fopen(path.c_str(), "w"); std::fputs("not a state", f); std::fclose(f); }
  Program p;
  ASSERT_TRUE(p.Start({"--tcp", "0", "--state", path}));
  EXPECT_EQ(p.Wait(), 1);
  std::remove(path.c_str());
}

}  // namespace
}  // namespace fakedev
