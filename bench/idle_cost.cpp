// What the running program costs a tuning laptop while it sits connected and
// idle with its window shown: the real `tarvex` on a virtual X server of its
// own (Xvfb), against the fake device program on a free loopback port, as the
// display tests start them. Three figures, read from /proc:
//   - rss: resident memory (VmRSS) once the start-up read is done and the
//     link has settled into idle polling (target under 120 MB: a tuning
//     laptop runs other tools);
//   - growth: VmRSS at the end of the idle period less at its start (target
//     under 2 MB: no leak over a day in a car);
//   - cpu: user and system time of every thread of the program over the idle
//     period, as a share of one core (target under 3 %: a laptop on battery).
// Besides, peak_rss is the largest resident size seen while idle.
//
//   bench_idle_cost [--idle_seconds=600] [benchmark flags]
//
// The idle period is 10 minutes unless a shorter one is asked for; run by
// hand, like every benchmark.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "TargetReporter.h"
#include "e2e/display/DisplaySession.h"

namespace {

using Clock = std::chrono::steady_clock;

int g_idleSeconds = 600;
constexpr auto kSampleEvery = std::chrono::seconds(5);
// The fake device sums up its idle polls every 5 s: a summary after the last
// start-up read says the program has gone over to idle polling.
constexpr auto kSettleBound = std::chrono::seconds(30);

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

void BM_ConnectedIdle(benchmark::State& state) {
  for (auto _ : state) {
    if (const std::string why = e2e::DisplaySession::MissingTools(); !why.empty()) {
      state.SkipWithError(why.c_str());
      return;
    }
    e2e::DisplaySession session;
    if (!session.Start()) {
      state.SkipWithError("the display, the device or the program did not start");
      return;
    }
    const pid_t pid = session.AppPid();
    // The start-up reads the working preset's last output block; after it
    // the device sums up the idle polls that follow.
    const std::string lastRead = session.WaitForDeviceLog(R"(^A2 4/11 p0 .* -> 53 )", 0, e2e::kStartBound);
    if (lastRead.empty() ||
        session.WaitForDeviceLog(R"(^[0-9]+ idle poll\(s\) answered$)", session.DeviceLogMark(), kSettleBound)
            .empty()) {
      state.SkipWithError("the program did not finish its start-up read and go idle");
      return;
    }

    const auto rss0 = ResidentMb(pid);
    const auto cpu0 = CpuSeconds(pid);
    const auto t0 = Clock::now();
    double peak = rss0.value_or(0);
    const auto end = t0 + std::chrono::seconds(g_idleSeconds);
    bool alive = rss0 && cpu0;
    while (alive && Clock::now() < end) {
      std::this_thread::sleep_for(std::min<Clock::duration>(kSampleEvery, end - Clock::now()));
      const auto rss = ResidentMb(pid);
      alive = rss.has_value() && session.AppRunning();
      if (alive) peak = std::max(peak, *rss);
    }
    const auto rss1 = ResidentMb(pid);
    const auto cpu1 = CpuSeconds(pid);
    const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    if (!alive || !rss1 || !cpu1) {
      state.SkipWithError("the program ended while idle");
      return;
    }
    state.counters["rss"] = *rss0;
    state.counters["growth"] = *rss1 - *rss0;
    state.counters["peak_rss"] = peak;
    state.counters["cpu"] = 100.0 * (*cpu1 - *cpu0) / seconds;
    state.counters["idle_s"] = seconds;
  }
}
BENCHMARK(BM_ConnectedIdle)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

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
  benchmark::Initialize(&argc, argv);
  // No time target: the figures are the counters.
  benchtarget::TargetReporter reporter({}, benchtarget::MillisecondLine,
                                       {{{"BM_ConnectedIdle"}, "rss", 120, "MB"},
                                        {{"BM_ConnectedIdle"}, "growth", 2, "MB"},
                                        {{"BM_ConnectedIdle"}, "cpu", 3, "%"}});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
