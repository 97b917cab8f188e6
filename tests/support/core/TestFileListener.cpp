/*
 * Prints each test's file and line as it starts, the path cut to begin at its last tests folder,
 * flushed at once so the line survives a crash.
 */
#include "support/core/TestFileListener.h"

#include <cstdio>
#include <string_view>

void TestFileListener::OnTestStart(const ::testing::TestInfo& info) {
  // The path below the checkout, as the reader finds it.
  std::string_view file = info.file() ? info.file() : "?";
  const auto tests = file.rfind("/tests/");
  if (tests != std::string_view::npos) file.remove_prefix(tests + 1);
  std::printf("[ FILE     ] %.*s:%d\n", static_cast<int>(file.size()), file.data(), info.line());
  std::fflush(stdout);
}

void InstallTestFileListener() {
  ::testing::UnitTest::GetInstance()->listeners().Append(new TestFileListener);
}
