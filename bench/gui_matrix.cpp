// The mixing matrix's two costs an installer feels, with the matrix in
// front. An output switch: the matrix's share of SelectOutput (every column
// bare, then re-skinned: 192 faders and 192 switches) and the page's
// repaint; target under 20 ms, so that the switch (whole call under 40 ms)
// feels instant. A reload: the tree's 192 levels into the columns and the
// repaint, which every device read, file load and lock change runs; target
// under 20 ms. And the whole output switch as the main view runs it (strips,
// output page, matrix) with the matrix in front: under 40 ms.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <QApplication>
#include <QLocale>
#include <QWidget>
#include <filesystem>
#include <memory>

#include "app/MainFrame.h"
#include "app/TarvexApp.h"
#include "app/TarvexView.h"
#include "logic/FormLayout.h"
#include "controls/widgets/BitButton.h"
#include "link/DeviceClaim.h"
#include "link/WindowMessages.h"
#include "model/KTV_Data.h"
#include "model/KTV_OutData.h"
#include "model/ProcessState.h"
#include "pages/input/matrix/MixInPutCom.h"
#include "platform/SettingsStore.h"
#include "support/core/ScriptedPrompts.h"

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

// The program's window with the matrix in front, offline, its settings and
// claims in a folder of its own; no device is ever reachable.
struct ViewRig {
  std::string root;
  ScriptedPrompts prompts;
  std::unique_ptr<CTarvexApp> app;
  ViewRig() {
    char pattern[] = "/tmp/tarvex-bench-XXXXXX";
    const char* dir = mkdtemp(pattern);
    root = dir ? dir : "/tmp/tarvex-bench";
    setenv("TARVEX_DEVICE_IP", "127.0.0.1", 1);
    DeviceClaim::SetStore(std::make_shared<SettingsStore>(root + "/claims"));
    CTarvexApp::Options options;
    options.locale = QLocale(QLocale::English, QLocale::UnitedStates);
    options.settingsRoot = root + "/settings";
    options.prompts = &prompts;
    app = std::make_unique<CTarvexApp>(options);
    if (!app->InitInstance()) return;
    app->View()->Net().SetProbe([](const std::string&, uint16_t) { return false; });
    app->View()->OnCommand(form::kPageSwap);
    QApplication::processEvents();
  }
  ~ViewRig() {
    app.reset();
    DeviceClaim::SetStore(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
};

void BM_SelectOutputWholeCallMatrixInFront(benchmark::State& state) {
  ViewRig rig;
  CTarvexView* view = rig.app ? rig.app->View() : nullptr;
  if (!view || !view->MatrixInFront()) {
    state.SkipWithError("the view did not start with the matrix in front");
    return;
  }
  for (auto _ : state) {
    const int next = (g_CurOutput + 1) % 12;
    view->Messages().Handle(UM_STRIP_SELECT, static_cast<uintptr_t>(next), 0);
    rig.app->MainFrame()->repaint();
  }
  state.counters["target_ms"] = 40;
}
BENCHMARK(BM_SelectOutputWholeCallMatrixInFront)->Unit(benchmark::kMillisecond);

}  // namespace
