/*
 * Keeps a table of cells, stored as one vector of owned cells per row, together with row heights,
 * column widths, fixed heading rows and columns, a focus cell, a selection and the scroll state.
 * The table is drawn, scrolled and edited through the IGridWindow it is given. Structural edits,
 * mouse, key, wheel, clipboard and drag events all change cell state through SetItemState, which
 * keeps the selected-cell map in step with each cell's selected bit. Most edits then recompute the
 * scroll ranges and ask the window to repaint only when a window exists and drawing is allowed.
 * Cells are addressed by row and column, so anything that moves cells clears the selection and
 * focus first.
 */
#include "presets/grid/core/GridCore.h"

#include <algorithm>

namespace {
using namespace gridscroll;

// These are the state bits a cell keeps when its focus is shown as a plain selection. Every other
// bit is replaced.
constexpr uint32_t kFocusKeep = gridstate::kReadOnly | gridstate::kModified;
}  // namespace

// The colours start from a default-constructed system colour set until OnSysColorChange supplies
// real ones.
GridCore::GridCore(IGridWindow* window) : m_window(window) { InitColours(GridSysColours{}); }

GridCore::~GridCore() = default;

// ---------------------------------------------------------------- the table

bool GridCore::SetRowCount(int n) {
  if (n < 0) return false;
  if (n == m_nRows) return true;
  // A table shrunk below its heading rows keeps only as many fixed rows as it has rows.
  if (n < m_nFixedRows) m_nFixedRows = n;
  if (m_focus.row >= n) SetFocusCell(-1, -1);
  const int old = m_nRows;
  // Removed cells are emptied while m_nRows still covers them, because EmptyCell goes through the
  // bounds-checked SetItemState. That call also takes a selected cell out of m_selected before its
  // row disappears.
  for (int r = n; r < old; ++r) {
    for (int c = 0; c < m_nCols; ++c)
      if (GridCell* cell = m_rows[r][c].get()) EmptyCell(cell, r, c);
  }
  if (n < old) {
    m_rows.resize(n);
    m_rowHeights.resize(n);
  }
  // m_nRows is raised before new rows are built, so CreateCell's lookup of the row above passes
  // GetCell's bounds check.
  m_nRows = n;
  for (int r = old; r < n; ++r) {
    m_rowHeights.push_back(m_defRowHeight);
    m_rows.emplace_back();
    m_rows.back().reserve(m_nCols);
    for (int c = 0; c < m_nCols; ++c) m_rows.back().push_back(CreateCell(r, c));
  }
  // Without a window, or while redraw is off, only the data changes. The scroll ranges wait for a
  // later UpdateScrollRanges.
  if (m_window->HasWindow() && m_allowDraw) {
    UpdateScrollRanges();
    m_window->InvalidateAll();
  }
  return true;
}

bool GridCore::SetColumnCount(int n) {
  if (n < 0) return false;
  if (n == m_nCols) return true;
  // Shrinking below the fixed columns lowers their count the same way SetRowCount does for rows.
  if (n < m_nFixedCols) m_nFixedCols = n;
  if (m_focus.col >= n) SetFocusCell(-1, -1);
  const int old = m_nCols;
  for (int r = 0; r < m_nRows; ++r) {
    // Cells past the new edge are emptied before m_nCols drops, for the same bounds-check reason
    // as in SetRowCount.
    for (int c = n; c < old; ++c)
      if (GridCell* cell = m_rows[r][c].get()) EmptyCell(cell, r, c);
  }
  // New columns take the default width, and a shrink simply drops the trailing widths.
  m_colWidths.resize(n, m_defColWidth);
  m_nCols = n;
  for (int r = 0; r < m_nRows; ++r) {
    // Each row is first cut back to the shorter of the old and new widths, then grown cell by
    // cell. A new cell copies its format from the row above, which already got its new cells in
    // the previous iteration.
    m_rows[r].resize(std::min(old, n));
    for (int c = old; c < n; ++c) m_rows[r].push_back(CreateCell(r, c));
  }
  if (m_window->HasWindow() && m_allowDraw) {
    UpdateScrollRanges();
    m_window->InvalidateAll();
  }
  return true;
}

bool GridCore::SetFixedRowCount(int n) { return SetFixedCount(true, n); }
bool GridCore::SetFixedColumnCount(int n) { return SetFixedCount(false, n); }

// A single body serves both axes, and the rows flag picks which counts and setters are used.
bool GridCore::SetFixedCount(bool rows, int n) {
  if (n < 0) return false;
  // Asking for more fixed rows than the table has grows the table first. For example, 3 fixed rows
  // on a 2-row table calls SetRowCount(3), and a failure there fails the whole call.
  if (n > (rows ? m_nRows : m_nCols) && !(rows ? SetRowCount(n) : SetColumnCount(n))) return false;
  // A focus cell that would become a heading, or none, is cleared.
  if ((rows ? m_focus.row : m_focus.col) < n) SetFocusCell(-1, -1);
  (rows ? m_nFixedRows : m_nFixedCols) = n;
  if (m_window->HasWindow() && m_allowDraw) m_window->InvalidateAll();
  return true;
}

// A negative col appends, and a col at or past the end is refused with -1. The selection and focus
// are cleared first because inserting shifts the coordinates they refer to.
int GridCore::InsertColumn(const std::string& heading, uint32_t format, int col) {
  if (col >= 0 && col >= m_nCols) return -1;
  ClearSelection();
  // A heading needs row 0 to exist, so an empty table gets one row.
  if (m_nRows < 1) SetRowCount(1);
  const bool append = col < 0;
  if (append) {
    col = m_nCols;
    // The width starts at 0 and is set from the bold heading text once the cells exist.
    m_colWidths.push_back(0);
  } else {
    m_colWidths.insert(m_colWidths.begin() + col, 0);
  }
  for (int r = 0; r < m_nRows; ++r) {
    auto cell = CreateCell(r, col);
    m_rows[r].insert(m_rows[r].begin() + col, std::move(cell));
  }
  ++m_nCols;
  // The heading goes into row 0, and the format is applied to every row of the new column, heading
  // included.
  SetItemText(0, col, heading);
  for (int r = 0; r < m_nRows; ++r) SetItemFormat(r, col, format);
  // MeasureText returns zero size without a window, so a column inserted before the window exists
  // starts 0 wide.
  m_colWidths[col] = MeasureText(heading, true).cx;
  UpdateScrollRanges();
  return col;
}

// Works like InsertColumn on the other axis: -1 for a row past the end, and appending when row is
// negative. The heading goes in column 0.
int GridCore::InsertRow(const std::string& heading, int row) {
  if (row >= 0 && row >= m_nRows) return -1;
  ClearSelection();
  if (m_nCols < 1) SetColumnCount(1);
  if (row < 0) row = m_nRows;
  // An empty row vector is inserted and m_nRows raised before filling. While the cells are pushed,
  // GetCell's size check keeps lookups into the part-built row from indexing past its end.
  m_rows.insert(m_rows.begin() + row, std::vector<std::unique_ptr<GridCell>>{});
  m_rowHeights.insert(m_rowHeights.begin() + row, 0);
  ++m_nRows;
  for (int c = 0; c < m_nCols; ++c) m_rows[row].push_back(CreateCell(row, c));
  SetItemText(row, 0, heading);
  // The row height is the bold heading's measured height, which is 0 when there is no window.
  m_rowHeights[row] = MeasureText(heading, true).cy;
  UpdateScrollRanges();
  return row;
}

// Cells in the column are emptied before erasure so any selected ones leave m_selected. Deleting a
// fixed column lowers the fixed count.
bool GridCore::DeleteColumn(int col) {
  if (col < 0 || col >= m_nCols) return false;
  ClearSelection();
  for (int r = 0; r < m_nRows; ++r) {
    if (GridCell* cell = m_rows[r][col].get()) EmptyCell(cell, r, col);
    m_rows[r].erase(m_rows[r].begin() + col);
  }
  m_colWidths.erase(m_colWidths.begin() + col);
  --m_nCols;
  // Deleting inside the heading band lowers the fixed count, so the remaining headings stay fixed.
  if (col < m_nFixedCols) --m_nFixedCols;
  UpdateScrollRanges();
  return true;
}

bool GridCore::DeleteRow(int row) {
  if (row < 0 || row >= m_nRows) return false;
  ClearSelection();
  for (int c = 0; c < m_nCols; ++c)
    if (GridCell* cell = m_rows[row][c].get()) EmptyCell(cell, row, c);
  m_rows.erase(m_rows.begin() + row);
  m_rowHeights.erase(m_rowHeights.begin() + row);
  --m_nRows;
  if (row < m_nFixedRows) --m_nFixedRows;
  UpdateScrollRanges();
  return true;
}

// Walks from the bottom so the rows still to delete keep their indices. The fixed heading rows
// stay.
bool GridCore::DeleteScrollingRows() {
  for (int r = m_nRows - 1; r >= m_nFixedRows; --r) DeleteRow(r);
  return true;
}

// Heights and widths are dropped, every cell is emptied, and then the rows, both selection maps,
// the focus and all counts are reset to an empty table.
bool GridCore::DeleteAllItems() {
  ClearSelection();
  m_rowHeights.clear();
  m_colWidths.clear();
  for (int r = 0; r < m_nRows; ++r)
    for (int c = 0; c < m_nCols; ++c)
      if (GridCell* cell = m_rows[r][c].get()) EmptyCell(cell, r, c);
  m_rows.clear();
  m_selected.clear();
  m_prevSelected.clear();
  m_focus = {};
  m_nRows = m_nFixedRows = m_nCols = m_nFixedCols = 0;
  UpdateScrollRanges();
  return true;
}

// A new cell inherits the format of the cell directly above it, if there is one. Row 0 and
// out-of-range columns start with the default format.
std::unique_ptr<GridCell> GridCore::CreateCell(int row, int col) {
  auto cell = std::make_unique<GridCell>();
  if (row > 0 && col >= 0 && col < m_nCols) cell->format = GetItemFormat(row - 1, col);
  cell->font = ShareFont(m_font);
  return cell;
}

// Only the most recently used font is cached. Cells given the same font one after another share
// one object, and a different font replaces the cache without touching cells that already hold the
// old one.
std::shared_ptr<const GridLogFont> GridCore::ShareFont(const GridLogFont& font) {
  if (!m_sharedFont || !(*m_sharedFont == font)) m_sharedFont = std::make_shared<const GridLogFont>(font);
  return m_sharedFont;
}

