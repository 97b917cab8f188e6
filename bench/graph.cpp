// The response graph at the output page's size (1108 x 208): a full repaint
// of a tuned output with the 11 others overlaid and a band selected, and one
// drag step from the mouse move through the band's drag operation and the
// curve sums to the repainted plot. A repaint sums the filters' stored
// responses and draws; it recomputes no response.
// Targets: full repaint under 4 ms, drag step under 16 ms (one frame).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include "controls/fields/FStatic.h"
#include "model/Filter.h"
#include "model/KTV_Data.h"
#include "model/KTV_OutData.h"
#include "model/ProcessState.h"
#include "model/SpeakerTypes.h"
#include "res/AppSetup.h"
#include "TargetReporter.h"

namespace {

// Every band active and both crossovers on: nothing in the picture is flat.
void Tune(CKTV_OutData* out, int channel) {
  for (int i = 0; i < 31; ++i) {
    CFilter* f = out->GetFilter(i);
    f->SetBandwidthFromSlider(20 + 7 * i);
    f->SetGainFromSlider(200 + ((i + channel) % 9 - 4) * 15);
  }
  out->GetHPF()->SetFamily(channel % 3, 0);
  out->GetHPF()->SetSlope(3 + channel % 5, 0);
  out->GetHPF()->SetFreq(60 + channel, 0);
  out->GetLPF()->SetFamily(channel % 3, 0);
  out->GetLPF()->SetSlope(7 - channel % 5, 0);
  out->GetLPF()->SetFreq(12000 + channel * 100, 0);
}

struct Rig {
  CKTV_Data root;
  CFStatic graph;
  QImage target{1108, 208, QImage::Format_RGB32};
  Rig() {
    ResetSessionState();
    graph.resize(1108, 208);
    graph.SetData(&root, 4);
    for (int k = 0; k < 12; ++k) {
      Tune(root.GetOutData(k), k);
      g_CurveOverlay[k] = 1;
    }
    graph.ShowOutput(0);
    graph.SetKind(4);
    graph.Redraw(17);
  }
  ~Rig() { ResetSpeakerTypeState(); }
  void Render(const QRegion& region) {
    QPainter p(&target);
    graph.render(&p, QPoint(), region, QWidget::DrawChildren);
  }
};

void BM_FullRepaint(benchmark::State& state) {
  Rig rig;
  const QRegion all(0, 0, 1108, 208);
  for (auto _ : state) {
    rig.graph.Redraw(17);
    rig.Render(all);
    benchmark::DoNotOptimize(rig.target.constBits());
  }
  state.SetLabel("target < 4000 us");
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMicrosecond);

void BM_DragStep(benchmark::State& state) {
  Rig rig;
  const GRect& plot = rig.graph.Layout().GraphRect();
  const QRegion plotArea(plot.left, plot.top, plot.Width(), plot.Height());
  const GRect handle = rig.root.GetOutData(0)->GetFilter(17)->GetPointRect();
  const QPointF start(handle.Centre().x, handle.Centre().y);
  auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButtons held) {
    QMouseEvent e(type, at, at, at, Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(&rig.graph, &e);
  };
  send(QEvent::MouseMove, start, Qt::NoButton);
  send(QEvent::MouseButtonPress, start, Qt::LeftButton);
  int step = 0;
  for (auto _ : state) {
    // Back and forth, so every step moves frequency and gain.
    const int dx = (step % 64) - 32;
    send(QEvent::MouseMove, start + QPointF(dx * 6, dx), Qt::LeftButton);
    rig.Render(plotArea);
    benchmark::DoNotOptimize(rig.target.constBits());
    ++step;
  }
  send(QEvent::MouseButtonRelease, start, Qt::NoButton);
  state.SetLabel("target < 16000 us");
}
BENCHMARK(BM_DragStep)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  const auto app = appsetup::StartApplication(argc, argv, true);
  benchmark::Initialize(&argc, argv);
  benchtarget::TargetReporter reporter(
      {{{"BM_FullRepaint"}, 4000}, {{"BM_DragStep"}, 16000}},
      benchtarget::MicrosecondLine);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
