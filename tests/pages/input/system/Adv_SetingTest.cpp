// The network, noise gate and limiter dialog typed at and clicked as the
// installer does, against recorders of the view; its picture in both
// languages.
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

#include <mutex>

#include "controls/fields/COM_EXT_LIMStatic.h"
#include "controls/fields/NumEdit.h"
#include "controls/widgets/BitButton.h"
#include "controls/widgets/ListCtrlCl.h"
#include "link/LinkFlags.h"
#include "model/DeviceImage.h"
#include "model/GlobalObjects.h"
#include "model/KTV_Data.h"
#include "model/KTV_OutData.h"
#include "model/MixSourceTable.h"
#include "model/ProcessState.h"
#include "pages/input/system/Adv_Seting.h"
#include "pages/input/system/core/RecordingAdvSetingOwner.h"
#include "support/Shots.h"
#include "support/WidgetTestUtil.h"
#include "support/core/LockProbe.h"
#include "support/core/ScriptedPrompts.h"

namespace {

class Adv_SetingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_DeviceIp.Set("127.0.0.1");
    g_DevicePort = 8899;
  }
  void Open() {
    dlg = std::make_unique<CAdv_Seting>(owner, prompts, &tree);
    dlg->show();
    QApplication::setActiveWindow(dlg.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
  }
  static void Retype(QLineEdit* e, const QString& text) {
    e->setFocus(Qt::MouseFocusReason);
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    QTest::keyClicks(e, text);
  }
  static void Type(CNumEdit* edit, const QString& text) {
    edit->setFocus(Qt::MouseFocusReason);
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
  }
  CKTV_Data tree;
  RecordingAdvSetingOwner owner;
  ScriptedPrompts prompts;
  std::unique_ptr<CAdv_Seting> dlg;
};

TEST_F(Adv_SetingTest, ApplyTakesGoodAddressAndPort) {
  Open();
  EXPECT_EQ(g_pAdvancedDlg, dlg.get());
  EXPECT_EQ(dlg->AddressEdit()->text(), "127.0.0.1");
  EXPECT_EQ(dlg->PortEdit()->text(), "8899");
  EXPECT_FALSE(dlg->ApplyButton()->isEnabled());
  Retype(dlg->AddressEdit(), "127.0.0.2");
  Retype(dlg->PortEdit(), "9000");
  EXPECT_TRUE(dlg->ApplyButton()->isEnabled());
  dlg->ApplyButton()->click();
  EXPECT_EQ(g_DeviceIp.Get(), "127.0.0.2");
  EXPECT_EQ(g_DevicePort, 9000);
  EXPECT_FALSE(dlg->ApplyButton()->isEnabled());
  Retype(dlg->AddressEdit(), "127.0.0.010");
  dlg->OnApply();
  EXPECT_EQ(dlg->AddressEdit()->text(), "127.0.0.10");
  EXPECT_TRUE(prompts.boxes.empty());
}

TEST_F(Adv_SetingTest, RefusedAddressOrPortKeepsGlobals) {
  Open();
  struct Case {
    const char* address;
    const char* port;
  } cases[] = {{"127.0.0", "9000"},   {"127.0.0.256", "9000"}, {"127..0.1", "9000"},
               {"0.0.0.0", "9000"},   {"224.0.0.1", "9000"},   {"255.255.255.255", "9000"},
               {"127.0.0.2", ""}};
  for (const Case& c : cases) {
    prompts.boxes.clear();
    dlg->AddressEdit()->setText(c.address);
    dlg->PortEdit()->setText(c.port);
    dlg->OnAddressEdited();
    dlg->OnApply();
    EXPECT_EQ(prompts.boxes.size(), 1u) << c.address << ":" << c.port;
    EXPECT_EQ(g_DeviceIp.Get(), "127.0.0.1");
    EXPECT_EQ(g_DevicePort, 8899);
    EXPECT_TRUE(dlg->ApplyButton()->isEnabled());
  }
}

TEST_F(Adv_SetingTest, PortRewrittenAsTypedAndOnFocusLoss) {
  Open();
  Retype(dlg->PortEdit(), "70000");
  EXPECT_EQ(dlg->PortEdit()->text(), "65535");
  for (const char* text : {"", "0"}) {
    Retype(dlg->PortEdit(), text);
    dlg->NoiseEdit()->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(dlg->PortEdit()->text(), "1") << text;
  }
}

