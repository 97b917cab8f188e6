/*
 * Lays out and draws the printed report for CPrinterJob's callbacks. OnPreparePrinting takes the
 * row and column counts. OnBeginPrinting then builds the fonts, scales the columns to the page and
 * runs the heading, titles and footer in measure-only mode to work out how many rows fit. OnPrint
 * draws one page from that layout. The Draw* helpers shrink the passed rectangle by the height
 * they use, so calling them in sequence stacks the parts.
 */
#include "presets/report/ListCtrlPrint.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>

#include "presets/report/core/PrintLayout.h"
#include "presets/report/core/PrintTable.h"

namespace {
constexpr int kListPoints = 8;
constexpr int kHeadingPoints = 12;
constexpr int kFooterPoints = 6;
constexpr double kMmPerInch = 25.4;
// Text beyond the 128 characters a title cell holds is not printed.
constexpr int kTitleChars = 128;

QRect Measure(QPainter& painter, const QRect& box, int flags, const QString& text) {
  return painter.boundingRect(box, flags, text);
}
}  // namespace

CListCtrlPrint::CListCtrlPrint(IReportPrompts& prompts) : CPrinterJob(prompts) {}

// Returning false on an empty table or zero columns makes Print stop before the print prompt
// appears.
bool CListCtrlPrint::OnPreparePrinting(PrintInfo& info) {
  info.minPage = 1;
  if (!m_pList || m_pList->RowCount() <= 0) return false;
  m_nItems = m_pList->RowCount();
  m_nColumns = m_pList->ColumnCount();
  if (m_nColumns <= 0) return false;
  return CPrinterJob::OnPreparePrinting(info);
}

// Millimetre margins become device pixels through the logical DPI: 10 mm at 600 dpi is
// 10*600/25.4, which truncates to 236 pixels.
QRect CListCtrlPrint::PageRect(const QPainter& painter, const PrintInfo& info) const {
  const QPaintDevice* dev = painter.device();
  const auto dx = [dev](int mm) { return static_cast<int>(mm * dev->logicalDpiX() / kMmPerInch); };
  const auto dy = [dev](int mm) { return static_cast<int>(mm * dev->logicalDpiY() / kMmPerInch); };
  return info.drawRect.adjusted(dx(m_rcMarginMM[0]), dy(m_rcMarginMM[1]), -dx(m_rcMarginMM[2]),
                                -dy(m_rcMarginMM[3]));
}

// The fonts are bound to the printer device so their metrics match the printed output. The row
// height is the list font's height plus 4.
void CListCtrlPrint::OnBeginPrinting(QPainter& painter, PrintInfo& info) {
  QPaintDevice* dev = painter.device();
  m_fontList = QFont(QFont(QStringLiteral("Arial"), kListPoints), dev);
  m_fontHeading = QFont(QFont(QStringLiteral("Arial"), kHeadingPoints), dev);
  m_fontFooter = QFont(QFont(QStringLiteral("Times New Roman"), kFooterPoints), dev);
  m_rowHeight = QFontMetrics(m_fontList, dev).height() + 4;

  std::vector<int> widths;
  for (int c = 0; c < m_nColumns; ++c) widths.push_back(m_pList->Width(c));
  QRect rc = PageRect(painter, info);
  m_pColEdges = printlayout::ColumnEdges(widths, rc.width());

  DrawColumnTitles(painter, rc, true);
  DrawPageHeading(painter, rc, 1, 1, true);
  QRect foot = rc;
  DrawFooterText(painter, foot, true);
  // foot is a copy of rc, shrunk only by the footer height, so the reserve is the footer height
  // plus 2: a 40-pixel footer reserves 42. The rows must fit in what remains after the heading,
  // titles and this reserve.
  m_nFooterReserve = rc.bottom() - foot.bottom() + 2;
  m_nRowsPerPage = printlayout::RowsPerPage(rc.height() - m_nFooterReserve, m_rowHeight);
  m_nPageCount = printlayout::PageCount(m_nItems, m_nRowsPerPage);
  info.maxPage = m_nPageCount;
}

int CListCtrlPrint::CellFlags(int column) const {
  int flags = Qt::AlignVCenter;
  switch (m_pList->Alignment(column)) {
    case IPrintTable::Align::kCentre: flags |= Qt::AlignHCenter; break;
    case IPrintTable::Align::kRight: flags |= Qt::AlignRight; break;
    case IPrintTable::Align::kLeft: flags |= Qt::AlignLeft; break;
  }
  return flags;
}

