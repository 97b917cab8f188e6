// Sorting, clipboard text, drag and drop, option lists, print layout and the
// text file of the grid's core.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "presets/grid/core/GridColumnOptions.h"
#include "presets/grid/core/GridCore.h"
#include "presets/grid/core/GridPrintLayout.h"
#include "presets/grid/core/GridTextFile.h"
#include "presets/grid/core/StubGridWindow.h"

namespace {

// In-memory IGridClipboard. SetClipboardText keeps the text, marks that text is present and counts
// the writes, so a test can tell a refused copy (sets unchanged) from a copy of identical text.
struct RecordingClipboard : IGridClipboard {
  bool has = false;
  std::string text;
  int sets = 0;
  bool ClipboardHasText() const override { return has; }
  std::string ClipboardText() const override { return text; }
  void SetClipboardText(const std::string& t) override {
    text = t;
    has = true;
    ++sets;
  }
};

// 4 x 4 with one fixed row and column, cells 50 x 20.
struct GridEditTest : ::testing::Test {
  // win is declared before g, so members are built in that order and g receives a pointer to a
  // window that already exists.
  StubGridWindow win;
  GridCore g{&win};
  RecordingClipboard clip;
  // Every row is 20 high and every column 50 wide, so points map to cells by division: x 125, y 30
  // falls in column 2, row 1.
  void SetUp() override {
    g.SetRowCount(4);
    g.SetColumnCount(4);
    g.SetFixedRowCount(1);
    g.SetFixedColumnCount(1);
    for (int r = 0; r < 4; ++r) g.SetRowHeight(r, 20);
    for (int c = 0; c < 4; ++c) g.SetColumnWidth(c, 50);
    g.UpdateScrollRanges();
    g.SetClipboard(&clip);
  }
  // Reads every row including fixed row 0, so the sort checks also show the heading staying at the
  // top.
  std::vector<std::string> Column(int col) const {
    std::vector<std::string> v;
    for (int r = 0; r < g.GetRowCount(); ++r) v.push_back(g.GetItemText(r, col));
    return v;
  }
};

TEST_F(GridEditTest, SortsByBytesKeepingFixedRowsAndMovingHeights) {
  g.SetItemText(0, 1, "Head");
  g.SetItemText(1, 1, "B");
  g.SetItemText(2, 1, "a");
  g.SetItemText(3, 1, "C");
  // Row 2 gets a height, item data, the focus and part of the selection. After "a" moves to row 3,
  // the height and data must follow it, while focus and selection are dropped.
  g.SetRowHeight(2, 33);
  g.SetItemData(2, 2, 77);
  g.SetFocusCell(2, 2);
  g.SetSelectedRange(1, 1, 2, 2);
  // Ascending by bytes puts uppercase before lowercase: "B" and "C" come before "a", so row 2 ends
  // up at row 3.
  ASSERT_TRUE(g.SortByText(1, true));
  EXPECT_EQ(Column(1), (std::vector<std::string>{"Head", "B", "C", "a"}));
  EXPECT_EQ(g.GetRowHeight(3), 33);
  EXPECT_EQ(g.GetItemData(3, 2), 77);
  EXPECT_FALSE(g.IsValidCell(g.GetFocusCell()));
  EXPECT_EQ(g.GetSelectedCount(), 0u);
  ASSERT_TRUE(g.SortByText(1, false));
  EXPECT_EQ(Column(1), (std::vector<std::string>{"Head", "a", "C", "B"}));
  // Column 4 is one past the last of four and -1 is below the first. Both are refused, and the
  // order from the previous sort stays.
  EXPECT_FALSE(g.SortByText(4, true));
  EXPECT_FALSE(g.SortByText(-1, true));
  EXPECT_EQ(Column(1), (std::vector<std::string>{"Head", "a", "C", "B"}));
  // Chinese after ASCII, by code point.
  g.SetItemText(1, 1, "网");
  // The UTF-8 bytes of the two Chinese texts are all above any ASCII byte, so "z" sorts first.
  g.SetItemText(2, 1, "z");
  g.SetItemText(3, 1, "一");
  ASSERT_TRUE(g.SortByText(1, true));
  EXPECT_EQ(Column(1), (std::vector<std::string>{"Head", "z", "一", "网"}));
}

TEST_F(GridEditTest, SortsWithACompareFunctionOnData) {
  const int data[3] = {5, 1, 3};
  for (int r = 1; r <= 3; ++r) g.SetItemData(r, 2, data[r - 1]);
  // Three-way compare of item data: (a > b) - (a < b) gives -1, 0 or 1 without subtracting. Data
  // 5, 1, 3 in rows 1 to 3 sorts to 1, 3, 5.
  auto cmp = [](intptr_t a, intptr_t b, intptr_t) -> int { return (a > b) - (a < b); };
  ASSERT_TRUE(g.SortWithCompare(cmp, 2, true, 0));
  EXPECT_EQ(g.GetItemData(1, 2), 1);
  EXPECT_EQ(g.GetItemData(3, 2), 5);
  EXPECT_FALSE(g.SortWithCompare(nullptr, 2, true, 0));
}

TEST(GridSortLarge, TwoHundredThousandRowsStayShallowAndOrdered) {
  StubGridWindow win;
  win.hasWindow = false;
  GridCore g{&win};
  const int n = 200000;
  g.SetColumnCount(1);
  g.SetRowCount(n + 1);
  g.SetFixedRowCount(1);
  // Scattered rows with a long run of equal texts: the depth must stay small
  // when a part is all one text.
  for (int r = 1; r <= n; ++r) {
    char buf[16];
    // Rows strictly between n/2 and 3n/4 (100001 to 149999) all get "000007". The rest get (r *
    // 7919) mod n, with the product computed in long long. Six zero-padded digits make byte order
    // match numeric order; for example, r = 1 gives "007919".
    std::snprintf(buf, sizeof buf, "%06d", r > n / 2 && r < 3 * n / 4 ? 7 : static_cast<int>((r * 7919LL) % n));
    g.SetItemText(r, 0, buf);
  }
  ASSERT_TRUE(g.SortByText(0, true));
  // Checks each adjacent pair instead of a fixed expectation, and equal neighbours pass. The row
  // in the message pinpoints the first break.
  for (int r = 2; r <= n; ++r) ASSERT_LE(g.GetItemText(r - 1, 0), g.GetItemText(r, 0)) << r;
  ASSERT_TRUE(g.SortByText(0, false));
  for (int r = 2; r <= n; ++r) ASSERT_GE(g.GetItemText(r - 1, 0), g.GetItemText(r, 0)) << r;
}

TEST_F(GridEditTest, ListModeHeadingClickSortsThenReverses) {
  // With two fixed rows, rows 0 and 1 are headings, and only rows 2 and 3 take part in the sort.
  g.SetFixedRowCount(2);
  g.SetListMode(true);
  g.SetItemText(2, 2, "b");
  g.SetItemText(3, 2, "a");
  g.OnLButtonDown(0, 125, 30);  // row 1, column 2
  // A full press and release on the heading sorts. The first click gives ascending order, so "a"
  // moves up to row 2; the same click again reverses it.
  g.OnLButtonUp(0, 125, 30);
  EXPECT_EQ(Column(2)[2], "a");
  g.OnLButtonDown(0, 125, 30);
  g.OnLButtonUp(0, 125, 30);
  EXPECT_EQ(Column(2)[2], "b");
}

TEST_F(GridEditTest, CopiesTheSelectedRangeAsTabbedLines) {
  const char* t[2][3] = {{"a", "b", "c"}, {"d", "e", "f"}};
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 3; ++c) g.SetItemText(r + 1, c + 1, t[r][c]);
  // Nothing is selected yet, so copy is disabled and Ctrl+C leaves the clipboard unwritten.
  EXPECT_FALSE(g.OnUpdateEditCopy());
  g.OnKeyDown('C', false, true);  // nothing selected: clipboard untouched
  EXPECT_EQ(clip.sets, 0);
  g.SetSelectedRange(1, 1, 2, 3);
  EXPECT_TRUE(g.OnUpdateEditCopy());
  // Cells of a row are joined with tabs and rows with newlines, with no newline after the last
  // row.
  EXPECT_EQ(g.CopySelectionText(), "a\tb\tc\nd\te\tf");
  // An empty selected cell is a space; an unselected one an empty field.
  g.SetItemText(1, 2, "");
  // State 0 clears the selection flag of (2,2) alone, leaving a hole inside the selected range.
  g.SetItemState(2, 2, 0);
  EXPECT_EQ(g.CopySelectionText(), "a\t \tc\nd\t\tf");
  g.SetFocusCell(1, 1);
  g.OnKeyDown('C', false, true);
  EXPECT_EQ(clip.text, "a\t \tc\nd\t\tf");
  // Ctrl+A selects every non-fixed cell: rows 1 to 3 and columns 1 to 3.
  g.OnKeyDown('A', false, true);
  EXPECT_EQ(g.GetSelectedRange(), (GridCellRange{1, 1, 3, 3}));
}

