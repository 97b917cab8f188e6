/*
 * Paints each cell from state the list owns: its colour records, text colour and row height, and
 * the alignment codes its header collected at InsertColumn.
 */
#include "controls/widgets/ListRowDelegate.h"

#include <QPainter>

#include "controls/widgets/HeaderCtrlCl.h"
#include "controls/widgets/ListCtrlCl.h"
#include "controls/widgets/WinDrawText.h"
#include "model/ProcessState.h"
#include "res/AppSetup.h"

CListRowDelegate::CListRowDelegate(CListCtrlCl* list) : QStyledItemDelegate(list), m_list(list) {}

void CListRowDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const int row = index.row(), col = index.column();
  QRect fill = option.rect;
  if (col == 0) fill.setLeft(fill.left() - 2);
  if (option.state & QStyle::State_Selected) {
    p->fillRect(fill, option.palette.color(QPalette::Highlight));
  } else {
    p->fillRect(fill, m_list->palette().color(QPalette::Base));
    // Fills are layered (base, then the column colour, then the cell colour), so a cell colour
    // wins where both are set.
    if (auto c = m_list->FindColColor(col)) p->fillRect(fill, ToQColor(*c));
    if (auto c = m_list->FindItemColor(col, row)) p->fillRect(fill, ToQColor(*c));
  }
  const QString& codes = m_list->Header()->AlignCodes();
  // Columns beyond the recorded codes are drawn centred.
  const QChar code = col < codes.size() ? codes[col] : QChar('1');
  const unsigned align = code == QLatin1Char('0') ? DT_LEFT : code == QLatin1Char('2') ? DT_RIGHT : DT_CENTER;
  // Selected rows keep the normal text colours over the highlight.
  COLORREF ink = m_list->GetTextColor();
  if (auto c = m_list->FindColTextColor(col)) ink = *c;
  if (auto c = m_list->FindItemTextColor(col, row)) ink = *c;
  const QFont& font = g_Chinese ? g_FontArial16Bold : g_FontArial16;
  // Shifts the rect down by half the spare height to centre one line of text; a 30-pixel row with
  // an 18-pixel font moves it down 6.
  const QRect text = option.rect.translated(0, (option.rect.height() - QFontMetrics(font).height()) / 2);
  p->save();
  p->setFont(font);
  p->setPen(ToQColor(ink));
  wintext::DrawText(*p, text, index.data().toString(), align);
  p->restore();
}

QSize CListRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QSize s = QStyledItemDelegate::sizeHint(option, index);
  // A row height of 0, the default, keeps the style's own size.
  if (m_list->GetRowHeight() > 0) s.setHeight(m_list->GetRowHeight());
  return s;
}
