/*
 * Tests for CKTV_Data, the tree of mic, music and output channels that mirrors the device's
 * working preset image in g_WorkingPreset. Each test loads the tree from the image, edits it
 * through the channel setters, then polls PollChanges one frame at a time. It checks which type,
 * channel and group each frame carries, which image bytes changed, and how the shared flags move
 * (g_PresetModified, g_SelectedPreset, the pending system and name flags). Binding a tree as the
 * document tree publishes its outputs in g_OutputObjects and puts each output in its own
 * g_LinkGroup entry; the link-group tests rely on both.
 */
#include "model/KTV_Data.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "TreeFixture.h"
#include "model/Archive.h"
#include "model/Conversions.h"
#include "model/Filter.h"
#include "model/FrameBuilder.h"
#include "model/ModelObserver.h"
#include "model/TextFields.h"

using namespace tree_fixture;

namespace {

// Counts the rename and name-too-long notices, so a test can check how many times each one fires
// per poll or per write-back.
struct CountingObserver : ModelObserver {
  int renamed = 0;
  int tooLong = 0;
  void OnPresetRenamed() override { ++renamed; }
  void OnNameTooLong() override { ++tooLong; }
};

class KTV_DataTest : public ::testing::Test {
 protected:

  // A tree that mirrors a connected device whose working preset is the
  // fixture record.
  std::unique_ptr<CKTV_Data> SyncedTree() {
    // The fixture record goes into the image first, so the load below reads known values.
    FillRecord(g_WorkingPreset);
    auto tree = std::make_unique<CKTV_Data>();
    tree->BindAsDocumentTree();
    tree->LoadFromImage(g_WorkingPreset, 0);
    // Marks are dropped before g_DeviceSynced is set, so any frame a later poll returns comes from
    // the test's own edits. With argument 0, g_PendingSystem5 stays clear, so the first poll is
    // not a block request.
    tree->ClearDirty(0);
    g_DeviceSynced = 1;
    return tree;
  }

  // Polls until the idle poll comes back (at most `limit` frames).
  static std::vector<FrameView> Drain(CKTV_Data& tree, int limit = 100) {
    // Only non-idle frames are collected; the idle poll that ends the drain is not returned.
    std::vector<FrameView> frames;
    for (int i = 0; i < limit; ++i) {
      FrameView f = Read(tree.PollChanges());
      if (f.IsIdlePoll()) return frames;
      frames.push_back(f);
    }
    // The frames gathered so far are still returned, so the caller's size checks report what did
    // arrive.
    ADD_FAILURE() << "the poll never went idle";
    return frames;
  }

  // Drops the command-0 preset-name frames that a first channel change adds when the preset is
  // renamed "Custom", leaving only the channel frames to count.
  static std::vector<FrameView> WithoutNames(const std::vector<FrameView>& frames) {
    std::vector<FrameView> out;
    for (const auto& f : frames)
      if (!f.IsCommand(0)) out.push_back(f);
    return out;
  }
};

// The preset name is the 16-byte field at the very start of the image; the tests write "Custom\0"
// there directly.
std::string NameField() { return FieldToString(g_WorkingPreset, 16); }

}  // namespace

// --- Construction ---

TEST_F(KTV_DataTest, ConstructionBuildsTheChannelsAndTheLinkTable) {
  // Set before construction so the loop below shows that binding puts every output back into its
  // own group.
  g_LinkGroup[4] = 9;
  CKTV_Data tree;
  tree.BindAsDocumentTree();
  EXPECT_EQ(tree.GetMicIn(0)->GetName(), "Mic 1");
  EXPECT_EQ(tree.GetMicIn(0)->GetEq().GetSize(), 11);
  EXPECT_EQ(tree.GetMusicIn(3)->GetName(), "Music 4");
  EXPECT_EQ(tree.GetMusicIn(0)->GetGain(), 450);
  EXPECT_EQ(tree.GetMusicIn(1)->GetGain(), 600);
  EXPECT_EQ(tree.GetOutData(4)->GetName(), "Center");
  EXPECT_EQ(tree.GetOutData(6)->GetName(), "");
  // 31 equaliser bands plus the two crossover filters, with the high-pass at index 31.
  EXPECT_EQ(tree.GetOutData(0)->GetFilterCount(), 33);
  // The speaker type given after the equaliser decides the drag style.
  EXPECT_EQ(tree.GetOutData(0)->GetHPF()->GetStyleIndex(), 12);
  EXPECT_EQ(tree.GetOutData(10)->GetColor(), ColorRef(0, 40, 200));
  EXPECT_EQ(tree.GetOutRoute().GetTopFrequency(), 40000);
  EXPECT_EQ(tree.GetEffect()->GetName(), "Effect");
  // An index outside 0–11 for outputs, or below 0 for music inputs, returns nullptr.
  EXPECT_EQ(tree.GetOutData(12), nullptr);
  EXPECT_EQ(tree.GetMusicIn(-1), nullptr);
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(g_LinkGroup[i], i);
    EXPECT_EQ(g_OutputObjects[i], tree.GetOutData(i));
  }
  // Nothing of the construction waits to be sent.
  g_DeviceSynced = 1;
  EXPECT_TRUE(Read(tree.PollChanges()).IsIdlePoll());
}

