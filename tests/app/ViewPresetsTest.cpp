// The machine presets, the lock's password, the factory reset, the version
// dialog, the report and the hidden start-up windows from the main view: the
// menu commands reach the real dialogs through the program's own prompts,
// modally, and each dialog's pointer goes with it.
#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include "AppTestSupport.h"
#include "logic/FormLanguage.h"
#include "app/DisplayDlg.h"
#include "controls/widgets/EnTabCtrl.h"
#include "controls/widgets/TransparentStatic.h"
#include "link/WindowMessages.h"
#include "platform/ProcessReset.h"
#include "presets/about/InitDlg.h"
#include "presets/about/VersionDlg.h"
#include "presets/hidden/Encryption.h"
#include "presets/hidden/LockDataDlg.h"
#include "presets/lock/UnEncryption.h"
#include "presets/machine/ProgramDlg.h"
#include "presets/report/DataViewDlg.h"
#include "support/ModalDriver.h"
#include "support/Shots.h"

namespace {

using apptest::AppFixture;

// Fixture for the menu-driven dialogs. Its helpers shape how each test reaches the real dialogs
// through the view's menus, and how it leaves the link behind.
class ViewPresetsTest : public AppFixture {
 protected:
  // The worker's connected flag is cleared before the fixture's own tear-down, so a test that
  // called FakeConnected hands no connected link to the next. The view() check covers a test whose
  // Start failed.
  void TearDown() override {
    if (view()) view()->Link().Worker().SetConnected(false);
    AppFixture::TearDown();
  }
  // Connected as far as the menus can tell; what is queued stays queued.
  void FakeConnected() {
    g_LinkState = 1;
    view()->Link().Worker().SetConnected(true);
  }
  // Item `id` of the menu behind button `buttonId`, chosen as an installer does.
  void Choose(int buttonId, int id) {
    // Only the presets button id opens the presets menu; any other id opens the options menu.
    // Either way the open menu is then read back from OpenMenu().
    if (buttonId == formlang::kMenuPresets) view()->OnPresetsMenuButton();
    else view()->OnOptionsMenuButton();
    QMenu* menu = view()->OpenMenu();
    ASSERT_NE(menu, nullptr);
    // Items are matched by their int data, not their text, so this works in either language. If
    // two items share an id, the last one wins.
    QAction* item = nullptr;
    for (QAction* a : menu->actions())
      if (a->data().toInt() == id) item = a;
    ASSERT_NE(item, nullptr) << id;
    // A disabled item fails the test here instead of being triggered silently with no effect.
    ASSERT_TRUE(item->isEnabled()) << id;
    menu->hide();
    // trigger() runs the command synchronously, so any modal dialog it opens has already been
    // driven and closed by the time Choose returns.
    item->trigger();
  }
};

TEST_F(ViewPresetsTest, PresetCommandsRunTheRealPresetDialogInTheirModes) {
  ownPrompts = true;
  ASSERT_TRUE(Start());
  // This call comes before Choose because Choose asserts that the chosen preset item is enabled.
  FakeConnected();
  struct Case {
    int command;
    int mode;
    const char* caption;
    const char* action;
  };
  // Each case pairs a command with the dialog's expected m_nMode, window title and action-button
  // text. The texts are English because the language is never switched here.
  const Case cases[] = {{formlang::kCmdLoadMachinePreset, 0, "Load Machine Preset", "Load"},
                        {formlang::kCmdSaveMachinePreset, 1, "Save As Machine Preset", "Save"},
                        {formlang::kCmdDeleteMachinePreset, 2, "Delete Machine Preset", "Delete"}};
  for (const Case& c : cases) {
    int mode = -1;
    QString caption, action;
    bool pointerSet = false, locksFree = false;
    // The handler only records what it sees while the dialog runs, then quits. The checks come
    // after Choose returns, since an ASSERT inside the lambda would only leave the lambda.
    ModalDriver installer({[&](QWidget* modal) {
      auto* dlg = qobject_cast<CProgramDlg*>(modal);
      ASSERT_NE(dlg, nullptr);
      mode = dlg->m_nMode;
      caption = dlg->windowTitle();
      action = dlg->ActionButton()->text();
      // g_pPresetDlg must point at this dialog while it runs and be null once it ends, as checked
      // below.
      pointerSet = g_pPresetDlg == dlg;
      locksFree = apptest::LocksFree();
      QTest::mouseClick(dlg->QuitButton(), Qt::LeftButton);
    }});
    Choose(formlang::kMenuPresets, c.command);
    EXPECT_EQ(installer.Done(), 1) << c.command;
    EXPECT_EQ(installer.Stray(), 0);
    EXPECT_EQ(mode, c.mode);
    EXPECT_EQ(caption, c.caption);
    EXPECT_EQ(action, c.action);
    EXPECT_TRUE(pointerSet);
    EXPECT_TRUE(locksFree);
    EXPECT_TRUE(g_pPresetDlg.isNull()) << "cleared when the dialog ends";
  }
}

TEST_F(ViewPresetsTest, AboutRunsTheVersionDialog) {
  ownPrompts = true;
  ASSERT_TRUE(Start());
  QString software;
  ModalDriver installer({[&](QWidget* modal) {
    auto* dlg = qobject_cast<CVersionDlg*>(modal);
    ASSERT_NE(dlg, nullptr);
    software = dlg->SoftwareLine()->text();
    QTest::mouseClick(dlg->QuitButton(), Qt::LeftButton);
  }});
  Choose(formlang::kMenuOptions, formlang::kCmdAbout);
  EXPECT_EQ(installer.Done(), 1);
  EXPECT_EQ(software, "Software version RUDO-VI3.03");
}

TEST_F(ViewPresetsTest, TheProgramsPromptsAskThePasswordAndTheFactoryReset) {
  ownPrompts = true;
  ASSERT_TRUE(Start());
  int mode = -1;
  bool resetCancelled = false;
  // The three handlers are used in order by three modal dialogs: the password prompt, a factory
  // reset closed with Escape, and a factory reset accepted with OK.
  ModalDriver installer({[&](QWidget* modal) {
                           auto* dlg = qobject_cast<CUnEncryption*>(modal);
                           ASSERT_NE(dlg, nullptr);
                           mode = dlg->m_nMode;
                           dlg->PasswordEdit()->setText("abcdef");
                           QTest::mouseClick(dlg->OkButton(), Qt::LeftButton);
                         },
                         [&](QWidget* modal) {
                           auto* dlg = qobject_cast<CInitDlg*>(modal);
                           ASSERT_NE(dlg, nullptr);
                           QTest::keyClick(modal, Qt::Key_Escape);
                           resetCancelled = true;
                         },
                         [&](QWidget* modal) {
                           auto* dlg = qobject_cast<CInitDlg*>(modal);
                           ASSERT_NE(dlg, nullptr);
                           QTest::mouseClick(dlg->OkButton(), Qt::LeftButton);
                         }});
  const PasswordReply reply = app->Prompts().AskLockPassword(0);
  EXPECT_TRUE(reply.ok);
  EXPECT_EQ(mode, 0);
  // Escape makes ConfirmFactoryReset return false; the OK press in the third handler makes the
  // next call return true.
  EXPECT_FALSE(app->Prompts().ConfirmFactoryReset());
  EXPECT_TRUE(resetCancelled);
  EXPECT_TRUE(app->Prompts().ConfirmFactoryReset());
  // Done() counts the three handled dialogs; Stray() of 0 means no further modal dialog appeared.
  EXPECT_EQ(installer.Done(), 3);
  EXPECT_EQ(installer.Stray(), 0);
}

TEST_F(ViewPresetsTest, HiddenWindowsAreMadeOnceAndNeverShown) {
  ASSERT_TRUE(Start());
  ASSERT_FALSE(g_pLockDataDlg.isNull());
  EXPECT_EQ(g_pLockDataDlg->parentWidget(), view());
  EXPECT_FALSE(g_pLockDataDlg->isVisible());
  EXPECT_TRUE(view()->HiddenMessageBox().IsCreated());
  EXPECT_EQ(view()->HiddenMessageBox().parentWidget(), view());
  CEncryption* notice = view()->EncryptionPage();
  ASSERT_NE(notice, nullptr);
  // The lock notice covers the whole page container.
  EXPECT_EQ(notice->geometry(), view()->PageContainer()->rect());
  // Even after ShowLockNoticePage(true) the notice stays hidden. It is then shown by hand so the
  // next step can prove that UM_IMAGE_RECEIVED hides it.
  view()->ShowLockNoticePage(true);
  EXPECT_TRUE(notice->isHidden());
  notice->show();
  view()->OnViewMessage(UM_IMAGE_RECEIVED, 0, 0, {});
  EXPECT_TRUE(notice->isHidden()) << "a received image hides the notice";
}

TEST_F(ViewPresetsTest, ATransferDisablesTheOpenPresetDialogUntilItHides) {
  ASSERT_TRUE(Start());
  QPointer<QDialog> dlg = view()->MakeDialog(ModalDialog::PresetSaveAs);
  ASSERT_NE(dlg, nullptr);
  dlg->show();
  view()->ShowTransferWindow(1);
  EXPECT_FALSE(dlg->isEnabled());
  view()->HideTransferWindow();
  EXPECT_TRUE(dlg->isEnabled());
  delete dlg.data();
}

TEST_F(ViewPresetsTest, TheReportRunsOverTheStartFolderAndNoLock) {
  ASSERT_TRUE(Start());
  // Start records the current folder as the start folder; ResetProcessState below empties it
  // again.
  EXPECT_EQ(g_StartDir, QDir::currentPath().toStdString());
  std::vector<ModalDialog> asked;
  bool locksFree = false;
  // The hook records each dialog requested, builds it and deletes it at once. It answers OK only
  // for the report dialog and Cancel for anything else, and it notes whether any lock was held at
  // that moment.
  prompts.dialogHook = [&](ModalDialog d) {
    asked.push_back(d);
    locksFree = apptest::LocksFree();
    QPointer<QDialog> dlg = view()->MakeDialog(d);
    const bool report = qobject_cast<CDataViewDlg*>(dlg.data()) != nullptr;
    delete dlg.data();
    return report ? prompt::kOk : prompt::kCancel;
  };
  view()->ShowReport();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], ModalDialog::Report);
  EXPECT_TRUE(locksFree);
  ResetProcessState();
  EXPECT_TRUE(g_StartDir.empty());
}

TEST_F(ViewPresetsTest, ShotsOfTheViewsPresetDialogsInBothLanguages) {
  ASSERT_TRUE(Start());
  const ModalDialog dialogs[] = {ModalDialog::PresetLoad, ModalDialog::PresetSaveAs, ModalDialog::PresetDelete,
                                 ModalDialog::About};
  for (int chinese = 0; chinese < 2; ++chinese) {
    // SwitchLanguage(1) toggles the language, so it is called only when g_Chinese differs from the
    // pass's language.
    if ((g_Chinese != 0) != (chinese != 0)) view()->SwitchLanguage(1);
    for (ModalDialog d : dialogs) {
      QPointer<QDialog> dlg = view()->MakeDialog(d);
      ASSERT_NE(dlg, nullptr);
      dlg->show();
      // Pending events run so the shown dialog is laid out and painted before it is saved.
      Process();
      const QString name = QString("app/view_dialog_%1_%2").arg(static_cast<int>(d)).arg(chinese ? "zh" : "en");
      EXPECT_FALSE(shots::Save(dlg, name).isEmpty());
      delete dlg.data();
    }
  }
}

}  // namespace
