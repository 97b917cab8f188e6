// The skinned fader as the pages drive it: a value set from the model with
// its immediate repaint, for a band slider of the output page (a graph drag
// moves it once per mouse move) and a fader of the mixing matrix; and a
// re-skin of the whole 16 x 12 matrix when the current column changes.
// Targets: a value with its repaint under 0.3 ms; re-skinning 192 faders
// under 20 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPainter>
#include <vector>

#include "controls/widgets/BitmapSlider.h"
#include "controls/widgets/FaceSource.h"
#include "res/AppSetup.h"
#include "TargetReporter.h"

namespace {

// Counts the paints a widget receives, to show a value set repaints it.
struct PaintCounter : QObject {
  int paints = 0;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++paints;
    return false;
  }
};

// The band slider's faces: a tall track and a wide thumb.
constexpr unsigned kBandChannel = 99001, kBandThumb = 99002;
// The matrix faders' faces (channel, thumb; the current column's pair).
constexpr unsigned kMatrixChannel = 1095, kMatrixThumb = 1099, kCurrentChannel = 1182, kCurrentThumb = 1100;

void RegisterBandFaces() {
  QPixmap channel(24, 200), thumb(24, 12);
  channel.fill(QColor(40, 44, 52));
  {
    QPainter p(&channel);
    p.fillRect(10, 4, 4, 192, QColor(90, 96, 110));
  }
  thumb.fill(QColor(200, 200, 210));
  faces::RegisterBitmap(kBandChannel, channel);
  faces::RegisterBitmap(kBandThumb, thumb);
}

// One fader on a shown page, set to value after value (stepping by stride
// through 0..maximum) as a drag would; counts the repaints each value costs.
struct SliderRun {
  QSize page;
  unsigned channel = 0;
  unsigned thumb = 0;
  int valueMode = 0;  // 0 keeps the slider's own mode
  bool vertical = false;
  int maximum = 0;
  int stride = 1;
};

void RunSliderValues(benchmark::State& state, const SliderRun& run) {
  QWidget page;
  page.resize(run.page);
  CBitmapSlider slider(&page);
  slider.move(10, 10);
  slider.SetBitmapChannel(run.channel, 0);
  slider.SetBitmapThumb(run.thumb, 0, true);
  if (run.valueMode) slider.SetValueMode(run.valueMode);
  slider.SetVertical(run.vertical);
  slider.SetRange(0, run.maximum);
  page.show();
  QApplication::processEvents();
  PaintCounter counter;
  slider.installEventFilter(&counter);
  int v = 0;
  for (auto _ : state) {
    v = (v + run.stride) % (run.maximum + 1);
    slider.SetModeValue(v);  // one drag step: one value, one repaint
  }
  state.counters["paints_per_value"] = static_cast<double>(counter.paints) / static_cast<double>(state.iterations());
}

void BM_BandSliderValue(benchmark::State& state) {
  RegisterBandFaces();
  RunSliderValues(state, {QSize(200, 240), kBandChannel, kBandThumb, 0, true, 240, 7});
  faces::ClearRegistered();
}
BENCHMARK(BM_BandSliderValue)->Unit(benchmark::kMillisecond);

void BM_MatrixSliderValue(benchmark::State& state) {
  RunSliderValues(state, {QSize(200, 60), kMatrixChannel, kMatrixThumb, 33, false, 100, 3});
}
BENCHMARK(BM_MatrixSliderValue)->Unit(benchmark::kMillisecond);

void BM_ReskinMatrix(benchmark::State& state) {
  QWidget page;
  page.resize(1100, 420);
  std::vector<CBitmapSlider*> faders;
  for (int col = 0; col < 12; ++col)
    for (int row = 0; row < 16; ++row) {
      auto* s = new CBitmapSlider(&page);
      s->move(10 + col * 90, 10 + row * 25);
      s->SetBitmapChannel(kMatrixChannel, 0);
      s->SetBitmapThumb(kMatrixThumb, 0, true);
      s->SetValueMode(33);
      s->SetVertical(false);
      s->SetRange(0, 100);
      s->SetModeValue(row * 6);
      faders.push_back(s);
    }
  page.show();
  QApplication::processEvents();
  bool current = false;
  for (auto _ : state) {
    current = !current;
    for (CBitmapSlider* s : faders) {
      s->SetBitmapChannel(current ? kCurrentChannel : kMatrixChannel, 0);
      s->SetBitmapThumb(current ? kCurrentThumb : kMatrixThumb, 0, true);
    }
    page.repaint();  // the new faces on screen
  }
  state.counters["faders"] = static_cast<double>(faders.size());
}
BENCHMARK(BM_ReskinMatrix)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  const auto app = appsetup::StartApplication(argc, argv, true);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchtarget::TargetReporter reporter(
      {{{"BM_BandSliderValue", "BM_MatrixSliderValue"}, 0.3}, {{"BM_ReskinMatrix"}, 20}},
      benchtarget::MillisecondLine);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
