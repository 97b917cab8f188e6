// One QApplication for the whole test program, on the offscreen platform
// unless the caller chose another, with the program's own set-up and its
// runtime folder, in a home of its own and with none of the desktop's own
// look settings.
#include "support/TestMain.h"

#include <stdlib.h>

#include <gtest/gtest.h>
#include <QApplication>
#include <QByteArray>
#include <QCursor>
#include <filesystem>
#include <string>

#include "app/AppProcessResets.h"
#include "controls/fields/FieldProcessResets.h"
#include "controls/widgets/WidgetProcessResets.h"
#include "pages/input/inputpage/InputPageProcessResets.h"
#include "pages/input/settings/SettingsProcessResets.h"
#include "pages/input/system/SystemProcessResets.h"
#include "pages/output/OutputPagesProcessResets.h"
#include "platform/ProcessReset.h"
#include "platform/RuntimeDir.h"
#include "presets/PresetsProcessResets.h"
#include "res/AppSetup.h"
#include "support/core/ProcessResetListener.h"
#include "support/core/TestFileListener.h"

namespace {

// The pointer is the platform's, not a widget's: a test that leaves it over a
// spot would spare the next one the move into that spot (QTest sends no event
// for a move to where the pointer already is), so every test starts with it
// in the same corner.
void ResetPointer() { QCursor::setPos(0, 0); }

// A desktop's scale factor, font dpi, platform theme or style would change
// every picture the tests take and every size they measure; the tests see
// the program's own look, at the scale their program chose.
void ClearDesktopLook() {
  for (const char* name : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS",
                           "QT_ENABLE_HIGHDPI_SCALING", "QT_SCALE_FACTOR_ROUNDING_POLICY",
                           "QT_FONT_DPI", "QT_QPA_PLATFORMTHEME", "QT_STYLE_OVERRIDE"})
    qunsetenv(name);
  if (testmain::ScaleFactor() != 1)
    qputenv("QT_SCALE_FACTOR", QByteArray::number(testmain::ScaleFactor()));
}

// Qt's file dialog writes its history into the user's config folder, and
// fontconfig reads the user's font settings and fonts from the home: tests
// must neither change a contributor's files nor look different for them.
// The home is a new folder of this process's own, removed at its end; empty
// where none could be made (the tests then run in the shell's home).
std::filesystem::path MakePrivateHome() {
  std::error_code error;
  const std::filesystem::path temp = std::filesystem::temp_directory_path(error);
  std::string pattern =
      ((error ? std::filesystem::path("/tmp") : temp) / "tarvex-test-home-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) return {};
  ::setenv("HOME", pattern.c_str(), 1);
  for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
    ::unsetenv(name);
  return pattern;
}

}  // namespace

int main(int argc, char** argv) {
  // As the program does: a shell without a runtime folder (a console, su, a
  // CI runner) gets one before Qt looks, so Qt has nothing to warn of.
  RuntimeDir::EnsureFallback();
  ClearDesktopLook();
  const std::filesystem::path home = MakePrivateHome();
  int status = 0;
  {
    const auto app = appsetup::StartApplication(argc, argv, true);
    ::testing::InitGoogleTest(&argc, argv);
    // Every test starts from a fresh process (English, no link, start image),
    // the GUI layers' own values included.
    RegisterAppProcessResets();
    RegisterFieldProcessResets();
    RegisterWidgetProcessResets();
    RegisterOutputPagesProcessResets();
    RegisterInputSettingsProcessResets();
    RegisterInputPageProcessResets();
    RegisterInputSystemProcessResets();
    RegisterPresetsProcessResets();
    RegisterProcessReset("tests: pointer", reset_order::kGui + 90, &ResetPointer);
    InstallProcessResetListener();
    InstallTestFileListener();
    status = RUN_ALL_TESTS();
  }
  // After the application, which may still write its settings as it ends.
  if (!home.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
  }
  return status;
}