// Setting the state to 0 drops every state bit and removes the cell from m_selected. Only the text
// is cleared among the data fields.
void GridCore::EmptyCell(GridCell* cell, int row, int col) {
  SetItemState(row, col, 0);
  cell->text.clear();
}

// The counts are checked first, and the vector sizes second. The second check covers a row that is
// still being filled, as in InsertRow.
GridCell* GridCore::GetCell(int row, int col) const {
  if (row < 0 || row >= m_nRows || col < 0 || col >= m_nCols) return nullptr;
  if (static_cast<size_t>(row) >= m_rows.size() || static_cast<size_t>(col) >= m_rows[row].size()) return nullptr;
  return m_rows[row][col].get();
}

// The cell is exchanged, not copied: on success the caller's pointer holds the cell that was there
// before.
bool GridCore::SetCell(int row, int col, std::unique_ptr<GridCell>& cell) {
  if (row < 0 || row >= m_nRows || col < 0 || col >= m_nCols) return false;
  if (static_cast<size_t>(col) >= m_rows[row].size()) return false;
  std::swap(m_rows[row][col], cell);
  return true;
}

// ---------------------------------------------------------------- cell data

bool GridCore::SetItem(const GridItem* item) {
  // Only the fields named in mask are written. A font goes through ShareFont so equal fonts stay
  // shared.
  if (!item) return false;
  GridCell* cell = GetCell(item->row, item->col);
  if (!cell) return false;
  if (item->mask & gridmask::kText) cell->text = item->text;
  if (item->mask & gridmask::kData) cell->data = item->data;
  if (item->mask & gridmask::kImage) cell->image = item->image;
  if (item->mask & gridmask::kState) cell->state = item->state;
  if (item->mask & gridmask::kFormat) cell->format = item->format;
  if (item->mask & gridmask::kBkColour) cell->bkColour = item->bkColour;
  if (item->mask & gridmask::kTextColour) cell->textColour = item->textColour;
  // Writing kState here sets the bits directly, without the m_selected bookkeeping that
  // SetItemState does.
  if (item->mask & gridmask::kFont) cell->font = ShareFont(item->font);
  return true;
}

// Reads only the masked fields into item. A missing or invalid cell leaves item untouched and
// returns false.
bool GridCore::GetItem(GridItem* item) const {
  if (!item) return false;
  const GridCell* cell = GetCell(item->row, item->col);
  if (!cell) return false;
  if (item->mask & gridmask::kText) item->text = GetItemText(item->row, item->col);
  if (item->mask & gridmask::kData) item->data = cell->data;
  if (item->mask & gridmask::kImage) item->image = cell->image;
  if (item->mask & gridmask::kState) item->state = cell->state;
  if (item->mask & gridmask::kFormat) item->format = cell->format;
  if (item->mask & gridmask::kBkColour) item->bkColour = cell->bkColour;
  if (item->mask & gridmask::kTextColour) item->textColour = cell->textColour;
  // A cell without its own font reports the grid font.
  if (item->mask & gridmask::kFont) item->font = cell->font ? *cell->font : m_font;
  return true;
}

bool GridCore::SetItemText(int row, int col, const std::string& text) {
  GridCell* cell = GetCell(row, col);
  if (!cell) return false;
  cell->text = text;
  // Setting the main text also resets the second text to the same value.
  cell->secondText = text;
  // The whole window is invalidated, even when redraw is off.
  if (m_window->HasWindow()) m_window->InvalidateAll();
  return true;
}

std::string GridCore::GetItemText(int row, int col) const {
  const GridCell* cell = GetCell(row, col);
  return cell ? cell->text : std::string();
}

bool GridCore::SetItemSecondText(int row, int col, const std::string& text) {
  GridCell* cell = GetCell(row, col);
  if (!cell) return false;
  cell->secondText = text;
  return true;
}

std::string GridCore::GetItemSecondText(int row, int col) const {
  const GridCell* cell = GetCell(row, col);
  return cell ? cell->secondText : std::string();
}

// Defines a setter and a getter per field. The getter returns the given fallback for a cell
// outside the table, for example -1 for the image.
#define TARVEX_GRID_ACCESSORS(Name, field, Type, none)                  \
  bool GridCore::SetItem##Name(int row, int col, Type value) {          \
    GridCell* cell = GetCell(row, col);                                 \
    if (!cell) return false;                                            \
    cell->field = value;                                                \
    return true;                                                        \
  }                                                                     \
  Type GridCore::GetItem##Name(int row, int col) const {                \
    const GridCell* cell = GetCell(row, col);                           \
    return cell ? cell->field : (none);                                 \
  }
TARVEX_GRID_ACCESSORS(Data, data, intptr_t, 0)
TARVEX_GRID_ACCESSORS(Image, image, int, -1)
TARVEX_GRID_ACCESSORS(Format, format, uint32_t, 0u)
TARVEX_GRID_ACCESSORS(BkColor, bkColour, COLORREF, 0u)
TARVEX_GRID_ACCESSORS(TextColor, textColour, COLORREF, 0u)
#undef TARVEX_GRID_ACCESSORS

bool GridCore::SetItemFont(int row, int col, const GridLogFont& font) {
  GridCell* cell = GetCell(row, col);
  if (!cell) return false;
  cell->font = ShareFont(font);
  return true;
}

// A missing cell and a cell without a font both report the grid font.
GridLogFont GridCore::GetItemFont(int row, int col) const {
  const GridCell* cell = GetCell(row, col);
  return cell && cell->font ? *cell->font : m_font;
}

uint32_t GridCore::GetItemState(int row, int col) const {
  const GridCell* cell = GetCell(row, col);
  return cell ? cell->state : 0u;
}

// The selected bit and the m_selected map are kept together here. A cell enters the map when its
// bit turns on and leaves when it turns off, so setting the same state twice changes nothing.
bool GridCore::SetItemState(int row, int col, uint32_t state) {
  GridCell* cell = GetCell(row, col);
  if (!cell) return false;
  const bool was = cell->state & gridstate::kSelected;
  const bool now = state & gridstate::kSelected;
  if (was && !now) m_selected.erase(Key(row, col));
  if (!was && now) m_selected[Key(row, col)] = GridCellId{row, col};
  cell->state = state;
  return true;
}

// A row and column both above 0 mark one cell and, when setting, the grid flag too. Any other
// coordinates only set the grid flag.
void GridCore::SetModified(bool modified, int row, int col) {
  if (row > 0 && col > 0) {
    if (modified) {
      SetItemState(row, col, GetItemState(row, col) | gridstate::kModified);
      m_modified = true;
    } else {
      SetItemState(row, col, GetItemState(row, col) & ~gridstate::kModified);
    }
  } else {
    m_modified = modified;
  }
  // Whenever the grid flag ends up false, every cell's modified bit is wiped in place. Only that
  // bit changes, so m_selected needs no update.
  if (!m_modified)
    for (int r = 0; r < m_nRows; ++r)
      for (int c = 0; c < m_nCols; ++c)
        if (GridCell* cell = GetCell(r, c)) cell->state &= ~gridstate::kModified;
}

bool GridCore::GetModified(int row, int col) const {
  if (row > 0 && col > 0) return GetItemState(row, col) & gridstate::kModified;
  return m_modified;
}

// Both the grid-wide editable switch and the cell's own read-only bit must allow the edit.
bool GridCore::IsCellEditable(int row, int col) const {
  return m_editable && !(GetItemState(row, col) & gridstate::kReadOnly);
}

bool GridCore::IsCellFixed(int row, int col) const { return row < m_nFixedRows || col < m_nFixedCols; }

// The low byte of flags picks which state bits count as a match, and the higher bits pick the
// walk. Nothing found gives a default cell id.
GridCellId GridCore::FindNextCell(GridCellId start, unsigned flags) const {
  const unsigned want = flags & 0xFF;
  const auto matches = [&](int r, int c) { return (GetItemState(r, c) & want) != 0; };
  // A start at or before row 0 begins at the first scrolling row. The start column itself is
  // skipped, since the walk begins one past it.
  const int firstRow = start.row <= 0 ? m_nFixedRows : start.row;
  const int firstCol = start.col + 1 <= 0 ? m_nFixedCols : start.col + 1;
  // When 0x200, 0x400 and 0x800 are all set, the walk goes row by row, left to right. The first
  // row starts after the start column and later rows start at the first scrolling column.
  if ((flags & 0xE00) == 0xE00) {
    for (int r = firstRow; r < m_nRows; ++r)
      for (int c = r == firstRow ? firstCol : m_nFixedCols; c < m_nCols; ++c)
        if (matches(r, c)) return {r, c};
    return {};
  }
  // When 0x200 and 0x800 are set without 0x400, only the block below and to the right of the start
  // is searched. Every row starts again at firstCol.
  if ((flags & 0xA00) == 0xA00) {
    for (int r = firstRow; r < m_nRows; ++r)
      for (int c = firstCol; c < m_nCols; ++c)
        if (matches(r, c)) return {r, c};
    return {};
  }
  // Each single-direction branch steps along the start's row or column only. The up and left walks
  // stop at the heading band.
  if (flags & 0x100) {
    for (int r = start.row - 1; r >= m_nFixedRows; --r)
      if (matches(r, start.col)) return {r, start.col};
    return {};
  }
  if (flags & 0x200) {
    for (int r = std::max(start.row + 1, 0); r < m_nRows; ++r)
      if (matches(r, start.col)) return {r, start.col};
    return {};
  }
  if (flags & 0x400) {
    for (int c = start.col - 1; c >= m_nFixedCols; --c)
      if (matches(start.row, c)) return {start.row, c};
    return {};
  }
  if (flags & 0x800) {
    for (int c = std::max(start.col + 1, 0); c < m_nCols; ++c)
      if (matches(start.row, c)) return {start.row, c};
  }
  return {};
}

// ---------------------------------------------------------------- sizes

int GridCore::GetRowHeight(int row) const { return row < 0 || row >= m_nRows ? -1 : m_rowHeights[row]; }
int GridCore::GetColumnWidth(int col) const { return col < 0 || col >= m_nCols ? -1 : m_colWidths[col]; }

bool GridCore::SetRowHeight(int row, int height) {
  if (row < 0 || row >= m_nRows || height < 0) return false;
  m_rowHeights[row] = height;
  return true;
}

bool GridCore::SetColumnWidth(int col, int width) {
  if (col < 0 || col >= m_nCols || width < 0) return false;
  m_colWidths[col] = width;
  return true;
}

// Adds up the heights of the heading rows. This is the y where scrolling rows begin on screen.
int GridCore::GetFixedRowsHeight() const {
  int h = 0;
  for (int r = 0; r < m_nFixedRows; ++r) h += m_rowHeights[r];
  return h;
}

