// The Options menu's dialogs from the main view: items 728 and 32776 run
// the real dialogs through the program's own prompts, modally; with the
// prompts scripted to show them, their edits go out through the view's link
// and the strip refresh reloads an open advanced dialog without a box.
#include <QAction>
#include <QMenu>
#include <QTest>
#include <mutex>

#include "AppTestSupport.h"
#include "logic/FormLanguage.h"
#include "controls/fields/NumEdit.h"
#include "controls/widgets/BitButton.h"
#include "controls/widgets/ComBoxBtn.h"
#include "controls/widgets/DropListBox.h"
#include "controls/widgets/DropWnd.h"
#include "model/DeviceFrame.h"
#include "model/DeviceImage.h"
#include "model/ProcessState.h"
#include "pages/input/settings/DefSourceDlg.h"
#include "pages/input/settings/InputNoiseDlg.h"
#include "support/ModalDriver.h"
#include "support/WidgetTestUtil.h"

namespace {

using apptest::AppFixture;

void Store(uint8_t* block, int byte, int v) {
  std::lock_guard<std::recursive_mutex> model(ModelMutex());
  block[byte] = static_cast<uint8_t>(v);
}

class ViewSettingsTest : public AppFixture {
 protected:
  void TearDown() override {
    if (view()) view()->Link().Worker().SetConnected(false);
    AppFixture::TearDown();
  }
  // Item `id` of the Options menu, chosen as an installer does.
  void ChooseOption(int id) {
    view()->OnOptionsMenuButton();
    QMenu* menu = view()->OpenMenu();
    ASSERT_NE(menu, nullptr);
    QAction* item = nullptr;
    for (QAction* a : menu->actions())
      if (a->data().toInt() == id) item = a;
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());
    menu->hide();
    item->trigger();
  }
  // The prompts show each dialog the view builds, not modally.
  void ShowDialogsWhenAsked() {
    prompts.dialogHook = [this](ModalDialog d) {
      QDialog* dlg = view()->MakeDialog(d);
      if (!dlg) return prompt::kCancel;
      dlg->show();
      shown = dlg;
      return prompt::kOk;
    };
  }
  // Connected as far as the view's services can tell: what they queue
  // stays in the queue.
  void FakeConnected() {
    g_LinkState = 1;
    view()->Link().Worker().SetConnected(true);
    g_DeviceSynced = 1;
  }
  // The system commands queued since the last call, with their payloads.
  std::vector<std::pair<int, std::vector<uint8_t>>> TakeCommands() {
    std::vector<std::pair<int, std::vector<uint8_t>>> commands;
    CKTVCommand& channel = view()->Link().Channel();
    while (auto head = channel.GetHead()) {
      const auto parsed = frame::Parse(head->GetData(), static_cast<size_t>(head->GetSize()));
      if (parsed && parsed->header.type == 9)
        commands.push_back({parsed->header.channel, std::vector<uint8_t>(parsed->payload, parsed->payload + parsed->length)});
      channel.Dequeue();
    }
    return commands;
  }

  QPointer<QDialog> shown;
};

TEST_F(ViewSettingsTest, InTheProgramBothItemsRunTheirRealDialogsModally) {
  ownPrompts = true;
  ASSERT_TRUE(Start());
  Store(g_SystemBlock5, 3, 0x37);
  Store(g_SystemBlock8, 1, 0);
  QString attenuation, source;
  bool gateOn = false, pointerSet = false, locksFree = false;
  ModalDriver installer({[&](QWidget* modal) {
                           auto* dlg = qobject_cast<CInputNoiseDlg*>(modal);
                           ASSERT_NE(dlg, nullptr);
                           pointerSet = g_pNoiseDlg == dlg;
                           attenuation = dlg->AttenuationEdit()->text();
                           gateOn = dlg->GateButton()->GetCheck();
                           locksFree = apptest::LocksFree();
                           modal->close();
                         },
                         [&](QWidget* modal) {
                           auto* dlg = qobject_cast<CDefSourceDlg*>(modal);
                           ASSERT_NE(dlg, nullptr);
                           source = dlg->SourceButton()->text();
                           QTest::keyClick(modal, Qt::Key_Escape);
                         }});
  ChooseOption(formlang::kCmdAdvanced);
  EXPECT_TRUE(pointerSet);
  EXPECT_EQ(attenuation, "100%");
  EXPECT_TRUE(gateOn);
  EXPECT_TRUE(locksFree);
  EXPECT_TRUE(g_pNoiseDlg.isNull()) << "the pointer goes with the dialog";
  ChooseOption(formlang::kCmdBootSource);
  EXPECT_EQ(source, "S/PDIF");
  EXPECT_EQ(installer.Done(), 2);
  EXPECT_EQ(installer.Stray(), 0);
}

