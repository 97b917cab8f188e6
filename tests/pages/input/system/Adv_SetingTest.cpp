// The network, noise gate and limiter dialog typed at and clicked as the
// installer does, against recorders of the view; its picture in both
// languages.
#include <gtest/gtest.h>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <mutex>
#include <set>

#include "controls/fields/COM_EXT_LIMStatic.h"
#include "controls/fields/NumEdit.h"
#include "controls/widgets/BitButton.h"
#include "controls/widgets/FontStatic.h"
#include "controls/widgets/ListCtrlCl.h"
#include "link/LinkFlags.h"
#include "model/DeviceFrame.h"
#include "model/DeviceImage.h"
#include "model/GlobalObjects.h"
#include "model/KTV_Data.h"
#include "model/KTV_OutData.h"
#include "model/MixSourceTable.h"
#include "model/ProcessState.h"
#include "model/SendData.h"
#include "pages/input/system/Adv_Seting.h"
#include "pages/input/system/core/RecordingAdvSetingOwner.h"
#include "res/SkinPainter.h"
#include "support/KeyBurst.h"
#include "support/Shots.h"
#include "support/TextPaintRecorder.h"
#include "support/WidgetTestUtil.h"
#include "support/core/LockProbe.h"
#include "support/core/ScriptedPrompts.h"

namespace {

// The dialog is recreated by Open in each test. It takes the tree, the recorder and the prompts by
// reference or pointer, so they are declared first and outlive it.
class Adv_SetingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_DeviceIp.Set("127.0.0.1");
    g_DevicePort = 8899;
  }
  // The window is activated so that focus moves and key clicks reach its fields.
  void Open() {
    dlg = std::make_unique<CAdv_Seting>(owner, prompts, &tree);
    dlg->show();
    QApplication::setActiveWindow(dlg.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
  }
  // Clears the field with Delete before typing, so an empty text really leaves the field empty; no
  // Return is sent, so nothing is committed.
  static void Retype(QLineEdit* e, const QString& text) {
    e->setFocus(Qt::MouseFocusReason);
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    QTest::keyClicks(e, text);
  }
  // Types over the selection and commits with Return.
  static void Type(CNumEdit* edit, const QString& text) {
    edit->setFocus(Qt::MouseFocusReason);
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
  }
  // Members are destroyed in reverse order, so dlg goes before the tree, recorder and prompts it
  // uses.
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

// The cases are three parts, a part of 256, an empty part, the all-zero address, a multicast
// address, the broadcast address and an empty port. Each one shows exactly one box, keeps both
// globals, and leaves Apply enabled.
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

// An over-range port is rewritten to 65535 while typing; an empty or 0 port becomes 1 only when
// focus leaves, here through the noise field.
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

// Typing OFF over OFF records nothing. Typing -75 stores 45 in bytes 3 and 7, so a code is the dB
// value plus 120. Typing -100 gives 20, which byte 3 stores as 0 (OFF) and byte 7 keeps as 20.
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
  // Row 1 opens with its defaults.
  dlg->OnListClick(1);
  EXPECT_EQ(dlg->ThresholdEdit()->text(), "OFF");
  EXPECT_EQ(dlg->AttackEdit()->text(), "14ms");
  EXPECT_EQ(dlg->ReleaseEdit()->text(), "70ms");
  const int before0 = tree.GetOutData(0)->GetRelease();
  const int threshold0 = tree.GetOutData(0)->GetThreshold();
  // A shown release of 200 is stored as 150, on output 1 only.
  Type(dlg->ReleaseEdit(), "200");
  EXPECT_EQ(tree.GetOutData(1)->GetRelease(), 150);
  EXPECT_EQ(tree.GetOutData(0)->GetRelease(), before0);
  // The group-35 frame the change poll sends carries the release code.
  const auto limiter = tree.GetOutData(1)->PutLimiterGroup(1);
  ASSERT_NE(limiter, nullptr);
  const auto parsed = frame::Parse(limiter->GetData(), static_cast<size_t>(limiter->GetSize()));
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->header.group, 35);
  ASSERT_GE(parsed->length, 6u);
  // 150 is 0x96, and it sits in payload bytes 4 and 5 as 0x96 then 0x00.
  EXPECT_EQ(parsed->payload[4], 0x96);
  EXPECT_EQ(parsed->payload[5], 0x00);
  // A threshold of 0.0 is code 300, which the voltage field shows as 2.200Vpp. Typing 8.758 Vpp
  // gives the top code 420, which the threshold field shows as OFF.
  Type(dlg->ThresholdEdit(), "0.0");
  EXPECT_EQ(tree.GetOutData(1)->GetThreshold(), 300);
  EXPECT_EQ(dlg->VoltageEdit()->text(), "2.200Vpp");
  Type(dlg->VoltageEdit(), "8.758");
  EXPECT_EQ(tree.GetOutData(1)->GetThreshold(), 420);
  EXPECT_EQ(dlg->ThresholdEdit()->text(), "OFF");
  EXPECT_EQ(tree.GetOutData(0)->GetThreshold(), threshold0);
  EXPECT_TRUE(dlg->isVisible());
  // Escape does not close the dialog.
  QTest::keyClick(dlg.get(), Qt::Key_Escape);
  EXPECT_TRUE(dlg->isVisible());
  EXPECT_TRUE(LocksFreeToAnotherThread());
}

