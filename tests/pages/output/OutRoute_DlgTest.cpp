/*
 * Drives a single output strip, index 3, placed on a plain host widget, through the mouse, the
 * keyboard and its menu hook, and checks both the strip's own state and what it posts. Posts go to
 * a RecordingOwner set as the strip's parent owner, and its calls are compared with strings built
 * by Msg in the same "post m w l" form, so whole lists of posts can be checked at once. Tests that
 * need key focus call Activate first. The fixture holds the strip only through the host widget,
 * its parent.
 */
#include "pages/output/OutRoute_Dlg.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

#include "controls/fields/NumEdit.h"
#include "controls/fields/NumSpin.h"
#include "controls/widgets/BitButton.h"
#include "controls/widgets/BitmapSlider.h"
#include "link/WindowMessages.h"
#include "model/LinkTables.h"
#include "model/SpeakerTypes.h"
#include "pages/output/SpeakerTypeMenu.h"
#include "pages/output/core/RecordingOwner.h"
#include "res/Language.h"
#include "support/FaderLook.h"
#include "support/WidgetTestUtil.h"

namespace {

std::string Msg(unsigned m, int w, int l) {
  return "post " + std::to_string(m) + " " + std::to_string(w) + " " + std::to_string(l);
}

struct OutRouteTest : ::testing::Test {
  RecordingOwner view;
  QWidget host;
  COutRoute_Dlg* strip = new COutRoute_Dlg(3, &host);
  void SetUp() override {
    host.resize(300, 260);
    strip->move(10, 10);
    strip->SetParentOwner(&view);
  }
  // Shows the host and waits until it is the active window, for the tests that type keys.
  void Activate() {
    host.show();
    QApplication::setActiveWindow(&host);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
  }
};

}  // namespace

TEST_F(OutRouteTest, SliderDragPostsTheGainAndMarksEdited) {
  CBitmapSlider* s = strip->GainSlider();
  const QRect thumb = s->ThumbRect();
  // Presses on the thumb, drags it 20 px down and fires the move timer by hand so the drag is
  // applied before the release; a lower thumb means a gain below the top value, 600.
  wt::Press(s, thumb.center());
  wt::Move(s, thumb.center() + QPoint(0, 20), Qt::LeftButton);
  s->OnTimer(CBitmapSlider::kMoveTimer);
  wt::Release(s, thumb.center() + QPoint(0, 20));
  QCoreApplication::processEvents();
  ASSERT_FALSE(view.calls.empty());
  const int gain = s->GetModeValue();
  EXPECT_LT(gain, 600);
  // The last post carries strip 3 and the new gain, the spin box shows the same value, and output
  // 3 is marked edited.
  EXPECT_EQ(view.calls.back(), Msg(UM_STRIP_GAIN, 3, gain));
  EXPECT_EQ(strip->GainSpin()->GetPos(), gain);
  EXPECT_EQ(LinkTables.OutputEdited[3], 1);
}

// The gain fader's thumb, plain and selected, at its ends and middle: on
// its groove, clear of the channel's edges, no pixel of the skin's key
// colour.
TEST_F(OutRouteTest, TheGainThumbSitsOnItsGrooveInsideItsChannel) {
  Activate();
  CBitmapSlider* s = strip->GainSlider();
  // Faults from all six states are collected first, so one failure lists every one of them.
  std::vector<std::string> faults;
  for (bool selected : {false, true}) {
    strip->SetSelected(selected);
    for (int gain : {0, 300, 600}) {
      strip->SetGain(gain);
      for (const std::string& f : faderlook::Faults(
               *s, *strip,
               std::string(selected ? "selected" : "plain") + " at " + std::to_string(gain)))
        faults.push_back(f);
      EXPECT_EQ(faderlook::KeyPixels(strip->grab().toImage()), 0);
    }
  }
  std::string all;
  for (const std::string& f : faults) all += "\n  " + f;
  EXPECT_TRUE(faults.empty()) << faults.size() << " faults:" << all;
}

