/*
 * A tree widget set up as a flat list, with a delegate that asks the list for each cell's colours
 * whenever it builds the style option for that cell. The colours live in a CellColourTable keyed
 * by row and column; row inserts and deletes are passed to it so entries move with their rows. A
 * lookup starts from the application palette's text and base colours and lets a table entry
 * replace them.
 */
#include "controls/widgets/ColorListCtrl.h"

#include <QApplication>
#include <algorithm>
#include <QHeaderView>
#include <QStyledItemDelegate>

namespace {
// Alpha is dropped; only red, green and blue go into the value.
COLORREF FromQColor(const QColor& c) { return RGB(c.red(), c.green(), c.blue()); }

class CellColourDelegate : public QStyledItemDelegate {
 public:
  explicit CellColourDelegate(CColorListCtrl* list) : QStyledItemDelegate(list), m_list(list) {}

 protected:
  // Runs for each cell as it is drawn, so a table change shows at the next paint without touching
  // the items.
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    COLORREF text = 0, back = 0;
    m_list->CellColours(index.row(), index.column(), text, back);
    option->palette.setColor(QPalette::Text, ToQColor(text));
    option->backgroundBrush = ToQColor(back);
  }

 private:
  CColorListCtrl* m_list;
};
}  // namespace

CColorListCtrl::CColorListCtrl(QWidget* parent) : QTreeWidget(parent) {
  setColumnCount(0);
  setRootIsDecorated(false);
  setIndentation(0);
  setUniformRowHeights(true);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  header()->setSectionResizeMode(QHeaderView::Fixed);
  header()->setStretchLastSection(false);
  setItemDelegate(new CellColourDelegate(this));
}

CColorListCtrl::~CColorListCtrl() = default;

// The new column always goes at the end; a negative width leaves the default width.
int CColorListCtrl::InsertColumn(int col, const QString& heading, int width) {
  const int n = columnCount();
  setColumnCount(n + 1);
  headerItem()->setText(n, heading);
  if (width >= 0) setColumnWidth(n, width);
  return std::clamp(col, 0, n);
}

int CColorListCtrl::InsertItem(int row, const QString& text) {
  // Out-of-range rows are clamped: row 99 in a three-row list goes in at 3, and -5 at 0.
  row = std::clamp(row, 0, topLevelItemCount());
  auto* item = new QTreeWidgetItem;
  item->setText(0, text);
  insertTopLevelItem(row, item);
  // Shifts the table's entries for this row and the rows below it down by one row, so they stay
  // with their rows.
  m_table.RowInserted(row);
  return row;
}

bool CColorListCtrl::SetItemText(int row, int col, const QString& text) {
  QTreeWidgetItem* item = topLevelItem(row);
  // A missing row or a column outside 0..columnCount()-1 returns false and changes nothing.
  if (!item || col < 0 || col >= columnCount()) return false;
  item->setText(col, text);
  return true;
}

void CColorListCtrl::SetCellColor(int row, int col, COLORREF text, COLORREF back) {
  m_table.Add(row, col, text, back);
  // Repaints at once rather than queuing an update.
  viewport()->repaint();
}

void CColorListCtrl::SetRowColor(int row, COLORREF text, COLORREF back) {
  for (int col = 0; col < columnCount(); ++col) SetCellColor(row, col, text, back);
}

void CColorListCtrl::ClearColors() {
  m_table.Clear();
  viewport()->repaint();
}

void CColorListCtrl::DeleteAllItems() {
  clear();
  ClearColors();
}

bool CColorListCtrl::DeleteItem(int row) {
  QTreeWidgetItem* item = takeTopLevelItem(row);
  if (!item) return false;
  delete item;
  // The table is told only after the item has been taken out, so a row that does not exist leaves
  // the table as it is.
  m_table.RowDeleted(row);
  viewport()->update();
  return true;
}

void CColorListCtrl::CellColours(int row, int col, COLORREF& text, COLORREF& back) const {
  // Defaults come from the application palette, not the list's own palette.
  const QPalette system = QApplication::palette();
  text = FromQColor(system.color(QPalette::Text));
  back = FromQColor(system.color(QPalette::Base));
  m_table.Lookup(row, col, text, back);
}

QRect CColorListCtrl::CellRect(int row, int col) const {
  const QTreeWidgetItem* item = topLevelItem(row);
  // The row's rectangle is cut down to the column's horizontal band; the very tall band leaves the
  // height to the row alone. A missing row gives an empty rectangle.
  return item ? visualItemRect(item).intersected(QRect(columnViewportPosition(col), 0, columnWidth(col), 1 << 20))
              : QRect();
}
