// The application: prepares the process (server switches, the image
// defaults, the link's start values, the language), makes the document, the
// one window and its view, and owns the process's message-box hook. One
// object per run, on the UI thread, after the QApplication exists.
#pragma once

#include <QLocale>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/TarvexView.h"

class CAppPrompts;
class CMainFrame;
class CTarvexDoc;
class IPrompts;

class CTarvexApp {
 public:
  struct Options {
    // The program's arguments, without its name.
    std::vector<std::string> arguments;
    // The system locale; none for QLocale::system().
    std::optional<QLocale> locale;
    // Folder of the settings store; empty for the user's own.
    std::string settingsRoot;
    // The prompts of the run; none for the application's own dialogs.
    IPrompts* prompts = nullptr;
    // Shows the window (tests may keep it hidden).
    bool show = true;
  };

  explicit CTarvexApp(Options options);
  ~CTarvexApp();
  CTarvexApp(const CTarvexApp&) = delete;
  CTarvexApp& operator=(const CTarvexApp&) = delete;

  // 1 when the window is up; 0 to end the process at once with ExitCode().
  int InitInstance();
  // Shuts the view's link down (when the window did not) and returns the
  // exit code.
  int ExitInstance();
  // 0 after a server switch (nothing to do), 1 when start-up failed.
  int ExitCode() const { return m_exitCode; }

  // The process's message box: text, type, code; the box's answer.
  int DoMessageBox(const std::string& text, int type, int code);
  // About (command 57664): nothing in the program sends it.
  void OnAbout();
  static int FindFreeLinkGroup();

  // Locale 0x0804: Chinese as spoken in China.
  static bool IsChineseChina(const QLocale& locale);

  CMainFrame* MainFrame() const { return m_frame.get(); }
  CTarvexView* View() const { return m_view; }
  CTarvexDoc* Doc() const { return m_doc.get(); }
  IPrompts& Prompts() const { return *m_prompts; }

 private:
  Options m_options;
  std::unique_ptr<CAppPrompts> m_ownPrompts;
  IPrompts* m_prompts = nullptr;
  std::unique_ptr<CTarvexDoc> m_doc;
  std::unique_ptr<CMainFrame> m_frame;
  CTarvexView* m_view = nullptr;
  int m_exitCode = 0;
};
