#include <gtest/gtest.h>

#include "controls/widgets/core/SliderGeometry.h"
#include "controls/widgets/core/SliderModes.h"
#include "model/FreqTables.h"

namespace {

// A mixer-row fader: 54 x 16 channel, 20 x 12 thumb, margins 2, 2, 1, 2.
SliderGeometry Matrix() {
  SliderGeometry g;
  g.channelWidth = 54;
  g.channelHeight = 16;
  g.thumbWidth = 20;
  g.thumbHeight = 12;
  g.marginLeft = 2;
  g.marginTop = 2;
  g.marginRight = 1;
  g.marginBottom = 2;
  g.vertical = false;
  g.maximum = 100;
  return g;
}

TEST(SliderGeometry, MatrixFaderTravelsFrom12To43) {
  const SliderGeometry g = Matrix();
  EXPECT_EQ(g.UsableLength(), 31);
  EXPECT_EQ(g.TravelStart(), 12);
  EXPECT_EQ(g.TravelEnd(), 43);
  EXPECT_EQ(g.PosToPixel(0), 12);
  EXPECT_EQ(g.PosToPixel(50), 27);
  EXPECT_EQ(g.PosToPixel(100), 43);
  EXPECT_EQ(g.PixelToPos(27), 48);  // truncation: 15/31 of 100
  EXPECT_EQ(g.PixelToPos(43), 100);
  EXPECT_EQ(g.ClampPixel(-50), 12);
  EXPECT_EQ(g.ClampPixel(500), 43);
  // Out-of-range positions are drawn at the ends.
  EXPECT_EQ(g.PosToPixel(-7), 12);
  EXPECT_EQ(g.PosToPixel(170), 43);
}

TEST(SliderGeometry, PositionsRoundTripOnAVerticalFader) {
  SliderGeometry g;
  g.channelWidth = 20;
  g.channelHeight = 260;
  g.thumbWidth = 20;
  g.thumbHeight = 20;
  g.maximum = 240;
  for (int p = 0; p <= 240; ++p) {
    const int px = g.PosToPixel(p);
    EXPECT_LE(std::abs(g.PixelToPos(px) - p), 1) << p;
  }
}

TEST(SliderGeometry, DegenerateSkinsPinTheThumbAndNeverDivide) {
  struct Case {
    int channel, thumb, maximum;
  };
  for (Case c : {Case{54, 20, 0}, Case{20, 20, 100}, Case{10, 20, 100}, Case{54, 20, -5}, Case{0, 0, 0}}) {
    SliderGeometry g = Matrix();
    g.channelWidth = c.channel;
    g.thumbWidth = c.thumb;
    g.maximum = c.maximum;
    EXPECT_FALSE(g.CanDrag());
    EXPECT_EQ(g.PosToPixel(30), g.TravelStart());
    EXPECT_EQ(g.PixelToPos(40), 0);
    EXPECT_EQ(g.ClampPixel(40), g.TravelStart());
  }
}

// The boxes a view draws and a check looks at: the thumb centred on its
// pixel along the axis, on its margin across it; the groove down the middle
// of the channel (the middle pixel of an even width the one before the half).
TEST(SliderGeometry, ThumbAndGrooveBoxes) {
  using Box = SliderGeometry::Box;
  const auto same = [](Box a, Box b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
  };
  const SliderGeometry m = Matrix();
  EXPECT_TRUE(same(m.ThumbBox(0), Box{2, 2, 20, 12}));
  EXPECT_TRUE(same(m.ThumbBox(100), Box{33, 2, 20, 12}));
  EXPECT_TRUE(same(m.GrooveBox(), Box{3, 6, 48, 3}));
  SliderGeometry v;
  v.channelWidth = 21;
  v.channelHeight = 120;
  v.thumbWidth = 17;
  v.thumbHeight = 9;
  v.marginLeft = 2;
  EXPECT_TRUE(same(v.ThumbBox(0), Box{2, 0, 17, 9}));
  EXPECT_TRUE(same(v.GrooveBox(), Box{9, 3, 3, 114}));
  // Thumb centre 2 + 8.5 = 10.5 on the groove's axis 9 + 1.5.
  v.channelWidth = 20;
  EXPECT_TRUE(same(v.GrooveBox(), Box{8, 3, 3, 114}));
}

TEST(SliderModes, FourValueModes) {
  struct Case {
    int mode, max, value, pos;
  };
  for (Case c : {Case{10, 240, 80, 240}, Case{10, 240, 320, 0}, Case{10, 240, 200, 120},
                 Case{33, 100, 57, 57}, Case{34, 40, 20, 0}, Case{34, 40, 60, 40}, Case{0, 66, 66, 0},
                 Case{1, 66, 6, 60}, Case{2, 66, 0, 66}}) {
    EXPECT_EQ(slidermode::ValueToPos(c.mode, c.max, c.value), c.pos) << c.mode << " " << c.value;
    EXPECT_EQ(slidermode::PosToValue(c.mode, c.max, c.pos), c.value) << c.mode << " " << c.pos;
  }
  // Values outside the range stay outside, both ways.
  EXPECT_EQ(slidermode::ValueToPos(10, 240, 400), -80);
  EXPECT_EQ(slidermode::PosToValue(10, 240, -80), 400);
}

TEST(SliderModes, FrequencyPositionsSitOnTheGrid) {
  EXPECT_EQ(slidermode::FrequencyToPos(1, 240, 7, static_cast<int>(g_FreqGrid[40])), 200);
  EXPECT_EQ(slidermode::FrequencyToPos(2, 48, 7, static_cast<int>(g_FreqGrid[220]) + 1), 20);
  EXPECT_EQ(slidermode::FrequencyToPos(0, 48, 7, 1000), 7) << "other modes keep the position";
  EXPECT_EQ(slidermode::FrequencyToPos(1, 100, 7, 40000), 0) << "clamped to the range";
  EXPECT_EQ(slidermode::FrequencyToPos(2, 10, 7, 20), 10);
  EXPECT_EQ(slidermode::PosToFrequency(1, 240, 200), static_cast<int>(g_FreqGrid[40]));
  EXPECT_EQ(slidermode::PosToFrequency(1, 240, 136), static_cast<int>(g_FreqGrid[105]));
  EXPECT_EQ(slidermode::PosToFrequency(2, 48, 20), static_cast<int>(g_FreqGrid[220]));
  // Grid indexes outside 0..240 are held at the ends.
  EXPECT_EQ(slidermode::PosToFrequency(0, 240, -30), static_cast<int>(g_FreqGrid[240]));
  EXPECT_EQ(slidermode::PosToFrequency(2, 100, 0), static_cast<int>(g_FreqGrid[240]));
  EXPECT_EQ(slidermode::PosToFrequency(0, 10, 400), static_cast<int>(g_FreqGrid[0]));
}

}  // namespace
