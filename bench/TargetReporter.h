// The console table every benchmark program prints, followed by one line per
// benchmark that has a speed target: its time against the target, met or
// MISSED. Single runs and the mean of repetitions are judged; the other
// aggregates are not. A benchmark that measures something other than time
// (memory, a share of the processor) reports it as a user counter, judged by
// a counter target that names the counter and its unit.
//
// A benchmark may also carry its targets itself, as user counters: a counter
// `target_ms` is a target for its time, in ms, and a counter `target_<name>`
// one for its counter `<name>`. The GUI benchmarks' shared main judges those.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace benchtarget {

// A benchmark whose name starts with one of the prefixes has this target, in
// the unit the benchmark reports in.
struct Target {
  std::vector<std::string> prefixes;
  double limit = 0;
};

// A benchmark whose name starts with one of the prefixes has this target for
// the user counter `counter` of its runs, in `unit`: below `limit`, or at
// least `limit` for a rate.
struct CounterTarget {
  std::vector<std::string> prefixes;
  std::string counter;
  double limit = 0;
  std::string unit;
  bool atLeast = false;
};

// How a judged run is printed: name, time and target in the run's unit.
using LineFormat = std::string (*)(const std::string& name, double time, double limit);

// "name: 123.456000 us, target < 4000 us: met"
inline std::string MicrosecondLine(const std::string& name, double us, double limit) {
  return name + ": " + std::to_string(us) + " us, target < " +
         std::to_string(static_cast<int>(limit)) + " us: " + (us < limit ? "met" : "MISSED");
}

// "name: 0.1234 ms, target < 0.3 ms: met"
inline std::string MillisecondLine(const std::string& name, double ms, double limit) {
  char line[256];
  std::snprintf(line, sizeof line, "%s: %.4f ms, target < %g ms: %s", name.c_str(), ms, limit,
                ms < limit ? "met" : "MISSED");
  return line;
}

// "name rss: 85.25 MB, target < 120 MB: met", ">=" for a rate.
inline std::string CounterLine(const std::string& name, const CounterTarget& t, double value) {
  char line[256];
  const std::string unit = t.unit.empty() ? "" : " " + t.unit;
  const bool met = t.atLeast ? value >= t.limit : value < t.limit;
  std::snprintf(line, sizeof line, "%s %s: %.2f%s, target %s %g%s: %s", name.c_str(), t.counter.c_str(), value,
                unit.c_str(), t.atLeast ? ">=" : "<", t.limit, unit.c_str(), met ? "met" : "MISSED");
  return line;
}

class TargetReporter : public benchmark::ConsoleReporter {
 public:
  static constexpr const char* kCarried = "target_";

  TargetReporter(std::vector<Target> targets, LineFormat format, std::vector<CounterTarget> counters = {})
      : m_targets(std::move(targets)), m_counters(std::move(counters)), m_format(format) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      const double time = r.GetAdjustedRealTime();  // in the run's own unit
      const std::string name = r.benchmark_name();
      const double limit = LimitFor(name);
      const bool single = r.run_type == Run::RT_Iteration;
      const bool mean = r.run_type == Run::RT_Aggregate && r.aggregate_name == "mean";
      if (!single && !mean) continue;
      if (limit > 0) m_lines.push_back(m_format(name, time, limit));
      // A run that failed measured nothing: its counters are not judged.
      if (r.error_occurred) continue;
      for (const auto& [counter, target] : r.counters) {
        if (counter.rfind(kCarried, 0) != 0) continue;
        const std::string what = counter.substr(std::strlen(kCarried));
        if (what == "ms") {
          if (limit > 0) continue;  // judged above
          const double ms = time * 1e3 / benchmark::GetTimeUnitMultiplier(r.time_unit);
          m_lines.push_back(MillisecondLine(name, ms, target.value));
        } else if (const auto c = r.counters.find(what); c != r.counters.end()) {
          m_lines.push_back(CounterLine(name, {{}, what, target.value, ""}, c->second));
        }
      }
      for (const CounterTarget& t : m_counters) {
        const auto c = r.counters.find(t.counter);
        if (Matches(t.prefixes, name) && c != r.counters.end()) m_lines.push_back(CounterLine(name, t, c->second));
      }
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const auto& l : m_lines) std::printf("%s\n", l.c_str());
  }

 private:
  static bool Matches(const std::vector<std::string>& prefixes, const std::string& name) {
    for (const std::string& prefix : prefixes)
      if (name.find(prefix) == 0) return true;
    return false;
  }

  // The last target that matches wins; none matching means no target.
  double LimitFor(const std::string& name) const {
    double limit = 0;
    for (const Target& t : m_targets)
      if (Matches(t.prefixes, name)) limit = t.limit;
    return limit;
  }

  std::vector<Target> m_targets;
  std::vector<CounterTarget> m_counters;
  LineFormat m_format;
  std::vector<std::string> m_lines;
};

// The main() of a benchmark program whose targets are all counters, given
// here or carried by the benchmarks themselves.
inline int RunJudged(int argc, char** argv, std::vector<CounterTarget> counters) {
  benchmark::Initialize(&argc, argv);
  TargetReporter reporter({}, MillisecondLine, std::move(counters));
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}

}  // namespace benchtarget
