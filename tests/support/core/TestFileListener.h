// Names the source file and line of every test as it starts, so that the log
// of a test that fails, hangs or crashes says where the test is written: a
// test program holds the tests of a whole folder. Runs on gtest's thread.
#pragma once

#include <gtest/gtest.h>

class TestFileListener : public ::testing::EmptyTestEventListener {
 public:
  void OnTestStart(const ::testing::TestInfo& info) override;
};

// Appends one TestFileListener to gtest's listeners (gtest owns it).
void InstallTestFileListener();
