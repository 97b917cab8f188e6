// The questions of the report and the file dialog wrapper that the prompt
// interface of the program does not ask: which printer (or which PDF file)
// and pages, several files to open, a folder. The application answers them
// with the real dialogs; tests script them.
//
// UI thread only; never ask while ModelMutex() or DeviceLock() is held.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "logic/Prompts.h"

// A print job as the print dialog settled it. Exactly one of printerName and
// pdfPath is used: a non-empty pdfPath prints to that file. Pages 0 and 0
// print the whole document.
struct PrintRequest {
  std::string printerName;
  std::string pdfPath;
  int firstPage = 0;
  int lastPage = 0;
};

class IReportPrompts {
 public:
  virtual ~IReportPrompts() = default;
  // The print dialog, offering pages minPage .. maxPage; nothing on cancel.
  virtual std::optional<PrintRequest> AskPrint(int minPage, int maxPage) = 0;
  // Several files to open; empty when the installer cancels.
  virtual std::vector<std::string> ChooseFiles(const FileRequest& request) = 0;
  // A folder, opening at `folder` when it is not empty; empty on cancel.
  virtual std::string ChooseFolder(const std::string& title, const std::string& folder) = 0;
};
