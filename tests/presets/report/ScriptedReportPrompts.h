// The report's own questions for tests: each answer comes from a script the
// test fills; an unscripted question is cancelled. Every question is counted.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "presets/report/core/ReportPrompts.h"

class ScriptedReportPrompts : public IReportPrompts {
 public:
  std::optional<PrintRequest> AskPrint(int minPage, int maxPage) override {
    asked.push_back("print " + std::to_string(minPage) + ".." + std::to_string(maxPage));
    if (prints.empty()) return std::nullopt;
    PrintRequest r = prints.front();
    prints.pop_front();
    return r;
  }
  std::vector<std::string> ChooseFiles(const FileRequest& request) override {
    asked.push_back("open files " + request.folder);
    if (fileLists.empty()) return {};
    auto r = fileLists.front();
    fileLists.pop_front();
    return r;
  }
  std::string ChooseFolder(const std::string& title, const std::string& folder) override {
    asked.push_back("folder " + title + " " + folder);
    if (folders.empty()) return {};
    auto r = folders.front();
    folders.pop_front();
    return r;
  }

  std::deque<PrintRequest> prints;
  std::deque<std::vector<std::string>> fileLists;
  std::deque<std::string> folders;
  std::vector<std::string> asked;
};
