/*
 * Turns the grid's measures into printed pages. LayOutGridPages scales a logical page to the
 * paper's proportions with GridMulDiv and splits the scrolling rows into pages; GridPrintDate
 * formats the footer's time.
 */
#include "presets/grid/core/GridPrintLayout.h"

#include <cstdint>
#include <cstdlib>
#include <ctime>

#include "presets/grid/core/GridPrintPrompt.h"

// The product is taken in 64 bits so it cannot overflow; for example, 7 * 1 / 2 gives (7 + 1) / 2
// = 4, and -7 * 1 / 2 gives -4.
int GridMulDiv(int a, int b, int c) {
  if (c == 0) return 0;
  const int64_t num = static_cast<int64_t>(a) * b;
  const int64_t half = std::llabs(c) / 2;
  const bool negative = (num < 0) != (c < 0);
  const int64_t q = (std::llabs(num) + half) / std::llabs(c);
  return static_cast<int>(negative ? -q : q);
}

GridPrintLayout LayOutGridPages(const GridPrintInput& in) {
  GridPrintLayout out;
  // For example, columns 800 wide at charWidth 10 give pageWidth 880; paper of 2000 by 3000 then
  // gives pageHeight 1320.
  out.pageWidth = in.totalColumnWidth + 8 * in.charWidth;
  out.pageHeight = GridMulDiv(out.pageWidth, in.paperHeight, in.paperWidth);
  out.rowsHeight = out.pageHeight - in.fixedRowsHeight - 6 * in.charHeight;
  GridPrintPage page;
  int64_t sum = 0;
  const int n = static_cast<int>(in.rowHeights.size());
  for (int r = 0; r < n; ++r) {
    const int h = in.rowHeights[r];
    // Breaking only when the page already holds a row means a row taller than rowsHeight still
    // gets its own page.
    if (page.rowCount > 0 && sum + h > out.rowsHeight) {
      out.pages.push_back(page);
      page = {r, 0};
      sum = 0;
    }
    sum += h;
    ++page.rowCount;
  }
  // The last page is pushed even with no rows, so pages is never empty.
  out.pages.push_back(page);
  return out;
}

std::string GridPrintDate(std::time_t t) {
  std::tm tm{};
  if (!localtime_r(&t, &tm)) return {};
  char buf[128];
  // strftime returns 0 when the text does not fit, which gives an empty string.
  const size_t n = std::strftime(buf, sizeof buf, "%c", &tm);
  return std::string(buf, n);
}
