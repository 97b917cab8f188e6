/*
 * Start-up and strip helpers: the command line is joined and scanned for server switches, the demo
 * switch is looked for, the first-start language is chosen, and the first inactive link group is
 * read from LinkTables.
 */
#include "logic/AppRules.h"

#include <algorithm>
#include <cctype>

#include "model/LinkTables.h"

namespace {

// Sizes are compared first, so std::equal never reads past the end of other; each char goes
// through unsigned char before tolower.
bool EqualsNoCase(const std::string& a, const char* b) {
  const std::string other(b);
  return a.size() == other.size() &&
         std::equal(a.begin(), a.end(), other.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

std::string AppRules::JoinArguments(int argc, const char* const* argv) {
  std::string line;
  for (int i = 1; i < argc; ++i) {
    // A null argument is skipped without adding a blank.
    if (!argv[i]) continue;
    if (!line.empty()) line += ' ';
    line += argv[i];
  }
  return line;
}

AppRules::ServerSwitch AppRules::FindServerSwitch(const std::string& commandLine) {
  ServerSwitch found = ServerSwitch::kNone;
  // The scan goes on after a match, so the last matching candidate wins: in "-x /UnregServer", '-'
  // gives "x /UnregServer" (no match) and '/' gives "UnregServer", so kUnregister.
  for (size_t i = 0; i < commandLine.size(); ++i) {
    if (commandLine[i] != '-' && commandLine[i] != '/') continue;
    const std::string candidate = commandLine.substr(i + 1);
    if (EqualsNoCase(candidate, "UnregServer")) found = ServerSwitch::kUnregister;
    else if (EqualsNoCase(candidate, "RegServer")) found = ServerSwitch::kRegister;
  }
  return found;
}

bool AppRules::IsDemoRun(const std::vector<std::string>& arguments) {
  for (const std::string& a : arguments)
    if (a == "--demo") return true;
  return false;
}

AppRules::LanguageChoice AppRules::ChooseLanguage(const std::string& setting, bool systemChinese) {
  LanguageChoice choice;
  if (setting.empty()) {
    choice.chinese = systemChinese;
    choice.setting = systemChinese ? "Chinese" : "English";
    choice.writeBack = true;
  } else {
    // Any other non-empty value, "chinese" included, means English, and writeBack stays false.
    choice.chinese = setting == "Chinese";
    choice.setting = setting;
  }
  return choice;
}

int AppRules::FindFreeLinkGroup() {
  for (int group = 0; group < static_cast<int>(LinkTables.active.size()); ++group)
    if (LinkTables.active[group] == 0) return group;
  return 0;
}
