// The grid's table and everything about it that needs no display: the cells
// and their data, the row and column sizes and the font's measures, where
// each cell lies at the current scroll position, which cell is under a point,
// the scroll actions, the focus cell and the selection, and what keys and
// mouse buttons do to them. It reaches its window through IGridWindow, so the
// Qt grid derives from it and tests drive it with a stub window.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "presets/grid/core/GridClipboard.h"
#include "presets/grid/core/GridRecords.h"
#include "presets/grid/core/GridWindow.h"

// The system colours the grid's drawing colours start from.
struct GridSysColours {
  COLORREF windowText = 0;
  COLORREF window = 0xFFFFFF;
  COLORREF buttonFace = 0xC0C0C0;
  COLORREF buttonShadow = 0x808080;
  bool operator==(const GridSysColours&) const = default;
};

class GridCore {
 public:
  explicit GridCore(IGridWindow* window);
  virtual ~GridCore();
  GridCore(const GridCore&) = delete;
  GridCore& operator=(const GridCore&) = delete;

  // ---- The table.
  int GetRowCount() const { return m_nRows; }
  int GetColumnCount() const { return m_nCols; }
  int GetFixedRowCount() const { return m_nFixedRows; }
  int GetFixedColumnCount() const { return m_nFixedCols; }
  bool SetRowCount(int n);
  bool SetColumnCount(int n);
  bool SetFixedRowCount(int n);
  bool SetFixedColumnCount(int n);
  int InsertColumn(const std::string& heading, uint32_t format, int col = -1);
  int InsertRow(const std::string& heading, int row = -1);
  bool DeleteColumn(int col);
  bool DeleteRow(int row);
  bool DeleteScrollingRows();
  bool DeleteAllItems();
  virtual std::unique_ptr<GridCell> CreateCell(int row, int col);
  virtual void EmptyCell(GridCell* cell, int row, int col);
  GridCell* GetCell(int row, int col) const;
  // Puts `cell` at the place and hands back the cell that was there.
  bool SetCell(int row, int col, std::unique_ptr<GridCell>& cell);

  // ---- Cell data.
  virtual bool SetItem(const GridItem* item);
  bool GetItem(GridItem* item) const;
  virtual bool SetItemText(int row, int col, const std::string& text);
  virtual std::string GetItemText(int row, int col) const;
  bool SetItemSecondText(int row, int col, const std::string& text);
  std::string GetItemSecondText(int row, int col) const;
  bool SetItemData(int row, int col, intptr_t data);
  intptr_t GetItemData(int row, int col) const;
  bool SetItemImage(int row, int col, int image);
  int GetItemImage(int row, int col) const;
  bool SetItemState(int row, int col, uint32_t state);
  uint32_t GetItemState(int row, int col) const;
  bool SetItemFormat(int row, int col, uint32_t format);
  uint32_t GetItemFormat(int row, int col) const;
  bool SetItemBkColor(int row, int col, COLORREF c);
  COLORREF GetItemBkColor(int row, int col) const;
  bool SetItemTextColor(int row, int col, COLORREF c);
  COLORREF GetItemTextColor(int row, int col) const;
  bool SetItemFont(int row, int col, const GridLogFont& font);
  GridLogFont GetItemFont(int row, int col) const;
  void SetModified(bool modified = true, int row = -1, int col = -1);
  bool GetModified(int row = -1, int col = -1) const;
  bool IsCellEditable(int row, int col) const;
  bool IsCellEditable(const GridCellId& cell) const { return IsCellEditable(cell.row, cell.col); }
  bool IsCellFixed(int row, int col) const;
  GridCellId FindNextCell(GridCellId start, unsigned flags) const;

