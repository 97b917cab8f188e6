// One QApplication for the whole test program, on the offscreen platform
// unless the caller chose another, with the program's own set-up.
#include <QApplication>
#include <QCursor>
#include <gtest/gtest.h>

#include "app/AppProcessResets.h"
#include "controls/fields/FieldProcessResets.h"
#include "controls/widgets/WidgetProcessResets.h"
#include "pages/input/inputpage/InputPageProcessResets.h"
#include "pages/input/settings/SettingsProcessResets.h"
#include "pages/input/system/SystemProcessResets.h"
#include "pages/output/OutputPagesProcessResets.h"
#include "platform/ProcessReset.h"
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

}  // namespace

int main(int argc, char** argv) {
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
  return RUN_ALL_TESTS();
}
