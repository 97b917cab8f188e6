/*
 * Checks the page arithmetic of the printed report and the path helpers it uses: column edges
 * scaled from widths to the page, page counts, rows per page, heading width and page-range
 * clamping. Each check feeds fixed numbers and compares exact integer results, so rounding toward
 * zero is part of what is fixed.
 */
#include "presets/report/core/PrintLayout.h"

#include <gtest/gtest.h>

#include "presets/report/core/FilePath.h"

using namespace printlayout;

TEST(PrintLayout, ColumnEdgesScaleToThePage) {
  // Edges are cumulative shares of the page: 100 of 200 on 1000 is 500, then 750 and 1000.
  // All-zero widths split the page evenly with truncation (333, 666), yet the last edge is still
  // 1000.
  EXPECT_EQ(ColumnEdges({100, 50, 50}, 1000), (std::vector<int>{0, 500, 750, 1000}));
  EXPECT_EQ(ColumnEdges({0, 0, 0}, 1000), (std::vector<int>{0, 333, 666, 1000}));
  // A negative width gets no room: the edges 0, 0 and 100 give it width zero.
  EXPECT_EQ(ColumnEdges({-5, 10}, 100), (std::vector<int>{0, 0, 100}));
  EXPECT_EQ(ColumnEdges({}, 100), (std::vector<int>{0}));
}

TEST(PrintLayout, PagesForRows) {
  struct Case {
    int rows, perPage, pages;
  } cases[] = {{0, 40, 1}, {39, 40, 1}, {40, 40, 1}, {41, 40, 2}, {80, 40, 2}, {5, 0, 5}};
  for (const Case& c : cases) EXPECT_EQ(PageCount(c.rows, c.perPage), c.pages) << c.rows << "/" << c.perPage;
}

TEST(PrintLayout, RowsPerPageKeepsAtLeastOne) {
  EXPECT_EQ(RowsPerPage(1000, 24), 39);  // 1000 / 25 - 1
  EXPECT_EQ(RowsPerPage(30, 24), 1);     // room for one row
  EXPECT_EQ(RowsPerPage(0, 24), 1);
}

TEST(PrintLayout, HeadingNarrowedByThePageNumbersWidth) {
  EXPECT_EQ(HeadingWidth(1000, 150), 850);
  // The width never goes below zero.
  EXPECT_EQ(HeadingWidth(100, 150), 0);
}

TEST(PrintLayout, PageRangeClampedToTheDocument) {
  struct Case {
    int first, last, pages, wantFirst, wantLast;
  } cases[] = {{0, 0, 3, 1, 3}, {2, 9, 3, 2, 3}, {-1, 2, 3, 1, 2}, {3, 1, 3, 3, 1}};
  for (const Case& c : cases) {
    const PageRange r = ClampRange(c.first, c.last, c.pages);
    EXPECT_EQ(r.first, c.wantFirst);
    EXPECT_EQ(r.last, c.wantLast);
  }
}

TEST(FilePath, JoinAndExtension) {
  EXPECT_EQ(filepath::Join("/", "a.xls"), "/a.xls");
  EXPECT_EQ(filepath::Join("/data", "a.xls"), "/data/a.xls");
  EXPECT_EQ(filepath::Join("", "a.xls"), "a.xls");
  // The extension check ignores case, and a name that is nothing but the extension does not count.
  EXPECT_TRUE(filepath::HasExtension("/d/r.XLSX", ".xlsx"));
  EXPECT_FALSE(filepath::HasExtension("/d/r", ".xlsx"));
  EXPECT_FALSE(filepath::HasExtension("/d/.xlsx", ".xlsx"));
}
