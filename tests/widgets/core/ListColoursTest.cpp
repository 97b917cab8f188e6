#include <gtest/gtest.h>

#include "controls/widgets/core/CellColourTable.h"
#include "controls/widgets/core/ListColourRecords.h"

namespace {

TEST(ListColourRecords, FirstColumnRecordWinsAndCellsHoldOneAtATime) {
  ListColourRecords r;
  r.AddColumn(1, 10);
  r.AddColumn(1, 20);
  EXPECT_EQ(r.FindColumn(1), 10u);
  EXPECT_FALSE(r.FindColumn(0));
  r.SetCell(3, 2, 30);
  r.SetCell(3, 4, 40);
  EXPECT_FALSE(r.FindCell(3, 2)) << "a second cell forgets the first";
  EXPECT_EQ(r.FindCell(3, 4), 40u);
  // A row colour is one cell record per column; the first match wins.
  for (int c = 0; c < 3; ++c) r.AddCell(c, 5, 50);
  r.AddCell(1, 5, 60);
  EXPECT_EQ(r.FindCell(1, 5), 50u);
  EXPECT_EQ(r.CellCount(), 5u);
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
