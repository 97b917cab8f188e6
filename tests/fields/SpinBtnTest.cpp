/*
 * Checks CSpinBtn, the stepping button a CNumEdit makes with CreateSpin and ties to a CNumSpin
 * with LinkSpin. The button shows over the field only while the field is read-only and is split
 * into three zones. It steps the linked spin from its outer zones on a double click or a hold. The
 * fixture gives the field a 0..1920 range at 960, shows the page and puts focus on a second field,
 * so a press can be seen taking focus. Hover and repeat timers are fired through OnTimer, except
 * in two tests that let real timers run.
 */
#include "controls/fields/SpinBtn.h"

#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include "controls/fields/NumEdit.h"
#include "controls/fields/NumSpin.h"
#include "res/SkinPainter.h"
#include "support/WidgetTestUtil.h"

namespace {

// The output page's delay field in ms: a read-only field with its stepping
// button (faces 804..807) linked to the field's hidden spin.
struct SpinBtnTest : ::testing::Test {
  std::vector<int> heard;
  QWidget page;
  CNumEdit* field = new CNumEdit(&page);
  CNumSpin* spin = new CNumSpin(&page);
  CNumEdit* other = new CNumEdit(&page);
  // Taken from the field in SetUp, once CreateSpin has made the button.
  CSpinBtn* b = nullptr;