TEST_F(OutRouteTest, TypedGainAndDelayCommitWithEnterAndTheStripTakesTheFocus) {
  Activate();
  strip->GainEdit()->setFocus();
  strip->GainEdit()->selectAll();
  // The extreme cases show ten codes per dB, with 600 at 0.0dB, so -12.5 gives 600 − 125 = 475.
  QTest::keyClicks(strip->GainEdit(), "-12.5");
  QTest::keyClick(strip->GainEdit(), Qt::Key_Return);
  // Enter commits, moves the focus to the strip itself and posts exactly once.
  EXPECT_EQ(QApplication::focusWidget(), strip);
  EXPECT_EQ(view.calls, std::vector<std::string>{Msg(UM_STRIP_GAIN, 3, 475)});
  EXPECT_EQ(strip->GainSlider()->GetModeValue(), 475);
  strip->DelayEdit()->setFocus();
  strip->DelayEdit()->selectAll();
  // 2.5 ms at 96 codes per millisecond is 240.
  QTest::keyClicks(strip->DelayEdit(), "2.5");
  QTest::keyClick(strip->DelayEdit(), Qt::Key_Return);
  EXPECT_EQ(view.calls.back(), Msg(UM_STRIP_DELAY, 3, 240));
}

TEST_F(OutRouteTest, DelayUnitFollowsOnlyKnownUnits) {
  strip->SetDelay(960);
  // Unit 2 shows the 10 ms code 960 as 346 and sets the field to value type 1; unit 4 is not taken
  // and leaves the field as it was.
  strip->SetDelayUnit(2);
  EXPECT_EQ(strip->DelayEdit()->GetValueType(), 1);
  EXPECT_TRUE(strip->DelayEdit()->text().startsWith("346"));
  strip->SetDelayUnit(4);
  EXPECT_EQ(strip->DelayEdit()->GetValueType(), 1);
  // The unit survives a language switch.
  language::Apply(true);
  EXPECT_EQ(strip->DelayEdit()->GetValueType(), 1);
  EXPECT_TRUE(strip->DelayEdit()->text().startsWith("346"));
  language::Apply(false);
  // Unit 1 goes back to value type 0 and shows the raw code 960.
  strip->SetDelayUnit(1);
  EXPECT_EQ(strip->DelayEdit()->GetValueType(), 0);
  EXPECT_EQ(strip->DelayEdit()->GetPos(), 960);
}

// Every value is shown whole, fits its field and sits on the dark well
// its light text needs.
TEST_F(OutRouteTest, ExtremeValuesShowWholeOnADarkWell) {
  struct Case {
    bool gain;
    int unit, code;
    const char* text;
  };
  // Gain codes 0, 480 and 600 read -60.0, -12.0 and 0.0dB; delay code 1920 reads 20.000 ms, 692 in
  // unit 2 and 273 in unit 3.
  const Case cases[] = {{true, 1, 0, "-60.0dB"}, {true, 1, 480, "-12.0dB"}, {true, 1, 600, "0.0dB"},
                        {false, 1, 1920, "20.000"}, {false, 2, 1920, "692"}, {false, 3, 1920, "273"}};
  host.show();
  for (const Case& c : cases) {
    strip->SetDelayUnit(c.unit);
    if (c.gain) strip->SetGain(c.code);
    else strip->SetDelay(c.code);
    CNumEdit* field = c.gain ? strip->GainEdit() : strip->DelayEdit();
    EXPECT_TRUE(field->text().startsWith(c.text)) << field->text().toStdString();
    // The text must leave 4 px to spare inside the field.
    EXPECT_LE(field->fontMetrics().horizontalAdvance(field->text()), field->width() - 4) << c.text;
  }
  const QImage back = strip->grab().toImage();
  for (CNumEdit* field : {strip->GainEdit(), strip->DelayEdit()}) {
    // Samples the pixel one row above the middle of the field's top edge; its lightness must stay
    // under 80.
    const QColor well = back.pixelColor(field->geometry().topLeft() - QPoint(0, 1) + QPoint(field->width() / 2, 0));
    EXPECT_LT(well.lightness(), 80) << well.name().toStdString();
  }
}

