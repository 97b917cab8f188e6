// The input page inside the main view: built with the view and never shown,
// it takes its messages by value through the view, reaches the form's
// selectors through the view, and follows the language; the form's Mixer
// selector keeps the page's mixer-source row in step.
#include <QTest>
#include <mutex>

#include "AppTestSupport.h"
#include "logic/FormLanguage.h"
#include "logic/FormLayout.h"
#include "controls/widgets/ComBoxBtn.h"
#include "link/WindowMessages.h"
#include "model/DeviceImage.h"
#include "model/MixSourceTable.h"
#include "model/ProcessState.h"
#include "pages/input/inputpage/InPutDlg.h"

namespace {

using apptest::AppFixture;

class ViewInputPageTest : public AppFixture {};

int Block2Source() {
  std::lock_guard<std::recursive_mutex> model(ModelMutex());
  return g_SystemBlock2[0];
}

TEST_F(ViewInputPageTest, TheInputPageIsBuiltWithTheViewAndNeverShown) {
  ASSERT_TRUE(Start());
  CInPutDlg* page = view()->InputPage();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->parentWidget(), nullptr) << "in no layout";
  EXPECT_FALSE(page->isVisible());
  EXPECT_FALSE(page->IsSetUp()) << "set up only by a first show";
  view()->SwitchLanguage(1);
  EXPECT_FALSE(page->isVisible());
}

TEST_F(ViewInputPageTest, ThePagesSourceMessageShowsOnTheFormsSelector) {
  ASSERT_TRUE(Start());
  const int start = Block2Source();
  const int target = start == 2 || g_CurSource == 2 ? (start == 0 || g_CurSource == 0 ? 1 : 0) : 2;
  // The view's own +600 is another message: posted to the page, only the
  // page sees it.
  view()->PostInputPageMessage(CInPutDlg::kMsgSelectSource, 0, target);
  EXPECT_EQ(Block2Source(), start) << "posted, not called";
  Process();
  EXPECT_EQ(Block2Source(), target);
  EXPECT_EQ(g_CurSource, target);
  EXPECT_EQ(view()->InputSelector()->GetCurSel(), formlang::InputItemOfCode(target));
  // +602 and unknown numbers change nothing.
  for (unsigned ignored : {0x400u + 602u, 0x400u + 999u}) view()->OnInputPageMessage(ignored, 0, 2);
  EXPECT_EQ(Block2Source(), target);
  EXPECT_TRUE(apptest::LocksFree());
}

TEST_F(ViewInputPageTest, TheFormsMixerChoiceSetsThePagesMixerRow) {
  ASSERT_TRUE(Start());
  struct Case {
    int item;
    int current;
  };
  // A code first: the start-up value is already OFF, which changes nothing.
  for (const Case c : {Case{1, formlang::MixerCodeOfItem(1)}, Case{formlang::kMixerOffItem, MixSourceTable::kOff}}) {
    view()->MixerSelector()->SetCurSel(c.item);
    view()->PostViewMessage(UM_SELECTOR_CHANGED, static_cast<uintptr_t>(form::kMixerSourceNotify), 0);
    Process();
    std::lock_guard<std::recursive_mutex> model(ModelMutex());
    EXPECT_EQ(g_MixSourceTable.current, c.current) << c.item;
  }
}

}  // namespace
