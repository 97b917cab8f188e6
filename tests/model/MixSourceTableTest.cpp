/*
 * Tests MixSourceTable, which holds which mixer sources each auxiliary output may take. Init fills
 * the allowed row and the aux0, aux1 and aux2 matrices, where column 6 means off. The row getters
 * copy seven entries and return false for a row outside the table or a null output. Update checks
 * the current source against a row and mode. It returns 1 if that source is still allowed;
 * otherwise it sets current to 6 and returns 0.
 */
#include "model/MixSourceTable.h"

#include <gtest/gtest.h>

namespace {

TEST(MixSourceTableTest, InitFillsTheTables) {
  MixSourceTable t;
  t.Init();
  EXPECT_EQ(t.current, 6);
  const int row0[7] = {0, 1, 1, 1, 1, 1, 1};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(t.allowed[i], row0[i]);
  // Off is allowed everywhere; a source is never its own mixer source.
  for (int s = 0; s < 6; ++s) {
    EXPECT_EQ(t.aux0[s][6], 1);
    EXPECT_EQ(t.aux0[s][s], 0);
  }
  for (int s = 0; s < 5; ++s) EXPECT_EQ(t.aux1[s][s], 0);
  for (int s = 0; s < 4; ++s) EXPECT_EQ(t.aux2[s][s], 0);
  int row[7];
  // Row 3 from this getter is the aux1 row.
  ASSERT_TRUE(t.GetRowAux4Ch2Ch(3, row));
  const int aux1row3[7] = {1, 0, 0, 0, 1, 0, 1};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(row[i], aux1row3[i]);
  ASSERT_TRUE(t.GetRowAux2Ch(5, row));
  EXPECT_EQ(row[5], 0);
  ASSERT_TRUE(t.GetRowAux6Ch(2, row));
  EXPECT_EQ(row[1], 1);
  // Each getter has its own row count: row 6 is refused here, and row 5 and row 4 are refused
  // below.
  EXPECT_FALSE(t.GetRowAux2Ch(6, row));
  EXPECT_FALSE(t.GetRowAux4Ch2Ch(5, row));
  EXPECT_FALSE(t.GetRowAux6Ch(4, row));
  EXPECT_FALSE(t.GetRowAux6Ch(-1, row));
  EXPECT_FALSE(t.GetRowAux6Ch(0, nullptr));
}

TEST(MixSourceTableTest, Update) {
  MixSourceTable t;
  t.Init();
  t.current = 3;
  // Row 1 in mode 2 forbids source 3 but allows source 2, so 3 falls back to off while 2 stays.
  EXPECT_EQ(t.Update(1, 2), 0);
  EXPECT_EQ(t.current, 6);
  t.current = 2;
  EXPECT_EQ(t.Update(1, 2), 1);
  EXPECT_EQ(t.current, 2);
  // Rows and modes outside the tables keep the current row.
  EXPECT_EQ(t.Update(4, 2), 1);
  EXPECT_EQ(t.Update(1, 3), 1);
  EXPECT_EQ(t.Update(-1, 0), 1);
  // A current source outside 0..6 becomes off.
  t.current = 200;
  EXPECT_EQ(t.Update(0, 0), 0);
  EXPECT_EQ(t.current, 6);
  t.current = -1;
  EXPECT_EQ(t.Update(0, 0), 0);
  EXPECT_EQ(t.current, 6);
}

}  // namespace
