/*
 * Builds the report table from the live KTV data. Rows is a fixed list of row specs: an EQ block
 * for each band slot, then pass filters, levels, dynamics and effect parameters. Value maps a
 * column to a channel and a row to that channel's text. ReportTable runs every row through every
 * channel column once, when it is constructed. It drops channel-wide rows that no channel fills,
 * collapses separators, and afterwards serves titles, widths and cells from its stored copies.
 */
#include "presets/report/core/ReportModel.h"

#include <algorithm>
#include <cstdio>

#include "model/ChannelBase.h"
#include "model/Effect_Data.h"
#include "model/Filter.h"
#include "model/KTV_Data.h"
#include "model/KTV_OutData.h"
#include "model/MIC_InData.h"
#include "model/Music_InData.h"
#include "res/core/StringTable.h"

namespace report {

namespace {

// Bands each channel has: microphone, music input, effect, output.
constexpr int kMicBands = 9;
constexpr int kMusicBands = 31;
constexpr int kEffectBands = 3;
constexpr int kOutBands = 31;
constexpr int kMusicColumns = 4;
constexpr int kEffectColumn = 6;
constexpr int kFirstOutColumn = 7;
constexpr int kOutputs = 12;
// The delay field's top code stands for 20 ms exactly.
using device::kMaxDelayCode;
constexpr int kDelayStepsPerMs = 96;
// The limiter dialogs show a release code as code + 50 ms.
constexpr int kReleaseBaseMs = 50;

// Each band slot from 1 to kBandSlots gives five rows and a separator, all tagged with the band
// number. The channel-wide rows follow with band 0, which is how Value and the constructor tell
// the two groups apart.
std::vector<RowSpec> MakeRows() {
  std::vector<RowSpec> rows;
  for (int band = 1; band <= kBandSlots; ++band) {
    for (RowKind k : {RowKind::kBandType, RowKind::kBandGain, RowKind::kBandFreq, RowKind::kBandWidth,
                      RowKind::kBandQ, RowKind::kBlank})
      rows.push_back({k, band});
  }
  for (RowKind k : {RowKind::kHpfType, RowKind::kHpfFreq, RowKind::kHpfOct, RowKind::kBlank, RowKind::kLpfType,
                    RowKind::kLpfFreq, RowKind::kLpfOct, RowKind::kBlank, RowKind::kPolarity, RowKind::kDelay,
                    RowKind::kGain, RowKind::kInLeft, RowKind::kInRight, RowKind::kIn3, RowKind::kMute,
                    RowKind::kLevel, RowKind::kBlank, RowKind::kThreshold, RowKind::kAttack, RowKind::kRelease,
                    RowKind::kGate, RowKind::kBlank, RowKind::kFxA2, RowKind::kFxDelay, RowKind::kFxBalance,
                    RowKind::kFxA3, RowKind::kFxA6, RowKind::kFxB1, RowKind::kFxTime, RowKind::kFxB7,
                    RowKind::kFxB2})
    rows.push_back({k, 0});
  return rows;
}

int LabelId(RowKind kind) {
  // Blank rows get id 0, which Label turns into an empty first cell; the constructor uses that
  // empty label to recognise separators.
  switch (kind) {
    case RowKind::kBandType: return strid::kReportEqType;
    case RowKind::kBandGain: return strid::kReportEqGain;
    case RowKind::kBandFreq: return strid::kReportEqFreq;
    case RowKind::kBandWidth: return strid::kReportEqWidth;
    case RowKind::kBandQ: return strid::kReportEqQ;
    case RowKind::kBlank: return 0;
    case RowKind::kHpfType: return strid::kReportHpfType;
    case RowKind::kHpfFreq: return strid::kReportHpfFreq;
    case RowKind::kHpfOct: return strid::kReportHpfOct;
    case RowKind::kLpfType: return strid::kReportLpfType;
    case RowKind::kLpfFreq: return strid::kReportLpfFreq;
    case RowKind::kLpfOct: return strid::kReportLpfOct;
    case RowKind::kPolarity: return strid::kReportPol;
    case RowKind::kDelay: return strid::kReportDelay;
    case RowKind::kGain: return strid::kReportGain;
    case RowKind::kInLeft: return strid::kReportInLeft;
    case RowKind::kInRight: return strid::kReportInRight;
    case RowKind::kIn3: return strid::kReportIn3;
    case RowKind::kMute: return strid::kReportMute;
    case RowKind::kLevel: return strid::kReportLevel;
    case RowKind::kThreshold: return strid::kReportThreshold;
    case RowKind::kAttack: return strid::kReportAttack;
    case RowKind::kRelease: return strid::kReportRelease;
    case RowKind::kGate: return strid::kReportGate;
    case RowKind::kFxA2: return strid::kReportFxA2;
    case RowKind::kFxDelay: return strid::kReportFxDelay;
    case RowKind::kFxBalance: return strid::kReportFxBalance;
    case RowKind::kFxA3: return strid::kReportFxA3;
    case RowKind::kFxA6: return strid::kReportFxA6;
    case RowKind::kFxB1: return strid::kReportFxB1;
    case RowKind::kFxTime: return strid::kReportFxTime;
    case RowKind::kFxB7: return strid::kReportFxB7;
    case RowKind::kFxB2: return strid::kReportFxB2;
  }
  return 0;
}

// The channel of a column and how many bands it fills.
struct Channel {
  ChannelBase* base = nullptr;
  int bands = 0;
};

Channel ChannelOf(CKTV_Data& data, int column) {
  // Column 1 is the first microphone input only; column 0, the labels, and any column past the
  // outputs fall through to an empty Channel.
  if (column == 1) return {data.GetMicIn(0), kMicBands};
  // Columns 2 to 5 map to music inputs 0 to 3, and columns 7 to 18 map to outputs 0 to 11.
  if (column >= 2 && column < 2 + kMusicColumns) return {data.GetMusicIn(column - 2), kMusicBands};
  if (column == kEffectColumn) return {data.GetEffect(), kEffectBands};
  if (column >= kFirstOutColumn && column < kFirstOutColumn + kOutputs)
    return {data.GetOutData(column - kFirstOutColumn), kOutBands};
  return {};
}

// Band n (1-based) of a channel; never one of its pass filters.
const CFilter* Band(const Channel& ch, int n) {
  // Bands past the channel's count give nothing, so a microphone column fills bands 1 to 9 only. A
  // filter slot that is the channel's HPF or LPF is skipped, because those have their own rows.
  if (!ch.base || n < 1 || n > ch.bands) return nullptr;
  const CFilter* f = ch.base->GetFilter(n - 1);
  if (!f || f == ch.base->GetHPF() || f == ch.base->GetLPF()) return nullptr;
  return f;
}

std::string BandValue(const CFilter& f, RowKind kind, bool effect, bool chinese) {
  // Effect bands and kind-0 filters show bandwidth and Q; any other kind shows its shelf slope in
  // the width row and leaves the Q row empty.
  const bool peaking = effect || f.GetKind() == 0;
  switch (kind) {
    case RowKind::kBandType: return CStringTable::Text(f.GetKindText(), chinese);
    case RowKind::kBandGain: return f.GetGainText();
    case RowKind::kBandFreq: return f.GetFreqText();
    case RowKind::kBandWidth: return peaking ? f.GetBandwidthText() : f.GetShelfSlopeText();
    case RowKind::kBandQ: return peaking ? f.GetQText() : std::string();
    default: return {};
  }
}

std::string PassValue(const CFilter* f, RowKind kind, bool withSlope, bool chinese) {
  if (!f) return {};
  switch (kind) {
    case RowKind::kHpfType:
    case RowKind::kLpfType: return CStringTable::Text(f->GetFamilyText(), chinese);
    case RowKind::kHpfFreq:
    case RowKind::kLpfFreq: return f->GetFreqText();
    case RowKind::kHpfOct:
    // withSlope is false for the effect column, so its pass filters show type and frequency but no
    // slope.
    case RowKind::kLpfOct: return withSlope ? f->GetSlopeText() : std::string();
    default: return {};
  }
}

bool IsHpf(RowKind k) { return k == RowKind::kHpfType || k == RowKind::kHpfFreq || k == RowKind::kHpfOct; }
bool IsLpf(RowKind k) { return k == RowKind::kLpfType || k == RowKind::kLpfFreq || k == RowKind::kLpfOct; }

std::string MicValue(const CMIC_InData& m, RowKind kind, bool chinese) {
  switch (kind) {
    case RowKind::kGain: return m.GetGainText();
    case RowKind::kMute: return m.GetOnText();
    case RowKind::kLevel: return CStringTable::Text(m.GetLevelText(), chinese);
    case RowKind::kGate: return m.GetGateText();
    default: return {};
  }
}

std::string MusicValue(const CMusic_InData& m, RowKind kind) {
  switch (kind) {
    case RowKind::kGain: return m.GetGainText();
    case RowKind::kMute: return m.GetOnText();
    case RowKind::kGate: return m.GetNoiseGateText();
    default: return {};
  }
}

std::string EffectValue(const CEffect_Data& e, RowKind kind) {
  switch (kind) {
    case RowKind::kGain: return e.GetParamB3Text();
    case RowKind::kFxA2: return e.GetParamA2Text();
    case RowKind::kFxDelay: return e.GetDelayText();
    case RowKind::kFxBalance: return e.GetBalanceText();
    case RowKind::kFxA3: return e.GetParamA3Text();
    case RowKind::kFxA6: return e.GetParamA6Text();
    case RowKind::kFxB1: return e.GetParamB1Text();
    case RowKind::kFxTime: return e.GetTimeText();
    case RowKind::kFxB7: return e.GetParamB7Text();
    case RowKind::kFxB2: return e.GetParamB2Text();
    default: return {};
  }
}

std::string OutValue(const CKTV_OutData& o, RowKind kind, bool chinese) {
  switch (kind) {
    case RowKind::kPolarity: return CStringTable::Text(o.GetPolarityText(), chinese);
    case RowKind::kDelay: return DelayFieldText(o.GetDelay(), chinese);
    case RowKind::kGain: return o.GetGainText();
    case RowKind::kInLeft: return o.GetInLeftText();
    case RowKind::kInRight: return o.GetInRightText();
    case RowKind::kIn3: return o.GetInLevel3Text();
    case RowKind::kMute: return o.GetOnText();
    case RowKind::kThreshold: return o.GetThresholdText();
    case RowKind::kAttack: return o.GetAttackText();
    // Negative codes count as 0, so code 30 prints "80ms" and code -5 prints "50ms".
    case RowKind::kRelease: return std::to_string(std::max(0, o.GetRelease()) + kReleaseBaseMs) + "ms";
    default: return {};
  }
}

}  // namespace

const std::vector<RowSpec>& Rows() {
  // Built once on first use; every caller shares the same vector by reference.
  static const std::vector<RowSpec> rows = MakeRows();
  return rows;
}

std::string Label(const RowSpec& row, bool chinese) {
  const int id = LabelId(row.kind);
  if (id == 0) return {};
  // Band rows pass the band number as the text's argument; channel-wide rows use the plain text.
  if (row.band > 0) return CStringTable::Text(TextRef{id, {std::to_string(row.band)}}, chinese);
  return std::string(CStringTable::Text(id, chinese));
}

std::string DelayFieldText(int code, bool chinese) {
  // Thousandths of a millisecond, rounded half up as the field rounds.
  const int c = std::clamp(code, 0, kMaxDelayCode);
  // Example: code 100 gives (200000 + 96) / 192 = 1042 thousandths, printed as "1.042" followed by
  // the ms unit. Codes outside 0 .. kMaxDelayCode are clamped first.
  const long thousandths = (c * 1000L * 2 + kDelayStepsPerMs) / (2 * kDelayStepsPerMs);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%ld.%03ld", thousandths / 1000, thousandths % 1000);
  return buf + std::string(CStringTable::Text(strid::kFieldUnitMs, chinese));
}

std::string Value(CKTV_Data& data, int column, const RowSpec& row, bool chinese) {
  const Channel ch = ChannelOf(data, column);
  // Separators and columns without a channel stay empty.
  if (!ch.base || row.kind == RowKind::kBlank) return {};
  const bool effect = column == kEffectColumn;
  // Band rows are answered from the filter alone, on one path for every channel kind.
  if (row.band > 0) {
    const CFilter* f = Band(ch, row.band);
    return f ? BandValue(*f, row.kind, effect, chinese) : std::string();
  }
  const bool mic = column == 1;
  const bool out = column >= kFirstOutColumn;
  if (IsHpf(row.kind) || IsLpf(row.kind)) {
    // Music inputs have no pass-filter rows.
    if (!mic && !effect && !out) return {};
    const CFilter* f = IsHpf(row.kind) ? ch.base->GetHPF() : ch.base->GetLPF();
    return PassValue(f, row.kind, !effect, chinese);
  }
  // The remaining rows go to the switch of the column's channel kind; kinds it does not list come
  // back empty.
  if (mic) return MicValue(*data.GetMicIn(0), row.kind, chinese);
  if (effect) return EffectValue(*data.GetEffect(), row.kind);
  if (out) return OutValue(*data.GetOutData(column - kFirstOutColumn), row.kind, chinese);
  return MusicValue(*data.GetMusicIn(column - 2), row.kind);
}

ReportTable::ReportTable(CKTV_Data& data, bool chinese) {
  m_titles.push_back(std::string(CStringTable::Text(strid::kReportArgs, chinese)));
  // Columns before kFirstOutColumn are titled CH1 to CH6; the rest take the output text numbered
  // from 1.
  for (int c = 1; c <= kChannelColumns; ++c) {
    if (c < kFirstOutColumn)
      m_titles.push_back("CH" + std::to_string(c));
    else
      m_titles.push_back(
          CStringTable::Text(TextRef{strid::kReportOutColumn, {std::to_string(c - kFirstOutColumn + 1)}}, chinese));
  }
  // One row buffer is reused: every channel cell is overwritten on each pass, and cell 0 is set
  // just before the row is stored.
  std::vector<std::string> cells(kColumns);
  for (const RowSpec& row : Rows()) {
    // A separator counts as filled, so it passes the emptiness test and is judged only by the
    // separator rule.
    bool any = row.kind == RowKind::kBlank;
    for (int c = 1; c < kColumns; ++c) {
      cells[c] = Value(data, c, row, chinese);
      any = any || !cells[c].empty();
    }
    // A line no channel has would only pad the report, and so would a
    // separator after a separator.
    if (!any && row.band == 0) continue;
    // Band rows are kept even when empty, so each band keeps its full block. A channel-wide
    // separator is dropped when it would come first or follow a row with an empty label, that is,
    // another separator.
    if (row.kind == RowKind::kBlank && row.band == 0 && (m_cells.empty() || m_cells.back()[0].empty())) continue;
    cells[0] = Label(row, chinese);
    m_cells.push_back(cells);
  }
  // Drops one trailing row with an empty label, so the last separator does not end the table.
  if (!m_cells.empty() && m_cells.back()[0].empty()) m_cells.pop_back();
}

std::string ReportTable::Title(int column) const {
  if (column < 0 || column >= ColumnCount()) return {};
  return m_titles[column];
}

int ReportTable::Width(int column) const {
  if (column < 0 || column >= ColumnCount()) return 0;
  // Fixed relative widths: 110 for labels, 90 for columns 1 and 2, and 80 for the rest.
  if (column == 0) return 110;
  return column <= 2 ? 90 : 80;
}

std::string ReportTable::Cell(int row, int column) const {
  // Rows or columns outside the table give an empty text.
  if (row < 0 || row >= RowCount() || column < 0 || column >= ColumnCount()) return {};
  return m_cells[row][column];
}

}  // namespace report
