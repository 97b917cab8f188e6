/*
 * Checks the matrix's fixed tables without any widgets: where the twelve columns sit on the page,
 * the ids and places of each row's switch, edit, slider and spin, the faces chosen for current and
 * other columns, and how a level cell packs column and row into one value.
 */
#include "pages/input/matrix/core/MatrixTable.h"

#include <gtest/gtest.h>

#include <set>

using namespace matrixtable;

TEST(MatrixTableTest, ColumnsSitWhereThePageHasThem) {
  const int x[12] = {107, 205, 302, 400, 497, 595, 692, 790, 887, 985, 1082, 1179};
  // Each column spans x to x+92 and y 4 to 445, with right and bottom as end edges.
  for (int i = 0; i < kColumns; ++i) EXPECT_EQ(ColumnRect(i), (Rect{x[i], 4, x[i] + 92, 445})) << i;
  EXPECT_EQ(ColumnRect(11).right, 1271) << "inside the 1280-pixel page";
}

TEST(MatrixTableTest, EveryIdNamesOneRowAndRowsFitTheColumn) {
  std::set<int> ids;
  for (int r = 1; r <= kRows; ++r) {
    const RowIds& row = Row(r);
    for (int id : {row.switchId, row.editId, row.sliderId, row.spinId}) {
      // insert returns false on a duplicate, so no id is shared by two controls of any rows, and
      // each id maps back to its row.
      EXPECT_TRUE(ids.insert(id).second) << id;
      EXPECT_EQ(RowOfId(id), r);
    }
    const RowPlace p = Place(r);
    for (const Rect& b : {p.switchBox, p.edit, p.slider}) {
      EXPECT_GE(b.left, 0);
      EXPECT_LE(b.right, kColumnWidth) << "row " << r;
      EXPECT_GE(b.top, 0);
      EXPECT_LE(b.bottom, kColumnHeight);
    }
    EXPECT_EQ(p.slider.right, kColumnWidth);
    EXPECT_EQ(p.edit.left, p.switchBox.right) << "switch, edit and slider left to right";
    EXPECT_EQ(p.slider.left, p.edit.right) << "the fader starts where the level ends";
    EXPECT_GE(p.edit.right - p.edit.left, 28) << "room for \"100\"";
    // The row's name is centred on its level field.
    EXPECT_EQ(2 * LabelY(r) + kLabelHeight, 2 * (kColumnTop + p.edit.top) + (p.edit.bottom - p.edit.top));
    if (r > 1) {
      EXPECT_GT(p.edit.top, Place(r - 1).edit.top);
    }
  }
  EXPECT_EQ(RowOfId(2855), 10) << "row 10's slider has the Mixer button's id";
  // An id of no row gives row 0.
  EXPECT_EQ(RowOfId(1), 0);
  EXPECT_EQ(LabelY(1), 8);
  EXPECT_EQ(LabelY(16), 414);
}

TEST(MatrixTableTest, FacesOfCurrentAndOtherColumns) {
  const unsigned current[4] = {1182, 1183, 1184, 1185}, other[4] = {1096, 1095, 1097, 1098};
  const int rows[4] = {1, 11, 13, 15};
  for (int g = 0; g < 4; ++g) {
    // Each current row of rows 1, 11, 13 and 15 is paired with the other-column face of the row
    // after it.
    EXPECT_EQ(Faces(rows[g], true).channel, current[g]);
    EXPECT_EQ(Faces(rows[g] + 1, false).channel, other[g]);
  }
  EXPECT_EQ(Faces(10, true).channel, 1182u);
  const RowFaces c = Faces(3, true), o = Faces(3, false);
  EXPECT_EQ(c.thumb, 1099u);
  EXPECT_EQ(c.thumbActive, 1100u);
  EXPECT_EQ(o.thumb, 1192u);
  EXPECT_EQ(c.switchFaces, (std::array<unsigned, 6>{1223, 1221, 1222, 1222, 1222, 1223}));
  EXPECT_EQ(o.switchFaces, (std::array<unsigned, 6>{1220, 1218, 1219, 1219, 1219, 1220}));
  EXPECT_EQ(ColumnBackground(true), 1172u);
  EXPECT_EQ(ColumnBackground(false), 995u);
}

TEST(MatrixTableTest, LevelCellPacksColumnLowRowHigh) {
  // The column is the low 16 bits and the row the high 16: 3 | 9 << 16 = 0x00090003.
  EXPECT_EQ(PackLevelCell(3, 9), 0x00090003u);
  EXPECT_EQ(PackLevelCell(11, 16), 0x0010000Bu);
}
