/*
 * Checks the limiter curve's geometry at fixed client sizes: where the plot sits, how threshold
 * and ratio codes map to pixels and back, and where the axis texts go. Each case calls Layout with
 * the client size, sometimes with a text measurer, and then ComputeScales before reading any
 * scale, point or threshold. Without ComputeScales, ThresholdAt has no answer.
 */
#include "controls/fields/core/LimiterGeometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Builds the 250x200 layout that every exact-pixel case below assumes; Layout must come before
// ComputeScales, which works from the plot rectangle.
LimiterGeometry At250x200() {
  LimiterGeometry g;
  g.Layout(250, 200);
  g.ComputeScales();
  return g;
}

TEST(LimiterGeometryTest, PlotAndScales) {
  const LimiterGeometry g = At250x200();
  EXPECT_EQ(g.PlotRect(), (GRect{20, 5, 240, 185}));
  // The plot is 220 px wide and 180 px high, and each axis is spread over 420 steps.
  EXPECT_DOUBLE_EQ(g.ScaleX(), 220.0 / 420);
  EXPECT_DOUBLE_EQ(g.ScaleY(), 180.0 / 420);
  EXPECT_FLOAT_EQ(g.LowerLeft().x, 20);
  EXPECT_FLOAT_EQ(g.LowerLeft().y, 183);
  EXPECT_FLOAT_EQ(g.UpperRight().x, 240);
  EXPECT_FLOAT_EQ(g.UpperRight().y, 5);
}

TEST(LimiterGeometryTest, KneeAtTheCornersAndOnTheZeroDbLines) {
  const LimiterGeometry g = At250x200();
  EXPECT_FLOAT_EQ(g.Knee(0).x, 20);
  EXPECT_FLOAT_EQ(g.Knee(0).y, 185);
  EXPECT_FLOAT_EQ(g.Knee(420).x, 240);
  EXPECT_FLOAT_EQ(g.Knee(420).y, 5);
  // Threshold 300 lands at x = 20 + 300 × 220/420 ≈ 177.1 and y = 185 − 300 × 180/420 ≈ 56.4, so
  // the knee sits on the grid lines drawn for input 300 from the left and output 120 from the top.
  const GPointF k = g.Knee(300);
  EXPECT_EQ(static_cast<int>(k.x), 177);
  EXPECT_EQ(static_cast<int>(k.y), 56);
  EXPECT_EQ(g.GridX(300), 177) << "the 0 dB input line";
  EXPECT_EQ(g.GridY(120), 56) << "the 0 dB output line";
  // KneeRect is the knee's integer point widened by 3 px in each direction.
  EXPECT_EQ(g.KneeRect(300), (GRect{174, 53, 180, 59}));
  EXPECT_FLOAT_EQ(g.End(300).x, 240);
  EXPECT_FLOAT_EQ(g.End(300).y, k.y);
}

TEST(LimiterGeometryTest, PointerHeightToThreshold) {
  const LimiterGeometry g = At250x200();
  struct Case {
    int y, t;
  };
  // Heights above the plot give 420 and heights below it give 0; y = 100 gives (185 − 100) ×
  // 420/180 ≈ 198.3, truncated to 198.
  for (Case c : {Case{-50, 420}, Case{5, 420}, Case{100, 198}, Case{185, 0}, Case{400, 0}})
    EXPECT_EQ(g.ThresholdAt(c.y), c.t) << c.y;
}

TEST(LimiterGeometryTest, NoPlotNoThreshold) {
  LimiterGeometry g;
  g.Layout(25, 200);  // narrower than the margins
  g.ComputeScales();
  EXPECT_FALSE(g.HasPlot());
  EXPECT_EQ(g.ThresholdAt(100), std::nullopt);
  LimiterGeometry unscaled;
  unscaled.Layout(250, 200);
  EXPECT_EQ(unscaled.ThresholdAt(100), std::nullopt) << "scales not computed yet";
}

TEST(LimiterGeometryTest, RatioSnapsAndStaysInRange) {
  const LimiterGeometry g = At250x200();
  const double kneeY = g.Knee(300).y;  // 56.43, 51.43 below the top
  // At y = 56 the pointer is 0.43 px from the knee, which is taken as one, so 51.43 / 1 × 10 − 9 ≈
  // 505 is held at the top of the range, 191.
  EXPECT_EQ(g.RatioAt(kneeY, 56), 191) << "d under one pixel counts as one";
  EXPECT_EQ(g.RatioAt(kneeY, 100), 191) << "below the knee d counts as one too";
  EXPECT_EQ(g.RatioAt(kneeY, 6), 1) << "at the top: the least ratio";
  EXPECT_EQ(g.RatioAt(kneeY, 46), 46) << "trunc(51.43 / 10.43 * 10 - 9) = 40, snapped to 46";
}

