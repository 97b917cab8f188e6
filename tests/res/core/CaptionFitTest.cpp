// The caption rule: bold goes before size, size goes down to the floor and
// no further, and the answer says whether the caption fits.
#include <gtest/gtest.h>

#include "res/core/CaptionFit.h"

namespace {

// Six pixels a character per ten pixels of size, one more in bold.
int Width(int chars, int px, bool bold) { return chars * (px * 6 / 10 + (bold ? 1 : 0)); }

TEST(CaptionFitTest, ShrinksOnlyDownToTheFloor) {
  struct Case {
    int chars, room, start, floor;
    bool bold;
    captionfit::Size want;
  } cases[] = {
      {4, 100, 12, 9, true, {12, true, true}},   // room to spare: as asked
      {4, 29, 12, 9, true, {12, false, true}},   // bold alone was too wide
      {4, 24, 12, 9, true, {11, false, true}},   // shrinks to fit
      {4, 10, 12, 9, true, {9, false, false}},   // stops at the floor, does not fit
      {2, 40, 7, 10, false, {10, false, true}},  // a start below the floor is raised
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.room);
    const captionfit::Size s =
        captionfit::Fit(c.room, c.start, c.floor, c.bold, [&](int px, bool b) { return Width(c.chars, px, b); });
    EXPECT_EQ(s.pixelSize, c.want.pixelSize);
    EXPECT_EQ(s.bold, c.want.bold);
    EXPECT_EQ(s.fits, c.want.fits);
  }
}

TEST(CaptionFitTest, WithoutAMeasureKeepsTheStart) {
  const captionfit::Size s = captionfit::Fit(10, 12, 9, true, {});
  EXPECT_EQ(s.pixelSize, 12);
  EXPECT_FALSE(s.fits);
}

}  // namespace