int GridCore::GetFixedColumnsWidth() const {
  int w = 0;
  for (int c = 0; c < m_nFixedCols; ++c) w += m_colWidths[c];
  return w;
}

int GridCore::GetTotalHeight() const {
  int h = 0;
  for (int v : m_rowHeights) h += v;
  return h;
}

int GridCore::GetTotalWidth() const {
  int w = 0;
  for (int v : m_colWidths) w += v;
  return w;
}

// The font is applied to every cell, and the default sizes are rederived. For example, with height
// 13, leading 2, space width 4 and average width 6, a new row is 13+2+8 = 23 high and a new column
// is 72+8 = 80 wide.
void GridCore::OnSetFont(const GridLogFont& font) {
  m_font = font;
  m_hasFont = true;
  for (int r = 0; r < m_nRows; ++r)
    for (int c = 0; c < m_nCols; ++c) SetItemFont(r, c, font);
  const GridFontMetrics fm = m_window->FontMetrics(font);
  m_margin = fm.spaceWidth;
  m_defRowHeight = fm.height + fm.leading + 2 * m_margin;
  m_defColWidth = 12 * fm.avgCharWidth + 2 * m_margin;
  if (m_window->HasWindow()) m_window->InvalidateAll();
}

// A fixed cell is measured from the client origin. A scrolling cell is measured from the edge of
// the heading band plus the sizes from the top-left scrolling cell.
bool GridCore::GetCellTopLeft(int row, int col, int& x, int& y) const {
  if (!IsValidCell(row, col)) return false;
  GridCellId t{m_nFixedRows, m_nFixedCols};
  // A scrolling cell above or left of the top-left scrolling cell is scrolled out of view and gets
  // no position. Cells past the right or bottom edge still do.
  if (row >= m_nFixedRows || col >= m_nFixedCols) {
    t = GetTopLeftScrollingCell();
    if (row >= m_nFixedRows && row < t.row) return false;
    if (col >= m_nFixedCols && col < t.col) return false;
  }
  x = 0;
  if (col < m_nFixedCols) {
    for (int c = 0; c < col; ++c) x += m_colWidths[c];
  } else {
    x = GetFixedColumnsWidth();
    for (int c = t.col; c < col; ++c) x += m_colWidths[c];
  }
  y = 0;
  if (row < m_nFixedRows) {
    for (int r = 0; r < row; ++r) y += m_rowHeights[r];
  } else {
    y = GetFixedRowsHeight();
    for (int r = t.row; r < row; ++r) y += m_rowHeights[r];
  }
  return true;
}

// The rectangle is inclusive: a cell at x 40 that is 50 wide spans 40 to 89.
bool GridCore::GetCellRect(int row, int col, GridRect& rc) const {
  int x = 0, y = 0;
  if (!GetCellTopLeft(row, col, x, y)) return false;
  rc = {x, y, x + m_colWidths[col] - 1, y + m_rowHeights[row] - 1};
  return true;
}

bool GridCore::GetTextRect(int row, int col, GridRect& rc) const {
  // No image list is ever set, so the text has the whole cell.
  if (!GetCell(row, col)) return false;
  return GetCellRect(row, col, rc);
}

// Both corners must be on screen, because GetCellTopLeft refuses cells scrolled off above or to
// the left.
bool GridCore::GetRangeRect(const GridCellRange& range, GridRect& rc) const {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  if (!GetCellTopLeft(range.minRow, range.minCol, x1, y1)) return false;
  if (!GetCellTopLeft(range.maxRow, range.maxCol, x2, y2)) return false;
  rc = {x1, y1, x2 + m_colWidths[range.maxCol] - 1, y2 + m_rowHeights[range.maxRow] - 1};
  return true;
}

// With no window, or with redraw off, the ranges are left alone.
void GridCore::UpdateScrollRanges() {
  if (!m_allowDraw || !m_window->HasWindow()) return;
  const GridSize client = m_window->ClientSize();
  const int w = GetFixedColumnsWidth(), h = GetFixedRowsHeight();
  const int visibleW = client.cx - w, visibleH = client.cy - h;
  // A range left over from a bigger table would let the view scroll into
  // rows that are gone: without room or without scrolling cells, none.
  if (visibleW <= 0 || visibleH <= 0 || m_nRows <= m_nFixedRows || m_nCols <= m_nFixedCols) {
    m_window->SetScrollRange(kVert, 0, std::max(visibleH, 0));
    m_window->SetScrollRange(kHorz, 0, std::max(visibleW, 0));
    return;
  }
  // For each bar, the value passed first is how far the scrolling part extends past the visible
  // area. For example, rows totalling 1000 with 20 fixed in a 300-high client give 980 - 280 =
  // 700.
  const int virtualW = GetTotalWidth() - w, virtualH = GetTotalHeight() - h;
  m_window->SetScrollRange(kVert, std::max(0, virtualH - visibleH), visibleH);
  m_window->SetScrollRange(kHorz, std::max(0, virtualW - visibleW), visibleW);
}

// Only the top-left corner is tested against the client size, so a partly shown cell counts as
// visible.
bool GridCore::IsCellVisible(int row, int col) const {
  if (!m_window->HasWindow()) return false;
  int x = 0, y = 0;
  if (!GetCellTopLeft(row, col, x, y)) return false;
  const GridSize client = m_window->ClientSize();
  return x < client.cx && y < client.cy;
}

// Each LineScroll runs once per cell of distance, and a negative distance runs nothing, so only
// the needed direction moves. A final step is added when the cell's far edge is still cut off.
void GridCore::EnsureVisible(int row, int col) {
  const GridCellRange v = GetVisibleScrollingRange();
  LineScroll(kHorz, col - v.maxCol, kLineDown);
  LineScroll(kHorz, v.minCol - col, kLineUp);
  LineScroll(kVert, row - v.maxRow, kLineDown);
  LineScroll(kVert, v.minRow - row, kLineUp);
  GridRect rc;
  if (GetCellRect(row, col, rc)) {
    const GridSize client = m_window->ClientSize();
    if (rc.right >= client.cx) OnHScroll(kLineDown);
    if (rc.bottom >= client.cy) OnVScroll(kLineDown);
  }
}

// Each step is a full Scroll call, which scrolls by the size of the current top-left row or
// column.
void GridCore::LineScroll(int bar, int count, int code) {
  for (int i = 0; i < count; ++i) Scroll(bar, code);
}

// Invalidates nothing when there is no window, redraw is off, or the cell is scrolled out of view.
bool GridCore::InvalidateCell(int row, int col) {
  if (!m_window->HasWindow() || !m_allowDraw || !IsValidCell(row, col)) return false;
  GridRect rc;
  if (!IsCellVisible(row, col) || !GetCellRect(row, col, rc)) return false;
  // The repaint area extends 2 pixels right and below the cell rectangle.
  m_window->InvalidateRect({rc.left, rc.top, rc.right + 2, rc.bottom + 2});
  return true;
}

bool GridCore::InvalidateRange(const GridCellRange& range) {
  if (!IsValidRange(range)) return false;
  if (!m_window->HasWindow() || !m_allowDraw) return false;
  // Only the part of the range that is on screen is invalidated.
  const GridCellRange r = range.Intersect(GetVisibleScrollingRange());
  GridRect rc;
  if (!GetRangeRect(r, rc)) return false;
  m_window->InvalidateRect({rc.left, rc.top, rc.right + 2, rc.bottom + 2});
  return true;
}

// A bold request measures at weight 600. One margin is added on every side, and the result is zero
// without a window.
GridSize GridCore::MeasureText(const std::string& text, bool bold) const {
  if (!m_window->HasWindow()) return {};
  GridLogFont font = m_font;
  if (bold) font.weight = 600;
  const GridSize s = m_window->TextExtent(font, text);
  return {s.cx + 2 * m_margin, s.cy + 2 * m_margin};
}

// Heading cells are measured bold, matching how InsertRow and InsertColumn size headings. The
// width takes two margins per side, for example text 40 wide with margin 4 gives 56.
GridSize GridCore::MeasureCell(int row, int col) const {
  GridLogFont font = GetItemFont(row, col);
  if (row < m_nFixedRows || col < m_nFixedCols) font.weight = 600;
  const GridSize s = m_window->TextExtent(font, GetItemText(row, col));
  // The height gets one margin per side, the same as MeasureText.
  return {s.cx + 4 * m_margin, s.cy + 2 * m_margin};
}

// The column becomes as wide as its widest measured cell, heading included.
bool GridCore::AutoSizeColumn(int col) {
  if (col < 0 || col >= m_nCols || !m_window->HasWindow()) return false;
  int w = 0;
  for (int r = 0; r < m_nRows; ++r) w = std::max(w, MeasureCell(r, col).cx);
  m_colWidths[col] = w;
  UpdateScrollRanges();
  return true;
}

bool GridCore::AutoSizeRow(int row) {
  if (row < 0 || row >= m_nRows || !m_window->HasWindow()) return false;
  int h = 0;
  for (int c = 0; c < m_nCols; ++c) h = std::max(h, MeasureCell(row, c).cy);
  m_rowHeights[row] = h;
  UpdateScrollRanges();
  return true;
}

void GridCore::AutoSizeColumns() {
  for (int c = 0; c < m_nCols; ++c) AutoSizeColumn(c);
}

void GridCore::AutoSizeRows() {
  for (int r = 0; r < m_nRows; ++r) AutoSizeRow(r);
}

// All sizes go to 0 and then to the largest cell in each row and column. This takes one pass
// instead of one per column plus one per row.
void GridCore::AutoSize() {
  if (!m_window->HasWindow()) return;
  std::fill(m_colWidths.begin(), m_colWidths.end(), 0);
  std::fill(m_rowHeights.begin(), m_rowHeights.end(), 0);
  for (int r = 0; r < m_nRows; ++r)
    for (int c = 0; c < m_nCols; ++c) {
      const GridSize s = MeasureCell(r, c);
      m_colWidths[c] = std::max(m_colWidths[c], s.cx);
      m_rowHeights[r] = std::max(m_rowHeights[r], s.cy);
    }
  if (m_allowDraw) {
    UpdateScrollRanges();
    m_window->InvalidateAll();
  }
}

