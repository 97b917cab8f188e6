#include <QApplication>
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "controls/widgets/BitButton.h"
#include "controls/widgets/ColorMenu.h"
#include "model/DeviceImage.h"
#include "model/KTV_Data.h"
#include "model/LinkTables.h"
#include "model/ProcessState.h"
#include "pages/output/OutRoute_Dlg.h"
#include "pages/output/core/LinkGroupLogic.h"
#include "pages/output/core/StripLinkOwner.h"
#include "res/Language.h"
#include "support/WidgetTestUtil.h"

namespace {

// The view's side of the strips' link events as the lead wires it: the
// events go to LinkGroupLogic, whose button states come back to the strips.
struct LinkRig : IStripLinkOwner, ILinkGroupOwner {
  QWidget host;
  std::array<COutRoute_Dlg*, 12> strips{};
  std::vector<std::string> calls;
  CKTV_Data tree;
  LinkGroupLogic logic{*this};
  std::array<bool, 12> highlight{};

  LinkRig() {
    for (int o = 0; o < 12; ++o) {
      strips[o] = new COutRoute_Dlg(o, &host);
      strips[o]->SetLinkOwner(this);
    }
    logic.AttachData(&tree);
  }
  void OnStripLinkEvent(int o, int event, bool linked) override {
    calls.push_back("event " + std::to_string(o) + " " + std::to_string(event) + (linked ? " linked" : ""));
    logic.OnLinkButton(o, event, linked);
  }
  void OnStripNewLinkGroup(int o, int param, int mask) override {
    calls.push_back("new " + std::to_string(o) + " " + std::to_string(param) + " " + std::to_string(mask));
  }
  void OnStripJoinLinkGroup(int o, int param) override {
    calls.push_back("join " + std::to_string(o) + " " + std::to_string(param));
  }
  void OnStripLeaveLinkGroup(int o, int mask) override {
    calls.push_back("leave " + std::to_string(o) + " " + std::to_string(mask));
    logic.OnLeaveLinkGroup(o, mask);
  }
  void OnStripDissolveLinkGroup(int o, int mask) override {
    calls.push_back("dissolve " + std::to_string(o) + " " + std::to_string(mask));
    logic.OnDissolveLinkGroup(o, mask);
  }
  void SetLinkButton(int o, bool checked, int number) override { strips[o]->ShowLinkGroup(checked, number); }
  void SetHighlight(int o, bool on) override { highlight[o] = on; }
  bool IsHighlighted(int o) const override { return highlight[o]; }
  void MakeCurrent(int o) override { g_CurOutput = o; }
  void MuteLinkedForCopy(int, int) override {}
  void CopyOutputChannel(int, int) override {}
  void SyncLinkedStrips(int, int) override {}
  void RedrawGraph() override {}
  void SetStripMask(int o, int mask) override { strips[o]->SetLinkMask(mask); }
};

class StripLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetDeviceImage();
    ResetLinkTables();
    for (int i = 0; i < 12; ++i) g_LinkGroup[i] = i;
    g_CurOutput = 0;
  }
  // The hidden button made reachable, as a test may.
  CBitButton* LinkButton(int o) {
    CBitButton* b = rig.strips[o]->Button(2830);
    b->setEnabled(true);
    return b;
  }
  LinkRig rig;
};

}  // namespace

// The button's three events reach the link logic through the strip's owner,
// and the logic's answer shows on the button with its group's bitmap.
TEST_F(StripLinkTest, ButtonEventsRunTheLinkGroups) {
  CBitButton* b3 = LinkButton(3);
  wt::DoubleClick(b3);
  QCoreApplication::processEvents();
  ASSERT_EQ(rig.calls, std::vector<std::string>{"event 3 515"});
  EXPECT_EQ(g_LinkGroup[3], 1);
  EXPECT_EQ(g_CurOutput, 3);
  EXPECT_TRUE(rig.strips[3]->IsLinkChecked());
  EXPECT_TRUE(b3->GetCheck());

  // A single click arrives from the button's timer.
  CBitButton* b5 = LinkButton(5);
  wt::Press(b5);
  wt::Release(b5);
  ASSERT_TRUE(wt::WaitUntil([&] { return rig.calls.size() == 2; }));
  EXPECT_EQ(rig.calls.back(), "event 5 513");
  EXPECT_EQ(g_LinkGroup[5], g_LinkGroup[3]);
  EXPECT_TRUE(rig.strips[5]->IsLinkChecked());

  // A right click on a linked output: it leaves and shows unlinked.
  wt::Press(b5, QPoint(3, 3), Qt::RightButton);
  QCoreApplication::processEvents();
  EXPECT_EQ(rig.calls.back(), "event 5 516 linked");
  EXPECT_NE(g_LinkGroup[5], g_LinkGroup[3]);
  EXPECT_FALSE(rig.strips[5]->IsLinkChecked());
  EXPECT_FALSE(b5->GetCheck());
}

