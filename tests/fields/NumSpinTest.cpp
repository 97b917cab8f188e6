/*
 * Checks how CNumSpin steps a CNumEdit buddy by arrow keys, SetPos, Step and its own mouse press
 * and timers. Each test sets the field's value type before the spin's range, because the spin
 * takes its stepping mode when the range is set. The fixture records, in order, change
 * notifications and queued delay steps. It also captures every message box through the prompt
 * hook, so tests check both what the page hears and what the user is asked. Timers are fired by
 * calling OnTimer directly, and queued steps only arrive once Flush processes events.
 */
#include "controls/fields/NumSpin.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "controls/fields/FieldPrompt.h"
#include "controls/fields/NumEdit.h"
#include "support/WidgetTestUtil.h"

namespace {

// Records what the page hears, in order: "cmd <id>" for the change
// notification and "step <id> <delta>" for the queued delay step; and every
// message box the spin asks for.
struct NumSpinTest : ::testing::Test {
  std::vector<std::string> heard;
  std::vector<std::pair<QString, int>> boxes;
  QWidget page;
  // Both are children of page, and page is declared first, so it exists when these initialisers
  // run.
  CNumEdit* field = new CNumEdit(&page);
  CNumSpin* spin = new CNumSpin(&page);

  void SetUp() override {
    SetDlgCtrlID(field, 4010);
    SetDlgCtrlID(spin, 4013);
    field->setGeometry(10, 10, 90, 18);
    spin->setGeometry(100, 10, 16, 18);
    // Every step acts through this buddy link; without one the spin does nothing, as
    // ASpinWithoutABuddyDoesNothing checks.
    spin->SetBuddy(field);
    QObject::connect(spin, &CNumSpin::command, [this](int id) { heard.push_back("cmd " + std::to_string(id)); });
    QObject::connect(spin, &CNumSpin::delayStep, [this](int id, int d) {
      heard.push_back("step " + std::to_string(id) + " " + std::to_string(d));
    });
    // The hook answers 1 to every box and fails the test on any style but 0; TearDown clears it so
    // no later test calls this fixture's lambda.
    fieldprompt::SetMessageBoxHook([this](const QString& text, int style, int code) {
      EXPECT_EQ(style, 0);
      boxes.emplace_back(text, code);
      return 1;
    });
  }
  void TearDown() override { fieldprompt::SetMessageBoxHook({}); }

  // The field's type must come first: the spin reads its mode from the buddy when SetRange32 runs.
  void Setup(int type, int min, int max, const QString& unit = {}) {
    field->SetValueType(type, unit);
    spin->SetRange32(min, max);
  }
  void Key(Qt::Key k) { QTest::keyClick(field, k); }
  void Flush() { QCoreApplication::processEvents(); }

