// From the preset menu command to the machine-preset dialog's first paint:
// the dialog is built, filled from the stored names, shown and painted once,
// then closed. Target: under 100 ms, so a preset command feels immediate.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "logic/Prompts.h"
#include "presets/grid/ComboGridCtrl.h"
#include "presets/machine/ProgramDlg.h"
#include "presets/machine/core/PresetDevice.h"
#include "support/core/ScriptedPrompts.h"

namespace {

class IdleDevice : public IPresetDevice {
 public:
  void ReadPresetFromDevice(int) override {}
  void SendPreset(int) override {}
  void SendCommand(int, int) override {}
  void SendDeletePreset(int) override {}
  void ShowPresetName() override {}
};

void BM_PresetDialogFirstPaint(benchmark::State& state) {
  IdleDevice device;
  ScriptedPrompts prompts;
  for (auto _ : state) {
    CProgramDlg dlg(device, prompts);
    dlg.m_nMode = static_cast<int>(state.range(0));
    dlg.show();
    dlg.repaint();
    dlg.Grid()->viewport()->repaint();
    QApplication::processEvents();
    dlg.done(prompt::kCancel);
  }
  state.counters["target_ms"] = 100;
}
BENCHMARK(BM_PresetDialogFirstPaint)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
