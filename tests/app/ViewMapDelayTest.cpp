// The speaker map's buttons and the delay page from the main view: Reset
// output (2821) asks through the map's own dialog, Link (1417) keeps its
// button as the map left it, and the delay button (2823) runs the view's
// one delay page modally through the program's own prompts.
#include <QTest>

#include "AppTestSupport.h"
#include "logic/FormLayout.h"
#include "model/LinkTables.h"
#include "pages/output/JoDeSet_Dlg.h"
#include "pages/output/NewDelayDlg.h"
#include "pages/output/OutRoute_Dlg.h"
#include "pages/output/ReMap_Dlg.h"
#include "support/ModalDriver.h"

namespace {

using apptest::AppFixture;

class ViewMapDelayTest : public AppFixture {};

TEST_F(ViewMapDelayTest, ResetOutputAsksThroughTheMapsDialog) {
  ownPrompts = true;
  ASSERT_TRUE(Start());
  bool asked = false;
  ModalDriver installer({[&](QWidget* modal) {
    asked = qobject_cast<CReMap_Dlg*>(modal) != nullptr;
    QTest::keyClick(modal, Qt::Key_Escape);
  }});
  view()->OnCommand(form::kResetMap);
  EXPECT_TRUE(asked);
  EXPECT_EQ(installer.Done(), 1);
  EXPECT_EQ(installer.Stray(), 0);
  EXPECT_TRUE(apptest::LocksFree());
}

TEST_F(ViewMapDelayTest, ALinkThatDidNotHappenLeavesTheButtonUnchecked) {
  ownPrompts = true;
  ASSERT_TRUE(Start());
  // Whatever the map asks (a box or the direction) is closed unanswered.
  ModalDriver installer({});
  view()->OnCommand(form::kStereoLink);
  EXPECT_FALSE(view()->GetCheck(form::kStereoLink));
  EXPECT_EQ(g_LinkActive, 0);
}

TEST_F(ViewMapDelayTest, TheDelayButtonRunsTheViewsDelayPageModally) {
  ownPrompts = true;
  ASSERT_TRUE(Start());
  ASSERT_NE(view()->DelayPage(), nullptr);
  QWidget* shown = nullptr;
  ModalDriver installer({[&](QWidget* modal) {
    shown = modal;
    // Esc only takes the focus to the page; the close box ends it.
    modal->close();
  }});
  view()->OnCommand(form::kDelayPage);
  EXPECT_EQ(shown, static_cast<QWidget*>(view()->DelayPage()));
  EXPECT_FALSE(view()->DelayPage()->isVisible());
  EXPECT_TRUE(apptest::LocksFree());
}

TEST_F(ViewMapDelayTest, AStripsGroupRequestsRunTheJointDialogOverTheStripWithNoLockHeld) {
  ownPrompts = true;
  ASSERT_TRUE(Start());
  std::vector<QWidget*> owners;
  bool locksFree = true;
  auto close = [&](QWidget* modal) {
    if (qobject_cast<CJoDeSet_Dlg*>(modal)) owners.push_back(modal->parentWidget());
    locksFree = locksFree && apptest::LocksFree();
    modal->close();
  };
  ModalDriver installer({close, close});
  view()->OnStripNewLinkGroup(2, 0, 1 << 2);
  view()->OnStripJoinLinkGroup(4, 0);
  ASSERT_EQ(owners.size(), 2u);
  EXPECT_EQ(owners[0], static_cast<QWidget*>(view()->Strip(2)));
  EXPECT_EQ(owners[1], static_cast<QWidget*>(view()->Strip(4)));
  EXPECT_TRUE(locksFree);
  // The joint dialog's masks are the strips'.
  view()->SetStripMask(3, 0b1100);
  EXPECT_EQ(view()->Strip(3)->LinkMask(), 0b1100);
  EXPECT_EQ(view()->StripMask(3), 0b1100);
}

}  // namespace