  // ---- Sizes and geometry.
  int GetRowHeight(int row) const;
  int GetColumnWidth(int col) const;
  bool SetRowHeight(int row, int height);
  bool SetColumnWidth(int col, int width);
  int GetFixedRowsHeight() const;
  int GetFixedColumnsWidth() const;
  int GetTotalHeight() const;
  int GetTotalWidth() const;
  int GetDefaultRowHeight() const { return m_defRowHeight; }
  int GetDefaultColumnWidth() const { return m_defColWidth; }
  int GetMargin() const { return m_margin; }
  // The font reaches the grid here: cells take it, the defaults follow it.
  void OnSetFont(const GridLogFont& font);
  // The grid's font; null before any font was applied.
  const GridLogFont* OnGetFont() const { return m_hasFont ? &m_font : nullptr; }
  const GridLogFont& GetLogFont() const { return m_font; }
  bool GetCellTopLeft(int row, int col, int& x, int& y) const;
  bool GetCellRect(int row, int col, GridRect& r) const;
  bool GetCellRect(const GridCellId& c, GridRect& r) const { return GetCellRect(c.row, c.col, r); }
  bool GetTextRect(int row, int col, GridRect& r) const;
  bool GetRangeRect(const GridCellRange& range, GridRect& r) const;
  void UpdateScrollRanges();
  bool IsCellVisible(int row, int col) const;
  bool IsCellVisible(const GridCellId& c) const { return IsCellVisible(c.row, c.col); }
  void EnsureVisible(int row, int col);
  void EnsureVisible(const GridCellId& c) { EnsureVisible(c.row, c.col); }
  bool InvalidateCell(int row, int col);
  bool InvalidateCell(const GridCellId& c) { return InvalidateCell(c.row, c.col); }
  bool InvalidateRange(const GridCellRange& range);
  GridSize MeasureText(const std::string& text, bool bold) const;
  virtual GridSize MeasureCell(int row, int col) const;
  bool AutoSizeColumn(int col);
  bool AutoSizeRow(int row);
  void AutoSizeColumns();
  void AutoSizeRows();
  void AutoSize();
  void StretchColumnsToClient();
  void StretchRowsToClient();
  void StretchToClient();

  // ---- Settings and colours.
  void SetGridColor(COLORREF c) { m_gridColour = c; }
  COLORREF GetGridColor() const { return m_gridColour; }
  void SetGridLines(int mode) { m_gridLines = mode; }
  int GetGridLines() const { return m_gridLines; }
  // Applies the focus-state rule to the focus cell at once.
  void SetEditable(bool on);
  bool IsEditable() const { return m_editable; }
  void SetListMode(bool on) { m_listMode = on; }
  bool GetListMode() const { return m_listMode; }
  void SetSingleRowSelection(bool on) { m_singleRowSelection = on; }
  bool GetSingleRowSelection() const { return m_singleRowSelection; }
  void EnableSelection(bool on) { m_selectionEnabled = on; }
  bool IsSelectable() const { return m_selectionEnabled; }
  void EnableDragAndDrop(bool on) { m_dragAndDrop = on; }
  bool GetDragAndDrop() const { return m_dragAndDrop; }
  void SetHeaderSort(bool on) { m_sortOnClick = on; }
  bool GetHeaderSort() const { return m_sortOnClick; }
  void SetHandleTabKey(bool on) { m_handleTab = on; }
  bool GetHandleTabKey() const { return m_handleTab; }
  void SetDoubleBuffering(bool on) { m_doubleBuffer = on; }
  bool GetDoubleBuffering() const { return m_doubleBuffer; }
  void EnableTitleTips(bool on) { m_titleTips = on; }
  bool GetTitleTips() const { return m_titleTips; }
  void SetRowResize(bool on) { m_allowRowResize = on; }
  bool GetRowResize() const { return m_allowRowResize; }
  void SetColumnResize(bool on) { m_allowColResize = on; }
  bool GetColumnResize() const { return m_allowColResize; }
  // Rows per wheel notch; -1 scrolls a page per notch.
  void SetWheelScrollLines(int lines) { m_wheelLines = lines; }
  int GetWheelScrollLines() const { return m_wheelLines; }
  int GetMouseMode() const { return m_mouseMode; }
  int GetSortColumn() const { return m_sortColumn; }
  bool GetSortAscending() const { return m_sortAscending; }
  bool IsRedrawAllowed() const { return m_allowDraw; }

  void SetTextColor(COLORREF c) { m_textColour = c; }
  COLORREF GetTextColor() const { return m_textColour; }
  void SetTextBkColor(COLORREF c) { m_textBkColour = c; }
  COLORREF GetTextBkColor() const { return m_textBkColour; }
  void SetBkColor(COLORREF c) { m_bkColour = c; }
  COLORREF GetBkColor() const { return m_bkColour; }
  void SetFixedTextColor(COLORREF c) { m_fixedTextColour = c; }
  COLORREF GetFixedTextColor() const { return m_fixedTextColour; }
  void SetFixedBkColor(COLORREF c) { m_fixedBkColour = c; }
  COLORREF GetFixedBkColor() const { return m_fixedBkColour; }
  // Takes the system colours and sets the five drawing colours from them.
  void InitColours(const GridSysColours& sys);
  // A system colour change: drawing colours that still equal the system
  // colour they came from follow it; colours the program set stay.
  void OnSysColorChange(const GridSysColours& now);

