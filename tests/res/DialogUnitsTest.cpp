#include "res/DialogUnits.h"

#include <gtest/gtest.h>

TEST(DialogUnitsTest, FormTemplateLandsOnItsPixels) {
  struct Case {
    QRect units;
    QRect pixels;
  } cases[] = {
      // The page container: halves round up (64.75 -> 65, 446.25 -> 446).
      {{0, 37, 852, 255}, {0, 65, 1278, 446}},
      // The connect button.
      {{796, 20, 38, 12}, {1194, 35, 57, 21}},
      // Odd units give a half pixel, which rounds up; a negative place too.
      {{1, 1, 3, 3}, {2, 2, 5, 5}},
      {{-1, -1, 0, 0}, {-1, -2, 0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(dlgunits::ToPixels(c.units), c.pixels) << c.units.x() << "," << c.units.y();
}

TEST(DialogUnitsTest, OtherBaseUnits) {
  const dlgunits::BaseUnits nine{7, 15};
  EXPECT_EQ(dlgunits::ToPixels(37, 56, 50, 14, nine), QRect(65, 105, 88, 26));
}
