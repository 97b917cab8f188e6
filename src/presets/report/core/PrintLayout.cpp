/*
 * Pure integer page arithmetic that clamps negative or zero inputs into usable values instead of
 * failing.
 */
#include "presets/report/core/PrintLayout.h"

#include <algorithm>

namespace printlayout {

std::vector<int> ColumnEdges(const std::vector<int>& widths, int pageWidth) {
  const int n = static_cast<int>(widths.size());
  std::vector<int> edges(n + 1, 0);
  if (n == 0) return edges;
  pageWidth = std::max(0, pageWidth);
  long long total = 0;
  for (int w : widths) total += std::max(0, w);
  long long run = 0;
  for (int i = 0; i < n; ++i) {
    // Example: widths {110, 90, 80} on a page 560 wide give a total of 280 and edges 0, 220, 400,
    // 560.
    run += total > 0 ? std::max(0, widths[i]) : 1;
    const long long whole = total > 0 ? total : n;
    edges[i + 1] = static_cast<int>(static_cast<double>(run) * pageWidth / static_cast<double>(whole));
  }
  // Rounding never leaves the last column short of the right margin.
  edges[n] = pageWidth;
  return edges;
}

int RowsPerPage(int roomHeight, int rowHeight) {
  if (rowHeight < 0) rowHeight = 0;
  // Example: a room of 1000 with rows 19 high gives 1000 / 20 - 1 = 49 rows.
  return std::max(1, roomHeight / (rowHeight + 1) - 1);
}

int PageCount(int rows, int rowsPerPage) {
  rowsPerPage = std::max(1, rowsPerPage);
  rows = std::max(0, rows);
  // Rounds up: 100 rows at 49 per page take 3 pages, and an empty table still has one page.
  return std::max(1, (rows + rowsPerPage - 1) / rowsPerPage);
}

int HeadingWidth(int pageWidth, int pageNumberWidth) { return std::max(0, pageWidth - std::max(0, pageNumberWidth)); }

PageRange ClampRange(int first, int last, int pageCount) {
  pageCount = std::max(1, pageCount);
  // First and last are clamped independently, so a range such as 5..2 is kept in that order.
  if (first <= 0 && last <= 0) return {1, pageCount};
  return {std::clamp(first, 1, pageCount), std::clamp(last, 1, pageCount)};
}

}  // namespace printlayout