  // ---- Window.
  long SendNotify(int row, int col, int code);
  void SetRedraw(bool allow, bool resetScrollBars = false);
  // Repaints one cell (it is drawn with the next paint); false when it is
  // not on screen.
  bool RedrawCell(int row, int col);
  bool RedrawCell(const GridCellId& c) { return RedrawCell(c.row, c.col); }
  bool RedrawRow(int row);
  bool RedrawColumn(int col);
  void OnSize();

  // ---- Scrolling and hit tests.
  int GetScrollPosition(int bar, bool track = false) const;
  bool SetScrollPosition(int bar, int pos);
  GridCellId GetTopLeftScrollingCell() const;
  // rect (optional): the area the visible cells cover, exclusive edges.
  GridCellRange GetVisibleScrollingRange(GridRect* rect = nullptr) const;
  GridCellRange GetUnobstructedScrollingRange() const;
  GridCellRange GetCellRange() const;
  GridCellId GetCellFromPoint(int x, int y, bool allowFixed = true) const;
  bool IsValidCell(int row, int col) const { return row >= 0 && row < m_nRows && col >= 0 && col < m_nCols; }
  bool IsValidCell(const GridCellId& c) const { return IsValidCell(c.row, c.col); }
  bool IsValidRange(const GridCellRange& r) const;
  bool IsOverRowDivider(int x, int y) const;
  bool IsOverColumnDivider(int x, int y) const;
  void OnHScroll(int code);
  void OnVScroll(int code);
  void OnTimer(int id);
  int GetAutoScrollTimer() const { return m_timerId; }
  void SetAutoScrollTimer(int id) { m_timerId = id; }

  // ---- Focus and selection.
  GridCellId SetFocusCell(int row, int col) { return SetFocusCellId({row, col}); }
  GridCellId SetFocusCellId(GridCellId cell);
  GridCellId GetFocusCell() const { return m_focus; }
  void SetSelectedRange(int minRow, int minCol, int maxRow, int maxCol, bool repaintNow = false);
  void SetSelectedRange(const GridCellRange& r, bool repaintNow = false) {
    SetSelectedRange(r.minRow, r.minCol, r.maxRow, r.maxCol, repaintNow);
  }
  void SelectAllCells();
  void SelectColumns(GridCellId cell);
  void SelectRows(GridCellId cell);
  void SelectCells(GridCellId cell);
  void SelectForMode(GridCellId cell);
  void ClearSelection();
  GridCellRange GetSelectedRange() const;
  size_t GetSelectedCount() const { return m_selected.size(); }
  GridCellId GetSelectionStart() const { return m_selectionStart; }

  // ---- Keys.
  // Whether the grid takes Tab from its dialog now.
  bool OnGetDlgCode(bool ctrlDown) const { return m_handleTab && !ctrlDown; }
  // False when the key is not the grid's and goes on to the dialog.
  bool OnKeyDown(int key, bool shift, bool ctrl);
  void OnChar(int ch, bool ctrl);
  void OnEndInPlaceEdit(const GridDispInfo& info);
  void OnCaptureChanged(bool toOtherWindow);
  virtual void OnEditCut();
  virtual void OnEditCopy();
  virtual void OnEditPaste();
  virtual void OnEditSelectAll();
  // Whether each edit command is enabled now.
  bool OnUpdateEditCut() const;
  bool OnUpdateEditCopy() const;
  bool OnUpdateEditPaste() const;
  bool OnUpdateEditSelectAll() const { return m_selectionEnabled; }
  // Scrolls the cell into view; an editable cell is then edited in place.
  virtual void BeginCellEdit(int row, int col, int firstKey);
  virtual void EndCellEdit(int row, int col, const std::string& text);
  // Lays the editor over the cell; `rect` is the cell's (inclusive), style
  // a gridedit alignment.
  virtual void CreateInPlaceEditControl(const GridRect& /*rect*/, int /*style*/, int /*id*/, int /*row*/,
                                        int /*col*/, const std::string& /*text*/, int /*firstKey*/) {}

  // ---- Mouse. Points in client coordinates; flags are gridmk bits.
  void OnLButtonDown(unsigned flags, int x, int y);
  void OnLButtonUp(unsigned flags, int x, int y);
  void OnLButtonDblClk(unsigned flags, int x, int y);
  void OnRButtonDown(unsigned flags, int x, int y);
  void OnMouseWheel(unsigned flags, int delta);
  virtual void OnHeaderRowClick(GridCellId cell);
  virtual void OnHeaderColumnClick(GridCellId cell);
  GridCellId GetRightClickCell() const { return m_rightClickCell; }
  GridCellId GetClickCell() const { return m_clickCell; }

