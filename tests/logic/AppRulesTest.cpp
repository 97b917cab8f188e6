/*
 * Tests the app's pure rules: switch detection on a joined command line, exact demo-flag matching,
 * language choice with write-back, and picking a free link group. The last test writes the shared
 * LinkTables.active array, so its results depend on that global state.
 */
#include "logic/AppRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/LinkTables.h"

namespace {

using S = AppRules::ServerSwitch;

// The cases show the switch counts only as the last argument, in any letter case, with a '/' or
// '-' prefix; a bare word or a shortened "-Reg" gives kNone.
TEST(AppRules, ServerSwitchCountsOnlyAsTheLastArgument) {
  const struct {
    std::vector<const char*> args;
    S expected;
  } cases[] = {
      {{"tarvex", "/RegServer"}, S::kRegister},
      {{"tarvex", "-regserver"}, S::kRegister},
      {{"tarvex", "-unregserver"}, S::kUnregister},
      {{"tarvex", "file.zwas", "/UNREGSERVER"}, S::kUnregister},
      {{"tarvex", "-RegServer", "x"}, S::kNone},
      {{"tarvex", "RegServer"}, S::kNone},
      {{"tarvex", "-Reg"}, S::kNone},
      {{"tarvex"}, S::kNone},
  };
  for (const auto& c : cases) {
    // The rule reads the joined line, built from an argc/argv-style count and pointer array.
    const std::string line = AppRules::JoinArguments(static_cast<int>(c.args.size()), c.args.data());
    EXPECT_EQ(AppRules::FindServerSwitch(line), c.expected) << line;
  }
}

// "--demo" counts at any position but only exactly: a case change, a single dash or "=1" all fail.
TEST(AppRules, OnlyTheExactDemoSwitchMakesADemoRun) {
  const struct {
    std::vector<std::string> args;
    bool demo;
  } cases[] = {
      {{"--demo"}, true},         {{"file.zwas", "--demo"}, true}, {{"--demo", "x"}, true},
      {{}, false},                {{"--hardware"}, false},         {{"-demo"}, false},
      {{"--DEMO"}, false},        {{"--demo=1"}, false},
  };
  for (const auto& c : cases) {
    std::string line;
    for (const auto& a : c.args) line += a + " ";
    EXPECT_EQ(AppRules::IsDemoRun(c.args), c.demo) << line;
  }
}

// An empty setting takes the system choice and asks to write back its name; a set value is kept as
// written, and "chinese" in lower case does not select Chinese.
TEST(AppRules, LanguageFollowsTheSettingElseTheSystemWhichIsWrittenBack) {
  const struct {
    const char* setting;
    bool system;
    bool chinese;
    const char* kept;
    bool writeBack;
  } cases[] = {
      {"", true, true, "Chinese", true},
      {"", false, false, "English", true},
      {"Chinese", false, true, "Chinese", false},
      {"chinese", true, false, "chinese", false},
      {"English", true, false, "English", false},
  };
  for (const auto& c : cases) {
    const auto choice = AppRules::ChooseLanguage(c.setting, c.system);
    EXPECT_EQ(choice.chinese, c.chinese) << c.setting;
    EXPECT_EQ(choice.setting, c.kept) << c.setting;
    EXPECT_EQ(choice.writeBack, c.writeBack) << c.setting;
  }
}

// With all twelve groups active the result is 0, the same answer as when group 0 is free.
TEST(AppRules, FindFreeLinkGroupGivesTheFirstInactiveGroup) {
  EXPECT_EQ(AppRules::FindFreeLinkGroup(), 0);
  for (int g = 0; g < 5; ++g) LinkTables.active[g] = 1;
  EXPECT_EQ(AppRules::FindFreeLinkGroup(), 5);
  LinkTables.active.fill(1);
  EXPECT_EQ(AppRules::FindFreeLinkGroup(), 0);
  LinkTables.active[11] = 0;
  EXPECT_EQ(AppRules::FindFreeLinkGroup(), 11);
}

}  // namespace
