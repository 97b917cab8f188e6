#include "controls/fields/core/KeyRing.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "controls/fields/core/BandFieldRing.h"

namespace {

// Stands in for a page: which fields can take the focus, and every focus
// move in order ("to<from" or "to>from", > for forward).
struct KeyRingRecordingHost : IKeyRingHost {
  std::set<int> unreachable;
  std::vector<std::string> moves;
  KeyRing* ring = nullptr;
  std::vector<int> placeSeen;  // the ring's place while the focus moved
  bool CanFocus(int id) const override { return unreachable.count(id) == 0; }
  void FocusField(int id, int from, bool forward) override {
    moves.push_back(std::to_string(id) + (forward ? ">" : "<") + std::to_string(from));
    if (ring) placeSeen.push_back(ring->Place());
  }
};

// The output page's layout and the input page's.
const BandFieldRing kOutput{5200, 4500, 5000, 31, {1004, 1005}};
const BandFieldRing kInput{3550, 3600, 3650, 15, {}};

using Way = KeyRing::Way;

TEST(KeyRing, ParametricOutputRingVisitsEveryFieldOnceAndWraps) {
  KeyRingRecordingHost host;
  KeyRing ring(host, kOutput.Order(false));
  std::set<int> seen;
  int id = ring.Enter(Way::kOn);
  EXPECT_EQ(id, 5200);
  seen.insert(id);
  for (int i = 1; i < 95; ++i) {
    id = ring.Step(Way::kOn, id, true);
    EXPECT_TRUE(seen.insert(id).second) << id;
  }
  EXPECT_EQ(seen.size(), 95u);
  struct Case {
    int from;
    Way way;
    int to;
  };
  for (Case c : {Case{5230, Way::kOn, 4500},
                 {4530, Way::kOn, 5000},
                 {5030, Way::kOn, 1004},
                 {1005, Way::kOn, 5200},
                 {5200, Way::kBack, 1005}})
    EXPECT_EQ(ring.After(c.from, c.way), c.to) << c.from;
  for (int hidden : {4002, 4010, 4011, 4012}) EXPECT_EQ(seen.count(hidden), 0u);
}

TEST(KeyRing, GraphicRingsHoldTheGainsAndTheOthers) {
  KeyRingRecordingHost host;
  KeyRing out(host, kOutput.Order(true));
  EXPECT_EQ(out.After(0, Way::kOn), 5000);
  EXPECT_EQ(out.After(5030, Way::kOn), 1004);
  EXPECT_EQ(out.After(1005, Way::kOn), 5000);
  EXPECT_EQ(out.After(5000, Way::kBack), 1005);
  EXPECT_EQ(out.Step(Way::kOn, 5200, true), 0) << "a greyed frequency is not in it";
  KeyRing in(host, kInput.Order(true));
  EXPECT_EQ(in.After(0, Way::kOn), 3650);
  EXPECT_EQ(in.After(0, Way::kBack), 3664) << "back from outside: the last field";
  EXPECT_EQ(in.After(3664, Way::kOn), 3650);
  EXPECT_EQ(in.Step(Way::kOn, 3550, true), 0) << "frequency is hidden in GEQ";
  KeyRing inParametric(host, kInput.Order(false));
  EXPECT_EQ(inParametric.After(3614, Way::kOn), 3650);
  EXPECT_EQ(inParametric.After(3550, Way::kBack), 3664);
  EXPECT_EQ(inParametric.Step(Way::kOn, 3665, true), 0) << "row 15 is never shown";
}

TEST(BandFieldRing, EnterGoesDownTheColumnThenOnAndBandsAreNamed) {
  struct Case {
    const BandFieldRing* layout;
    int from, down;
  };
  for (Case c : {Case{&kOutput, 5200, 4500},
                 {&kOutput, 4500, 5000},
                 {&kOutput, 5000, 5201},
                 {&kOutput, 5207, 4507},
                 {&kOutput, 5029, 5230},
                 {&kOutput, 5030, 0},
                 {&kOutput, 1004, 0},
                 {&kInput, 3550, 3600},
                 {&kInput, 3600, 3650},
                 {&kInput, 3650, 3551},
                 {&kInput, 3664, 0},
                 {&kInput, 3680, 0}})
    EXPECT_EQ(c.layout->Down(c.from), c.down) << c.from;
  struct Band {
    const BandFieldRing* layout;
    int id, band;
  };
  for (Band b : {Band{&kOutput, 5204, 4},
                 {&kOutput, 4530, 30},
                 {&kOutput, 5000, 0},
                 {&kOutput, 1004, 31},
                 {&kOutput, 1005, 32},
                 {&kOutput, 4002, -1},
                 {&kInput, 3607, 7},
                 {&kInput, 3700, -1}})
    EXPECT_EQ(b.layout->BandOf(b.id), b.band) << b.id;
}

TEST(KeyRing, FieldsThatCannotTakeTheFocusArePassedOver) {
  KeyRingRecordingHost host;
  KeyRing ring(host, {10, 20, 30, 40});
  host.unreachable = {20, 30};
  EXPECT_EQ(ring.Step(Way::kOn, 10, true), 40);
  EXPECT_EQ(ring.Step(Way::kBack, 40, true), 10);
  host.unreachable = {10};
  EXPECT_EQ(ring.Enter(Way::kOn), 20) << "from outside: the first that can";
  host.unreachable = {10, 20, 30, 40};
  EXPECT_EQ(ring.Step(Way::kOn, 20, true), 0);
  EXPECT_EQ(ring.Enter(Way::kBack), 0);
  EXPECT_EQ(host.moves, (std::vector<std::string>{"40>10", "10<40", "20>0"}));
  EXPECT_EQ(ring.Place(), 20) << "no move, no new place";
}

TEST(KeyRing, KeysOfABurstWaitingForALeftFieldCountFromTheRingsPlace) {
  // Five Tabs all sent to field 10 before any was handled (the field had
  // the focus when each was sent): each moves one step on from where the
  // last one left the ring, so the focus ends five fields on.
  KeyRingRecordingHost host;
  KeyRing ring(host, {10, 20, 30, 40, 50, 60, 70});
  host.ring = &ring;
  EXPECT_EQ(ring.Step(Way::kOn, 10, true), 20);
  for (int k = 0; k < 4; ++k) ring.Step(Way::kOn, 10, false);
  EXPECT_EQ(ring.Place(), 60);
  EXPECT_EQ(host.moves, (std::vector<std::string>{"20>10", "30>20", "40>30", "50>40", "60>50"}));
  EXPECT_EQ(host.placeSeen, (std::vector<int>{20, 30, 40, 50, 60}))
      << "the place moves before the focus";
  // Shift+Tab waiting the same way walks back as many.
  ring.Step(Way::kBack, 10, false);
  ring.Step(Way::kBack, 10, false);
  EXPECT_EQ(ring.Place(), 40);
  // A key for the field that still holds the focus counts from that field.
  EXPECT_EQ(ring.Step(Way::kOn, 10, true), 20);
  // Enter down a column from a left field counts the same way.
  EXPECT_EQ(ring.Jump(50, 10, false), 50);
  EXPECT_EQ(host.moves.back(), "50>20");
  host.unreachable = {70};
  EXPECT_EQ(ring.Jump(70, 50, true), 0);
}

TEST(KeyRing, ANewOrderKeepsThePlaceOnlyWhileItHoldsIt) {
  KeyRingRecordingHost host;
  KeyRing ring(host, kOutput.Order(false));
  ring.Step(Way::kOn, 4503, true);
  EXPECT_EQ(ring.Place(), 4504);
  ring.SetOrder(kOutput.Order(true));
  EXPECT_EQ(ring.Place(), 0) << "a Q field is not in the graphic ring";
  ring.Step(Way::kOn, 5003, true);
  ring.SetOrder(kOutput.Order(false));
  EXPECT_EQ(ring.Place(), 5004);
}

}  // namespace
