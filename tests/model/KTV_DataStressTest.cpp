// The change poll on a worker thread against edits on this thread, as the
// link worker and the UI run them. Built for the thread sanitizer as well.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <random>
#include <thread>

#include "TreeFixture.h"
#include "model/Filter.h"
#include "model/KTV_Data.h"
#include "model/ModelObserver.h"
#include "model/TextFields.h"

using namespace tree_fixture;

namespace {

struct StressCountingObserver : ModelObserver {
  std::atomic<int> renamed{0};
  void OnPresetRenamed() override { ++renamed; }
};

// One edit through a setter, as a page makes it: `kind` below kSetterEdits
// picks which, the rest is drawn from `rng`.
constexpr unsigned kSetterEdits = 9;
void EditAtRandom(CKTV_Data& tree, std::mt19937& rng, unsigned kind) {
  CKTV_OutData* out = tree.GetOutData(rng() % 12);
  CMusic_InData* in = tree.GetMusicIn(rng() % 4);
  switch (kind) {
    case 0: out->SetGain(static_cast<int>(rng() % 700)); break;
    case 1: out->SetDelay(static_cast<int>(rng() % 1921)); break;
    case 2: out->SetMixLevel(static_cast<int>(rng() % 16), static_cast<int>(rng() % 101)); break;
    case 3: out->SetThreshold(static_cast<int>(rng() % 600)); break;
    case 4: out->SetSpeakerType(static_cast<int>(rng() % 31)); break;
    case 5: {
      // A filter has no lock of its own: its editor holds the model mutex.
      std::lock_guard<std::recursive_mutex> lock(ModelMutex());
      out->GetFilter(static_cast<int>(rng() % 31))->SetFreq(20 + static_cast<int>(rng() % 39981), 1);
      break;
    }
    case 6: {
      std::lock_guard<std::recursive_mutex> lock(ModelMutex());
      in->GetFilter(static_cast<int>(rng() % 31))->SetGainFromSlider(static_cast<int>(rng() % 400));
      break;
    }
    case 7: in->SetGain(static_cast<int>(rng() % 700)); break;
    default: in->SetNoiseGate(static_cast<int>(rng() % 100)); break;
  }
}

// The image holds what the tree holds, apart from what never travels by
// the poll: the music names (written by the block writer only) and the
// speaker-type byte (a type edit sends the crossover, not group 31).
void ExpectImageHoldsTheTree(CKTV_Data& tree) {
  std::array<uint8_t, image::kPresetSize> sent;
  std::memcpy(sent.data(), g_WorkingPreset, sent.size());
  tree.PushAll();
  for (int c = 0; c < image::kOutputCount; ++c) {
    const int base = image::kOutputOffset + image::kOutputSize * c;
    for (int k = 0; k < image::kOutputSize; ++k) {
      if (k == image::kOutSpeakerType) continue;
      ASSERT_EQ(g_WorkingPreset[base + k], sent[base + k]) << "output " << c << " byte " << k;
    }
  }
  for (int c = 0; c < image::kInputCount; ++c) {
    const int base = image::kInputOffset + image::kInputSize * c;
    for (int k = 0; k < 280; ++k)
      ASSERT_EQ(g_WorkingPreset[base + k], sent[base + k]) << "input " << c << " byte " << k;
  }
}

}  // namespace

TEST(KTV_DataStress, PollAgainstEditsSendsEveryChange) {
  FillRecord(g_WorkingPreset);
  CKTV_Data tree;
  tree.LoadFromImage(g_WorkingPreset, 0);
  tree.ClearDirty(0);
  StressCountingObserver observer;
  tree.SetObserver(&observer);
  g_DeviceSynced = 1;

  std::atomic<bool> stop{false};
  std::atomic<int> polls{0};
  std::atomic<int> missing{0};
  std::thread worker([&] {
    // The link worker paces its polls; a yield keeps this one from taking
    // the model mutex back before the editor, waiting for it, gets a turn.
    while (!stop.load()) {
      auto frame = tree.PollChanges();
      if (!frame) ++missing;
      ++polls;
      std::this_thread::yield();
    }
  });

  std::mt19937 rng(99);
  int edits = 0;
  // At least 1.5 s, and on a slow machine (or under the thread sanitizer)
  // until both sides have had their turns, within a generous bound.
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
  const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  const auto more = [&] {
    const auto now = std::chrono::steady_clock::now();
    return now < bound && (now < end || edits <= 100 || polls.load() <= 100);
  };
  while (more()) {
    const unsigned kind = rng() % 12;
    switch (kind) {
      case 9: g_PendingSystem5 = 1; break;
      case 10: {
        std::lock_guard<std::recursive_mutex> lock(DeviceLock());
        tree.LoadFromImage(g_WorkingPreset, 0);
        break;
      }
      case 11: {
        CKTV_OutData* out = tree.GetOutData(rng() % 12);
        (void)out->GetGainText();
        (void)out->IsGainDirty();
        break;
      }
      default: EditAtRandom(tree, rng, kind); break;
    }
    ++edits;
    // An editor at a human pace: the poll, waiting for the model mutex,
    // gets its turn between two edits.
    std::this_thread::yield();
  }
  stop = true;
  worker.join();
  EXPECT_GT(polls.load(), 100);
  EXPECT_GT(edits, 100);
  EXPECT_EQ(missing.load(), 0);

  // Whatever the last edits were, the poll sends them all and goes idle.
  int drained = 0;
  while (!Read(tree.PollChanges()).IsIdlePoll()) ASSERT_LT(++drained, 5000);

  ExpectImageHoldsTheTree(tree);
  EXPECT_EQ(FieldToString(g_WorkingPreset, 16), "Custom");
  EXPECT_GE(observer.renamed.load(), 1);
}

// The poll that found nothing answers the next ones from the count of marks
// alone: an edit made just then, on this thread, while the poll reads the
// counts on the other, still goes out. Each edit waits for the poll to be
// idle, so every one of them lands on the quick answer's path.
TEST(KTV_DataStress, EditsAfterAnIdlePollAreAllSent) {
  FillRecord(g_WorkingPreset);
  CKTV_Data tree;
  tree.LoadFromImage(g_WorkingPreset, 0);
  tree.ClearDirty(0);
  g_DeviceSynced = 1;

  std::atomic<bool> stop{false};
  std::atomic<long> idle{0};
  std::thread worker([&] {
    while (!stop.load()) {
      if (Read(tree.PollChanges()).IsIdlePoll()) ++idle;
      std::this_thread::yield();
    }
  });
  const auto waitIdle = [&] {
    const long seen = idle.load();
    const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (idle.load() < seen + 2) {
      if (std::chrono::steady_clock::now() > bound) return false;
      std::this_thread::yield();
    }
    return true;
  };

  std::mt19937 rng(7);
  for (int edit = 0; edit < 300; ++edit) {
    ASSERT_TRUE(waitIdle()) << "edit " << edit;
    EditAtRandom(tree, rng, rng() % kSetterEdits);
  }
  ASSERT_TRUE(waitIdle());
  stop = true;
  worker.join();
  // Nothing was left behind for a poll from here.
  EXPECT_TRUE(Read(tree.PollChanges()).IsIdlePoll());
  ExpectImageHoldsTheTree(tree);
}
