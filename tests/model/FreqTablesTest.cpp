/*
 * Checks the frequency grid and the Q table, both against spot values and against the rules they
 * follow. The grid must rise by a nearly constant ratio and hold one decimal per entry, while the
 * Q table must match a bandwidth formula and strictly decrease.
 */
#include "model/FreqTables.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(FreqTables, GridSpotValues) {
  struct Row { int k; double hz; };
  const Row rows[] = {{0, 19.7},     {1, 20.3},     {9, 26.2},     {50, 96.3},
                      {100, 470.6},  {102, 501.4},  {123, 976.4},  {124, 1007.9},
                      {150, 2300.2}, {200, 11242.3}, {219, 20545.3}, {239, 38757.1},
                      {240, 40000}};
  // EXPECT_DOUBLE_EQ needs the grid to hold these one-decimal values exactly as written, not
  // computed values that are merely close.
  for (const Row& r : rows) EXPECT_DOUBLE_EQ(g_FreqGrid[r.k], r.hz) << "k=" << r.k;
}

TEST(FreqTables, GridIsIncreasingAboutOneTwentySecondOctave) {
  for (int k = 1; k < kFreqGridSize; ++k) {
    const double ratio = g_FreqGrid[k] / g_FreqGrid[k - 1];
    // The bounds are kept loose because rounding each entry to one decimal shifts the step ratio,
    // most at the low frequencies.
    EXPECT_GT(ratio, 1.0290) << "k=" << k;
    EXPECT_LT(ratio, 1.0352) << "k=" << k;
    // One decimal each.
    EXPECT_NEAR(g_FreqGrid[k] * 10, std::round(g_FreqGrid[k] * 10), 1e-6);
  }
}

TEST(FreqTables, QTableSpotValues) {
  struct Row { int i; double q; };
  const Row rows[] = {{0, 28.852}, {60, 2.201}, {95, 1.414}, {295, 0.404}};
  for (const Row& r : rows) EXPECT_DOUBLE_EQ(g_QTable[r.i], r.q) << "i=" << r.i;
}

TEST(FreqTables, QTableFollowsBandwidthFormula) {
  for (int i = 0; i < kQTableSize; ++i) {
    // p is 2 raised to the bandwidth in octaves, from 0.05 upward in steps of 0.01. At i = 95 the
    // bandwidth is 1 octave, p = 2, and sqrt(2) / 1 = 1.414, which matches the spot row.
    const double p = std::pow(2.0, 0.05 + 0.01 * i);
    // The tolerance of 0.0005 allows for the table's three-decimal rounding.
    EXPECT_NEAR(g_QTable[i], std::sqrt(p) / (p - 1.0), 0.0005 + 1e-12) << "i=" << i;
    if (i > 0) {
      EXPECT_LT(g_QTable[i], g_QTable[i - 1]) << "i=" << i;
    }
  }
}
