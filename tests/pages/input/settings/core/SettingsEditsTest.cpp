// What each settings edit stores and sends, the one threshold rule and the
// power-up codes, against a recorder of the view.
#include <gtest/gtest.h>

#include <mutex>

#include "RecordingSettingsOwner.h"
#include "model/DeviceImage.h"
#include "model/ProcessState.h"
#include "pages/input/settings/core/SettingsEdits.h"
#include "pages/input/settings/core/SettingsLayout.h"

namespace {

using Calls = std::vector<std::string>;

// Each test gets a fresh recorder and a CSettingsEdits bound to it, so the recorded calls hold
// only what that test triggered; the model bytes are globals and are seeded through Set5 and Set8.
class SettingsEditsTest : public ::testing::Test {
 protected:
  // Writes one byte of block 5 while holding ModelMutex; the value is narrowed to uint8_t, so only
  // 0..255 arrive unchanged.
  static void Set5(int byte, int v) {
    std::lock_guard lock(ModelMutex());
    g_SystemBlock5[byte] = static_cast<uint8_t>(v);
  }
  // Same as Set5, for block 8.
  static void Set8(int byte, int v) {
    std::lock_guard lock(ModelMutex());
    g_SystemBlock8[byte] = static_cast<uint8_t>(v);
  }
  RecordingSettingsOwner owner;
  CSettingsEdits edits{owner};
};

// Shown values are clamped into 20..80: stored 0, 1 and 19 all show 20, and 95 and 255 show 80.
// Going the other way, 20 is stored as 0, while 21 and 80 are stored as typed.
TEST(SettingsRulesTest, ThresholdShownAndStored) {
  struct Case {
    int stored, shown;
  } cases[] = {{0, 20}, {1, 20}, {19, 20}, {20, 20}, {45, 45}, {80, 80}, {95, 80}, {255, 80}};
  for (const Case& c : cases) EXPECT_EQ(CSettingsEdits::ThresholdShown(c.stored), c.shown) << c.stored;
  EXPECT_EQ(CSettingsEdits::ThresholdStored(20), 0);
  EXPECT_EQ(CSettingsEdits::ThresholdStored(21), 21);
  EXPECT_EQ(CSettingsEdits::ThresholdStored(80), 80);
}

// Code 1 is item 0, code 3 is item 1 and code 0 is item 2; codes 2 and 255 have no item and give
// -1. The reverse mapping is checked only for real items, and items outside 0..2 give -1.
TEST(SettingsRulesTest, PowerUpItemsAndCodes) {
  struct Case {
    int code, item;
  } cases[] = {{1, 0}, {3, 1}, {0, 2}, {2, -1}, {255, -1}};
  for (const Case& c : cases) {
    EXPECT_EQ(CSettingsEdits::PowerUpItem(c.code), c.item) << c.code;
    if (c.item >= 0) {
      EXPECT_EQ(CSettingsEdits::PowerUpCode(c.item), c.code);
    }
  }
  for (int item : {-1, 3, 7}) EXPECT_EQ(CSettingsEdits::PowerUpCode(item), -1);
}

// The three sizes share one scale: 195, 202 and 191 units widen by about 1.267 to 247, 256 and 242
// pixels, and 92, 76 and 57 grow by about 1.51 to 139, 115 and 86.
TEST(SettingsRulesTest, TemplatesConvertWithTheAdvancedPicturesScale) {
  using settingslayout::ToPixels;
  const auto advanced = ToPixels(0, 0, 195, 92);
  EXPECT_EQ(advanced.w, 247);
  EXPECT_EQ(advanced.h, 139);
  const auto source = ToPixels(0, 0, 202, 76);
  EXPECT_EQ(source.w, 256);
  EXPECT_EQ(source.h, 115);
  const auto noise = ToPixels(0, 0, 191, 57);
  EXPECT_EQ(noise.w, 242);
  EXPECT_EQ(noise.h, 86);
}

// Byte 3 starts at 60, so the gate is first switched off (0) and then on (45); each call sends
// block 5 once, which gives two identical send records.
TEST_F(SettingsEditsTest, SwitchStores45Or0AndSendsBlock5AtOnce) {
  Set5(3, 60);
  edits.SetGate(false);
  EXPECT_EQ(g_SystemBlock5[3], 0);
  edits.SetGate(true);
  EXPECT_EQ(g_SystemBlock5[3], 45);
  EXPECT_EQ(owner.calls, (Calls{"send 5 0", "send 5 0"}));
}

// The first commit turns 45 into 0 and so changes the byte. The second finds 0 already there and
// returns false. Only the two changes leave a "block5 1" record.
TEST_F(SettingsEditsTest, ThresholdOffIsStoredAsZeroAndOnlyAChangeMarksBlock5) {
  Set5(3, 45);
  EXPECT_TRUE(edits.CommitThreshold(20, false));
  EXPECT_EQ(g_SystemBlock5[3], 0);
  EXPECT_FALSE(edits.CommitThreshold(20, false)) << "OFF over a stored 0";
  EXPECT_TRUE(edits.CommitThreshold(60, false));
  EXPECT_EQ(g_SystemBlock5[3], 60);
  EXPECT_FALSE(edits.CommitThreshold(60, false));
  EXPECT_EQ(g_SystemBlock5[7], 0) << "the advanced dialog keeps no copy";
  EXPECT_EQ(owner.calls, (Calls{"block5 1", "block5 1"}));
}

// Copy mode stores the OFF code 0 in byte 3 but the typed 20 in byte 7; a later 33 replaces the
// copy.
TEST_F(SettingsEditsTest, ThresholdCopyKeepsTheTypedCodeIn57) {
  Set5(3, 60);
  EXPECT_TRUE(edits.CommitThreshold(20, true));
  EXPECT_EQ(g_SystemBlock5[3], 0);
  EXPECT_EQ(g_SystemBlock5[7], 20);
  EXPECT_TRUE(edits.CommitThreshold(33, true));
  EXPECT_EQ(g_SystemBlock5[7], 33);
}

// A change sets g_PendingSystem8 and calls nothing on the owner. The flag is cleared at this
// point, so the two refused commits that follow (same value, then 101) are shown to leave it at 0.
TEST_F(SettingsEditsTest, AttenuationMarksBlock8ForThePollAndSendsNothing) {
  Set8(6, 0);
  EXPECT_TRUE(edits.CommitAttenuation(60));
  EXPECT_EQ(g_SystemBlock8[6], 60);
  EXPECT_EQ(g_PendingSystem8, 1);
  g_PendingSystem8 = 0;
  EXPECT_FALSE(edits.CommitAttenuation(60));
  EXPECT_FALSE(edits.CommitAttenuation(101));
  EXPECT_EQ(g_PendingSystem8, 0);
  EXPECT_TRUE(owner.calls.empty());
}

// Byte 7 changes from 10 to 11 and byte 5 from 1 to 3; byte 6 is refused. Power-up item 1 writes
// code 3 into byte 1. Repeats and stray items change nothing, so exactly three block-8 sends are
// recorded.
TEST_F(SettingsEditsTest, Block8BytesAndPowerUpSendBlock8OnChangeOnly) {
  Set8(1, 0);
  Set8(5, 1);
  Set8(7, 10);
  EXPECT_TRUE(edits.CommitBlock8Byte(7, 11));
  EXPECT_FALSE(edits.CommitBlock8Byte(7, 11));
  EXPECT_TRUE(edits.CommitBlock8Byte(5, 3));
  EXPECT_FALSE(edits.CommitBlock8Byte(6, 3)) << "only bytes 5 and 7";
  EXPECT_TRUE(edits.CommitPowerUpItem(1));
  EXPECT_FALSE(edits.CommitPowerUpItem(1));
  for (int stray : {-1, 3, 36941}) EXPECT_FALSE(edits.CommitPowerUpItem(stray));
  EXPECT_EQ(g_SystemBlock8[7], 11);
  EXPECT_EQ(g_SystemBlock8[5], 3);
  EXPECT_EQ(g_SystemBlock8[1], 3);
  EXPECT_EQ(owner.calls, (Calls{"send 8 0", "send 8 0", "send 8 0"}));
}

}  // namespace
