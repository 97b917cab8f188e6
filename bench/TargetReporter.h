// The console table every benchmark program prints, followed by one line per
// benchmark that has a speed target: its time against the target, met or
// MISSED. Single runs and the mean of repetitions are judged; the other
// aggregates are not.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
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

class TargetReporter : public benchmark::ConsoleReporter {
 public:
  TargetReporter(std::vector<Target> targets, LineFormat format)
      : m_targets(std::move(targets)), m_format(format) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      const double time = r.GetAdjustedRealTime();  // in the run's own unit
      const std::string name = r.benchmark_name();
      const double limit = LimitFor(name);
      const bool single = r.run_type == Run::RT_Iteration;
      const bool mean = r.run_type == Run::RT_Aggregate && r.aggregate_name == "mean";
      if (limit > 0 && (single || mean)) m_lines.push_back(m_format(name, time, limit));
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const auto& l : m_lines) std::printf("%s\n", l.c_str());
  }

 private:
  // The last target that matches wins; none matching means no target.
  double LimitFor(const std::string& name) const {
    double limit = 0;
    for (const Target& t : m_targets)
      for (const std::string& prefix : t.prefixes)
        if (name.find(prefix) == 0) limit = t.limit;
    return limit;
  }

  std::vector<Target> m_targets;
  LineFormat m_format;
  std::vector<std::string> m_lines;
};

}  // namespace benchtarget