// Texts as wide as the curve's 13 px Arial draws them: 7 px a digit, 5 px a
// minus sign.
int Measure(std::string_view text) {
  // A minus sign counts 5 px and every other character 7 px, so "-30" measures 5 + 7 + 7 = 19.
  int w = 0;
  for (char c : text) w += c == '-' ? 5 : 7;
  return w;
}
constexpr int kLine = 15;

TEST(LimiterGeometryTest, LevelTextsEndClearOfThePlotCentredOnTheirLines) {
  LimiterGeometry g;
  g.Layout(250, 200, Measure);
  g.ComputeScales();
  // The plot's left edge is 1 px, plus the widest level text (19 px), plus the gap.
  EXPECT_EQ(g.PlotRect().left, 1 + 19 + LimiterGeometry::kLabelGap) << "widened for \"-30\"";
  const auto labels = g.Labels(Measure, kLine);
  ASSERT_GE(labels.size(), 5u);
  const char* levels[5] = {"12", "0", "-10", "-20", "-30"};
  const int steps[5] = {0, 120, 220, 320, 420};
  for (int i = 0; i < 5; ++i) {
    EXPECT_STREQ(labels[i].text, levels[i]);
    EXPECT_EQ(labels[i].x + Measure(levels[i]), g.PlotRect().left - LimiterGeometry::kLabelGap)
        << levels[i];
    // A level text's line lies ScaleY × step below the plot top, and steps 0 to 420 run from +12
    // down to −30.
    const int line = g.PlotRect().top + static_cast<int>(g.ScaleY() * steps[i]);
    if (i > 0) {
      EXPECT_EQ(labels[i].y, line - kLine / 2) << levels[i];
    }
  }
  // Centred on its line, the +12 text would start 7 px above the plot top at y = 5, above the
  // client, so its y is checked on its own.
  EXPECT_EQ(labels[0].y, 0) << "the top text stays inside";
  LimiterGeometry narrow;
  narrow.Layout(250, 200);
  EXPECT_EQ(narrow.PlotRect().left, LimiterGeometry::kLeftMargin)
      << "without texts, the margin as before";
}

// At every size a dialog draws the curve: no two texts closer than the gap,
// none off the client or on the curve's start, and the 0 dB and +12 dB
// inputs always there.
TEST(LimiterGeometryTest, AxisTextsKeepApartAndOffTheCurvesStart) {
  struct Case {
    int w, h;
    size_t inputs;
  };
  // The first five labels are the level texts; the rest are input texts, and how many there are
  // depends on the size.
  for (Case c : {Case{100, 157, 3}, Case{143, 119, 4}, Case{250, 200, 4}}) {
    LimiterGeometry g;
    g.Layout(c.w, c.h, Measure);
    g.ComputeScales();
    const auto labels = g.Labels(Measure, kLine);
    const std::string at = std::to_string(c.w) + "x" + std::to_string(c.h);
    EXPECT_EQ(labels.size() - 5, c.inputs) << at;
    std::vector<std::string> texts;
    for (const AxisLabel& l : labels) texts.push_back(l.text);
    EXPECT_NE(std::find(texts.begin() + 5, texts.end(), "0"), texts.end()) << at;
    EXPECT_NE(std::find(texts.begin() + 5, texts.end(), "12"), texts.end()) << at;
    for (size_t i = 0; i < labels.size(); ++i) {
      const GRect a = LimiterGeometry::LabelBox(labels[i], Measure, kLine);
      EXPECT_TRUE(a.left >= 0 && a.top >= 0 && a.right <= c.w && a.bottom <= c.h)
          << at << " " << labels[i].text;
      EXPECT_FALSE(Overlaps(a, g.KneeRect(0))) << at << " " << labels[i].text;
      for (size_t j = i + 1; j < labels.size(); ++j) {
        const GRect b = LimiterGeometry::LabelBox(labels[j], Measure, kLine);
        // The first box is widened by the gap on both sides but not vertically, so texts on one
        // row must stay at least kLabelGap apart.
        const GRect spaced{a.left - LimiterGeometry::kLabelGap, a.top,
                           a.right + LimiterGeometry::kLabelGap, a.bottom};
        EXPECT_FALSE(Overlaps(spaced, b))
            << at << " " << labels[i].text << " and " << labels[j].text;
      }
    }
  }
}

}  // namespace
