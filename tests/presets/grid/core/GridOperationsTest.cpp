// Operations the program itself does not reach, kept working for the grid's
// other users: header clicks, divider tests, sizing to contents, redraws,
// the auto-scroll step and the plain cell accessors.
#include <gtest/gtest.h>

#include "presets/grid/core/GridCore.h"
#include "presets/grid/core/StubGridWindow.h"

namespace {

using namespace gridscroll;

struct GridOperationsTest : ::testing::Test {
  StubGridWindow win;
  GridCore g{&win};
  void SetUp() override {
    win.client = {300, 200};
    g.SetRowCount(20);
    g.SetColumnCount(8);
    g.SetFixedRowCount(1);
    g.SetFixedColumnCount(1);
    for (int r = 0; r < 20; ++r) g.SetRowHeight(r, 20);
    for (int c = 0; c < 8; ++c) g.SetColumnWidth(c, 50);
    g.UpdateScrollRanges();
  }
};

TEST_F(GridOperationsTest, HeadingClicksSelectColumnsOrEverything) {
  g.OnLButtonDown(0, 5, 30);  // fixed column of row 1: focus (1, 1)
  g.OnLButtonUp(0, 5, 30);
  // A press in a second heading row: that row's header click.
  g.SetFixedRowCount(2);
  g.OnLButtonDown(0, 125, 30);
  EXPECT_EQ(g.GetMouseMode(), gridmouse::kSelectColumns);
  EXPECT_EQ(g.GetSelectedRange(), (GridCellRange{2, 2, 19, 2}));
  g.OnLButtonUp(0, 125, 30);
  g.OnHeaderRowClick({1, 0});
  EXPECT_EQ(g.GetSelectedRange(), (GridCellRange{2, 1, 19, 7}));
  g.OnHeaderColumnClick({5, 0});
  EXPECT_EQ(g.GetMouseMode(), gridmouse::kSelectRows);
  // List mode sorts instead, flipping on a second click of the same column.
  g.SetListMode(true);
  g.OnHeaderRowClick({1, 3});
  EXPECT_EQ(g.GetSortColumn(), 3);
  EXPECT_TRUE(g.GetSortAscending());
  g.OnHeaderRowClick({1, 3});
  EXPECT_FALSE(g.GetSortAscending());
}

TEST_F(GridOperationsTest, DividerTests) {
  struct Case {
    int x, y;
    bool row, col;
  };
  const Case cases[] = {
      {10, 21, true, false},   // just below row 1's top, in the fixed column
      {10, 30, false, false},  // middle of a cell
      {10, 38, true, false},   // near row 1's bottom
      {10, 1, false, false},   // top of row 0: no border above it
      {51, 10, false, true},   // just right of column 1's left, in the heading
      {75, 10, false, false},
      {75, 30, false, false},  // scrolling cells grab nothing
  };
  for (const Case& c : cases) {
    EXPECT_EQ(g.IsOverRowDivider(c.x, c.y), c.row) << c.x << "," << c.y;
    EXPECT_EQ(g.IsOverColumnDivider(c.x, c.y), c.col) << c.x << "," << c.y;
  }
}

TEST_F(GridOperationsTest, SizingToContents) {
  g.OnSetFont({"Arial", 16, 400, false});  // stub: 7 per character, bold 8, margin 4
  const GridSize plain = g.MeasureText("Heading", false), bold = g.MeasureText("Heading", true);
  EXPECT_GT(bold.cx, plain.cx);
  EXPECT_EQ(plain, (GridSize{7 * 7 + 8, 16 + 8}));
  g.SetItemText(3, 2, "a long text");
  ASSERT_TRUE(g.AutoSizeColumn(2));
  EXPECT_EQ(g.GetColumnWidth(2), 11 * 7 + 16);
  ASSERT_TRUE(g.AutoSizeRow(3));
  EXPECT_EQ(g.GetRowHeight(3), 16 + 8);
  EXPECT_FALSE(g.AutoSizeColumn(8));
  g.AutoSize();
  EXPECT_EQ(g.GetColumnWidth(2), 11 * 7 + 16);
  EXPECT_EQ(g.GetColumnWidth(3), 16);  // empty cells: the margins
  // Shrinking to the client: the remainder comes off the first columns.
  for (int c = 0; c < 8; ++c) g.SetColumnWidth(c, 20);
  win.client = {100, 100};
  g.StretchColumnsToClient();
  const int want[8] = {12, 12, 12, 12, 13, 13, 13, 13};
  for (int c = 0; c < 8; ++c) EXPECT_EQ(g.GetColumnWidth(c), want[c]) << c;
}

TEST_F(GridOperationsTest, RedrawsInvalidateOnlyWhatIsOnScreen) {
  win.invalidated.clear();
  EXPECT_TRUE(g.RedrawCell(1, 1));
  ASSERT_EQ(win.invalidated.size(), 1u);
  EXPECT_EQ(win.invalidated[0], (GridRect{50, 20, 101, 41}));
  EXPECT_FALSE(g.RedrawCell(19, 1));  // below the client area
  EXPECT_FALSE(g.RedrawRow(15));
  EXPECT_TRUE(g.InvalidateRange({1, 1, 2, 2}));
  EXPECT_EQ(win.invalidated.back(), (GridRect{50, 20, 151, 61}));
  EXPECT_FALSE(g.InvalidateRange({5, 4, -1, -1}));
  g.SetRedraw(false);
  EXPECT_FALSE(g.RedrawCell(1, 1));
  EXPECT_FALSE(g.InvalidateCell(1, 1));
  win.invalidateAll = 0;
  g.SetRedraw(true, true);
  EXPECT_EQ(win.invalidateAll, 1);
}

TEST_F(GridOperationsTest, AutoScrollStepsTowardsThePointer) {
  g.SetFocusCell(3, 3);
  g.OnTimer(99);  // not the auto-scroll timer
  EXPECT_EQ(g.GetFocusCell(), (GridCellId{3, 3}));
  win.hasCursor = true;
  win.cursor = {100, 250};  // below the client area
  g.OnTimer(0x201);
  EXPECT_EQ(g.GetFocusCell(), (GridCellId{4, 3}));
  win.cursor = {400, 100};  // right of it
  g.OnTimer(0x201);
  EXPECT_EQ(g.GetFocusCell(), (GridCellId{4, 4}));
  // Losing the capture stops a running timer.
  g.SetAutoScrollTimer(7);
  g.OnCaptureChanged(true);
  EXPECT_EQ(win.killed, std::vector<int>{7});
  EXPECT_EQ(g.GetAutoScrollTimer(), 0);
}

TEST_F(GridOperationsTest, PlainAccessorsAndTheirAnswersOutsideTheTable) {
  EXPECT_TRUE(g.SetItemData(2, 2, 42));
  EXPECT_EQ(g.GetItemData(2, 2), 42);
  EXPECT_TRUE(g.SetItemImage(2, 2, 3));
  EXPECT_EQ(g.GetItemImage(2, 2), 3);
  EXPECT_TRUE(g.SetItemBkColor(2, 2, 0x112233));
  EXPECT_EQ(g.GetItemBkColor(2, 2), 0x112233u);
  EXPECT_TRUE(g.SetItemTextColor(2, 2, 0x445566));
  EXPECT_EQ(g.GetItemTextColor(2, 2), 0x445566u);
  EXPECT_TRUE(g.SetItemSecondText(2, 2, "two"));
  EXPECT_EQ(g.GetItemSecondText(2, 2), "two");
  EXPECT_FALSE(g.SetItemData(20, 0, 1));
  EXPECT_EQ(g.GetItemData(20, 0), 0);
  EXPECT_FALSE(g.SetItemBkColor(0, 8, 1));
  EXPECT_EQ(g.GetItemTextColor(-1, 0), 0u);
  EXPECT_EQ(g.GetItemState(-1, 0), 0u);
  EXPECT_TRUE(g.IsCellFixed(0, 5));
  EXPECT_TRUE(g.IsCellFixed(5, 0));
  EXPECT_FALSE(g.IsCellFixed(5, 5));
  g.SetItemState(4, 4, gridstate::kReadOnly);
  EXPECT_FALSE(g.IsCellEditable(4, 4));
  EXPECT_TRUE(g.IsCellEditable(4, 5));
  g.SetEditable(false);
  EXPECT_FALSE(g.IsCellEditable(4, 5));
  ASSERT_TRUE(g.DeleteScrollingRows());
  EXPECT_EQ(g.GetRowCount(), 1);
}

TEST_F(GridOperationsTest, EditableFocusIsMarkedAndDoubleClickEditsOnRelease) {
  g.SetFocusCell(2, 2);
  EXPECT_EQ(g.GetItemState(2, 2), gridstate::kFocused);
  EXPECT_EQ(win.Codes(), std::vector<int>{gridnotify::kItemChanged});
  // Setting the same cell again tells the owner nothing new.
  g.SetFocusCell(2, 2);
  EXPECT_EQ(win.Codes().size(), 1u);
  g.OnLButtonDblClk(0, 175, 50);
  EXPECT_EQ(g.GetMouseMode(), gridmouse::kEditOnRelease);
  EXPECT_EQ(g.GetFocusCell(), (GridCellId{2, 3}));
  g.OnLButtonUp(0, 175, 50);
  EXPECT_EQ(g.GetMouseMode(), gridmouse::kIdle);
}

}  // namespace
