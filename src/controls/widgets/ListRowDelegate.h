// Draws every cell of the self-drawn list: background and text colours by
// precedence (list, column, cell), the column's alignment, the list font of
// the language, and a fixed row height when one is set.
#pragma once

#include <QStyledItemDelegate>

class CListCtrlCl;

class CListRowDelegate : public QStyledItemDelegate {
 public:
  explicit CListRowDelegate(CListCtrlCl* list);
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  CListCtrlCl* m_list;
};
