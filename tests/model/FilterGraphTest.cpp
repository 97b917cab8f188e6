#include "model/Filter.h"

#include <gtest/gtest.h>

#include <vector>

#include "model/Conversions.h"
#include "model/OwnerSlider.h"
#include "model/ProcessState.h"
#include "res/core/StringTable.h"

namespace {

struct FakeSlider : COwnerSlider {
  std::vector<int> modeValues;
  std::vector<int> frequencies;
  void SetModeValue(int v) override { modeValues.push_back(v); }
  void SetFrequency(int hz) override { frequencies.push_back(hz); }
};

// Plot 600 x 300; client coordinates are plot + (40, 10).
constexpr GRect kPlot{40, 10, 640, 310};

class FilterGraph : public ::testing::Test {};

void MakeGraphBand(CFilter& f, int kind, int hz, double gain, int index = 5) {
  f.SetIndex(index);
  f.SetKind(kind);
  f.SetFreq(hz, 0);
  f.SetGain(gain);
  f.SetBypass(gain == 0.0 ? 1 : 0);
  f.SetGraphRect(kPlot);
}

void MakeGraphCrossover(CFilter& f, int kind, int hz, int style = 0) {
  f.SetIsEqBand(0);
  f.SetKind(kind);
  f.SetSlope(3, 0);
  f.SetFreq(hz, 0);
  f.SetStyleIndex(style);
  f.SetGraphRect(kPlot);
}

// Client point at which a band's handle centre sits for (hz, plot y).
GPoint At(int hz, int plotY) { return {FreqToSliderPos(hz, 600) + 40, plotY + 10}; }

TEST_F(FilterGraph, BandHandleAndLabel) {
  struct Case {
    int kind, hz, index, geq;
    double gain;
    GRect point, label;
  };
  const Case cases[] = {
      // 1000 Hz is plot x 309, 0 dB plot y 150.
      {0, 1000, 5, 0, 0.0, {341, 152, 357, 168}, {261, 177, 437, 193}},
      // Left edge: bands 0..8 may start 8 px left of the plot, later ones not.
      {0, 20, 0, 0, 0.0, {32, 152, 48, 168}, {40, 177, 176, 193}},
      {0, 20, 9, 0, 0.0, {40, 152, 56, 168}, {40, 177, 176, 193}},
      // Bottom: the handle stops at the plot edge and the label goes above it.
      {0, 1000, 5, 0, -12.0, {341, 294, 357, 310}, {261, 269, 437, 285}},
      // Top: +12 dB.
      {0, 1000, 5, 0, 12.0, {341, 10, 357, 26}, {261, 35, 437, 51}},
      // Right edge.
      {0, 40000, 5, 0, 0.0, {624, 152, 640, 168}, {480, 177, 640, 193}},
      // Graphic-EQ label.
      {0, 1000, 5, 1, 0.0, {341, 152, 357, 168}, {316, 177, 382, 193}},
      {0, 20, 5, 1, 0.0, {32, 152, 48, 168}, {40, 177, 86, 193}},
      {0, 40000, 5, 1, 0.0, {624, 152, 640, 168}, {590, 177, 640, 193}},
      // Shelves.
      {1, 1000, 5, 0, 0.0, {341, 152, 357, 168}, {341, 177, 447, 193}},
      {2, 20000, 5, 0, 0.0, {579, 152, 595, 168}, {524, 177, 640, 193}},
  };
  for (const Case& c : cases) {
    CFilter f;
    f.SetGeqMode(c.geq);
    MakeGraphBand(f, c.kind, c.hz, c.gain, c.index);
    EXPECT_EQ(f.GetPointRect(), c.point) << c.hz << " " << c.gain << " " << c.index;
    EXPECT_EQ(f.GetLabelRect(), c.label) << c.hz << " " << c.gain << " " << c.index;
  }
}

TEST_F(FilterGraph, BypassedBandSitsOnTheZeroLine) {
  CFilter f;
  MakeGraphBand(f, 0, 1000, 6.0);
  f.SetBypass(1);
  EXPECT_EQ(f.GetPointRect().top, 152);
}

TEST_F(FilterGraph, QHandles) {
  CFilter f;
  MakeGraphBand(f, 0, 1000, 3.0);
  f.SetBandwidthFromSlider(195);  // 2 octaves: edges 500 and 2000 Hz
  const GPoint c = f.GetPointRect().Centre();
  const int xu = FreqToSliderPos(2000, 600), xl = FreqToSliderPos(500, 600);
  EXPECT_EQ(f.GetRightQRect(), (GRect{xu + 46, c.y + 6, xu + 54, c.y + 14}));
  EXPECT_EQ(f.GetLeftQRect(), (GRect{xl + 26, c.y + 6, xl + 34, c.y + 14}));
  // Below 0 dB the Q handles sit above the centre, even while bypassed.
  f.SetGain(-3.0);
  f.SetBypass(1);
  EXPECT_EQ(f.GetRightQRect().top, f.GetPointRect().Centre().y - 14);
}

TEST_F(FilterGraph, CrossoverHandles) {
  struct Case { int kind, hz; GRect point, label; };
  const Case cases[] = {
      {CFilter::kHighPass, 1000, {341, 248, 357, 264}, {341, 233, 407, 289}},
      {CFilter::kLowPass, 1000, {341, 285, 357, 301}, {341, 270, 407, 321}},
      {CFilter::kLowPass, 40000, {632, 285, 648, 301}, {574, 270, 640, 321}},
      {CFilter::kHighPass, 20, {32, 248, 48, 264}, {32, 233, 98, 289}},
  };
  for (const Case& c : cases) {
    CFilter f;
    MakeGraphCrossover(f, c.kind, c.hz);
    EXPECT_EQ(f.GetPointRect(), c.point) << c.kind << " " << c.hz;
    EXPECT_EQ(f.GetLabelRect(), c.label) << c.kind << " " << c.hz;
  }
}

TEST_F(FilterGraph, AreaPoints) {
  CFilter f;
  MakeGraphBand(f, 0, 1000, 6.0);
  const auto& p = f.GetAreaPoints();
  EXPECT_EQ(p[0], (GPoint{40, 160}));
  EXPECT_EQ(p[242], (GPoint{640, 160}));
  EXPECT_EQ(p[1].x, 39);  // 19.7 Hz lies just left of 20 Hz
  for (int i = 0; i < kFreqGridSize; ++i) {
    EXPECT_EQ(p[i + 1].x, FreqToSliderPos(g_FreqGrid[i], 600) + 40);
    EXPECT_EQ(p[i + 1].y, GainToSliderPos(f.GetResponse()[i], 300) + 10);
  }
  EXPECT_EQ(p[125].y, 160 - 75);  // +6 dB at the centre
}

TEST_F(FilterGraph, Labels) {
  struct Case { int kind, hz, slope, geq, bypass, zh; double gain; const char* text; };
  const Case cases[] = {
      {0, 1000, 0, 0, 0, 0, 3.0, "1000Hz 2.201Q 3.0dB"},
      {0, 1000, 0, 0, 1, 0, 3.0, "1000Hz 2.201Q 0.0dB"},
      {0, 1000, 0, 1, 0, 0, 3.0, "3.0dB"},
      {1, 100, 0, 0, 0, 0, -2.5, "Lo 100Hz 6dB/Oct -2.5dB"},
      {2, 8000, 1, 0, 0, 0, 4.0, "Hi 8000Hz 12dB/Oct 4.0dB"},
      {3, 80, 3, 0, 0, 0, 0.0, "80Hz "},
      {4, 5000, 8, 0, 0, 0, 0.0, "OFF"},
      {4, 5000, 8, 0, 0, 1, 0.0, "关闭"},
  };
  for (const Case& c : cases) {
    g_Chinese = c.zh;
    CFilter f;
    if (c.kind >= 3) f.SetIsEqBand(0);
    f.SetKind(c.kind);
    f.SetSlope(c.slope, 0);
    f.SetFreq(c.hz, 0);
    f.SetGeqMode(c.geq);
    f.SetGain(c.gain);
    f.SetBypass(c.bypass);
    EXPECT_EQ(CStringTable::Text(f.FormatLabel()), c.text);
    EXPECT_EQ(CStringTable::Text(f.GetLabelText()), c.text);
  }
}

TEST_F(FilterGraph, PointDragGainAndBypass) {
  g_DeviceSynced = 1;
  FakeSlider slider;
  CFilter f;
  MakeGraphBand(f, 0, 1000, 0.0);
  f.SetOwner(&slider);
  const GPoint c = f.GetPointRect().Centre();
  f.BeginPointDrag(c);
  struct Step { int plotY; double gain; int bypass; int changed; };
  const Step steps[] = {
      {150, 0.0, 1, 1},    // middle: 0 dB, bypassed; the frequency snaps to the pixel
      {150, 0.0, 1, 0},    // same again: nothing changed
      {138, 1.0, 0, 1},    // within reach of +1 dB: bypass cleared
      {138, 1.0, 0, 0},    // same again: no change
      {-40, 12.0, 0, 1},   // above the top: +12 dB
      {0, 12.0, 0, 1},     // at the top edge: a change on every move
      {400, -12.0, 0, 1},  // below the bottom
      {144, 0.0, 1, 1},    // back within half a dB of the middle
  };
  for (const Step& s : steps) {
    const int changed = f.DragPoint({c.x, s.plotY + 10});
    EXPECT_EQ(changed, s.changed) << s.plotY;
    EXPECT_NEAR(f.GetGain(), s.gain, 1e-9) << s.plotY;
    EXPECT_EQ(f.GetBypassFlag(), s.bypass) << s.plotY;
    EXPECT_EQ(f.GetFreq(), SliderPosToFreq(c.x - 40, 600));
    ASSERT_FALSE(slider.modeValues.empty());
    EXPECT_EQ(slider.modeValues.back(), f.GetGainCode());
  }
  EXPECT_EQ(f.IsDirty(), 1);
}

TEST_F(FilterGraph, PointDragMovesFrequency) {
  CFilter f;
  MakeGraphBand(f, 0, 1000, 0.0);
  f.BeginPointDrag(f.GetPointRect().Centre());
  const GPoint to = At(5000, 75);
  EXPECT_EQ(f.DragPoint(to), 1);
  EXPECT_EQ(f.GetFreq(), SliderPosToFreq(to.x - 40, 600));
  EXPECT_NEAR(f.GetGain(), 6.0, 1e-9);
  // Right of the plot: limited to W / 0.912, which reaches 40000 Hz.
  f.DragPoint({40 + 2000, 160});
  EXPECT_EQ(f.GetFreq(), 40000);
  f.DragPoint({-500, 160});
  EXPECT_EQ(f.GetFreq(), 20);
}

TEST_F(FilterGraph, GraphicEqDragKeepsFrequency) {
  CFilter f;
  f.SetGeqMode(1);
  MakeGraphBand(f, 0, 1000, 0.0);
  f.BeginPointDrag(f.GetPointRect().Centre());
  EXPECT_EQ(f.DragPoint(At(5000, 75)), 1);
  EXPECT_EQ(f.GetFreq(), 1000);
  EXPECT_NEAR(f.GetGain(), 6.0, 1e-9);
}

TEST_F(FilterGraph, ShelvesStayOnTheirSide) {
  CFilter low;
  MakeGraphBand(low, CFilter::kLowShelf, 100, 3.0);
  low.BeginPointDrag(low.GetPointRect().Centre());
  low.DragPoint(At(8000, 100));
  EXPECT_EQ(low.GetFreq(), 2000);
  CFilter high;
  MakeGraphBand(high, CFilter::kHighShelf, 8000, 3.0);
  high.BeginPointDrag(high.GetPointRect().Centre());
  high.DragPoint(At(100, 100));
  EXPECT_EQ(high.GetFreq(), 2000);
}

TEST_F(FilterGraph, PointDragIgnoresCrossovers) {
  CFilter f;
  MakeGraphCrossover(f, CFilter::kHighPass, 1000);
  EXPECT_EQ(f.DragPoint(At(5000, 10)), 0);
  EXPECT_EQ(f.GetFreq(), 1000);
}

TEST_F(FilterGraph, QDrag) {
  struct Case { bool left; int edgeHz; double bandwidth; };
  const Case cases[] = {
      {false, 1000, 0.05},   // edge on the centre
      {false, 500, 0.05},    // wrong side
      {true, 2000, 0.05},    // wrong side
      {false, 40000, 3.0},   // far away
      {true, 20, 3.0},
  };
  for (const Case& c : cases) {
    g_DeviceSynced = 1;
    CFilter f;
    MakeGraphBand(f, 0, 1000, 3.0);
    (c.left ? f.Flags().leftQDragged : f.Flags().rightQDragged) = 1;
    f.BeginQDrag({0, 0});
    EXPECT_EQ(f.DragQHandle({FreqToSliderPos(c.edgeHz, 600) + 40, 100}), 1);
    EXPECT_NEAR(f.GetBandwidth(), c.bandwidth, 1e-9) << c.edgeHz;
    EXPECT_EQ(f.IsDirty(), 1);
  }
  // An edge an octave above the centre gives about 2 octaves.
  CFilter f;
  MakeGraphBand(f, 0, 1000, 3.0);
  f.Flags().rightQDragged = 1;
  f.DragQHandle({FreqToSliderPos(2000, 600) + 40, 100});
  EXPECT_NEAR(f.GetBandwidth(), 2.0, 0.05);  // to the pixel
  // No Q flag: nothing changes.
  CFilter g;
  MakeGraphBand(g, 0, 1000, 3.0);
  EXPECT_EQ(g.DragQHandle({600, 100}), 1);
  EXPECT_DOUBLE_EQ(g.GetBandwidth(), 0.65);
}

TEST_F(FilterGraph, CrossoverDragDefaultStyle) {
  g_DeviceSynced = 1;
  FakeSlider slider;
  CFilter hp, lp;
  MakeGraphCrossover(hp, CFilter::kHighPass, 100);
  MakeGraphCrossover(lp, CFilter::kLowPass, 5000);
  hp.SetOwner(&slider);
  hp.BeginPointDrag(hp.GetPointRect().Centre());
  // Past the low-pass: stops at its frequency.
  EXPECT_EQ(hp.DragCrossover(At(10000, 200), lp.GetFreq()), 1);
  EXPECT_EQ(hp.GetFreq(), 5000);
  EXPECT_EQ(slider.frequencies.back(), 5000);
  EXPECT_EQ(hp.IsDirty(), 1);
  // A position whose frequency is the current one: no change.
  EXPECT_EQ(hp.DragCrossover(At(2000, 200), lp.GetFreq()), 1);
  EXPECT_EQ(hp.DragCrossover(At(2000, 200), lp.GetFreq()), 0);
  // Left edge: off at 20 Hz with a flat curve, a change every time.
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(hp.DragCrossover({hp.GetPointRect().Centre().x - 2000, 0}, lp.GetFreq()), 1);
    EXPECT_EQ(hp.GetFreq(), 20);
    for (double v : hp.GetResponse()) EXPECT_EQ(v, 0.0);
  }
  // Low-pass: not below the high-pass, flat at the right end.
  lp.BeginPointDrag(lp.GetPointRect().Centre());
  hp.SetFreq(300, 1);
  EXPECT_EQ(lp.DragCrossover(At(100, 200), hp.GetFreq()), 1);
  EXPECT_EQ(lp.GetFreq(), 300);
  EXPECT_EQ(lp.DragCrossover({40 + 5000, 0}, hp.GetFreq()), 1);
  EXPECT_EQ(lp.GetFreq(), 40000);
  for (double v : lp.GetResponse()) EXPECT_EQ(v, 0.0);
}

