// The firmware update as an installer runs it: the program's start-up in the
// test process against the fake device program on a free loopback port, the
// Options menu's firmware item through the program's own modal runner, the
// file picked with Browse, Update pressed, and the update run to its end.
// The device program writes what it received; it must be exactly the file's
// DSP image, MCU header and data (padded with 0xFF) and checksum.
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <cstdio>
#include <filesystem>

#include "../app/AppTestSupport.h"
#include "../link/FirmwareTestSupport.h"
#include "app/DisplayDlg.h"
#include "app/UpgradeDlg.h"
#include "app/ViewEvent.h"
#include "logic/FormLanguage.h"
#include "controls/widgets/GradientProgressCtrl.h"
#include "link/WindowMessages.h"
#include "res/core/StringTable.h"
#include "support/ModalDriver.h"
#include "support/WidgetTestUtil.h"
#include "support/core/ChildProcess.h"

namespace {

namespace fs = std::filesystem;
using apptest::AppFixture;

// Watches what reaches the view: every firmware end notice with its lParam,
// and each text the open update dialog's status line showed. The worker's
// texts arrive as queued calls to the view, a few in one go; looking before
// every delivery sees each of them, however briefly it stood.
class ViewWatch : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == ViewEvent::Type() && static_cast<ViewEvent*>(e)->Message() == UM_FIRMWARE_DONE)
      lParams.push_back(static_cast<ViewEvent*>(e)->LParam());
    NoteStatus();
    return QObject::eventFilter(watched, e);
  }
  void NoteStatus() {
    if (dlg && (texts.isEmpty() || texts.back() != dlg->StatusText())) texts << dlg->StatusText();
  }
  QPointer<CUpgradeDlg> dlg;
  std::vector<intptr_t> lParams;
  QStringList texts;
};

std::vector<uint8_t> Bytes(const fs::path& path) {
  const std::string text = childproc::ReadText(path);
  return {text.begin(), text.end()};
}

class FirmwareProgramTest : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
#ifdef TARVEX_FAKE_DEVICE
    m_deviceProgram = TARVEX_FAKE_DEVICE;
#endif
    if (m_deviceProgram.empty() || !fs::exists(m_deviceProgram)) GTEST_SKIP() << "the fake device is not built";
    char pattern[] = "/tmp/tarvex-fw-program-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_dir = pattern;
    out = m_dir / "firmware-out";
    const fs::path log = m_dir / "device.log";
    ASSERT_TRUE(device.Start({m_deviceProgram, "--tcp", "127.0.0.1:0", "--firmware-out", out.string()},
                             childproc::Environment(), log));
    int port = 0;
    ASSERT_TRUE(childproc::WaitFor(std::chrono::seconds(10), [&] {
      return std::sscanf(childproc::ReadText(log).c_str(), "listening on 127.0.0.1:%d", &port) == 1;
    })) << childproc::ReadText(log);
    setenv("TARVEX_DEVICE_PORT", std::to_string(port).c_str(), 1);
  }

  void TearDown() override {
    app.reset();
    device.Stop(SIGTERM, std::chrono::seconds(10));
    unsetenv("TARVEX_DEVICE_PORT");
    if (!m_dir.empty()) {
      std::error_code ignored;
      fs::remove_all(m_dir, ignored);
    }
    AppFixture::TearDown();
  }

  static QString Text(int id) { return QString::fromUtf8(CStringTable::Text(TextRef{id, {}}).c_str()); }

  childproc::ChildProcess device;
  fs::path out;

 private:
  std::string m_deviceProgram;
  fs::path m_dir;
};

