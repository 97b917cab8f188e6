// One QApplication for the whole test program, on the offscreen platform
// unless the caller chose another, with the program's own set-up.
#include <QApplication>
#include <gtest/gtest.h>

#include "res/AppSetup.h"
#include "model/ProcessState.h"

namespace {
// Every test starts from a fresh process state (English, no link).
class FreshState : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { ResetSessionState(); }
};
}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  appsetup::PrepareProcess();
  QApplication app(argc, argv);
  appsetup::ConfigureApplication(app);
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshState);
  return RUN_ALL_TESTS();
}