TEST_F(GridEditTest, PastesTokensIntoEditableCellsOnly) {
  struct Case {
    const char* text;
    std::vector<std::string> row1, row2;
  };
  // Each case pastes at (1,1). Commas, tabs and newlines split tokens, and a newline restarts at
  // the start column. A run of separators leaves no empty cell, tokens are trimmed, tokens past
  // the last column are dropped, and nothing after a NUL byte is pasted.
  const Case cases[] = {
      {"1,2\n3", {"", "1", "2", ""}, {"", "3", "", ""}},
      {"a\t\tb", {"", "a", "b", ""}, {"", "", "", ""}},
      {"p,q,r,s,t\nu", {"", "p", "q", "r"}, {"", "u", "", ""}},  // outside dropped
      {" x , y \n\nz", {"", "x", "y", ""}, {"", "", "", ""}},      // empty line clears
      {"m\0n", {"", "m", "", ""}, {"", "", "", ""}},
  };
  for (const Case& c : cases) {
    // Rows 1 to 3 are emptied before each case so no text carries over from the case before.
    for (int r = 1; r < 4; ++r)
      for (int k = 0; k < 4; ++k) g.SetItemText(r, k, "");
    // length() stops at the NUL in "m\0n", so two bytes are added back to keep the NUL and "n" in
    // the pasted string.
    const std::string text(c.text, std::char_traits<char>::length(c.text) + (c.text[0] == 'm' ? 2 : 0));
    ASSERT_TRUE(g.PasteText({1, 1}, text)) << c.text;
    std::vector<std::string> r1, r2;
    for (int k = 0; k < 4; ++k) r1.push_back(g.GetItemText(1, k)), r2.push_back(g.GetItemText(2, k));
    EXPECT_EQ(r1, c.row1) << c.text;
    EXPECT_EQ(r2, c.row2) << c.text;
  }
  // A read-only target keeps its text, and the next token still goes one on.
  g.SetItemText(1, 2, "keep");
  g.SetItemState(1, 2, gridstate::kReadOnly);
  win.notes.clear();
  // Token "y" is consumed by read-only (1,2) without being written, so "z" lands in column 3.
  ASSERT_TRUE(g.PasteText({1, 1}, "x,y,z"));
  EXPECT_EQ(g.GetItemText(1, 1), "x");
  EXPECT_EQ(g.GetItemText(1, 2), "keep");
  EXPECT_EQ(g.GetItemText(1, 3), "z");
  // Four notes: the pair -105, -106 once for each of the two cells written, and none for the
  // read-only one.
  EXPECT_EQ(win.Codes(), (std::vector<int>{-105, -106, -105, -106}));
  // A read-only start cell: nothing at all.
  EXPECT_FALSE(g.PasteText({1, 2}, "w"));
  EXPECT_EQ(g.GetItemText(1, 3), "z");
}