// Outputs 1 and 4 share link group 30. Index 8 is outside the 8 rows, so only row 4 gets the red
// Link mark, and row 1 is the selected row.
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

// Every link partner of the selected output is marked red at once; choosing
// another output leaves exactly its partners red and the rest grey.
TEST_F(Adv_SetingTest, EveryLinkPartnerIsMarkedRedAndUnmarkedExactly) {
  // Each output starts in its own group, then {1, 4, 6} share 30 and {2, 5} share 40. Clicking row
  // 1 should mark 4 and 6, row 2 only 5, and row 0 nothing.
  g_LinkActive = 1;
  for (int i = 0; i < 8; ++i) g_LinkGroup[i] = i;
  for (int i : {1, 4, 6}) g_LinkGroup[i] = 30;
  g_LinkGroup[5] = g_LinkGroup[2] = 40;
  Open();
  CListCtrlCl* list = dlg->List();
  // A row counts as marked only if it has both the Link text and its own red item colour.
  const auto red = [&](int row) {
    return list->topLevelItem(row)->text(3) == "Link" &&
           list->FindItemTextColor(3, row) == RGB(255, 0, 0);
  };
  struct Case {
    int click;
    std::set<int> partners;
  };
  for (const Case& c :
       {Case{1, {4, 6}}, Case{4, {1, 6}}, Case{2, {5}}, Case{0, {}}, Case{6, {1, 4}}}) {
    dlg->OnListClick(c.click);
    for (int row = 0; row < 8; ++row) {
      EXPECT_EQ(red(row), c.partners.count(row) == 1) << "click " << c.click << " row " << row;
      // Rows that are not partners must carry no item colour at all; a grey colour on them would
      // not pass.
      if (!c.partners.count(row)) {
        EXPECT_FALSE(list->FindItemTextColor(3, row)) << "click " << c.click << " row " << row;
      }
    }
    // Unmarked cells fall back to the column's grey.
    EXPECT_EQ(list->FindColTextColor(3), RGB(128, 128, 128));
  }
  // What is drawn: the red ink in each partner's cell.
  dlg->OnListClick(1);
  // Checks the drawn pixels too: some pixel in each partner's cell must be within 60 of pure red.
  const QImage img = list->grab().toImage();
  for (int row : {4, 6}) {
    const QRect cell = list->CellRect(row, 3).translated(list->viewport()->pos());
    EXPECT_TRUE(wt::HasNear(img, cell, wt::Rgb(255, 0, 0), 60)) << row;
  }
}

