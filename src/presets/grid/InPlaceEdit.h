// The grid's editor of one cell: a line edit laid over the cell. It ends
// when it loses the focus (every ending key gives the focus to the grid),
// reports the text and the key that ended it to the grid's OnEndInPlaceEdit,
// and then deletes itself.
#pragma once

#include <QLineEdit>
#include <QPointer>
#include <string>

#include "presets/grid/core/GridRecords.h"

class CGridCtrl;

// The grid's code of a Qt navigation key that can end an edit (Page Up,
// Page Down and the arrows), 0 for any other key.
int GridNavKey(int qtKey);

class CInPlaceEdit : public QLineEdit {
  Q_OBJECT
 public:
  CInPlaceEdit(CGridCtrl* grid, const GridRect& rect, int style, int id, int row, int col,
               const std::string& text, int firstKey);

  void EndEdit();
  unsigned GetLastKey() const { return m_lastKey; }
  bool GetExitOnArrows() const { return m_exitOnArrows; }

  // Named handlers; the Qt overrides below forward to them.
  void OnKeyDown(QKeyEvent* e);
  void OnKillFocus(QFocusEvent* e);

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;
  bool event(QEvent* e) override;

 private:
  void Widen();

  QPointer<CGridCtrl> m_grid;
  int m_row, m_col;
  QString m_initialText;
  unsigned m_lastKey = 0;
  bool m_exitOnArrows;
  QRect m_rect;
  bool m_ended = false;
};
