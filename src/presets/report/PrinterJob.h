// A print job: asks for the printer (or a PDF file) through the report
// prompts, opens the document, runs the page loop and closes it. Subclasses
// lay out and draw the pages. Nothing pumps events between pages: a job runs
// to its end on the UI thread.
#pragma once

#include <QRect>
#include <QString>

class QPainter;
class QPrinter;
class IReportPrompts;

// What the page loop knows of the document.
struct PrintInfo {
  static constexpr int kUnknownLast = 0xFFFF;
  int minPage = 1;
  int maxPage = kUnknownLast;
  int curPage = 1;
  QRect drawRect;  // the printable area in device units
};

class CPrinterJob {
 public:
  explicit CPrinterJob(IReportPrompts& prompts);
  virtual ~CPrinterJob();
  CPrinterJob(const CPrinterJob&) = delete;
  CPrinterJob& operator=(const CPrinterJob&) = delete;

  // Runs the job; true when every page went out.
  bool Print();

  // The document name given to the spooler (and the PDF's title).
  QString m_strTitle = QStringLiteral("senza nome");
  // Wide tables read better across the page.
  bool m_bLandscape = false;

 protected:
  virtual bool OnPreparePrinting(PrintInfo& info);
  virtual void OnBeginPrinting(QPainter& painter, PrintInfo& info);
  virtual void OnPrint(QPainter& painter, PrintInfo& info);
  virtual void OnEndPrinting(QPainter& painter, PrintInfo& info);
  // Printing goes on; without a page count only page 1 prints.
  virtual bool OnPrepareDC(const PrintInfo& info) const;

 private:
  IReportPrompts& m_prompts;
};
