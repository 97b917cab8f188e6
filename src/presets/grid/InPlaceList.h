// The editor of a cell in an option column: a combo box over the cell with
// the column's options, four lines visible, its list as wide as the widest
// option. Style 2 has an edit field (CComboEdit watches it), style 3 is a
// plain list. It ends as the grid's line editor does and reports to the
// grid's OnEndInPlaceEdit.
#pragma once

#include <QComboBox>
#include <QPointer>
#include <string>
#include <vector>

#include "presets/grid/ComboEdit.h"
#include "presets/grid/core/GridRecords.h"

class CGridCtrl;

class CInPlaceList : public QComboBox {
  Q_OBJECT
 public:
  static constexpr int kLines = 4;

  CInPlaceList(CGridCtrl* grid, const GridRect& rect, int style, int id, int row, int col,
               const std::vector<std::string>& items, const std::string& text, int firstKey);

  void EndEdit();
  int DropWidth() const { return m_dropWidth; }
  // Named handlers; the Qt overrides and the edit part forward to them.
  bool OnKeyDown(QKeyEvent* e);
  void OnKillFocus(QFocusEvent* e);

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  bool event(QEvent* e) override;

 private:
  CComboEdit m_edit;
  QPointer<CGridCtrl> m_grid;
  QString m_initialText;
  int m_row, m_col;
  unsigned m_lastKey = 0;
  int m_dropWidth = 0;
  bool m_ended = false;
};
