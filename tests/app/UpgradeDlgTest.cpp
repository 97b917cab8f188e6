// The firmware update dialog with QTest events against the link controller,
// the fake HID backend and scripted prompts: the link menu, the start at
// once, the file check that leaves a connection alone, the keys, the close
// box's question and the handshake driven tick by tick.
#include "app/UpgradeDlg.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "FakeHidBackend.h"
#include "controls/widgets/GradientProgressCtrl.h"
#include "engine/FakeDevice.h"
#include "link/FirmwareDialogTextIds.h"
#include "link/FirmwareTestSupport.h"
#include "link/LinkController.h"
#include "link/Net_Socket.h"
#include "link/UsbLink.h"
#include "model/GlobalObjects.h"
#include "res/Language.h"
#include "support/ShotSheet.h"
#include "support/core/ScriptedPrompts.h"

using namespace fwtest;

namespace {

// Stands in for the link menu: it records every item list the dialog offers and returns `answer`
// as the choice, so a test can check what was offered and pick an entry without a popup.
class ScriptedMenu : public IUpgradeMenu {
 public:
  int ChooseLink(const std::vector<LinkMenuItem>& items, QPoint) override {
    shown.push_back(items);
    return answer;
  }
  std::vector<std::vector<LinkMenuItem>> shown;
  int answer = 0;
};

// Members are built in declaration order, so `controller` gets the sink and both links already
// made and `dlg` comes last, after everything it is handed. They are destroyed in reverse, so the
// dialog goes first.
class UpgradeDlgTest : public ::testing::Test {
 protected:
  // Each test gets a fresh fake HID backend installed in the USB link. The network probe always
  // answers false, so the network is unreachable unless a test calls `SetReachable`. The update
  // file defaults to the fixture's temporary file.
  void SetUp() override {
    linktest::UseShortLimits(20);
    backend = std::make_shared<fakedev::FakeHidBackend>();
    backend->SetRestartOnApply(true);
    usb.SetBackend(backend);
    net.SetProbe([](const std::string&, uint16_t) { return false; });
    g_FirmwareFile = file.Path();
  }
  // Stops the link worker before closing the active transport, the network ping and the USB link,
  // so nothing a test started is still running when the members are destroyed.
  void TearDown() override {
    controller.StopLinkWorker(1);
    controller.CloseActiveTransport();
    net.StopPing(0);
    usb.Close();
  }
  // Returns the path the backend gives the new device. In the menu test, two plugs show up as
  // "USB1" and "USB2" in plug order.
  std::string Plug() { return backend->Plug(std::make_shared<fakedev::FakeDevice>()); }
  // Calls the handshake's timer handler directly with its own timer id, so each call is exactly
  // one attempt and no test waits on a real timer.
  void Tick() { dlg.Handshake()->OnTimer(dlg.Handshake()->TimerId()); }
  // Counts the sink's boxes carrying one text id, so a test can require a notice exactly once
  // rather than just at least once.
  int BoxesOf(int id) {
    int n = 0;
    for (const auto& b : sink.Boxes())
      if (b.ref.id == id) ++n;
    return n;
  }
  QString Status() { return dlg.StatusText(); }