TEST_F(StripLinkTest, UnknownEventsAndAStripWithoutOwnerDoNothing) {
  rig.strips[2]->OnLinkButton(514);
  rig.strips[2]->SetLinkOwner(nullptr);
  rig.strips[2]->OnLinkButton(515);
  rig.strips[2]->OnLinkMenuCommand(COutRoute_Dlg::kMenuDissolveGroup);
  EXPECT_TRUE(rig.calls.empty());
  EXPECT_EQ(g_LinkGroup[2], 2);
}

// Menu 962 holds its four Chinese items; each command reaches the owner
// with the strip's parameter and mask, and leave and dissolve run the logic.
TEST_F(StripLinkTest, Menu962CommandsReachTheOwner) {
  CColorMenu* menu = rig.strips[1]->LinkMenu();
  ASSERT_NE(menu, nullptr);
  const char* texts[4] = {"生成新联调组", "加入已有联调组", "退出联调组", "撤销联调组"};
  for (int k = 0; k < 4; ++k) {
    QAction* a = menu->FindItem(COutRoute_Dlg::kMenuNewGroup + k);
    ASSERT_NE(a, nullptr) << k;
    EXPECT_EQ(a->text(), QString::fromUtf8(texts[k]));
  }
  // Outputs 0, 1 and 2 in one mask group.
  for (int o : {0, 1, 2}) {
    rig.strips[o]->SetLinkMask(0b111);
    g_LinkGroup[o] = 0b111;
  }
  rig.strips[1]->OnLinkMenuCommand(COutRoute_Dlg::kMenuNewGroup);
  rig.strips[1]->OnLinkMenuCommand(COutRoute_Dlg::kMenuJoinGroup);
  rig.strips[1]->OnLinkMenuCommand(COutRoute_Dlg::kMenuLeaveGroup);
  rig.strips[1]->OnLinkMenuCommand(12345);
  EXPECT_EQ(rig.calls, (std::vector<std::string>{"new 1 0 7", "join 1 0", "leave 1 7"}));
  EXPECT_EQ(g_LinkGroup[0], g_LinkGroup[2]);
  EXPECT_NE(g_LinkGroup[1], g_LinkGroup[0]);
  EXPECT_EQ(rig.strips[1]->LinkMask(), 0b010);
  rig.strips[0]->OnLinkMenuCommand(COutRoute_Dlg::kMenuDissolveGroup);
  EXPECT_EQ(rig.calls.back(), "dissolve 0 5");
  EXPECT_NE(g_LinkGroup[0], g_LinkGroup[2]);
}

TEST_F(StripLinkTest, LinkBitmapFollowsGroupAndLanguage) {
  COutRoute_Dlg* s = rig.strips[4];
  CBitButton* b = LinkButton(4);
  struct Case {
    bool checked;
    int number;
    bool chinese;
    unsigned face;
  };
  const Case cases[] = {{false, 0, true, 1018}, {false, 0, false, 1019}, {true, 1, true, 1020},
                        {true, 8, true, 1027}, {true, 9, true, 1101},   {true, 12, true, 1104},
                        {true, 1, false, 1028}, {true, 12, false, 1108}, {true, 13, false, 1019}};
  for (const Case& c : cases) {
    language::Apply(!c.chinese);
    s->ShowLinkGroup(c.checked, c.number);
    // The face follows a language switch made after it was set.
    language::Apply(c.chinese);
    EXPECT_EQ(b->CurrentFace(), c.face) << c.number << " " << c.chinese;
  }
  language::Apply(false);
}
