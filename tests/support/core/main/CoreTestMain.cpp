// main() of the test programs without Qt: gtest with a process reset before
// every test.
#include <gtest/gtest.h>

#include "support/core/ProcessResetListener.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  InstallProcessResetListener();
  return RUN_ALL_TESTS();
}
