// The system dialogs from the main view: the never-shown button 8803 runs the
// System dialog through the prompts, the prompts run the fixed-password
// login, the view serves the network dialog and the preset panel as their
// owner, and the network dialog's Load Default goes end to end over the
// view's link to the fake device engine on loopback.
#include <QLineEdit>
#include <QTest>

#include <mutex>

#include "AppTestSupport.h"
#include "app/DisplayDlg.h"
#include "logic/FormLayout.h"
#include "logic/TarvexDoc.h"
#include "controls/fields/NumEdit.h"
#include "controls/widgets/BitButton.h"
#include "engine/DeviceServer.h"
#include "engine/FakeDevice.h"
#include "link/LinkTiming.h"
#include "link/WindowMessages.h"
#include "model/DeviceCommands.h"
#include "model/DeviceFrame.h"
#include "model/DeviceImage.h"
#include "model/GlobalObjects.h"
#include "model/ProcessState.h"
#include "pages/input/system/AddSet_Dlg.h"
#include "pages/input/system/Adv_Seting.h"
#include "pages/input/system/CurSYSDlg.h"
#include "platform/ProcessReset.h"
#include "presets/password/Add_PW_Dlg.h"
#include "presets/password/PassWordEdit.h"
#include "support/ModalDriver.h"

namespace {

using apptest::AppFixture;

class ViewSystemDialogsTest : public AppFixture {
 protected:
  void TearDown() override {
    netDlg.reset();
    panel.reset();
    if (view()) view()->Link().Worker().SetConnected(false);
    AppFixture::TearDown();
    if (server) server->Stop();
    ResetLinkTiming();
  }
  // The network dialog over the view, as a creator would make it.
  void OpenNetDialog() {
    netDlg = std::make_unique<CAdv_Seting>(view()->SystemDialogs(), prompts, &app->Doc()->Tree(), view());
    netDlg->show();
  }
  // The prompts run the dialogs the view builds, modally, as the program's do.
  void RunDialogsModally() {
    prompts.dialogHook = [this](ModalDialog d) { return view()->RunModalDialog(d); };
  }

