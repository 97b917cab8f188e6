// The application's small decisions that need no window: the server
// switches and the demo switch of the command line, the language of the
// first start, and the free link group the output strips ask for. UI thread
// only.
#pragma once

#include <string>
#include <vector>

class AppRules {
 public:
  enum class ServerSwitch { kNone, kRegister, kUnregister };

  // The command line as one text: the arguments after the program name,
  // joined by blanks.
  static std::string JoinArguments(int argc, const char* const* argv);
  // Every "-" or "/" starts a candidate that runs to the end of the text, so
  // a switch counts only as the last argument; letter case does not matter.
  static ServerSwitch FindServerSwitch(const std::string& commandLine);
  // "--demo" among the arguments: the run is the demo (scripts/run passes
  // it), which talks only to its demo device and never to a USB processor.
  static bool IsDemoRun(const std::vector<std::string>& arguments);

  struct LanguageChoice {
    bool chinese = false;
    std::string setting;   // the settings value to keep
    bool writeBack = false;
  };
  // The settings value decides ("Chinese" exactly means Chinese); an empty
  // value takes the system's language and is written back.
  static LanguageChoice ChooseLanguage(const std::string& setting, bool systemChinese);

  // The first link group not in use, or 0 when all twelve are.
  static int FindFreeLinkGroup();
};
