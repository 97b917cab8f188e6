// The main of the GUI benchmarks (bench/gui_*.cpp and the files bench/CMakeLists.txt
// lists): the Qt application starts as the program starts it, on the
// offscreen platform unless QT_QPA_PLATFORM names another, before any
// benchmark makes a widget; then every benchmark of the file runs. The
// targets the benchmarks carry (counters target_ms, target_<counter>) are
// judged after the table, met or MISSED.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "TargetReporter.h"
#include "res/AppSetup.h"

int main(int argc, char** argv) {
  // Qt takes its own arguments first; the rest are the benchmark's.
  const auto app = appsetup::StartApplication(argc, argv, true);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchtarget::TargetReporter reporter({}, benchtarget::MillisecondLine);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
