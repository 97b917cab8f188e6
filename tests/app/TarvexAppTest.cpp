// The application's start: the server switches end the run without a
// window, anything else opens the one window with its view; the link's
// start values and the locale rule.
#include <QTest>

#include "AppTestSupport.h"
#include "model/GlobalObjects.h"
#include "model/LinkTables.h"
#include "model/ProcessState.h"

namespace {

using apptest::AppFixture;

class TarvexAppTest : public AppFixture {};

TEST_F(TarvexAppTest, AServerSwitchAsTheLastArgumentEndsTheRunWithoutAWindow) {
  for (const char* last : {"/RegServer", "-unregserver", "-REGSERVER"}) {
    EXPECT_FALSE(Start({"file.zwas", last})) << last;
    EXPECT_EQ(app->ExitCode(), 0);
    EXPECT_EQ(frame(), nullptr);
  }
}

TEST_F(TarvexAppTest, ASwitchFollowedByAnotherArgumentStartsTheProgram) {
  ASSERT_TRUE(Start({"-RegServer", "x"}));
  ASSERT_NE(frame(), nullptr);
  EXPECT_EQ(frame()->View(), view());
  EXPECT_EQ(view()->parentWidget(), frame());
}

TEST_F(TarvexAppTest, TheSystemLocaleChoosesTheFirstLanguageAndIsRemembered) {
  ASSERT_TRUE(Start({}, true));
  EXPECT_EQ(g_Chinese, 1);
  EXPECT_EQ(Setting(settings::kDspMcuKey, settings::kLanguage), "Chinese");
  EXPECT_TRUE(CTarvexApp::IsChineseChina(QLocale(QLocale::Chinese, QLocale::China)));
  EXPECT_FALSE(CTarvexApp::IsChineseChina(QLocale(QLocale::Chinese, QLocale::Taiwan)));
  EXPECT_FALSE(CTarvexApp::IsChineseChina(QLocale(QLocale::English, QLocale::China)));
}

TEST_F(TarvexAppTest, ADevicePortFromTheEnvironmentIsTheStartPort) {
  setenv("TARVEX_DEVICE_PORT", "40123", 1);
  ASSERT_TRUE(Start());
  EXPECT_EQ(g_DevicePort, 40123);
  app.reset();
  setenv("TARVEX_DEVICE_PORT", "99999", 1);  // no port: the module's own
  ASSERT_TRUE(Start());
  EXPECT_EQ(g_DevicePort, 8899);
  unsetenv("TARVEX_DEVICE_PORT");
}

TEST_F(TarvexAppTest, FindFreeLinkGroupAnswersFromTheActiveTable) {
  ASSERT_TRUE(Start());
  for (int g = 0; g < 5; ++g) LinkTables.active[g] = 1;
  EXPECT_EQ(CTarvexApp::FindFreeLinkGroup(), 5);
  LinkTables.active.fill(1);
  EXPECT_EQ(CTarvexApp::FindFreeLinkGroup(), 0);
}

TEST_F(TarvexAppTest, AboutRunsItsDialogThroughThePrompts) {
  ASSERT_TRUE(Start());
  app->OnAbout();
  ASSERT_EQ(prompts.dialogs.size(), 1u);
  EXPECT_EQ(prompts.dialogs[0], ModalDialog::AppAbout);
}

}  // namespace