// Every column of the list lies inside its viewport, and every text of it,
// the partners' red "Link" and the "Edit" mark among them, shows whole in
// its cell, in both languages: nothing to scroll to, nothing cut.
TEST_F(Adv_SetingTest, EveryColumnAndMarkOfTheListShowsWhole) {
  // Rows 1, 2 and 3 are linked, so clicking row 1 puts marks on rows 2 and 3, which is the two the
  // count below expects.
  g_LinkActive = 1;
  for (int i = 0; i < 8; ++i) g_LinkGroup[i] = i;
  for (int i : {1, 2, 3}) g_LinkGroup[i] = 30;
  for (bool zh : {false, true}) {
    wt::LanguageScope language(zh);
    Open();
    dlg->OnListClick(1);
    CListCtrlCl* list = dlg->List();
    const std::string lang = zh ? "zh: " : "en: ";
    int right = 0;
    // The summed column widths must not exceed the viewport width.
    for (int col = 0; col < list->columnCount(); ++col) right += list->columnWidth(col);
    EXPECT_LE(right, list->viewport()->width()) << lang << "the columns run past the list's edge";
    int marks = 0;
    for (QWidget* part : {list->viewport(), list->header()->viewport()}) {
      for (const textfit::PaintedText& t : textfit::Record(part)) {
        if (t.text == QString::fromUtf8(zh ? "联调" : "Link")) ++marks;
        // The cell is clipped to the painted area and widened by half a pixel, so antialiased
        // edges still count as inside.
        const QRectF whole = t.box.intersected(QRectF(part->rect())).adjusted(-0.5, -0.5, 0.5, 0.5);
        // A row running past the viewport's bottom is scrolled to, not cut.
        if (t.ink.bottom() > part->height()) continue;
        EXPECT_TRUE(whole.contains(t.ink))
            << lang << "\"" << t.text.toStdString() << "\" ink " << t.ink.left() << ".."
            << t.ink.right() << " in its cell " << t.box.left() << ".." << t.box.right();
      }
    }
    EXPECT_GE(marks, 2) << lang << "the partners' marks in sight";
    // Destroys this language's dialog before the next scope opens a new one.
    dlg.reset();
  }
}

// Output 0 starts at code 300 with its dirty flag cleared. Dragging the knee to y = -80, above the
// plot, drives it to the top code 420 in the output and in both fields, and sets the flag.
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

// Source 1 is current, and sources 0 and 6 are allowed; the menu lists all 7 and enables only the
// allowed ones.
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
  // Choosing the current source sends nothing; triggering source 6 sends block 8 once.
  dlg->SetMixSource(1);
  EXPECT_TRUE(owner.calls.empty());
  menu->actions()[6]->trigger();
  EXPECT_EQ(owner.calls, (std::vector<std::string>{"send 8 0"}));
  g_LineSetting = 1;
  // Each click flips g_LineSetting and records "line", so two clicks bring it back to 1.
  dlg->DisplayButton()->click();
  dlg->DisplayButton()->click();
  EXPECT_EQ(owner.calls, (std::vector<std::string>{"send 8 0", "line", "line"}));
  EXPECT_EQ(g_LineSetting, 1);
  dlg->EnableLinkControl(true);
  dlg->LoadDefaultButton()->click();
  EXPECT_EQ(owner.calls.back(), "send 65 0");
  // Quit only hides the dialog; g_pAdvancedDlg is cleared when the object is destroyed.
  dlg->QuitButton()->click();
  EXPECT_FALSE(dlg->isVisible());
  dlg.reset();
  EXPECT_EQ(g_pAdvancedDlg, nullptr);
}

// The ring runs noise 2765, address 2739, port 2741, attack 2759, release 2760, threshold 2758,
// voltage 2778, then wraps. Right steps forward and left steps back.
TEST_F(Adv_SetingTest, TheRingPassesOverFieldsThatCannotTakeTheFocus) {
  Open();
  constexpr int L = CAdvSetingLogic::kVkLeft;
  constexpr int R = CAdvSetingLogic::kVkRight;
  struct Case {
    int from, key, to;
  } cases[] = {
      {2765, R, 2739},
      {2739, R, 2741},
      {2741, R, 2759},
      {2759, R, 2760},
      {2760, R, 2758},
      {2758, R, 2778},
      {2778, R, 2765},
      {2765, L, 2778},
      {2739, L, 2765},
      // An id outside the ring counts as the place before its first field:
      // right reaches the first visible field, left the last.
      {2757, R, 2765},
      {0, L, 2778},
      // Another key moves nothing.
      {2765, 0x0D, 0},
  };
  for (const Case& c : cases) {
    dlg->setFocus();
    dlg->OnFocusMessage(c.from, c.key);
    // A target of 0 means focus should stay on the dialog, which the following check asserts.
    EXPECT_EQ(c.to ? GetDlgCtrlID(QApplication::focusWidget()) : 0, c.to) << c.from;
    if (!c.to) {
      EXPECT_EQ(QApplication::focusWidget(), dlg.get());
    }
  }
  // Disabled fields are stepped over.
  dlg->RingField(2759)->setEnabled(false);
  dlg->RingField(2760)->setEnabled(false);
  dlg->OnFocusMessage(2741, R);
  EXPECT_EQ(QApplication::focusWidget(), dlg->ThresholdEdit());
}

