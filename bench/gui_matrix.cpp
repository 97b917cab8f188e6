// The mixing matrix's two costs an installer feels, with the matrix in
// front. An output switch: the matrix's share of SelectOutput (every column
// bare, then re-skinned: 192 faders and 192 switches) and the page's
// repaint; target under 20 ms, so that the switch (whole call under 40 ms)
// feels instant. A reload: the tree's 192 levels into the columns and the
// repaint, which every device read, file load and lock change runs; target
// under 20 ms.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QWidget>

#include "model/KTV_Data.h"
#include "model/KTV_OutData.h"
#include "model/ProcessState.h"
#include "pages/input/matrix/MixInPutCom.h"

namespace {

struct Rig {
  CKTV_Data tree;
  QWidget window;
  CMixInPutCom* page;
  Rig() {
    tree.BindAsDocumentTree();
    g_CurOutput = 0;
    window.resize(1282, 460);
    page = new CMixInPutCom(&window);
    page->CreateColumns(nullptr, &tree);
    window.show();
    QCoreApplication::processEvents();
  }
  ~Rig() { g_CurOutput = 0; }
};

void BM_SelectOutputMatrixShare(benchmark::State& state) {
  Rig rig;
  for (auto _ : state) {
    const int old = g_CurOutput;
    rig.page->ResetSliderSkins();
    rig.page->RepaintColumn(old);
    g_CurOutput = (old + 1) % 12;
    rig.page->UpdateSkins();
    rig.page->RepaintColumn(g_CurOutput);
    rig.page->repaint();
  }
  state.counters["target_ms"] = 20;
}
BENCHMARK(BM_SelectOutputMatrixShare)->Unit(benchmark::kMillisecond);

void BM_ReloadLevelsAndRepaint(benchmark::State& state) {
  Rig rig;
  int step = 0;
  for (auto _ : state) {
    // Different levels each time, so every field and fader really changes.
    ++step;
    for (int o = 0; o < 12; ++o)
      for (int k = 0; k < 16; ++k) rig.tree.GetOutData(o)->SetMixLevel(k, (step * 7 + o + k) % 101);
    rig.page->ReloadLevels();
    rig.page->repaint();
  }
  state.counters["target_ms"] = 20;
}
BENCHMARK(BM_ReloadLevelsAndRepaint)->Unit(benchmark::kMillisecond);

}  // namespace