// After InitParameterImage, a freshly built tree already holds per-output speaker types and the
// crossover frequencies that go with them, without any LoadFromImage call.
TEST_F(KTV_DataTest, OutputsTakeTheStartupSpeakerTypes) {
  InitParameterImage();
  CKTV_Data tree;
  EXPECT_EQ(tree.GetOutData(0)->GetSpeakerType(), 6);
  EXPECT_EQ(tree.GetOutData(0)->GetHPF()->GetStyleIndex(), 12);
  EXPECT_EQ(tree.GetOutData(0)->GetHPF()->GetFreq(), 70);
  EXPECT_EQ(tree.GetOutData(10)->GetSpeakerType(), 22);
  EXPECT_EQ(tree.GetOutData(10)->GetLPF()->GetFreq(), 50);
  EXPECT_EQ(tree.GetOutData(5)->GetSpeakerType(), 0);
}

TEST_F(KTV_DataTest, DestroyedTreeLeavesNoOutputPointers) {
  {
    CKTV_Data tree;
    tree.BindAsDocumentTree();
    EXPECT_TRUE(tree.IsDocumentTree());
  }
  // A bound tree clears every g_OutputObjects entry when it is destroyed, so no pointer to a dead
  // output is left behind.
  for (auto* p : g_OutputObjects) EXPECT_EQ(p, nullptr);
}

// A scratch tree (a dialog's, a test's) neither takes over the document's
// output pointers and link groups nor clears them when it goes.
TEST_F(KTV_DataTest, ScratchTreeLeavesTheDocumentTreeBound) {
  CKTV_Data document;
  document.BindAsDocumentTree();
  g_LinkGroup[3] = 0;
  {
    CKTV_Data scratch;
    EXPECT_FALSE(scratch.IsDocumentTree());
    scratch.LoadFromImage(g_WorkingPreset, 0);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(g_OutputObjects[i], document.GetOutData(i));
    EXPECT_EQ(g_LinkGroup[3], 0);
  }
  for (int i = 0; i < 12; ++i) EXPECT_EQ(g_OutputObjects[i], document.GetOutData(i));
  EXPECT_EQ(g_LinkGroup[3], 0);
  // A gain edit of the document's output 0 still reaches linked output 3.
  document.GetOutData(0)->SetGain(432);
  EXPECT_EQ(document.GetOutData(3)->GetGain(), 432);
}

// Binding a second tree hands the pointers over; the first tree's end then
// leaves the second's pointers alone.
TEST_F(KTV_DataTest, RebindingHandsThePointersToTheNewTree) {
  // The first tree lives on the heap, so it can be destroyed while the second one is still alive.
  auto first = std::make_unique<CKTV_Data>();
  first->BindAsDocumentTree();
  CKTV_Data second;
  second.BindAsDocumentTree();
  EXPECT_FALSE(first->IsDocumentTree());
  EXPECT_TRUE(second.IsDocumentTree());
  first.reset();
  for (int i = 0; i < 12; ++i) EXPECT_EQ(g_OutputObjects[i], second.GetOutData(i));
  // Unbinding clears the pointers without destroying the tree.
  second.UnbindDocumentTree();
  EXPECT_FALSE(second.IsDocumentTree());
  for (auto* p : g_OutputObjects) EXPECT_EQ(p, nullptr);
}

// --- Round trips ---

TEST_F(KTV_DataTest, LoadAndWriteBackKeepsEveryByte) {
  FillRecord(g_WorkingPreset);
  std::array<uint8_t, image::kPresetSize> before;
  std::memcpy(before.data(), g_WorkingPreset, before.size());
  CKTV_Data tree;
  tree.LoadFromImage(g_WorkingPreset, 0);
  tree.PushAll();

  // Bytes the write-back sets on purpose: each music input writes its own
  // name (the block's name is never loaded into it), and the effect name is
  // a 7-character field whose eighth byte is always the end.
  std::set<int> onPurpose;
  for (int c = 0; c < 4; ++c)
    for (int k = 280; k < 288; ++k) onPurpose.insert(image::kInputOffset + image::kInputSize * c + k);
  onPurpose.insert(183);

  for (int i = 0; i < image::kPresetSize; ++i)
    if (!onPurpose.count(i)) {
      EXPECT_EQ(g_WorkingPreset[i], before[i]) << "byte " << i;
    }
  // "Music 1" is the default name of music input 0 (input 3 is "Music 4"), written over the
  // block's own name bytes.
  EXPECT_EQ(FieldToString(g_WorkingPreset + image::kInputOffset + 280, 8), "Music 1");
  EXPECT_EQ(g_WorkingPreset[183], 0);
  // Only six bytes are compared, the length of the fixture's effect name; byte 183 is checked
  // separately above.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(g_WorkingPreset + 176), 6), "Echo 7");
}

