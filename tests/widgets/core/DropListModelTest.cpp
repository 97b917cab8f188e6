/*
 * Tests three pieces behind the drop-down list. DropListModel holds rows, groups with header rows,
 * the committed choice and a previous choice. PlaceDropList works out where the list opens from
 * the button, the work area and the row count. The pngstate functions pick a face for a button's
 * state and fall back to a loaded face when one is missing. The tests call all three directly,
 * without any widget.
 */
#include <gtest/gtest.h>

#include "controls/widgets/core/DropListModel.h"
#include "controls/widgets/core/DropPlacement.h"
#include "controls/widgets/core/PngStates.h"

namespace {

TEST(DropListModel, SecondAddStringCommitsTheFallbackItem) {
  DropListModel m;
  EXPECT_EQ(m.AddString("ms"), 0);
  // A single row is not yet committed. The second AddString commits row 0 as a fallback, and later
  // rows leave that choice alone.
  EXPECT_EQ(m.GetCurSel(), -1);
  EXPECT_EQ(m.AddString("cm"), 1);
  EXPECT_EQ(m.GetCurSel(), 0);
  EXPECT_EQ(m.AddString("inch"), 2);
  EXPECT_EQ(m.GetCurSel(), 0);
  // Plain strings all fall into one group.
  EXPECT_EQ(m.GroupCount(), 1);
}

TEST(DropListModel, SetCurSelAcceptsItemsAndMinusOneOnly) {
  DropListModel m;
  EXPECT_FALSE(m.SetCurSel(0)) << "empty list";
  for (const char* t : {"a", "b", "c"}) m.AddString(t);
  EXPECT_TRUE(m.SetCurSel(2));
  // Indexes past the end or below -1 are refused and the choice stays at 2; -1 alone clears it.
  for (int bad : {3, -2, 1000}) {
    EXPECT_FALSE(m.SetCurSel(bad));
    EXPECT_EQ(m.GetCurSel(), 2);
  }
  EXPECT_TRUE(m.SetCurSel(-1));
  EXPECT_EQ(m.GetCurSel(), -1);
}

TEST(DropListModel, InsertAndDeleteKeepTheCommittedItem) {
  DropListModel m;
  for (const char* t : {"a", "b", "c"}) m.AddString(t);
  m.SetCurSel(1);
  // InsertString returns the new row's index, and the choice moves with its row from 1 to 2.
  EXPECT_EQ(m.InsertString(0, "z"), 0);
  EXPECT_EQ(m.GetCurSel(), 2);
  EXPECT_EQ(m.At(2)->text, "b");
  // DeleteString returns the number of rows left, here four minus one gives 3. The choice follows
  // "b" back to 1.
  EXPECT_EQ(m.DeleteString(0), 3);
  EXPECT_EQ(m.GetCurSel(), 1);
  EXPECT_EQ(m.DeleteString(1), 2);
  EXPECT_EQ(m.GetCurSel(), -1) << "the committed item itself went";
  // Deleting an index past the end fails with -1.
  EXPECT_EQ(m.DeleteString(2), -1);
  // An index past the end appends, so with two rows "end" lands at 2.
  EXPECT_EQ(m.InsertString(99, "end"), 2);
}

TEST(DropListModel, GroupsHeadersAndTheirDeletion) {
  DropListModel m;
  // Group 1's header, two items, group 2's header, one item.
  EXPECT_EQ(m.AddItem("In", 1, 0x0000FF, 0xFFFFFF), 0);
  EXPECT_EQ(m.AddItem("AUX", 1, 0xFFFFFF, 0xFFFFFF), 1);
  EXPECT_EQ(m.AddItem("BT", 1, 0xFFFFFF, 0xFFFFFF), 2);
  // Group numbers must rise by one, so 4 after 1 is refused with -1.
  EXPECT_EQ(m.AddItem("Out", 4, 0, 0), -1) << "no skipping groups";
  EXPECT_EQ(m.AddItem("Out", 2, 0x00FF00, 0xFFFFFF), 3);
  EXPECT_EQ(m.AddItem("L", 2, 0xFFFFFF, 0xFFFFFF), 4);
  EXPECT_EQ(m.GroupCount(), 2);
  EXPECT_TRUE(m.IsHeader(0));
  EXPECT_TRUE(m.IsHeader(3));
  EXPECT_FALSE(m.SetCurSel(3)) << "headers are never chosen";
  // Step moves to the next choosable row. From 2 forward it skips header 3 to reach 4, and from -1
  // it skips header 0 to reach 1.
  EXPECT_EQ(m.Step(2, +1), 4);
  EXPECT_EQ(m.Step(4, -1), 2);
  EXPECT_EQ(m.Step(4, +1), 4) << "the end item stays";
  EXPECT_EQ(m.Step(-1, +1), 1);

  // Deleting the first header removes its items and stops at the next.
  EXPECT_EQ(m.DeleteString(0), 1);
  EXPECT_EQ(m.Count(), 2);
  EXPECT_EQ(m.At(0)->text, "Out");
  EXPECT_EQ(m.GroupCount(), 1);
  // The last header takes its items up to the end.
  EXPECT_EQ(m.DeleteString(0), 0);
  EXPECT_EQ(m.Count(), 0);
}

TEST(DropListModel, ResetForgetsEverything) {
  DropListModel m;
  m.AddString("a");
  m.AddString("b");
  m.SetPrevSel(1);
  m.ResetContent();
  EXPECT_EQ(m.Count(), 0);
  EXPECT_EQ(m.GetCurSel(), -1);
  // Reset sets the previous choice to 0, not -1.
  EXPECT_EQ(m.GetPrevSel(), 0);
  EXPECT_EQ(m.GroupCount(), 0);
  // With no rows, Step has nowhere to go and returns -1.
  EXPECT_EQ(m.Step(0, 1), -1);
}

TEST(DropPlacement, BelowOverlappingTheLastRowOrAbove) {
  DropPlacementInput in;
  // The button sits at (100, 200) and is 19 high, so its bottom row is y 218.
  in.button = {100, 200, 75, 19};
  in.workArea = {0, 0, 1280, 1024};
  in.listWidth = 75;
  struct Case {
    int count, buttonY;
    DropRect expect;
  };
  // Below the button, the list starts at y 218 on its bottom row. Three rows need 43 pixels, while
  // 20 rows and 0 rows are both held to 131. At 950, 968 + 131 would pass 1024, so the list opens
  // above, 130 high, ending at 950. At 1000, even 1018 + 43 does not fit, so three rows open
  // above, 42 high, ending at 1000.
  for (Case c : {Case{3, 200, {100, 218, 75, 43}}, Case{20, 200, {100, 218, 75, 131}},
                 Case{0, 200, {100, 218, 75, 131}}, Case{20, 950, {100, 820, 75, 130}},
                 Case{3, 1000, {100, 958, 75, 42}}}) {
    in.itemCount = c.count;
    in.button.y = c.buttonY;
    EXPECT_EQ(PlaceDropList(in), c.expect) << c.count << " at " << c.buttonY;
  }
  in.mayOpenAbove = false;
  in.maxHeight = 100;
  in.itemCount = 20;
  // button.y is still 1000 from the last case. With opening above forbidden, the list stays at
  // 1018, and maxHeight 100 gives a height of 101.
  EXPECT_EQ(PlaceDropList(in), (DropRect{100, 1018, 75, 101}));
}

TEST(PngStates, FallbackTable) {
  using namespace pngstate;
  std::array<bool, kCount> has{};
  // Only these three faces are loaded, so every other state below falls back to Down.
  has[Normal] = has[Hover] = has[Down] = true;  // only LoadImages
  struct Case {
    int state, shows;
  };
  for (Case c : {Case{Normal, Normal}, Case{Hover, Hover}, Case{Down, Down}, Case{CheckedNormal, Down},
                 Case{CheckedHover, Down}, Case{Disabled, Down}, Case{DisabledChecked, Down},
                 Case{SecondNormal, Down}})
    EXPECT_EQ(ImageFor(has, c.state), c.shows) << c.state;
  has[Normal] = false;  // a failed normal image: nothing before hover
  // Without Normal there is nothing to fall back to, so Normal gives -1.
  EXPECT_EQ(ImageFor(has, Normal), -1);
  has[CheckedNormal] = true;
  // Once CheckedNormal is loaded, CheckedDown falls back to it rather than to Down.
  EXPECT_EQ(ImageFor(has, CheckedDown), CheckedNormal);
  // A state outside the table gives -1.
  EXPECT_EQ(ImageFor(has, 99), -1);
}

TEST(PngStates, ChoiceOfFace) {
  using namespace pngstate;
  // By position, the arguments act as enabled, checked, under the pointer, pressed and second set.
  EXPECT_EQ(Choose(true, false, false, false, false), Normal);
  EXPECT_EQ(Choose(true, false, true, false, false), Hover);
  EXPECT_EQ(Choose(true, false, true, true, false), Down);
  EXPECT_EQ(Choose(true, false, false, true, false), Normal) << "pressed counts only under the pointer";
  EXPECT_EQ(Choose(true, true, true, true, true), SecondCheckedDown);
  EXPECT_EQ(Choose(true, true, false, false, true), SecondCheckedNormal);
  // A disabled, checked button shows DisabledChecked even with hover, press and the second set all
  // on.
  EXPECT_EQ(Choose(false, true, true, true, true), DisabledChecked);
  EXPECT_EQ(Choose(false, false, false, false, false), Disabled);
}

}  // namespace
