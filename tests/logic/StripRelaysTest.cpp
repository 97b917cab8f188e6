// The strip, matrix and master-volume relays: what reaches the model, the
// queue and the form, and the values that change nothing.
#include "logic/StripRelays.h"

#include "ViewOpsTestSupport.h"
#include "link/WindowMessages.h"
#include "model/KTV_OutData.h"
#include "model/SpeakerTypes.h"

using namespace viewops;

namespace {

class StripRelaysTest : public ViewOpsTest {};

// Output 0 is already current after SetUp, so the select message is still taken (Handle returns
// true) but no form notice is recorded at all.
TEST_F(StripRelaysTest, SelectingTheCurrentOutputDoesNothing) {
  EXPECT_TRUE(messages.Handle(UM_STRIP_SELECT, 0, 0));
  EXPECT_TRUE(form.calls.empty());
}

// Setting g_LinkGroup[7] to 3 ties output 7 to output 3, so selecting 3 must select both strips 3
// and 7 and nothing else.
TEST_F(StripRelaysTest, LinkedOutputsAreSelectedTogether) {
  g_LinkGroup[7] = 3;
  EXPECT_TRUE(messages.Handle(UM_MATRIX_SELECT_OUTPUT, 3, 0));
  EXPECT_EQ(g_CurOutput, 3);
  std::vector<std::string> expected;
  // Every one of the 12 strips is first shown unselected; the old column 0 is then repainted and
  // its linked curves redrawn before any new selection is shown.
  for (int i = 0; i < 12; ++i) expected.push_back("SetStripSelected " + std::to_string(i) + " 0");
  expected.insert(expected.end(),
                  {"MatrixRepaintColumn 0", "OutputPageRedrawLinkedCurves 0"});
  // Every column takes its faces again; the group's strips are selected.
  for (int i = 0; i < 12; ++i) {
    // Within the skin pass a group member's selected flag comes before that column's skin update,
    // so the order is checked column by column.
    if (i == 3 || i == 7) expected.push_back("SetStripSelected " + std::to_string(i) + " 1");
    expected.push_back("MatrixUpdateSkin " + std::to_string(i));
  }
  // The output page and the new column 3 come last; the whole sequence is compared exactly, so any
  // reordering fails the test.
  expected.insert(expected.end(), {"OutputPageShowChannel", "MatrixRepaintColumn 3"});
  EXPECT_EQ(form.calls, expected);
}

// Index 12 is one past the 12 strips, and -1 cast to uintptr_t wraps to the largest value. For the
// matrix level, the high 16 bits carry a 1-based input: 17 is past the 16 inputs and 0 is below
// the first.
TEST_F(StripRelaysTest, MessagesWithValuesOutOfRangeChangeNothing) {
  // Connected, so any accepted edit would queue a frame; the empty queue at the end shows none of
  // the cases reached the sending path.
  FakeConnected();
  const DeviceImageState before = g_DeviceImage;
  // Only output 0's map entry is kept, because the speaker-type cases that pass index 0 carry the
  // bad types 31 and -1.
  const uint8_t typesBefore = SpeakerTypeTable[speaker::kMapOffset];
  const struct {
    unsigned message;
    uintptr_t wParam;
    intptr_t lParam;
  } cases[] = {
      {UM_STRIP_SELECT, 12, 0},
      {UM_STRIP_SELECT, static_cast<uintptr_t>(-1), 0},
      {UM_STRIP_GAIN, 12, 500},
      {UM_STRIP_GAIN, static_cast<uintptr_t>(-1), 500},
      {UM_STRIP_GAIN, 0, -1},
      {UM_STRIP_ON, 12, 1},
      {UM_STRIP_DELAY, static_cast<uintptr_t>(-1), 10},
      {UM_STRIP_PHASE, 12, 1},
      {UM_STRIP_SPEAKER_TYPE, 12, 3},
      {UM_STRIP_SPEAKER_TYPE, 0, 31},
      {UM_STRIP_SPEAKER_TYPE, 0, -1},
      {UM_MIX_COLUMN_DEFAULTS, 12, 3},
      {UM_MIX_COLUMN_DEFAULTS, 0, 31},
      {UM_MATRIX_LEVEL, 12 | (1u << 16), 50},
      {UM_MATRIX_LEVEL, 0 | (17u << 16), 50},
      {UM_MATRIX_LEVEL, 0, 50},
      {UM_MATRIX_SELECT_OUTPUT, 12, 0},
      {UM_STRIP_MIX_INPUT0, 12, 1},
      {UM_STRIP_MIX_INPUT15, static_cast<uintptr_t>(-1), 1},
  };
  for (const auto& c : cases) {
    // The message number labels any failure, so it is clear which case changed something.
    SCOPED_TRACE(c.message);
    EXPECT_TRUE(messages.Handle(c.message, c.wParam, c.lParam));
  }
  // The whole image is compared byte for byte, so a stray write anywhere in it fails the test.
  EXPECT_EQ(std::memcmp(&before, &g_DeviceImage, sizeof before), 0);
  EXPECT_EQ(SpeakerTypeTable[speaker::kMapOffset], typesBefore);
  EXPECT_EQ(g_CurOutput, 0);
  EXPECT_EQ(QueueCount(), 0);
  EXPECT_TRUE(form.calls.empty());
}

TEST_F(StripRelaysTest, StripGainUnmutesItsOutputAndShowsOnLinkedStrips) {
  g_LinkGroup[4] = 2;
  CKTV_OutData* out = tree.GetOutData(2);
  out->SetOn(0);
  // The form believes strip 2 is shown off, so unmuting the output must also show the strip on.
  form.stripOn[2] = false;
  EXPECT_TRUE(messages.Handle(UM_STRIP_GAIN, 2, 450));
  EXPECT_EQ(out->GetGain(), 450);
  EXPECT_EQ(out->GetOn(), 1);
  EXPECT_EQ(tree.GetOutData(4)->GetGain(), 450);
  // Strip 2's own gain is not redrawn; only linked strip 4 shows the new 450, after strip 2's on
  // switch.
  EXPECT_EQ(form.calls, (std::vector<std::string>{"ShowStripOn 2 1", "ShowStripGain 4 450"}));
}

TEST_F(StripRelaysTest, StripSpeakerTypeUpdatesTheMapAndSendsIt) {
  FakeConnected();
  EXPECT_TRUE(messages.Handle(UM_STRIP_SPEAKER_TYPE, 9, 7));
  // The type goes into the map at the output's offset (9 past kMapOffset) and into the output's
  // data in the tree.
  EXPECT_EQ(SpeakerTypeTable[speaker::kMapOffset + 9], 7);
  EXPECT_EQ(g_SystemBlock7[1], 7);
  EXPECT_EQ(tree.GetOutData(9)->GetSpeakerType(), 7);
  uint8_t levels[16];
  ASSERT_TRUE(SpeakerTypeMixLevels(7, levels));
  // The output's 16 mix levels are replaced by the levels SpeakerTypeMixLevels gives for type 7.
  for (int k = 0; k < 16; ++k) EXPECT_EQ(tree.GetOutData(9)->GetMixLevel(k), levels[k]);
  const auto q = Take();
  // Only the first three frames are checked: command 6, command 7, then one addressed to channel
  // 9; any frames after them may vary.
  ASSERT_GE(q.size(), 3u);
  EXPECT_TRUE(IsCommand(q[0], 6));
  EXPECT_TRUE(IsCommand(q[1], 7));
  EXPECT_EQ(q[2].channel, 9);
  std::vector<std::string> expected{"ShowStripSpeakerType 9", "MatrixReloadColumn 9"};
  // The strip's switches show the new levels.
  for (int k = 0; k < 16; ++k)
    expected.push_back("ShowStripMixInput 9 " + std::to_string(k) + " " + std::to_string(levels[k] != 0));
  EXPECT_EQ(form.calls, expected);
  // On the current output the page's crossover and graph follow.
  form.calls.clear();
  // Output 0 is the current one, so this change also reaches the output page; type 25 is accepted,
  // unlike 31.
  messages.Handle(UM_STRIP_SPEAKER_TYPE, 0, 25);
  EXPECT_TRUE(form.Has("OutputPageLoadCrossover"));
  EXPECT_TRUE(form.Has("OutputPageRedrawGraph"));
}

TEST_F(StripRelaysTest, StripOnDelayAndPhaseGoToTheOutputPage) {
  messages.Handle(UM_STRIP_ON, 3, 0);
  messages.Handle(UM_STRIP_DELAY, 4, 96);
  messages.Handle(UM_STRIP_PHASE, 5, 1);
  // These three values are passed on to the output page unchanged, with the output index first.
  EXPECT_EQ(form.calls,
            (std::vector<std::string>{"OutputPageSetOutputOn 3 0", "OutputPageSetDelay 4 96",
                                      "OutputPageSetPhase 5 1"}));
}

TEST_F(StripRelaysTest, MatrixLevelSwitchesTheStripsMixInput) {
  // The input in the high word is 1-based: 16 becomes input 15 and 1 becomes input 0, while a
  // level of 0 shows the switch off and 30 shows it on.
  messages.Handle(UM_MATRIX_LEVEL, 5 | (16u << 16), 30);
  messages.Handle(UM_MATRIX_LEVEL, 5 | (1u << 16), 0);
  EXPECT_EQ(form.calls,
            (std::vector<std::string>{"ShowStripMixInput 5 15 1", "ShowStripMixInput 5 0 0"}));
}

TEST_F(StripRelaysTest, StripMixInputSwitchesReachTheirColumnsRow) {
  messages.Handle(UM_STRIP_MIX_INPUT0, 2, 1);
  // UM_STRIP_MIX_INPUT0 plus k addresses input k, so +10 reaches input 10 of column 11.
  messages.Handle(UM_STRIP_MIX_INPUT0 + 10, 11, 0);
  // The non-zero value 7 is passed as a bool and so recorded as 1.
  messages.Handle(UM_STRIP_MIX_INPUT15, 0, 7);
  EXPECT_EQ(form.calls, (std::vector<std::string>{"MatrixStripMixInput 2 0 1", "MatrixStripMixInput 11 10 0",
                                                  "MatrixStripMixInput 0 15 1"}));
}

TEST_F(StripRelaysTest, MasterVolumeStoresTheSourcesLevelUnmutesAndSends) {
  FakeConnected();
  // Source 2 stores the form's volume into byte 2 + 2 = 4; the message's own 12 is not the stored
  // level.
  g_SystemBlock2[0] = 2;
  g_SystemBlock5[6] = 0;
  form.masterMuteChecked = true;
  form.masterVolume = 40;
  EXPECT_TRUE(messages.Handle(UM_MASTER_VOLUME, 0, 12));
  EXPECT_EQ(g_SystemBlock2[4], 40);
  EXPECT_EQ(g_SystemBlock5[6], 1);
  // Setting the level clears the form's mute check and sets the master on byte to 1.
  EXPECT_FALSE(form.masterMuteChecked);
  EXPECT_EQ(g_PendingSystem5, 1);
  const auto q = Take();
  ASSERT_EQ(q.size(), 1u);
  EXPECT_TRUE(IsCommand(q[0], 2));
  // One frame with command 2 carries the block, with the stored 40 at byte 4.
  EXPECT_EQ(q[0].payload[4], 40);
  EXPECT_EQ(form.calls, (std::vector<std::string>{"StartBusyTimer", "SetMasterMuteCheck 0"}));
  // The same level again: the busy period only.
  form.calls.clear();
  // Byte 4 already holds 40, the mute check is already clear and the master on byte already 1, so
  // only the busy timer starts and nothing is sent.
  messages.Handle(UM_MASTER_VOLUME, 0, 12);
  EXPECT_EQ(QueueCount(), 0);
  EXPECT_EQ(form.calls, (std::vector<std::string>{"StartBusyTimer"}));
}

TEST_F(StripRelaysTest, MasterVolumeWithASourceAbove5DoesNothing) {
  FakeConnected();
  g_SystemBlock2[0] = 6;
  g_SystemBlock5[6] = 0;
  form.masterVolume = 40;
  const DeviceImageState before = g_DeviceImage;
  // Source 6 is past the six sources 0 to 5, so even the busy timer is not started.
  messages.Handle(UM_MASTER_VOLUME, 0, 40);
  EXPECT_EQ(std::memcmp(&before, &g_DeviceImage, sizeof before), 0);
  EXPECT_EQ(QueueCount(), 0);
  EXPECT_EQ(g_PendingSystem5, 0);
  EXPECT_TRUE(form.calls.empty());
}

TEST_F(StripRelaysTest, EachSourceStoresIntoTheByteTheFormShows) {
  FakeConnected();
  form.masterVolume = 33;
  for (int source = 0; source <= 5; ++source) {
    g_SystemBlock2[0] = static_cast<uint8_t>(source);
    g_SystemBlock2[2 + source] = 0;
    messages.Handle(UM_MASTER_VOLUME, 0, 33);
    // Source s stores into byte 2 + s, so source 0 uses byte 2 and source 5 uses byte 7.
    EXPECT_EQ(g_SystemBlock2[2 + source], 33) << source;
  }
}

TEST_F(StripRelaysTest, DelayUnitReachesEveryStrip) {
  relays.SetStripsDelayUnit(2);
  // Unit 2 reaches all 12 strips in order, ending with strip 11.
  EXPECT_EQ(form.calls.size(), 12u);
  EXPECT_EQ(form.calls.back(), "SetStripDelayUnit 11 2");
  form.calls.clear();
  relays.SetStripsDelayUnit(0);
  // Units 0 and 4 record no strip update.
  relays.SetStripsDelayUnit(4);
  // The master panel's unit message is taken and ignored.
  EXPECT_TRUE(messages.Handle(UM_DELAY_UNIT, 0, 2));
  EXPECT_TRUE(form.calls.empty());
}

TEST_F(StripRelaysTest, LinkedStripsShareTheirLinkButtonAndGain) {
  g_LinkGroup[6] = 1;
  form.stripLink[6] = true;
  tree.GetOutData(1)->SetGain(300);
  // Output 6 already shows its link pressed, yet both link checks are set again, and output 1's
  // gain of 300 is shown on linked strip 6.
  relays.SyncLinkedStrips(1, 1);
  EXPECT_TRUE(form.stripLink[1]);
  EXPECT_EQ(form.calls, (std::vector<std::string>{"SetStripLinkCheck 1 1", "SetStripLinkCheck 6 1",
                                                  "ShowStripGain 6 300"}));
}

}  // namespace
