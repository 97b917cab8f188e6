/*
 * Checks GridCore's geometry and scrolling against StubGridWindow. The fixture builds tables of
 * equal-sized cells. Tests then read back inclusive cell rectangles, hit-test points, and check
 * the scroll ranges and positions the stub records in win.bars, where index 0 is the horizontal
 * bar and 1 the vertical one. Size or client changes reach the bars only through
 * UpdateScrollRanges, which Table calls last. GridScrollTest reuses the fixture with columns of
 * growing width to drive OnHScroll and OnVScroll.
 */
#include <gtest/gtest.h>

#include "presets/grid/core/GridCore.h"
#include "presets/grid/core/StubGridWindow.h"

namespace {

using namespace gridscroll;

struct GridGeometryTest : ::testing::Test {
  StubGridWindow win;
  GridCore g{&win};
  // rows × cols of size h × w with one fixed row and column.
  void Table(int rows, int cols, int h, int w, int fixedRows = 1, int fixedCols = 1) {
    g.SetRowCount(rows);
    g.SetColumnCount(cols);
    g.SetFixedRowCount(fixedRows);
    g.SetFixedColumnCount(fixedCols);
    for (int r = 0; r < rows; ++r) g.SetRowHeight(r, h);
    for (int c = 0; c < cols; ++c) g.SetColumnWidth(c, w);
    g.UpdateScrollRanges();
  }
};

TEST_F(GridGeometryTest, FontSetsMarginAndDefaultSizes) {
  // Before any font is set there is no font, the default row is 10 and the default column 30. A
  // font of size 16 gives margin 4 and defaults of 24 and 92.
  EXPECT_EQ(g.OnGetFont(), nullptr);
  EXPECT_EQ(g.GetDefaultRowHeight(), 10);
  EXPECT_EQ(g.GetDefaultColumnWidth(), 30);
  g.SetRowCount(2);
  g.SetColumnCount(1);
  g.OnSetFont({"Arial", 16, 400, false});
  ASSERT_NE(g.OnGetFont(), nullptr);
  EXPECT_EQ(g.GetMargin(), 4);
  EXPECT_EQ(g.GetDefaultRowHeight(), 24);
  EXPECT_EQ(g.GetDefaultColumnWidth(), 92);
  // Rows that exist keep their sizes; cells take the font.
  EXPECT_EQ(g.GetRowHeight(0), 10);
  EXPECT_EQ(g.GetItemFont(1, 0).face, "Arial");
  g.SetRowCount(3);
  // The row added after the font takes the new default height of 24.
  EXPECT_EQ(g.GetRowHeight(2), 24);
}

TEST_F(GridGeometryTest, CellRectanglesAreInclusive) {
  Table(3, 3, 20, 30, 0, 0);
  GridRect rc;
  // Rectangles include both edges: a 30 × 20 cell at the origin spans 0..29 and 0..19, and cell
  // (2,1) starts at x 30, y 40.
  ASSERT_TRUE(g.GetCellRect(0, 0, rc));
  EXPECT_EQ(rc, (GridRect{0, 0, 29, 19}));
  ASSERT_TRUE(g.GetCellRect(2, 1, rc));
  EXPECT_EQ(rc, (GridRect{30, 40, 59, 59}));
  ASSERT_TRUE(g.GetRangeRect({1, 1, 2, 2}, rc));
  EXPECT_EQ(rc, (GridRect{30, 20, 89, 59}));
  // Row 3 is past the last of three, so there is no rectangle and the height is -1.
  EXPECT_FALSE(g.GetCellRect(3, 0, rc));
  EXPECT_EQ(g.GetRowHeight(3), -1);
  EXPECT_FALSE(g.SetColumnWidth(0, -1));
}

TEST_F(GridGeometryTest, ScrollRangeInBarTerms) {
  win.client = {400, 100};
  Table(10, 2, 20, 50);
  // Ten rows of 20 are 200 high in a client of 100, so the max is 100. The page is 80 because the
  // 20-high heading does not scroll. Two 50-wide columns fit in 400, so the horizontal max is 0.
  EXPECT_EQ(win.bars[1].max, 100);
  EXPECT_EQ(win.bars[1].page, 80);
  EXPECT_EQ(win.bars[0].max, 0);
  // Scrolled to the end, a scrolled-out cell has no place.
  win.bars[1].pos = 100;
  int x, y;
  EXPECT_FALSE(g.GetCellTopLeft(3, 1, x, y));
  EXPECT_TRUE(g.GetCellTopLeft(0, 0, x, y));
  EXPECT_FALSE(g.GetCellTopLeft(3, 0, x, y));
  // Cells that fit: no range; an emptied grid keeps none either.
  win.client = {400, 300};
  g.UpdateScrollRanges();
  EXPECT_EQ(win.bars[1].max, 0);
  win.client = {400, 100};
  g.UpdateScrollRanges();
  ASSERT_EQ(win.bars[1].max, 100);
  g.DeleteAllItems();
  EXPECT_EQ(win.bars[1].max, 0);
  EXPECT_EQ(win.bars[0].max, 0);
}

TEST_F(GridGeometryTest, RangeComesFromTheVirtualSizeWhenNoCellFitsWholly) {
  win.client = {400, 50};
  Table(5, 2, 40, 50);
  // The heading takes 40 of the 50, leaving 10 where no 40-high row fits. The max is the four
  // scrolling rows' 160 less those 10.
  EXPECT_EQ(win.bars[1].max, 160 - 10);
}

TEST_F(GridGeometryTest, EnsureVisibleStepsLineByLine) {
  win.client = {400, 100};  // heading 20 + four rows of 20
  Table(20, 2, 20, 50);
  ASSERT_EQ(g.GetVisibleScrollingRange().maxRow, 4);
  g.EnsureVisible(7, 1);
  // Rows 1 to 4 are in view. Showing row 7 takes three line-downs of 20, giving position 60 and
  // top row 4.
  EXPECT_EQ(win.bars[1].pos, 60);  // three line-downs
  EXPECT_EQ(g.GetTopLeftScrollingCell().row, 4);
  // With the last row cut, one more.
  win.client = {400, 110};
  win.bars[1].pos = 0;
  g.UpdateScrollRanges();
  ASSERT_EQ(g.GetVisibleScrollingRange().maxRow, 5);
  g.EnsureVisible(8, 1);
  EXPECT_EQ(win.bars[1].pos, 80);
  EXPECT_TRUE(g.IsCellVisible(8, 1));
}

TEST_F(GridGeometryTest, StretchSpreadsTheRemainderAndNeverGoesNegative) {
  win.client = {100, 100};
  Table(1, 3, 20, 10, 0, 0);
  // 70 spare pixels over three columns is 23 each with 1 left over, which goes to the first
  // column: 34, 33, 33.
  g.StretchColumnsToClient();
  EXPECT_EQ(g.GetColumnWidth(0), 34);
  EXPECT_EQ(g.GetColumnWidth(1), 33);
  EXPECT_EQ(g.GetColumnWidth(2), 33);
  win.client = {10, 100};
  Table(1, 3, 20, 100, 0, 0);
  g.SetColumnWidth(2, 5);
  // Columns far wider than a 10-wide client are shrunk, but no width falls below 0.
  g.StretchColumnsToClient();
  EXPECT_GE(g.GetColumnWidth(2), 0);
}

TEST_F(GridGeometryTest, CellFromPoint) {
  win.client = {400, 300};
  Table(4, 3, 20, 30);
  struct Case {
    int x, y;
    bool fixed;
    GridCellId want;
  };
  // With 30-wide columns and 20-high rows, the cells end at x 89, y 79. A fixed cell is found only
  // when fixed is true. A point past an edge, or negative, gives -1 on that axis; for example, x
  // 95 is past column 2.
  const Case cases[] = {
      {5, 5, true, {0, 0}},     {5, 5, false, {-1, -1}},   {35, 25, false, {1, 1}},
      {35, 5, false, {-1, 1}},  {5, 25, false, {1, -1}},   {95, 25, true, {1, -1}},
      {35, 85, true, {-1, 1}},  {-1, 25, true, {1, -1}},   {89, 79, true, {3, 2}},
  };
  for (const Case& c : cases) EXPECT_EQ(g.GetCellFromPoint(c.x, c.y, c.fixed), c.want) << c.x << "," << c.y;
}

TEST_F(GridGeometryTest, ACutLastRowIsVisibleButNotUnobstructed) {
  win.client = {400, 90};
  Table(10, 2, 20, 50);
  // The 70 pixels under the heading hold rows 1 to 3 and 10 pixels of row 4, so row 4 counts as
  // visible but not unobstructed.
  EXPECT_EQ(g.GetVisibleScrollingRange().maxRow, 4);
  EXPECT_EQ(g.GetUnobstructedScrollingRange().maxRow, 3);
  EXPECT_TRUE(g.IsCellVisible(4, 1));
  EXPECT_FALSE(g.IsCellVisible(5, 1));
  GridRect rect;
  g.GetVisibleScrollingRange(&rect);
  // The rectangle spans the two 50-wide columns and the full 90-high client.
  EXPECT_EQ(rect, (GridRect{0, 0, 100, 90}));
}

TEST_F(GridGeometryTest, RangeValidity) {
  Table(5, 4, 20, 30);
  // A range is valid only when its minimum is not above its maximum and both ends lie inside 5 ×
  // 4; row 5 is past the end.
  EXPECT_FALSE(g.IsValidRange({5, 4, -1, -1}));
  EXPECT_TRUE(g.IsValidRange({0, 0, 4, 3}));
  EXPECT_FALSE(g.IsValidRange({0, 0, 5, 3}));
  EXPECT_FALSE(g.IsValidRange({2, 0, 1, 3}));
  EXPECT_EQ(g.GetCellRange(), (GridCellRange{0, 0, 4, 3}));
}

// 100 × 20, one fixed column, then widths 30, 40, 50, ...
struct GridScrollTest : GridGeometryTest {
  void SetUp() override {
    win.client = {300, 200};
    Table(100, 20, 20, 30, 1, 1);
    // Column c is 20 + 10c wide: 30, 40, 50 and so on.
    for (int c = 1; c < 20; ++c) g.SetColumnWidth(c, 20 + 10 * c);
    g.UpdateScrollRanges();
  }
};

TEST_F(GridScrollTest, LineRightMovesByTheTopLeftColumn) {
  int seen[4];
  for (int& s : seen) {
    s = win.bars[0].pos;
    g.OnHScroll(kLineDown);
  }
  // Each line-right adds the width of the current top-left column: 30, then 40, then 50.
  EXPECT_EQ(seen[0], 0);
  EXPECT_EQ(seen[1], 30);
  EXPECT_EQ(seen[2], 70);
  EXPECT_EQ(seen[3], 120);
  EXPECT_TRUE(win.focus);  // a scroll takes the focus
}

TEST_F(GridScrollTest, NothingAtTheMaximum) {
  g.OnHScroll(kBottom);
  const int max = win.bars[0].max;
  ASSERT_EQ(win.bars[0].pos, max);
  win.invalidated.clear();
  g.OnHScroll(kLineDown);
  g.OnHScroll(kPageDown);
  EXPECT_EQ(win.bars[0].pos, max);
  EXPECT_TRUE(win.invalidated.empty());
}

TEST_F(GridScrollTest, LineLeftAtTheFirstScrollingColumnDoesNothing) {
  g.SetColumnCount(2);
  g.SetColumnWidth(1, 1000);
  g.UpdateScrollRanges();
  // Column 1 is 1000 wide, so position 100 is still inside it. Line-left at the first scrolling
  // column keeps 100 instead of going back to 0.
  win.bars[0].pos = win.bars[0].track = 100;
  ASSERT_EQ(g.GetTopLeftScrollingCell().col, 1);
  g.OnHScroll(kLineUp);
  EXPECT_EQ(win.bars[0].pos, 100);
}

TEST_F(GridScrollTest, PageDownByTheClientLessTheHeadings) {
  g.OnVScroll(kPageDown);
  // A page is the 200-high client less the 20-high heading.
  EXPECT_EQ(win.bars[1].pos, 200 - 20);
  g.OnVScroll(kPageUp);
  EXPECT_EQ(win.bars[1].pos, 0);
}

TEST_F(GridScrollTest, ThumbRepaintsOnlyWhenTheTopLeftCellChanges) {
  win.bars[0].track = 10;
  g.OnHScroll(kThumbTrack);
  // Thumb positions 10 and 20 both make column 2 the top-left, so the second track adds no
  // invalidation.
  EXPECT_EQ(g.GetTopLeftScrollingCell().col, 2);
  const size_t before = win.invalidated.size();
  win.bars[0].track = 20;
  g.OnHScroll(kThumbTrack);
  EXPECT_EQ(win.invalidated.size(), before);
}

}  // namespace