  // From a position, one arrow key in the buddy lands on a position.
  struct StepCase {
    int from;
    Qt::Key key;
    int to;
  };
  // Each case starts with SetPos, which shows a box for an out-of-range start, so the final empty
  // check also proves every start lay inside the range.
  void ExpectSteps(std::initializer_list<StepCase> cases) {
    for (const StepCase& c : cases) {
      spin->SetPos(c.from);
      Key(c.key);
      EXPECT_EQ(field->GetPos(), c.to) << c.from;
    }
    EXPECT_TRUE(boxes.empty());
  }
};

// Steps here are not uniform: from 10 up gives 11, but from 11 up gives 16 and down gives 6; 10
// down gives 9 and the minimum 1 stays put.
TEST_F(NumSpinTest, RatioSteps) {
  Setup(40, 1, 191);
  ASSERT_EQ(spin->GetMode(), 40);
  ExpectSteps({{10, Qt::Key_Up, 11}, {11, Qt::Key_Up, 16}, {11, Qt::Key_Down, 6}, {10, Qt::Key_Down, 9},
               {1, Qt::Key_Down, 1}});
}

// Steps land on grid positions and clamp at both ends: 1000 goes to 1040 or 976, 1040 up goes to
// 1074, and 20 down and 40000 up stay.
TEST_F(NumSpinTest, FrequencyStepsFollowTheGrid) {
  Setup(8, 20, 40000);
  ExpectSteps({{1000, Qt::Key_Up, 1040}, {1000, Qt::Key_Down, 976}, {20, Qt::Key_Down, 20},
               {40000, Qt::Key_Up, 40000}, {1040, Qt::Key_Up, 1074}});
}

TEST_F(NumSpinTest, TheModeIsTakenWhenTheRangeIsSet) {
  spin->SetRange32(20, 40000);
  field->SetValueType(8);  // too late: the spin steps plain
  spin->SetPos(1000);
  Key(Qt::Key_Up);
  // 1001 is a plain step of one, since the mode was fixed at SetRange32 while the type was still
  // the default.
  EXPECT_EQ(field->GetPos(), 1001);
}

// In mode 2 one arrow moves one shown unit, not one code: at 960 the text is 346CM and Up lands on
// 962, shown as 347CM, while with INCH the same Up moves four codes, to 964.
TEST_F(NumSpinTest, DelayStepsByShownUnitThenQueuesTheStep) {
  Setup(1, 0, 1920, "CM");
  spin->SetMode(2);
  spin->SetPos(960);
  ASSERT_EQ(field->text(), "346CM");
  Key(Qt::Key_Up);
  EXPECT_EQ(field->GetPos(), 962);
  EXPECT_EQ(field->text(), "347CM");
  EXPECT_EQ(heard, std::vector<std::string>{"cmd 4013"}) << "the delay step is queued";
  // The delay step is posted to the event loop, so it follows the command only after events are
  // processed.
  Flush();
  EXPECT_EQ(heard, (std::vector<std::string>{"cmd 4013", "step 4013 1"}));

  field->SetValueType(2, "INCH");
  spin->SetPos(960);
  Key(Qt::Key_Up);
  EXPECT_EQ(field->GetPos(), 964);
  Key(Qt::Key_Down);
  Flush();
  EXPECT_EQ(heard.back(), "step 4013 -1");
}

TEST_F(NumSpinTest, TypedTextIsReadBeforeTheStep) {
  Setup(6, 0, 1000);
  spin->SetPos(100);
  field->setFocus();
  field->selectAll();
  QTest::keyClicks(field, "500");
  // The typed 500 is read from the buddy before the step, so the result is 501, not 101.
  Key(Qt::Key_Up);
  EXPECT_EQ(field->GetPos(), 501);
  EXPECT_EQ(field->text(), "501");
}

TEST_F(NumSpinTest, StepsFromTheBuddysValueNotAStaleCopy) {
  Setup(6, 0, 1000);
  spin->SetPos(100);
  field->SetPos(700);  // the page set the field directly
  Key(Qt::Key_Down);
  // 699 shows the step starts from the buddy's 700, not the 100 the spin last set.
  EXPECT_EQ(field->GetPos(), 699);
}

TEST_F(NumSpinTest, ASpinWithoutABuddyDoesNothing) {
  CNumSpin lone(&page);
  lone.SetRange32(0, 10);
  // Without a buddy OnDeltapos and Step change nothing: the position keeps its 5, the mode stays 0
  // and nothing is marked modified.
  lone.OnDeltapos(1);
  lone.Step(1);
  lone.SetPos(5);
  EXPECT_EQ(lone.GetPos(), 5);
  EXPECT_EQ(lone.GetMode(), 0);
  EXPECT_EQ(lone.IsModified(), 0);
}

TEST_F(NumSpinTest, OnlySetPosAsksTheUser) {
  Setup(6, 0, 100);
  // Out-of-range values clamp to the nearest end with a box: 150 becomes 100 with code -3, and -4
  // becomes 0 with code -2.
  spin->SetPos(150);
  EXPECT_EQ(field->GetPos(), 100);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].first, "Set Pos Error!");
  EXPECT_EQ(boxes[0].second, -3);
  {
    // The box text follows the language set while this scope is alive.
    wt::LanguageScope lang(true);
    spin->SetPos(-4);
  }
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1].first, QString::fromUtf8("设定Pos错误!"));
  EXPECT_EQ(boxes[1].second, -2);
  EXPECT_EQ(field->GetPos(), 0);
  // LoadPos clamps silently: neither 150 nor -150 shows a box.
  spin->LoadPos(150);
  spin->LoadPos(-150);
  EXPECT_EQ(boxes.size(), 2u) << "loading never shows a box";
  EXPECT_EQ(field->GetPos(), 0);
  EXPECT_TRUE(heard.empty()) << "setting a value never notifies";
}

