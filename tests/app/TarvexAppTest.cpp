// The application's start: the server switches end the run without a
// window, anything else opens the one window with its view; the link's
// start values and the locale rule.
#include <QTest>

#include <QMenu>

#include "AppTestSupport.h"
#include "link/UsbLink.h"
#include "logic/FormLayout.h"
#include "support/WidgetTestUtil.h"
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

// The demo talks to its demo device only: with a processor plugged in, the
// start, a processor arriving and the connect button list, open and watch
// no USB device at all. The same start without the switch finds and opens
// it, so the counts see what the demo must not do.
TEST_F(TarvexAppTest, TheDemoNeverListsOpensOrWatchesAUsbDevice) {
  const std::string path = backend->Plug(std::make_shared<fakedev::FakeDevice>());
  ASSERT_TRUE(Start({"--demo"}));
  EXPECT_FALSE(UsbLink().IsEnabled());
  ASSERT_TRUE(wt::WaitUntil([&] { return probes.load() > 0; }));
  const std::string later = backend->Plug(std::make_shared<fakedev::FakeDevice>());
  QTest::mouseClick(view()->Control(form::kConnect), Qt::LeftButton);
  if (QMenu* menu = view()->OpenMenu()) menu->hide();
  const int seen = probes.load();
  ASSERT_TRUE(wt::WaitUntil([&] { return probes.load() > seen; }));
  EXPECT_EQ(backend->EnumerateCount(), 0);
  EXPECT_EQ(backend->OpenCount(), 0);
  EXPECT_EQ(backend->WatchCount(), 0);
  EXPECT_FALSE(backend->IsOpen(path));
  EXPECT_FALSE(backend->IsOpen(later));
  EXPECT_NE(g_LinkState, 1);

  app.reset();
  ASSERT_TRUE(Start());
  EXPECT_TRUE(UsbLink().IsEnabled());
  EXPECT_TRUE(wt::WaitUntil([&] { return backend->IsOpen(path) || backend->IsOpen(later); }));
  EXPECT_GT(backend->EnumerateCount(), 0);
  EXPECT_GT(backend->WatchCount(), 0);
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
