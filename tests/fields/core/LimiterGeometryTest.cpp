#include "controls/fields/core/LimiterGeometry.h"

#include <gtest/gtest.h>

namespace {

LimiterGeometry At250x200() {
  LimiterGeometry g;
  g.Layout(250, 200);
  g.ComputeScales();
  return g;
}

TEST(LimiterGeometryTest, PlotAndScales) {
  const LimiterGeometry g = At250x200();
  EXPECT_EQ(g.PlotRect(), (GRect{20, 5, 240, 185}));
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
  const GPointF k = g.Knee(300);
  EXPECT_EQ(static_cast<int>(k.x), 177);
  EXPECT_EQ(static_cast<int>(k.y), 56);
  EXPECT_EQ(g.GridX(300), 177) << "the 0 dB input line";
  EXPECT_EQ(g.GridY(120), 56) << "the 0 dB output line";
  EXPECT_EQ(g.KneeRect(300), (GRect{174, 53, 180, 59}));
  EXPECT_FLOAT_EQ(g.End(300).x, 240);
  EXPECT_FLOAT_EQ(g.End(300).y, k.y);
}

TEST(LimiterGeometryTest, PointerHeightToThreshold) {
  const LimiterGeometry g = At250x200();
  struct Case {
    int y, t;
  };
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
  EXPECT_EQ(g.RatioAt(kneeY, 56), 191) << "d under one pixel counts as one";
  EXPECT_EQ(g.RatioAt(kneeY, 100), 191) << "below the knee d counts as one too";
  EXPECT_EQ(g.RatioAt(kneeY, 6), 1) << "at the top: the least ratio";
  EXPECT_EQ(g.RatioAt(kneeY, 46), 46) << "trunc(51.43 / 10.43 * 10 - 9) = 40, snapped to 46";
}

TEST(LimiterGeometryTest, LabelsKeepTheirBlanks) {
  const LimiterGeometry g = At250x200();
  const auto labels = g.Labels();
  ASSERT_EQ(labels.size(), 9u);
  EXPECT_STREQ(labels[0].text, " 12");
  EXPECT_EQ(labels[0].y, 0);
  EXPECT_STREQ(labels[1].text, "  0");
  EXPECT_EQ(labels[1].y, 5 + static_cast<int>(180.0 / 420 * 120 - 7));
  EXPECT_STREQ(labels[7].text, "0");
  EXPECT_EQ(labels[7].x, 20 + static_cast<int>(220.0 / 420 * 300) - 3);
  EXPECT_EQ(labels[7].y, 185);
}

}  // namespace
