/*
 * Tests the process-reset registry. RegisterProcessReset stores a named function at a place,
 * ResetProcessState runs the stored functions in order of place then name, and
 * UnregisterProcessReset removes one by name. Every name used here starts with "test:", so Own can
 * filter out the program's own entries. TearDown unregisters all four names, so the tests do not
 * depend on one another.
 */
#include "platform/ProcessReset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::vector<std::string> g_ran;

// Only this test's own entries, in the order given by `names`.
std::vector<std::string> Own(const std::vector<std::string>& names) {
  std::vector<std::string> out;
  for (const auto& n : names)
    if (n.rfind("test:", 0) == 0) out.push_back(n);
  return out;
}

class ProcessResetRegistryTest : public ::testing::Test {
 protected:
  void SetUp() override { g_ran.clear(); }
  void TearDown() override {
    for (const char* n : {"test: gui", "test: model", "test: link b", "test: link a"})
      UnregisterProcessReset(n);
  }
};

TEST_F(ProcessResetRegistryTest, RunsByPlaceThenNameWhateverTheRegistrationOrder) {
  RegisterProcessReset("test: model", reset_order::kModel + 90, [] { g_ran.push_back("model"); });
  RegisterProcessReset("test: link b", reset_order::kLink + 90, [] { g_ran.push_back("link b"); });
  // The two links share a place, so their names break the tie: "link a" runs before "link b",
  // though it was registered later.
  RegisterProcessReset("test: link a", reset_order::kLink + 90, [] { g_ran.push_back("link a"); });
  RegisterProcessReset("test: gui", reset_order::kGui, [] { g_ran.push_back("gui"); });

  EXPECT_EQ(Own(ProcessResetNames()),
            (std::vector<std::string>{"test: gui", "test: link a", "test: link b", "test: model"}));
  ResetProcessState();
  EXPECT_EQ(g_ran, (std::vector<std::string>{"gui", "link a", "link b", "model"}));
}

TEST_F(ProcessResetRegistryTest, ASecondRegistrationReplacesTheFirst) {
  RegisterProcessReset("test: model", reset_order::kModel + 90, [] { g_ran.push_back("old"); });
  // Registering the same name again replaces the function and the place. "new" moves to kGui,
  // ahead of "test: gui" at kGui + 1, and "old" never runs.
  RegisterProcessReset("test: model", reset_order::kGui, [] { g_ran.push_back("new"); });
  RegisterProcessReset("test: gui", reset_order::kGui + 1, [] { g_ran.push_back("gui"); });
  ResetProcessState();
  EXPECT_EQ(g_ran, (std::vector<std::string>{"new", "gui"}));
}

TEST_F(ProcessResetRegistryTest, UnregisteredResetsNoLongerRunAndBadInputIsIgnored) {
  RegisterProcessReset("test: model", reset_order::kModel, [] { g_ran.push_back("model"); });
  // Neither a null name nor, on the next line, a null function is registered; the empty Own list
  // checked at the end shows this.
  RegisterProcessReset(nullptr, reset_order::kModel, [] { g_ran.push_back("nameless"); });
  RegisterProcessReset("test: gui", reset_order::kGui, nullptr);
  // Unregister answers true only for a name that is present, so the second call gives false.
  EXPECT_TRUE(UnregisterProcessReset("test: model"));
  EXPECT_FALSE(UnregisterProcessReset("test: model"));
  EXPECT_FALSE(UnregisterProcessReset(nullptr));
  ResetProcessState();
  EXPECT_TRUE(g_ran.empty());
  EXPECT_TRUE(Own(ProcessResetNames()).empty());
}

}  // namespace
