// Report list that draws every row itself: per-column and per-cell
// background and text colours (any number of cells with their own), a
// settable row height, column alignment as the columns were inserted, the
// list font of the language, and column dividers that cannot be dragged.
// Navigation keys do nothing here (the "Advanced" settings dialog moves
// through its rows itself); Tab still moves the focus on, and Page Up scrolls.
#pragma once

#include <QTreeWidget>
#include <optional>

#include "controls/widgets/WinDefs.h"
#include "controls/widgets/core/ListColourRecords.h"

class CHeaderCtrlCl;

// Column formats of InsertColumn.
constexpr int LVCFMT_LEFT = 0, LVCFMT_RIGHT = 1, LVCFMT_CENTER = 2;

class CListCtrlCl : public QTreeWidget {
  Q_OBJECT
 public:
  explicit CListCtrlCl(QWidget* parent = nullptr);
  ~CListCtrlCl() override;

  int InsertColumn(int col, const QString& heading, int format = LVCFMT_LEFT, int width = -1);
  int InsertItem(int row, const QString& text);
  bool SetItemText(int row, int col, const QString& text);
  QString GetItemText(int row, int col) const;
  int GetItemCount() const { return topLevelItemCount(); }
  // Rows come and go with their cell colours; the rows below keep theirs.
  bool DeleteItem(int row);
  void DeleteAllItems();

  void SetRowHeight(int height);
  int GetRowHeight() const { return m_rowHeight; }
  bool SetTextColor(COLORREF c) {
    m_textColor = c;
    return true;
  }
  COLORREF GetTextColor() const { return m_textColor; }
  // Background of one cell, kept besides every other cell's own.
  void SetItemTextColor(int col, int row, COLORREF c) { m_back.SetCell(col, row, c); }
  // Text colour of one cell, kept besides every other cell's own.
  void SetCellTextColor(int col, int row, COLORREF c) { m_ink.SetCell(col, row, c); }
  // The cell shows its column's colour (or the list's) again.
  void ClearItemTextColor(int col, int row) { m_back.ClearCell(col, row); }
  void ClearCellTextColor(int col, int row) { m_ink.ClearCell(col, row); }
  // A later colour of a column replaces the earlier one.
  void SetColColor(int col, COLORREF c) { m_back.SetColumn(col, c); }
  void SetColTextColor(int col, COLORREF c) { m_ink.SetColumn(col, c); }
  void SetRowColor(int row, COLORREF c);
  void SetRowTextColor(int row, COLORREF c);
  void SetHeaderBKColor(int red, int green, int blue, int gradient);
  void SetHeaderHeight(float factor);
  void SetHeaderTextColor(COLORREF c);
  void SetHeaderFontHW(int height, int width);
  void SetFontHW(int height, int width) {
    m_fontHeight = height;
    m_fontWidth = width;
  }
  bool ClearHeaderTexts();

  std::optional<COLORREF> FindColColor(int col) const { return m_back.FindColumn(col); }
  std::optional<COLORREF> FindItemColor(int col, int row) const { return m_back.FindCell(col, row); }
  std::optional<COLORREF> FindColTextColor(int col) const { return m_ink.FindColumn(col); }
  std::optional<COLORREF> FindItemTextColor(int col, int row) const { return m_ink.FindCell(col, row); }

  CHeaderCtrlCl* Header() const { return m_header; }
  QRect CellRect(int row, int col) const;

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void OnKeyDown(QKeyEvent* e);

 private:
  CHeaderCtrlCl* m_header;
  int m_rowHeight = 0;
  ListColourRecords m_back;  // backgrounds
  ListColourRecords m_ink;   // text colours
  COLORREF m_textColor = RGB(0, 0, 0);
  int m_fontHeight = 12, m_fontWidth = 0;  // recorded only
};
