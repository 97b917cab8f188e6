/*
 * Runs a print job in a fixed order of virtual steps. OnPreparePrinting sets the page range,
 * AskPrint picks a printer or a PDF file, OnBeginPrinting measures once, OnPrint is called for
 * each page in the chosen range, and OnEndPrinting always finishes. The base versions do nothing,
 * and PrintInfo carries the page numbers and drawing rectangle between the steps.
 */
#include "presets/report/PrinterJob.h"

#include <QPainter>
#include <QPrinter>

#include "presets/report/core/PrintLayout.h"
#include "presets/report/core/ReportPrompts.h"

CPrinterJob::CPrinterJob(IReportPrompts& prompts) : m_prompts(prompts) {}

CPrinterJob::~CPrinterJob() = default;

bool CPrinterJob::OnPreparePrinting(PrintInfo&) { return true; }
void CPrinterJob::OnBeginPrinting(QPainter&, PrintInfo&) {}
void CPrinterJob::OnPrint(QPainter&, PrintInfo&) {}
void CPrinterJob::OnEndPrinting(QPainter&, PrintInfo&) {}

// When the page count is unknown, only page 1 is printed.
bool CPrinterJob::OnPrepareDC(const PrintInfo& info) const {
  return info.maxPage != PrintInfo::kUnknownLast || info.curPage == 1;
}

bool CPrinterJob::Print() {
  PrintInfo info;
  if (!OnPreparePrinting(info)) return false;
  // No request means the installer cancelled, and nothing is started.
  const std::optional<PrintRequest> request = m_prompts.AskPrint(info.minPage, info.maxPage);
  if (!request) return false;

  QPrinter printer(QPrinter::HighResolution);
  if (!request->pdfPath.empty()) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(request->pdfPath));
  } else {
    printer.setPrinterName(QString::fromStdString(request->printerName));
  }
  printer.setPageOrientation(m_bLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
  printer.setDocName(m_strTitle);
  printer.setCreator(m_strTitle);

  QPainter painter;
  // OnEndPrinting still runs, so subclasses always see a matching end even when the printer cannot
  // be opened.
  if (!painter.begin(&printer)) {
    OnEndPrinting(painter, info);
    return false;
  }
  // The draw rectangle is set before OnBeginPrinting, so measuring uses the real page size.
  info.drawRect = QRect(0, 0, printer.width(), printer.height());
  OnBeginPrinting(painter, info);

  const int pages = info.maxPage == PrintInfo::kUnknownLast ? 1 : info.maxPage;
  const printlayout::PageRange range = printlayout::ClampRange(request->firstPage, request->lastPage, pages);
  // A range given backwards prints in reverse: first 3 and last 1 give step -1 and pages 3, 2, 1,
  // and the loop ends at 0.
  const int step = range.last >= range.first ? 1 : -1;
  bool ok = true;
  bool first = true;
  for (int page = range.first; page != range.last + step; page += step) {
    info.curPage = page;
    if (!OnPrepareDC(info)) break;
    // A new page is started before every page except the first; if that fails, the output is
    // aborted and false is returned.
    if (!first && !printer.newPage()) {
      ok = false;
      break;
    }
    first = false;
    info.drawRect = QRect(0, 0, printer.width(), printer.height());
    painter.save();
    OnPrint(painter, info);
    painter.restore();
  }
  if (!ok) printer.abort();
  painter.end();
  OnEndPrinting(painter, info);
  return ok;
}
