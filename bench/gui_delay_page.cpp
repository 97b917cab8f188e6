// A delay-slider drag on the delay page with all 12 outputs in one delay
// link group: each move writes 12 delays, updates the 12 delay strips and
// the main view's 12 output strips, and repaints them. Target under 8 ms,
// so that the drag stays smooth.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QWidget>

#include "controls/widgets/BitmapSlider.h"
#include "model/KTV_Data.h"
#include "model/KTV_OutData.h"
#include "model/ProcessState.h"
#include "pages/output/DelayRoute.h"
#include "pages/output/NewDelayDlg.h"
#include "pages/output/OutRoute_Dlg.h"
#include "support/core/ScriptedPrompts.h"

namespace {

struct MainStrips : IDelayPageOwner {
  QWidget window;
  COutRoute_Dlg* strips[12];
  MainStrips() {
    window.resize(1282, 220);
    for (int i = 0; i < 12; ++i) {
      strips[i] = new COutRoute_Dlg(i, &window);
      strips[i]->move(6 + 97 * i, 0);
    }
    window.show();
  }
  void ShowStripDelay(int output, int code) override {
    strips[output]->SetDelay(code);
    strips[output]->repaint();
  }
  void PostViewMessage(unsigned, intptr_t, intptr_t) override {}
};

void BM_DelaySliderMoveWholeGroup(benchmark::State& state) {
  CKTV_Data tree;
  ScriptedPrompts prompts;
  MainStrips main;
  for (int i = 0; i < 12; ++i) {
    g_DelayLinkGroup[i] = 1;
    tree.GetOutData(i)->SetDelay(500);
  }
  CNewDelayDlg page(prompts);
  page.AttachData(&tree);
  page.SetOwner(&main);
  page.OnInitDialog();
  page.show();
  QCoreApplication::processEvents();
  CBitmapSlider* slider = page.Strip(0)->Slider();
  int code = 500;
  for (auto _ : state) {
    code = code == 500 ? 520 : 500;
    slider->SetModeValue(code);
    page.Strip(0)->OnSliderChanging(CDelayRoute::kIdSlider);
    page.repaint();
  }
  ResetDelayLinkGroups();
  state.counters["target_ms"] = 8;
}
BENCHMARK(BM_DelaySliderMoveWholeGroup)->Unit(benchmark::kMillisecond);

}  // namespace
