// What the grid asks before it prints: the print dialog's answer as plain
// values (a printer by name, or a PDF file), and the clock the footer's date
// comes from. The application answers with the system dialog; tests script
// it.
#pragma once

#include <ctime>
#include <string>

struct GridPrintRequest {
  bool ok = false;          // false: cancelled, nothing is printed
  std::string printerName;  // empty: the default printer
  std::string pdfPath;      // set: print into this PDF file instead
  int fromPage = 0;         // 0: from the first page
  int toPage = 0;           // 0: to the last page
};

class IGridPrintPrompt {
 public:
  virtual ~IGridPrintPrompt() = default;
  virtual GridPrintRequest ChoosePrinter() = 0;
  virtual std::time_t Now() const { return std::time(nullptr); }
};

// The footer's date and time in the locale's form ("%c").
std::string GridPrintDate(std::time_t t);