// All keys are queued before any is handled. From noise, three Tabs reach attack, Enter moves to
// release and Shift+Tab returns to attack.
TEST_F(Adv_SetingTest, ABurstOfKeysMovesAsManyFieldsAndTheDigitsTypedNextLandThere) {
  using namespace keyburst;
  Open();
  dlg->NoiseEdit()->setFocus(Qt::MouseFocusReason);
  // Noise, address, port, attack, release, threshold, voltage: three Tabs,
  // an Enter and a Shift+Tab back, all queued before the first is handled.
  Send(dlg.get(), Repeat(Qt::Key_Tab, 3) + Repeat(Qt::Key_Return, 1) + Repeat(Qt::Key_Backtab, 1));
  EXPECT_EQ(QApplication::focusWidget(), dlg->AttackEdit());
  const QString address = dlg->AddressEdit()->text(), port = dlg->PortEdit()->text();
  const QString noise = dlg->NoiseEdit()->text(), threshold = dlg->ThresholdEdit()->text();
  // Tabs, digits and Enter in one burst: the digits land in the release.
  Send(dlg.get(), Repeat(Qt::Key_Tab, 1) + Typed("200") + Repeat(Qt::Key_Return, 1));
  EXPECT_EQ(QApplication::focusWidget(), dlg->ThresholdEdit());
  EXPECT_TRUE(dlg->ReleaseEdit()->text().startsWith("200")) << dlg->ReleaseEdit()->text().toStdString();
  EXPECT_EQ(dlg->AddressEdit()->text(), address);
  EXPECT_EQ(dlg->PortEdit()->text(), port);
  EXPECT_EQ(dlg->NoiseEdit()->text(), noise);
  EXPECT_EQ(dlg->ThresholdEdit()->text(), threshold);
}

TEST_F(Adv_SetingTest, EnterAndTabWalkTheVisibleFieldsOnly) {
  Open();
  QLineEdit* ring[] = {dlg->NoiseEdit(),   dlg->AddressEdit(), dlg->PortEdit(),
                       dlg->AttackEdit(),  dlg->ReleaseEdit(), dlg->ThresholdEdit(),
                       dlg->VoltageEdit(), dlg->NoiseEdit()};
  dlg->NoiseEdit()->setFocus(Qt::MouseFocusReason);
  // Odd steps press Tab and even steps press Enter. The move is posted, so events are processed
  // before focus is checked.
  for (size_t i = 1; i < std::size(ring); ++i) {
    // Enter on one field, Tab on the next: both move on once the posted
    // move arrives.
    QTest::keyClick(QApplication::focusWidget(), i % 2 ? Qt::Key_Tab : Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), ring[i]) << i;
  }
  // Shift+Tab from noise wraps back to voltage, the last field.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
  QApplication::processEvents();
  EXPECT_EQ(QApplication::focusWidget(), dlg->VoltageEdit());
  // WM_USER+602: a field by its id, anything else the noise threshold.
  dlg->OnHoverFocus(2759);
  EXPECT_EQ(QApplication::focusWidget(), dlg->AttackEdit());
  dlg->OnHoverFocus(2743);
  EXPECT_EQ(QApplication::focusWidget(), dlg->NoiseEdit());
  // A hidden field joins the ring only when shown and enabled.
  CNumEdit* level1 = dlg->HiddenEdit(CAdvSetingLogic::kLevel1);
  level1->show();
  level1->setEnabled(false);
  dlg->OnFocusMessage(2778, CAdvSetingLogic::kVkRight);
  EXPECT_EQ(QApplication::focusWidget(), dlg->NoiseEdit());
  level1->setEnabled(true);
  dlg->OnFocusMessage(2778, CAdvSetingLogic::kVkRight);
  EXPECT_EQ(QApplication::focusWidget(), level1);
  EXPECT_TRUE(dlg->isVisible());
  EXPECT_TRUE(owner.calls.empty()) << "walking commits nothing that did not change";
}

