/*
 * Turns a tree widget into a flat single-selection report list. Its header records each column's
 * alignment code, and two colour records (backgrounds and text colours) move with rows as they are
 * inserted and deleted. The row delegate reads all of these when it paints. Navigation keys are
 * swallowed before the tree sees them.
 */
#include "controls/widgets/ListCtrlCl.h"

#include <QKeyEvent>
#include <algorithm>

#include "controls/widgets/HeaderCtrlCl.h"
#include "controls/widgets/ListRowDelegate.h"

CListCtrlCl::CListCtrlCl(QWidget* parent) : QTreeWidget(parent), m_header(new CHeaderCtrlCl(this)) {
  setHeader(m_header);
  setColumnCount(0);
  setRootIsDecorated(false);
  setIndentation(0);
  setUniformRowHeights(true);
  setAllColumnsShowFocus(true);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setItemDelegate(new CListRowDelegate(this));
}

CListCtrlCl::~CListCtrlCl() = default;

int CListCtrlCl::InsertColumn(int col, const QString& heading, int format, int width) {
  // Format 1 (LVCFMT_RIGHT) becomes '2' and 0 becomes '0'; LVCFMT_CENTER and any unknown value
  // give '1'. The delegate decodes the same codes.
  QChar code('1');
  if (format == LVCFMT_LEFT) code = QLatin1Char('0');
  if (format == LVCFMT_RIGHT) code = QLatin1Char('2');
  m_header->AddColumn(heading, code);
  const int n = columnCount();
  // The column is always added at the end (index n) and sized there; col is clamped only for the
  // value returned.
  col = std::clamp(col, 0, n);
  setColumnCount(n + 1);
  if (width >= 0) setColumnWidth(n, width);
  viewport()->update();
  return col;
}

int CListCtrlCl::InsertItem(int row, const QString& text) {
  // Out-of-range rows are clamped: -5 becomes 0, and a row past the end is appended.
  row = std::clamp(row, 0, topLevelItemCount());
  auto* item = new QTreeWidgetItem;
  item->setText(0, text);
  insertTopLevelItem(row, item);
  m_back.RowInserted(row);
  m_ink.RowInserted(row);
  return row;
}

bool CListCtrlCl::SetItemText(int row, int col, const QString& text) {
  QTreeWidgetItem* item = topLevelItem(row);
  if (!item || col < 0 || col >= columnCount()) return false;
  item->setText(col, text);
  return true;
}

QString CListCtrlCl::GetItemText(int row, int col) const {
  const QTreeWidgetItem* item = topLevelItem(row);
  return item ? item->text(col) : QString();
}

bool CListCtrlCl::DeleteItem(int row) {
  QTreeWidgetItem* item = takeTopLevelItem(row);
  if (!item) return false;
  delete item;
  m_back.RowDeleted(row);
  m_ink.RowDeleted(row);
  viewport()->update();
  return true;
}

void CListCtrlCl::DeleteAllItems() {
  // Cell colours are dropped together with the rows.
  clear();
  m_back.ClearCells();
  m_ink.ClearCells();
}

void CListCtrlCl::SetRowHeight(int height) {
  m_rowHeight = height;
  // The rows are measured again.
  scheduleDelayedItemsLayout();
  // Running the pending layout now makes the delegate's sizeHint be asked again with the new
  // height straight away.
  doItemsLayout();
}

void CListCtrlCl::SetRowColor(int row, COLORREF c) {
  // Row colours are stored per cell, one for each header column present now, so a column added
  // later gets none.
  for (int col = 0; col < m_header->count(); ++col) m_back.SetCell(col, row, c);
}

void CListCtrlCl::SetRowTextColor(int row, COLORREF c) {
  for (int col = 0; col < m_header->count(); ++col) m_ink.SetCell(col, row, c);
}

void CListCtrlCl::SetHeaderBKColor(int red, int green, int blue, int gradient) {
  m_header->SetBkColor(red, green, blue, gradient);
}

void CListCtrlCl::SetHeaderHeight(float factor) { m_header->SetHeightFactor(factor); }
void CListCtrlCl::SetHeaderTextColor(COLORREF c) { m_header->SetTextColor(c); }
void CListCtrlCl::SetHeaderFontHW(int height, int width) { m_header->SetFontHW(height, width); }
bool CListCtrlCl::ClearHeaderTexts() { return m_header->ClearHeaderTexts(); }

QRect CListCtrlCl::CellRect(int row, int col) const {
  const QTreeWidgetItem* item = topLevelItem(row);
  // The row's rectangle cut to the column's horizontal span; the very tall strip keeps the row's
  // own height. An unknown row gives an empty rect.
  return item ? visualItemRect(item).intersected(QRect(columnViewportPosition(col), 0, columnWidth(col), 1 << 20))
              : QRect();
}

void CListCtrlCl::keyPressEvent(QKeyEvent* e) { OnKeyDown(e); }

void CListCtrlCl::OnKeyDown(QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_PageDown:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
    case Qt::Key_Delete:
      // Accepting the key without passing it on leaves the selection and scroll position where
      // they are.
      e->accept();  // swallowed
      return;
    default:
      QTreeWidget::keyPressEvent(e);
  }
}
