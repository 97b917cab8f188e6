// The parameter report as the Export button runs it: the report model built
// from a whole tree (target 10 ms) and the whole export to a spreadsheet file
// (target 200 ms), so the dialog opens and Export answers at once.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <cstring>

#include "logic/Prompts.h"
#include "model/DeviceImage.h"
#include "model/GlobalObjects.h"
#include "model/KTV_Data.h"
#include "presets/report/ReportExport.h"
#include "presets/report/core/ReportModel.h"

namespace {

// A tree from a working preset whose every byte is set.
void LoadTree(CKTV_Data& tree) {
  for (int i = 0; i < image::kPresetSize; ++i) g_WorkingPreset[i] = static_cast<uint8_t>(i * 7 + 1);
  tree.LoadFromImage(g_WorkingPreset, 0);
}

// Answers the save prompt with one fixed file.
struct FixedFile : IPrompts {
  std::string path;
  int MessageBox(const std::string&, int, int, const std::string&) override { return prompt::kOk; }
  std::string ChooseFile(const FileRequest&) override { return path; }
  PasswordReply AskLockPassword(int) override { return {}; }
  bool ConfirmFactoryReset() override { return false; }
  bool OpenHelpFile(const std::string&) override { return false; }
  int RunDialog(ModalDialog) override { return prompt::kCancel; }
};

void BM_ReportModel(benchmark::State& state) {
  CKTV_Data tree;
  LoadTree(tree);
  for (auto _ : state) {
    report::ReportTable table(tree, false);
    benchmark::DoNotOptimize(table.RowCount());
  }
  state.counters["target_ms"] = 10;
}
BENCHMARK(BM_ReportModel)->Unit(benchmark::kMillisecond);

void BM_ReportExport(benchmark::State& state) {
  CKTV_Data tree;
  LoadTree(tree);
  QTemporaryDir dir;
  FixedFile prompts;
  prompts.path = dir.path().toStdString() + "/MusicFile/Kelbo/bench.xlsx";
  g_GraphMode = 1;
  for (auto _ : state) {
    const report::ReportTable table(tree, false);
    const auto result = reportexport::Export(table, prompts, dir.path().toStdString(), g_GraphMode, false);
    if (result != reportexport::Result::kWritten) state.SkipWithError("export failed");
  }
  state.counters["target_ms"] = 200;
}
BENCHMARK(BM_ReportExport)->Unit(benchmark::kMillisecond);

}  // namespace
