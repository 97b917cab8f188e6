// The System dialog driven through its fields: what each shows, what it
// stores, what linked groups show, the knee drag, the keys; and its
// pictures in both languages.
#include <QApplication>
#include <QGroupBox>
#include <QTest>
#include <gtest/gtest.h>

#include "controls/fields/COM_EXT_LIMStatic.h"
#include "controls/fields/NumEdit.h"
#include "controls/fields/NumSpin.h"
#include "model/KTV_Data.h"
#include "model/KTV_OutData.h"
#include "model/Music_InData.h"
#include "model/ProcessState.h"
#include "pages/input/system/CurSYSDlg.h"
#include "support/Shots.h"
#include "support/WidgetTestUtil.h"
#include "support/core/LockProbe.h"

namespace {

using F = CCurSYSDlg::Family;

// Each test builds the dialog over its own tree through Open.
class CurSYSDlgTest : public ::testing::Test {
 protected:
  // Types a value into a field and commits it as the loss of focus does.
  static void Type(CNumEdit* edit, const QString& text) {
    edit->setFocus(Qt::MouseFocusReason);
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
  }
  void Open() {
    dlg = std::make_unique<CCurSYSDlg>(&tree);
    dlg->show();
    QApplication::setActiveWindow(dlg.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
  }
  CKTV_Data tree;
  std::unique_ptr<CCurSYSDlg> dlg;
};

// Level codes show 0.1 dB per step from -30.0 dBu: 0 is -30.0, 300 is 0.0 and 420 is 12.0. Attack
// 6 shows 0.9ms, 7 shows 1ms. Ratio 1 is 1:1, 2 is 1.1:1 and 191 is 20.0:1.
TEST_F(CurSYSDlgTest, TextsOfTheCodes) {
  struct Case {
    F family;
    int code;
    const char* text;
  } cases[] = {{F::kLevel, 0, "-30.0dBu"},   {F::kLevel, 300, "0.0dBu"}, {F::kLevel, 420, "12.0dBu"},
               {F::kAttack, 6, "0.9ms"},     {F::kAttack, 7, "1ms"},     {F::kRatio, 1, "1:1"},
               {F::kRatio, 2, "1.1:1"},      {F::kRatio, 191, "20.0:1"}, {F::kRelease, 50, "50ms"}};
  Open();
  for (const Case& c : cases) {
    dlg->At(c.family, 0).spin->LoadPos(c.code);
    EXPECT_EQ(dlg->At(c.family, 0).edit->text(), c.text) << c.code;
  }
  // Gate code 40 shows -80.0dB; code 20 shows OFF.
  dlg->Gate().spin->LoadPos(40);
  EXPECT_EQ(dlg->Gate().edit->text(), "-80.0dB");
  dlg->Gate().spin->LoadPos(20);
  EXPECT_EQ(dlg->Gate().edit->text(), "OFF");
}

TEST_F(CurSYSDlgTest, CompressorOpensAtItsDefaults) {
  Open();
  EXPECT_EQ(dlg->At(F::kCompLevel, 2).edit->text(), "-30.0dBu");
  EXPECT_EQ(dlg->At(F::kCompAttack, 2).edit->text(), "0.3ms");
  EXPECT_EQ(dlg->At(F::kCompRelease, 2).edit->text(), "50ms");
  EXPECT_EQ(dlg->At(F::kRatio, 2).edit->text(), "1:1");
  // "&&" is how Qt shows a single "&" in a group box title.
  EXPECT_EQ(dlg->GroupBox(1)->title(), "CH2  Limiter && Compression");
}

// A typed release of 50 is stored as 0. Level 12 is code 420 on output 1. Output 3, linked with
// g_LinkGroup 1, keeps 100 and shows it as -20.0dBu.
TEST_F(CurSYSDlgTest, EditsStoreTheirOwnOutputAndShowLinkedOnes) {
  g_LinkGroup[3] = 1;
  tree.GetOutData(3)->SetThreshold(100);
  Open();
  Type(dlg->At(F::kRelease, 1).edit, "50");
  EXPECT_EQ(tree.GetOutData(1)->GetRelease(), 0);
  Type(dlg->At(F::kLevel, 1).edit, "12");
  EXPECT_EQ(tree.GetOutData(1)->GetThreshold(), 420);
  EXPECT_EQ(tree.GetOutData(3)->GetThreshold(), 100);
  EXPECT_EQ(dlg->At(F::kLevel, 3).spin->GetPos(), 100);
  EXPECT_EQ(dlg->At(F::kLevel, 3).edit->text(), "-20.0dBu");
  Type(dlg->At(F::kLevel, 2).edit, "-10");  // 200
  // The compressor level of 250 is above the limiter's 200, so it is held at 200.
  Type(dlg->At(F::kCompLevel, 2).edit, "-5");  // 250, above the limiter
  EXPECT_EQ(dlg->At(F::kCompLevel, 2).spin->GetPos(), 200);
  // A gate of -80 is stored as 40 on music input 0.
  Type(dlg->Gate().edit, "-80");
  EXPECT_EQ(tree.GetMusicIn(0)->GetNoiseGate(), 40);
  EXPECT_TRUE(dlg->isVisible());  // Enter never closes it
  QTest::keyClick(dlg.get(), Qt::Key_Escape);
  EXPECT_TRUE(dlg->isVisible());
  EXPECT_TRUE(LocksFreeToAnotherThread());
}

// The knee starts at 0.0dBu with the dirty flag cleared. Dropping it at y = -80, above the plot,
// sets code 420, shows 12.0dBu and sets the flag.
TEST_F(CurSYSDlgTest, KneeDraggedAboveThePlotSetsTheTop) {
  g_DeviceSynced = 1;
  tree.GetOutData(0)->SetThreshold(300);
  Open();
  CCOM_EXT_LIMStatic* curve = dlg->Curve(0);
  EXPECT_EQ(dlg->At(F::kLevel, 0).edit->text(), "0.0dBu");
  tree.GetOutData(0)->SetLimiterDirty(0);
  const QPoint k = curve->KneeRect().center();
  wt::Move(curve, k);
  wt::Press(curve, k);
  wt::Move(curve, {k.x(), -80}, Qt::LeftButton);
  wt::Release(curve, {k.x(), -80});
  EXPECT_EQ(tree.GetOutData(0)->GetThreshold(), 420);
  EXPECT_EQ(dlg->At(F::kLevel, 0).edit->text(), "12.0dBu");
  EXPECT_NE(tree.GetOutData(0)->IsLimiterDirty(), 0);
}

// A fresh tree and dialog are made in each language scope, and one picture is saved for each.
TEST(CurSYSDlgShotsTest, BothLanguages) {
  for (bool zh : {false, true}) {
    wt::LanguageScope language(zh);
    CKTV_Data tree;
    CCurSYSDlg dlg(&tree);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    shots::Save(&dlg, QString("pages/system/system_%1").arg(zh ? "zh" : "en"));
  }
}

}  // namespace
