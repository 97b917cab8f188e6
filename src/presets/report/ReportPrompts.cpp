/*
 * Turns the report's prompt calls into modal Qt dialogs parented to m_parent. AskPrint runs the
 * print dialog on a local QPrinter and copies out only the chosen destination and page range.
 * ChooseFiles and ChooseFolder wrap the static file dialogs and convert their QStrings to
 * std::string.
 */
#include "presets/report/ReportPrompts.h"

#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>

std::optional<PrintRequest> CReportPrompts::AskPrint(int minPage, int maxPage) {
  QPrinter printer;
  QPrintDialog dialog(&printer, m_parent);
  dialog.setMinMax(minPage, maxPage);
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
  dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
  // A cancelled or closed dialog gives std::nullopt rather than a request with default fields.
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  PrintRequest request;
  // Print-to-file with a file name fills only pdfPath; in every other case only printerName is
  // set.
  if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
    request.pdfPath = printer.outputFileName().toStdString();
  else
    request.printerName = printer.printerName().toStdString();
  // Without an explicit page range the page fields keep PrintRequest's defaults.
  if (printer.printRange() == QPrinter::PageRange) {
    request.firstPage = printer.fromPage();
    request.lastPage = printer.toPage();
  }
  return request;
}

std::vector<std::string> CReportPrompts::ChooseFiles(const FileRequest& request) {
  // A cancelled dialog returns an empty list, so the caller gets an empty vector.
  const QStringList chosen =
      QFileDialog::getOpenFileNames(m_parent, QString::fromStdString(request.title),
                                    QString::fromStdString(request.folder), QString::fromStdString(request.filter));
  std::vector<std::string> paths;
  for (const QString& p : chosen) paths.push_back(p.toStdString());
  return paths;
}

std::string CReportPrompts::ChooseFolder(const std::string& title, const std::string& folder) {
  // A cancelled dialog gives an empty path.
  return QFileDialog::getExistingDirectory(m_parent, QString::fromStdString(title), QString::fromStdString(folder))
      .toStdString();
}