// The page number is drawn flush right first, and its width narrows the area
// printlayout::HeadingWidth gives the heading. The height consumed is the taller of the two.
QSize CListCtrlPrint::DrawPageHeading(QPainter& painter, QRect& rc, int page, int pages, bool measureOnly) {
  painter.save();
  painter.setFont(m_fontHeading);
  QSize size(0, 0);
  int numberWidth = 0;
  if (!m_strPageFormat.isEmpty()) {
    const QString text = m_strPageFormat.arg(page).arg(pages);
    const int flags = Qt::TextWordWrap | Qt::AlignRight;
    QRect box = Measure(painter, QRect(rc.left(), rc.top(), rc.width(), rc.height()), flags, text);
    box.moveRight(rc.right());
    if (!measureOnly) painter.drawText(box, flags, text);
    size = box.size();
    numberWidth = box.width();
  }
  if (!m_strHeading.isEmpty()) {
    const int flags = Qt::TextWordWrap | Qt::AlignLeft;
    const QRect area(rc.left(), rc.top(), printlayout::HeadingWidth(rc.width(), numberWidth), rc.height());
    const QRect box = Measure(painter, area, flags, m_strHeading);
    if (!measureOnly) painter.drawText(area, flags, m_strHeading);
    size.setHeight(std::max(size.height(), box.height()));
  }
  painter.restore();
  rc.setTop(rc.top() + size.height());
  return size;
}

// The height is consumed even in measure mode, so the measuring pass in OnBeginPrinting advances
// rc by one title row just as printing does.
QSize CListCtrlPrint::DrawColumnTitles(QPainter& painter, QRect& rc, bool measureOnly) {
  if (!measureOnly) {
    painter.save();
    painter.setFont(m_fontList);
    painter.drawRect(QRect(rc.left(), rc.top(), rc.width(), m_rowHeight));
    for (int c = 0; c < m_nColumns; ++c) {
      const QRect cell(rc.left() + m_pColEdges[c], rc.top(), m_pColEdges[c + 1] - m_pColEdges[c], m_rowHeight);
      painter.drawRect(cell);
      const QString title = QString::fromStdString(m_pList->Title(c)).left(kTitleChars);
      painter.drawText(cell, CellFlags(c), title);
    }
    painter.restore();
  }
  rc.setTop(rc.top() + m_rowHeight);
  return QSize(0, m_rowHeight);
}

// Unlike the other helpers, this one takes its height off the bottom of rc. An empty footer uses
// no space.
QSize CListCtrlPrint::DrawFooterText(QPainter& painter, QRect& rc, bool measureOnly) {
  if (m_strFooter.isEmpty()) return QSize(0, 0);
  painter.save();
  painter.setFont(m_fontFooter);
  const int flags = Qt::TextWordWrap | Qt::AlignLeft;
  const QRect box = Measure(painter, QRect(rc.left(), rc.top(), rc.width(), rc.height()), flags, m_strFooter);
  if (!measureOnly) painter.drawText(QRect(rc.left(), rc.top(), rc.width(), box.height()), flags, m_strFooter);
  painter.restore();
  rc.setBottom(rc.bottom() - box.height());
  return QSize(0, box.height());
}

// Each page repeats the heading and column titles, then draws m_nRowsPerPage ruled rows.
void CListCtrlPrint::OnPrint(QPainter& painter, PrintInfo& info) {
  QRect rc = PageRect(painter, info);
  painter.setBackgroundMode(Qt::TransparentMode);
  DrawPageHeading(painter, rc, info.curPage, info.maxPage, false);
  DrawColumnTitles(painter, rc, false);
  painter.save();
  painter.setFont(m_fontList);
  int y = rc.top();
  // Page 3 with 40 rows per page starts at row 80 and covers rows 80 to 119.
  const int firstRow = (info.curPage - 1) * m_nRowsPerPage;
  for (int r = firstRow; r < firstRow + m_nRowsPerPage; ++r) {
    for (int c = 0; c < m_nColumns; ++c) {
      const QRect cell(rc.left() + m_pColEdges[c], y, m_pColEdges[c + 1] - m_pColEdges[c], m_rowHeight);
      // Rows past the end of the table get ruling but no text, so the last page keeps the full
      // grid.
      if (r < m_nItems) painter.drawText(cell, CellFlags(c), QString::fromStdString(m_pList->Cell(r, c)));
      painter.drawLine(cell.left(), y + m_rowHeight, cell.left(), y);
      painter.drawLine(cell.left(), y, rc.left() + m_pColEdges[c + 1], y);
    }
    const int right = rc.left() + m_pColEdges[m_nColumns];
    painter.drawLine(right, y, right, y + m_rowHeight);
    // The row pitch is one pixel more than the row height, leaving room for the ruling line
    // between rows.
    y += m_rowHeight + 1;
  }
  painter.drawLine(rc.left(), y, rc.right(), y);
  painter.restore();

  // The footer sits in the reserved strip at the bottom of the full page rectangle rather than
  // directly under the last row.
  QRect foot = PageRect(painter, info);
  foot.setTop(foot.bottom() - m_nFooterReserve);
  DrawFooterText(painter, foot, false);
}

void CListCtrlPrint::OnEndPrinting(QPainter&, PrintInfo&) {}