TEST_F(GridEditTest, AHugePasteFillsTheTableAndDropsTheRest) {
  std::string text;
  for (int i = 0; i < 200000; ++i) text += "v,w,x,y,z\n";
  win.notes.clear();
  // From (2,2) only rows 2 to 3 and columns 2 to 3 exist, so "v" and "w" fill four cells. The
  // remaining two million or so bytes are dropped without failing.
  ASSERT_TRUE(g.PasteText({2, 2}, text));
  for (int r = 2; r < 4; ++r) {
    EXPECT_EQ(g.GetItemText(r, 2), "v") << r;
    EXPECT_EQ(g.GetItemText(r, 3), "w") << r;
  }
  EXPECT_EQ(g.GetItemText(1, 2), "");
  // Two notes per written cell, as in the read-only case: four cells give eight.
  EXPECT_EQ(win.Codes().size(), 8u);
}

TEST_F(GridEditTest, NotEditableRefusesCutAndPasteButCopies) {
  g.SetItemText(1, 1, "v");
  g.SetSelectedRange(1, 1, 1, 1);
  g.SetFocusCell(1, 1);
  clip.has = true;
  clip.text = "new";
  g.SetEditable(false);
  // Copy and select-all write no cells and stay enabled. Cut and paste do write cells, so they are
  // refused, and Ctrl+V and Ctrl+X change neither the cell nor the clipboard.
  EXPECT_FALSE(g.OnUpdateEditCut());
  EXPECT_FALSE(g.OnUpdateEditPaste());
  EXPECT_TRUE(g.OnUpdateEditCopy());
  EXPECT_TRUE(g.OnUpdateEditSelectAll());
  g.OnKeyDown('V', false, true);
  g.OnKeyDown('X', false, true);
  EXPECT_EQ(g.GetItemText(1, 1), "v");
  EXPECT_EQ(clip.text, "new");
  g.SetEditable(true);
  g.SetSelectedRange(1, 1, 1, 1);
  // Once the grid is editable again, Ctrl+X puts the selected text on the clipboard, empties the
  // cell and marks it modified.
  g.OnKeyDown('X', false, true);
  EXPECT_EQ(clip.text, "v");
  EXPECT_EQ(g.GetItemText(1, 1), "");
  EXPECT_TRUE(g.GetModified(1, 1));
}

