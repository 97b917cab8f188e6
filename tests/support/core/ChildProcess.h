// A program a test starts, in a process group of its own with its output in
// a file, so that whatever the test does, nothing it started outlives it:
// the group is killed before the leader is reaped, while its number cannot
// yet belong to anyone else.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace childproc {

using Clock = std::chrono::steady_clock;

inline std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Polls `done` until it holds or `bound` has passed; true when it held.
inline bool WaitFor(Clock::duration bound, const std::function<bool()>& done) {
  const auto until = Clock::now() + bound;
  while (!done()) {
    if (Clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

// This process's environment with `set` over it.
inline std::map<std::string, std::string> Environment(const std::map<std::string, std::string>& set = {}) {
  std::map<std::string, std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const char* eq = std::strchr(*e, '=');
    if (eq != nullptr) env[std::string(*e, static_cast<size_t>(eq - *e))] = eq + 1;
  }
  for (const auto& [key, value] : set) env[key] = value;
  return env;
}

class ChildProcess {
 public:
  ChildProcess() = default;
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess() {
    if (m_pid > 0 && !m_reaped) {
      ::kill(-m_pid, SIGKILL);
      Reap();
    }
  }

  bool Start(const std::vector<std::string>& args, const std::map<std::string, std::string>& env,
             const std::filesystem::path& output) {
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setpgroup(&attr, 0);
    // The test runner's own signal set-up must not reach the child.
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    for (int s : {SIGTERM, SIGINT, SIGPIPE, SIGHUP}) sigaddset(&defaults, s);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> envText;
    for (const auto& [key, value] : env) envText.push_back(key + "=" + value);
    std::vector<char*> envp;
    for (auto& e : envText) envp.push_back(e.data());
    envp.push_back(nullptr);

    const int rc = posix_spawn(&m_pid, argv[0], &files, &attr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attr);
    if (rc != 0) {
      m_pid = 0;
      ADD_FAILURE() << "cannot start " << args[0] << ": " << std::strerror(rc);
      return false;
    }
    return true;
  }

  // The leader's pid (0 before Start), for signals a test sends on purpose.
  pid_t Pid() const { return m_reaped ? 0 : m_pid; }

  // True once the program has ended; it stays unreaped until Stop or the end.
  bool Exited() const {
    siginfo_t info{};
    return m_pid > 0 && (m_reaped || (::waitid(P_PID, static_cast<id_t>(m_pid), &info,
                                                WEXITED | WNOHANG | WNOWAIT) == 0 &&
                                      info.si_pid == m_pid));
  }

  // Sends `signal`, waits up to `bound` for the end, then clears the rest of
  // the group away. The wait status, or -1 when the program had to be killed.
  int Stop(int signal, Clock::duration bound) {
    if (m_pid <= 0 || m_reaped) return m_status;
    ::kill(m_pid, signal);
    const bool ended = WaitFor(bound, [this] { return Exited(); });
    ::kill(-m_pid, SIGKILL);
    Reap();
    return ended ? m_status : -1;
  }

 private:
  void Reap() {
    while (::waitpid(m_pid, &m_status, 0) < 0 && errno == EINTR) {
    }
    m_reaped = true;
  }

  pid_t m_pid = 0;
  bool m_reaped = false;
  int m_status = -1;
};

}  // namespace childproc
