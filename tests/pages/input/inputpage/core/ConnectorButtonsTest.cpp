/*
 * Checks the connector button table as seen through its lookups. PressedButton maps a source and
 * AUX Mode to the button that source presses, and ShownInMode says which AUX buttons a mode shows.
 * SourceButton and ReleasedButtons reach the two spare buttons. The last test checks that the
 * table rows agree with PressedButton. Each test only calls pure lookups, so the tests need no
 * setup and no order.
 */
#include "pages/input/inputpage/core/ConnectorButtons.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace connector;

TEST(ConnectorButtonsTest, PressedButtonOverModeAndSource) {
  // Rows: source 0..6; columns: AUX Mode 0..2. Source 4 in mode 2 and 5 in
  // mode 1 press the wide AUX1 button; 6 presses nothing.
  const int expected[7][3] = {
      {2705, 2705, 2705}, {2704, 2704, 2704}, {2715, 2715, 2715}, {2706, 2710, 2713},
      {2707, 2711, 2713}, {2708, 2710, 0},    {0, 0, 0},
  };
  // Walks all 21 source and mode pairs. Sources 0 to 2 press the same button in every mode, while
  // source 3 moves from 2706 to 2710 to 2713 as the mode goes from 0 to 2.
  for (int s = 0; s <= 6; ++s)
    for (int m = 0; m <= 2; ++m) EXPECT_EQ(PressedButton(s, m), expected[s][m]) << s << " " << m;
  // A mode or source outside the table gives 0, the same answer as source 6, which presses
  // nothing.
  EXPECT_EQ(PressedButton(3, 3), 0);
  EXPECT_EQ(PressedButton(-1, 0), 0);
}

TEST(ConnectorButtonsTest, AuxButtonsShownByMode) {
  struct Case { int mode; std::vector<int> shown; };
  const Case cases[] = {{0, {2706, 2707, 2708}}, {1, {2710, 2711}}, {2, {2713}}};
  for (const Case& c : cases)
    for (int id : {2706, 2707, 2708, 2710, 2711, 2713}) {
      // ShownInMode reports through its out flag whether it rules on the id at all. For the six
      // AUX buttons it must rule in every mode, and its answer must match whether the id is in
      // that mode's list.
      bool decided = false;
      const bool shown = ShownInMode(id, c.mode, &decided);
      EXPECT_TRUE(decided);
      EXPECT_EQ(shown, std::count(c.shown.begin(), c.shown.end(), id) == 1) << c.mode << " " << id;
    }
  // The flag starts true so the checks prove that ShownInMode itself clears it, both for mode 3
  // and for the non-AUX ids.
  bool decided = true;
  ShownInMode(2706, 3, &decided);
  EXPECT_FALSE(decided) << "mode 3 changes nothing";
  for (int id : {2704, 2705, 2715, 2712, 2714}) {
    ShownInMode(id, 0, &decided);
    EXPECT_FALSE(decided) << id;
  }
}

TEST(ConnectorButtonsTest, ReleaseOfTheSourceButtonReachesTheSpareButtons) {
  // Only source 5 in mode 1 and source 4 in mode 2 reach a spare button. Each spare must then be
  // among the buttons released in that mode.
  EXPECT_EQ(SourceButton(5, 1), 2712);
  EXPECT_EQ(SourceButton(4, 2), 2714);
  EXPECT_EQ(SourceButton(5, 2), 0);
  EXPECT_EQ(SourceButton(6, 0), 0);
  const auto r1 = ReleasedButtons(1);
  EXPECT_NE(std::find(r1.begin(), r1.end(), 2712), r1.end());
  const auto r2 = ReleasedButtons(2);
  EXPECT_NE(std::find(r2.begin(), r2.end(), 2714), r2.end());
}

TEST(ConnectorButtonsTest, EveryShownButtonIsTheOneItsSourcePresses) {
  for (const Button& b : Buttons()) {
    // Exactly the two spare buttons, 2712 and 2714, have no Chinese picture set, which shows as
    // zh[0] being 0.
    EXPECT_EQ(b.zh[0] == 0, b.id == 2712 || b.id == 2714) << b.id;
    // Rows with mode -2 are skipped. Any other negative mode counts for every mode, so the row's
    // source must press that row's button in modes 0, 1 and 2.
    if (b.mode == -2) continue;
    for (int m = 0; m <= 2; ++m)
      if (b.mode < 0 || b.mode == m) {
        EXPECT_EQ(PressedButton(b.source, m), b.id) << b.id << " " << m;
      }
  }
  EXPECT_EQ(Buttons().size(), 11u);
  EXPECT_EQ(Find(2713)->width, 343);
  EXPECT_EQ(Find(9999), nullptr);
}
