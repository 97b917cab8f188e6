// Two costs of the System and network dialogs that an installer feels. The
// System dialog built, loaded and painted: its eight channel groups, 56
// fields and eight curves must appear at once, target under 100 ms. A knee
// drag step in the network dialog (threshold and voltage fields, the
// model, the graph's repaint): target under 8 ms, so that the knee keeps
// pace with the pointer.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPoint>

#include "controls/fields/COM_EXT_LIMStatic.h"
#include "model/KTV_Data.h"
#include "model/ProcessState.h"
#include "pages/input/system/Adv_Seting.h"
#include "pages/input/system/CurSYSDlg.h"
#include "pages/input/system/core/AdvSetingOwner.h"
#include "support/core/ScriptedPrompts.h"

namespace {

class QuietOwner : public IAdvSetingOwner {
 public:
  void SendCommand(int, int) override {}
  void SetBlock5Pending(int) override {}
  bool IsConnected() override { return false; }
  void WriteLineSetting() override {}
};

void BM_SystemDialogOpen(benchmark::State& state) {
  CKTV_Data tree;
  for (auto _ : state) {
    CCurSYSDlg dlg(&tree);
    dlg.show();
    dlg.repaint();
    benchmark::DoNotOptimize(&dlg);
  }
  state.counters["target_ms"] = 100;
}
BENCHMARK(BM_SystemDialogOpen)->Unit(benchmark::kMillisecond);

void BM_NetworkKneeDragStep(benchmark::State& state) {
  CKTV_Data tree;
  QuietOwner owner;
  ScriptedPrompts prompts;
  CAdv_Seting dlg(owner, prompts, &tree);
  dlg.show();
  QCoreApplication::processEvents();
  CCOM_EXT_LIMStatic* graph = dlg.Graph();
  const int x = graph->width() / 2;
  int step = 0;
  for (auto _ : state) {
    // Alternate between two rows of the plot, so every step changes the code.
    graph->DragThreshold(QPoint(x, (step++ % 2) ? graph->height() / 3 : graph->height() / 2));
    graph->repaint();
  }
  state.counters["target_ms"] = 8;
}
BENCHMARK(BM_NetworkKneeDragStep)->Unit(benchmark::kMillisecond);

}  // namespace