TEST_F(KTV_DataTest, LoadingLeavesEverythingClean) {
  auto tree = SyncedTree();
  // Reloading over a synced tree marks nothing and does not set g_PresetModified.
  tree->LoadFromImage(g_WorkingPreset, 0);
  EXPECT_TRUE(Read(tree->PollChanges()).IsIdlePoll());
  EXPECT_EQ(g_PresetModified, 0);
}

TEST_F(KTV_DataTest, EffectIsLoadedOnlyFromPresetsZeroAndSix) {
  FillRecord(g_WorkingPreset);
  CKTV_Data tree;
  const std::string before = tree.GetEffect()->GetName();
  tree.LoadFromImage(g_WorkingPreset, 3);
  EXPECT_EQ(tree.GetEffect()->GetName(), before);
  tree.LoadFromImage(g_WorkingPreset, 6);
  EXPECT_EQ(tree.GetEffect()->GetName(), "Echo 7");
  // A null image is accepted and changes nothing.
  tree.LoadFromImage(nullptr, 0);  // ignored
}

TEST_F(KTV_DataTest, UnknownSpeakerTypeFromTheDeviceIsKept) {
  FillRecord(g_WorkingPreset);
  // In the fixture, output 3's block holds speaker type 77, a type that has no default crossover.
  // Group 32 starts 8 × 32 = 256 bytes into the block, and its first two bytes are the high-pass
  // frequency.
  const uint8_t* block = BlockBase(0, 4, 3);
  std::array<uint8_t, 8> crossover;
  std::memcpy(crossover.data(), block + 256, 8);
  CKTV_Data tree;
  tree.LoadFromImage(g_WorkingPreset, 0);
  CKTV_OutData* out = tree.GetOutData(3);
  EXPECT_EQ(out->GetSpeakerType(), 77);
  EXPECT_EQ(out->GetHPF()->GetFreq(), image::GetU16(crossover.data()));
  // Choosing it again keeps the crossover as well.
  out->SetSpeakerType(77);
  uint8_t now[8];
  out->GetCrossover(now);
  EXPECT_EQ(0, std::memcmp(now, crossover.data(), 8));
}

// --- One setter, one group ---

struct SetterCase {
  // type is the block type (3 music input, 4 output), channel is the channel index, and group is
  // the 8-byte group that starts at 8 × group in the block.
  const char* name;
  std::function<void(CKTV_Data&)> edit;
  int type, channel, group;
  int frames;  // frames of that group the poll sends
};

