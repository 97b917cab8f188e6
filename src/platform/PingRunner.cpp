#include "platform/PingRunner.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>

#include "platform/TcpClient.h"

extern char** environ;

namespace {

enum class Exit { kExited, kLate, kLost };

// Waits up to waitMs for child `pid` to end and reaps it. The wait sleeps on
// the child's process descriptor, so a ping that runs its whole second costs
// one wake-up rather than one every few milliseconds; a kernel without
// process descriptors gets the few-millisecond look instead.
Exit AwaitExit(pid_t pid, int waitMs, int& status) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
  const int handle = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
  for (;;) {
    const pid_t r = ::waitpid(pid, &status, WNOHANG);
    if (r == pid || (r < 0 && errno != EINTR)) {
      if (handle >= 0) ::close(handle);
      return r == pid ? Exit::kExited : Exit::kLost;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      if (handle >= 0) ::close(handle);
      return Exit::kLate;
    }
    if (handle >= 0) {
      pollfd ended{handle, POLLIN, 0};
      // Rounded up: the deadline is looked at again once the poll returns.
      ::poll(&ended, 1, static_cast<int>(left.count()) + 1);
    } else {
      std::this_thread::sleep_for(std::min(left, std::chrono::milliseconds(5)));
    }
  }
}

}  // namespace

bool PingRunner::IsIPv4(const std::string& text) {
  in_addr a{};
  return !text.empty() && ::inet_pton(AF_INET, text.c_str(), &a) == 1;
}

PingRunner::Outcome PingRunner::RunPing(const std::string& ipv4, int waitMs, const std::string& tool) {
  // Only a plain dotted address reaches the command line: nothing the user
  // typed can turn into an option or a second command.
  if (!IsIPv4(ipv4) || tool.empty()) return Outcome::kCannotRun;

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);

  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attr, &none);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGINT);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  std::string a0 = tool, a1 = "-c", a2 = "1", a3 = "-W", a4 = "1", a5 = ipv4;
  char* argv[] = {a0.data(), a1.data(), a2.data(), a3.data(), a4.data(), a5.data(), nullptr};
  pid_t pid = -1;
  int err = ::posix_spawnp(&pid, tool.c_str(), &actions, &attr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  if (err != 0) return Outcome::kCannotRun;

  int status = 0;
  switch (AwaitExit(pid, waitMs > 0 ? waitMs : 0, status)) {
    case Exit::kExited: break;
    case Exit::kLost: return Outcome::kCannotRun;
    case Exit::kLate:
      // A tool that has not answered in time counts as no answer.
      ::kill(pid, SIGKILL);
      while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
      return Outcome::kUnreachable;
  }
  if (WIFEXITED(status)) {
    int code = WEXITSTATUS(status);
    if (code == 0) return Outcome::kReachable;
    if (code == 1) return Outcome::kUnreachable;
    // 2: ping could not send (no ICMP permission, bad set-up); 126/127: no
    // program to run.
    return Outcome::kCannotRun;
  }
  return Outcome::kUnreachable;
}

bool PingRunner::ProbeWith(const std::string& ipv4, uint16_t port, int waitMs, int connectMs,
                           const std::string& tool) {
  Outcome o = RunPing(ipv4, waitMs, tool);
  if (o != Outcome::kCannotRun) return o == Outcome::kReachable;
  if (!IsIPv4(ipv4)) return false;
  TcpClient probe;
  bool ok = probe.Connect(ipv4, port, connectMs);
  probe.Close();
  return ok;
}

bool PingRunner::DefaultProbe(const std::string& ipv4, uint16_t port) {
  return ProbeWith(ipv4, port, 3000, 1000, "ping");
}