TEST_F(FilterGraph, CrossoverDragStyles) {
  const int top = SliderPosToFreq(600, 600);
  EXPECT_LT(top, 40000);
  struct Case { int style; int startHz; int pointerX; int result; int hz; };
  const Case cases[] = {
      {9, 1000, 40 + 5000, 1, top},   // right limit W
      {10, 1000, 40 + 5000, 1, top},
      {11, 1000, 40 + 5000, 1, top},
      {0, 1000, 40 + 5000, 1, 40000},  // default reaches 40000
      {10, 20, -100, 0, 20},          // already off: no change reported
      {11, 100, -100, 1, 20},         // maps through the conversion to 20 Hz
      {9, 20, -100, 1, 20},           // style 9 keeps the left-edge switch-off
  };
  for (const Case& c : cases) {
    CFilter hp;
    MakeGraphCrossover(hp, CFilter::kHighPass, c.startHz, c.style);
    EXPECT_EQ(hp.DragCrossover({c.pointerX, 0}, 40000), c.result) << c.style;
    EXPECT_EQ(hp.GetFreq(), c.hz) << c.style;
  }
}

TEST_F(FilterGraph, DragsBeforeLayoutDoNothing) {
  CFilter f;
  f.SetGain(3.0);
  f.SetBypass(0);
  EXPECT_EQ(f.DragPoint({100, 100}), 0);
  EXPECT_EQ(f.GetFreq(), 1000);
  f.Flags().rightQDragged = 1;
  EXPECT_EQ(f.DragQHandle({100, 100}), 0);
  CFilter hp;
  hp.SetIsEqBand(0);
  hp.SetKind(CFilter::kHighPass);
  EXPECT_EQ(hp.DragCrossover({100, 100}, 40000), 0);
}

}  // namespace