// For each setter, the test drains the poll and checks two things: only that group's 8 bytes
// changed in the image, and the last frame carries exactly those bytes.
TEST_F(KTV_DataTest, OneSetterSendsOnlyItsGroup) {
  const std::vector<SetterCase> cases = {
      {"out on", [](CKTV_Data& t) { t.GetOutData(3)->SetOn(0); }, 4, 3, 31, 1},
      {"out delay", [](CKTV_Data& t) { t.GetOutData(3)->SetDelay(123); }, 4, 3, 31, 1},
      {"out gain", [](CKTV_Data& t) { t.GetOutData(3)->SetGain(555); }, 4, 3, 31, 1},
      {"out eq mode", [](CKTV_Data& t) { t.GetOutData(3)->SetEqMode(1); }, 4, 3, 31, 1},
      {"out polarity", [](CKTV_Data& t) { t.GetOutData(11)->SetPolarity(1); }, 4, 11, 31, 1},
      {"out threshold", [](CKTV_Data& t) { t.GetOutData(5)->SetThreshold(300); }, 4, 5, 35, 1},
      {"out release", [](CKTV_Data& t) { t.GetOutData(5)->SetRelease(3); }, 4, 5, 35, 1},
      {"out mix 2", [](CKTV_Data& t) { t.GetOutData(0)->SetMixLevel2(7); }, 4, 0, 33, 1},
      {"out mix 9", [](CKTV_Data& t) { t.GetOutData(0)->SetMixLevel9(7); }, 4, 0, 34, 1},
      {"out name", [](CKTV_Data& t) { t.GetOutData(2)->SetName("Zed"); }, 4, 2, 36, 1},
      {"out band gain", [](CKTV_Data& t) { t.GetOutData(7)->GetFilter(4)->SetGainFromSlider(250); }, 4, 7, 4, 1},
      {"out speaker type",
       [](CKTV_Data& t) {
         // Both crossover filters move (to 3400 Hz and the top frequency),
         // and a crossover filter takes its new frequency as sent at once.
         t.GetOutData(2)->GetHPF()->SetFreq(3000, 0);
         t.GetOutData(2)->GetLPF()->SetFreq(30000, 0);
         t.GetOutData(2)->SetSpeakerType(1);
       },
       4, 2, 32, 1},
      {"music gain", [](CKTV_Data& t) { t.GetMusicIn(1)->SetGain(500); }, 3, 1, 31, 1},
      {"music on", [](CKTV_Data& t) { t.GetMusicIn(2)->SetOn(0); }, 3, 2, 31, 1},
      {"music gate", [](CKTV_Data& t) { t.GetMusicIn(3)->SetNoiseGate(9); }, 3, 3, 33, 1},
      {"music band", [](CKTV_Data& t) { t.GetMusicIn(0)->GetFilter(30)->SetBandwidthFromSlider(5); }, 3, 0, 30, 1},
      // Marks set from outside the setters (the pages do).
      {"out limiter marked", [](CKTV_Data& t) { t.GetOutData(6)->SetLimiterDirty(1); }, 4, 6, 35, 1},
      {"out gain marked", [](CKTV_Data& t) { t.GetOutData(9)->SetGainDirty(1); }, 4, 9, 31, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The globals are reset between cases, so one case's link groups, flags or image bytes cannot
    // leak into the next.
    ResetAll();
    auto tree = SyncedTree();
    // Already renamed: keeps the name frames out of the picture.
    std::memcpy(g_WorkingPreset, "Custom\0", 7);
    // Both the name field and g_LastUserPresetName must read Custom. With any other last name, the
    // poll still sends one name frame (see ModifiedPresetIsRenamedCustom).
    g_LastUserPresetName = "Custom";
    std::array<uint8_t, image::kPresetSize> before;
    std::memcpy(before.data(), g_WorkingPreset, before.size());

    // Idle twice: the poll has nothing marked and answers from the count
    // of marks alone, which the edit must move.
    ASSERT_TRUE(Read(tree->PollChanges()).IsIdlePoll());
    ASSERT_TRUE(Read(tree->PollChanges()).IsIdlePoll());
    c.edit(*tree);
    const auto frames = Drain(*tree);
    ASSERT_EQ(static_cast<int>(frames.size()), c.frames);
    for (const auto& f : frames) EXPECT_TRUE(f.IsGroup(c.type, c.channel, c.group)) << Describe(f);

    uint8_t* block = BlockBase(0, c.type, c.channel);
    // Example: output 5, group 35 starts 8 × 35 = 280 bytes into output 5's block, where the
    // limiter writer puts its bytes.
    const int groupStart = static_cast<int>(block - g_WorkingPreset) + 8 * c.group;
    for (int i = 0; i < image::kPresetSize; ++i)
      if (i < groupStart || i >= groupStart + 8) {
        EXPECT_EQ(g_WorkingPreset[i], before[i]) << "byte " << i;
      }
    // The poll writes the group into the image and sends the same 8 bytes.
    EXPECT_EQ(0, std::memcmp(frames.back().payload.data(), g_WorkingPreset + groupStart, 8));
    // Any channel frame that goes out sets g_PresetModified.
    EXPECT_EQ(g_PresetModified, 1);
  }
}

// Offline edits neither mark, nor write the image, nor set g_PresetModified, so going online later
// sends nothing from them.
TEST_F(KTV_DataTest, EditsWhileNotSynchronisedSendNothing) {
  auto tree = SyncedTree();
  g_DeviceSynced = 0;
  std::array<uint8_t, image::kPresetSize> before;
  std::memcpy(before.data(), g_WorkingPreset, before.size());
  tree->GetOutData(3)->SetGain(100);
  tree->GetOutData(3)->SetSpeakerType(2);
  tree->GetOutData(0)->SetMixLevel12(1);
  tree->GetOutData(0)->GetFilter(3)->SetFreq(9000, 1);
  tree->GetMusicIn(2)->SetNoiseGate(1);
  tree->GetMusicIn(2)->GetFilter(2)->SetGainFromSlider(300);
  EXPECT_TRUE(Read(tree->PollChanges()).IsIdlePoll());
  EXPECT_EQ(0, std::memcmp(before.data(), g_WorkingPreset, before.size()));
  EXPECT_EQ(g_PresetModified, 0);
}

// These three edits do set marks (name and group 34 are checked), but the poll never sends them;
// they leave only with whole-block writes.
TEST_F(KTV_DataTest, MusicNameGroup34AndCrossoverTravelOnlyInBlocks) {
  auto tree = SyncedTree();
  CMusic_InData* in = tree->GetMusicIn(1);
  in->SetName("Aux");
  in->SetGroup34Word(7);
  in->GetHPF()->SetFreq(300, 1);
  EXPECT_EQ(in->IsNameDirty(), 1);
  EXPECT_EQ(in->IsGroup34Dirty(), 1);
  EXPECT_TRUE(Read(tree->PollChanges()).IsIdlePoll());
}

TEST_F(KTV_DataTest, ClearDirtyDropsEveryMarkAndSetsTheSystemFlags) {
  auto tree = SyncedTree();
  tree->GetOutData(1)->SetGain(1);
  tree->GetOutData(1)->SetName("x");
  tree->GetMusicIn(0)->SetNoiseGate(3);
  tree->GetOutData(9)->GetFilter(0)->SetGainFromSlider(220);
  g_PendingSystem2 = 1;
  tree->ClearDirty(0);
  EXPECT_EQ(g_PendingSystem5, 0);
  EXPECT_EQ(g_PendingSystem2, 0);
  // The name mark of an output survives a connection change.
  auto frames = WithoutNames(Drain(*tree));
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_TRUE(frames[0].IsGroup(4, 1, 36));
  // Argument 1 requests system block 5 again; argument 0 cleared it above.
  tree->ClearDirty(1);
  EXPECT_EQ(g_PendingSystem5, 1);
}

// --- Poll order ---

TEST_F(KTV_DataTest, PollOrderFollowsSystemBlocksNameRenameChannels) {
  auto tree = SyncedTree();
  CountingObserver observer;
  tree->SetObserver(&observer);
  g_SelectedPreset = 4;
  g_PendingSystem8 = 1;
  g_PendingName = 1;
  g_PendingSystem2 = 1;
  g_PendingSystem5 = 1;
  tree->GetOutData(3)->SetGain(500);
  tree->GetOutData(0)->SetThreshold(100);
  tree->GetOutData(0)->SetMixLevel0(1);
  tree->GetOutData(0)->SetMixLevel15(1);
  tree->GetOutData(0)->SetPolarity(1);
  tree->GetOutData(0)->SetName("N");
  tree->GetOutData(0)->GetFilter(2)->SetGainFromSlider(230);
  tree->GetMusicIn(1)->GetFilter(0)->SetGainFromSlider(230);
  tree->GetMusicIn(1)->SetNoiseGate(5);
  tree->GetMusicIn(1)->SetGain(5);

  std::vector<std::string> got;
  for (const auto& f : Drain(*tree)) got.push_back(Describe(f));
  // One frame per poll. First the pending commands in the order 5, 2, 0, 8. Then the first channel
  // frame, after which two command-0 frames go out: the rename to Custom and the remembered user
  // name. Then the rest of music input 1, then outputs in channel order. Within a channel the
  // order is name 36, then 31, 34, 35, 33, then bands.
  const std::vector<std::string> want = {
      "cmd 5", "cmd 2", "cmd 0", "cmd 8",
      "t3 c1 g31",                 // first channel change marks the preset modified
      "cmd 0",                     // renamed to "Custom"
      "cmd 0",                     // remembered as the user's last name
      "t3 c1 g33", "t3 c1 g0",
      "t4 c0 g36", "t4 c0 g31", "t4 c0 g34", "t4 c0 g35", "t4 c0 g33", "t4 c0 g2",
      "t4 c3 g31"};
  EXPECT_EQ(got, want);
  // The poll clears the preset selection, and the rename notice fires twice.
  EXPECT_EQ(g_SelectedPreset, 0);
  EXPECT_EQ(observer.renamed, 2);
  EXPECT_EQ(NameField(), "Custom");
  EXPECT_EQ(g_LastUserPresetName, "Custom");
}

TEST_F(KTV_DataTest, PendingBlocksComeOneAtATime) {
  // An unsynced default tree still sends pending blocks, one per poll, then stays idle on every
  // later poll.
  CKTV_Data tree;
  g_PendingSystem5 = 1;
  g_PendingSystem2 = 1;
  EXPECT_TRUE(Read(tree.PollChanges()).IsCommand(5));
  EXPECT_TRUE(Read(tree.PollChanges()).IsCommand(2));
  EXPECT_TRUE(Read(tree.PollChanges()).IsIdlePoll());
  EXPECT_TRUE(Read(tree.PollChanges()).IsIdlePoll());
}

TEST_F(KTV_DataTest, MusicInputGoesBeforeOutputs) {
  auto tree = SyncedTree();
  // The output is edited first, yet the music input's frame still goes out before it.
  tree->GetOutData(3)->SetDelay(1);
  tree->GetMusicIn(1)->SetDelay(1);
  auto frames = WithoutNames(Drain(*tree));
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_TRUE(frames[0].IsGroup(3, 1, 31));
  EXPECT_TRUE(frames[1].IsGroup(4, 3, 31));
}

// --- Octave walk ---

struct WalkCase {
  // from is the starting frequency, already on the device; sent lists the 16-bit frequency at
  // payload offset 0 of each band frame, in order.
  int type;  // 3 music input, 4 output
  int band;
  int from, to;
  std::vector<int> sent;
};

// Each poll at most doubles or halves the sent frequency. Example: 100 to 1000 sends 200, 400,
// 800, then 1000, and 1000 once more. When a walk takes steps, the target goes out twice; a change
// within one octave (1000 to 1500) goes out once.
TEST_F(KTV_DataTest, LargeFrequencyChangesWalkOneOctavePerPoll) {
  const std::vector<WalkCase> cases = {
      {4, 17, 100, 1000, {200, 400, 800, 1000, 1000}},
      {4, 17, 1000, 100, {500, 250, 125, 100, 100}},
      {4, 0, 1000, 3000, {2000, 3000, 3000}},
      {4, 30, 1000, 1500, {1500}},
      {4, 5, 1000, 5000, {2000, 4000, 5000, 5000}},
      {3, 2, 1000, 100, {500, 250, 125, 100, 100}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
    ResetAll();
    auto tree = SyncedTree();
    CFilter* band = c.type == 4 ? tree->GetOutData(6)->GetFilter(c.band) : tree->GetMusicIn(2)->GetFilter(c.band);
    {
      // Offline, so the start is where the device already is.
      g_DeviceSynced = 0;
      band->SetFreq(c.from, 1);
      g_DeviceSynced = 1;
    }
    band->SetFreq(c.to, 1);
    std::vector<int> sent;
    for (const auto& f : WithoutNames(Drain(*tree))) {
      EXPECT_TRUE(f.IsGroup(c.type, c.type == 4 ? 6 : 2, c.band)) << Describe(f);
      sent.push_back(f.U16(0));
    }
    EXPECT_EQ(sent, c.sent);
    // At the end, the sent frequency equals the target and the band's mark is cleared.
    EXPECT_EQ(band->GetSentFreq(), c.to);
    EXPECT_FALSE(band->IsDirty());
  }
}

// The frame carries the high-pass frequency at payload offset 0 and the low-pass at offset 4. A
// jump from 1000 to 50 Hz does not walk for a crossover filter.
TEST_F(KTV_DataTest, CrossoverGroupIsSentUntilBothFiltersArrive) {
  auto tree = SyncedTree();
  CKTV_OutData* out = tree->GetOutData(2);
  g_DeviceSynced = 0;
  out->GetHPF()->SetFreq(1000, 0);
  out->GetLPF()->SetFreq(2000, 0);
  g_DeviceSynced = 1;
  // Crossover filters take a new frequency as sent at once: one frame.
  out->GetHPF()->SetFreq(50, 1);
  out->GetLPF()->SetFreq(16000, 1);
  auto frames = WithoutNames(Drain(*tree));
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].U16(0), 50);
  EXPECT_EQ(frames[0].U16(4), 16000);
}

