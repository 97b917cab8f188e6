/*
 * Checks GraphLayout's geometry for the graph control. Layout sets the client and plot rectangles
 * from a size, and the other methods place grid lines, axis labels, band numbers and the readout
 * relative to that plot. Most cases use a 1108 x 208 control, whose plot 40,10..1098,188 the band
 * tracker tests also use. GridFreq and StackNumbers are static and need no layout.
 */
#include "controls/fields/core/GraphLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

GraphLayout At1108x208() {
  GraphLayout l;
  l.Layout(1108, 208);
  return l;
}

TEST(GraphLayoutTest, PlotSitsInsideTheMargins) {
  const GraphLayout l = At1108x208();
  EXPECT_EQ(l.ClientRect(), (GRect{0, 0, 1108, 208}));
  // The margins are 40 left, 10 top, 10 right and 20 bottom.
  EXPECT_EQ(l.GraphRect(), (GRect{40, 10, 1098, 188}));
}

TEST(GraphLayoutTest, GridLinesFallOnTheModelsFrequencyPositions) {
  const GraphLayout l = At1108x208();
  struct Case {
    int index, hz, x;
  };
  // x grows with the log of the frequency: each decade from 100 to 10000 spans 321 pixels, so 1000
  // Hz lands at 264 + 321 = 585.
  for (Case c : {Case{0, 20, 40}, Case{8, 100, 264}, Case{17, 1000, 585}, Case{26, 10000, 906},
                 Case{27, 20000, 1003}}) {
    EXPECT_EQ(GraphLayout::GridFreq(c.index), c.hz);
    EXPECT_EQ(l.GridX()[c.index], c.x) << c.hz;
  }
}

TEST(GraphLayoutTest, EighthsOfTheHeightGiveOneLineEvery3dB) {
  const GraphLayout l = At1108x208();
  const int expected[8] = {32, 54, 76, 99, 121, 143, 165, 188};
  // The cases fit 10 + k * 178 / n in integer maths: k=1 gives 10 + 22 = 32 and k=4 gives 10 + 89
  // = 99.
  for (int k = 1; k <= 8; ++k) EXPECT_EQ(l.LineY(k, 8), expected[k - 1]) << k;
  EXPECT_EQ(l.LineY(4, 8), 99) << "0 dB";
  EXPECT_EQ(l.LineY(1, 12), 10 + 178 / 12);
}

TEST(GraphLayoutTest, AxisLabelsAtTheirPlaces) {
  const GraphLayout l = At1108x208();
  const auto gains = l.GainLabels();
  ASSERT_EQ(gains.size(), 9u);
  const int ys[9] = {5, 25, 47, 69, 91, 113, 135, 157, 178};
  // Nine gain labels run from +12 to -12 in 3 dB steps at x 6; the frequency labels sit on the
  // plot bottom, with 1K at 577, eight left of its grid line.
  const char* texts[9] = {"+12", "+9", "+6", "+3", "0dB", "-3", "-6", "-9", "-12"};
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(gains[i].x, 6);
    EXPECT_EQ(gains[i].y, ys[i]) << texts[i];
    EXPECT_EQ(std::string(gains[i].text), texts[i]);
  }
  const auto freqs = l.FreqLabels();
  ASSERT_EQ(freqs.size(), 6u);
  EXPECT_EQ(std::string(freqs[2].text), "1K");
  EXPECT_EQ(freqs[2].x, 577);
  EXPECT_EQ(freqs[0].x, 30);
  for (const AxisLabel& f : freqs) EXPECT_EQ(f.y, 188);
  EXPECT_EQ(std::string(freqs[5].text), "40K");
}

TEST(GraphLayoutTest, BandNumbersKeepInsideThePlot) {
  const GraphLayout l = At1108x208();
  using A = GraphLayout::NumberAlign;
  // Alignment follows the band's frequency against the maximum, not the box alone: a box at x 1000
  // with 40000 still aligns left.
  EXPECT_EQ(l.BandNumberAlign({32, 91, 48, 107}, 20, 40000), A::kRight);
  EXPECT_EQ(l.BandNumberAlign({1082, 91, 1098, 107}, 40000, 40000), A::kLeft);
  EXPECT_EQ(l.BandNumberAlign({1000, 91, 1016, 107}, 40000, 40000), A::kLeft);
  EXPECT_EQ(l.BandNumberAlign({577, 91, 593, 107}, 1000, 40000), A::kCentre);
}