TEST_F(Adv_SetingTest, NoiseThresholdAndLimiterOfRowTwo) {
  Open();
  EXPECT_EQ(dlg->NoiseEdit()->text(), "OFF");
  Type(dlg->NoiseEdit(), "OFF");
  EXPECT_TRUE(owner.calls.empty());
  Type(dlg->NoiseEdit(), "-75");
  {
    std::lock_guard lock(ModelMutex());
    EXPECT_EQ(g_SystemBlock5[3], 45);
    EXPECT_EQ(g_SystemBlock5[7], 45);
  }
  EXPECT_EQ(owner.calls, (std::vector<std::string>{"block5 1"}));
  Type(dlg->NoiseEdit(), "-100");
  {
    std::lock_guard lock(ModelMutex());
    EXPECT_EQ(g_SystemBlock5[3], 0);
    EXPECT_EQ(g_SystemBlock5[7], 20);
  }
  dlg->OnListClick(1);
  EXPECT_EQ(dlg->AttackEdit()->text(), "14ms");
  EXPECT_EQ(dlg->ReleaseEdit()->text(), "70ms");
  const int before0 = tree.GetOutData(0)->GetRelease();
  Type(dlg->ReleaseEdit(), "200");
  EXPECT_EQ(tree.GetOutData(1)->GetRelease(), 150);
  EXPECT_EQ(tree.GetOutData(0)->GetRelease(), before0);
  Type(dlg->ThresholdEdit(), "0.0");
  EXPECT_EQ(tree.GetOutData(1)->GetThreshold(), 300);
  EXPECT_EQ(dlg->VoltageEdit()->text(), "2.200Vpp");
  EXPECT_TRUE(dlg->isVisible());
  QTest::keyClick(dlg.get(), Qt::Key_Escape);
  EXPECT_TRUE(dlg->isVisible());
  EXPECT_TRUE(LocksFreeToAnotherThread());
}

TEST_F(Adv_SetingTest, LinkMarksAndTypeNames) {
  g_LinkActive = 1;
  g_LinkGroup[1] = 30;
  g_LinkGroup[4] = 30;
  g_LinkGroup[8] = 30;
  Open();
  dlg->OnListClick(1);
  CListCtrlCl* list = dlg->List();
  EXPECT_EQ(list->topLevelItem(4)->text(2), "Edit");
  EXPECT_EQ(list->topLevelItem(4)->text(3), "Link");
  EXPECT_EQ(list->FindItemTextColor(3, 4).value_or(0), RGB(255, 0, 0));
  EXPECT_EQ(list->topLevelItem(2)->text(3), "");
  EXPECT_EQ(list->GetItemCount(), 8);
  EXPECT_FALSE(list->topLevelItem(0)->text(1).isEmpty());
}

TEST_F(Adv_SetingTest, KneeDragSetsBothFieldsAndTheOutput) {
  g_DeviceSynced = 1;
  tree.GetOutData(0)->SetThreshold(300);
  Open();
  CCOM_EXT_LIMStatic* g = dlg->Graph();
  tree.GetOutData(0)->SetLimiterDirty(0);
  const QPoint k = g->KneeRect().center();
  wt::Move(g, k);
  wt::Press(g, k);
  wt::Move(g, {k.x(), -80}, Qt::LeftButton);
  wt::Release(g, {k.x(), -80});
  EXPECT_EQ(tree.GetOutData(0)->GetThreshold(), 420);
  EXPECT_EQ(dlg->ThresholdEdit()->GetPos(), 420);
  EXPECT_EQ(dlg->VoltageEdit()->GetPos(), 420);
  EXPECT_NE(tree.GetOutData(0)->IsLimiterDirty(), 0);
}

TEST_F(Adv_SetingTest, MixSourceDisplayOptionLoadDefaultAndQuit) {
  {
    std::lock_guard lock(ModelMutex());
    g_MixSourceTable.current = 1;
    g_MixSourceTable.allowed[0] = 1;
    g_MixSourceTable.allowed[6] = 1;
  }
  Open();
  QMenu* menu = dlg->ShowMixSourceMenu(false);
  ASSERT_EQ(menu->actions().size(), 7);
  EXPECT_TRUE(menu->actions()[6]->isEnabled());
  EXPECT_FALSE(menu->actions()[2]->isEnabled());
  dlg->SetMixSource(1);
  EXPECT_TRUE(owner.calls.empty());
  menu->actions()[6]->trigger();
  EXPECT_EQ(owner.calls, (std::vector<std::string>{"send 8 0"}));
  g_LineSetting = 1;
  dlg->DisplayButton()->click();
  dlg->DisplayButton()->click();
  EXPECT_EQ(owner.calls, (std::vector<std::string>{"send 8 0", "line", "line"}));
  EXPECT_EQ(g_LineSetting, 1);
  dlg->EnableLinkControl(true);
  dlg->LoadDefaultButton()->click();
  EXPECT_EQ(owner.calls.back(), "send 65 0");
  dlg->QuitButton()->click();
  EXPECT_FALSE(dlg->isVisible());
  dlg.reset();
  EXPECT_EQ(g_pAdvancedDlg, nullptr);
}

TEST(Adv_SetingShotsTest, RowTwoWithLinkMarks) {
  for (bool zh : {false, true}) {
    wt::LanguageScope language(zh);
    g_LinkActive = 1;
    g_LinkGroup[1] = 30;
    g_LinkGroup[4] = 30;
    CKTV_Data tree;
    RecordingAdvSetingOwner owner;
    ScriptedPrompts prompts;
    CAdv_Seting dlg(owner, prompts, &tree);
    dlg.OnListClick(1);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    shots::Save(&dlg, QString("pages/system/network_%1").arg(zh ? "zh" : "en"));
  }
}

}  // namespace