namespace {
// Spreads d pixels over the sizes, the remainder one pixel at a time from
// the first; no size goes below 0, what cannot be taken from one is left.
void Stretch(std::vector<int>& sizes, int d) {
  // An empty vector has nothing to share, which also keeps the division below from dividing by
  // zero.
  const int n = static_cast<int>(sizes.size());
  if (n == 0) return;
  // Division truncates toward zero, so a shrink gives a negative rest. For d = -7 over 3 sizes,
  // each is -2 and rest is -1, so the first size loses 3 and the others lose 2.
  const int each = d / n;
  const int rest = d % n;
  for (int i = 0; i < n; ++i) {
    int add = each;
    if (d > 0 && i < rest) add += 1;
    if (d <= 0 && i < -rest) add -= 1;
    sizes[i] = std::max(0, sizes[i] + add);
  }
}
}  // namespace

// The gap between the client width and the total width is spread over all columns, including the
// fixed ones, so the total matches the client width unless a column hits 0.
void GridCore::StretchColumnsToClient() {
  if (m_nCols == 0) return;
  Stretch(m_colWidths, m_window->ClientSize().cx - GetTotalWidth());
  if (m_allowDraw && m_window->HasWindow()) m_window->InvalidateAll();
}

void GridCore::StretchRowsToClient() {
  if (m_nRows == 0) return;
  Stretch(m_rowHeights, m_window->ClientSize().cy - GetTotalHeight());
  if (m_allowDraw && m_window->HasWindow()) m_window->InvalidateAll();
}

// The columns are stretched both before and after the rows.
void GridCore::StretchToClient() {
  StretchColumnsToClient();
  StretchRowsToClient();
  StretchColumnsToClient();
}

// ---------------------------------------------------------------- settings

void GridCore::SetEditable(bool on) {
  // Re-setting the same focus cell re-applies its focus state, so the focused or selected look
  // follows the new editable setting at once.
  m_editable = on;
  SetFocusCellId(m_focus);
}

// The current set is remembered so OnSysColorChange can tell which colours were never customised.
void GridCore::InitColours(const GridSysColours& sys) {
  m_sys = sys;
  m_textColour = sys.windowText;
  m_textBkColour = sys.window;
  m_bkColour = sys.buttonShadow;
  m_fixedTextColour = sys.windowText;
  m_fixedBkColour = sys.buttonFace;
}

// Only colours still equal to the old system colour follow the change. A text colour set to any
// other value stays as it is.
void GridCore::OnSysColorChange(const GridSysColours& now) {
  if (m_textColour == m_sys.windowText) m_textColour = now.windowText;
  if (m_fixedTextColour == m_sys.windowText) m_fixedTextColour = now.windowText;
  if (m_textBkColour == m_sys.window) m_textBkColour = now.window;
  if (m_bkColour == m_sys.buttonShadow) m_bkColour = now.buttonShadow;
  if (m_fixedBkColour == m_sys.buttonFace) m_fixedBkColour = now.buttonFace;
  m_sys = now;
}

// ---------------------------------------------------------------- window

long GridCore::SendNotify(int row, int col, int code) {
  // Without a window nothing is sent, and 0 is returned.
  if (!m_window->HasWindow()) return 0;
  GridNotify n;
  n.grid = this;
  n.ctrlId = m_window->ControlId();
  n.code = code;
  n.row = row;
  n.col = col;
  return m_window->NotifyOwner(n);
}

// Turning drawing back on repaints everything once, because changes made while it was off were not
// drawn.
void GridCore::SetRedraw(bool allow, bool resetScrollBars) {
  if (allow && !m_allowDraw && m_window->HasWindow()) m_window->InvalidateAll();
  m_allowDraw = allow;
  if (resetScrollBars) UpdateScrollRanges();
}

bool GridCore::RedrawCell(int row, int col) {
  if (!m_allowDraw || !IsCellVisible(row, col)) return false;
  GridRect rc;
  if (!GetCellRect(row, col, rc)) return false;
  m_window->InvalidateRect({rc.left, rc.top, rc.right + 2, rc.bottom + 2});
  return true;
}

// Every cell is redrawn even after one fails, since the call comes before the &&. The result is
// false if any cell was not redrawn.
bool GridCore::RedrawRow(int row) {
  bool ok = true;
  for (int c = 0; c < m_nCols; ++c) ok = RedrawCell(row, c) && ok;
  return ok;
}

bool GridCore::RedrawColumn(int col) {
  bool ok = true;
  for (int r = 0; r < m_nRows; ++r) ok = RedrawCell(r, col) && ok;
  return ok;
}

void GridCore::OnSize() {
  // m_inSize stops a nested call, made while the scroll ranges are being updated, from running
  // again.
  if (m_inSize || !m_window->HasWindow()) return;
  m_inSize = true;
  UpdateScrollRanges();
  m_inSize = false;
}

// ---------------------------------------------------------------- scrolling

int GridCore::GetScrollPosition(int bar, bool track) const { return m_window->GetScrollPos(bar, track); }

bool GridCore::SetScrollPosition(int bar, int pos) { return m_window->SetScrollPos(bar, pos); }

// Walks the sizes until their sum reaches the scroll position. With 50-pixel columns and a
// position of 50, the top-left column is the first scrolling column plus one. The last row or
// column is never passed.
GridCellId GridCore::GetTopLeftScrollingCell() const {
  const int v = GetScrollPosition(kVert), x = GetScrollPosition(kHorz);
  GridCellId t{m_nFixedRows, m_nFixedCols};
  for (int run = 0; run < x && t.col < m_nCols - 1; ++t.col) run += m_colWidths[t.col];
  for (int run = 0; run < v && t.row < m_nRows - 1; ++t.row) run += m_rowHeights[t.row];
  return t;
}

// Rows are added from the top-left scrolling row until the running height reaches the client
// bottom. That row, possibly cut off, is the last visible one, and if the end of the table is
// reached first the last row counts. Columns work the same way.
GridCellRange GridCore::VisibleRange(bool clamp, int* right, int* bottom) const {
  const GridSize client = m_window->ClientSize();
  const GridCellId t = GetTopLeftScrollingCell();
  int y = GetFixedRowsHeight(), lastRow = m_nRows - 1;
  for (int r = t.row; r < m_nRows; ++r) {
    y += m_rowHeights[r];
    // With clamp the reported edge stops at the client edge, and without it the reported edge is
    // where the last row really ends.
    if (y >= client.cy) {
      if (clamp) y = client.cy;
      lastRow = r;
      break;
    }
  }
  int x = GetFixedColumnsWidth(), lastCol = m_nCols - 1;
  for (int c = t.col; c < m_nCols; ++c) {
    x += m_colWidths[c];
    if (x >= client.cx) {
      if (clamp) x = client.cx;
      lastCol = c;
      break;
    }
  }
  if (right) *right = x;
  if (bottom) *bottom = y;
  return {t.row, t.col, lastRow, lastCol};
}

GridCellRange GridCore::GetVisibleScrollingRange(GridRect* rect) const {
  int right = 0, bottom = 0;
  const GridCellRange r = VisibleRange(true, &right, &bottom);
  if (rect) *rect = {0, 0, right, bottom};
  return r;
}

// A last row or column that runs past the client edge is dropped, so the range holds only cells
// shown whole. Index 0 is never dropped.
GridCellRange GridCore::GetUnobstructedScrollingRange() const {
  int right = 0, bottom = 0;
  GridCellRange r = VisibleRange(false, &right, &bottom);
  const GridSize client = m_window->ClientSize();
  if (r.maxRow > 0 && bottom > client.cy) --r.maxRow;
  if (r.maxCol > 0 && right > client.cx) --r.maxCol;
  return r;
}

// An empty table gives maxima of -1, which IsValidRange rejects.
GridCellRange GridCore::GetCellRange() const { return {0, 0, m_nRows - 1, m_nCols - 1}; }

namespace {
// Index of the size under `at` along one axis, or -1.
int HitAxis(int at, bool allowFixed, int fixedCount, int count, int start, const std::vector<int>& sizes) {
  // A point inside the headings maps to a fixed index, or to -1 when fixed cells are not allowed.
  // Any other point is counted from the start index after the heading band, for example heading
  // 20, start 3, sizes 30: a point at 45 falls in index 3.
  int fixedSize = 0;
  for (int i = 0; i < fixedCount; ++i) fixedSize += sizes[i];
  if (at < 0 || (!allowFixed && at < fixedSize)) return -1;
  if (at < fixedSize) {
    int run = 0;
    for (int i = 0; i < fixedCount; ++i) {
      run += sizes[i];
      if (run > at) return i;
    }
    return -1;
  }
  int run = fixedSize;
  for (int i = start; i < count; ++i) {
    run += sizes[i];
    if (run > at) return i;
  }
  return -1;
}
}  // namespace

GridCellId GridCore::GetCellFromPoint(int x, int y, bool allowFixed) const {
  const GridCellId t = GetTopLeftScrollingCell();
  return {HitAxis(y, allowFixed, m_nFixedRows, m_nRows, t.row, m_rowHeights),
          HitAxis(x, allowFixed, m_nFixedCols, m_nCols, t.col, m_colWidths)};
}

// A range is valid only when both corners are inside the table and min does not exceed max on
// either axis. The empty range from GetSelectedRange therefore fails.
bool GridCore::IsValidRange(const GridCellRange& r) const {
  return r.minRow >= 0 && r.minCol >= 0 && r.maxRow >= 0 && r.maxCol >= 0 && r.maxRow < m_nRows &&
         r.maxCol < m_nCols && r.minRow <= r.maxRow && r.minCol <= r.maxCol;
}

// Only points in the fixed columns count. A point is over a divider within m_resizeCaptureRange of
// a row's bottom, or of its top unless it is the first row.
bool GridCore::IsOverRowDivider(int x, int y) const {
  if (x >= GetFixedColumnsWidth()) return false;
  const GridCellId c = GetCellFromPoint(x, y);
  int left = 0, top = 0;
  if (!GetCellTopLeft(c.row, c.col, left, top)) return false;
  if (y < top + m_resizeCaptureRange && c.row != 0) return true;
  return y > top + m_rowHeights[c.row] - m_resizeCaptureRange;
}

bool GridCore::IsOverColumnDivider(int x, int y) const {
  if (y >= GetFixedRowsHeight()) return false;
  const GridCellId c = GetCellFromPoint(x, y);
  int left = 0, top = 0;
  if (!GetCellTopLeft(c.row, c.col, left, top)) return false;
  if (x < left + m_resizeCaptureRange && c.col != 0) return true;
  return x > left + m_colWidths[c.col] - m_resizeCaptureRange;
}

void GridCore::OnHScroll(int code) { Scroll(kHorz, code); }
void GridCore::OnVScroll(int code) { Scroll(kVert, code); }