  TempFile file{McuFile(200)};
  linktest::TempClaims claims;
  FirmwareSink sink;
  std::shared_ptr<fakedev::FakeHidBackend> backend;
  CUsbLink usb;
  CNet_Socket net;
  CLinkController controller{sink, usb, net};
  ScriptedPrompts prompts;
  ScriptedMenu menu;
  CUpgradeDlg dlg{{controller, usb, net, prompts, nullptr, &menu}};
};

// Two devices and a reachable network give exactly one menu listing both USB paths, then the
// address. Answering `kFirstUsbCommand + 1` opens the second plugged path, enters firmware mode
// and sizes the bar to the frame total.
TEST_F(UpgradeDlgTest, TwoDevicesAndTheNetworkOfferAMenuAndTheSecondItemUpdatesTheSecondPath) {
  Plug();
  const std::string second = Plug();
  net.SetReachable(1);
  menu.answer = CLinkController::kFirstUsbCommand + 1;
  dlg.show();
  QTest::mouseClick(dlg.UpdateButton(), Qt::LeftButton);
  ASSERT_EQ(menu.shown.size(), 1u);
  EXPECT_EQ(menu.shown[0], (std::vector<LinkMenuItem>{{6600, "USB1"}, {6601, "USB2"}, {733, "127.0.0.1"}}));
  EXPECT_EQ(usb.OpenPath(), second);
  EXPECT_EQ(g_FirmwareMode, 1);
  EXPECT_EQ(dlg.Bar()->GetUpper(), controller.Firmware().FrameTotal());
}

// With one device and the probe reporting no network, there is nothing to choose: the path opens
// directly, no menu is shown and no handshake starts.
TEST_F(UpgradeDlgTest, OneDeviceAndNoNetworkStartsAtOnce) {
  const std::string path = Plug();
  dlg.show();
  QTest::mouseClick(dlg.UpdateButton(), Qt::LeftButton);
  EXPECT_TRUE(menu.shown.empty());
  EXPECT_EQ(usb.OpenPath(), path);
  EXPECT_EQ(g_FirmwareMode, 1);
  EXPECT_FALSE(dlg.IsHandshakeRunning());
}

// With no device and no network, the only result is one prompt with the no-connection text and
// code 2000.
TEST_F(UpgradeDlgTest, NothingToOpenSaysSo) {
  dlg.show();
  QTest::mouseClick(dlg.UpdateButton(), Qt::LeftButton);
  ASSERT_EQ(prompts.boxes.size(), 1u);
  EXPECT_EQ(prompts.boxes[0].text, language::Text(textid::kNoConnection).toStdString());
  EXPECT_EQ(prompts.boxes[0].code, 2000);
}

// The short file is rejected before anything touches the link: one error box, and the open
// connection, link state and firmware mode are left as they were.
TEST_F(UpgradeDlgTest, ABadFileLeavesAWorkingConnectionAlone) {
  g_HidPath = Plug();
  g_LinkState = 1;
  ASSERT_TRUE(controller.OpenUsbDevice());
  controller.StartLinkWorker();
  TempFile bad(McuFile(3));
  g_FirmwareFile = bad.Path();
  dlg.show();
  QTest::mouseClick(dlg.UpdateButton(), Qt::LeftButton);
  EXPECT_EQ(BoxesOf(textid::kUpdateFileError), 1);
  EXPECT_TRUE(controller.IsConnected());
  EXPECT_EQ(g_LinkState, 1);
  EXPECT_EQ(g_FirmwareMode, 0);
}

// A FIFO picked as the update file must not hold the window until someone
// writes to it: the box comes at once. (Should the load ever wait, the
// writer below ends the wait after 10 s, so the test fails instead of
// hanging.)
TEST_F(UpgradeDlgTest, AFifoAsTheUpdateFileSaysUpdateFileErrorAtOnce) {
  g_HidPath = Plug();
  g_LinkState = 1;
  ASSERT_TRUE(controller.OpenUsbDevice());
  controller.StartLinkWorker();
  char dir[] = "/tmp/tarvex-fwfifo-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string fifo = std::string(dir) + "/update.bin";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::atomic<bool> done{false};
  // Polls `done` every 20 ms for up to 10 s. If the load is still blocked, opening the FIFO's
  // write end releases a reader waiting in `open`. With `O_NONBLOCK` that open fails when no
  // reader waits, so `fd` is checked before closing.
  std::thread rescue([&] {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (done) return;
    const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) ::close(fd);
  });
  g_FirmwareFile = fifo;
  dlg.show();
  const auto start = std::chrono::steady_clock::now();
  QTest::mouseClick(dlg.UpdateButton(), Qt::LeftButton);
  const auto took = std::chrono::steady_clock::now() - start;
  // Set before `join` so the rescue thread leaves its loop within one poll instead of waiting out
  // the 10 s.
  done = true;
  rescue.join();
  EXPECT_LT(took, std::chrono::seconds(5));
  EXPECT_EQ(BoxesOf(textid::kUpdateFileError), 1);
  EXPECT_TRUE(controller.IsConnected());
  EXPECT_EQ(g_FirmwareMode, 0);
  ::unlink(fifo.c_str());
  ::rmdir(dir);
}

