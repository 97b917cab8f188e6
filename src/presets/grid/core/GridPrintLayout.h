// How a printed grid fills its pages: the logical page that scales the table
// to the paper's width, the height left for rows under the header, the
// headings and the footer, and which scrolling rows each page holds. One
// rule counts and prints: a row is on a page while the page's running sum of
// heights stays within the rows height; a page never breaks while it is
// empty, so a row taller than a page prints alone (clipped). A grid without
// scrolling rows prints one page of header and headings.
#pragma once

#include <vector>

struct GridPrintInput {
  int charWidth = 0, charHeight = 0;  // the printer font's average measures
  int totalColumnWidth = 0;
  int fixedRowsHeight = 0;
  int paperWidth = 0, paperHeight = 0;  // printable area, device pixels
  std::vector<int> rowHeights;          // the scrolling rows, in order
};

struct GridPrintPage {
  int firstRow = 0;  // index into the scrolling rows
  int rowCount = 0;
};

struct GridPrintLayout {
  int pageWidth = 0, pageHeight = 0;  // logical
  int rowsHeight = 0;                 // room for scrolling rows per page
  std::vector<GridPrintPage> pages;   // never empty
};

// Integer a * b / c, rounded half away from zero; 0 for c == 0.
int GridMulDiv(int a, int b, int c);

GridPrintLayout LayOutGridPages(const GridPrintInput& in);