// The grid takes keyboard focus before any scroll. Each case returns early when already at the end
// it moves toward.
void GridCore::Scroll(int bar, int code) {
  if (!m_window->HasFocus()) m_window->TakeFocus();
  const bool vert = bar == kVert;
  const int p = GetScrollPosition(bar);
  const int max = m_window->GetScrollMax(bar);
  const GridCellId t = GetTopLeftScrollingCell();
  const GridSize client = m_window->ClientSize();
  const int fixed = vert ? GetFixedRowsHeight() : GetFixedColumnsWidth();
  const int extent = vert ? client.cy : client.cx;
  const auto strip = [&](int from, int to) {
    return vert ? GridRect{0, from, client.cx, to} : GridRect{from, 0, to, client.cy};
  };
  switch (code) {
    // One line is the size of the current top-left row or column, so the position stays on a
    // boundary. A size of 0 or a refused position stops the scroll.
    case kLineDown: {
      if (p >= max) return;
      const int d = vert ? GetRowHeight(t.row) : GetColumnWidth(t.col);
      if (d <= 0 || !SetScrollPosition(bar, p + d)) return;
      // The content past the heading band, less the line leaving view, is moved back by d so the
      // headings stay put.
      const GridRect area = strip(fixed + d, extent);
      m_window->ScrollClient(vert ? 0 : -d, vert ? -d : 0, area);
      // Only the strip uncovered at the far edge needs new paint, and it never reaches into the
      // heading band.
      m_window->InvalidateRect(strip(std::max(fixed, extent - d), extent));
      return;
    }
    // Scrolling back uses the size of the row or column before the top-left one, and nothing
    // happens when the first scrolling one is already at the top.
    case kLineUp: {
      if (p <= 0) return;
      const int first = vert ? m_nFixedRows : m_nFixedCols;
      const int at = vert ? t.row : t.col;
      if (at <= first) return;
      const int d = vert ? GetRowHeight(at - 1) : GetColumnWidth(at - 1);
      // The position is floored at 0 so a size larger than the position cannot go negative.
      if (!SetScrollPosition(bar, std::max(0, p - d))) return;
      m_window->ScrollClient(vert ? 0 : d, vert ? d : 0, strip(fixed, extent));
      m_window->InvalidateRect(strip(fixed, fixed + d));
      return;
    }
    // A page is the client extent less the heading band. With a 300-high client and 20 of
    // headings, the position moves by 280, capped at the maximum.
    case kPageDown:
      if (p >= max) return;
      SetScrollPosition(bar, std::min(max, p + extent - fixed));
      m_window->InvalidateRect(strip(fixed, extent));
      return;
    case kPageUp:
      if (p <= 0) return;
      SetScrollPosition(bar, std::max(0, p - (extent - fixed)));
      m_window->InvalidateRect(strip(fixed, extent));
      return;
    // The tracked thumb position becomes the real position, and the area is repainted only if that
    // changed the top-left cell.
    case kThumbPosition:
    case kThumbTrack:
      SetScrollPosition(bar, GetScrollPosition(bar, true));
      if (!(GetTopLeftScrollingCell() == t)) m_window->InvalidateRect(strip(fixed, extent));
      return;
    case kTop:
      if (p <= 0) return;
      SetScrollPosition(bar, 0);
      m_window->InvalidateAll();
      return;
    case kBottom:
      if (p >= max) return;
      SetScrollPosition(bar, max);
      m_window->InvalidateAll();
      return;
    default:
      return;
  }
}

// Other timer ids are ignored. The cursor position is read again after the vertical step, because
// that step may have scrolled.
void GridCore::OnTimer(int id) {
  if (id != 0x201) return;
  int x = 0, y = 0;
  if (!m_window->CursorPos(x, y)) return;
  const GridSize client = m_window->ClientSize();
  const int h = GetFixedRowsHeight(), w = GetFixedColumnsWidth();
  const int right = client.cx - 1, bottom = client.cy - 1;
  // Past the bottom edge, the focus moves down and the selection extends to the cell on the
  // client's bottom line. Above the bottom of the heading band, it moves up and extends to the
  // cell just below the headings.
  if (y > bottom) {
    OnKeyDown(gridkey::kDown, false, false);
    SelectForMode(GetCellFromPoint(std::clamp(x, 0, std::max(0, right)), bottom));
  } else if (y < h) {
    OnKeyDown(gridkey::kUp, false, false);
    SelectForMode(GetCellFromPoint(std::clamp(x, 0, std::max(0, right)), h + 1));
  }
  if (!m_window->CursorPos(x, y)) return;
  if (x > right) {
    OnKeyDown(gridkey::kRight, false, false);
    SelectForMode(GetCellFromPoint(right, std::clamp(y, 0, std::max(0, bottom))));
  } else if (x < w) {
    OnKeyDown(gridkey::kLeft, false, false);
    SelectForMode(GetCellFromPoint(w + 1, std::clamp(y, 0, std::max(0, bottom))));
  }
}

// ---------------------------------------------------------------- focus and selection

void GridCore::ApplyFocusState(const GridCellId& cell) {
  // The state comes from the cell itself, so an invalid cell reads as 0.
  const uint32_t state = GetItemState(cell.row, cell.col);
  // A grid that cannot be edited shows its focus as a selected cell; the
  // read-only and modified marks stay, so Delete never empties a locked cell.
  SetItemState(cell.row, cell.col,
               m_editable ? state | gridstate::kFocused : gridstate::kSelected | (state & kFocusKeep));
}

// The heading cells in the focus cell's column and row are redrawn when that column or row
// changes, so their highlight can follow.
void GridCore::RedrawFixedOf(int row, int col, bool colChanged, bool rowChanged) {
  if (colChanged)
    for (int r = 0; r < m_nFixedRows; ++r) RedrawCell(r, col);
  if (rowChanged)
    for (int c = 0; c < m_nFixedCols; ++c) RedrawCell(row, c);
}

// Returns the previous focus cell. The old cell gets a changing notice before it loses its focused
// bit, and the new cell gets a changed notice after it gains its look.
GridCellId GridCore::SetFocusCellId(GridCellId cell) {
  // The same cell again only refreshes its look and headings. SetEditable relies on this.
  if (cell == m_focus) {
    if (IsValidCell(m_focus)) {
      ApplyFocusState(m_focus);
      RedrawCell(m_focus);
      RedrawFixedOf(m_focus.row, m_focus.col, true, true);
    }
    return m_focus;
  }
  // m_focus is switched before the old cell's notice is sent, so a handler already sees the new
  // focus.
  const GridCellId prev = m_focus;
  m_focus = cell;
  if (IsValidCell(prev)) {
    SendNotify(prev.row, prev.col, gridnotify::kItemChanging);
    SetItemState(prev.row, prev.col, GetItemState(prev.row, prev.col) & ~gridstate::kFocused);
    RedrawCell(prev);
    RedrawFixedOf(prev.row, prev.col, prev.col != cell.col, prev.row != cell.row);
  }
  if (IsValidCell(m_focus)) {
    ApplyFocusState(m_focus);
    RedrawCell(m_focus);
    RedrawFixedOf(m_focus.row, m_focus.col, prev.col != m_focus.col, prev.row != m_focus.row);
    SendNotify(m_focus.row, m_focus.col, gridnotify::kItemChanged);
  }
  return prev;
}

// repaintNow redraws at once when the cell is visible and drawing is on. Otherwise the cell is
// only invalidated.
void GridCore::MarkCell(int row, int col, bool on, bool repaintNow) {
  const uint32_t state = GetItemState(row, col);
  SetItemState(row, col, on ? state | gridstate::kSelected : state & ~gridstate::kSelected);
  if (repaintNow)
    RedrawCell(row, col);
  else
    InvalidateCell(row, col);
}

// The old selection is cleared, then the cells kept from before a Ctrl-click are re-marked, then
// the range is marked. Any range failing IsValidRange only clears, as ClearSelection's -1s do.
void GridCore::SetSelectedRange(int minRow, int minCol, int maxRow, int maxCol, bool repaintNow) {
  if (!m_selectionEnabled) return;
  const GridCellRange range{minRow, minCol, maxRow, maxCol};
  const auto inside = [&](const GridCellId& c) {
    return c.row >= minRow && c.row <= maxRow && c.col >= minCol && c.col <= maxCol;
  };
  // Clearing a bit takes the cell out of the map being walked: walk a copy.
  const auto selected = m_selected;
  // Cells that stay inside the new range are not repainted here, since marking them again below
  // repaints them.
  for (const auto& [key, cell] : selected) {
    if (!IsValidCell(cell)) continue;
    const uint32_t state = GetItemState(cell.row, cell.col);
    SetItemState(cell.row, cell.col, state & ~gridstate::kSelected);
    if (!inside(cell)) {
      if (repaintNow)
        RedrawCell(cell);
      else
        InvalidateCell(cell);
    }
  }
  // m_prevSelected holds the selection taken at a Ctrl-click, so a Ctrl-drag adds to it.
  // Single-row selection never keeps it.
  if (!m_singleRowSelection) {
    const auto previous = m_prevSelected;
    for (const auto& [key, cell] : previous)
      if (IsValidCell(cell)) MarkCell(cell.row, cell.col, true, repaintNow);
  }
  // Cells that are already selected, for example those restored from m_prevSelected, are not
  // marked a second time.
  if (IsValidRange(range)) {
    for (int r = minRow; r <= maxRow; ++r)
      for (int c = minCol; c <= maxCol; ++c)
        if (!(GetItemState(r, c) & gridstate::kSelected)) MarkCell(r, c, true, repaintNow);
  }
}

// Selects every scrolling cell, leaving the headings unselected.
void GridCore::SelectAllCells() {
  if (!m_selectionEnabled) return;
  SetSelectedRange(m_nFixedRows, m_nFixedCols, m_nRows - 1, m_nCols - 1);
}

// The columns between m_selectionStart and the given cell are selected in full, all scrolling rows
// included, in either order.
void GridCore::SelectColumns(GridCellId cell) {
  if (!m_selectionEnabled || !IsValidCell(cell) || cell.col < m_nFixedCols) return;
  SetSelectedRange(m_nFixedRows, std::min(m_selectionStart.col, cell.col), m_nRows - 1,
                   std::max(m_selectionStart.col, cell.col));
}

void GridCore::SelectRows(GridCellId cell) {
  if (!m_selectionEnabled || !IsValidCell(cell) || cell.row < m_nFixedRows) return;
  if (m_listMode && m_singleRowSelection)
    SetSelectedRange(cell.row, m_nFixedCols, cell.row, m_nCols - 1);
  else
    SetSelectedRange(std::min(m_selectionStart.row, cell.row), m_nFixedCols,
                     std::max(m_selectionStart.row, cell.row), m_nCols - 1);
}

