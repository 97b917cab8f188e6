// The report of a tree loaded from a device image: every value stands in its
// channel's column on the row of its own label, in both languages.
#include "presets/report/core/ReportModel.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>

#include "model/Effect_Data.h"
#include "model/Filter.h"
#include "model/KTV_Data.h"
#include "model/KTV_OutData.h"
#include "model/MIC_InData.h"
#include "model/Music_InData.h"
#include "model/ProcessState.h"
#include "model/TreeFixture.h"
#include "res/core/StringTable.h"

using report::RowKind;
using report::RowSpec;

namespace {

// Report columns: 0 holds labels, 1 the microphone, 2 to 5 the four music inputs, 6 the effect,
// and 7 to 18 outputs 0 to 11.
constexpr int kOut1 = 7, kOut12 = 18;

class ReportModelTest : public ::testing::Test {
 protected:
  // The tree is loaded from the filled global record. The edits that follow give
  // FixedValuesAndColumns known values to read back, e.g. output 0 gain 475, output 11 delay 150
  // and output 6 release 0.
  void SetUp() override {
    tree_fixture::FillRecord(g_WorkingPreset);
    tree.LoadFromImage(g_WorkingPreset, 0);
    tree.GetOutData(0)->SetGain(475);
    tree.GetOutData(11)->SetDelay(150);
    tree.GetOutData(2)->SetMute(1);
    tree.GetOutData(3)->SetThreshold(420);
    tree.GetOutData(4)->SetAttack(6);
    tree.GetOutData(5)->SetAttack(7);
    tree.GetOutData(6)->SetRelease(0);
    tree.GetOutData(6)->GetLPF()->SetFreq(5000, 0);
    // A random image holds no valid pass-filter family; one output gets one.
    tree.GetOutData(0)->GetHPF()->SetFamily(CFilter::kButterworth, 0);
  }

  // The row of a label in a table.
  static int RowOf(const report::ReportTable& t, const std::string& label) {
    // RowOf returns the first row whose label cell matches, or -1 when no row has that label.
    for (int r = 0; r < t.RowCount(); ++r)
      if (t.Cell(r, 0) == label) return r;
    return -1;
  }

