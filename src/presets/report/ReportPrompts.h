// The real side of the report's questions: the platform's print dialog and
// file dialogs. Only the application runs it; tests script IReportPrompts.
#pragma once

#include "presets/report/core/ReportPrompts.h"

class QWidget;

class CReportPrompts : public IReportPrompts {
 public:
  // Dialogs are owned by `parent` (may be null).
  explicit CReportPrompts(QWidget* parent = nullptr) : m_parent(parent) {}

  std::optional<PrintRequest> AskPrint(int minPage, int maxPage) override;
  std::vector<std::string> ChooseFiles(const FileRequest& request) override;
  std::string ChooseFolder(const std::string& title, const std::string& folder) override;

 private:
  QWidget* m_parent;
};
