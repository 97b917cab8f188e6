/*
 * Checks BandTracker, which turns pointer moves, presses and releases over an equaliser graph into
 * picking and dragging the filters of a CKTVEQ channel. SetChannel binds a model and a number that
 * limits which bands can be picked, and drops any active band. Hovering a handle makes its band
 * active, a press starts a drag and moves change the filter. Release leaves a notification pending
 * that OnTick reports until ClearReleased. The tracker reports to its host through Redraw and
 * Repaint, which RecordingHost counts.
 */
#include "controls/fields/core/BandTracker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>

#include "model/GlobalObjects.h"
#include "model/KTVEQ.h"
#include "model/KTV_Data.h"
#include "model/KTV_OutData.h"
#include "model/SendData.h"
#include "model/ProcessState.h"

namespace {

constexpr GRect kPlot{40, 10, 1098, 188};  // the plot of a 1108 x 208 graph

struct RecordingHost : IBandTrackerHost {
  int redraws = 0;
  int repaints = 0;
  void Redraw(int band) override {
    // Every redraw request passes -1, so a test fails if the tracker ever names a band.
    EXPECT_EQ(band, -1) << "the tracker never selects for the page";
    ++redraws;
  }
  void Repaint() override { ++repaints; }
};

std::unique_ptr<CKTVEQ> OutputEq() {
  auto eq = std::make_unique<CKTVEQ>();
  // Each call builds a fresh model, so a twin can replay a drag through the model's own methods.
  eq->BuildIsoEq(30, 32, 0, 20);
  eq->SetGraphRect(kPlot);
  return eq;
}

GPoint Centre(const CFilter* f) { return f->GetPointRect().Centre(); }

struct BandTrackerTest : ::testing::Test {
  RecordingHost host;
  BandTracker t{host};
  std::unique_ptr<CKTVEQ> eq = OutputEq();
  void SetUp() override { t.SetChannel(eq.get(), 4); }
  CFilter* Band(int i) { return eq->GetAt(i); }
  // The move comes first so the press lands on an already active handle.
  void Drag(GPoint from, GPoint to) {
    t.OnMouseMove(from);
    t.OnButtonDown(from);
    t.OnMouseMove(to);
    t.OnButtonUp(to);
  }
};

TEST_F(BandTrackerTest, HoveringAHandleMakesItsBandActive) {
  const GPoint c = Centre(Band(17));
  // Band 17 sits on the 1000 Hz grid line at x 585 and on the 0 dB line at y 99 of the same plot
  // that GraphLayoutTest checks.
  EXPECT_EQ(c.x, 585);
  EXPECT_EQ(c.y, 99);
  t.OnMouseMove(c);
  EXPECT_EQ(t.Active(), Band(17));
  EXPECT_EQ(t.BandCode(), 17);
  EXPECT_TRUE(t.IsHot());
  EXPECT_EQ(t.ChooseCursor(), BandTracker::Cursor::kMove);
  // Activating a band asks for one redraw.
  EXPECT_EQ(host.redraws, 1);
  // Off every handle: the band stays active, the arrow returns.
  t.OnMouseMove({700, 30});
  EXPECT_EQ(t.Active(), Band(17));
  EXPECT_FALSE(t.IsHot());
  EXPECT_EQ(t.ChooseCursor(), BandTracker::Cursor::kArrow);
}

TEST_F(BandTrackerTest, APointDragTakesTheModelsValuesAndNotifiesUntilCleared) {
  auto twin = OutputEq();
  // The twin applies the same drag through the model, so the tracker must give the same frequency
  // and gain code, here 1520 Hz and +4 dB.
  twin->GetAt(17)->BeginPointDrag({585, 99});
  twin->GetAt(17)->DragPoint({645, 69});

  Drag({585, 99}, {645, 69});
  EXPECT_EQ(Band(17)->GetFreq(), twin->GetAt(17)->GetFreq());
  EXPECT_EQ(Band(17)->GetGainCode(), twin->GetAt(17)->GetGainCode());
  EXPECT_EQ(Band(17)->GetFreq(), 1520);
  EXPECT_DOUBLE_EQ(Band(17)->GetGain(), 4.0);
  // Release clears the drag flag but leaves a notify pending: OnTick answers true on every tick
  // until ClearReleased, and the band code stays 17.
  EXPECT_EQ(Band(17)->Flags().pointDragged, 0);
  EXPECT_TRUE(t.IsNotifyPending());
  for (int tick = 0; tick < 3; ++tick) EXPECT_TRUE(t.OnTick()) << tick;
  t.ClearReleased();
  EXPECT_FALSE(t.OnTick());
  EXPECT_EQ(t.BandCode(), 17);
}

TEST_F(BandTrackerTest, AGraphicBandMovesOnlyUpAndDown) {
  // With SetGeqMode(1) only the gain moves: the frequency stays 1000, the cursor sizes vertically,
  // and the Q handles are never hovered.
  Band(17)->SetGeqMode(1);
  t.OnMouseMove({585, 99});
  EXPECT_EQ(t.ChooseCursor(), BandTracker::Cursor::kSizeNS);
  Drag({585, 99}, {645, 69});
  EXPECT_EQ(Band(17)->GetFreq(), 1000);
  EXPECT_DOUBLE_EQ(Band(17)->GetGain(), 4.0);
  // Its Q handles are never hovered.
  Band(17)->SetGainFromSlider(260);
  t.OnMouseMove(Centre(Band(17)));
  t.OnMouseMove(Band(17)->GetLeftQRect().Centre());
  EXPECT_EQ(Band(17)->Flags().leftQHovered, 0);
}

TEST_F(BandTrackerTest, TheLeftQHandleIsLimitedToItsBandwidthRange) {
  Band(17)->SetGainFromSlider(260);  // +6 dB: the handles sit below the band's handle
  t.OnMouseMove(Centre(Band(17)));
  const GPoint q = Band(17)->GetLeftQRect().Centre();
  t.OnMouseMove(q);
  EXPECT_EQ(Band(17)->Flags().leftQHovered, 1);
  EXPECT_EQ(t.ChooseCursor(), BandTracker::Cursor::kSizeWE);
  t.OnButtonDown(q);
  EXPECT_EQ(Band(17)->Flags().leftQDragged, 1);
  // The left Q drag clamps the bandwidth: far left gives 3.0, far right 0.05, and a small move
  // lands between them.
  t.OnMouseMove({q.x - 400, q.y});
  EXPECT_DOUBLE_EQ(Band(17)->GetBandwidth(), 3.0);
  t.OnMouseMove({q.x + 200, q.y});
  EXPECT_DOUBLE_EQ(Band(17)->GetBandwidth(), 0.05);
  t.OnMouseMove({q.x - 40, q.y});
  EXPECT_GT(Band(17)->GetBandwidth(), 0.05);
  EXPECT_LT(Band(17)->GetBandwidth(), 3.0);
  t.OnButtonUp({q.x - 40, q.y});
  EXPECT_EQ(Band(17)->Flags().leftQDragged, 0);
}

TEST_F(BandTrackerTest, TheHighPassStopsAtTheLowPassAndSwitchesOffAtTheLeftEdge) {
  CFilter* hpf = eq->GetHPF();
  CFilter* lpf = eq->GetLPF();
  // The high-pass drag stops at the low-pass's 5000, and at the left edge it falls to 20, where
  // its response is all zeros.
  hpf->SetFreq(100, 0);
  lpf->SetFreq(5000, 0);
  lpf->SetSlope(3, 0);
  const GPoint c = Centre(hpf);
  t.OnMouseMove(c);
  EXPECT_EQ(t.Active(), hpf);
  // The crossovers have codes after the bands: 31 for the high-pass and 32 for the low-pass, as
  // the compact test shows.
  EXPECT_EQ(t.BandCode(), 31);
  EXPECT_EQ(t.ChooseCursor(), BandTracker::Cursor::kSizeWE);
  t.OnButtonDown(c);
  t.OnMouseMove({1090, c.y});
  EXPECT_EQ(hpf->GetFreq(), 5000);
  t.OnMouseMove({20, c.y});
  EXPECT_EQ(hpf->GetFreq(), 20);
  const auto& r = hpf->GetResponse();
  EXPECT_TRUE(std::all_of(r.begin(), r.end(), [](double v) { return v == 0.0; })) << "flat";
  t.OnButtonUp({20, c.y});
  // Releasing a crossover drag also leaves a notify pending.
  EXPECT_TRUE(t.OnTick());
}

// A release over a handle leaves the pointer over it: the next press there,
// with no move between, starts a second drag, for every kind of handle.
TEST_F(BandTrackerTest, AHandleDragsAgainWhenPressedWhereItWasReleased) {
  eq->GetHPF()->SetFreq(100, 0);
  eq->GetLPF()->SetSlope(3, 0);
  eq->GetLPF()->SetFreq(5000, 0);
  struct Case {
    const char* what;
    CFilter* filter;
    int dx, dy;
  };
  for (const Case& c : {Case{"band", Band(17), 60, -30}, Case{"high-pass", eq->GetHPF(), 120, 0},
                        Case{"low-pass", eq->GetLPF(), -120, 0}}) {
    SCOPED_TRACE(c.what);
    // A drag counts as moving the handle when the frequency or the gain code changed.
    const auto where = [&] { return std::pair{c.filter->GetFreq(), c.filter->GetGainCode()}; };
    GPoint at = Centre(c.filter);
    t.OnMouseMove(at);
    for (int drag = 0; drag < 2; ++drag) {
      const auto before = where();
      t.OnButtonDown(at);
      const GPoint to{at.x + c.dx, at.y + c.dy};
      t.OnMouseMove(to);
      t.OnButtonUp(to);
      EXPECT_NE(where(), before) << "drag " << drag;
      EXPECT_EQ(t.Active(), c.filter) << "drag " << drag;
      EXPECT_TRUE(t.IsHot()) << "the pointer is still over it, drag " << drag;
      EXPECT_EQ(c.filter->Flags().pointDragged, 0) << "drag " << drag;
      // The handle now sits under the pointer; the next press is on it.
      at = Centre(c.filter);
      ASSERT_TRUE(c.filter->GetPointRect().Contains(to)) << "drag " << drag;
    }
    // Dropped between cases so the next filter's hover starts with no active band.
    t.DropActive();
  }
}

// The left Q handle: dragged, released, pressed again where it then is.
TEST_F(BandTrackerTest, AQHandleDragsAgainWhenPressedWhereItWasReleased) {
  Band(17)->SetGainFromSlider(260);
  t.OnMouseMove(Centre(Band(17)));
  GPoint q = Band(17)->GetLeftQRect().Centre();
  t.OnMouseMove(q);
  for (int drag = 0; drag < 2; ++drag) {
    const double before = Band(17)->GetBandwidth();
    t.OnButtonDown(q);
    ASSERT_EQ(Band(17)->Flags().leftQDragged, 1) << "drag " << drag;
    // Each left Q drag moves ten pixels left, which widens the band.
    q = {q.x - 10, q.y};
    t.OnMouseMove(q);
    t.OnButtonUp(q);
    EXPECT_GT(Band(17)->GetBandwidth(), before) << "drag " << drag;
    q = Band(17)->GetLeftQRect().Centre();
  }
}

// A press is where the pointer is: on a handle it starts a drag even when no
// move told the tracker the pointer had come there.
TEST_F(BandTrackerTest, APressOnAHandleWithoutAMoveBeforeStartsADrag) {
  eq->GetHPF()->SetFreq(100, 0);
  for (CFilter* f : {Band(17), eq->GetHPF()}) {
    const GPoint c = Centre(f);
    // With no move first, the press itself must hit-test and start a drag, for a band and for a
    // crossover alike.
    t.OnButtonDown(c);
    EXPECT_EQ(t.Active(), f);
    EXPECT_EQ(f->Flags().pointDragged, 1);
    t.OnButtonUp(c);
    t.DropActive();
  }
}

// A crossover stays active only while hovered and is dropped with one repaint when the pointer
// leaves, while a band stays active.
TEST_F(BandTrackerTest, LeavingACrossoverDropsItLeavingABandKeepsIt) {
  eq->GetHPF()->SetFreq(100, 0);
  t.OnMouseMove(Centre(eq->GetHPF()));
  EXPECT_EQ(t.Active(), eq->GetHPF());
  t.OnMouseMove({700, 30});
  EXPECT_EQ(t.Active(), nullptr);
  EXPECT_EQ(host.repaints, 1) << "the crossover is no longer drawn red";
  t.OnMouseMove(Centre(Band(3)));
  t.OnMouseMove({700, 30});
  EXPECT_EQ(t.Active(), Band(3));
}

TEST_F(BandTrackerTest, TheLowerIndexWinsWhereHandlesOverlap) {
  // Band 20 is moved onto band 17's exact rect; where the rects coincide the lower index, 17, is
  // picked.
  Band(20)->SetFreq(1000, 0);
  Band(20)->SetGainFromSlider(200);
  ASSERT_EQ(Band(20)->GetPointRect(), Band(17)->GetPointRect());
  t.OnMouseMove({585, 99});
  EXPECT_EQ(t.BandCode(), 17);
}

TEST_F(BandTrackerTest, AMusicInputPicksOnlyItsFirstFifteenBands) {
  // With number 3 only bands 0..14 can be picked.
  t.SetChannel(eq.get(), 3);
  t.OnMouseMove(Centre(Band(15)));
  EXPECT_EQ(t.Active(), nullptr);
  t.OnMouseMove(Centre(Band(14)));
  EXPECT_EQ(t.Active(), Band(14));
}

TEST_F(BandTrackerTest, NothingIsTrackedOutsideTheDrawingKindsAndModes) {
  // Kind 0 stops tracking, and with kind 4 back a global graph mode of 0 stops it too; g_GraphMode
  // is shared, so it is set back to 1.
  t.SetKind(0);
  t.OnMouseMove({585, 99});
  EXPECT_EQ(t.Active(), nullptr);
  t.SetKind(4);
  g_GraphMode = 0;
  t.OnMouseMove({585, 99});
  EXPECT_EQ(t.Active(), nullptr);
  g_GraphMode = 1;
}

TEST_F(BandTrackerTest, ANewChannelDropsTheBandAndItsDragFlags) {
  t.OnMouseMove({585, 99});
  t.OnButtonDown({585, 99});
  ASSERT_EQ(Band(17)->Flags().pointDragged, 1);
  // Binding even the same model again drops the active band and clears its drag flag, so the moves
  // that follow only hover.
  t.SetChannel(eq.get(), 4);
  EXPECT_EQ(t.Active(), nullptr);
  EXPECT_EQ(Band(17)->Flags().pointDragged, 0);
  // Picked again, it does not drag without a press.
  t.OnMouseMove({585, 99});
  t.OnMouseMove({645, 69});
  EXPECT_EQ(Band(17)->GetFreq(), 1000);
}

TEST_F(BandTrackerTest, AReleaseAnywhereNotifiesForTheLastBand) {
  // A press and release away from every handle still notify for the last selected band, 5, but
  // only after the release.
  t.Select(5);
  t.OnButtonDown({700, 30});
  EXPECT_FALSE(t.OnTick());
  t.OnButtonUp({700, 30});
  EXPECT_TRUE(t.OnTick());
  EXPECT_EQ(t.BandCode(), 5);
  t.ClearReleased();
  EXPECT_FALSE(t.OnTick());
}

TEST_F(BandTrackerTest, TheCompactTrackingSearchesAFewBandsThenTheCrossovers) {
  struct Case {
    int kind, output, count;
  };
  // How many bands the compact tracking searches depends on kind and output: three for outputs 2
  // and 5, none for output 6 or for kind 1.
  for (Case c : {Case{4, 0, 6}, Case{4, 1, 6}, Case{4, 2, 3}, Case{4, 5, 3}, Case{4, 6, 0},
                 Case{3, 0, 7}, Case{1, 0, 0}})
    EXPECT_EQ(BandTracker::CompactBandCount(c.kind, c.output), c.count) << c.kind << " " << c.output;
  eq->GetHPF()->SetFreq(100, 0);
  eq->GetLPF()->SetFreq(5000, 0);
  // TrackCompact takes the same zero-based output: 2 is output 3, which searches only bands 0..2,
  // and 5 is output 6, the one that picks its low-pass.
  t.TrackCompact(Centre(Band(3)), 2);
  EXPECT_EQ(t.Active(), nullptr) << "output 3 numbers three bands";
  t.TrackCompact(Centre(Band(2)), 2);
  EXPECT_EQ(t.Active(), Band(2));
  t.DropActive();
  t.TrackCompact(Centre(eq->GetLPF()), 2);
  EXPECT_EQ(t.Active(), nullptr) << "only output 6 picks its low-pass";
  t.TrackCompact(Centre(eq->GetLPF()), 5);
  EXPECT_EQ(t.Active(), eq->GetLPF());
  EXPECT_EQ(t.BandCode(), 32);
  t.DropActive();
  t.TrackCompact(Centre(eq->GetHPF()), 8);
  EXPECT_EQ(t.BandCode(), 31);
}

// Each redraw recomputes the channel's curves: a drag step asks for one,
// whether it moved a band handle or a crossover.
TEST_F(BandTrackerTest, EachDragStepRedrawsOnce) {
  eq->GetHPF()->SetFreq(100, 0);
  struct Case {
    const char* what;
    CFilter* filter;
    int dx;
  };
  for (const Case& c : {Case{"band", Band(17), 60}, Case{"crossover", eq->GetHPF(), 200}}) {
    const GPoint from = Centre(c.filter);
    t.OnMouseMove(from);
    t.OnButtonDown(from);
    const int before = host.redraws;
    t.OnMouseMove({from.x + c.dx, from.y});
    // Each drag step marks the tracker changed and asks for exactly one redraw, for a band and a
    // crossover alike.
    EXPECT_TRUE(t.IsChanged()) << c.what;
    EXPECT_EQ(host.redraws, before + 1) << c.what;
    t.OnButtonUp({from.x + c.dx, from.y});
    t.DropActive();
  }
}

TEST_F(BandTrackerTest, TheOldTrackingDragsNoCrossover) {
  eq->GetHPF()->SetFreq(100, 0);
  const GPoint c = Centre(eq->GetHPF());
  // TrackBandsOld can make the high-pass active but never drags it; TrackPointer hands it to the
  // crossover drag.
  t.TrackBandsOld(c);
  EXPECT_EQ(t.Active(), eq->GetHPF());
  t.BeginDrag(c);
  t.TrackBandsOld({600, c.y});
  EXPECT_EQ(eq->GetHPF()->GetFreq(), 100);
  t.TrackPointer({600, c.y});
  EXPECT_GT(eq->GetHPF()->GetFreq(), 100) << "the current tracking hands it to the crossover drag";
}

// The link worker's change poll reads the filters a drag writes: the tracker
// takes the model lock around every drag step, so this stays clean under the
// thread sanitizer.
TEST(BandTrackerThreads, DragsRunWhileTheWorkerPollsForChanges) {
  CKTV_Data root;
  root.SetOutputGraphRects(kPlot);
  g_DeviceSynced = 1;
  RecordingHost host;
  BandTracker t{host};
  t.SetChannel(&root.GetOutData(0)->GetEq(), 4);
  std::atomic<bool> stop{false};
  std::atomic<int> polls{0};
  std::thread worker([&] {
    while (!stop) {
      root.PollChanges();
      ++polls;
    }
  });
  for (int round = 0; round < 20; ++round) {
    const GPoint c = Centre(root.GetOutData(0)->GetFilter(17));
    // Rounds alternate by 8 pixels so band 17 swings back and forth instead of running off the
    // plot, and y moves by a quarter of that each step.
    const int dx = round % 2 ? -8 : 8;
    t.OnMouseMove(c);
    t.OnButtonDown(c);
    for (int step = 1; step <= 10; ++step) t.OnMouseMove({c.x + dx * step, c.y - dx / 4 * step});
    t.OnButtonUp({c.x + dx * 10, c.y - dx / 4 * 10});
  }
  while (polls < 10) std::this_thread::yield();
  stop = true;
  worker.join();
  EXPECT_GE(polls.load(), 10);
}

}  // namespace
