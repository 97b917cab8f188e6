// What the running program costs a tuning laptop while it sits connected and
// idle with its window shown: the real `tarvex` on a virtual X server of its
// own (Xvfb), against the fake device program on a free loopback port, as the
// display tests start them. The figures, read from /proc:
//   - rss: resident memory (VmRSS) once the start-up read is done and the
//     link has settled into idle polling (target under 120 MB: a tuning
//     laptop runs other tools);
//   - growth: VmRSS at the end of the idle period less at its start (target
//     under 2 MB: no leak over a day in a car);
//   - cpu: user and system time of every thread of the program over the idle
//     period, as a share of one core (target under 3 %: a laptop on battery);
//   - wakeups_per_poll: the voluntary context switches of every thread of
//     the program (each is a sleep, so a wake-up follows) over the idle polls
//     the device answered meanwhile (target under 1.5);
//   - cpu_us_per_poll: the same CPU time over the same polls, in us (target
//     under 120);
//   - over_floor: cpu_us_per_poll over floor_us_per_poll, what the bare
//     exchange costs this machine now (target under 1.5: the program's own
//     work adds at most half of it).
// The bare exchange is what no program polling this device can do without:
// a 24-byte request over loopback TCP to a process of its own that answers
// 51 bytes, one timed sleep of the poll's pace, the read of the answer. It
// runs on a thread of the benchmark through the whole idle period, so it
// meets the same load as the program. On a machine saturated by a parallel
// build every system call and switch costs several times what it costs on
// a quiet one, and the load swings from minute to minute (on an 8-core
// virtual machine the bare exchange went from 72 us quiet to 150-300 us),
// so the absolute figure holds only on a machine with cores to spare; the
// ratio holds on any. The idle period runs from one of the device's 5 s poll
// summaries to another, so the poll count covers whole windows. Besides,
// peak_rss is the largest resident size seen while idle, polls the count,
// preempted_per_poll the involuntary switches (the machine's load, not the
// program's doing) and polls_per_s the rate.
//
//   bench_idle_cost [--idle_seconds=600] [benchmark flags]
//
// The idle period is 10 minutes unless a shorter one is asked for; run by
// hand, like every benchmark. Stopped by a signal (a `timeout`, Ctrl-C), it
// stops the program, the device and the X server first, as a failed display
// test does, and then ends by that signal.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "TargetReporter.h"
#include "e2e/display/DisplaySession.h"

namespace {

using Clock = std::chrono::steady_clock;

int g_idleSeconds = 600;
constexpr auto kSampleEvery = std::chrono::seconds(5);
// The fake device sums up its idle polls every 5 s: a summary after the last
// start-up read says the program has gone over to idle polling.
constexpr auto kSettleBound = std::chrono::seconds(30);
// One summary window and some.
constexpr auto kSummaryBound = std::chrono::seconds(15);

// VmRSS of `pid` in MB (2^20 bytes), nothing once it is gone.
std::optional<double> ResidentMb(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line)) {
    long kb = 0;
    if (std::sscanf(line.c_str(), "VmRSS: %ld kB", &kb) == 1) return kb / 1024.0;
  }
  return std::nullopt;
}

// User plus system time of every thread of `pid`, in seconds.
std::optional<double> CpuSeconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The command name may hold spaces and brackets: the fields follow the last ')'.
  const size_t close = text.rfind(')');
  if (close == std::string::npos) return std::nullopt;
  std::istringstream fields(text.substr(close + 1));
  std::string field;
  unsigned long long utime = 0, stime = 0;
  // After the name: state is field 3, utime field 14, stime field 15.
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) utime = std::strtoull(field.c_str(), nullptr, 10);
    if (i == 15) stime = std::strtoull(field.c_str(), nullptr, 10);
  }
  if (!fields) return std::nullopt;
  return static_cast<double>(utime + stime) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

struct Switches {
  long long voluntary = 0;
  long long involuntary = 0;
};

// One thread's name, switches and CPU ticks.
struct ThreadCount {
  std::string name;
  Switches switches;
  long long ticks = 0;
};

