#include "app/TarvexApp.h"

#include <QApplication>
#include <QPointer>
#include <cstdio>
#include <exception>

#include "app/AppPrompts.h"
#include "app/MainFrame.h"
#include "app/SplashWnd.h"
#include "logic/AppRules.h"
#include "logic/TarvexDoc.h"
#include "link/LinkFlags.h"
#include "link/UsbLink.h"
#include "model/ImageDefaults.h"
#include "model/LinkTables.h"
#include "model/ProcessState.h"
#include "platform/Trace.h"
#include "presets/AppMessageBox.h"
#include "presets/about/InitDlg.h"
#include "presets/lock/UnEncryption.h"

CTarvexApp::CTarvexApp(Options options) : m_options(std::move(options)) {}

CTarvexApp::~CTarvexApp() {
  // The view (a child of the frame) goes before the document it reads.
  m_frame.reset();
  m_view = nullptr;
  m_doc.reset();
}

bool CTarvexApp::IsChineseChina(const QLocale& locale) {
  return locale.language() == QLocale::Chinese && locale.territory() == QLocale::China;
}

int CTarvexApp::InitInstance() {
  std::vector<const char*> argv{"tarvex"};
  for (const std::string& a : m_options.arguments) argv.push_back(a.c_str());
  const std::string commandLine = AppRules::JoinArguments(static_cast<int>(argv.size()), argv.data());
  if (AppRules::FindServerSwitch(commandLine) != AppRules::ServerSwitch::kNone) {
    // There is no server to (un)register here: the switch ends the run.
    m_exitCode = 0;
    return 0;
  }

  // The command line always asks for the splash; nothing shows one.
  CSplashWnd::SetEnabled(true);
  ResetLinkTables();
  InitParameterImage();
  ResetLinkFlags();
  // Before the view lists or watches anything: the demo never looks for a
  // USB processor, so a real one plugged in is never opened.
  UsbLink().SetEnabled(!AppRules::IsDemoRun(m_options.arguments));
  g_Chinese = IsChineseChina(m_options.locale.value_or(QLocale::system())) ? 1 : 0;

  m_doc = std::make_unique<CTarvexDoc>();
  m_frame = std::make_unique<CMainFrame>();
  if (m_options.prompts) {
    m_prompts = m_options.prompts;
  } else {
    m_ownPrompts = std::make_unique<CAppPrompts>(m_frame.get());
    m_prompts = m_ownPrompts.get();
  }

  CTarvexView::Options viewOptions;
  viewOptions.systemChinese = IsChineseChina(m_options.locale.value_or(QLocale::system()));
  viewOptions.settingsRoot = m_options.settingsRoot;
  try {
    m_view = new CTarvexView(*m_doc, *m_prompts, viewOptions);
  } catch (const std::exception& e) {
    // Without its view the program has nothing to show.
    std::fprintf(stderr, "tarvex: the main view could not be built: %s\n", e.what());
    m_frame.reset();
    m_exitCode = 1;
    return 0;
  }
  m_frame->SetView(m_view);
  // The application's own prompts run the commands' dialogs the view builds.
  if (m_ownPrompts) {
    QPointer<CTarvexView> view(m_view);
    m_ownPrompts->SetDialogRunner(
        [view](ModalDialog dialog) { return view ? view->RunModalDialog(dialog) : prompt::kCancel; });
    // The lock's password and the factory-reset question open over the
    // window the installer is in.
    CAppPrompts* prompts = m_ownPrompts.get();
    QPointer<QWidget> frame(m_frame.get());
    auto over = [frame]() -> QWidget* {
      QWidget* active = QApplication::activeWindow();
      return active ? active : frame.data();
    };
    m_ownPrompts->SetPasswordRunner([prompts, over](int mode) {
      CUnEncryption dlg(over(), prompts);
      dlg.m_nMode = mode;
      return dlg.Reply(dlg.exec());
    });
    m_ownPrompts->SetFactoryResetRunner([over] {
      CInitDlg dlg(over());
      return dlg.exec() == prompt::kOk;
    });
  }
  m_view->OnInitialUpdate();
  if (m_options.show) {
    m_frame->show();
    m_frame->raise();
  }
  return 1;
}

int CTarvexApp::ExitInstance() {
  if (m_view) m_view->OnDestroy();
  return m_exitCode;
}

int CTarvexApp::DoMessageBox(const std::string& text, int type, int code) {
  if ((type & 0xF0) == 0 && Trace::On(Trace::kView)) Trace::Write(Trace::kView, "Warning: no icon specified for message box.");
  return RunMessageBox(QString::fromStdString(text), type, code, m_frame.get());
}

void CTarvexApp::OnAbout() { m_prompts->RunDialog(ModalDialog::AppAbout); }

int CTarvexApp::FindFreeLinkGroup() { return AppRules::FindFreeLinkGroup(); }