// A grid whose drag loop answers as the test says.
struct DragGrid : GridCore {
  using GridCore::GridCore;
  int answer = griddrop::kNone;
  std::string dragged;
  int DoDragDrop(const std::string& text) override {
    dragged = text;
    return answer;
  }
};

TEST_F(GridEditTest, DragOverHighlightsAndDropPastes) {
  // Not allowed: everything refused and nothing highlighted.
  EXPECT_EQ(g.OnDragEnter(true, 0, 75, 30), griddrop::kNone);
  EXPECT_EQ(g.GetItemState(1, 1) & gridstate::kDropHilited, 0u);
  EXPECT_FALSE(g.OnDrop("q"));
  g.EnableDragAndDrop(true);
  EXPECT_EQ(g.OnDragEnter(false, 0, 75, 30), griddrop::kNone);
  // Without keys the answer is a move. With Control it is a copy, and moving to x 125 shifts the
  // highlight from (1,1) to (1,2).
  EXPECT_EQ(g.OnDragEnter(true, 0, 75, 30), griddrop::kMove);
  EXPECT_NE(g.GetItemState(1, 1) & gridstate::kDropHilited, 0u);
  EXPECT_EQ(g.OnDragOver(true, gridmk::kControl, 125, 30), griddrop::kCopy);
  EXPECT_EQ(g.GetItemState(1, 1) & gridstate::kDropHilited, 0u);
  EXPECT_NE(g.GetItemState(1, 2) & gridstate::kDropHilited, 0u);
  // Leaving clears the highlight, yet the drop still lands on (1,2), the last cell dragged over.
  g.OnDragLeave();
  EXPECT_EQ(g.GetItemState(1, 2) & gridstate::kDropHilited, 0u);
  ASSERT_TRUE(g.OnDrop("q"));
  EXPECT_EQ(g.GetItemText(1, 2), "q");
}

