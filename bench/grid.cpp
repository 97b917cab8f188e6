// The table control as the machine-preset dialog and a large table drive it,
// offscreen: a full repaint of the 7 x 2 preset grid (a click repaints the
// whole grid), a full repaint of a 100 x 20 grid in a 1000 x 700 viewport,
// one line-down step with the repaint of what it uncovered, and one Down key
// step with its repaint (a held key or a wheel spin steps several times a
// frame). Targets: 1 ms for the preset grid, 8 ms for the big grid's full
// repaint and for each step. Also a heading-click sort of 10,000 rows and the
// load of the largest text table accepted (100,000 cells) into fresh memory,
// as the installer's first load is, which the installer waits for: 100 ms
// and 500 ms.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QApplication>
#include <QScrollBar>
#include <string>

#include "presets/grid/GridCtrl.h"
#include "presets/grid/core/GridTextFile.h"
#include "res/AppSetup.h"
#include "TargetReporter.h"

namespace {

// Counts the paints a viewport receives.
struct PaintCounter : QObject {
  int paints = 0;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++paints;
    return false;
  }
};

void SetUpPresetGrid(CGridCtrl& g) {
  g.SetRowCount(7);
  g.SetFixedRowCount(1);
  g.SetColumnCount(2);
  g.SetFixedColumnCount(1);
  g.SetColumnWidth(1, 262);
  g.SetSingleRowSelection(true);
  g.SetEditable(false);
  for (int r = 0; r < 7; ++r)
    for (int c = 0; c < 2; ++c) g.SetItemFormat(r, c, 0x8025);
  g.SetGridColor(0xFF9933);
  g.OnSetFont({"Arial", 16, 400, false});
  g.SetItemText(0, 0, "No.");
  g.SetItemText(0, 1, "Preset");
  for (int n = 1; n <= 6; ++n) {
    g.SetItemText(n, 0, std::to_string(n));
    g.SetItemText(n, 1, "Preset " + std::to_string(n));
  }
  g.SetFocusCell(1, 1);
  g.resize(g.GetColumnWidth(0) + 262, 7 * g.GetRowHeight(1));
  g.show();
  QApplication::processEvents();
}

void SetUpBigGrid(CGridCtrl& g) {
  g.OnSetFont({"Arial", 16, 400, false});
  g.SetRowCount(100);
  g.SetColumnCount(20);
  g.SetFixedRowCount(1);
  g.SetFixedColumnCount(1);
  for (int r = 1; r < 100; ++r) {
    g.SetItemText(r, 0, std::to_string(r));
    for (int c = 1; c < 20; ++c) g.SetItemText(r, c, "Cell " + std::to_string(r * c));
  }
  g.SetFocusCell(1, 1);
  g.resize(1000 + g.verticalScrollBar()->sizeHint().width(), 700 + g.horizontalScrollBar()->sizeHint().height());
  g.show();
  QApplication::processEvents();
}

// What an update asked for, painted now.
void Flush() { QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest); }

void BM_PresetGridRepaint(benchmark::State& state) {
  CGridCtrl g;
  SetUpPresetGrid(g);
  for (auto _ : state) g.viewport()->repaint();
}
BENCHMARK(BM_PresetGridRepaint)->Unit(benchmark::kMillisecond);

void BM_BigGridRepaint(benchmark::State& state) {
  CGridCtrl g;
  SetUpBigGrid(g);
  for (auto _ : state) g.viewport()->repaint();
  state.counters["viewport_w"] = g.viewport()->width();
  state.counters["viewport_h"] = g.viewport()->height();
}
BENCHMARK(BM_BigGridRepaint)->Unit(benchmark::kMillisecond);

void BM_BigGridLineDown(benchmark::State& state) {
  CGridCtrl g;
  SetUpBigGrid(g);
  PaintCounter counter;
  g.viewport()->installEventFilter(&counter);
  for (auto _ : state) {
    if (g.verticalScrollBar()->value() >= g.verticalScrollBar()->maximum()) {
      state.PauseTiming();
      g.OnVScroll(gridscroll::kTop);
      Flush();
      state.ResumeTiming();
    }
    g.OnVScroll(gridscroll::kLineDown);
    Flush();
  }
  state.counters["paints_per_step"] = static_cast<double>(counter.paints) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BigGridLineDown)->Unit(benchmark::kMillisecond);

void BM_BigGridKeyDown(benchmark::State& state) {
  CGridCtrl g;
  SetUpBigGrid(g);
  for (auto _ : state) {
    g.OnKeyDown(gridkey::kDown, false, false);  // wraps to the top after the last row
    Flush();
  }
}
BENCHMARK(BM_BigGridKeyDown)->Unit(benchmark::kMillisecond);

void BM_SortTenThousandRows(benchmark::State& state) {
  CGridCtrl g;
  g.SetColumnCount(2);
  g.SetRowCount(10001);
  g.SetFixedRowCount(1);
  for (int r = 1; r <= 10000; ++r) g.SetItemText(r, 1, "Row " + std::to_string((r * 7919) % 10000));
  bool ascending = true;
  for (auto _ : state) {
    g.SortByText(1, ascending);
    ascending = !ascending;
  }
}
BENCHMARK(BM_SortTenThousandRows)->Unit(benchmark::kMillisecond);

void BM_LoadLargestTextTable(benchmark::State& state) {
  std::string text;
  for (int c = 0; c < 10; ++c) text += (c ? ",H" : "H") + std::to_string(c);
  text += '\n';
  for (int r = 1; r < 10000; ++r) {
    for (int c = 0; c < 10; ++c) text += (c ? "," : "") + std::to_string(r * c);
    text += '\n';
  }
  CGridCtrl g;
  for (auto _ : state) {
    // Every load as the installer's first: the last table's cells are freed
    // and their pages handed back, so this one takes fresh memory again.
    // Without it the figure was a warm load wherever the first load alone
    // ran under the minimum time (a quiet machine), and the cold first load
    // elsewhere.
    state.PauseTiming();
    g.DeleteAllItems();
    malloc_trim(0);
    state.ResumeTiming();
    GridTextFile::Table table;
    GridTextFile::Parse(text, table);
    GridTextFile::Apply(table, g);
  }
}
BENCHMARK(BM_LoadLargestTextTable)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  const auto app = appsetup::StartApplication(argc, argv, true);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchtarget::TargetReporter reporter(
      {{{"BM_PresetGridRepaint"}, 1},
       {{"BM_BigGridRepaint", "BM_BigGridLineDown", "BM_BigGridKeyDown"}, 8},
       {{"BM_SortTenThousandRows"}, 100},
       {{"BM_LoadLargestTextTable"}, 500}},
      benchtarget::MillisecondLine);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