// --- Renaming to "Custom" ---

struct RenameCase {
  // These fields hold the name-field text, g_SelectedPreset and g_LastUserPresetName before the
  // poll, whether that single poll sends a command-0 frame, and the expected name field and last
  // user name afterwards.
  const char* name;
  int selected;
  const char* lastUser;
  bool sendsName;
  const char* nameAfter;
  const char* lastUserAfter;
};

// Each case runs one poll after g_PresetModified is set. A name frame carrying Custom goes out
// unless three things hold: the field already reads Custom, no preset is selected, and the last
// user name is Custom. If the field already read Custom and only the last name differed, that name
// becomes Custom.
TEST_F(KTV_DataTest, ModifiedPresetIsRenamedCustom) {
  const std::vector<RenameCase> cases = {
      {"Preset A", 0, "", true, "Custom", ""},
      {"custom", 0, "", true, "Custom", ""},  // the comparison is case-sensitive
      {"Custom", 3, "", true, "Custom", ""},
      {"Custom", 0, "Mine", true, "Custom", "Custom"},
      {"Custom", 0, "Custom", false, "Custom", "Custom"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + "/" + std::to_string(c.selected) + "/" + c.lastUser);
    ResetAll();
    CKTV_Data tree;
    CountingObserver observer;
    tree.SetObserver(&observer);
    StringToField(g_WorkingPreset, 16, c.name);
    g_SelectedPreset = static_cast<uint8_t>(c.selected);
    g_LastUserPresetName = c.lastUser;
    g_PresetModified = 1;
    FrameView f = Read(tree.PollChanges());
    EXPECT_EQ(f.IsCommand(0), c.sendsName);
    EXPECT_EQ(f.IsIdlePoll(), !c.sendsName);
    EXPECT_EQ(observer.renamed, c.sendsName ? 1 : 0);
    EXPECT_EQ(NameField(), c.nameAfter);
    EXPECT_EQ(g_LastUserPresetName, c.lastUserAfter);
    // The tree's own name keeps the old text; only the image's name field is rewritten.
    EXPECT_EQ(tree.GetName(), c.name);
    if (c.sendsName) {
      EXPECT_EQ(FieldToString(f.payload.data(), 16), "Custom");
    }
    // A single poll leaves the preset selection as it was.
    EXPECT_EQ(g_SelectedPreset, c.selected);
  }
}