  CKTV_Data tree;
};

std::string T(const TextRef& ref, bool zh) { return CStringTable::Text(ref, zh); }

// What each channel's getter gives for a row kind: the report's oracle,
// written from the getters without the report's own code.
std::string Expected(CKTV_Data& t, int column, const RowSpec& row, bool zh) {
  // Column to channel, matching the layout of kOut1 above: column 3 is music input 1, and column 9
  // is output 2.
  ChannelBase* ch = column == 1 ? static_cast<ChannelBase*>(t.GetMicIn(0))
                    : column <= 5 ? static_cast<ChannelBase*>(t.GetMusicIn(column - 2))
                    : column == 6 ? static_cast<ChannelBase*>(t.GetEffect())
                                  : static_cast<ChannelBase*>(t.GetOutData(column - kOut1));
  // The microphone has 9 equaliser bands and the effect 3, while the other channels have 31.
  const int bands = column == 1 ? 9 : column == 6 ? 3 : 31;
  if (row.band > 0) {
    // A band beyond the channel's own count reads empty.
    if (row.band > bands) return {};
    const CFilter& f = *ch->GetFilter(row.band - 1);
    // Effect bands always count as peaking, and other bands only when their kind is 0. A peaking
    // band shows bandwidth and Q, while a shelf shows its slope in the width row and nothing for
    // Q.
    const bool peak = column == 6 || f.GetKind() == 0;
    switch (row.kind) {
      case RowKind::kBandType: return T(f.GetKindText(), zh);
      case RowKind::kBandGain: return f.GetGainText();
      case RowKind::kBandFreq: return f.GetFreqText();
      case RowKind::kBandWidth: return peak ? f.GetBandwidthText() : f.GetShelfSlopeText();
      case RowKind::kBandQ: return peak ? f.GetQText() : "";
      default: return {};
    }
  }
  // Only the microphone, the effect and the outputs have pass filters. Music inputs leave every
  // pass-filter row empty.
  const bool hasPass = column == 1 || column >= 6;
  const CFilter* hpf = ch->GetHPF();
  const CFilter* lpf = ch->GetLPF();
  const std::string noSlope = column == 6 ? "" : "x";
  std::map<RowKind, std::function<std::string()>> common = {
      {RowKind::kHpfType, [&] { return hasPass ? T(hpf->GetFamilyText(), zh) : ""; }},
      {RowKind::kHpfFreq, [&] { return hasPass ? hpf->GetFreqText() : ""; }},
      {RowKind::kHpfOct, [&] { return hasPass && column != 6 ? hpf->GetSlopeText() : ""; }},
      {RowKind::kLpfType, [&] { return hasPass ? T(lpf->GetFamilyText(), zh) : ""; }},
      {RowKind::kLpfFreq, [&] { return hasPass ? lpf->GetFreqText() : ""; }},
      {RowKind::kLpfOct, [&] { return hasPass && column != 6 ? lpf->GetSlopeText() : ""; }},
  };
  // Pass-filter rows are answered here for every channel, before the per-channel rows below.
  if (common.count(row.kind)) return common[row.kind]();
  if (column == 1) {
    CMIC_InData& m = *t.GetMicIn(0);
    if (row.kind == RowKind::kGain) return m.GetGainText();
    if (row.kind == RowKind::kMute) return m.GetOnText();
    if (row.kind == RowKind::kLevel) return T(m.GetLevelText(), zh);
    if (row.kind == RowKind::kGate) return m.GetGateText();
    return {};
  }
  if (column <= 5) {
    CMusic_InData& m = *t.GetMusicIn(column - 2);
    if (row.kind == RowKind::kGain) return m.GetGainText();
    if (row.kind == RowKind::kMute) return m.GetOnText();
    if (row.kind == RowKind::kGate) return m.GetNoiseGateText();
    return {};
  }
  // The effect's gain row shows parameter B3. Any row not in this map is empty.
  if (column == 6) {
    CEffect_Data& e = *t.GetEffect();
    const std::map<RowKind, std::string> fx = {
        {RowKind::kGain, e.GetParamB3Text()},   {RowKind::kFxA2, e.GetParamA2Text()},
        {RowKind::kFxDelay, e.GetDelayText()},  {RowKind::kFxBalance, e.GetBalanceText()},
        {RowKind::kFxA3, e.GetParamA3Text()},   {RowKind::kFxA6, e.GetParamA6Text()},
        {RowKind::kFxB1, e.GetParamB1Text()},   {RowKind::kFxTime, e.GetTimeText()},
        {RowKind::kFxB7, e.GetParamB7Text()},   {RowKind::kFxB2, e.GetParamB2Text()}};
    auto it = fx.find(row.kind);
    return it == fx.end() ? "" : it->second;
  }
  // Output rows. Delay goes through report::DelayFieldText in the chosen language, and release is
  // shown as the stored value plus 50 ms, so the release of 0 set in SetUp reads "50ms".
  CKTV_OutData& o = *t.GetOutData(column - kOut1);
  const std::map<RowKind, std::string> out = {
      {RowKind::kPolarity, T(o.GetPolarityText(), zh)},
      {RowKind::kDelay, report::DelayFieldText(o.GetDelay(), zh)},
      {RowKind::kGain, o.GetGainText()},
      {RowKind::kInLeft, o.GetInLeftText()},
      {RowKind::kInRight, o.GetInRightText()},
      {RowKind::kIn3, o.GetInLevel3Text()},
      {RowKind::kMute, o.GetOnText()},
      {RowKind::kThreshold, o.GetThresholdText()},
      {RowKind::kAttack, o.GetAttackText()},
      {RowKind::kRelease, std::to_string(o.GetRelease() + 50) + "ms"}};
  auto it = out.find(row.kind);
  return it == out.end() ? "" : it->second;
}

}  // namespace

// Both languages are built in turn, and the global switch is set to match each one.
TEST_F(ReportModelTest, EveryCellIsItsChannelsGetterOnItsLabelsRow) {
  for (bool zh : {false, true}) {
    g_Chinese = zh;
    const report::ReportTable t(tree, zh);
    ASSERT_EQ(t.ColumnCount(), 19);
    int checked = 0;
    for (const RowSpec& row : report::Rows()) {
      // Blank rows carry no label to find, so they are skipped.
      if (row.kind == RowKind::kBlank) continue;
      const int r = RowOf(t, report::Label(row, zh));
      bool any = false;
      for (int c = 1; c < 19; ++c) any = any || !Expected(tree, c, row, zh).empty();
      // A non-band row that is empty in every column must not appear in the table. Band rows are
      // always present, even where some channels have no such band.
      if (!any && row.band == 0) {
        EXPECT_EQ(r, -1) << report::Label(row, zh);
        continue;
      }
      ASSERT_GE(r, 0) << report::Label(row, zh);
      for (int c = 1; c < 19; ++c) {
        EXPECT_EQ(t.Cell(r, c), Expected(tree, c, row, zh)) << t.Cell(r, 0) << " column " << c;
        ++checked;
      }
    }
    // Band rows alone make 31 × 5 × 18 = 2790 cells, so a smaller count means rows were skipped
    // rather than compared.
    EXPECT_GT(checked, 31 * 5 * 18);
  }
}