// The four hidden fields load bytes 8.5, 8.6, 8.7 and 5.2, in the order of the loaded array.
TEST_F(Adv_SetingTest, HiddenItemsOfTheTemplate) {
  {
    std::lock_guard lock(ModelMutex());
    g_SystemBlock8[5] = 30;
    g_SystemBlock8[6] = 40;
    g_SystemBlock8[7] = 5;
    g_SystemBlock5[2] = 50;
    g_SystemBlock5[4] = 0;
    g_MixSourceTable.current = 1;
    g_MixSourceTable.allowed[6] = 1;
  }
  Open();
  const int loaded[] = {30, 40, 5, 50};
  for (int f = 0; f < CAdvSetingLogic::kHiddenFields; ++f) {
    CNumEdit* e = dlg->HiddenEdit(static_cast<CAdvSetingLogic::HiddenField>(f));
    EXPECT_FALSE(e->isVisible()) << f;
    EXPECT_EQ(e->GetPos(), loaded[f]) << f;
  }
  // Their edits reach their bytes and marks.
  dlg->HiddenEdit(CAdvSetingLogic::kTime)->SetPos(60);
  dlg->OnHiddenChange(CAdvSetingLogic::kTime);
  dlg->HiddenEdit(CAdvSetingLogic::kLevel3)->SetPos(7);
  g_PendingSystem8 = 0;
  dlg->OnHiddenChange(CAdvSetingLogic::kLevel3);
  {
    std::lock_guard lock(ModelMutex());
    EXPECT_EQ(g_SystemBlock5[2], 60);
    EXPECT_EQ(g_SystemBlock8[7], 7);
  }
  EXPECT_EQ(g_PendingSystem8, 1);
  EXPECT_EQ(owner.calls, (std::vector<std::string>{"block5 1"}));
  // Level field 1 follows the device's flag in byte 5.4 at a refresh.
  dlg->Refresh();
  EXPECT_FALSE(dlg->HiddenEdit(CAdvSetingLogic::kLevel1)->isEnabled());
  {
    std::lock_guard lock(ModelMutex());
    g_SystemBlock5[4] = 1;
  }
  dlg->Refresh();
  EXPECT_TRUE(dlg->HiddenEdit(CAdvSetingLogic::kLevel1)->isEnabled());
  // The description and the Mixer-source button are there, hidden.
  EXPECT_FALSE(dlg->DescriptionLabel()->isVisible());
  EXPECT_TRUE(dlg->DescriptionLabel()->text().startsWith("Description:"));
  EXPECT_FALSE(dlg->MixButton()->isVisible());
  // The face is base 3220 plus the current source: 3221 for source 1 and 3226 after switching to
  // 6.
  EXPECT_EQ(dlg->MixButton()->CurrentFace(), 3221u);
  dlg->SetMixSource(6);
  EXPECT_EQ(dlg->MixButton()->CurrentFace(), 3226u);
}

// The face is 3200 in Chinese and 3220 in English, plus the current source 3. Every face of the
// four bases, 7 each, must match the button's size.
TEST(Adv_SetingFacesTest, MixSourceButtonFacesFollowTheLanguage) {
  for (bool zh : {false, true}) {
    wt::LanguageScope language(zh);
    {
      std::lock_guard lock(ModelMutex());
      g_MixSourceTable.current = 3;
    }
    CKTV_Data tree;
    RecordingAdvSetingOwner owner;
    ScriptedPrompts prompts;
    CAdv_Seting dlg(owner, prompts, &tree);
    EXPECT_EQ(dlg.MixButton()->CurrentFace(), (zh ? 3200u : 3220u) + 3);
    for (unsigned id : {3200u, 3210u, 3220u, 3230u})
      for (unsigned k = 0; k < 7; ++k) {
        const QPixmap face = CSkinPainter::Face(SkinRes::Bitmap, id + k);
        EXPECT_EQ(face.size(), dlg.MixButton()->size()) << id + k;
      }
  }
}

// Row 1 is selected before showing, so row 4 appears with its red Link mark in the picture.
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
