#include "controls/fields/core/GraphLayout.h"

#include <gtest/gtest.h>

#include <string>

namespace {

GraphLayout At1108x208() {
  GraphLayout l;
  l.Layout(1108, 208);
  return l;
}

TEST(GraphLayoutTest, PlotSitsInsideTheMargins) {
  const GraphLayout l = At1108x208();
  EXPECT_EQ(l.ClientRect(), (GRect{0, 0, 1108, 208}));
  EXPECT_EQ(l.GraphRect(), (GRect{40, 10, 1098, 188}));
}

TEST(GraphLayoutTest, GridLinesFallOnTheModelsFrequencyPositions) {
  const GraphLayout l = At1108x208();
  struct Case {
    int index, hz, x;
  };
  for (Case c : {Case{0, 20, 40}, Case{8, 100, 264}, Case{17, 1000, 585}, Case{26, 10000, 906},
                 Case{27, 20000, 1003}}) {
    EXPECT_EQ(GraphLayout::GridFreq(c.index), c.hz);
    EXPECT_EQ(l.GridX()[c.index], c.x) << c.hz;
  }
}

TEST(GraphLayoutTest, EighthsOfTheHeightGiveOneLineEvery3dB) {
  const GraphLayout l = At1108x208();
  const int expected[8] = {32, 54, 76, 99, 121, 143, 165, 188};
  for (int k = 1; k <= 8; ++k) EXPECT_EQ(l.LineY(k, 8), expected[k - 1]) << k;
  EXPECT_EQ(l.LineY(4, 8), 99) << "0 dB";
  EXPECT_EQ(l.LineY(1, 12), 10 + 178 / 12);
}

TEST(GraphLayoutTest, AxisLabelsAtTheirPlaces) {
  const GraphLayout l = At1108x208();
  const auto gains = l.GainLabels();
  ASSERT_EQ(gains.size(), 9u);
  const int ys[9] = {5, 25, 47, 69, 91, 113, 135, 157, 178};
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
  EXPECT_EQ(l.BandNumberAlign({32, 91, 48, 107}, 20, 40000), A::kRight);
  EXPECT_EQ(l.BandNumberAlign({1082, 91, 1098, 107}, 40000, 40000), A::kLeft);
  EXPECT_EQ(l.BandNumberAlign({1000, 91, 1016, 107}, 40000, 40000), A::kLeft);
  EXPECT_EQ(l.BandNumberAlign({577, 91, 593, 107}, 1000, 40000), A::kCentre);
}

TEST(GraphLayoutTest, ATooSmallControlHasAnEmptyPlot) {
  GraphLayout l;
  l.Layout(30, 12);
  EXPECT_EQ(l.GraphRect().Width(), 0);
  EXPECT_EQ(l.GraphRect().Height(), 0);
  l.Layout(-5, -5);
  EXPECT_EQ(l.ClientRect(), (GRect{0, 0, 0, 0}));
}

}  // namespace