TEST_F(ReportModelTest, FixedValuesAndColumns) {
  const report::ReportTable t(tree, false);
  const std::vector<std::string> titles = {"Args", "CH1",  "CH2",  "CH3",  "CH4",  "CH5",  "CH6",
                                           "OUT1", "OUT2", "OUT3", "OUT4", "OUT5", "OUT6", "OUT7",
                                           "OUT8", "OUT9", "OUT10", "OUT11", "OUT12"};
  for (int c = 0; c < 19; ++c) {
    EXPECT_EQ(t.Title(c), titles[c]);
    // The label column is 110 wide, the first two channel columns 90, and all the rest 80.
    EXPECT_EQ(t.Width(c), c == 0 ? 110 : c <= 2 ? 90 : 80);
  }
  struct Case {
    const char* label;
    int column;
    const char* text;
  } cases[] = {
      {"Gain", kOut1, "-12.5dB"},    {"Gain", kOut1 + 2, "-60.0dB"},
      {"Threshold", kOut1 + 3, "12.0dBu"}, {"Attach", kOut1 + 4, "0.9ms"}, {"Attach", kOut1 + 5, "1ms"},
      {"Release", kOut1 + 6, "50ms"}, {"LPF_Freq", kOut1 + 6, "5000Hz"},
  };
  for (const Case& k : cases) EXPECT_EQ(t.Cell(RowOf(t, k.label), k.column), k.text) << k.label;
  // The delay reads as the output page's delay field reads it.
  const std::string ms(CStringTable::Text(strid::kFieldUnitMs, false));
  // Both delay checks fit 96 units a millisecond: 150/96 = 1.5625, shown to three places as 1.563,
  // and 1920/96 = 20.000. A negative delay reads as zero.
  EXPECT_EQ(t.Cell(RowOf(t, "Delay"), kOut12), "1.563" + ms);
  EXPECT_FALSE(t.Cell(RowOf(t, "EQ31 Freq"), kOut12).empty());
  // The microphone column has only nine bands, so its rows for bands 10 to 31 are empty.
  for (int band = 10; band <= 31; ++band)
    for (const char* part : {" Type", " Gain", " Freq"})
      EXPECT_EQ(t.Cell(RowOf(t, "EQ" + std::to_string(band) + part), 1), "");
  EXPECT_EQ(report::DelayFieldText(1920, false), "20.000" + ms);
  EXPECT_EQ(report::DelayFieldText(-5, false), "0.000" + ms);
}

TEST_F(ReportModelTest, ChineseLabelsStandOnTheEnglishRows) {
  const report::ReportTable en(tree, false);
  const report::ReportTable zh(tree, true);
  // Labels are looked up by row, so both languages must have the same rows in the same order.
  ASSERT_EQ(en.RowCount(), zh.RowCount());
  const std::pair<const char*, const char*> pairs[] = {{"EQ1 Type", "均衡1类型"}, {"EQ31 Q", "均衡31Q值"},
                                                       {"HPF_Type", "低切类型"},  {"POL", "相  位"},
                                                       {"Threshold", "限幅电平"}, {"EQ15 Freq", "均衡15频率"}};
  for (const auto& [e, z] : pairs) {
    EXPECT_GE(RowOf(en, e), 0) << e;
    EXPECT_EQ(RowOf(en, e), RowOf(zh, z)) << z;
  }
  EXPECT_EQ(zh.Title(18), "输出12");
}

// The whole table is built and timed once with a steady clock.
TEST_F(ReportModelTest, BuildsFastEnoughToAnswerAtOnce) {
  const auto start = std::chrono::steady_clock::now();
  const report::ReportTable t(tree, false);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  EXPECT_GT(t.RowCount(), 0);
  // Generous against a loaded CI machine; the bench measures the real time.
  EXPECT_LT(ms.count(), 500);
}