TEST_F(ViewSettingsTest, TheDialogsEditsGoOutThroughTheViewsLink) {
  ASSERT_TRUE(Start());
  ShowDialogsWhenAsked();
  FakeConnected();
  Store(g_SystemBlock5, 3, 0x37);
  ChooseOption(formlang::kCmdAdvanced);
  auto* advanced = qobject_cast<CInputNoiseDlg*>(shown.data());
  ASSERT_NE(advanced, nullptr);
  QTest::mouseClick(advanced->GateButton(), Qt::LeftButton);
  auto commands = TakeCommands();
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].first, 5);
  ASSERT_GE(commands[0].second.size(), 4u);
  EXPECT_EQ(commands[0].second[3], 0);
  delete advanced;

  Store(g_SystemBlock8, 1, 0);
  ChooseOption(formlang::kCmdBootSource);
  auto* source = qobject_cast<CDefSourceDlg*>(shown.data());
  ASSERT_NE(source, nullptr);
  // The installer picks "AUX" from the open list; the choice is a notice.
  CComBoxBtn* button = source->SourceButton();
  button->ShowDropList();
  ASSERT_TRUE(button->IsDropListOpen());
  CDropListBox* list = button->DropWnd()->List();
  const QPoint at = list->ItemRect(1).center();
  wt::Move(list, at);
  wt::Press(list, at);
  wt::Release(list, at);
  QApplication::processEvents();
  EXPECT_EQ(button->text(), "AUX");
  commands = TakeCommands();
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].first, 8);
  ASSERT_GE(commands[0].second.size(), 2u);
  EXPECT_EQ(commands[0].second[1], 3);
  EXPECT_TRUE(prompts.boxes.empty());
  EXPECT_TRUE(apptest::LocksFree());
}

TEST_F(ViewSettingsTest, RefreshingTheStripsReloadsAnOpenAdvancedDialogSilently) {
  ASSERT_TRUE(Start());
  ShowDialogsWhenAsked();
  FakeConnected();
  Store(g_SystemBlock5, 3, 0x2d);
  Store(g_SystemBlock8, 6, 0);
  ChooseOption(formlang::kCmdAdvanced);
  ASSERT_FALSE(g_pNoiseDlg.isNull());
  EXPECT_EQ(g_pNoiseDlg->AttenuationEdit()->text(), "100%");
  EXPECT_TRUE(g_pNoiseDlg->GateButton()->GetCheck());
  TakeCommands();

  // A whole read changed the device's bytes; out of range too.
  Store(g_SystemBlock5, 3, 0);
  Store(g_SystemBlock8, 6, 150);
  view()->RefreshStrips();
  EXPECT_EQ(g_PendingSystem8, 0);
  EXPECT_EQ(g_pNoiseDlg->AttenuationEdit()->text(), "0%");
  EXPECT_FALSE(g_pNoiseDlg->GateButton()->GetCheck());
  EXPECT_TRUE(TakeCommands().empty()) << "a reload sends nothing";
  EXPECT_EQ(g_SystemBlock8[6], 150);
  EXPECT_TRUE(prompts.boxes.empty());
  delete shown.data();
  EXPECT_TRUE(g_pNoiseDlg.isNull());
  view()->RefreshStrips();  // with none open
}

}  // namespace
