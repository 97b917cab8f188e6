// The program's start in a test: CTarvexApp with scripted prompts, the
// settings and the USB claims in a temporary folder, no USB device (the fake
// HID backend, empty until a test plugs one), and the network link held to
// loopback with an injected reachability probe, so no test reaches a device
// it did not start.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <QLocale>
#include <QTest>
#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "FakeHidBackend.h"
#include "app/MainFrame.h"
#include "app/TarvexApp.h"
#include "app/TarvexView.h"
#include "link/DeviceClaim.h"
#include "link/LinkFlags.h"
#include "link/UsbLink.h"
#include "model/ProcessState.h"
#include "platform/SettingsStore.h"
#include "support/core/ScriptedPrompts.h"

namespace apptest {

// Another thread can take DeviceLock() and ModelMutex(): nothing the test
// just did left either held.
inline bool LocksFree() {
  bool free = false;
  std::thread other([&] {
    std::unique_lock device(DeviceLock(), std::try_to_lock);
    std::unique_lock model(ModelMutex(), std::try_to_lock);
    free = device.owns_lock() && model.owns_lock();
  });
  other.join();
  return free;
}

class AppFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tarvex-app-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_root = pattern;
    DeviceClaim::SetStore(std::make_shared<SettingsStore>(m_root + "/claims"));
    backend = std::make_shared<fakedev::FakeHidBackend>();
    UsbLink().SetBackend(backend);
  }

  void TearDown() override {
    app.reset();
    UsbLink().SetBackend(nullptr);
    backend.reset();
    DeviceClaim::SetStore(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(m_root, ec);
  }

  // Starts the program as main() does; false when it ended at once.
  bool Start(std::vector<std::string> arguments = {}, bool chineseSystem = false) {
    CTarvexApp::Options options;
    options.arguments = std::move(arguments);
    options.locale = chineseSystem ? QLocale(QLocale::Chinese, QLocale::China)
                                   : QLocale(QLocale::English, QLocale::UnitedStates);
    options.settingsRoot = m_root + "/settings";
    // The program's own prompts (real dialogs and boxes) when a test asks.
    options.prompts = ownPrompts ? nullptr : &prompts;
    app = std::make_unique<CTarvexApp>(options);
    if (!app->InitInstance()) return false;
    // Before the start-up message runs: the network link looks at loopback
    // only, and asks this probe instead of pinging.
    g_DeviceIp.Set("127.0.0.1");
    view()->Net().SetAdapterSource([] { return std::vector<AdapterAddress>{{"lo", "127.0.0.1", "255.0.0.0"}}; });
    view()->Net().SetProbe([this](const std::string&, uint16_t) {
      ++probes;
      return reachable.load();
    });
    return true;
  }

  CTarvexView* view() const { return app ? app->View() : nullptr; }
  CMainFrame* frame() const { return app ? app->MainFrame() : nullptr; }
  std::string SettingsRoot() const { return m_root + "/settings"; }
  std::string Setting(const char* key, const char* name) {
    const auto values = SettingsStore(SettingsRoot()).List(key);
    if (!values) return {};
    const auto it = values->find(name);
    return it == values->end() ? std::string() : it->second;
  }
  void Process() { QApplication::processEvents(); }

  ScriptedPrompts prompts;
  // Start() gives the program its own prompts instead of `prompts`.
  bool ownPrompts = false;
  std::shared_ptr<fakedev::FakeHidBackend> backend;
  std::unique_ptr<CTarvexApp> app;
  std::atomic<int> probes{0};
  std::atomic<bool> reachable{false};

 private:
  std::string m_root;
};

// The program shown and active, as the installer sees it, in either
// language; its link let go before the fixture ends.
class ShownAppFixture : public AppFixture {
 protected:
  void TearDown() override {
    if (view()) view()->Link().Worker().SetConnected(false);
    AppFixture::TearDown();
  }
  void StartShown() {
    ASSERT_TRUE(Start());
    frame()->show();
    QApplication::setActiveWindow(frame());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame()));
  }
  static void Idle() {
    for (int i = 0; i < 4; ++i) QApplication::processEvents();
  }
  void Language(bool chinese) {
    if ((g_Chinese != 0) != chinese) view()->SwitchLanguage(1);
    Idle();
  }
};

}  // namespace apptest