TEST_F(KTV_DataTest, FirstBandEditThenTheCustomName) {
  auto tree = SyncedTree();
  CountingObserver observer;
  tree->SetObserver(&observer);
  tree->GetOutData(4)->GetFilter(9)->SetGainFromSlider(260);
  // The band frame comes first and no notice fires with it; the rename and its notice come on the
  // next poll.
  EXPECT_TRUE(Read(tree->PollChanges()).IsGroup(4, 4, 9));
  EXPECT_EQ(observer.renamed, 0);
  FrameView name = Read(tree->PollChanges());
  ASSERT_TRUE(name.IsCommand(0));
  EXPECT_EQ(FieldToString(name.payload.data(), 16), "Custom");
  EXPECT_EQ(observer.renamed, 1);
}

// While a preset is selected, each poll resends the name and fires the notice. Once g_PendingName
// is set, the name goes out with the selection cleared and without a notice, then the
// last-user-name frame, then idle.
TEST_F(KTV_DataTest, SelectedPresetRenamesUntilTheViewAnswers) {
  CKTV_Data tree;
  CountingObserver observer;
  tree.SetObserver(&observer);
  StringToField(g_WorkingPreset, 16, "Custom");
  g_SelectedPreset = 2;
  g_PresetModified = 1;
  EXPECT_TRUE(Read(tree.PollChanges()).IsCommand(0));
  EXPECT_TRUE(Read(tree.PollChanges()).IsCommand(0));
  EXPECT_EQ(observer.renamed, 2);
  // The view's answer: send the name once more with no preset selected.
  g_PendingName = 1;
  EXPECT_TRUE(Read(tree.PollChanges()).IsCommand(0));
  EXPECT_EQ(g_SelectedPreset, 0);
  EXPECT_EQ(observer.renamed, 2);
  EXPECT_TRUE(Read(tree.PollChanges()).IsCommand(0));  // remembered as the user's name
  EXPECT_TRUE(Read(tree.PollChanges()).IsIdlePoll());
}