  // ---- Sorting the scrolling rows; whole rows move, with their heights.
  // The entry forms clear the selection and the focus cell first.
  using GridCompare = int (*)(intptr_t data, intptr_t pivotData, intptr_t param);
  virtual bool SortByText(int col, bool ascending);
  bool SortByText(int col, bool ascending, int low, int high);
  bool SortWithCompare(GridCompare compare, int col, bool ascending, intptr_t param);
  bool SortWithCompare(GridCompare compare, int col, bool ascending, intptr_t param, int low,
                       int high);

  // ---- Clipboard text and drag and drop. Fields are tab-separated, rows
  // end with a newline but the last; none when nothing is selected.
  void SetClipboard(IGridClipboard* clipboard) { m_clipboard = clipboard; }
  std::optional<std::string> CopySelectionText() const;
  void CutSelectedText();
  bool PasteText(GridCellId start, std::string_view text);
  void StartDrag();
  // Drop effects (griddrop) for a drag with or without text over client
  // point (x, y); keyState holds gridmk bits.
  int OnDragEnter(bool hasText, unsigned keyState, int x, int y);
  int OnDragOver(bool hasText, unsigned keyState, int x, int y);
  void OnDragLeave();
  bool OnDrop(std::string_view text);
  GridCellId GetLastDragOverCell() const { return m_lastDragOver; }

 protected:
  IGridWindow* Window() const { return m_window; }
  // Makes `cell` the focus as a left press on it does, keeping its
  // read-only and modified marks.
  void FocusAsPressed(GridCellId cell);
  // Runs the drag loop with the text and answers the drop effect.
  virtual int DoDragDrop(const std::string& /*text*/) { return griddrop::kNone; }

 private:
  bool SetFixedCount(bool rows, int n);
  void ApplyFocusState(const GridCellId& cell);
  void RedrawFixedOf(int row, int col, bool colChanged, bool rowChanged);
  void ApplyFont(const GridLogFont& font);
  GridCellRange VisibleRange(bool clamp, int* right, int* bottom) const;
  void Scroll(int bar, int code);
  void LineScroll(int bar, int count, int code);
  void MarkCell(int row, int col, bool on, bool repaintNow);
  void SwapRows(int a, int b);
  template <class Order>
  void QuickSortRows(int low, int high, const Order& order);
  int DragEffect(unsigned keyState) const;
  std::shared_ptr<const GridLogFont> ShareFont(const GridLogFont& font);
  static uint64_t Key(int row, int col) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(col)) << 32) | static_cast<uint32_t>(row);
  }

  IGridWindow* m_window;
  std::vector<std::vector<std::unique_ptr<GridCell>>> m_rows;
  std::vector<int> m_rowHeights, m_colWidths;
  int m_nRows = 0, m_nCols = 0, m_nFixedRows = 0, m_nFixedCols = 0;
  int m_defRowHeight = 10, m_defColWidth = 30;
  int m_margin = 0;
  GridLogFont m_font;
  // The copy the cells given the same font last share (ShareFont).
  std::shared_ptr<const GridLogFont> m_sharedFont;
  bool m_hasFont = false;
  bool m_modified = false;

  std::unordered_map<uint64_t, GridCellId> m_selected;
  std::unordered_map<uint64_t, GridCellId> m_prevSelected;
  GridCellId m_focus, m_selectionStart, m_clickCell, m_rightClickCell;
  GridCellId m_lastDragOver;
  IGridClipboard* m_clipboard = nullptr;

  COLORREF m_gridColour = 0xC0C0C0;
  int m_gridLines = 3;
  bool m_editable = true;
  bool m_dragAndDrop = false;
  bool m_listMode = false;
  bool m_singleRowSelection = false;
  bool m_allowDraw = true;
  bool m_selectionEnabled = true;
  bool m_sortOnClick = true;
  bool m_handleTab = true;
  bool m_doubleBuffer = true;
  bool m_titleTips = true;
  bool m_allowRowResize = true, m_allowColResize = true;
  int m_resizeCaptureRange = 3;
  bool m_sortAscending = true;
  int m_sortColumn = -1;
  int m_wheelLines = 3;
  int m_wheelRest = 0;  // part of a notch still to scroll
  int m_mouseMode = gridmouse::kIdle;
  int m_timerId = 0;
  bool m_inSize = false;

  GridSysColours m_sys;
  COLORREF m_textColour, m_textBkColour, m_bkColour, m_fixedTextColour, m_fixedBkColour;
};
