/*
 * Exercises GridCore's table bookkeeping against a StubGridWindow with no display: how row and
 * column counts grow and shrink, how inserts and deletes clear focus and selection, the text, font
 * and state setters, the selected-cell map, modified marks, FindNextCell and SetCell. Each test
 * starts from a fresh fixture whose grid has no rows or columns, so every case builds its own
 * table first.
 */
#include <gtest/gtest.h>

#include "presets/grid/core/GridCore.h"
#include "presets/grid/core/StubGridWindow.h"

namespace {

// win is declared before g, so it exists when GridCore takes its address and, since members are
// destroyed in reverse order, it outlives the grid.
struct GridTableTest : ::testing::Test {
  StubGridWindow win;
  GridCore g{&win};
};

// The format is set only on row 0. Growing the table from 1 row to 7 must copy that format into
// every new cell, while GetCell stays null just past either edge.
TEST_F(GridTableTest, NewRowsTakeTheFormatOfTheRowAbove) {
  g.SetColumnCount(2);
  g.SetRowCount(1);
  g.SetItemFormat(0, 0, 0x8025);
  g.SetItemFormat(0, 1, 0x8025);
  ASSERT_TRUE(g.SetRowCount(7));
  int cells = 0;
  for (int r = 0; r < 7; ++r)
    for (int c = 0; c < 2; ++c) {
      ASSERT_NE(g.GetCell(r, c), nullptr);
      ++cells;
      EXPECT_EQ(g.GetItemFormat(r, c), 0x8025u) << r << "," << c;
    }
  // 14 is 7 rows times 2 columns, so a cell object exists for every position.
  EXPECT_EQ(cells, 14);
  // Indices equal to the counts (row 7, column 2) are already out of range.
  EXPECT_EQ(g.GetCell(7, 0), nullptr);
  EXPECT_EQ(g.GetCell(0, 2), nullptr);
}

// Focus on row 6 is dropped once row 6 is gone. A fixed count of 5 survives a shrink to 6 rows but
// is cut to 3 when only 3 rows remain. A negative count is refused and changes nothing.
TEST_F(GridTableTest, ShrinkingClearsAFocusBelowAndLowersTheFixedCount) {
  g.SetRowCount(7);
  g.SetColumnCount(2);
  g.SetFixedRowCount(5);
  g.SetFocusCell(6, 1);
  ASSERT_EQ(g.GetFocusCell(), (GridCellId{6, 1}));
  g.SetRowCount(6);
  EXPECT_EQ(g.GetFocusCell(), GridCellId{});
  EXPECT_EQ(g.GetFixedRowCount(), 5);
  g.SetRowCount(3);
  EXPECT_EQ(g.GetFixedRowCount(), 3);
  EXPECT_EQ(g.GetRowCount(), 3);
  EXPECT_FALSE(g.SetRowCount(-1));
  EXPECT_EQ(g.GetRowCount(), 3);
}

// Asking for more fixed rows than exist grows the table to that many rows rather than failing.
TEST_F(GridTableTest, FixedRowsBeyondTheTableGrowIt) {
  g.SetColumnCount(1);
  g.SetRowCount(1);
  ASSERT_TRUE(g.SetFixedRowCount(3));
  EXPECT_EQ(g.GetRowCount(), 3);
  EXPECT_EQ(g.GetFixedRowCount(), 3);
}

// With no rows, inserting at -1 creates row 0 as the heading, holding the given text and format,
// and returns the new column's index 0. Index 5, past the single column, is refused with -1.
TEST_F(GridTableTest, InsertColumnIntoAnEmptyGridMakesOneHeadedCell) {
  EXPECT_EQ(g.InsertColumn("H", 0x25, -1), 0);
  EXPECT_EQ(g.GetRowCount(), 1);
  EXPECT_EQ(g.GetColumnCount(), 1);
  EXPECT_EQ(g.GetItemText(0, 0), "H");
  EXPECT_EQ(g.GetItemFormat(0, 0), 0x25u);
  EXPECT_EQ(g.InsertColumn("X", 0, 5), -1);
}

TEST_F(GridTableTest, InsertingOrDeletingLeavesNoFocusAndNoSelection) {
  using Op = void (*)(GridCore&);
  // These are plain function pointers: the lambdas capture nothing, so they convert.
  const Op ops[] = {
      [](GridCore& t) { t.InsertRow("r", 2); },   [](GridCore& t) { t.InsertRow("r"); },
      [](GridCore& t) { t.InsertColumn("c", 0, 1); }, [](GridCore& t) { t.DeleteRow(4); },
      [](GridCore& t) { t.DeleteColumn(0); },
  };
  for (Op op : ops) {
    // DeleteAllItems undoes whatever the previous operation left before the grid is rebuilt.
    g.DeleteAllItems();
    g.SetRowCount(6);
    g.SetColumnCount(3);
    g.SetFocusCell(2, 2);
    g.SetSelectedRange(1, 1, 3, 2);
    ASSERT_GT(g.GetSelectedCount(), 0u);
    op(g);
    EXPECT_EQ(g.GetFocusCell(), GridCellId{});
    EXPECT_EQ(g.GetSelectedCount(), 0u);
    EXPECT_FALSE(g.IsValidRange(g.GetSelectedRange()));
  }
}

TEST_F(GridTableTest, TextSettersAndTheItemRecord) {
  g.SetRowCount(2);
  g.SetColumnCount(2);
  g.SetItemText(1, 1, "abc");
  EXPECT_EQ(g.GetItemText(1, 1), "abc");
  // SetItemText fills the second text as well as the first.
  EXPECT_EQ(g.GetItemSecondText(1, 1), "abc");
  GridItem item;
  item.row = 1;
  item.col = 1;
  item.mask = gridmask::kText;
  item.text = "new";
  ASSERT_TRUE(g.SetItem(&item));
  EXPECT_EQ(g.GetItemText(1, 1), "new");
  // SetItem with only the text mask changes the first text and leaves the second as it was.
  EXPECT_EQ(g.GetItemSecondText(1, 1), "abc");
  item.row = 5;
  EXPECT_FALSE(g.SetItem(&item));
  EXPECT_FALSE(g.SetItem(nullptr));
  // Out-of-range getters answer with defaults: an empty text and image -1.
  EXPECT_EQ(g.GetItemText(9, 9), "");
  EXPECT_EQ(g.GetItemImage(9, 9), -1);
  g.OnSetFont({"Arial", 16, 400, false});
  // The font of a cell outside the table falls back to the grid's font.
  EXPECT_EQ(g.GetItemFont(9, 9), g.GetLogFont());
}

// Cells with equal fonts share one copy: a font given to one cell, by either
// setter, must not reach the others, nor a later change of the grid's font
// reach a cell that was given its own.
TEST_F(GridTableTest, ACellsFontIsItsOwn) {
  g.SetRowCount(3);
  g.SetColumnCount(3);
  const GridLogFont grid{"Arial", 16, 400, false};
  const GridLogFont bold{"Arial", 16, 700, false};
  g.OnSetFont(grid);
  ASSERT_TRUE(g.SetItemFont(1, 1, bold));
  GridItem item;
  item.row = 2;
  item.col = 2;
  item.mask = gridmask::kFont;
  item.font = {"Courier", 12, 400, true};
  ASSERT_TRUE(g.SetItem(&item));
  EXPECT_EQ(g.GetItemFont(1, 1), bold);
  EXPECT_EQ(g.GetItemFont(1, 2), grid);
  EXPECT_EQ(g.GetItemFont(2, 2), item.font);
  item.font = {};
  // Clearing item.font first proves that GetItem reads the face back from the cell.
  ASSERT_TRUE(g.GetItem(&item));
  EXPECT_EQ(item.font.face, "Courier");
  // The new row takes the grid's font, and the bold cell keeps its own font.
  g.SetRowCount(4);
  EXPECT_EQ(g.GetItemFont(3, 0), grid);
  EXPECT_EQ(g.GetItemFont(1, 1), bold);
}

// SetItem with the state mask writes the selected bit but leaves the selected map untouched, so
// the count stays 0. SetItemState writes the bit and also adds the cell to the map or removes it,
// and GetSelectedRange is built from that map.
TEST_F(GridTableTest, OnlyTheStateSetterKeepsTheSelectedMap) {
  g.SetRowCount(3);
  g.SetColumnCount(3);
  GridItem item;
  item.row = 1;
  item.col = 1;
  item.mask = gridmask::kState;
  item.state = gridstate::kSelected;
  g.SetItem(&item);
  EXPECT_EQ(g.GetItemState(1, 1), gridstate::kSelected);
  EXPECT_EQ(g.GetSelectedCount(), 0u);
  g.SetItemState(2, 2, gridstate::kSelected);
  EXPECT_EQ(g.GetSelectedCount(), 1u);
  EXPECT_EQ(g.GetSelectedRange(), (GridCellRange{2, 2, 2, 2}));
  g.SetItemState(2, 2, 0);
  EXPECT_EQ(g.GetSelectedCount(), 0u);
}

// Marking (3, 1) sets that cell's state bit and the grid's flag. Calling with (-1, -1) and false
// clears both. Marking (0, 2) raises the grid's flag but puts no mark in that cell's state.
TEST_F(GridTableTest, ModifiedMarks) {
  g.SetRowCount(5);
  g.SetColumnCount(3);
  g.SetModified(true, 3, 1);
  EXPECT_TRUE(g.GetItemState(3, 1) & gridstate::kModified);
  EXPECT_TRUE(g.GetModified());
  EXPECT_TRUE(g.GetModified(3, 1));
  g.SetModified(false, -1, -1);
  EXPECT_FALSE(g.GetModified());
  EXPECT_FALSE(g.GetItemState(3, 1) & gridstate::kModified);
  g.SetModified(true, 0, 2);
  EXPECT_TRUE(g.GetModified());
  EXPECT_FALSE(g.GetItemState(0, 2) & gridstate::kModified);
}

TEST_F(GridTableTest, FindNextCellInEachDirection) {
  g.SetRowCount(6);
  g.SetColumnCount(6);
  g.SetFixedRowCount(1);
  g.SetFixedColumnCount(1);
  const uint32_t sel = gridstate::kSelected;
  // Nothing is selected yet, so the search down from (1, 0) finds nothing. Once (4, 0) is selected
  // it is found, even though it lies in the fixed column.
  EXPECT_EQ(g.FindNextCell({1, 0}, 0x202), GridCellId{});
  g.SetItemState(4, 0, sel);
  EXPECT_EQ(g.FindNextCell({1, 0}, 0x202), (GridCellId{4, 0}));
  g.SetItemState(2, 3, sel);
  g.SetItemState(3, 5, sel);
  struct Case {
    GridCellId start;
    unsigned flags;
    GridCellId want;
  };
  const Case cases[] = {
      {{5, 3}, 0x102, {2, 3}},   // up
      {{1, 3}, 0x202, {2, 3}},   // down
      {{3, 5}, 0x402, {}},       // left: nothing before it in row 3
      {{3, 1}, 0x802, {3, 5}},   // right
      {{2, 3}, 0xE02, {3, 5}},   // onwards in row order
      {{1, 4}, 0xA02, {3, 5}},   // the block below and right
      {{1, 1}, 0x002, {}},       // no direction
      {{1, 1}, 0x208, {}},       // nothing read-only
  };
  // std::hex makes a failing case report its flags in the same form the table writes them.
  for (const Case& c : cases)
    EXPECT_EQ(g.FindNextCell(c.start, c.flags), c.want) << std::hex << c.flags;
}

// Rows 0 and 65536 differ by exactly 2^16. They must count as two selected cells spanning the
// whole range, and deselecting the far one shrinks the range back to (0, 0).
TEST_F(GridTableTest, RowsFarApartStayApartInTheSelection) {
  g.SetColumnCount(1);
  g.SetRowCount(65537);
  g.SetItemState(0, 0, gridstate::kSelected);
  g.SetItemState(65536, 0, gridstate::kSelected);
  EXPECT_EQ(g.GetSelectedCount(), 2u);
  EXPECT_EQ(g.GetSelectedRange(), (GridCellRange{0, 0, 65536, 0}));
  g.SetItemState(65536, 0, 0);
  EXPECT_EQ(g.GetSelectedRange(), (GridCellRange{0, 0, 0, 0}));
}

// Besides the counts, the fixed-row count, the selected map and the focus all return to empty, and
// no cell object remains.
TEST_F(GridTableTest, DeleteAllItemsEmptiesEverything) {
  g.SetRowCount(4);
  g.SetColumnCount(4);
  g.SetFixedRowCount(1);
  g.SetFocusCell(2, 2);
  g.SetItemState(3, 3, gridstate::kSelected);
  ASSERT_TRUE(g.DeleteAllItems());
  EXPECT_EQ(g.GetRowCount(), 0);
  EXPECT_EQ(g.GetColumnCount(), 0);
  EXPECT_EQ(g.GetFixedRowCount(), 0);
  EXPECT_EQ(g.GetSelectedCount(), 0u);
  EXPECT_EQ(g.GetFocusCell(), GridCellId{});
  EXPECT_EQ(g.GetCell(0, 0), nullptr);
}

// SetCell takes the unique_ptr by reference and exchanges it with the grid's cell. The grid gets
// the cell holding "x", and other receives the old cell holding "b", so nothing is destroyed. Row
// 2 lies outside the two-row table and is refused.
TEST_F(GridTableTest, SetCellSwapsWithoutDeleting) {
  g.SetRowCount(2);
  g.SetColumnCount(1);
  g.SetItemText(1, 0, "b");
  auto other = std::make_unique<GridCell>();
  other->text = "x";
  ASSERT_TRUE(g.SetCell(1, 0, other));
  EXPECT_EQ(g.GetItemText(1, 0), "x");
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other->text, "b");
  EXPECT_FALSE(g.SetCell(2, 0, other));
}

}  // namespace