// Return, Escape and Enter neither close the dialog nor start an update or a connection.
TEST_F(UpgradeDlgTest, EnterAndEscapeDoNothing) {
  Plug();
  dlg.show();
  QTest::keyClick(&dlg, Qt::Key_Return);
  QTest::keyClick(&dlg, Qt::Key_Escape);
  QTest::keyClick(&dlg, Qt::Key_Enter);
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_EQ(g_FirmwareMode, 0);
  EXPECT_FALSE(controller.IsConnected());
}

// Closing mid-update asks a yes/no question (code -5). No keeps the dialog and the update. Yes
// hides the dialog, shows the aborted notice once, leaves firmware mode, disconnects and leaves
// the abort flag at zero.
TEST_F(UpgradeDlgTest, TheCloseBoxAsksDuringAnUpdate) {
  Plug();
  dlg.show();
  QTest::mouseClick(dlg.UpdateButton(), Qt::LeftButton);
  ASSERT_EQ(g_FirmwareMode, 1);
  prompts.boxAnswers = {prompt::kNo};
  dlg.close();
  EXPECT_TRUE(dlg.isVisible());
  ASSERT_EQ(prompts.boxes.size(), 1u);
  EXPECT_EQ(prompts.boxes[0].code, -5);
  EXPECT_EQ(prompts.boxes[0].type, prompt::kTypeYesNo);
  EXPECT_EQ(g_FirmwareMode, 1);
  prompts.boxAnswers = {prompt::kYes};
  dlg.close();
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_EQ(BoxesOf(textid::kFirmwareAborted), 1);
  EXPECT_EQ(g_FirmwareMode, 0);
  EXPECT_FALSE(controller.IsConnected());
  EXPECT_EQ(g_FirmwareAbort, 0);
}

// Twenty ticks on a missing path keep the USB status with no abort. The 21st gives up with the
// aborted box and the failed status. A later tick adds no attempt because the timer is stopped.
TEST_F(UpgradeDlgTest, UsbHandshakeGivesUpAfterTwentyOneAttempts) {
  dlg.show();
  dlg.StartUsbUpdate("/dev/fake-hidraw-missing");
  ASSERT_TRUE(dlg.IsHandshakeRunning());
  for (int i = 0; i < 20; ++i) Tick();
  EXPECT_EQ(Status(), language::Text(textid::kFirmwareConnectedUsb));
  EXPECT_EQ(BoxesOf(textid::kFirmwareAborted), 0);
  Tick();
  EXPECT_EQ(dlg.Handshake()->Attempts(), 21);
  EXPECT_FALSE(dlg.IsHandshakeRunning());
  EXPECT_FALSE(dlg.Handshake()->IsActive());
  EXPECT_EQ(BoxesOf(textid::kFirmwareAborted), 1);
  EXPECT_EQ(Status(), language::Text(textid::kFirmwareFailed));
  EXPECT_EQ(g_FirmwareMode, 0);
  Tick();
  EXPECT_EQ(dlg.Handshake()->Attempts(), 21);
}