TEST(GridDrag, AMoveEmptiesTheSourceAfterBeginDrag) {
  StubGridWindow win;
  DragGrid g{&win};
  g.SetRowCount(3);
  g.SetColumnCount(3);
  g.SetFixedRowCount(1);
  g.SetFixedColumnCount(1);
  g.SetItemText(1, 1, "s");
  g.SetItemText(1, 2, "t");
  g.SetSelectedRange(1, 1, 1, 2);
  // Drag and drop is not enabled, so DoDragDrop is never reached and dragged stays empty.
  g.StartDrag();  // not allowed
  EXPECT_TRUE(g.dragged.empty());
  g.EnableDragAndDrop(true);
  g.answer = griddrop::kCopy;
  g.StartDrag();
  // The dragged text is the selection in clipboard form, "s" and "t" joined by a tab. A copy
  // leaves the source cells as they were.
  EXPECT_EQ(g.dragged, "s\tt");
  EXPECT_EQ(g.GetItemText(1, 1), "s");
  g.answer = griddrop::kMove;
  win.notes.clear();
  // A move empties every source cell, and the first note, code -109, names (1,1), the top-left of
  // the selection.
  g.StartDrag();
  ASSERT_FALSE(win.notes.empty());
  EXPECT_EQ(win.notes[0].code, -109);
  EXPECT_EQ(win.notes[0].row, 1);
  EXPECT_EQ(win.notes[0].col, 1);
  EXPECT_EQ(g.GetItemText(1, 1), "");
  EXPECT_EQ(g.GetItemText(1, 2), "");
}

TEST(GridColumnOptionsTest, ChecksListsAndReplacesThem) {
  GridColumnOptions o;
  EXPECT_TRUE(o.Passes(2, 1, 1, "anything"));
  ASSERT_TRUE(o.Set(1, 1, {"A", "B"}));
  // Once (1,1) has the list A, B, a text passes only by an exact, case-sensitive match. With 0 as
  // the first argument the check passes anyway.
  EXPECT_FALSE(o.Passes(2, 1, 1, "C"));
  EXPECT_TRUE(o.Passes(0, 1, 1, "C"));
  EXPECT_FALSE(o.Passes(2, 1, 1, "a"));
  EXPECT_TRUE(o.Passes(2, 1, 1, "B"));
  EXPECT_FALSE(o.Set(0, 1, {"X"}));
  // A second Set on the same place replaces the list instead of extending it: "C" now passes and
  // "A" no longer does.
  ASSERT_TRUE(o.Set(1, 1, {"C"}));
  EXPECT_TRUE(o.Passes(2, 1, 1, "C"));
  EXPECT_FALSE(o.Passes(2, 1, 1, "A"));
}

