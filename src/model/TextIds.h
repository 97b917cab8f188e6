// Texts the model hands to the GUI: a string-table id and the values to fill
// in, never a sentence of one language. The GUI looks the id up when it shows
// the text, so a language switch re-shows it. The numbers lie in the Model
// range of res/core/StringTable.h, whose table checks them at compile time.
#pragma once

#include <string>
#include <utility>
#include <vector>

// A text to show: the row `id` with %1, %2 ... replaced by `values`. Id 0 is a
// text that reads the same in both languages (numbers and units), held whole
// in values[0]; an empty TextRef shows nothing.
struct TextRef {
  int id = 0;
  std::vector<std::string> values;

  static TextRef Plain(std::string text) { return {0, {std::move(text)}}; }
  bool operator==(const TextRef&) const = default;
};

namespace textid {
enum : int {
  // Filter kinds and families.
  kFilterPeaking = 1000,
  kFilterLowShelf = 1001,
  kFilterHighShelf = 1002,
  kFamilyLinkwitzRiley = 1003,
  kFamilyButterworth = 1004,
  kFamilyBessel = 1005,
  kFilterOff = 1006,  // the label of a pass filter switched off
  // Channel texts of the parameter report.
  kPolarityNormal = 1010,
  kPolarityInverted = 1011,
  kMicLevelOff = 1012,
  kMicLevel = 1013,  // %1: the level
  // Text fields.
  kCharLenError = 1020,  // a text too long for its field
};
}  // namespace textid
