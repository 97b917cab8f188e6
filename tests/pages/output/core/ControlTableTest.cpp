/*
 * Checks the static control tables of the output page. Each table goes through a helper that
 * rejects repeated ids and any visible control outside the given width and height. The page table
 * must also hold its band layout: 31 band columns of nine rows each, plus 36 other rows.
 */
#include "pages/output/core/ControlTable.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// A repeated id fails once for each repeat. Hidden rows are checked only for uniqueness, so they
// may lie outside the box. Only x has a lower bound here; y is checked against the height alone.
void ExpectUniqueAndInside(std::span<const CtrlRow> rows, int width, int height, const char* name) {
  std::set<int> ids;
  for (const CtrlRow& r : rows) {
    EXPECT_TRUE(ids.insert(r.id).second) << name << " " << r.id;
    if (!r.visible) continue;
    EXPECT_GE(r.x, 0) << name << " " << r.id;
    EXPECT_LE(r.x + r.w, width) << name << " " << r.id;
    EXPECT_LE(r.y + r.h, height) << name << " " << r.id;
  }
}

}  // namespace

TEST(ControlTable, EveryTableHasUniqueIdsAndItsVisibleControlsInside) {
  ExpectUniqueAndInside(outputtable::Page(), 1037, 460, "page");
  ExpectUniqueAndInside(outputtable::Strip(), 98, 173, "strip");
  ExpectUniqueAndInside(outputtable::MasterPanel(), 53, 140, "master");
  ExpectUniqueAndInside(outputtable::SidePanel(), 51, 149, "side");
  ExpectUniqueAndInside(outputtable::OverlayColumn(), 34, 123, "overlay");
}

TEST(ControlTable, TheBandColumnsAndTheirRows) {
  // 36 fixed rows plus 9 rows for each of the 31 bands gives 315 rows in all.
  EXPECT_EQ(outputtable::Page().size(), 36u + 31u * 9u);
  for (int i = 0; i < 31; ++i) {
    // Band gains use ids 5000 + i. Each sits at y 207, one pixel left of its column's x.
    const CtrlRow* gain = outputtable::Find(outputtable::Page(), 5000 + i);
    ASSERT_NE(gain, nullptr);
    EXPECT_EQ(gain->y, 207);
    EXPECT_EQ(gain->x, outputtable::BandColumnX(i) - 1);
    EXPECT_FALSE(outputtable::Find(outputtable::Page(), 5040 + i)->visible) << "spins are hidden";
  }
  // One past the last band index gives -1.
  EXPECT_EQ(outputtable::BandColumnX(31), -1);
  // Find returns nullptr for an id that is not in the table.
  EXPECT_EQ(outputtable::Find(outputtable::Strip(), 1234), nullptr);
  for (int id : {4002, 4010, 4011, 4012, 4001, 5689})
    EXPECT_FALSE(outputtable::Find(outputtable::Page(), id)->visible) << id;
}
