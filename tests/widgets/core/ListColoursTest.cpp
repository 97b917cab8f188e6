/*
 * Tests three colour stores. ListColourRecords keeps one colour per column and one per (row,
 * column) cell, and a later set replaces the earlier one. CellMap<int> moves stored values when
 * rows are deleted or inserted. CellColourTable lets the last entry for a cell win and leaves the
 * caller's text and background untouched when no entry matches.
 */
#include <gtest/gtest.h>

#include "controls/widgets/core/CellColourTable.h"
#include "controls/widgets/core/CellMap.h"
#include "controls/widgets/core/ListColourRecords.h"

namespace {

TEST(ListColourRecords, EveryColumnAndCellHoldsItsOwnColour) {
  ListColourRecords r;
  r.SetColumn(1, 10);
  r.SetColumn(1, 20);
  EXPECT_EQ(r.FindColumn(1), 20u) << "a later colour replaces the column's";
  EXPECT_EQ(r.ColumnCount(), 1u);
  EXPECT_FALSE(r.FindColumn(0));
  r.SetCell(3, 2, 30);
  r.SetCell(3, 4, 40);
  r.SetCell(3, 4, 45);
  EXPECT_EQ(r.FindCell(3, 2), 30u) << "a second cell keeps the first";
  EXPECT_EQ(r.FindCell(3, 4), 45u);
  EXPECT_EQ(r.CellCount(), 2u);
  r.ClearCell(3, 4);
  r.ClearCell(0, 0);  // no colour of its own: nothing
  EXPECT_FALSE(r.FindCell(3, 4));
  EXPECT_EQ(r.FindCell(3, 2), 30u);
  EXPECT_EQ(r.CellCount(), 1u);
  r.ClearCells();
  EXPECT_EQ(r.CellCount(), 0u);
  EXPECT_EQ(r.FindColumn(1), 20u);
}

// Rows come and go with their values; every other row keeps its own.
TEST(CellMap, RowsDeletedAndInsertedMoveTheValuesBelow) {
  CellMap<int> m;
  for (int row = 0; row < 4; ++row) m.Set(row, 1, 10 * row);
  // Deleting row 1 drops its value 10 and moves rows 2 and 3 up one, so 20 and 30 now sit at rows
  // 1 and 2 and row 3 is empty.
  m.RowDeleted(1);
  EXPECT_EQ(m.Find(0, 1), 0);
  EXPECT_EQ(m.Find(1, 1), 20) << "the former row 2";
  EXPECT_EQ(m.Find(2, 1), 30);
  EXPECT_FALSE(m.Find(3, 1));
  // Inserting at row 1 pushes rows 1 and 2 down to 2 and 3 and leaves row 1 empty; the three
  // values 0, 20 and 30 all remain.
  m.RowInserted(1);
  EXPECT_EQ(m.Find(0, 1), 0);
  EXPECT_FALSE(m.Find(1, 1)) << "a new row has no colour";
  EXPECT_EQ(m.Find(2, 1), 20);
  EXPECT_EQ(m.Find(3, 1), 30);
  EXPECT_EQ(m.Size(), 3u);
  EXPECT_TRUE(m.Erase(3, 1));
  EXPECT_FALSE(m.Erase(3, 1));
}

TEST(CellColourTable, LastEntryWinsAndDeletedRowsTakeTheirColoursAlong) {
  CellColourTable t;
  t.Add(2, 0, 1, 2);
  t.Add(2, 0, 3, 4);
  t.Add(3, 0, 5, 6);
  t.Add(4, 1, 7, 8);
  CellColourTable::Colour text = 100, back = 200;
  t.Lookup(2, 0, text, back);
  EXPECT_EQ(text, 3u);
  EXPECT_EQ(back, 4u);
  // Row 2's colours go with it, and rows 3 and 4 become rows 2 and 3.
  t.RowDeleted(2);
  EXPECT_EQ(t.Size(), 2u);
  text = 100, back = 200;
  t.Lookup(2, 0, text, back);  // the former row 3
  EXPECT_EQ(text, 5u);
  EXPECT_EQ(back, 6u);
  t.Lookup(3, 1, text, back);  // the former row 4
  EXPECT_EQ(back, 8u);
  text = 100, back = 200;
  t.Lookup(4, 1, text, back);
  EXPECT_EQ(text, 100u) << "no entry: the defaults stay";
  EXPECT_EQ(back, 200u);
}

}  // namespace