TEST_F(KTV_DataTest, ObserverIsCalledWithoutTheModelMutex) {
  struct Prober : ModelObserver {
    bool lockedElsewhere = false;
    void OnPresetRenamed() override {
      // Another thread can take the mutex while the notice is delivered.
      std::thread t([this] {
        std::unique_lock<std::recursive_mutex> lock(ModelMutex(), std::try_to_lock);
        lockedElsewhere = lock.owns_lock();
      });
      t.join();
    }
  } prober;
  CKTV_Data tree;
  tree.SetObserver(&prober);
  g_PresetModified = 1;
  tree.PollChanges();
  EXPECT_TRUE(prober.lockedElsewhere);
}

// --- Link groups ---

TEST_F(KTV_DataTest, OutputFramesCarryTheLinkByteOnlyWhenLinked) {
  struct Row {
    int output, group;
    int link;
  };
  // Output 0 is linked with output 3. Groups 32, 33 and bands carry link byte 1; groups 31, 34, 35
  // and 36 carry 0. Unlinked output 5 carries 0 everywhere.
  const std::vector<Row> rows = {
      {0, 31, 0}, {0, 32, 1}, {0, 33, 1}, {0, 34, 0}, {0, 35, 0}, {0, 36, 0}, {0, 7, 1},
      {3, 7, 1},  {5, 7, 0},  {5, 32, 0}, {5, 33, 0},
  };
  auto tree = SyncedTree();
  g_LinkGroup[3] = 0;  // outputs 0 and 3 share group 0
  for (const auto& r : rows) {
    SCOPED_TRACE(std::to_string(r.output) + "/" + std::to_string(r.group));
    CKTV_OutData* out = tree->GetOutData(r.output);
    std::unique_ptr<CSendData> frame;
    switch (r.group) {
      case 31: frame = out->PutGainGroup(1); break;
      case 32: frame = out->PutCrossoverGroup(1); break;
      case 33: frame = out->PutMixGroup1(1); break;
      case 34: frame = out->PutMixGroup2(1); break;
      case 35: frame = out->PutLimiterGroup(1); break;
      case 36: frame = out->BuildGroup36Packet(); break;
      // Band j goes out as group j, so band 7 is group 7.
      default: frame = out->PutBand(r.group, r.group); break;
    }
    FrameView f = Read(frame);
    EXPECT_TRUE(f.IsGroup(4, r.output, r.group));
    EXPECT_EQ(f.header.link, r.link);
  }
}

