// Response-curve work of the equaliser graph: one drag step (the dragged band
// plus its channel's summed curve) and the full curves of all 12 outputs.
// Targets on one core: a drag step under 20 us, all 12 channels under 2 ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "model/Conversions.h"
#include "model/KTVEQ.h"
#include "model/ProcessState.h"
#include "TargetReporter.h"

namespace {

constexpr GRect kPlot{40, 10, 840, 410};  // an 800 x 400 plot

// An output equaliser as an installer leaves it: every band active, both
// crossovers on (the costliest case: nothing is flat).
std::unique_ptr<CKTVEQ> TunedOutput(int channel) {
  auto eq = std::make_unique<CKTVEQ>();
  eq->BuildIsoEq(30, 32, 0, 20);
  for (int i = 0; i <= 30; ++i) {
    CFilter* f = eq->GetAt(i);
    f->SetBandwidthFromSlider(20 + 7 * i);
    f->SetGainFromSlider(200 + ((i + channel) % 9 - 4) * 15);
    if (i == 0) f->SetEqType(2);
    if (i == 30) f->SetEqType(4);
  }
  eq->GetHPF()->SetFamily(channel % 3, 0);
  eq->GetHPF()->SetSlope(3 + channel % 5, 0);
  eq->GetHPF()->SetFreq(60 + channel, 0);
  eq->GetLPF()->SetFamily(channel % 3, 0);
  eq->GetLPF()->SetSlope(7 - channel % 5, 0);
  eq->GetLPF()->SetFreq(12000 + channel * 100, 0);
  eq->SetGraphRect(kPlot);
  return eq;
}

void BM_DragStep(benchmark::State& state) {
  ResetSessionState();
  auto eq = TunedOutput(0);
  CFilter* band = eq->GetAt(17);
  band->BeginPointDrag(band->GetPointRect().Centre());
  const GPoint start = band->GetPointRect().Centre();
  int step = 0;
  for (auto _ : state) {
    // Sweep back and forth so every step really moves frequency and gain.
    const int dx = (step % 64) - 32;
    const GPoint to{start.x + dx * 3, start.y + dx};
    benchmark::DoNotOptimize(band->DragPoint(to));
    eq->SumCurve();
    benchmark::DoNotOptimize(eq->GetCurve().data());
    ++step;
  }
  state.SetLabel("target < 20 us");
}
BENCHMARK(BM_DragStep)->Unit(benchmark::kMicrosecond);

void BM_AllOutputCurves(benchmark::State& state) {
  ResetSessionState();
  std::vector<std::unique_ptr<CKTVEQ>> outputs;
  for (int ch = 0; ch < 12; ++ch) outputs.push_back(TunedOutput(ch));
  for (auto _ : state) {
    for (auto& eq : outputs) {
      for (int i = 0; i < eq->GetSize(); ++i) eq->GetAt(i)->ComputeResponse();
      eq->SumCurveFloat();
      benchmark::DoNotOptimize(eq->GetFloatCurve().data());
    }
  }
  state.SetLabel("target < 2000 us");
}
BENCHMARK(BM_AllOutputCurves)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchtarget::TargetReporter reporter(
      {{{"BM_DragStep"}, 20}, {{"BM_AllOutputCurves"}, 2000}},
      benchtarget::MicrosecondLine);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
