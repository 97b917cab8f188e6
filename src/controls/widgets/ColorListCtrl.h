// Report list whose cells may each have their own text and background
// colour; the view still draws the cells itself. A cell without an entry
// shows the system window text and window colours, whatever the list's own
// palette says. Column dividers cannot be dragged.
#pragma once

#include <QTreeWidget>

#include "controls/widgets/WinDefs.h"
#include "controls/widgets/core/CellColourTable.h"

class CColorListCtrl : public QTreeWidget {
  Q_OBJECT
 public:
  explicit CColorListCtrl(QWidget* parent = nullptr);
  ~CColorListCtrl() override;

  int InsertColumn(int col, const QString& heading, int width = -1);
  // Later rows keep their colours as they move down.
  int InsertItem(int row, const QString& text);
  bool SetItemText(int row, int col, const QString& text);
  int GetItemCount() const { return topLevelItemCount(); }

  // Sets the cell's colours (replacing its earlier ones) and repaints at once.
  void SetCellColor(int row, int col, COLORREF text, COLORREF back);
  // SetCellColor for every column; nothing when the list has no columns.
  void SetRowColor(int row, COLORREF text, COLORREF back);
  void ClearColors();
  void DeleteAllItems();
  // Deletes the row and its entries; later rows keep their colours.
  bool DeleteItem(int row);

  // The colours a cell shows.
  void CellColours(int row, int col, COLORREF& text, COLORREF& back) const;
  QRect CellRect(int row, int col) const;

 private:
  CellColourTable m_table;
};