void GridCore::SelectCells(GridCellId cell) {
  if (!m_selectionEnabled || !IsValidCell(cell) || cell.row < m_nFixedRows || cell.col < m_nFixedCols)
    return;
  SetSelectedRange(std::min(m_selectionStart.row, cell.row), std::min(m_selectionStart.col, cell.col),
                   std::max(m_selectionStart.row, cell.row), std::max(m_selectionStart.col, cell.col));
}

// Dispatches on m_mouseMode. The keyboard, timer and header code set that mode before calling
// here.
void GridCore::SelectForMode(GridCellId cell) {
  if (!m_selectionEnabled) return;
  switch (m_mouseMode) {
    case gridmouse::kSelectAll: SelectAllCells(); break;
    case gridmouse::kSelectColumns: SelectColumns(cell); break;
    case gridmouse::kSelectRows: SelectRows(cell); break;
    case gridmouse::kSelectCells: SelectCells(cell); break;
    default: break;
  }
}

// An all -1 range fails IsValidRange, so this only clears the selection before dropping the focus.
void GridCore::ClearSelection() {
  SetSelectedRange(-1, -1, -1, -1);
  SetFocusCell(-1, -1);
}

// Returns the bounding box of the selected cells, not the cells themselves. With nothing selected,
// min starts past the table and max at -1, so the result is invalid.
GridCellRange GridCore::GetSelectedRange() const {
  GridCellRange r{m_nRows, m_nCols, -1, -1};
  for (const auto& [key, cell] : m_selected) {
    r.minRow = std::min(r.minRow, cell.row);
    r.minCol = std::min(r.minCol, cell.col);
    r.maxRow = std::max(r.maxRow, cell.row);
    r.maxCol = std::max(r.maxCol, cell.col);
  }
  return r;
}

// ---------------------------------------------------------------- keys

bool GridCore::OnKeyDown(int key, bool shift, bool ctrl) {
  using namespace gridkey;
  // Without a valid focus cell, no key does anything.
  if (!IsValidCell(m_focus)) return false;
  GridCellId next = m_focus;
  bool lineChange = false, wrapped = false, handled = true;
  // The Ctrl shortcuts run first. The key then still goes through the navigation switch below,
  // which decides the return value.
  if (ctrl) {
    switch (key) {
      case 'A': OnEditSelectAll(); break;
      case 'C': OnEditCopy(); break;
      case 'V': OnEditPaste(); break;
      case 'X': OnEditCut(); break;
      default: break;
    }
  }
  const int lastRow = m_nRows - 1, lastCol = m_nCols - 1;
  switch (key) {
    case kTab:
      if (!shift) {
        if (next.col < lastCol) {
          ++next.col;
        } else if (next.row < lastRow) {
          ++next.row, next.col = m_nFixedCols, lineChange = true;
        } else {
          next.row = m_nFixedRows, next.col = m_nFixedCols, lineChange = true, wrapped = true;
        }
      } else {
        if (next.col > m_nFixedCols)
          --next.col;
        else if (next.col == m_nFixedCols && next.row > m_nFixedRows)
          --next.row, next.col = lastCol, lineChange = true;
      }
      break;
    // PageDown and PageUp move the focus by as many rows as the view actually scrolled. If it
    // could not scroll, the focus jumps to the last row, or to the first scrolling row.
    case kNext:
    case kPrior: {
      const int before = GetTopLeftScrollingCell().row;
      OnVScroll(key == kNext ? kPageDown : kPageUp);
      // For example, a page that moved the top row from 5 to 17 moves the focus from row 8 to row
      // 20, capped at the last row.
      const int d = GetTopLeftScrollingCell().row - before;
      if (key == kNext)
        next.row = d != 0 ? std::min(next.row + d, lastRow) : lastRow;
      else
        next.row = d != 0 ? std::max(next.row + d, m_nFixedRows) : m_nFixedRows;
      break;
    }
    case kEnd:
      OnVScroll(kBottom);
      next.row = lastRow;
      break;
    case kHome:
      OnVScroll(kTop);
      next.row = m_nFixedRows;
      break;
    case kLeft:
      if (next.col > m_nFixedCols) --next.col;
      break;
    case kRight:
      if (next.col < lastCol) ++next.col;
      break;
    case kUp:
      if (next.row > m_nFixedRows)
        --next.row;
      else
        next.row = lastRow, wrapped = true;
      break;
    case kDown:
      // Wrapping goes to the first scrolling row: row 1 may be a heading.
      if (next.row < lastRow)
        ++next.row;
      else
        next.row = m_nFixedRows, wrapped = true;
      break;
    case kDelete:
      if (!(GetItemState(m_focus.row, m_focus.col) & gridstate::kReadOnly)) {
        SetItemText(m_focus.row, m_focus.col, "");
        SetModified(true, m_focus.row, m_focus.col);
        SendNotify(m_focus.row, m_focus.col, gridnotify::kDeleteItem);
        RedrawCell(m_focus);
      }
      break;
    default:
      handled = false;
      break;
  }
  // A key that does not move the focus, or moves it off the table, ends here.
  if (next == m_focus || !IsValidCell(next)) return handled;
  // Outside a mouse gesture, a move collapses the selection onto the new cell, or onto its row in
  // list mode. The select mode is set only for the SelectForMode call and then reset to idle.
  if (m_mouseMode == gridmouse::kIdle) {
    m_prevSelected.clear();
    m_mouseMode = m_listMode ? gridmouse::kSelectRows : gridmouse::kSelectCells;
    // m_focus is assigned directly rather than through SetFocusCellId, so the moved-to cell is
    // marked by the selection.
    m_selectionStart = next;
    SetFocusCell(-1, -1);
    m_focus = next;
    SelectForMode(next);
    m_mouseMode = gridmouse::kIdle;
  }
  // A cell already on screen needs no scroll and no full repaint.
  if (IsCellVisible(next)) return handled;
  EnsureVisible(next);
  // A wrap has just been scrolled into view; one more step would hide it.
  if (!wrapped) {
    switch (key) {
      case kTab:
        if (shift) {
          if (lineChange) {
            OnVScroll(kLineUp);
            SetScrollPosition(kHorz, m_window->GetScrollMax(kHorz));
          } else {
            OnHScroll(kLineUp);
          }
        } else {
          if (lineChange) {
            OnVScroll(kLineDown);
            SetScrollPosition(kHorz, 0);
          } else {
            OnHScroll(kLineDown);
          }
        }
        break;
      case kLeft: OnHScroll(kLineUp); break;
      case kUp: OnVScroll(kLineUp); break;
      case kRight: OnHScroll(kLineDown); break;
      case kDown: OnVScroll(kLineDown); break;
      default: break;
    }
  }
  m_window->InvalidateAll();
  return handled;
}

// A plain typed character starts an edit on the focus cell and becomes its first key. Ctrl
// combinations, characters typed during a mouse gesture, and Tab when m_handleTab is set do not
// start one.
void GridCore::OnChar(int ch, bool ctrl) {
  if (!ctrl && m_mouseMode == gridmouse::kIdle && (!m_handleTab || ch != gridkey::kTab))
    BeginCellEdit(m_focus.row, m_focus.col, ch);
}

// The edited text is stored only if it differs. The owner is told the edit ended, and then the key
// that ended it is replayed.
void GridCore::OnEndInPlaceEdit(const GridDispInfo& info) {
  if (!m_window->HasWindow()) return;
  const GridItem& item = info.item;
  EndCellEdit(item.row, item.col, item.text);
  InvalidateCell(item.row, item.col);
  SendNotify(item.row, item.col, gridnotify::kEndLabelEdit);
  // The item's data field carries the key that closed the editor. Tab, and keys from kPrior
  // through kDown in their numeric order, move the focus and open an editor on the next cell.
  const int key = static_cast<int>(item.data);
  if (key == gridkey::kTab || (key >= gridkey::kPrior && key <= gridkey::kDown)) {
    OnKeyDown(key, false, false);
    BeginCellEdit(m_focus.row, m_focus.col, key);
  }
}

// Capture lost to another window stops auto-scroll and ends a drag. Capture changes within the
// grid are ignored.
void GridCore::OnCaptureChanged(bool toOtherWindow) {
  if (!toOtherWindow) return;
  if (m_timerId != 0) {
    m_window->KillTimer(m_timerId);
    m_timerId = 0;
  }
  if (m_mouseMode == gridmouse::kDragging) m_mouseMode = gridmouse::kIdle;
}

void GridCore::BeginCellEdit(int row, int col, int firstKey) {
  // A character typed with no focus cell would otherwise scroll the view
  // towards a cell that does not exist.
  if (!IsValidCell(row, col)) return;
  // Scrolling may change what is visible, so the cell is checked again before the editor is placed
  // on its rectangle.
  EnsureVisible(row, col);
  if (!IsValidCell(row, col) || !IsCellEditable(row, col) || !IsCellVisible(row, col)) return;
  GridRect rect;
  if (!GetCellRect(row, col, rect)) return;
  SendNotify(row, col, gridnotify::kBeginLabelEdit);
  GridItem item;
  item.row = row;
  item.col = col;
  item.mask = gridmask::kText | gridmask::kFormat;
  if (!GetItem(&item)) return;
  // The editor's alignment follows the cell format. Right takes precedence over centre, and left
  // is the fallback.
  const int style = (item.format & gridformat::kRight)    ? gridedit::kRight
                    : (item.format & gridformat::kCenter) ? gridedit::kCenter
                                                          : gridedit::kLeft;
  CreateInPlaceEditControl(rect, style, gridedit::kControlId, row, col, item.text, firstKey);
}

// Unchanged text neither marks the cell modified nor triggers a repaint.
void GridCore::EndCellEdit(int row, int col, const std::string& text) {
  if (GetItemText(row, col) == text) return;
  SetItemText(row, col, text);
  SetModified(true, row, col);
}

// ---------------------------------------------------------------- mouse

void GridCore::FocusAsPressed(GridCellId cell) {
  // Clearing the focus first means that even the same cell goes through the full change path and
  // its notifications. The cell then shows as selected, keeping only its read-only and modified
  // bits.
  SetFocusCell(-1, -1);
  SetFocusCellId(cell);
  SetItemState(cell.row, cell.col, gridstate::kSelected | (GetItemState(cell.row, cell.col) & kFocusKeep));
  m_window->InvalidateAll();
}

