// The parameter report of a whole tree: one column of labels and one column
// per channel (microphone, music inputs 1-4, effect, outputs 1-12), one row
// per parameter line. Labels and values come from one row table, so a value
// can never stand beside another line's label. Each value is the text that
// the channel's own getter gives, shown as the editing page shows it.
#pragma once

#include <string>
#include <vector>

#include "presets/report/core/PrintTable.h"

class CKTV_Data;

namespace report {

// The kinds of line a row holds; the row table fixes their order.
enum class RowKind {
  kBandType, kBandGain, kBandFreq, kBandWidth, kBandQ, kBlank,
  kHpfType, kHpfFreq, kHpfOct, kLpfType, kLpfFreq, kLpfOct,
  kPolarity, kDelay, kGain, kInLeft, kInRight, kIn3, kMute, kLevel,
  kThreshold, kAttack, kRelease, kGate,
  kFxA2, kFxDelay, kFxBalance, kFxA3, kFxA6, kFxB1, kFxTime, kFxB7, kFxB2,
};

struct RowSpec {
  RowKind kind;
  int band = 0;  // 1-based band number of the band rows; 0 otherwise
};

inline constexpr int kBandSlots = 31;
inline constexpr int kChannelColumns = 18;  // CH1..CH6, OUT1..OUT12
inline constexpr int kColumns = 1 + kChannelColumns;

// Every row of the report, in order.
const std::vector<RowSpec>& Rows();
// The row's label in the given language.
std::string Label(const RowSpec& row, bool chinese);
// The text of a row for channel column c (1..18) of the tree; empty where the
// channel has no such line.
std::string Value(CKTV_Data& data, int column, const RowSpec& row, bool chinese);
// The output page's delay field text of a delay code (1/96 ms steps).
std::string DelayFieldText(int code, bool chinese);

// The finished table, built once from the tree.
class ReportTable : public IPrintTable {
 public:
  ReportTable() = default;
  // Rows and titles of the tree in the given language.
  ReportTable(CKTV_Data& data, bool chinese);

  int ColumnCount() const override { return static_cast<int>(m_titles.size()); }
  int RowCount() const override { return static_cast<int>(m_cells.size()); }
  std::string Title(int column) const override;
  int Width(int column) const override;
  Align Alignment(int) const override { return Align::kCentre; }
  std::string Cell(int row, int column) const override;

 private:
  std::vector<std::string> m_titles;
  std::vector<std::vector<std::string>> m_cells;
};

}  // namespace report
