// Building every frame of a whole-image write (the 16 channel blocks of the
// working preset and every system command) and parsing them back.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "model/DeviceFrame.h"
#include "model/FrameBuilder.h"
#include "model/ImageDefaults.h"

namespace {

// Eleven command numbers, each built into one frame, so a whole image is 16 block frames plus 11
// command frames, 27 in all.
constexpr int kCommands[] = {0, 2, 5, 6, 7, 8, 18, 52, 64, 65, 96};

// Four blocks with second argument 3 and twelve with 4, then the commands; the reserve matches
// that count exactly.
std::vector<std::unique_ptr<CSendData>> BuildWholeImage() {
  std::vector<std::unique_ptr<CSendData>> frames;
  frames.reserve(16 + std::size(kCommands));
  for (int i = 0; i < 4; ++i) frames.push_back(BuildBlockPacket(0, 3, i, true, false));
  for (int i = 0; i < 12; ++i) frames.push_back(BuildBlockPacket(0, 4, i, true, false));
  for (int c : kCommands) frames.push_back(BuildCommandPacket(c, 0));
  return frames;
}

// Sums the parsed payload lengths; any frame that fails to parse makes the result 0.
size_t ParseAll(const std::vector<std::unique_ptr<CSendData>>& frames) {
  size_t payload = 0;
  for (const auto& f : frames) {
    auto parsed = frame::Parse(f->GetData(), static_cast<size_t>(f->GetSize()));
    if (!parsed) return 0;
    payload += parsed->length;
  }
  return payload;
}

void BM_BuildWholeImage(benchmark::State& state) {
  InitParameterImage();
  // Accumulates over every iteration, so the bytes set below are the run's total, from which the
  // library reports throughput.
  size_t bytes = 0;
  for (auto _ : state) {
    auto frames = BuildWholeImage();
    for (const auto& f : frames) bytes += static_cast<size_t>(f->GetSize());
    benchmark::DoNotOptimize(frames.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_BuildWholeImage);

void BM_ParseWholeImage(benchmark::State& state) {
  InitParameterImage();
  // Built once, outside the loop: only parsing is timed.
  const auto frames = BuildWholeImage();
  for (auto _ : state) benchmark::DoNotOptimize(ParseAll(frames));
}
BENCHMARK(BM_ParseWholeImage);

// As the USB writer sends them: built, cut into 65-byte reports, and the
// reassembled bytes parsed.
void BM_BuildChunkParse(benchmark::State& state) {
  InitParameterImage();
  // Reused for every frame; clear() keeps its capacity, so later frames append without
  // reallocating.
  std::vector<uint8_t> stream;
  stream.reserve(8192);
  for (auto _ : state) {
    auto frames = BuildWholeImage();
    size_t parsed = 0;
    for (auto& f : frames) {
      stream.clear();
      // Byte 0 of each report is skipped; the remaining bytes are appended to rebuild the frame.
      uint8_t report[kReportSize];
      while (f->NextChunk(report)) stream.insert(stream.end(), report + 1, report + kReportSize);
      if (frame::Parse(stream.data(), stream.size())) ++parsed;
    }
    // A frame lost in chunking fails the benchmark rather than quietly timing less work.
    if (parsed != frames.size()) state.SkipWithError("a frame did not parse back");
  }
}
BENCHMARK(BM_BuildChunkParse);

}  // namespace

BENCHMARK_MAIN();
