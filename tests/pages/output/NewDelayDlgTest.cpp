// The delay page as the installer meets it: its strips from the model, the
// group buttons and labels, the keyboard walk over the fields, a typed value
// that survives closing, the clear question, and its pictures.
#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "controls/fields/NumEdit.h"
#include "controls/fields/NumSpin.h"
#include "controls/widgets/BitButton.h"
#include "controls/widgets/BitmapSlider.h"
#include "model/KTV_Data.h"
#include "model/KTV_OutData.h"
#include "model/ProcessState.h"
#include "pages/output/DelayRoute.h"
#include "pages/output/NewDelayDlg.h"
#include "res/Language.h"
#include "support/KeyBurst.h"
#include "support/Shots.h"
#include "support/core/ScriptedPrompts.h"

namespace {

// Stands in for the page's owner: it keeps the last delay code sent to each of the 12 main strips,
// records the w value of each view message, and makes that value the current output through
// g_CurOutput.
struct MainStrips : IDelayPageOwner {
  std::array<int, 12> delay{};
  std::vector<int> selects;
  void ShowStripDelay(int o, int code) override { delay[o] = code; }
  void PostViewMessage(unsigned, intptr_t w, intptr_t) override {
    selects.push_back(static_cast<int>(w));
    g_CurOutput = static_cast<int>(w);
  }
};

class NewDelayDlgTest : public ::testing::Test {
 protected:
  // Every test starts in English with no delay link groups and delays 0, 10, …, 110 on outputs 0
  // to 11. The model and the owner are set before OnInitDialog so the strips read them, and the
  // page is shown and activated for the keyboard tests.
  void SetUp() override {
    language::Apply(false);
    ResetDelayLinkGroups();
    for (int i = 0; i < 12; ++i) tree.GetOutData(i)->SetDelay(10 * i);
    page.AttachData(&tree);
    page.SetOwner(&main);
    page.OnInitDialog();
    page.show();
    QApplication::setActiveWindow(&page);
  }
  int Code(int o) { return tree.GetOutData(o)->GetDelay(); }
  CDelayRoute& S(int i) { return *page.Strip(i); }
  bool Blue(int i) { return S(i).IsSelected(); }
  CKTV_Data tree;
  ScriptedPrompts prompts;
  MainStrips main;
  // Declared last, so prompts, which the page is given, is built before it and destroyed after it.
  CNewDelayDlg page{prompts};
};

TEST_F(NewDelayDlgTest, OpensWithTheModelAndTheMarks) {
  // Current output 3 and group 2 holding outputs 3 and 8; OnInitDialog runs again so the strips
  // pick up these marks.
  g_CurOutput = 3;
  g_DelayLinkGroup[3] = g_DelayLinkGroup[8] = 2;
  tree.GetOutData(5)->SetDelay(960);
  page.OnInitDialog();
  // Code 960 shows as 10.000 ms, so 96 codes make a millisecond.
  EXPECT_EQ(S(5).Field(CDelayRoute::kIdMsField)->text(), "10.000");
  EXPECT_EQ(S(5).Slider()->GetModeValue(), 960);
  EXPECT_TRUE(Blue(3));
  EXPECT_TRUE(Blue(8));
  EXPECT_FALSE(Blue(0));
  EXPECT_TRUE(S(8).Button(CDelayRoute::kIdGroupA + 1)->GetCheck());
  // Strip index 11 is expected at x = 50 + 149 × 5 = 795, y = 300.
  EXPECT_EQ(S(11).pos(), QPoint(50 + 149 * 5, 300));
}

TEST_F(NewDelayDlgTest, StepsAndGroupsMoveTheModelAndTheMainStrips) {
  // Strips 0 and 1 both join group A, so one step up on strip 0 moves both by one code, 0 to 1 and
  // 10 to 11, and output 1's main strip and slider follow.
  QTest::mouseClick(S(0).Button(CDelayRoute::kIdGroupA), Qt::LeftButton);
  QTest::mouseClick(S(1).Button(CDelayRoute::kIdGroupA), Qt::LeftButton);
  EXPECT_TRUE(S(1).Button(CDelayRoute::kIdGroupA)->GetCheck());
  QTest::mouseClick(S(0).Button(CDelayRoute::kIdStepUp), Qt::LeftButton);
  EXPECT_EQ(Code(0), 1);
  EXPECT_EQ(Code(1), 11);
  EXPECT_EQ(main.delay[1], 11);
  EXPECT_EQ(S(1).Slider()->GetModeValue(), 11);
  // B on a strip in A: A goes off.
  QTest::mouseClick(S(1).Button(CDelayRoute::kIdGroupA + 1), Qt::LeftButton);
  EXPECT_FALSE(S(1).Button(CDelayRoute::kIdGroupA)->GetCheck());
  // Group B is stored as 2 in g_DelayLinkGroup.
  EXPECT_EQ(g_DelayLinkGroup[1], 2);
}

TEST_F(NewDelayDlgTest, TypedValueWithEnterAndTheKeyboardWalk) {
  CNumEdit* ms12 = S(11).Field(CDelayRoute::kIdMsField);
  ms12->setFocus();
  ms12->selectAll();
  QTest::keyClicks(ms12, "5");
  QTest::keyClick(ms12, Qt::Key_Return);
  QApplication::processEvents();
  // 5 ms × 96 = 480 codes, in the model and on the main strip.
  EXPECT_EQ(Code(11), 480);
  EXPECT_EQ(main.delay[11], 480);
  EXPECT_TRUE(S(0).Field(CDelayRoute::kIdCmField)->hasFocus()) << "Enter in output 12's ms goes to output 1's cm";
  CNumEdit* ms1 = S(0).Field(CDelayRoute::kIdMsField);
  ms1->setFocus();
  // Left from output 1's ms field wraps back to output 12's inch field.
  QTest::keyClick(ms1, Qt::Key_Left);
  QApplication::processEvents();
  EXPECT_TRUE(S(11).Field(CDelayRoute::kIdInchField)->hasFocus());
  QTest::keyClick(&page, Qt::Key_Escape);
  EXPECT_TRUE(page.isVisible()) << "Escape never closes the page";
}

TEST_F(NewDelayDlgTest, ABurstOfKeysMovesAsManyFieldsAndTheDigitsTypedNextLandThere) {
  using namespace keyburst;
  // The page must be the active window before the burst is sent.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
  S(2).Field(CDelayRoute::kIdMsField)->setFocus();
  // Four Tabs, two Rights and a Left, then a digit and Enter, all queued
  // before the first is handled: output 8's ms field takes the digit.
  Send(&page, Repeat(Qt::Key_Tab, 4) + Repeat(Qt::Key_Right, 2) + Repeat(Qt::Key_Left, 1) + Typed("2") +
                  Repeat(Qt::Key_Return, 1));
  EXPECT_TRUE(S(8).Field(CDelayRoute::kIdMsField)->hasFocus());
  // Only index 7 changes, to 2 × 96 = 192; every other output keeps its 10 × o.
  for (int o = 0; o < 12; ++o) EXPECT_EQ(Code(o), o == 7 ? 192 : 10 * o) << "output " << o + 1;
}

TEST_F(NewDelayDlgTest, ATypedValueSurvivesClosing) {
  CNumEdit* ms = S(2).Field(CDelayRoute::kIdMsField);
  ms->setFocus();
  ms->selectAll();
  QTest::keyClicks(ms, "2");
  // The 2 was typed without Enter; reject() still commits it, so 192 codes reach the model and the
  // main strip.
  page.reject();
  EXPECT_EQ(Code(2), 192);
  EXPECT_EQ(main.delay[2], 192);
}

// A group drag draws the strips it moves, each over its part of the page;
// what the screen shows then is what a whole paint of the page draws.
TEST_F(NewDelayDlgTest, AGroupDragShowsWhatAWholePaintDraws) {
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
  // All twelve outputs share group 1, so moving strip 0's slider to 500 and then 520 shifts each
  // of them by the same amount.
  for (int i = 0; i < 12; ++i) g_DelayLinkGroup[i] = 1;
  for (int code : {500, 520}) {
    S(0).Slider()->SetModeValue(code);
    S(0).OnSliderChanging(CDelayRoute::kIdSlider);
  }
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  // Output 11 started at 110 and strip 0 at 0, so 520 on strip 0 puts output 11 at 630.
  EXPECT_EQ(Code(11), 520 + 110);
  // Both grabs are converted to RGB32 so the comparison sees only the pixels, not the image
  // formats.
  const QImage shown = page.screen()->grabWindow(page.winId()).toImage().convertToFormat(QImage::Format_RGB32);
  const QImage whole = page.grab().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(shown.size(), whole.size());
  EXPECT_TRUE(shown == whole);
  // The groups are global, so they are cleared again before the next test.
  ResetDelayLinkGroups();
}

TEST_F(NewDelayDlgTest, SelectAndClear) {
  g_DelayLinkGroup[4] = g_DelayLinkGroup[6] = 1;
  // Selecting strip 4 posts one view message with w = 4; strip 6, in the same group, turns blue
  // too.
  QTest::mouseClick(S(4).Button(CDelayRoute::kIdSelect), Qt::LeftButton);
  EXPECT_EQ(main.selects, std::vector<int>{4});
  EXPECT_TRUE(Blue(4));
  EXPECT_TRUE(Blue(6));
  EXPECT_FALSE(Blue(0));
  // Answering No leaves the group in place. Answering Yes asks "Clear delay link?", drops output 6
  // to group 0 and unchecks its group A button, while strip 4, made current by the fake owner,
  // stays blue.
  prompts.boxAnswers = {prompt::kNo};
  QTest::mouseClick(page.ClearButton(), Qt::LeftButton);
  EXPECT_EQ(g_DelayLinkGroup[6], 1);
  prompts.boxAnswers = {prompt::kYes};
  QTest::mouseClick(page.ClearButton(), Qt::LeftButton);
  EXPECT_EQ(prompts.boxes.back().text, "Clear delay link?");
  EXPECT_EQ(g_DelayLinkGroup[6], 0);
  EXPECT_FALSE(Blue(6));
  EXPECT_TRUE(Blue(4));
  EXPECT_FALSE(S(6).Button(CDelayRoute::kIdGroupA)->GetCheck());
}

TEST(NewDelayDlgShots, WithGroupsBothLanguages) {
  CKTV_Data tree;
  ScriptedPrompts prompts;
  ResetDelayLinkGroups();
  g_CurOutput = 0;
  // Groups are set by hand and delays are 96 × i + 40 (40, 136, …), so the pictures show marked
  // groups and varied values.
  g_DelayLinkGroup = {1, 1, 2, 2, 0, 0, 3, 3, 0, 4, 4, 0};
  for (int i = 0; i < 12; ++i) tree.GetOutData(i)->SetDelay(96 * i + 40);
  for (bool zh : {false, true}) {
    language::Apply(zh);
    CNewDelayDlg page(prompts);
    page.AttachData(&tree);
    page.OnInitDialog();
    shots::Save(&page, QString("output_delay_page_") + (zh ? "zh" : "en"));
  }
  language::Apply(false);
}

}  // namespace