  std::unique_ptr<CAdv_Seting> netDlg;
  std::unique_ptr<CAddSet_Dlg> panel;
  // The device, its server and the probe's record outlive the program's
  // threads: the tear-down stops those first.
  std::shared_ptr<fakedev::FakeDevice> device;
  std::unique_ptr<fakedev::DeviceServer> server;
  std::mutex probedMutex;
  std::vector<std::string> probed;
};

TEST_F(ViewSystemDialogsTest, SystemButtonRunsTheSystemDialogModally) {
  ownPrompts = true;
  ASSERT_TRUE(Start());
  bool kept = false, locksFree = false;
  QString level;
  ModalDriver installer({[&](QWidget* modal) {
    auto* dlg = qobject_cast<CCurSYSDlg*>(modal);
    ASSERT_NE(dlg, nullptr);
    level = dlg->At(CCurSYSDlg::kLevel, 0).edit->text();
    QTest::keyClick(modal, Qt::Key_Return);
    QTest::keyClick(modal, Qt::Key_Escape);
    kept = modal->isVisible();
    locksFree = apptest::LocksFree();
    modal->close();
  }});
  view()->OnCommand(form::kSystemButton);
  EXPECT_EQ(installer.Done(), 1);
  EXPECT_EQ(installer.Stray(), 0);
  EXPECT_TRUE(kept) << "Enter and Esc never close it";
  EXPECT_TRUE(locksFree);
  EXPECT_FALSE(level.isEmpty());
  EXPECT_EQ(view()->findChild<CCurSYSDlg*>(), nullptr) << "the dialog goes after its run";
}

TEST_F(ViewSystemDialogsTest, TheFixedPasswordRunsThroughThePrompts) {
  ASSERT_TRUE(Start());
  RunDialogsModally();
  ModalDriver installer({[&](QWidget* modal) {
                           auto* dlg = qobject_cast<CAdd_PW_Dlg*>(modal);
                           ASSERT_NE(dlg, nullptr);
                           // Enter logs in from the field with the focus: the
                           // window is the active one first.
                           QApplication::setActiveWindow(modal);
                           ASSERT_TRUE(
                               QTest::qWaitFor([&] { return dlg->Edit()->hasFocus(); }, 10000));
                           QTest::keyClicks(dlg->Edit(), "qe317");
                           QTest::keyClick(dlg->Edit(), Qt::Key_Return);
                           ASSERT_TRUE(modal->isVisible()) << "a wrong password keeps it open";
                           QTest::keyClicks(dlg->Edit(), "4");
                           QTest::keyClick(dlg->Edit(), Qt::Key_Return);
                         },
                         [&](QWidget* modal) {
                           auto* dlg = qobject_cast<CAdd_PW_Dlg*>(modal);
                           ASSERT_NE(dlg, nullptr);
                           dlg->CloseButton()->click();
                         }});
  EXPECT_EQ(view()->RunFixedPassword(), 1);
  ASSERT_EQ(prompts.boxes.size(), 1u);
  EXPECT_EQ(prompts.boxes[0].text, "Password error!");
  EXPECT_EQ(view()->RunFixedPassword(), 0);
  EXPECT_EQ(installer.Done(), 2);
  EXPECT_EQ(installer.Stray(), 0);
  EXPECT_EQ(prompts.dialogs,
            (std::vector<ModalDialog>{ModalDialog::FixedPassword, ModalDialog::FixedPassword}));
}

TEST_F(ViewSystemDialogsTest, ThePanelsServicesAreTheViews) {
  ASSERT_TRUE(Start());
  panel = std::make_unique<CAddSet_Dlg>(view()->SystemDialogs(), prompts, view());
  panel->show();
  // Offline: a preset asks nothing of the link, the link button connects
  // nothing (there is no device) and stays unchecked.
  panel->RecallPreset(3);
  ASSERT_EQ(prompts.boxes.size(), 1u);
  EXPECT_EQ(prompts.boxes[0].text, "Connection failure!");
  panel->OnLinkButton();
  EXPECT_FALSE(panel->LinkButton()->GetCheck());
  // Connected: preset 3 is read, block by block, with the transfer window;
  // the close waits for the window and leaves it to the view.
  g_LinkState = 1;
  view()->Link().Worker().SetConnected(true);
  panel->RecallPreset(3);
  int reads = 0;
  CKTVCommand& channel = view()->Link().Channel();
  while (auto head = channel.GetHead()) {
    const auto parsed = frame::Parse(head->GetData(), static_cast<size_t>(head->GetSize()));
    if (parsed && parsed->header.kind == frame::kReadRequest && parsed->header.preset == 3 &&
        (parsed->header.type == frame::kTypeMusic || parsed->header.type == frame::kTypeOutput))
      ++reads;
    channel.Dequeue();
  }
  EXPECT_EQ(reads, 16);
  EXPECT_TRUE(panel->PresetButton(3)->GetCheck());
  EXPECT_TRUE(view()->IsProgressShown());
  panel->OnCloseButton();
  EXPECT_TRUE(panel->isVisible());
  EXPECT_TRUE(view()->IsProgressShown());
  view()->Link().Worker().SetConnected(false);
  g_TransferBusy = 0;
  view()->HideTransferWindow();
  // The password through the view's prompts: refused keeps it open.
  int answer = prompt::kCancel;
  prompts.dialogHook = [&](ModalDialog d) {
    return d == ModalDialog::FixedPassword ? answer : prompt::kCancel;
  };
  panel->OnAdvanced();
  EXPECT_TRUE(panel->isVisible());
  EXPECT_EQ(panel->Advanced(), 0);
  answer = prompt::kOk;
  panel->OnAdvanced();
  EXPECT_EQ(panel->Advanced(), 1);
  EXPECT_EQ(panel->result(), QDialog::Accepted);
  panel = std::make_unique<CAddSet_Dlg>(view()->SystemDialogs(), prompts, view());
  panel->show();
  panel->OnCloseButton();
  EXPECT_EQ(panel->result(), QDialog::Rejected);
  EXPECT_TRUE(apptest::LocksFree());
}

TEST_F(ViewSystemDialogsTest, TheViewCallsTheOpenNetworkDialog) {
  ASSERT_TRUE(Start());
  OpenNetDialog();
  EXPECT_EQ(g_pAdvancedDlg, netDlg.get());
  view()->EnableAdvancedLink(true);
  EXPECT_TRUE(netDlg->LoadDefaultButton()->isEnabled());
  view()->EnableAdvancedLink(false);
  EXPECT_FALSE(netDlg->LoadDefaultButton()->isEnabled());
  // The display option's two clicks reach the store and the graph.
  const int initial = g_LineSetting;
  netDlg->DisplayButton()->click();
  EXPECT_EQ(Setting(settings::kLineSetKey, settings::kLineSet), std::to_string(initial ? 0 : 1));
  EXPECT_EQ(netDlg->DisplayButton()->GetCheck(), initial == 0);
  netDlg->DisplayButton()->click();
  EXPECT_EQ(Setting(settings::kLineSetKey, settings::kLineSet), std::to_string(initial));
  // A received image reloads it once the view has taken it in.
  {
    std::lock_guard<std::recursive_mutex> lock(ModelMutex());
    g_SystemBlock5[3] = 45;
  }
  g_DeviceIp.Set("127.0.0.7");
  view()->OnViewMessage(UM_IMAGE_RECEIVED, 0, 0, {});
  EXPECT_EQ(netDlg->NoiseEdit()->text(), "-75dBu");
  EXPECT_EQ(netDlg->AddressEdit()->text(), "127.0.0.7");
  // The view's WIFI-default answer shows the address again.
  g_DeviceIp.Set("127.0.0.8");
  view()->AdvancedShowNetAddress();
  EXPECT_EQ(netDlg->AddressEdit()->text(), "127.0.0.8");
  EXPECT_TRUE(apptest::LocksFree());
  netDlg.reset();
  EXPECT_TRUE(g_pAdvancedDlg.isNull());
  view()->EnableAdvancedLink(true);  // nothing left to call
  view()->AdvancedShowNetAddress();
  // The process's reset forgets an open one too.
  OpenNetDialog();
  ResetProcessState();
  EXPECT_TRUE(g_pAdvancedDlg.isNull());
}

// Load Default end to end: the device on loopback, the view connected and
// synced over the network, the dialog over the view.
TEST_F(ViewSystemDialogsTest, LoadDefaultResetsTheModuleAndDropsTheLink) {
  ScaleLinkTiming(100);
  device = std::make_shared<fakedev::FakeDevice>(fakedev::DeviceMemory::Defaults());
  server = std::make_unique<fakedev::DeviceServer>(*device);
  fakedev::ServerOptions options;
  options.tcpPort = 0;
  std::string error;
  ASSERT_TRUE(server->Start(options, &error)) << error;
  ASSERT_TRUE(Start());
  // Every address the program would ping or connect to.
  view()->Net().SetProbe([this](const std::string& ip, uint16_t) {
    std::lock_guard<std::mutex> lock(probedMutex);
    probed.push_back(ip);
    return ip == "127.0.0.1";
  });
  g_DevicePort = server->TcpPort();
  view()->Net().SetReachable(1);
  ASSERT_EQ(view()->Link().ConnectNetwork(1), 1);
  ASSERT_TRUE(QTest::qWaitFor([] { return g_DeviceSynced == 1 && g_LinkState == 2; }, 20000));
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return view()->Link().Channel().PendingCount() == 0; }, 20000));

  OpenNetDialog();
  ASSERT_TRUE(netDlg->LoadDefaultButton()->isEnabled());
  device->ClearReceived();
  prompts.boxes.clear();
  netDlg->LoadDefaultButton()->click();
  EXPECT_FALSE(netDlg->isEnabled()) << "the factory form keeps the dialog disabled";
  ASSERT_NE(view()->TransferWindow(), nullptr);
  EXPECT_TRUE(view()->TransferWindow()->isVisible());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !prompts.boxes.empty(); }, 20000));
  ASSERT_EQ(prompts.boxes.size(), 1u);
  EXPECT_EQ(prompts.boxes[0].text, "Connection failure!");
  EXPECT_EQ(prompts.boxes[0].code, 2000);
  EXPECT_FALSE(view()->Link().IsConnected());
  EXPECT_EQ(g_LinkState, 0);
  EXPECT_EQ(netDlg->AddressEdit()->text(), QString::fromStdString(DeviceAddressText::Initial()));
  EXPECT_EQ(netDlg->PortEdit()->text(), "8899");
  EXPECT_FALSE(netDlg->ApplyButton()->isEnabled());
  EXPECT_FALSE(netDlg->LoadDefaultButton()->isEnabled()) << "no link, no module to reset";
  EXPECT_TRUE(apptest::LocksFree());

  int commands65 = 0;
  for (const fakedev::Frame& f : device->Received()) {
    if (f.kind != fakedev::kKindWrite || f.type != 9 || f.command != device::kCmdWifiDefault)
      continue;
    ++commands65;
    EXPECT_EQ(f.payload, std::vector<uint8_t>(8, 0));
  }
  EXPECT_EQ(commands65, 1);
  // The window ends its factory form and gives the dialog back.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !view()->TransferWindow()->isVisible(); }, 20000));
  EXPECT_TRUE(netDlg->isEnabled());
  std::lock_guard<std::mutex> lock(probedMutex);
  for (const std::string& ip : probed) EXPECT_EQ(ip.rfind("127.", 0), 0u) << ip;
}

}  // namespace