// Editing the gain of output 0, linked with outputs 1 and 3, sends a group-31 frame for each of
// the three, all with gain 432 at payload offset 2.
TEST_F(KTV_DataTest, GainEditOfALinkedOutputSendsEveryLinkedOutput) {
  auto tree = SyncedTree();
  std::memcpy(g_WorkingPreset, "Custom\0", 7);
  g_LastUserPresetName = "Custom";
  g_LinkGroup[1] = 0;
  g_LinkGroup[3] = 0;
  tree->GetOutData(0)->SetGain(432);
  std::vector<std::string> got;
  for (const auto& f : Drain(*tree)) {
    got.push_back(Describe(f));
    EXPECT_EQ(f.U16(2), 432);
    EXPECT_EQ(f.header.link, 0);  // group 31 never carries the link byte
  }
  EXPECT_EQ(got, (std::vector<std::string>{"t4 c0 g31", "t4 c1 g31", "t4 c3 g31"}));
}

// --- Whole-tree helpers ---

TEST_F(KTV_DataTest, StoreCrossoversFillsTheTable) {
  CKTV_Data tree;
  // Type 2 gives the 600 Hz / 1900 Hz crossover. The table row holds the high-pass frequency, its
  // two filter bytes, then the low-pass frequency at offset 4.
  tree.GetOutData(5)->SetSpeakerType(2);
  tree.StoreCrossovers();
  EXPECT_EQ(image::GetU16(g_CrossoverTable[5].data()), 600);
  EXPECT_EQ(g_CrossoverTable[5][2], 2);
  EXPECT_EQ(g_CrossoverTable[5][3], 1);
  EXPECT_EQ(image::GetU16(g_CrossoverTable[5].data() + 4), 1900);
}

// A music name too long for its 8-byte field fires one notice and leaves that field untouched (the
// 'q' bytes stay), while the other inputs are still written.
TEST_F(KTV_DataTest, PushAllReportsAMusicNameThatDoesNotFit) {
  CKTV_Data tree;
  CountingObserver observer;
  tree.SetObserver(&observer);
  tree.GetMusicIn(2)->SetName("Much too long");
  std::memset(g_WorkingPreset + image::kInputOffset + 2 * image::kInputSize + 280, 'q', 8);
  tree.PushAll();
  EXPECT_EQ(observer.tooLong, 1);
  EXPECT_EQ(g_WorkingPreset[image::kInputOffset + 2 * image::kInputSize + 287], 'q');
  EXPECT_EQ(FieldToString(g_WorkingPreset + image::kInputOffset + 280, 8), "Music 1");
}

TEST_F(KTV_DataTest, GraphRectsReachEveryChannel) {
  CKTV_Data tree;
  tree.SetGraphRects(GRect{0, 0, 600, 300});
  EXPECT_EQ(tree.GetOutData(11)->GetCurve().Height(), 300);
  EXPECT_EQ(tree.GetMusicIn(3)->GetCurve().Width(), 600);
  // 20 Hz sits on the 40 px margin, the grid's 19.7 Hz a pixel left of it.
  EXPECT_EQ(tree.GetMusicIn(3)->GetCurve().Points()[0].x, 39);
  EXPECT_EQ(tree.GetMusicIn(3)->GetCurve().Points()[240].x, FreqToSliderPos(40000, 600) + 40);
  // The flat response lies on the middle line, 300 / 2 = 150 pixels down.
  EXPECT_EQ(tree.GetOutData(0)->GetCurve().Points()[120].y, 150);
}

TEST_F(KTV_DataTest, SerializeRoundTripsTheTree) {
  FillRecord(g_WorkingPreset);
  CKTV_Data a;
  a.LoadFromImage(g_WorkingPreset, 0);
  Archive store = Archive::ForStoring();
  a.Serialize(store);
  const std::vector<uint8_t> bytes = store.TakeBytes();

  // The image is reset so that tree b can only get its values from the archive.
  ResetDeviceImage();
  CKTV_Data b;
  Archive load = Archive::ForLoading(bytes);
  b.Serialize(load);
  ASSERT_TRUE(load.Ok());
  EXPECT_EQ(load.Remaining(), 0u);
  Archive again = Archive::ForStoring();
  b.Serialize(again);
  EXPECT_EQ(again.Bytes(), bytes);
  EXPECT_EQ(b.GetOutData(7)->GetGain(), a.GetOutData(7)->GetGain());
  EXPECT_EQ(b.GetMicIn(0)->GetName(), "MICNAME8");

  // A truncated archive fails without zeroing what it could not read.
  CKTV_Data c;
  Archive shortLoad = Archive::ForLoading(bytes.data(), 20);
  c.Serialize(shortLoad);
  EXPECT_FALSE(shortLoad.Ok());
  // The load stops after 20 bytes, and output 0 keeps its default gain of 600.
  EXPECT_EQ(c.GetOutData(0)->GetGain(), 600);
}
