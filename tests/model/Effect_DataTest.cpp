/*
 * Checks CEffect_Data, which holds an effect's parameters, a five-band EQ and high- and low-pass
 * filters. It loads them from a preset record in the global device image, writes them back with
 * PutAll, tracks dirtiness per parameter group and for the name, formats display texts and
 * serializes to an Archive.
 */
#include "model/Effect_Data.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "TreeFixture.h"
#include "model/Archive.h"
#include "model/Filter.h"

using namespace tree_fixture;

namespace {

// Each test gets a freshly constructed object, while the device-image globals stay shared across
// tests.
class Effect_DataTest : public ::testing::Test {
 protected:
  CEffect_Data fx;
};

}  // namespace

TEST_F(Effect_DataTest, ConstructionBuildsThreeBands) {
  EXPECT_EQ(fx.GetEq().GetSize(), 5);
  EXPECT_EQ(fx.GetFilter(1)->GetFreq(), 1000);
  EXPECT_EQ(fx.GetHPF()->GetStyleIndex(), 8);
  EXPECT_EQ(fx.GetLPF()->GetGroupIndex(), 8);
  EXPECT_EQ(fx.GetName(), "Effect");
  EXPECT_EQ(fx.GetParamA1(), 84);
  EXPECT_EQ(fx.GetParamB4(), 50);
  EXPECT_EQ(fx.GetColor(), ColorRef(255, 0, 0));
}

TEST_F(Effect_DataTest, LoadAndWriteBackKeepsTheRecord) {
  FillRecord(g_WorkingPreset);
  // The name field is eight bytes at offset 176 of the record.
  std::memcpy(g_WorkingPreset + 176, "Hall 7\0\0", 8);
  uint8_t before[image::kPresetSize];
  std::memcpy(before, g_WorkingPreset, sizeof before);
  g_DeviceSynced = 1;
  fx.LoadFromImage(g_WorkingPreset);
  EXPECT_EQ(fx.GetName(), "Hall 7");
  EXPECT_EQ(fx.GetParamB7(), g_WorkingPreset[175]);
  EXPECT_FALSE(fx.TakeCrossoverDirty());
  EXPECT_EQ(fx.IsNameDirty() + fx.IsGroupADirty() + fx.IsGroupBDirty(), 0);
  EXPECT_TRUE(fx.PutAll());
  // A load followed by PutAll must reproduce the record byte for byte.
  EXPECT_EQ(0, std::memcmp(before, g_WorkingPreset, sizeof before));
}

TEST_F(Effect_DataTest, EightCharacterNameLoadsAsSeven) {
  std::memcpy(g_WorkingPreset + 176, "Cathedra", 8);
  fx.LoadFromImage(g_WorkingPreset);
  // Only seven characters are kept, and writing back sets the eighth byte to zero.
  EXPECT_EQ(fx.GetName(), "Cathedr");
  fx.PutAll();
  EXPECT_EQ(0, std::memcmp(g_WorkingPreset + 176, "Cathedr\0", 8));
  fx.SetName("Too long!");
  std::memset(g_WorkingPreset + 176, 'k', 8);
  // A name that does not fit is refused and the record is left untouched.
  EXPECT_FALSE(fx.PutAll());
  EXPECT_EQ(g_WorkingPreset[176], 'k');
}

TEST_F(Effect_DataTest, SettersMarkTheirGroup) {
  // With the device synced, each setter marks only the group its parameter belongs to.
  g_DeviceSynced = 1;
  fx.SetParamA6(1);
  EXPECT_EQ(fx.IsGroupADirty(), 1);
  EXPECT_EQ(fx.IsGroupBDirty(), 0);
  fx.SetParamB4(1);
  EXPECT_EQ(fx.IsGroupBDirty(), 1);
  fx.SetAllDirty(0);
  EXPECT_EQ(fx.IsGroupADirty() + fx.IsGroupBDirty(), 0);
}

TEST_F(Effect_DataTest, Texts) {
  // 100 is centre: lower values read right and higher values left, by their distance from 100 (20
  // gives R_80%, 150 gives L_50%), and 200 gives no text.
  const std::pair<int, const char*> balance[] = {{20, "R_80%"}, {100, "OFF"}, {150, "L_50%"}, {200, ""}};
  for (const auto& [v, text] : balance) {
    fx.SetParamA0(v);
    EXPECT_EQ(fx.GetBalanceText(), text);
  }
  // These texts come from the constructed defaults.
  EXPECT_EQ(fx.GetDelayText(), "168ms");
  EXPECT_EQ(fx.GetTimeText(), "1.8s");
  EXPECT_EQ(fx.GetParamB7Text(), "0ms");
  EXPECT_EQ(fx.GetParamA2Text(), "50%");
  EXPECT_EQ(fx.GetParamB2Text(), "0");
}

TEST_F(Effect_DataTest, SerializeLeavesB4Out) {
  fx.SetParamB4(77);
  fx.SetParamB3(12);
  Archive store = Archive::ForStoring();
  fx.Serialize(store);
  CEffect_Data other;
  Archive load = Archive::ForLoading(store.Bytes());
  other.Serialize(load);
  ASSERT_TRUE(load.Ok());
  EXPECT_EQ(other.GetParamB3(), 12);
  // B4 is not written to the stream, so the loading object keeps its default of 50.
  EXPECT_EQ(other.GetParamB4(), 50);
}
