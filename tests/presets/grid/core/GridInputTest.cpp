// Keys and mouse on the machine-preset dialog's grid: 7 × 2, one fixed row
// and column, not editable, rows of 24 with four scrolling rows in view.
#include <gtest/gtest.h>

#include "presets/grid/core/GridCore.h"
#include "presets/grid/core/PresetGridSetup.h"
#include "presets/grid/core/StubGridWindow.h"

namespace {

using namespace gridkey;
using namespace gridscroll;

struct GridInputTest : ::testing::Test {
  StubGridWindow win;
  GridCore g{&win};
  void SetUp() override {
    win.client = {400, 120};
    // The grid gets a bold size-16 font before SetUpPresetGrid. Notes from setup are then cleared
    // so each test sees only its own.
    g.OnSetFont({"Arial", 16, 700, false});
    SetUpPresetGrid(g, {"Arial", 16, 400, false});
    win.notes.clear();
  }
  // Centre of a cell while the top-left scrolling row is 1.
  static int Y(int row) { return row == 0 ? 12 : 24 + (row - 1) * 24 + 12; }
  // X gives a point in column 0 or column 1. Both X and Y assume the top-left scrolling row is 1.
  static int X(int col) { return col == 0 ? 40 : 92 + 100; }
  void Key(int key, bool shift = false, bool ctrl = false) { g.OnKeyDown(key, shift, ctrl); }
  GridCellId Focus() const { return g.GetFocusCell(); }
};

TEST_F(GridInputTest, DownWalksToTheLastRowThenWrapsIntoView) {
  // Focus starts at (1,1). Five downs reach (6,1), the last row; one more wraps to row 1 and
  // scrolls back to the top.
  for (int i = 0; i < 5; ++i) Key(kDown);
  EXPECT_EQ(Focus(), (GridCellId{6, 1}));
  EXPECT_TRUE(g.IsCellVisible(6, 1));
  Key(kDown);
  EXPECT_EQ(Focus(), (GridCellId{1, 1}));
  EXPECT_TRUE(g.IsCellVisible(1, 1));
  EXPECT_EQ(g.GetTopLeftScrollingCell().row, 1);
  // Exactly the new cell is selected.
  EXPECT_EQ(g.GetSelectedRange(), (GridCellRange{1, 1, 1, 1}));
  EXPECT_EQ(g.GetItemState(1, 1), gridstate::kSelected);
}

TEST_F(GridInputTest, UpAndTabWrapShiftTabStops) {
  // Up from the first row wraps to row 6, and Tab from the last cell wraps to (1,1). Shift+Tab at
  // (1,1) stays put.
  Key(kUp);
  EXPECT_EQ(Focus(), (GridCellId{6, 1}));
  EXPECT_TRUE(g.IsCellVisible(6, 1));
  Key(kTab);
  EXPECT_EQ(Focus(), (GridCellId{1, 1}));
  EXPECT_TRUE(g.IsCellVisible(1, 1));
  win.invalidateAll = 0;
  win.invalidated.clear();
  Key(kTab, true);
  EXPECT_EQ(Focus(), (GridCellId{1, 1}));
  // A key that moves nothing repaints nothing.
  EXPECT_EQ(win.invalidateAll, 0);
  EXPECT_TRUE(win.invalidated.empty());
}

TEST_F(GridInputTest, CtrlDownIsDownAndAMoveReportsOnlyTheOldCell) {
  Key(kDown, false, true);
  EXPECT_EQ(Focus(), (GridCellId{2, 1}));
  // Control does not change the step. The single note is kItemChanging, naming row 1, the row that
  // was left.
  ASSERT_EQ(win.Codes(), std::vector<int>{gridnotify::kItemChanging});
  EXPECT_EQ(win.notes[0].row, 1);
  EXPECT_EQ(win.notes[0].ctrlId, 2724);
}

TEST_F(GridInputTest, PageDownAtTheBottomGoesToTheLastRow) {
  Key(kEnd);
  ASSERT_EQ(Focus(), (GridCellId{6, 1}));
  Key(kUp);
  // From row 5, page-down cannot pass the end and stops at row 6. Home returns to row 1 and
  // scrolls to the top.
  Key(kNext);
  EXPECT_EQ(Focus(), (GridCellId{6, 1}));
  Key(kHome);
  EXPECT_EQ(Focus(), (GridCellId{1, 1}));
  EXPECT_EQ(g.GetTopLeftScrollingCell().row, 1);
}

TEST_F(GridInputTest, DeleteEmptiesAnyCellButAReadOnlyOne) {
  // Delete empties the editable focus cell, marks it modified, sends kDeleteItem and reports the
  // key as handled.
  EXPECT_TRUE(g.OnKeyDown(kDelete, false, false));
  EXPECT_EQ(g.GetItemText(1, 1), "");
  EXPECT_TRUE(g.GetModified(1, 1));
  EXPECT_EQ(win.Codes(), std::vector<int>{gridnotify::kDeleteItem});
  Key(kDown);
  g.SetItemState(2, 1, g.GetItemState(2, 1) | gridstate::kReadOnly);
  // Setting the focus again on a grid that is not editable keeps the lock.
  g.SetFocusCell(2, 1);
  ASSERT_TRUE(g.GetItemState(2, 1) & gridstate::kReadOnly);
  win.notes.clear();
  // On the read-only cell, Delete keeps "Preset 2" and sends no note.
  Key(kDelete);
  EXPECT_EQ(g.GetItemText(2, 1), "Preset 2");
  EXPECT_TRUE(win.notes.empty());
  // Keys that are not the grid's go on to the dialog.
  EXPECT_FALSE(g.OnKeyDown(0x0D, false, false));
}

TEST_F(GridInputTest, DownWrapsToTheFirstScrollingRow) {
  // Each pass rebuilds a 5 × 2 grid. From row 4, the last, down wraps to the first non-fixed row,
  // whose index equals the fixed count: 0 or 2.
  for (int fixed : {0, 2}) {
    g.DeleteAllItems();
    g.SetRowCount(5);
    g.SetColumnCount(2);
    g.SetFixedRowCount(fixed);
    g.SetFocusCell(4, 1);
    Key(kDown);
    EXPECT_EQ(Focus().row, fixed);
  }
}

TEST_F(GridInputTest, ATypedCharacterWithoutAFocusCellScrollsNothing) {
  Key(kEnd);
  const int pos = win.bars[1].pos;
  ASSERT_GT(pos, 0);
  // With the focus cleared to (-1,-1), a typed key leaves the scroll at the bottom.
  g.SetFocusCell(-1, -1);
  g.OnChar('a', false);
  EXPECT_EQ(win.bars[1].pos, pos);
  // With a focus cell, typing brings it into view (a grid that is not
  // editable starts no editor).
  g.SetFocusCell(1, 1);
  g.OnChar('a', false);
  EXPECT_EQ(win.bars[1].pos, 0);
  EXPECT_EQ(g.GetItemText(1, 1), "Preset 1");
}

TEST_F(GridInputTest, LeftPressOnTheHeadingChangesNothingButClicks) {
  // On the heading over column 1, the press leaves focus alone and sends no note. The click counts
  // only on release, after which the mouse is idle again.
  g.OnLButtonDown(0, X(1), Y(0));
  EXPECT_EQ(Focus(), (GridCellId{1, 1}));
  EXPECT_TRUE(win.notes.empty());
  EXPECT_EQ(win.clicks, 0);
  g.OnLButtonUp(0, X(1), Y(0));
  EXPECT_EQ(win.clicks, 1);
  EXPECT_EQ(g.GetMouseMode(), gridmouse::kIdle);
}

TEST_F(GridInputTest, PressInColumnZeroFocusesColumnOne) {
  // A press in column 0 moves focus to column 1 of that row, selects only that cell and holds the
  // capture until release.
  g.OnLButtonDown(0, X(0), Y(3));
  EXPECT_EQ(Focus(), (GridCellId{3, 1}));
  EXPECT_EQ(g.GetItemState(3, 1), gridstate::kSelected);
  EXPECT_EQ(g.GetSelectedRange(), (GridCellRange{3, 1, 3, 1}));
  EXPECT_TRUE(win.capture);
  g.OnLButtonUp(0, X(0), Y(3));
  EXPECT_FALSE(win.capture);
  EXPECT_EQ(win.clicks, 1);
}

TEST_F(GridInputTest, DoubleClickReportsTheRow) {
  g.OnLButtonDown(0, X(1), Y(4));
  g.OnLButtonUp(0, X(1), Y(4));
  // Notes from the first click are cleared so only the double click's note is checked.
  win.notes.clear();
  g.OnLButtonDblClk(0, X(1), Y(4));
  ASSERT_EQ(win.Codes(), std::vector<int>{gridnotify::kDblClk});
  EXPECT_EQ(win.notes[0].row, 4);
}

TEST_F(GridInputTest, RightPressOnTheFocusKeepsTheSelection) {
  // A right press on the focus cell opens the menu once and keeps focus in place. The selection
  // stays as row 1 from column 0 to column 1.
  g.OnRButtonDown(0, X(1), Y(1));
  EXPECT_EQ(win.menuShown, 1);
  EXPECT_EQ(Focus(), (GridCellId{1, 1}));
  EXPECT_EQ(g.GetSelectedRange(), (GridCellRange{1, 0, 1, 1}));
  EXPECT_EQ(g.GetRightClickCell(), (GridCellId{1, 1}));
  EXPECT_EQ(g.GetMouseMode(), gridmouse::kIdle);
}

TEST_F(GridInputTest, RightPressElsewhereSelectsTheRowAndTheFocusFollows) {
  GridCellRange whileOpen;
  GridCellId focusWhileOpen{9, 9};
  // onMenu runs while the menu is open: the selection already holds (5,1) but there is no focus
  // cell yet. Focus follows once the menu closes, and the chosen kLoad reaches the window as a
  // command.
  win.onMenu = [&] {
    whileOpen = g.GetSelectedRange();
    focusWhileOpen = g.GetFocusCell();
  };
  win.menuChoice = gridcmd::kLoad;
  g.OnRButtonDown(0, X(1), Y(5));
  EXPECT_EQ(whileOpen, (GridCellRange{5, 1, 5, 1}));
  EXPECT_EQ(focusWhileOpen, GridCellId{});
  EXPECT_EQ(Focus(), (GridCellId{5, 1}));
  EXPECT_EQ(g.GetItemState(5, 1), gridstate::kSelected);
  EXPECT_EQ(win.commands, std::vector<int>{gridcmd::kLoad});
  Key(kDown);
  EXPECT_EQ(Focus(), (GridCellId{6, 1}));
}

TEST_F(GridInputTest, RightPressOnTheHeadingShowsNoMenu) {
  // The right press on row 3 opens the only menu. The later press on the heading opens none and
  // keeps row 3 as the right-click cell.
  g.OnRButtonDown(0, X(1), Y(3));
  ASSERT_EQ(g.GetRightClickCell(), (GridCellId{3, 1}));
  g.OnRButtonDown(0, X(1), Y(0));
  EXPECT_EQ(win.menuShown, 1);
  EXPECT_EQ(g.GetRightClickCell(), (GridCellId{3, 1}));
}

TEST_F(GridInputTest, WheelNotchesAndTheirPartsAddUp) {
  // A notch of -120 posts one line-down of 3. Eight steps of -15 add up to the same notch and give
  // the same 3 lines.
  g.OnMouseWheel(0, -120);
  ASSERT_EQ(win.posted.size(), 1u);
  EXPECT_EQ(win.posted[0].code, kLineDown);
  EXPECT_EQ(win.posted[0].count, 3);
  win.posted.clear();
  for (int i = 0; i < 8; ++i) g.OnMouseWheel(0, -15);
  int lines = 0;
  for (const auto& p : win.posted) lines += p.code == kLineDown ? p.count : 0;
  EXPECT_EQ(lines, 3);
  win.posted.clear();
  // With -1 lines, a notch becomes one page-down. Six rows of 24 make 144 against 96 under the
  // 24-high heading, so the page stops at the maximum, 48.
  g.SetWheelScrollLines(-1);
  g.OnMouseWheel(0, -120);
  ASSERT_EQ(win.posted.size(), 1u);
  EXPECT_EQ(win.posted[0].code, kPageDown);
  EXPECT_EQ(win.posted[0].count, 1);
  win.RunPosted(g);
  EXPECT_EQ(win.bars[1].pos, 48);
}

}  // namespace