TEST(GridPrintLayoutTest, CountsAndPrintsByOneRule) {
  GridPrintInput in{10, 20, 500, 20, 4800, 6000, {}};
  GridPrintLayout l = LayOutGridPages(in);
  EXPECT_EQ(l.pageWidth, 580);
  EXPECT_EQ(l.pageHeight, 725);
  EXPECT_EQ(l.rowsHeight, 585);
  // Even with no scrolling rows, the layout yields one page holding zero rows.
  ASSERT_EQ(l.pages.size(), 1u);  // no scrolling rows: one page
  EXPECT_EQ(l.pages[0].rowCount, 0);
  // 25 rows of 30: nineteen fill 570 of the 585 for rows, and a twentieth would reach 600. Page
  // one holds 19 rows and page two starts at row 19.
  in.rowHeights.assign(25, 30);
  l = LayOutGridPages(in);
  ASSERT_EQ(l.pages.size(), 2u);
  EXPECT_EQ(l.pages[0].rowCount, 19);
  EXPECT_EQ(l.pages[1].firstRow, 19);
  in.rowHeights.assign(19, 30);
  in.rowHeights.push_back(16);  // 586: one pixel over
  l = LayOutGridPages(in);
  ASSERT_EQ(l.pages.size(), 2u);
  EXPECT_EQ(l.pages[0].rowCount, 19);
  EXPECT_EQ(l.pages[1].firstRow, 19);
  EXPECT_EQ(l.pages[1].rowCount, 1);
  // A 700-high row is taller than the 585 available, yet it still takes a page of its own with one
  // row, and the next row moves to a second page.
  in.rowHeights = {700, 30};
  l = LayOutGridPages(in);
  ASSERT_EQ(l.pages.size(), 2u);
  EXPECT_EQ(l.pages[0].rowCount, 1);
  // -7 × 3 = -21, and over 2 that is -10.5, expected as -11 instead of the truncated -10. A zero
  // divisor gives 0.
  EXPECT_EQ(GridMulDiv(-7, 3, 2), -11);
  EXPECT_EQ(GridMulDiv(1, 1, 0), 0);
}

struct GridTextFileTest : ::testing::Test {
  StubGridWindow win;
  GridCore g{&win};
  std::filesystem::path dir;
  void SetUp() override {
    // The folder name joins the process id and the test name, so each test and each concurrent run
    // of the binary gets its own folder.
    dir = std::filesystem::temp_directory_path() /
          ("gridtext-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
    g.SetRowCount(2);
    g.SetColumnCount(2);
    g.SetItemText(0, 0, "A");
    g.SetItemText(0, 1, "B");
    g.SetItemText(1, 0, "1");
    g.SetItemText(1, 1, "2");
  }
  // Owner permissions come back before removal because a test leaves dir read-only. The error_code
  // overloads keep a failure here from throwing.
  void TearDown() override {
    std::error_code ec;
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(dir, ec);
  }
  // The unnamed stream is destroyed at the end of the statement, so the file is closed and
  // complete before its path is returned.
  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string p = (dir / name).string();
    std::ofstream(p, std::ios::binary) << bytes;
    return p;
  }
  static std::string Read(const std::string& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  }
};

TEST_F(GridTextFileTest, SavesAndLoadsBackEqual) {
  const std::string p = (dir / "t.csv").string();
  // Each row is one line of comma-joined fields ending in a newline.
  ASSERT_EQ(GridTextFile::Save(g, p), GridFileError::kNone);
  EXPECT_EQ(Read(p), "A,B\n1,2\n");
  g.SetItemText(1, 0, "x,y");
  // The field with a comma is quoted, and so is the long one with quotes and a newline inside.
  // Loading the file into a fresh grid gives the same 2 × 2 texts back.
  g.SetItemText(1, 1, std::string(3000, 'k') + "\"q\"\nz");
  ASSERT_EQ(GridTextFile::Save(g, p), GridFileError::kNone);
  EXPECT_EQ(Read(p).substr(0, 12), "A,B\n\"x,y\",\"k");
  StubGridWindow win2;
  GridCore h{&win2};
  ASSERT_EQ(GridTextFile::Load(p, h), GridFileError::kNone);
  ASSERT_EQ(h.GetRowCount(), 2);
  ASSERT_EQ(h.GetColumnCount(), 2);
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 2; ++c) EXPECT_EQ(h.GetItemText(r, c), g.GetItemText(r, c));
  EXPECT_EQ(h.GetItemFormat(1, 1), 0x25u);
}

