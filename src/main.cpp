// The program: a runtime folder when the session gave none, the Qt
// application, then CTarvexApp's start-up, the event loop, and its
// shut-down. SIGTERM and SIGINT (the session's end, the run script's Ctrl-C)
// close the window as its close box does, so the link is shut down and the
// settings are written before the program ends.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QApplication>
#include <QSocketNotifier>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "app/MainFrame.h"
#include "app/TarvexApp.h"
#include "controls/fields/FieldProcessResets.h"
#include "controls/widgets/WidgetProcessResets.h"
#include "platform/RuntimeDir.h"
#include "res/AppSetup.h"

namespace {

// A signal handler may only write to a pipe; the event loop reads it.
int g_stopPipe[2] = {-1, -1};

void OnStopSignal(int) {
  const char byte = 1;
  const ssize_t written = write(g_stopPipe[1], &byte, 1);
  (void)written;
}

bool CatchStopSignals() {
  if (pipe2(g_stopPipe, O_CLOEXEC | O_NONBLOCK) != 0) return false;
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  return sigaction(SIGTERM, &action, nullptr) == 0 && sigaction(SIGINT, &action, nullptr) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Before Qt looks for it, so it never warns that there is none.
  RuntimeDir::EnsureFallback();
  const auto qapp = appsetup::StartApplication(argc, argv);
  CTarvexApp::Options options;
  for (int i = 1; i < argc; ++i) options.arguments.emplace_back(argv[i]);
  CTarvexApp app(std::move(options));
  if (!app.InitInstance()) return app.ExitCode();

  std::unique_ptr<QSocketNotifier> stop;
  if (CatchStopSignals()) {
    stop = std::make_unique<QSocketNotifier>(g_stopPipe[0], QSocketNotifier::Read);
    QObject::connect(stop.get(), &QSocketNotifier::activated, qapp.get(), [&app, &qapp] {
      char bytes[16];
      while (read(g_stopPipe[0], bytes, sizeof bytes) > 0) {
      }
      if (QWidget* frame = app.MainFrame()) frame->close();
      qapp->quit();
    });
  }
  qapp->exec();
  return app.ExitInstance();
}
