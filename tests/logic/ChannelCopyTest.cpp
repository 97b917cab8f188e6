// Whole-channel operations: equaliser resets of outputs and inputs, the
// stereo pairs and the guarded copy, with what each queues connected and
// offline.
#include "logic/ChannelCopy.h"

#include "ViewOpsTestSupport.h"
#include "model/Filter.h"
#include "model/FreqTables.h"
#include "model/KTV_OutData.h"
#include "model/Music_InData.h"
#include "model/SpeakerTypes.h"

using namespace viewops;

namespace {

class ChannelCopyTest : public ViewOpsTest {
 protected:
  template <class Channel>
  static void Detune(Channel* channel) {
    // Sets all 31 bands to 1000. A reset then shows as a return to the table frequencies, while an
    // untouched channel still reads 1000 in band 0.
    for (int band = 0; band < 31; ++band) channel->GetFilter(band)->ResetBand(1000);
  }
  // Builds the 8-byte crossover record: HPF frequency in bytes 0-1, HPF slope in byte 3, LPF
  // frequency in bytes 4-5 and byte 7 set to 3. Bytes 2 and 6 stay 0. The record is then parsed
  // into the output.
  static void SetCrossover(CKTV_OutData* out, int hpf, int hpfSlope, int lpf) {
    uint8_t record[8] = {};
    image::PutU16(record, static_cast<uint16_t>(hpf));
    record[3] = static_cast<uint8_t>(hpfSlope);
    image::PutU16(record + 4, static_cast<uint16_t>(lpf));
    record[7] = 3;
    out->ParseCrossoverGroup(record);
  }
  // Returns {HPF frequency, LPF frequency, HPF slope}, which is not the argument order of
  // SetCrossover. So SetCrossover(out, 15, 8, 18) reads back as {15, 18, 8}.
  static std::array<int, 3> Crossover(const CKTV_OutData* out) {
    uint8_t record[8];
    out->GetCrossover(record);
    return {image::GetU16(record), image::GetU16(record + 4), record[3]};
  }
};

// Output 2 is current, and outputs 5 and 9 share its link group 2. Output 4 is outside the group,
// so it must keep its detuned 1000.
TEST_F(ChannelCopyTest, EqResetOfALinkedOutputSendsTheGroupBetweenOneMuteAndOneRestore) {
  g_CurOutput = 2;
  g_LinkGroup[5] = 2;
  g_LinkGroup[9] = 2;
  for (int i : {2, 5, 9, 4}) Detune(tree.GetOutData(i));
  FakeConnected();
  // Byte 6 of block 5 starts at 1. The queue must first send command 5 with it at 0 and end with
  // command 5 restoring 1.
  g_SystemBlock5[6] = 1;
  copies.SendOutputEqDefaults();
  for (int i : {2, 5, 9})
    for (int band = 0; band < 31; ++band)
      EXPECT_EQ(tree.GetOutData(i)->GetFilter(band)->GetFreq(), g_IsoFreqs[band]);
  EXPECT_EQ(tree.GetOutData(4)->GetFilter(0)->GetFreq(), 1000);
  const auto q = Take();
  ASSERT_EQ(q.size(), 5u);
  EXPECT_TRUE(IsCommand(q[0], 5));
  EXPECT_EQ(q[0].payload[6], 0);
  EXPECT_TRUE(IsBlock(q[1], 4, 2));
  EXPECT_TRUE(IsBlock(q[2], 4, 5));
  EXPECT_TRUE(IsBlock(q[3], 4, 9));
  EXPECT_EQ(image::GetU16(q[3].payload.data()), 20);  // band 0 in the block sent
  EXPECT_TRUE(IsCommand(q[4], 5));
  EXPECT_EQ(q[4].payload[6], 1);
  // The form is asked once, after the whole group, to reload its band display.
  EXPECT_EQ(form.calls, (std::vector<std::string>{"OutputPageLoadEqBands"}));
}

// Without FakeConnected nothing is queued. The model still resets: output band 30 returns to 20000
// and input band 0 to 20.
TEST_F(ChannelCopyTest, OfflineEqResetsChangeTheModelOnly) {
  Detune(tree.GetOutData(0));
  Detune(tree.GetMusicIn(2));
  copies.SendOutputEqDefaults();
  copies.SendInputEqDefaults(2);
  EXPECT_EQ(tree.GetOutData(0)->GetFilter(30)->GetFreq(), 20000);
  EXPECT_EQ(tree.GetMusicIn(2)->GetFilter(0)->GetFreq(), 20);
  EXPECT_EQ(QueueCount(), 0);
}

TEST_F(ChannelCopyTest, InputEqDefaultsUseShelfThenIsoFrequencies) {
  CMusic_InData* in = tree.GetMusicIn(1);
  Detune(in);
  FakeConnected();
  copies.SendInputEqDefaults(1);
  // The first 15 bands climb from 20 to 20000. The last 16 restart at 630 and climb to 20000
  // again.
  const int expected[31] = {20,   32,   53,    87,    143,  235,   386,   632,   1035, 1696, 2778,
                            4551, 7455, 12210, 20000, 630,  800,   1000,  1250,  1600, 2000, 2500,
                            3150, 4000, 5000,  6300,  8000, 10000, 12500, 16000, 20000};
  for (int band = 0; band < 31; ++band)
    EXPECT_EQ(in->GetFilter(band)->GetFreq(), expected[band]) << band;
  const auto q = Take();
  ASSERT_EQ(q.size(), 3u);
  EXPECT_TRUE(IsCommand(q[0], 5));
  EXPECT_TRUE(IsBlock(q[1], 3, 1));
  EXPECT_TRUE(IsCommand(q[2], 5));
  // Input 4 and input -1 are outside the input range and queue nothing.
  copies.SendInputEqDefaults(4);
  copies.SendInputEqDefaults(-1);
  EXPECT_EQ(QueueCount(), 0);
}

TEST_F(ChannelCopyTest, StereoPairsWithNoPairAnswer0AndQueueNothing) {
  FakeConnected();
  // With no stereo pair configured, both directions apply 0 pairs.
  EXPECT_EQ(copies.ApplyStereoPairs(0), 0);
  EXPECT_EQ(copies.ApplyStereoPairs(1), 0);
  EXPECT_EQ(QueueCount(), 0);
}

TEST_F(ChannelCopyTest, StereoPairsCopyAndJoinTheSourcesGroup) {
  for (int direction : {0, 1}) {
    SCOPED_TRACE(direction);
    // Direction 0 copies output 2 onto 8, and direction 1 copies 8 onto 2. The target joins the
    // source's link group, 10 or 11, and exactly one type-4 block for the target is queued, with
    // no command around it.
    g_StereoPairs[3] = {2, 8, 1};
    g_StereoPairs[4] = {1, 15, 1};  // no such output: skipped
    // Every output first gets its own group, so only outputs 2 and 8 carry groups that show which
    // side was copied.
    for (int i = 0; i < 12; ++i) g_LinkGroup[i] = i;
    g_LinkGroup[2] = 10;
    g_LinkGroup[8] = 11;
    const int from = direction ? 8 : 2;
    const int to = direction ? 2 : 8;
    // The gain 333 or 334 marks the source, so the target's gain proves the direction.
    tree.GetOutData(from)->SetGain(333 + direction);
    FakeConnected();
    EXPECT_EQ(copies.ApplyStereoPairs(direction), 1);
    EXPECT_EQ(g_LinkGroup[to], direction ? 11 : 10);
    EXPECT_EQ(tree.GetOutData(to)->GetGain(), 333 + direction);
    const auto q = Take();
    ASSERT_EQ(q.size(), 1u);
    EXPECT_TRUE(IsBlock(q[0], 4, to));
  }
}

TEST_F(ChannelCopyTest, GuardedCopyKeepsATweetersCrossoverSafe) {
  // Output 4 gets type 1 and output 6 gets type 25. Only the copy onto output 4 has its crossover
  // replaced, with 20, 40000 and slope 1 instead of the source's 15, 18 and 8.
  SpeakerTypeTable[speaker::kMapOffset + 4] = 1;
  SpeakerTypeTable[speaker::kMapOffset + 6] = 25;
  SetCrossover(tree.GetOutData(3), 15, 8, 18);
  FakeConnected();
  copies.CopyOutputChannelGuarded(3, 4);
  EXPECT_EQ(Crossover(tree.GetOutData(4)), (std::array<int, 3>{20, 40000, 1}));
  const auto q = Take();
  ASSERT_EQ(q.size(), 3u);
  EXPECT_TRUE(IsCommand(q[0], 5));
  EXPECT_TRUE(IsBlock(q[1], 4, 4));
  EXPECT_TRUE(IsCommand(q[2], 5));
  // Not a tweeter: the copy as it is.
  copies.CopyOutputChannelGuarded(3, 6);
  EXPECT_EQ(Crossover(tree.GetOutData(6)), (std::array<int, 3>{15, 18, 8}));
}

// Of the three offline copies, only 0 to 1 is in range. The copy to 12 and the copy from -1 change
// nothing, and none of them queues anything.
TEST_F(ChannelCopyTest, CopyOfflineChangesTheModelOnly) {
  tree.GetOutData(0)->SetGain(250);
  copies.CopyOutputChannel(0, 1);
  copies.CopyOutputChannel(0, 12);
  copies.CopyOutputChannelGuarded(-1, 1);
  EXPECT_EQ(tree.GetOutData(1)->GetGain(), 250);
  EXPECT_EQ(QueueCount(), 0);
}

}  // namespace