// The device appears only after four ticks, so the fifth tick opens it. An Update click during the
// handshake shows no menu, and the status text is left as it was.
TEST_F(UpgradeDlgTest, HandshakeSucceedsOnTheFifthTick) {
  const std::string path = "/dev/fake-hidraw-late";
  dlg.show();
  dlg.StartUsbUpdate(path);
  for (int i = 0; i < 4; ++i) Tick();
  const QString before = Status();
  // Update during the handshake does nothing.
  QTest::mouseClick(dlg.UpdateButton(), Qt::LeftButton);
  EXPECT_TRUE(dlg.IsHandshakeRunning());
  EXPECT_TRUE(menu.shown.empty());
  backend->Plug(std::make_shared<fakedev::FakeDevice>(), HidDeviceInfo{path, 0x0483, 0x5750, 0x0200});
  Tick();
  EXPECT_FALSE(dlg.IsHandshakeRunning());
  EXPECT_EQ(dlg.Handshake()->Attempts(), 5);
  EXPECT_EQ(g_FirmwareMode, 1);
  EXPECT_EQ(usb.OpenPath(), path);
  EXPECT_EQ(dlg.Bar()->GetUpper(), controller.Firmware().FrameTotal());
  EXPECT_EQ(Status(), before);
}

// After the 21st tick the dialog posts `UM_FIRMWARE_FAILED` once. Feeding it to the controller
// then yields the failed box with code 2001.
TEST_F(UpgradeDlgTest, NetworkHandshakeEndsInTheFailedNotice) {
  dlg.show();
  dlg.StartNetworkUpdate();  // not reachable: straight to the handshake
  ASSERT_TRUE(dlg.IsHandshakeRunning());
  for (int i = 0; i < 20; ++i) Tick();
  EXPECT_EQ(Status(), language::Text(textid::kFirmwareConnectedNetwork));
  EXPECT_EQ(sink.Count(UM_FIRMWARE_FAILED), 0);
  Tick();
  EXPECT_EQ(sink.Count(UM_FIRMWARE_FAILED), 1);
  EXPECT_EQ(Status(), language::Text(textid::kFirmwareFailed));
  EXPECT_FALSE(dlg.IsHandshakeRunning());
  // The view's handler: the link failure and the firmware failure.
  controller.HandleMessage(UM_FIRMWARE_FAILED, 0, 0);
  bool failed = false;
  for (const auto& b : sink.Boxes())
    if (b.ref.id == textid::kFirmwareFailed && b.code == 2001) failed = true;
  EXPECT_TRUE(failed);
}

// Quit comes before the connect finishes. Once the sink has seen `UM_NET_CONNECT_DONE`, a success
// delivered by hand must not start an update or leave a connection open.
TEST_F(UpgradeDlgTest, AConnectResultAfterQuitStartsNothing) {
  net.SetReachable(1);
  dlg.show();
  dlg.StartNetworkUpdate();
  QTest::mouseClick(dlg.QuitButton(), Qt::LeftButton);
  EXPECT_FALSE(dlg.isVisible());
  ASSERT_TRUE(sink.WaitFor(UM_NET_CONNECT_DONE));
  dlg.OnNetworkConnectResult(1);
  EXPECT_EQ(g_FirmwareMode, 0);
  EXPECT_FALSE(controller.IsConnected());
}

// Four states per language go onto the sheet, eight in all. `g_Chinese` is set back to 0
// afterwards so later tests start in English.
TEST_F(UpgradeDlgTest, Shots) {
  ShotSheet sheet("UpgradeDlg", 2, 1);
  for (int chinese : {0, 1}) {
    g_Chinese = chinese;
    const QString lang = chinese ? " zh" : " en";
    CUpgradeDlg shot{{controller, usb, net, prompts, nullptr, &menu}};
    shot.show();
    sheet.Add("idle" + lang, &shot);
    shot.SetFirmwarePosition(0, 200);
    shot.SetStatusText(TextRef{textid::kFirmwareProgramming, {}});
    shot.SetFirmwarePosition(100, 200);
    sheet.Add("halfway" + lang, &shot);
    shot.SetStatusText(TextRef{textid::kFirmwareFailed, {}});
    sheet.Add("failed" + lang, &shot);
    shot.SetStatusText(TextRef{textid::kFirmwareSucceeded, {}});
    shot.SetFirmwarePosition(200, 200);
    sheet.Add("done" + lang, &shot);
  }
  g_Chinese = 0;
  EXPECT_EQ(sheet.Count(), 8u);
  sheet.Save();
}

}  // namespace
