// The program: the Qt application, then CTarvexApp's start-up, the event
// loop, and its shut-down.
#include <QApplication>
#include <string>
#include <vector>

#include "app/TarvexApp.h"
#include "controls/fields/FieldProcessResets.h"
#include "controls/widgets/WidgetProcessResets.h"
#include "res/AppSetup.h"

int main(int argc, char** argv) {
  const auto qapp = appsetup::StartApplication(argc, argv);
  CTarvexApp::Options options;
  for (int i = 1; i < argc; ++i) options.arguments.emplace_back(argv[i]);
  CTarvexApp app(std::move(options));
  if (!app.InitInstance()) return app.ExitCode();
  qapp->exec();
  return app.ExitInstance();
}