// Numbers whose boxes run into a lower band's join its stack, centred on it;
// numbers clear of each other keep their own places.
TEST(GraphLayoutTest, NumbersOfBandsAtNearlyOnePointStack) {
  struct Case {
    const char* what;
    std::vector<GRect> own;
    std::vector<GRect> placed;
  };
  // Boxes join even across a gap (1094 after 1093), and a narrower number centres on the stack:
  // 500 + (14 - 7) / 2 gives 503.
  const Case cases[] = {
      {"apart", {{100, 91, 114, 101}, {120, 91, 134, 101}}, {{100, 91, 114, 101}, {120, 91, 134, 101}}},
      {"one pixel into the lower one",
       {{1079, 91, 1093, 101}, {1092, 91, 1106, 101}},
       {{1079, 91, 1093, 101}, {1079, 91, 1093, 101}}},
      {"within the gap of the lower one",
       {{1079, 91, 1093, 101}, {1094, 91, 1108, 101}},
       {{1079, 91, 1093, 101}, {1079, 91, 1093, 101}}},
      {"a one-digit number on a two-digit one",
       {{500, 91, 514, 101}, {505, 91, 512, 101}},
       {{500, 91, 514, 101}, {503, 91, 510, 101}}},
      {"a chain is one stack",
       {{200, 91, 214, 101}, {210, 91, 224, 101}, {220, 91, 234, 101}},
       {{200, 91, 214, 101}, {200, 91, 214, 101}, {200, 91, 214, 101}}},
      {"two stacks that meet through a wider number are one",
       {{300, 91, 307, 101}, {320, 91, 327, 101}, {317, 91, 331, 101}, {303, 91, 317, 101}},
       {{300, 91, 307, 101}, {300, 91, 307, 101}, {297, 91, 311, 101}, {297, 91, 311, 101}}},
      {"a band without a number", {{}, {300, 91, 314, 101}}, {{}, {300, 91, 314, 101}}},
  };
  for (const Case& c : cases) EXPECT_EQ(GraphLayout::StackNumbers(c.own), c.placed) << c.what;
}

// A mark whose ink reaches past the plot's edge moves in by what is past;
// one inside stays.
TEST(GraphLayoutTest, AMarksInkStaysInsideThePlot) {
  const GraphLayout l = At1108x208();  // plot 40..1098
  // Ink one past 1098 moves the mark one left; ink at 39, one left of 40, moves it one right.
  EXPECT_EQ(l.KeepInPlot({1088, 91, 1098, 101}, {1089, 93, 1099, 101}), (GRect{1087, 91, 1097, 101}));
  EXPECT_EQ(l.KeepInPlot({38, 91, 48, 101}, {39, 93, 47, 101}), (GRect{39, 91, 49, 101}));
  EXPECT_EQ(l.KeepInPlot({500, 91, 510, 101}, {501, 93, 509, 101}), (GRect{500, 91, 510, 101}));
}

// The selected band's readout stays where the model puts it while that is
// free, else takes the nearest free place inside the plot, never closer
// than the gap to a number or handle.
TEST(GraphLayoutTest, TheReadoutTakesTheNearestPlaceOffTheOtherTexts) {
  const GraphLayout l = At1108x208();  // plot 40..1098 x 10..188
  // Every placement must also keep kReadoutGap clear of each taken rect and stay one pixel inside
  // the plot's left and bottom.
  constexpr int g = GraphLayout::kReadoutGap;
  const GRect readout{500, 100, 650, 116};
  struct Case {
    const char* name;
    GRect preferred;
    std::vector<GRect> taken;
    GRect placed;
  };
  const Case cases[] = {
      {"free: stays", readout, {{560, 60, 576, 76}}, readout},
      {"a number under its middle: just below it",
       readout,
       {{567, 96, 583, 112}},
       {500, 112 + g, 650, 128 + g}},
      {"a number at its top edge: just above it",
       readout,
       {{567, 110, 583, 126}},
       {500, 110 - g - 16, 650, 110 - g}},
      {"near the plot's right: pulled inside",
       {1000, 100, 1150, 116},
       {},
       {1098 - 1 - 150, 100, 1097, 116}},
      {"at the bottom, numbers under it: over them",
       {500, 172, 650, 188},
       {{560, 165, 576, 181}, {600, 165, 616, 181}},
       {500, 165 - g - 16, 650, 165 - g}},
  };
  for (const Case& c : cases) {
    const GRect at = l.PlaceReadout(c.preferred, c.taken);
    EXPECT_EQ(at, c.placed) << c.name;
    for (const GRect& t : c.taken)
      EXPECT_FALSE(Overlaps({at.left - g, at.top - g, at.right + g, at.bottom + g}, t)) << c.name;
    EXPECT_GE(at.left, l.GraphRect().left + 1) << c.name;
    EXPECT_LE(at.bottom, l.GraphRect().bottom - 1) << c.name;
  }
}

TEST(GraphLayoutTest, WithNoFreePlaceTheReadoutCoversLeast) {
  GraphLayout l;
  // No free place exists, so the readout keeps its 150 width inside the plot and sits over the
  // lower row less than on it.
  l.Layout(260, 60);  // plot 40..250 x 10..40
  const GRect preferred{60, 12, 210, 28};
  // Two rows of numbers fill the plot but for a strip at the top right.
  std::vector<GRect> taken;
  for (int x = 41; x < 250; x += 16) taken.push_back({x, 22, x + 16, 38});
  for (int x = 41; x < 150; x += 16) taken.push_back({x, 11, x + 16, 21});
  const GRect at = l.PlaceReadout(preferred, taken);
  EXPECT_EQ(at.Width(), 150);
  EXPECT_GE(at.left, 41);
  EXPECT_LE(at.right, 249);
  EXPECT_LT(at.top, 22) << "over the lower row less than on it";
}

TEST(GraphLayoutTest, ATooSmallControlHasAnEmptyPlot) {
  GraphLayout l;
  // 30 x 12 leaves nothing after the margins, so the plot has zero size; negative sizes give an
  // empty client.
  l.Layout(30, 12);
  EXPECT_EQ(l.GraphRect().Width(), 0);
  EXPECT_EQ(l.GraphRect().Height(), 0);
  l.Layout(-5, -5);
  EXPECT_EQ(l.ClientRect(), (GRect{0, 0, 0, 0}));
}

}  // namespace
