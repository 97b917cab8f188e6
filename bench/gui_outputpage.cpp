// The output page's two costs an installer feels. A band dragged on the graph
// of an output linked with two others: the page takes the moved band, spreads
// it and the graph and the band's fields repaint; target under 8 ms, so a drag
// keeps pace with the pointer. A strip click shows another output:
// ShowChannel and a repaint of the whole page; target under 30 ms, so it
// feels instant.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QWidget>

#include "logic/Prompts.h"
#include "controls/fields/FStatic.h"
#include "model/Filter.h"
#include "model/KTV_Data.h"
#include "model/KTV_OutData.h"
#include "model/ProcessState.h"
#include "pages/output/OutputDlg.h"

namespace {

// Questions answered No; none is asked here.
struct NoPrompts : IPrompts {
  int MessageBox(const std::string&, int, int, const std::string&) override { return prompt::kNo; }
  std::string ChooseFile(const FileRequest&) override { return {}; }
  PasswordReply AskLockPassword(int) override { return {}; }
  bool ConfirmFactoryReset() override { return false; }
  bool OpenHelpFile(const std::string&) override { return false; }
  int RunDialog(ModalDialog) override { return prompt::kCancel; }
};

struct Rig {
  CKTV_Data tree;
  NoPrompts prompts;
  QWidget window;
  COutputDlg* page;
  Rig() {
    tree.BindAsDocumentTree();
    g_CurOutput = 0;
    window.resize(1280, 665);
    page = new COutputDlg(prompts, &window);
    page->AttachData(&tree);
    page->ShowChannel();
    window.show();
    QCoreApplication::processEvents();
  }
  ~Rig() {
    for (int i = 0; i < 12; ++i) g_LinkGroup[i] = i;
    g_CurOutput = 0;
  }
};

void BM_BandMovedTwoPartners(benchmark::State& state) {
  Rig rig;
  g_LinkGroup[3] = 0;
  g_LinkGroup[7] = 0;
  CFilter* band = rig.tree.GetOutData(0)->GetFilter(4);
  int step = 0;
  for (auto _ : state) {
    band->SetFreq(50 + (step++ % 40), 1);
    band->SetGainFromSlider(210 + step % 30);
    rig.page->OnGraphBandMoved(4, CFStatic::kOutputChannelBase);
    rig.page->Graph()->repaint();
    QCoreApplication::processEvents();
  }
  state.counters["target_ms"] = 8;
}
BENCHMARK(BM_BandMovedTwoPartners)->Unit(benchmark::kMillisecond);

void BM_ShowChannelAndRepaint(benchmark::State& state) {
  Rig rig;
  int out = 0;
  for (auto _ : state) {
    g_CurOutput = (++out) % 12;
    rig.page->ShowChannel();
    rig.page->repaint();
  }
  state.counters["target_ms"] = 30;
}
BENCHMARK(BM_ShowChannelAndRepaint)->Unit(benchmark::kMillisecond);

}  // namespace