TEST_F(FirmwareProgramTest, Menu727UpdatesTheDeviceProgramWithExactlyTheFilesImages) {
  // M - 4 = 996 data bytes: the last 48-byte piece is padded.
  const std::vector<uint8_t> file = fwtest::DspFile(1000, 727);
  const fs::path firmware = fs::path(out).parent_path() / "update.bin";
  {
    std::ofstream f(firmware, std::ios::binary);
    f.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  }
  prompts.files.push_back(firmware.string());
  prompts.dialogHook = [this](ModalDialog d) { return view()->RunModalDialog(d); };

  reachable = true;
  ASSERT_TRUE(Start());
  frame()->show();
  ASSERT_TRUE(wt::WaitUntil([] { return g_DeviceSynced.load() == 1; }, 20000));
  ASSERT_TRUE(wt::WaitUntil([&] { return view()->isEnabled() && view()->TransferWindow()->isHidden(); }));
  ViewWatch watch;
  view()->installEventFilter(&watch);

  bool ended = false;
  int barPos = -1, barUpper = -1, frameTotal = 0;
  QString statusAtEnd;
  ModalDriver installer(
      {[&](QWidget* modal) {
        auto* dlg = qobject_cast<CUpgradeDlg*>(modal);
        ASSERT_NE(dlg, nullptr);
        watch.dlg = dlg;
        QTest::mouseClick(dlg->BrowseButton(), Qt::LeftButton);
        ASSERT_EQ(dlg->PathField()->text().toStdString(), firmware.string());
        QTest::mouseClick(dlg->UpdateButton(), Qt::LeftButton);
        // Waits inside the dialog's modal loop, as the installer watches it.
        ended = wt::WaitUntil([&] { return !watch.lParams.empty() || !prompts.boxes.empty(); }, 20000);
        QApplication::processEvents();
        watch.NoteStatus();
        barPos = dlg->Bar()->GetPos();
        barUpper = dlg->Bar()->GetUpper();
        frameTotal = view()->Link().Firmware().FrameTotal();
        statusAtEnd = dlg->StatusText();
        QTest::mouseClick(dlg->QuitButton(), Qt::LeftButton);
      }},
      60000);
  view()->OnCommand(formlang::kCmdFirmwareUpdate);

  ASSERT_TRUE(ended) << "status: " << watch.texts.join(" | ").toStdString();
  // The one box is the success the installer must confirm.
  QStringList boxes;
  for (const auto& box : prompts.boxes) boxes << QString::fromStdString(box.text);
  EXPECT_EQ(boxes, QStringList{Text(textid::kFirmwareSucceeded)});
  EXPECT_EQ(watch.lParams, std::vector<intptr_t>{57});
  EXPECT_EQ(statusAtEnd, Text(textid::kFirmwareSucceeded));
  // The texts of the steps, in order (the bar's connection notes between).
  const int begins = watch.texts.indexOf(Text(textid::kFirmwareBegins));
  const int programming = watch.texts.indexOf(Text(textid::kFirmwareProgramming));
  EXPECT_GE(begins, 0) << watch.texts.join(" | ").toStdString();
  EXPECT_GT(programming, begins) << watch.texts.join(" | ").toStdString();
  EXPECT_EQ(watch.texts.back(), Text(textid::kFirmwareSucceeded));
  // DSP: erase, 5,958 frames; MCU: start, 21 frames, end; and the wake-up
  // and the apply step.
  EXPECT_EQ(frameTotal, 2 + 5958 + 1 + 21 + 1);
  EXPECT_EQ(barUpper, frameTotal);
  EXPECT_EQ(barPos, frameTotal);
  EXPECT_EQ(installer.Done(), 1);
  EXPECT_EQ(installer.Stray(), 0);
  EXPECT_EQ(view()->UpgradeDialog(), nullptr);
  EXPECT_EQ(g_FirmwareMode, 0);
  EXPECT_TRUE(wt::WaitUntil([&] { return !view()->Link().IsConnected(); }, 5000));

  // What the device program received, as it wrote it out.
  ASSERT_TRUE(wt::WaitUntil([&] { return fs::exists(out / "checksum.txt"); }, 5000))
      << childproc::ReadText(fs::path(out).parent_path() / "device.log");
  const std::vector<uint8_t> mcu = fwtest::McuImage(file);
  std::vector<uint8_t> mcuReceived(mcu.begin(), mcu.begin() + 4);
  const std::vector<uint8_t> pieces = fwtest::McuPieces(mcu);
  mcuReceived.insert(mcuReceived.end(), pieces.begin(), pieces.end());
  EXPECT_TRUE(Bytes(out / "dsp.bin") == fwtest::DspImage(file)) << "dsp.bin differs";
  EXPECT_TRUE(Bytes(out / "mcu.bin") == mcuReceived) << "mcu.bin differs";
  char checksum[8];
  std::snprintf(checksum, sizeof checksum, "%02X\n", fwtest::Checksum(mcu));
  EXPECT_EQ(childproc::ReadText(out / "checksum.txt"), checksum);
}

}  // namespace