  void SetUp() override {
    page.resize(200, 60);
    SetDlgCtrlID(field, 4010);
    SetDlgCtrlID(spin, 4013);
    field->setGeometry(10, 10, 93, 18);
    other->setGeometry(10, 35, 93, 18);
    spin->SetBuddy(field);
    field->SetValueType(0, "MS");
    spin->SetRange32(0, 1920);
    field->SetPos(960);
    // The button must exist before LinkSpin ties it to the spin and before SpinButton can return
    // it.
    field->CreateSpin(4016);
    field->LinkSpin(4013, spin);
    b = field->SpinButton();
    b->SetBitmaps(804, 805, 806, 807);
    // Setting read-only is what shows the button over the field.
    field->SetReadOnly(1);
    QObject::connect(field, &CNumEdit::command, [this](int id) { heard.push_back(id); });
    QObject::connect(spin, &CNumSpin::command, [this](int id) { heard.push_back(id); });
    page.show();
    page.activateWindow();
    // The focus checks need an active window, so setup stops here if the page never becomes
    // active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    other->setFocus();
  }
  // The centre of a zone: 1 is the left one, 2 the middle and 3 the right.
  QPoint In(int zone) const { return b->Zone(zone).center(); }
};

TEST(SpinBtnZones, ZonesOfBothFaceSizes) {
  struct Case {
    int idle;
    int w;
    int a, b;
  };
  // The face set fixes the size and the zone bounds: faces from 804 give 93 wide split at 16 and
  // 76, faces from 800 give 66 wide split at 12 and 54, both 18 high.
  for (Case c : {Case{804, 93, 16, 76}, Case{800, 66, 12, 54}}) {
    QWidget host;
    CSpinBtn btn(&host);
    btn.SetBitmaps(c.idle, c.idle + 1, c.idle + 2, c.idle + 3);
    EXPECT_EQ(btn.size(), QSize(c.w, 18));
    EXPECT_EQ(btn.Zone(1), QRect(0, 0, c.a, 18)) << c.w;
    EXPECT_EQ(btn.Zone(2), QRect(c.a, 0, c.b - c.a, 18)) << c.w;
    EXPECT_EQ(btn.Zone(3), QRect(c.b, 0, c.w - c.b, 18)) << c.w;
  }
}

TEST_F(SpinBtnTest, ShowsOverTheReadOnlyFieldWithItsText) {
  EXPECT_FALSE(b->isHidden());
  // The button carries the field's shown text.
  EXPECT_EQ(b->text(), "10.000MS");
  EXPECT_EQ(b->CurrentFace(), 804);
  field->SetReadOnly(0);
  EXPECT_TRUE(b->isHidden());
}

TEST_F(SpinBtnTest, APressActivatesItAndTheZoneFollowsThePointer) {
  // A press on the middle zone moves focus to the field, activates the button and sends the
  // field's command, 4010.
  wt::Press(b, In(2));
  EXPECT_TRUE(field->hasFocus());
  EXPECT_TRUE(b->IsActive());
  EXPECT_EQ(heard, std::vector<int>{4010}) << "the page hears of the press";
  wt::Release(b, In(2));
  EXPECT_EQ(field->GetPos(), 960) << "a single click steps nothing";
  // The face follows the hot zone, 807 on the right and 805 on the left; leaving keeps zone 2 hot
  // while active, and losing focus clears both.
  wt::Move(b, In(3));
  EXPECT_EQ(b->HotZone(), 3);
  EXPECT_EQ(b->CurrentFace(), 807);
  wt::Move(b, In(1));
  EXPECT_EQ(b->CurrentFace(), 805);
  wt::Leave(b);
  EXPECT_EQ(b->HotZone(), 2);
  other->setFocus();
  EXPECT_FALSE(b->IsActive());
  EXPECT_EQ(b->HotZone(), 0);
}

// Only a double click steps, once: zone 3 up and zone 1 down, while the middle zone leaves 961 as
// it was.
TEST_F(SpinBtnTest, ADoubleClickStepsOnceOnTheOuterZonesOnly) {
  wt::Press(b, In(3));
  wt::Release(b, In(3));
  wt::DoubleClick(b, In(3));
  wt::Release(b, In(3));
  EXPECT_EQ(field->GetPos(), 961);
  wt::DoubleClick(b, In(2));
  wt::Release(b, In(2));
  EXPECT_EQ(field->GetPos(), 961);
  wt::DoubleClick(b, In(1));
  wt::Release(b, In(1));
  EXPECT_EQ(field->GetPos(), 960);
}

TEST_F(SpinBtnTest, AHoldRepeatsEvery100msAfterTheFirstSecond) {
  wt::Press(b, In(3));
  EXPECT_EQ(field->GetPos(), 960) << "a press alone steps nothing";
  // A press steps nothing until the hover timer fires; from then on each repeat tick steps once,
  // so five ticks give 965.
  b->OnTimer(CSpinBtn::kHoverTimer);  // the pointer rested a second
  for (int i = 0; i < 5; ++i) b->OnTimer(CSpinBtn::kRepeatTimer);
  EXPECT_EQ(field->GetPos(), 965);
  wt::Release(b, In(3));
  EXPECT_FALSE(b->IsPressed());
  // Real timers: after release none of them steps any more.
  QTest::qWait(150);
  EXPECT_EQ(field->GetPos(), 965);
}

TEST_F(SpinBtnTest, TheHoldRepeatStartsFromTheHoverTimer) {
  wt::Press(b, In(1));
  // With real timers the value must fall by at least two from 960, which happens only if the hover
  // timer starts the repeat by itself.
  ASSERT_TRUE(wt::WaitUntil([&] { return field->GetPos() <= 958; }));
  wt::Release(b, In(1));
  const int stopped = field->GetPos();
  QTest::qWait(250);
  EXPECT_EQ(field->GetPos(), stopped);
}

// The wheel events go to the right zone of an active button and still step nothing.
TEST_F(SpinBtnTest, TheWheelNeverSteps) {
  wt::Press(b, In(3));
  wt::Release(b, In(3));
  for (int delta : {120, -120, 240}) {
    QWheelEvent w(QPointF(In(3)), b->mapToGlobal(QPointF(In(3))), QPoint(), QPoint(0, delta), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(b, &w);
  }
  EXPECT_EQ(field->GetPos(), 960);
}

TEST_F(SpinBtnTest, WithoutALinkedSpinNothingSteps) {
  CNumEdit lone(&page);
  lone.SetRange(0, 100);
  lone.SetValueType(6);
  lone.SetPos(5);
  // The button exists but has no linked spin, so StepByZone has nothing to step.
  lone.CreateSpin(1);
  lone.SpinButton()->SetActive(1);
  lone.SpinButton()->StepByZone();
  EXPECT_EQ(lone.GetPos(), 5);
}

TEST_F(SpinBtnTest, DisabledShowsGreyText) {
  field->EnableWindow(0);
  EXPECT_FALSE(b->isEnabled());
  EXPECT_EQ(b->CurrentFace(), 0) << "no disabled face: the system button face";
  const QImage img = b->grab().toImage();
  // Grey near 155 and no white anywhere show the disabled drawing.
  EXPECT_TRUE(wt::HasNear(img, img.rect(), qRgb(155, 155, 155), 25));
  EXPECT_FALSE(wt::HasNear(img, img.rect(), qRgb(255, 255, 255), 10));
}

TEST(SpinBtnStyle, DrawModeFollowsTheTemplateStyle) {
  struct Case {
    unsigned style;
    int mode;
  };
  // Check-box styles draw in mode 2, radio in mode 4, and push and owner-draw in mode 0.
  for (Case c : {Case{BS_PUSHBUTTON, 0}, Case{BS_AUTOCHECKBOX, 2}, Case{BS_CHECKBOX, 2},
                 Case{BS_AUTORADIOBUTTON, 4}, Case{BS_OWNERDRAW, 0}}) {
    CSpinBtn x;
    x.PreSubclassWindow(c.style);
    EXPECT_EQ(x.DrawMode(), c.mode) << c.style;
  }
}

}  // namespace
