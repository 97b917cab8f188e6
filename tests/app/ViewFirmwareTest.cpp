// The firmware update dialog and the data-transmission window in the main
// view: the window made hidden at form set-up and driven by the link's
// transfer calls, the update dialog run by menu 727 through the program's
// own prompts, and the worker's firmware notices reaching the open dialog
// from another thread (dropped when none is open). A shot of the form with
// the transfer window up during a preset transfer.
#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <thread>

#include "AppTestSupport.h"
#include "app/DisplayDlg.h"
#include "app/UpgradeDlg.h"
#include "logic/FormLanguage.h"
#include "controls/widgets/GradientProgressCtrl.h"
#include "link/LinkFlags.h"
#include "link/LinkTextIds.h"
#include "link/WindowMessages.h"
#include "model/ProcessState.h"
#include "res/core/StringTable.h"
#include "support/ModalDriver.h"
#include "support/Shots.h"
#include "support/WidgetTestUtil.h"

namespace {

using apptest::AppFixture;

class ViewFirmwareTest : public AppFixture {
 protected:
  CDisplayDlg* Window() const { return view()->TransferWindow(); }
  void Idle() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
  }
};

TEST_F(ViewFirmwareTest, TheTransferWindowFollowsTheLinksCallsAndGivesTheFormBack) {
  ASSERT_TRUE(Start());
  frame()->show();
  ASSERT_NE(Window(), nullptr);
  EXPECT_EQ(Window()->parentWidget(), view());
  EXPECT_TRUE(Window()->isHidden());

  g_TransferBusy = 1;
  view()->ShowTransferWindow(0);
  EXPECT_TRUE(Window()->isVisible());
  EXPECT_FALSE(view()->isEnabled());
  view()->SetTransferRange(40, false);
  EXPECT_EQ(Window()->Bar()->GetUpper(), 40);
  // The position comes from the worker's thread.
  std::thread worker([this] { view()->SetTransferPosition(12); });
  worker.join();
  Idle();
  EXPECT_EQ(Window()->Bar()->GetPos(), 12);

  // The transfer over, the window's next tick closes it.
  g_TransferBusy = 0;
  Window()->OnTimer(Window()->TimerId());
  EXPECT_TRUE(Window()->isHidden());
  EXPECT_TRUE(view()->isEnabled());

  // The factory-reset form takes the device's answer from the view.
  view()->StartFactoryResetProgress();
  EXPECT_TRUE(Window()->IsFactoryForm());
  view()->ShowTransferWindow(0);
  view()->HideTransferWindow();
  EXPECT_TRUE(Window()->isHidden());
  EXPECT_TRUE(view()->isEnabled());
  EXPECT_TRUE(prompts.boxes.empty());
}

TEST_F(ViewFirmwareTest, FirmwareNoticesReachTheOpenUpdateDialogAndAreDroppedWithoutOne) {
  ASSERT_TRUE(Start());
  // Without a dialog: nothing to reach, nothing running.
  std::thread early([this] {
    view()->SetFirmwarePosition(5, 10);
    view()->SetFirmwareText(TextRef{textid::kFirmwareProgramming, {}});
  });
  early.join();
  Idle();
  EXPECT_FALSE(view()->IsFirmwareUpdateRunning());
  view()->PostViewMessage(UM_NET_CONNECT_DONE, CLinkController::kFirmwareConnect, 0);
  Idle();

  QPointer<QDialog> shown;
  prompts.dialogHook = [&](ModalDialog d) {
    shown = view()->MakeDialog(d);
    if (shown) shown->show();
    return prompt::kOk;
  };
  view()->OnCommand(formlang::kCmdFirmwareUpdate);
  ASSERT_FALSE(shown.isNull());
  auto* dlg = qobject_cast<CUpgradeDlg*>(shown.data());
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(view()->UpgradeDialog(), dlg);
  EXPECT_FALSE(view()->IsFirmwareUpdateRunning());

  std::thread worker([this] {
    view()->SetFirmwarePosition(30, 120);
    view()->SetFirmwareText(TextRef{textid::kFirmwareProgramming, {}});
  });
  worker.join();
  Idle();
  EXPECT_EQ(dlg->Bar()->GetPos(), 30);
  EXPECT_EQ(dlg->StatusText(), QString::fromUtf8(CStringTable::Text(TextRef{textid::kFirmwareProgramming, {}}).c_str()));
  view()->SetFirmwareStatus(TextRef{textid::kFirmwareFailed, {}});
  EXPECT_EQ(dlg->StatusText(), QString::fromUtf8(CStringTable::Text(TextRef{textid::kFirmwareFailed, {}}).c_str()));
  delete dlg;
  EXPECT_EQ(view()->UpgradeDialog(), nullptr);
}

TEST_F(ViewFirmwareTest, InTheProgramMenu727RunsTheUpdateDialogModallyAndLeavesFirmwareModeOff) {
  ownPrompts = true;
  ASSERT_TRUE(Start());
  bool seen = false, kept = false;
  ModalDriver installer({[&](QWidget* modal) {
    auto* dlg = qobject_cast<CUpgradeDlg*>(modal);
    ASSERT_NE(dlg, nullptr);
    seen = true;
    kept = view()->UpgradeDialog() == dlg;
    QTest::mouseClick(dlg->QuitButton(), Qt::LeftButton);
    // Whatever the dialog left, the opener clears firmware mode after it.
    g_FirmwareMode = 1;
  }});
  view()->OnOptionsMenuButton();
  QAction* item = nullptr;
  for (QAction* a : view()->OpenMenu()->actions())
    if (a->data().toInt() == formlang::kCmdFirmwareUpdate) item = a;
  ASSERT_NE(item, nullptr);
  view()->OpenMenu()->hide();
  item->trigger();
  EXPECT_TRUE(seen);
  EXPECT_TRUE(kept);
  EXPECT_EQ(installer.Stray(), 0);
  EXPECT_EQ(view()->UpgradeDialog(), nullptr);
  EXPECT_EQ(g_FirmwareMode, 0);
}

TEST_F(ViewFirmwareTest, ShotOfTheFormWithTheTransferWindowDuringAPresetTransfer) {
  ASSERT_TRUE(Start());
  frame()->show();
  g_TransferBusy = 1;
  for (bool chinese : {false, true}) {
    if ((g_Chinese != 0) != chinese) view()->SwitchLanguage(1);
    view()->ShowTransferWindow(0);
    view()->SetTransferRange(100, true);
    view()->SetTransferPosition(40);
    Idle();
    // The window stands over the form: one picture of both, as seen.
    QPixmap picture = frame()->grab();
    QPainter p(&picture);
    p.drawPixmap(Window()->mapToGlobal(QPoint(0, 0)) - frame()->mapToGlobal(QPoint(0, 0)), Window()->grab());
    p.end();
    shots::Save(picture, QString("app/window_transfer_%1").arg(chinese ? "zh" : "en"));
    EXPECT_EQ(Window()->Bar()->GetPos(), 40);
    view()->HideTransferWindow();
  }
  g_TransferBusy = 0;
}

}  // namespace