// The arrows themselves, as the System dialog shows them: a press steps at
// once, the arrow repeats while held, the page hears at each hold tick that
// saw a change and once on release.
TEST_F(NumSpinTest, AHeldArrowTellsThePageAtEachTickAndOnRelease) {
  Setup(6, 0, 1000);
  spin->SetPos(100);
  spin->show();
  wt::Press(spin, QPoint(8, 2));  // upper half: up
  EXPECT_TRUE(spin->IsHeld());
  EXPECT_EQ(field->GetPos(), 101) << "the buddy follows at once";
  EXPECT_TRUE(heard.empty());
  // Each hold tick sends one command when the repeats since the last tick changed the value.
  for (int tick = 1; tick <= 3; ++tick) {
    for (int i = 0; i < 4; ++i) spin->OnTimer(CNumSpin::kRepeatTimer);  // the arrow's repeat
    spin->OnTimer(CNumSpin::kHoldTimer);                                  // 400, 800, 1200 ms
    EXPECT_EQ(heard.size(), static_cast<size_t>(tick));
  }
  spin->OnTimer(CNumSpin::kHoldTimer);
  EXPECT_EQ(heard.size(), 3u) << "no change since the last tick";
  spin->OnTimer(CNumSpin::kRepeatTimer);
  wt::Release(spin, QPoint(8, 2));
  EXPECT_FALSE(spin->IsHeld());
  EXPECT_EQ(heard.size(), 4u);
  // 114 is the press's step, twelve repeats over three ticks and one more before release: 100 + 1
  // + 12 + 1.
  EXPECT_EQ(field->GetPos(), 114);
  spin->OnTimer(CNumSpin::kRepeatTimer);
  EXPECT_EQ(field->GetPos(), 114) << "no repeat after release";
}

// A held arrow steps raw codes even in delay mode: 960 down gives 959, and no delay step is queued
// even after Flush.
TEST_F(NumSpinTest, AHeldArrowInADelayFieldStepsRawCodesAndQueuesNothing) {
  Setup(1, 0, 1920, "CM");
  spin->SetMode(2);
  spin->SetPos(960);
  spin->show();
  wt::Press(spin, QPoint(8, 16));  // lower half: down
  wt::Release(spin, QPoint(8, 16));
  Flush();
  EXPECT_EQ(field->GetPos(), 959);
  EXPECT_EQ(heard, std::vector<std::string>{"cmd 4013"});
}

// Step ignores the frequency grid, taking 1000 to 1001, but in delay mode it still moves one shown
// unit, 960 to 964 for INCH, and queues a delay step.
TEST_F(NumSpinTest, TheSteppingButtonStepsPlainlyAndInDelayUnits) {
  Setup(8, 20, 40000);
  spin->SetPos(1000);
  spin->Step(1);
  EXPECT_EQ(field->GetPos(), 1001) << "no grid for the stepping button";
  Setup(2, 0, 1920, "INCH");
  spin->SetMode(2);
  spin->SetPos(960);
  spin->Step(1);
  EXPECT_EQ(field->GetPos(), 964);
  Flush();
  EXPECT_EQ(heard.back(), "step 4013 1");
}

}  // namespace