TEST_F(OutRouteTest, LanguageSwitchRenamesTheSpeakerType) {
  // Strip 3's speaker type is entry 31 + 3 of the table; type 6 is labelled FL-Full.
  SpeakerTypeTable[31 + 3] = 6;
  strip->UpdateSpeakerTypeLabel();
  EXPECT_EQ(strip->Button(2847)->text(), "FL-Full");
  language::Apply(true);
  EXPECT_EQ(strip->Button(2847)->text(), QString::fromUtf8("前置左全频"));
  language::Apply(false);
}

TEST_F(OutRouteTest, TogglesPostTheirNewState) {
  // From the start state (on = 1, phase = 0), each toggle posts its new value: on 0, phase 1, mix
  // input 4 on and then off, select 0.
  strip->Button(1001)->click();
  strip->Button(2825)->click();
  strip->OnMixClicked(4);
  strip->OnMixClicked(4);
  strip->Button(2636)->click();
  EXPECT_EQ(view.calls, (std::vector<std::string>{Msg(UM_STRIP_ON, 3, 0), Msg(UM_STRIP_PHASE, 3, 1),
                                                  Msg(UM_STRIP_MIX_INPUT0 + 4, 3, 1),
                                                  Msg(UM_STRIP_MIX_INPUT0 + 4, 3, 0), Msg(UM_STRIP_SELECT, 3, 0)}));
  EXPECT_EQ(strip->GetOn(), 0);
  EXPECT_EQ(strip->GetPhase(), 1);
}

TEST_F(OutRouteTest, SpeakerPopupShowsTheMapAndTheHeldTypePostsNothing) {
  ResetSpeakerTypes();
  for (int o = 0; o < 12; ++o) SpeakerTypeTable[31 + o] = 0;
  SpeakerTypeTable[31 + 3] = 6;
  SpeakerTypeTable[31 + 0] = 12;
  ApplyAllSpeakerTypes();
  QPoint shownAt;
  int pick = 6;
  // Replaces the menu's exec: it records where the menu would open and returns the action for
  // pick, so no real popup blocks the test.
  strip->menuExec = [&](QMenu*, const QPoint& at) {
    shownAt = at;
    return speakermenu::Action(pick);
  };
  strip->Button(2847)->click();
  // Type 6, held by this strip, is checked and enabled; type 12, held by output 0, is checked but
  // disabled; type 2 is disabled.
  EXPECT_TRUE(speakermenu::Action(6)->isChecked() && speakermenu::Action(6)->isEnabled());
  EXPECT_TRUE(speakermenu::Action(12)->isChecked() && !speakermenu::Action(12)->isEnabled());
  EXPECT_FALSE(speakermenu::Action(2)->isEnabled());
  CBitButton* b = strip->Button(2847);
  // The menu opens 2 px below the button's bottom-left corner.
  EXPECT_EQ(shownAt, b->mapToGlobal(QPoint(0, b->height() + 2)));
  EXPECT_TRUE(view.calls.empty()) << "the held type";
  // Picking the held type 6 posted nothing; picking 24 posts it once.
  pick = 24;
  strip->Button(2847)->click();
  EXPECT_EQ(view.calls, std::vector<std::string>{Msg(UM_STRIP_SPEAKER_TYPE, 3, 24)});
}

TEST_F(OutRouteTest, WithoutAViewNothingIsPosted) {
  // With no owner the clicks neither post nor change the on and phase states.
  strip->SetParentOwner(nullptr);
  strip->Button(1001)->click();
  strip->Button(2825)->click();
  EXPECT_EQ(strip->GetOn(), 1);
  EXPECT_EQ(strip->GetPhase(), 0);
  EXPECT_TRUE(view.calls.empty());
}