// Row 0 is ignored. A click in column 0 acts on column 1, and Shift extends the selection from the
// current focus instead of from the clicked cell.
void GridCore::OnLButtonDown(unsigned flags, int x, int y) {
  const bool hadFocus = m_window->HasFocus();
  m_mouseMode = gridmouse::kSelectRows;
  // Fixed cells are allowed here so header clicks can be recognised below.
  m_clickCell = GetCellFromPoint(x, y, true);
  if (m_clickCell.row == 0) return;
  if (m_clickCell.col == 0) m_clickCell.col = 1;
  if (!IsValidCell(m_clickCell)) return;
  m_selectionStart = (flags & gridmk::kShift) ? m_focus : m_clickCell;
  m_window->TakeFocus();
  FocusAsPressed(m_clickCell);
  // FocusAsPressed has just marked the cell selected. With drag-and-drop on and focus already
  // held, the press waits for the release instead of starting a selection drag.
  if (m_dragAndDrop && hadFocus && (GetItemState(m_clickCell.row, m_clickCell.col) & gridstate::kSelected)) {
    m_mouseMode = gridmouse::kDragOnRelease;
    return;
  }
  m_window->SetCapture(true);
  m_prevSelected.clear();
  // With Ctrl, the current selection is kept so SetSelectedRange adds the drag to it.
  if (flags & gridmk::kControl) m_prevSelected = m_selected;
  if (m_clickCell.row < m_nFixedRows) {
    OnHeaderRowClick(m_clickCell);
    return;
  }
  if (m_clickCell.col < m_nFixedCols) return;
  m_mouseMode = m_listMode ? gridmouse::kSelectRows : gridmouse::kSelectCells;
  SelectForMode(m_clickCell);
}

// Capture and the auto-scroll timer are released first. Then a pending edit starts, or a pending
// drag clears the selection, and the mode returns to idle.
void GridCore::OnLButtonUp(unsigned /*flags*/, int /*x*/, int /*y*/) {
  if (m_window->HasCapture()) {
    m_window->SetCapture(false);
    if (m_timerId != 0) m_window->KillTimer(m_timerId);
    m_timerId = 0;
  }
  // The click is posted to the owner only when the press landed on a valid cell.
  if (m_mouseMode == gridmouse::kEditOnRelease)
    BeginCellEdit(m_focus.row, m_focus.col, gridkey::kLButton);
  else if (m_mouseMode == gridmouse::kDragOnRelease)
    ClearSelection();
  m_mouseMode = gridmouse::kIdle;
  if (IsValidCell(m_clickCell) && m_window->HasWindow()) m_window->PostClickToOwner();
}

// Double clicks during a gesture are ignored. In an editable grid, the edit starts on the
// following button release through kEditOnRelease rather than at once.
void GridCore::OnLButtonDblClk(unsigned /*flags*/, int x, int y) {
  const GridCellId cell = GetCellFromPoint(x, y, true);
  if (!IsValidCell(cell) || m_mouseMode != gridmouse::kIdle) return;
  if (m_editable) {
    if (cell.row >= m_nFixedRows && cell.col >= m_nFixedCols) {
      m_window->TakeFocus();
      m_window->SetCapture(true);
      SetFocusCell(std::max(cell.row, m_nFixedRows), std::max(cell.col, m_nFixedCols));
      m_mouseMode = gridmouse::kEditOnRelease;
    }
    return;
  }
  if (cell.row < m_nFixedRows || cell.col > m_nFixedCols) return;
  BeginCellEdit(cell.row, cell.col, gridkey::kLButton);
  if (IsValidCell(m_clickCell)) m_focus = m_clickCell;
  SendNotify(cell.row, cell.col, gridnotify::kDblClk);
}

// A right click on the focus cell leaves the selection as is and arms an edit. Anywhere else, the
// focus is dropped and the selection is moved to the clicked cell before the menu opens.
void GridCore::OnRButtonDown(unsigned flags, int x, int y) {
  m_mouseMode = gridmouse::kSelectRows;
  m_clickCell = GetCellFromPoint(x, y, true);
  if (m_clickCell.row == 0 || !IsValidCell(m_clickCell)) return;
  m_selectionStart = (flags & gridmk::kShift) ? m_focus : m_clickCell;
  m_window->TakeFocus();
  // This is computed before the menu runs, so the later focus repair knows whether the click was
  // on the old focus.
  const bool onFocus = m_clickCell == m_focus;
  if (onFocus) {
    m_mouseMode = gridmouse::kEditOnRelease;
  } else {
    SetFocusCell(-1, -1);
    SelectForMode(m_clickCell);
  }
  m_rightClickCell = m_clickCell;
  // The chosen command is held until the focus has been placed, and 0 means no command.
  const int command = m_window->TrackPresetMenu(x, y);
  // The row the menu was opened on is the row the owner's command acts on:
  // the focus goes there before the command arrives, and the keyboard works
  // again at once.
  m_mouseMode = gridmouse::kIdle;
  if (!onFocus && !IsValidCell(m_focus) && IsValidCell(m_rightClickCell)) {
    GridCellId cell = m_rightClickCell;
    if (cell.col == 0) cell.col = std::min(1, m_nCols - 1);
    FocusAsPressed(cell);
  }
  if (command != 0) m_window->PostCommandToOwner(command);
}

void GridCore::OnMouseWheel(unsigned /*flags*/, int delta) {
  // What a notch does not yet amount to waits for the next one, so the small
  // steps of a touchpad add up.
  if (m_wheelLines == -1) {
    // With m_wheelLines at -1, each 120 of accumulated delta is one page. Positive deltas page up.
    m_wheelRest += delta;
    const int n = m_wheelRest / 120;
    m_wheelRest -= n * 120;
    if (n > 0) m_window->PostScroll(kVert, kPageUp, n);
    if (n < 0) m_window->PostScroll(kVert, kPageDown, -n);
    return;
  }
  // Otherwise the delta is scaled by lines per step. With 3 lines, a delta of 120 gives 360, so
  // three line-up scrolls are posted. A delta of -40 gives -120, so one line-down is posted.
  // Truncation keeps the remainder's sign.
  m_wheelRest += delta * m_wheelLines;
  const int n = m_wheelRest / 120;
  m_wheelRest -= n * 120;
  if (n > 0) m_window->PostScroll(kVert, kLineUp, n);
  if (n < 0) m_window->PostScroll(kVert, kLineDown, -n);
}

// In list mode, a header click sorts by that column, and clicking the same column again flips the
// direction. In other modes, it selects the column, or all cells from the corner.
void GridCore::OnHeaderRowClick(GridCellId cell) {
  if (!IsValidCell(cell)) return;
  if (m_listMode) {
    if (!m_sortOnClick) return;
    if (cell.col == m_sortColumn) {
      m_sortAscending = !m_sortAscending;
    } else {
      m_sortAscending = true;
      m_sortColumn = cell.col;
    }
    SortByText(m_sortColumn, m_sortAscending);
    m_window->InvalidateAll();
    return;
  }
  m_mouseMode = cell.col < m_nFixedCols ? gridmouse::kSelectAll : gridmouse::kSelectColumns;
  SelectForMode(cell);
}

// A click on a row heading selects that row range, and a click on the top-left corner selects
// everything.
void GridCore::OnHeaderColumnClick(GridCellId cell) {
  if (!IsValidCell(cell)) return;
  m_mouseMode = cell.row < m_nFixedRows ? gridmouse::kSelectAll : gridmouse::kSelectRows;
  SelectForMode(cell);
}

// ---------------------------------------------------------------- sorting

void GridCore::SwapRows(int a, int b) {
  // Whole rows change places: every cell keeps its state, format, colours,
  // data and font, and nothing is copied.
  std::swap(m_rows[a], m_rows[b]);
  std::swap(m_rowHeights[a], m_rowHeights[b]);
}

// The partition keeps its classic steps; the smaller part is sorted by a
// call and the larger by the loop, so the stack stays shallow however the
// rows lie.
template <class Order>
void GridCore::QuickSortRows(int low, int high, const Order& order) {
  while (low < high) {
    // The pivot is taken as a value, not an index, because swaps move rows under the index.
    const auto pivot = order.Key((low + high) / 2);
    int lo = low, hi = high;
    while (lo <= hi) {
      while (lo < high && order.Before(lo, pivot)) ++lo;
      while (hi > low && order.After(hi, pivot)) --hi;
      if (lo <= hi) {
        // Rows that compare equal are not swapped, so equal rows are not moved needlessly.
        if (order.Differ(lo, hi)) SwapRows(lo, hi);
        ++lo;
        --hi;
      }
    }
    if (hi - low < high - lo) {
      if (low < hi) QuickSortRows(low, hi, order);
      low = lo;
    } else {
      if (lo < high) QuickSortRows(lo, high, order);
      high = hi;
    }
  }
}

namespace {

// Texts compare as UTF-8 bytes: ASCII in its own order (upper case first),
// Chinese by code point.
struct TextOrder {
  // The order reads texts through the grid at each comparison, so it always sees the rows' current
  // positions.
  const GridCore* grid;
  int col;
  bool ascending;
  // Key returns a copy of the text, which stays valid as rows are swapped.
  std::string Key(int row) const { return grid->GetItemText(row, col); }
  int Cmp(int row, const std::string& pivot) const { return grid->GetItemText(row, col).compare(pivot); }
  bool Before(int row, const std::string& p) const { return ascending ? Cmp(row, p) < 0 : Cmp(row, p) > 0; }
  bool After(int row, const std::string& p) const { return ascending ? Cmp(row, p) > 0 : Cmp(row, p) < 0; }
  bool Differ(int a, int b) const { return grid->GetItemText(a, col) != grid->GetItemText(b, col); }
};

// Orders rows by the data values in one column, using the caller's compare function and its param.
struct DataOrder {
  const GridCore* grid;
  int col;
  bool ascending;
  GridCore::GridCompare compare;
  intptr_t param;
  intptr_t Key(int row) const { return grid->GetItemData(row, col); }
  // The callback's sign decides order: negative puts the row first when ascending.
  int Cmp(int row, intptr_t pivot) const { return compare(grid->GetItemData(row, col), pivot, param); }
  bool Before(int row, intptr_t p) const { return ascending ? Cmp(row, p) < 0 : Cmp(row, p) > 0; }
  bool After(int row, intptr_t p) const { return ascending ? Cmp(row, p) > 0 : Cmp(row, p) < 0; }
  bool Differ(int a, int b) const {
    return compare(grid->GetItemData(a, col), grid->GetItemData(b, col), param) != 0;
  }
};

}  // namespace

// Selection and focus are stored by coordinates, and sorting moves rows, so both are cleared
// before the heading rows are skipped and the rest sorted.
bool GridCore::SortByText(int col, bool ascending) {
  if (col < 0 || col >= m_nCols) return false;
  ClearSelection();
  SetFocusCell(-1, -1);
  return SortByText(col, ascending, m_nFixedRows, -1);
}

