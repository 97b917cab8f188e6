// main() of the test programs without Qt: gtest with a process reset before
// every test.
#include <gtest/gtest.h>

#include "support/core/ProcessResetListener.h"
#include "support/core/TestFileListener.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  InstallProcessResetListener();
  InstallTestFileListener();
  return RUN_ALL_TESTS();
}
