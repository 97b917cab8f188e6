// Prints a table as ruled pages: a heading with the page number, the column
// titles, the rows and a footer on every page, the columns scaled to the
// page width. The table is read through IPrintTable, never from a widget.
#pragma once

#include <QFont>
#include <QSize>
#include <QString>
#include <vector>

#include "presets/report/PrinterJob.h"

class IPrintTable;

class CListCtrlPrint : public CPrinterJob {
 public:
  explicit CListCtrlPrint(IReportPrompts& prompts);

  const IPrintTable* m_pList = nullptr;  // not owned
  QString m_strHeading;
  QString m_strFooter;
  QString m_strPageFormat;  // %1 page, %2 page count

  int RowsPerPage() const { return m_nRowsPerPage; }
  int PageCount() const { return m_nPageCount; }

 protected:
  bool OnPreparePrinting(PrintInfo& info) override;
  void OnBeginPrinting(QPainter& painter, PrintInfo& info) override;
  void OnPrint(QPainter& painter, PrintInfo& info) override;
  void OnEndPrinting(QPainter& painter, PrintInfo& info) override;

 private:
  QRect PageRect(const QPainter& painter, const PrintInfo& info) const;
  QSize DrawPageHeading(QPainter& painter, QRect& rc, int page, int pages, bool measureOnly);
  QSize DrawColumnTitles(QPainter& painter, QRect& rc, bool measureOnly);
  QSize DrawFooterText(QPainter& painter, QRect& rc, bool measureOnly);
  int CellFlags(int column) const;

  int m_rcMarginMM[4] = {10, 10, 10, 10};  // left, top, right, bottom
  QFont m_fontList;
  QFont m_fontHeading;
  QFont m_fontFooter;
  int m_rowHeight = 0;
  std::vector<int> m_pColEdges;
  int m_nRowsPerPage = 1;
  int m_nColumns = 0;
  int m_nItems = 0;
  int m_nPageCount = 1;
  int m_nFooterReserve = 0;
};