TEST_F(GridTextFileTest, ReadsShortLinesCrlfBomAndEmptyFiles) {
  GridTextFile::Table t;
  // A leading byte-order mark is skipped and CRLF ends a line. The header fixes the width at
  // three, so the short row is padded with an empty field and the long row loses "f".
  ASSERT_EQ(GridTextFile::Parse("\xEF\xBB\xBFH1,H2,H3\r\na,b\r\nc,d,e,f\n", t), GridFileError::kNone);
  EXPECT_EQ(t, (GridTextFile::Table{{"H1", "H2", "H3"}, {"a", "b", ""}, {"c", "d", "e"}}));
  // An empty file loads as 0 rows and 0 columns and is not an error.
  ASSERT_EQ(GridTextFile::Load(Write("e.csv", ""), g), GridFileError::kNone);
  EXPECT_EQ(g.GetRowCount(), 0);
  EXPECT_EQ(g.GetColumnCount(), 0);
}

TEST_F(GridTextFileTest, RefusesWhatIsNotATableAndLeavesTheGrid) {
  const std::string fifo = (dir / "pipe").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string wide;
  // The ternary puts a comma before every field but the first, giving 1025 fields of "h".
  for (int i = 0; i < 1025; ++i) wide += (i ? "," : "") + std::string("h");
  std::string many = "a,b,c,d,e,f,g,h,i,j\n";
  for (int i = 0; i < 10000; ++i) many += "1,2,3,4,5,6,7,8,9,0\n";  // 100,010 cells
  struct Case {
    std::string path;
    GridFileError want;
  };
  // A FIFO, a folder and a missing path cannot be opened. A 17 MiB file, 1025 columns or 100,010
  // cells are too large. Malformed bytes, a NUL or an unclosed quote are not text.
  const Case cases[] = {
      {fifo, GridFileError::kCannotOpen},
      {dir.string(), GridFileError::kCannotOpen},
      {(dir / "missing.csv").string(), GridFileError::kCannotOpen},
      {Write("big.csv", std::string((17u << 20), 'a')), GridFileError::kTooLarge},
      {Write("bad.csv", "a,\xC3\x28\n"), GridFileError::kNotText},
      {Write("zero.csv", std::string("a\0b", 3)), GridFileError::kNotText},
      {Write("open.csv", "a,\"b\n"), GridFileError::kNotText},
      {Write("wide.csv", wide + "\n"), GridFileError::kTooLarge},
      {Write("many.csv", many), GridFileError::kTooLarge},
  };
  for (const Case& c : cases) {
    // Every failure leaves the grid as SetUp made it: two rows, with "2" in (1,1).
    EXPECT_EQ(GridTextFile::Load(c.path, g), c.want) << c.path;
    EXPECT_EQ(g.GetRowCount(), 2) << c.path;
    EXPECT_EQ(g.GetItemText(1, 1), "2") << c.path;
  }
}

TEST_F(GridTextFileTest, AFailedSaveKeepsTheOldFile) {
  // A target the rename cannot replace: a folder with a file in it.
  const std::filesystem::path folder = dir / "table.csv";
  std::filesystem::create_directories(folder);
  // Saving onto a folder that holds a file fails, and the file inside keeps its bytes.
  const std::string inside = Write("table.csv/old", "old\n");
  EXPECT_EQ(GridTextFile::Save(g, folder.string()), GridFileError::kCannotSave);
  EXPECT_EQ(Read(inside), "old\n");
  if (::geteuid() == 0) return;  // root writes into a read-only folder
  const std::string p = Write("keep.csv", "old\n");
  // With only read and execute for the owner, nothing new can be created in dir, so the save fails
  // and keep.csv keeps "old\n".
  std::filesystem::permissions(dir, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  EXPECT_EQ(GridTextFile::Save(g, p), GridFileError::kCannotSave);
  std::filesystem::permissions(dir, std::filesystem::perms::owner_all);
  EXPECT_EQ(Read(p), "old\n");
}

}  // namespace
