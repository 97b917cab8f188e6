// A language switch over a window of a page's size holding 300 widgets that
// show table texts and paired faces, nested as a page nests them: every text
// is looked up again and every face re-picked and refitted.
// Target: under 16 ms (one frame), so the switch shows no lag.
#include <benchmark/benchmark.h>

#include <QWidget>

#include "controls/widgets/BitButton.h"
#include "controls/widgets/FontStatic.h"
#include "controls/widgets/XPButton.h"
#include "res/Language.h"
#include "res/core/StringTable.h"

namespace {

void BM_LanguageSwitch(benchmark::State& state) {
  QWidget window;
  window.resize(1282, 732);
  for (int panel = 0; panel < 10; ++panel) {
    auto* page = new QWidget(&window);
    for (int i = 0; i < 10; ++i) {
      auto* label = new CFontStatic(page);
      label->SetTextId(strid::kNotConnected);
      auto* mixer = new CBitButton(page);
      mixer->SetBitmaps(1013, 1014, 1015, 1015, 1017, 1013);
      mixer->SetTextId(strid::kMixer);
      auto* connect = new CXPButton(page);
      connect->SetBitmaps(8743, 8752, 8752, 8753, 8742, 8742);
    }
  }
  bool chinese = false;
  for (auto _ : state) {
    chinese = !chinese;
    language::Apply(chinese);
  }
  language::Apply(false);
  state.counters["widgets"] = 300;
  state.counters["target_ms"] = 16;
}
BENCHMARK(BM_LanguageSwitch)->Unit(benchmark::kMillisecond);

}  // namespace
