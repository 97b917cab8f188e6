// The page arithmetic of list printing, in device units and without a
// device: where the column edges fall, how many rows fit on a page, how many
// pages a table takes, and how wide the heading may be beside the page
// number.
#pragma once

#include <vector>

namespace printlayout {

// Column edges measured from the left margin: edge 0 is 0, column i spans
// edges i .. i + 1 and the last edge is pageWidth. Widths are scaled to the
// page (truncated); negative widths count as 0; with a total of 0 every column
// gets an equal share.
std::vector<int> ColumnEdges(const std::vector<int>& widths, int pageWidth);

// Rows that fit in the height left for rows, each row rowHeight plus one unit
// of rule, keeping one row's room spare; at least 1.
int RowsPerPage(int roomHeight, int rowHeight);

// Pages for the rows: max(1, ceil(rows / rowsPerPage)).
int PageCount(int rows, int rowsPerPage);

// Width of the heading box beside a page-number box.
int HeadingWidth(int pageWidth, int pageNumberWidth);

// The first and last page to print, each clamped into 1 .. pageCount; a
// request of 0 (none) means the whole document. A last page before the first
// prints the range backwards.
struct PageRange {
  int first = 1;
  int last = 1;
};
PageRange ClampRange(int first, int last, int pageCount);

}  // namespace printlayout