// Every thread `pid` has now, by thread id.
std::optional<std::map<std::string, ThreadCount>> Threads(pid_t pid) {
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  std::error_code error;
  std::filesystem::directory_iterator it(tasks, error);
  if (error) return std::nullopt;
  std::map<std::string, ThreadCount> threads;
  for (const auto& task : it) {
    ThreadCount& t = threads[task.path().filename().string()];
    std::ifstream status(task.path() / "status");
    std::string line;
    while (std::getline(status, line)) {
      long long n = 0;
      char name[64] = {};
      if (std::sscanf(line.c_str(), "Name: %63[^\n]", name) == 1) t.name = name;
      if (std::sscanf(line.c_str(), "voluntary_ctxt_switches: %lld", &n) == 1) t.switches.voluntary = n;
      if (std::sscanf(line.c_str(), "nonvoluntary_ctxt_switches: %lld", &n) == 1) t.switches.involuntary = n;
    }
    std::ifstream stat(task.path() / "stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const size_t close = text.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream fields(text.substr(close + 1));
    std::string field;
    for (int i = 3; i <= 15 && fields >> field; ++i)
      if (i == 14 || i == 15) t.ticks += std::strtoll(field.c_str(), nullptr, 10);
  }
  return threads;
}

// The device's next "N idle poll(s) answered" after log offset `from`: its N
// and the offset just past it; nothing when none came within `bound`.
struct Summary {
  long polls = 0;
  size_t end = 0;
};
std::optional<Summary> NextSummary(e2e::DisplaySession& session, size_t from, e2e::Bound bound) {
  static const std::regex kLine(R"(^([0-9]+) idle poll\(s\) answered$)");
  const auto until = Clock::now() + bound;
  for (;;) {
    const std::string text = session.DeviceLog();
    size_t at = from;
    while (at < text.size()) {
      const size_t eol = text.find('\n', at);
      if (eol == std::string::npos) break;  // a line still being written
      std::smatch m;
      const std::string line = text.substr(at, eol - at);
      if (std::regex_match(line, m, kLine)) return Summary{std::atol(m[1].str().c_str()), eol + 1};
      at = eol + 1;
    }
    if (Clock::now() >= until || !session.AppRunning()) return std::nullopt;
    // Fine enough that the snapshot taken on it belongs to the same window.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// What one point of the idle period read from /proc.
struct Snapshot {
  double rss = 0;
  double cpu = 0;
  std::map<std::string, ThreadCount> threads;
  Clock::time_point at;
};
std::optional<Snapshot> Take(pid_t pid) {
  const auto rss = ResidentMb(pid);
  const auto cpu = CpuSeconds(pid);
  const auto threads = Threads(pid);
  if (!rss || !cpu || !threads) return std::nullopt;
  return Snapshot{*rss, *cpu, *threads, Clock::now()};
}

// What each thread alive at `s1` did since `s0` (from nothing, for a thread
// started since). A thread that ended in between is left out: Qt's pool
// threads end once they have idled a while, so what they leave behind is
// their start-up, not the idle period's.
std::map<std::string, ThreadCount> Since(const Snapshot& s0, const Snapshot& s1) {
  std::map<std::string, ThreadCount> delta;
  for (const auto& [tid, t1] : s1.threads) {
    const auto t0 = s0.threads.find(tid);
    const ThreadCount before = t0 == s0.threads.end() ? ThreadCount{} : t0->second;
    delta[tid] = ThreadCount{t1.name,
                             {t1.switches.voluntary - before.switches.voluntary,
                              t1.switches.involuntary - before.switches.involuntary},
                             t1.ticks - before.ticks};
  }
  return delta;
}

Switches Sum(const std::map<std::string, ThreadCount>& threads) {
  Switches sum;
  for (const auto& [tid, t] : threads) {
    sum.voluntary += t.switches.voluntary;
    sum.involuntary += t.switches.involuntary;
  }
  return sum;
}

// Where the wake-ups and the time went, thread by thread, per poll.
void PrintThreads(const std::map<std::string, ThreadCount>& delta, long polls) {
  const double tick = 1e6 / static_cast<double>(::sysconf(_SC_CLK_TCK));
  for (const auto& [tid, t] : delta) {
    if (t.switches.voluntary == 0 && t.ticks == 0) continue;
    std::printf("  thread %-16s %6.2f wake-ups/poll %8.1f us CPU/poll\n", t.name.c_str(),
                static_cast<double>(t.switches.voluntary) / static_cast<double>(polls),
                static_cast<double>(t.ticks) * tick / static_cast<double>(polls));
  }
}

// The idle link's pace: about 90 polls a second.
constexpr auto kPollPace = std::chrono::microseconds(11100);

double ThreadCpuUs() {
  timespec t{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

// The bare exchange until `stop`: this thread's CPU time per exchange in us,
// nothing when the loopback pair could not be set up.
std::optional<double> BareExchangeUs(const std::atomic<bool>& stop) {
  constexpr size_t kRequest = 24, kAnswer = 51;
  const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener < 0) return std::nullopt;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener, 1) != 0 ||
      ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    ::close(listener);
    return std::nullopt;
  }
  const int one = 1;
  const pid_t answerer = ::fork();
  if (answerer < 0) {
    ::close(listener);
    return std::nullopt;
  }
  if (answerer == 0) {
    // Only calls safe after a fork of a threaded process. The stopping
    // signals the parent leaves to its watcher end this child at once.
    sigset_t none;
    ::sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    const int peer = ::accept(listener, nullptr, nullptr);
    ::setsockopt(peer, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    char request[kRequest];
    const char answer[kAnswer] = {};
    while (::recv(peer, request, sizeof request, MSG_WAITALL) == static_cast<ssize_t>(sizeof request))
      if (::send(peer, answer, sizeof answer, MSG_NOSIGNAL) != static_cast<ssize_t>(sizeof answer)) break;
    ::_exit(0);
  }
  ::close(listener);
  std::optional<double> perExchange;
  const int link = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (link >= 0 && ::connect(link, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
    ::setsockopt(link, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    const char request[kRequest] = {};
    char answer[kAnswer];
    long exchanges = 0;
    const double cpu0 = ThreadCpuUs();
    const auto start = Clock::now();
    for (auto due = start + kPollPace; !stop.load(); due += kPollPace) {
      if (::send(link, request, sizeof request, MSG_NOSIGNAL) != static_cast<ssize_t>(sizeof request)) break;
      std::this_thread::sleep_until(due);
      if (::recv(link, answer, sizeof answer, MSG_WAITALL) != static_cast<ssize_t>(sizeof answer)) break;
      ++exchanges;
    }
    if (exchanges > 0) perExchange = (ThreadCpuUs() - cpu0) / static_cast<double>(exchanges);
  }
  if (link >= 0) ::close(link);
  ::waitpid(answerer, nullptr, 0);
  return perExchange;
}

// The session's temporary folder while a run is on, for the signal watcher.
std::mutex g_runMutex;
std::filesystem::path g_runDir;

// The idle period of one run of the program; false, with the error given to
// `state`, when the run could not be measured.
bool MeasureIdle(benchmark::State& state) {
  e2e::DisplaySession session;
  // The watcher cleans the folder up only while the session owns it.
  struct RunDir {
    explicit RunDir(const std::filesystem::path& dir) {
      std::lock_guard lock(g_runMutex);
      g_runDir = dir;
    }
    ~RunDir() {
      std::lock_guard lock(g_runMutex);
      g_runDir.clear();
    }
  } runDir(session.Dir());
  if (!session.Start()) {
    state.SkipWithError("the display, the device or the program did not start");
    return false;
  }
  const pid_t pid = session.AppPid();
  // The start-up reads the working preset's last output block; after it
  // the device sums up the idle polls that follow.
  const std::string lastRead = session.WaitForDeviceLog(R"(^A2 4/11 p0 .* -> 53 )", 0, e2e::kStartBound);
  const auto settled = lastRead.empty() ? std::nullopt : NextSummary(session, session.DeviceLogMark(), kSettleBound);
  // The idle period starts on a summary, so its windows are whole.
  const auto first = settled ? NextSummary(session, settled->end, kSummaryBound) : std::nullopt;
  if (!first) {
    state.SkipWithError("the program did not finish its start-up read and go idle");
    return false;
  }
  std::atomic<bool> stopBare{false};
  std::optional<double> bareUs;
  std::thread bare([&] { bareUs = BareExchangeUs(stopBare); });
  const auto s0 = Take(pid);
  double peak = s0 ? s0->rss : 0;
  const auto end = Clock::now() + std::chrono::seconds(g_idleSeconds);
  bool alive = s0.has_value();
  while (alive && Clock::now() < end) {
    std::this_thread::sleep_for(std::min<Clock::duration>(kSampleEvery, end - Clock::now()));
    const auto rss = ResidentMb(pid);
    alive = rss.has_value() && session.AppRunning();
    if (alive) peak = std::max(peak, *rss);
  }
  // Every poll of the windows logged so far, and of the one the next
  // summary closes: the snapshot is taken on that summary.
  long polls = 0;
  std::optional<Summary> last;
  const size_t endMark = session.DeviceLogMark();
  for (size_t from = first->end; alive;) {
    last = NextSummary(session, from, kSummaryBound);
    if (!last) break;
    polls += last->polls;
    from = last->end;
    if (from >= endMark) break;
  }
  const auto s1 = alive && last ? Take(pid) : std::nullopt;
  stopBare = true;
  bare.join();
  if (!s1 || polls <= 0) {
    state.SkipWithError("the program ended while idle");
    return false;
  }
  if (!bareUs) {
    state.SkipWithError("the bare exchange over loopback could not be set up");
    return false;
  }
  const double seconds = std::chrono::duration<double>(s1->at - s0->at).count();
  const double cpu = s1->cpu - s0->cpu;
  const auto delta = Since(*s0, *s1);
  const Switches switches = Sum(delta);
  state.counters["rss"] = s0->rss;
  state.counters["growth"] = s1->rss - s0->rss;
  state.counters["peak_rss"] = std::max(peak, s1->rss);
  state.counters["cpu"] = 100.0 * cpu / seconds;
  state.counters["idle_s"] = seconds;
  state.counters["polls"] = static_cast<double>(polls);
  state.counters["polls_per_s"] = polls / seconds;
  state.counters["wakeups_per_poll"] =
      static_cast<double>(switches.voluntary) / static_cast<double>(polls);
  state.counters["preempted_per_poll"] =
      static_cast<double>(switches.involuntary) / static_cast<double>(polls);
  state.counters["cpu_us_per_poll"] = 1e6 * cpu / static_cast<double>(polls);
  state.counters["floor_us_per_poll"] = *bareUs;
  state.counters["over_floor"] = state.counters["cpu_us_per_poll"].value / *bareUs;
  char line[256];
  std::snprintf(line, sizeof line,
                "idle %.0f s, %ld polls: %.2f wake-ups/poll, %.1f us CPU/poll, %.2f %% of a core, %.1f MB resident",
                seconds, polls, state.counters["wakeups_per_poll"].value, state.counters["cpu_us_per_poll"].value,
                state.counters["cpu"].value, s0->rss);
  state.SetLabel(line);
  PrintThreads(delta, polls);
  std::printf("  bare exchange meanwhile  %8.1f us CPU/poll\n", *bareUs);
  return true;
}

void BM_ConnectedIdle(benchmark::State& state) {
  for (auto _ : state) {
    if (const std::string why = e2e::DisplaySession::MissingTools(); !why.empty()) {
      state.SkipWithError(why.c_str());
      return;
    }
    if (!MeasureIdle(state)) return;
  }
}
BENCHMARK(BM_ConnectedIdle)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// The leaders of this process's children (each heads a process group of its
// own), read from /proc so the watcher shares no state with the session.
std::vector<std::pair<pid_t, std::string>> Children() {
  std::vector<std::pair<pid_t, std::string>> children;
  const pid_t self = ::getpid();
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename().string();
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream in(entry.path() / "stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t open = text.find('('), close = text.rfind(')');
    if (open == std::string::npos || close == std::string::npos) continue;
    char state = 0;
    int parent = 0;
    if (std::sscanf(text.c_str() + close + 1, " %c %d", &state, &parent) != 2 || parent != self) continue;
    children.emplace_back(static_cast<pid_t>(std::atol(name.c_str())), text.substr(open + 1, close - open - 1));
  }
  return children;
}

// Stops what the run started as a display test's session does: the program
// first, so it never sees its device vanish, then the device, then the X
// server; each gets SIGTERM and a bound, then its group goes.
void StopChildren() {
  auto children = Children();
  const auto rank = [](const std::string& name) { return name == "tarvex" ? 0 : name == "fake_device" ? 1 : 2; };
  std::stable_sort(children.begin(), children.end(),
                   [&](const auto& a, const auto& b) { return rank(a.second) < rank(b.second); });
  for (const auto& [pid, name] : children) {
    ::kill(pid, SIGTERM);
    const auto until = Clock::now() + std::chrono::seconds(10);
    siginfo_t info{};
    while (Clock::now() < until) {
      info.si_pid = 0;
      if (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(-pid, SIGKILL);
  }
  std::lock_guard lock(g_runMutex);
  if (!g_runDir.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(g_runDir, ignored);
  }
}

// Waits for a stopping signal on a thread of its own (the others block
// them), cleans up, and ends the process by that signal.
void WatchStopSignals(sigset_t signals) {
  std::thread([signals] {
    int signal = 0;
    if (::sigwait(&signals, &signal) != 0) return;
    std::fprintf(stderr, "bench_idle_cost: %s, stopping the program, the device and the X server\n",
                 ::strsignal(signal));
    StopChildren();
    ::signal(signal, SIG_DFL);
    ::pthread_sigmask(SIG_UNBLOCK, &signals, nullptr);
    ::raise(signal);
  }).detach();
}

// Takes --idle_seconds=N out of the arguments; false on a bad value.
bool TakeIdleSeconds(int& argc, char** argv) {
  constexpr const char* kFlag = "--idle_seconds=";
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], kFlag, std::strlen(kFlag)) == 0) {
      char* rest = nullptr;
      const long value = std::strtol(argv[i] + std::strlen(kFlag), &rest, 10);
      if (rest == nullptr || *rest != '\0' || value < 1 || value > 24 * 3600) return false;
      g_idleSeconds = static_cast<int>(value);
    } else {
      argv[kept++] = argv[i];
    }
  }
  argc = kept;
  argv[argc] = nullptr;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (!TakeIdleSeconds(argc, argv)) {
    std::fprintf(stderr, "bench_idle_cost: --idle_seconds takes whole seconds, 1 to 86400\n");
    return 2;
  }
  // Blocked before any thread starts, so only the watcher takes them; the
  // children get the default set-up back (ChildProcess).
  sigset_t stopping;
  sigemptyset(&stopping);
  for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&stopping, s);
  ::pthread_sigmask(SIG_BLOCK, &stopping, nullptr);
  WatchStopSignals(stopping);
  // No time target: the figures are the counters.
  return benchtarget::RunJudged(argc, argv,
                                {{{"BM_ConnectedIdle"}, "rss", 120, "MB"},
                                 {{"BM_ConnectedIdle"}, "growth", 2, "MB"},
                                 {{"BM_ConnectedIdle"}, "cpu", 3, "%"},
                                 {{"BM_ConnectedIdle"}, "wakeups_per_poll", 1.5, "per poll"},
                                 {{"BM_ConnectedIdle"}, "cpu_us_per_poll", 120, "us"},
                                 {{"BM_ConnectedIdle"}, "over_floor", 1.5, "x the bare exchange"}});
}