bool GridCore::SortByText(int col, bool ascending, int low, int high) {
  if (col < 0 || col >= m_nCols) return false;
  // A high of -1 means the last row. A range of one row or less is already sorted.
  if (high == -1) high = m_nRows - 1;
  if (low < 0 || high >= m_nRows) return false;
  if (low >= high) return true;
  QuickSortRows(low, high, TextOrder{this, col, ascending});
  if (m_window->HasWindow()) m_window->InvalidateAll();
  return true;
}

// Same as SortByText but by item data, through a caller-given compare function. A null function is
// refused.
bool GridCore::SortWithCompare(GridCompare compare, int col, bool ascending, intptr_t param) {
  if (!compare || col < 0 || col >= m_nCols) return false;
  ClearSelection();
  SetFocusCell(-1, -1);
  return SortWithCompare(compare, col, ascending, param, m_nFixedRows, -1);
}

bool GridCore::SortWithCompare(GridCompare compare, int col, bool ascending, intptr_t param, int low,
                               int high) {
  if (!compare || col < 0 || col >= m_nCols) return false;
  if (high == -1) high = m_nRows - 1;
  if (low < 0 || high >= m_nRows) return false;
  if (low >= high) return true;
  QuickSortRows(low, high, DataOrder{this, col, ascending, compare, param});
  if (m_window->HasWindow()) m_window->InvalidateAll();
  return true;
}

// ---------------------------------------------------------------- clipboard

std::optional<std::string> GridCore::CopySelectionText() const {
  // Copies the bounding box of the selection as tab-separated columns and newline-separated rows.
  // Unselected cells inside the box give empty fields, and an empty selected cell gives a space.
  const GridCellRange range = GetSelectedRange();
  if (!IsValidRange(range)) return std::nullopt;
  std::string out;
  // For example, with (1,1) = "a" and (1,2) = "" selected on the first row, and (2,2) = "b" on the
  // second, the text is "a\t \n\tb".
  for (int r = range.minRow; r <= range.maxRow; ++r) {
    for (int c = range.minCol; c <= range.maxCol; ++c) {
      const GridCell* cell = GetCell(r, c);
      if (cell && (cell->state & gridstate::kSelected)) {
        const std::string text = GetItemText(r, c);
        out += text.empty() ? std::string(" ") : text;
      }
      if (c != range.maxCol) out += '\t';
    }
    if (r != range.maxRow) out += '\n';
  }
  return out;
}

// Only editable cells are cut. Each one is bracketed by begin-edit and end-edit notices and left
// empty and marked modified.
void GridCore::CutSelectedText() {
  if (!m_editable) return;
  // Emptying a cell clears its selected mark, which changes the map.
  const auto selected = m_selected;
  for (const auto& [key, id] : selected) {
    GridCell* cell = GetCell(id.row, id.col);
    if (!cell || !IsCellEditable(id)) continue;
    SendNotify(id.row, id.col, gridnotify::kBeginLabelEdit);
    // EmptyCell resets all state bits, including selected, before the modified bit is set again.
    EmptyCell(cell, id.row, id.col);
    SetModified(true, id.row, id.col);
    SendNotify(id.row, id.col, gridnotify::kEndLabelEdit);
  }
  if (m_window->HasWindow()) m_window->InvalidateAll();
}

namespace {

// Strips whitespace at both ends, and all-space input gives an empty view.
std::string_view Trim(std::string_view s) {
  constexpr std::string_view kSpace = " \t\r\n\v\f";
  const size_t first = s.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(kSpace) - first + 1);
}

}  // namespace

// Fills cells from start onward: each line goes to the next row, and each tab- or comma-separated
// token goes to the next column.
bool GridCore::PasteText(GridCellId start, std::string_view text) {
  if (!IsValidCell(start) || !IsCellEditable(start)) return false;
  // The clipboard's text ends at its first zero byte.
  text = text.substr(0, text.find('\0'));
  int l = 0;
  bool more = true;
  // Lines and tokens past the table's edge are dropped, so the walk ends
  // there: a huge clipboard or drop costs no more than the table holds.
  while (more && start.row + l < m_nRows) {
    // The last line has no newline, so more turns false and the loop stops after it. Text ending
    // in a newline leaves an empty final line, which produces no tokens.
    const size_t nl = text.find('\n');
    more = nl != std::string_view::npos;
    std::string_view line = more ? text.substr(0, nl) : text;
    text = more ? text.substr(nl + 1) : std::string_view{};
    // A blank line inside the text becomes one space. Its single token trims to empty and clears
    // the first cell of that row, so "1\n\n3" at (1,1) fills rows 1 and 3 and empties row 2.
    if (line.empty() && more) line = " ";
    int t = 0;
    size_t pos = 0;
    while (pos < line.size() && start.col + t < m_nCols) {
      // Runs of separators are skipped together, so "a,,b" puts b in the next column rather than
      // leaving a gap.
      const size_t begin = line.find_first_not_of("\t,\n", pos);
      if (begin == std::string_view::npos) break;
      // Each token is trimmed before storing, which also drops a trailing carriage return.
      const size_t end = std::min(line.find_first_of("\t,\n", begin), line.size());
      const GridCellId target{start.row + l, start.col + t};
      // A read-only cell keeps its text; its token still takes its place.
      if (IsValidCell(target) && IsCellEditable(target)) {
        SendNotify(target.row, target.col, gridnotify::kBeginLabelEdit);
        SetItemText(target.row, target.col, std::string(Trim(line.substr(begin, end - begin))));
        SetModified(true, target.row, target.col);
        SendNotify(target.row, target.col, gridnotify::kEndLabelEdit);
        // A pasted cell loses its selected mark.
        SetItemState(target.row, target.col, GetItemState(target.row, target.col) & ~gridstate::kSelected);
      }
      ++t;
      pos = end;
    }
    ++l;
  }
  if (m_window->HasWindow()) m_window->InvalidateAll();
  return true;
}

void GridCore::OnEditCopy() {
  if (!m_clipboard) return;
  if (const auto text = CopySelectionText()) m_clipboard->SetClipboardText(*text);
}

void GridCore::OnEditCut() {
  if (!m_editable || !m_clipboard) return;
  const auto text = CopySelectionText();
  if (!text) return;
  m_clipboard->SetClipboardText(*text);
  CutSelectedText();
}

// Pastes at the focus cell, or at the top-left scrolling cell when there is no focus.
void GridCore::OnEditPaste() {
  if (!m_editable || !m_clipboard) return;
  GridCellId start = m_focus;
  if (!IsValidCell(start)) start = GetTopLeftScrollingCell();
  if (!IsValidCell(start) || !m_clipboard->ClipboardHasText()) return;
  PasteText(start, m_clipboard->ClipboardText());
}

void GridCore::OnEditSelectAll() { SelectAllCells(); }

// Copy is available whenever at least one cell is selected.
bool GridCore::OnUpdateEditCopy() const {
  const GridCellRange r = GetSelectedRange();
  return IsValidRange(r);
}

bool GridCore::OnUpdateEditCut() const { return m_editable && OnUpdateEditCopy(); }

bool GridCore::OnUpdateEditPaste() const {
  return IsValidCell(m_focus) && IsCellEditable(m_focus) && m_clipboard && m_clipboard->ClipboardHasText();
}

// ---------------------------------------------------------------- drag and drop

int GridCore::DragEffect(unsigned keyState) const {
  // Holding Ctrl makes a drop copy, and anything else moves.
  return (keyState & gridmk::kControl) ? griddrop::kCopy : griddrop::kMove;
}

// The selection's text is dragged from the top-left of its bounding box. If the drop ends as a
// move, the selected editable cells are cut.
void GridCore::StartDrag() {
  if (!m_dragAndDrop) return;
  const auto text = CopySelectionText();
  if (!text) return;
  const GridCellRange range = GetSelectedRange();
  SendNotify(range.minRow, range.minCol, gridnotify::kBeginDrag);
  m_mouseMode = gridmouse::kDragging;
  // Whatever reports the drag effect decides whether the source is emptied.
  const int effect = DoDragDrop(*text);
  if (effect & griddrop::kMove) CutSelectedText();
}

// Non-text data, or a point over a heading or a locked cell, is refused. Otherwise the cell under
// the pointer is highlighted as the drop target.
int GridCore::OnDragEnter(bool hasText, unsigned keyState, int x, int y) {
  if (!m_dragAndDrop || !hasText) return griddrop::kNone;
  m_lastDragOver = GetCellFromPoint(x, y, false);
  if (!IsValidCell(m_lastDragOver) || !IsCellEditable(m_lastDragOver)) return griddrop::kNone;
  const GridCellId c = m_lastDragOver;
  SetItemState(c.row, c.col, GetItemState(c.row, c.col) | gridstate::kDropHilited);
  RedrawCell(c);
  return DragEffect(keyState);
}

// The highlight follows the pointer from cell to cell. Leaving the table clears it and forgets the
// target, while a locked cell refuses the drop but keeps the old highlight.
int GridCore::OnDragOver(bool hasText, unsigned keyState, int x, int y) {
  if (!m_dragAndDrop || !m_editable || !hasText) return griddrop::kNone;
  const GridCellId cell = GetCellFromPoint(x, y, false);
  if (!IsValidCell(cell)) {
    OnDragLeave();
    m_lastDragOver = {};
    return griddrop::kNone;
  }
  if (!IsCellEditable(cell)) return griddrop::kNone;
  if (cell != m_lastDragOver) {
    OnDragLeave();
    m_lastDragOver = cell;
    SetItemState(cell.row, cell.col, GetItemState(cell.row, cell.col) | gridstate::kDropHilited);
    RedrawCell(cell);
  }
  return DragEffect(keyState);
}

// Removes the drop highlight from the last target. An invalid target leaves nothing to undo.
void GridCore::OnDragLeave() {
  const GridCellId c = m_lastDragOver;
  if (!IsValidCell(c)) return;
  SetItemState(c.row, c.col, GetItemState(c.row, c.col) & ~gridstate::kDropHilited);
  RedrawCell(c);
}

// The drop lands at the last highlighted cell, which PasteText uses as its top-left, after the
// highlight is removed and the drag mode ends.
bool GridCore::OnDrop(std::string_view text) {
  if (!m_dragAndDrop || !IsValidCell(m_lastDragOver) || !IsCellEditable(m_lastDragOver)) return false;
  m_mouseMode = gridmouse::kIdle;
  OnDragLeave();
  return PasteText(m_lastDragOver, text);
}
