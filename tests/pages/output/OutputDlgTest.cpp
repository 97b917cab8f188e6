/*
 * Drives the whole output page for one output of a model tree: its equaliser bands, crossover,
 * delay, bypass buttons, mode switch, keyboard ring, side panel, overlay column and speaker-type
 * menu. The fixture binds the tree as the document and builds the page on a 1280 × 665 host with
 * scripted prompts and a recording owner. It then attaches the tree and loads the shown output
 * with ShowChannel. Prompts answer from boxAnswers in order, and the owner's recorded calls are
 * compared as whole lists. Edits go through Type and keys through Key, and every test must end
 * with the owner's locks free.
 */
#include "pages/output/OutputDlg.h"

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QTest>
#include <gtest/gtest.h>

#include "controls/fields/FStatic.h"
#include "controls/fields/NumEdit.h"
#include "controls/fields/NumSpin.h"
#include "controls/widgets/BitButton.h"
#include "controls/widgets/BitmapSlider.h"
#include "controls/widgets/ComBoxBtn.h"
#include "controls/widgets/XPButton.h"
#include "model/Filter.h"
#include "model/KTV_Data.h"
#include "model/KTV_OutData.h"
#include "model/LinkTables.h"
#include "model/SpeakerTypes.h"
#include "pages/output/Changnal_Line.h"
#include "pages/output/DelayDlg.h"
#include "pages/output/SpeakerTypeMenu.h"
#include "platform/ProcessReset.h"
#include "pages/output/core/RecordingOwner.h"
#include "pages/output/core/SidePanelOwner.h"
#include "res/AppSetup.h"
#include "res/Language.h"
#include "res/core/StringTable.h"
#include "support/KeyBurst.h"
#include "support/WidgetTestUtil.h"
#include "support/core/ScriptedPrompts.h"

namespace {

struct OutputDlgTest : ::testing::Test {
  CKTV_Data tree;
  ScriptedPrompts prompts;
  RecordingOwner owner;
  QWidget host;
  COutputDlg* page = nullptr;
  void SetUp() override {
    tree.BindAsDocumentTree();
    g_DeviceSynced = 1;
    host.resize(1280, 665);
    page = new COutputDlg(prompts, &host);
    page->SetOwner(&owner);
    page->AttachData(&tree);
    page->ShowChannel();
  }
  void TearDown() override {
    EXPECT_FALSE(owner.lockHeld);
    EXPECT_TRUE(RecordingOwner::LocksFree()) << "every path leaves both locks free";
  }
  CKTV_OutData& Out(int i) { return *tree.GetOutData(i); }
  CFilter& F(int out, int band) { return *Out(out).GetFilter(band); }
  // The installer types `text` into field `id` and leaves it.
  void Type(int id, const QString& text) {
    // No focus or key events are involved: it sets the text, marks the field modified and emits
    // the field's command signal with its id.
    CNumEdit* e = page->Edit(id);
    e->setText(text);
    e->SetModified(1);
    emit e->command(id);
  }
  void Activate() {
    host.show();
    QApplication::setActiveWindow(&host);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
  }
  QWidget* Focus() { return QApplication::focusWidget(); }
  // An id of 0 means no widget has the focus.
  int FocusId() { return Focus() ? GetDlgCtrlID(Focus()) : 0; }
  // Every band's frequency, Q and gain and the crossover of output 1.
  std::vector<int> Values() {
    // Holds 95 values: three for each of the 31 bands, at index band × 3 (frequency, Q index, gain
    // code), then the high-pass and low-pass frequencies; so band 15's gain is entry 47.
    std::vector<int> v;
    for (int b = 0; b < 31; ++b) v.insert(v.end(), {F(0, b).GetFreq(), F(0, b).GetBandwidthIndex(), F(0, b).GetGainCode()});
    v.insert(v.end(), {Out(0).GetHPF()->GetFreq(), Out(0).GetLPF()->GetFreq()});
    return v;
  }
  void Key(int key, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QTest::keyClick(Focus(), static_cast<Qt::Key>(key), m);
    // Events are processed so the focus move a key starts has finished before the next check.
    QCoreApplication::processEvents();
  }
};

}  // namespace

TEST_F(OutputDlgTest, ZeroDecibelsShowsBypassedAndTheButtonCannotUndoIt) {
  // 0.0 dB counts as bypass: the band's bypass button lights, and clicking the button cannot clear
  // that while the gain is 0.0.
  Type(5003, "0.0");
  EXPECT_TRUE(page->XP(5323)->GetSelected());
  EXPECT_TRUE(F(0, 3).IsBypassed());
  page->XP(5323)->click();
  EXPECT_TRUE(page->XP(5323)->GetSelected());
  EXPECT_TRUE(F(0, 3).IsBypassed());
  // 3.5 dB gives 200 + 35 = 235, with 200 as the 0 dB position; the slider follows and the red
  // label becomes Label(5283).
  Type(5003, "3.5");
  EXPECT_FALSE(page->XP(5323)->GetSelected());
  EXPECT_EQ(F(0, 3).GetGainCode(), 235);
  EXPECT_EQ(page->Slider(5103)->GetModeValue(), 235);
  EXPECT_EQ(page->RedLabel(), page->Label(5283));
  EXPECT_EQ(LinkTables.OutputEdited[0], 1);
}

TEST_F(OutputDlgTest, ABypassedBandShowsZeroAndPosition200) {
  // 260 is 6.0 dB on the same scale; bypass shows 0.0 and position 200 on the page while the model
  // keeps 6.0.
  F(0, 6).SetGainFromSlider(260);
  F(0, 6).SetBypass(1);
  page->ShowChannel();
  EXPECT_EQ(page->Edit(5006)->text(), "0.0");
  EXPECT_EQ(page->Spin(5046)->GetPos(), 200);
  EXPECT_EQ(page->Slider(5106)->GetModeValue(), 200);
  EXPECT_TRUE(page->XP(5326)->GetSelected());
  EXPECT_EQ(F(0, 6).GetGain(), 6.0) << "the model keeps its gain";
}

TEST_F(OutputDlgTest, GraphicModeGreysTheBandsBelowTheHighPass) {
  Out(0).SetEqMode(1);
  // With the high-pass at 100 Hz in graphic mode, bands 0 to 6 get grey thumbs and the rest do
  // not.
  Out(0).GetHPF()->SetFreq(100, 0);
  page->ShowChannel();
  for (int b = 0; b < 31; ++b) EXPECT_EQ(page->IsGreyThumb(b), b < 7) << b;
  EXPECT_FALSE(page->Edit(5200)->isEnabled());
  EXPECT_FALSE(page->Edit(4500)->isEnabled());
}

TEST_F(OutputDlgTest, CrossoverFieldsAndSelectors) {
  Out(0).GetLPF()->SetFreq(5000, 0);
  page->ShowChannel();
  // The low-pass at 5000 bounds the high-pass: 8000 typed comes back as 5000, in the model and in
  // the field.
  Type(1004, "8000");
  EXPECT_EQ(Out(0).GetHPF()->GetFreq(), 5000);
  EXPECT_TRUE(page->Edit(1004)->text().startsWith("5000"));
  // 6 dB/oct hides the family selector; another slope shows it again.
  page->Drop(1012)->SetCurSel(0);
  page->OnSelectorChanged(1015, 0);
  EXPECT_EQ(Out(0).GetHPF()->GetSlope(), 0);
  EXPECT_TRUE(page->Drop(1010)->isHidden());
  page->Drop(1012)->SetCurSel(3);
  page->OnSelectorChanged(1015, 3);
  EXPECT_FALSE(page->Drop(1010)->isHidden());
  page->OnSelectorChanged(999, 0);  // an id the page does not own
  // The ignored id leaves the slope at 3, from the last real change.
  EXPECT_EQ(Out(0).GetHPF()->GetSlope(), 3);
}

TEST_F(OutputDlgTest, DelayInEveryUnit) {
  CNumEdit* ms = page->Edit(4010);
  ms->setText("10.000");
  ms->SetModified(1);
  // 10.000 ms is 960 codes; the other two unit fields are rewritten from it, with their unit
  // suffixes.
  page->OnDelayChanged(4013);
  EXPECT_EQ(Out(0).GetDelay(), 960);
  EXPECT_EQ(page->Edit(4011)->text(), "346CM");
  EXPECT_EQ(page->Edit(4012)->text(), "136INCH");
}

TEST_F(OutputDlgTest, AllBypassNoKeepsTheButtonYesSendsOffCurrentOnce) {
  // Outputs 0 and 2 share link group 20, so turning all bypass on reaches both: the owner gets
  // "off 0" once, then "mutednolock 0" and "muted 2".
  g_LinkGroup[0] = 20;
  g_LinkGroup[2] = 20;
  // Every band at 0 dB counts as bypassed: give the output a curve first.
  F(0, 4).SetGainFromSlider(250);
  page->ShowChannel();
  // The first question is answered No and the second Yes.
  prompts.boxAnswers = {prompt::kNo, prompt::kYes};
  page->XP(1976)->click();
  EXPECT_FALSE(page->XP(1976)->GetSelected());
  EXPECT_TRUE(owner.calls.empty());
  // After Yes, band 4 is bypassed too and shows 0.0.
  page->XP(1976)->click();
  EXPECT_TRUE(page->XP(1976)->GetSelected());
  EXPECT_TRUE(page->XP(5324)->GetSelected());
  EXPECT_EQ(page->Edit(5004)->text(), "0.0");
  EXPECT_EQ(owner.calls, (std::vector<std::string>{"off 0", "mutednolock 0", "muted 2"}));
  EXPECT_EQ(prompts.boxes.at(0).text, std::string(CStringTable::Text(strid::kBypassAllEq)));
}

TEST_F(OutputDlgTest, AllBypassOffWhileEveryBandIsBypassedAloneAsksNothing) {
  // A fresh tree has every band at 0 dB, so all bypass starts lit; turning it off then changes
  // nothing and asks nothing.
  ASSERT_TRUE(page->XP(1976)->GetSelected());
  page->XP(1976)->click();
  EXPECT_TRUE(page->XP(1976)->GetSelected());
  EXPECT_TRUE(prompts.boxes.empty());
  EXPECT_TRUE(owner.calls.empty());
}

TEST_F(OutputDlgTest, ModeSwitchDeclinedLeavesTheButtonAndFields) {
  // Declining the switch leaves the button off and the fields usable; accepting it disables field
  // 5200 and asks the owner for "eqdefaults" once.
  prompts.boxAnswers = {prompt::kNo};
  page->XP(5686)->click();
  EXPECT_FALSE(page->XP(5686)->GetSelected());
  EXPECT_TRUE(page->Edit(5200)->isEnabled());
  prompts.boxAnswers = {prompt::kYes};
  page->XP(5686)->click();
  EXPECT_TRUE(page->XP(5686)->GetSelected());
  EXPECT_FALSE(page->Edit(5200)->isEnabled());
  EXPECT_EQ(owner.calls, std::vector<std::string>{"eqdefaults"});
}

TEST_F(OutputDlgTest, LanguageSwitchKeepsSelectionsAndRenamesTheLists) {
  // Selections made before the switch survive ApplyLanguage, which only renames the entries.
  page->Drop(1010)->SetCurSel(1);
  page->Drop(1012)->SetCurSel(8);
  page->Drop(1013)->SetCurSel(2);
  language::Apply(true);
  page->ApplyLanguage();
  EXPECT_EQ(page->Drop(1010)->GetCurSel(), 1);
  EXPECT_EQ(page->Drop(1012)->GetCurSel(), 8);
  EXPECT_EQ(page->Drop(1013)->GetCurSel(), 2);
  EXPECT_EQ(page->Drop(1010)->text(), QString::fromUtf8("巴特沃斯"));
  EXPECT_EQ(page->Drop(1012)->text(), QString::fromUtf8("关闭"));
  EXPECT_EQ(page->XP(1976)->CurrentFace() / 1000, 7u);
  EXPECT_TRUE(page->Bit(5311)->GetCheck());
  language::Apply(false);
  page->ApplyLanguage();
  EXPECT_EQ(page->Drop(1012)->text(), "OFF");
  EXPECT_EQ(page->Drop(1010)->text(), "Butter_W");
}

TEST_F(OutputDlgTest, KeyboardRingInBothModes) {
  Activate();
  // Parametric mode first: Tab from 5230 goes to 4500, and Shift+Tab then moves on to 4501.
  page->Edit(5230)->setFocus();
  Key(Qt::Key_Tab);
  EXPECT_EQ(FocusId(), 4500);
  Key(Qt::Key_Backtab);  // Shift+Tab moves forward too
  EXPECT_EQ(FocusId(), 4501);
  page->Edit(5207)->setFocus();
  // Enter walks 5207, 4507, 5007 and then 5208, the first field of the next band, and the red
  // label moves to Label(5288).
  Key(Qt::Key_Return);
  EXPECT_EQ(FocusId(), 4507);
  Key(Qt::Key_Return);
  EXPECT_EQ(FocusId(), 5007);
  Key(Qt::Key_Return);
  EXPECT_EQ(FocusId(), 5208);
  EXPECT_EQ(page->RedLabel(), page->Label(5288));
  page->Edit(5030)->setFocus();
  // The last gain field, 5030, leads into the crossover fields 1004 and 1005, and Tab from 1005
  // wraps to 5200.
  Key(Qt::Key_Return);
  EXPECT_EQ(FocusId(), 1004);
  Key(Qt::Key_Tab);
  EXPECT_EQ(FocusId(), 1005);
  Key(Qt::Key_Tab);
  EXPECT_EQ(FocusId(), 5200);
  // Escape: the page takes the focus and stays.
  Key(Qt::Key_Escape);
  EXPECT_EQ(Focus(), page);
  EXPECT_TRUE(page->isVisible());
  // Graphic mode: the gains and the crossover.
  prompts.boxAnswers = {prompt::kYes};
  // In graphic mode, 1005 wraps to 5000 instead, and the last gain still leads to the crossover.
  page->XP(5686)->click();
  page->Edit(1005)->setFocus();
  Key(Qt::Key_Tab);
  EXPECT_EQ(FocusId(), 5000);
  page->Edit(5030)->setFocus();
  Key(Qt::Key_Return);
  EXPECT_EQ(FocusId(), 1004);
  // Tab from a button lands on the ring's first field.
  page->XP(5687)->setFocus();
  Key(Qt::Key_Tab);
  EXPECT_EQ(FocusId(), 5000);
}

TEST_F(OutputDlgTest, ABurstOfTabsMovesAsManyFieldsAndTheDigitsTypedNextLandThere) {
  using namespace keyburst;
  Activate();
  page->Edit(5000)->setFocus();
  // Twelve Tabs and three Shift+Tabs (which move on too), all queued before
  // the first is handled.
  Send(&host, Repeat(Qt::Key_Tab, 12) + Repeat(Qt::Key_Backtab, 3));
  EXPECT_EQ(FocusId(), 5015);
  EXPECT_EQ(page->RedLabel(), page->Label(5295));
  const std::vector<int> before = Values();
  // Typing 3.5 there and leaving with Escape sets band 15's gain to 235; copying the old entry 15
  // × 3 + 2 = 47 back masks the one expected change.
  Send(&host, Typed("3.5") + Repeat(Qt::Key_Escape, 1));
  EXPECT_EQ(F(0, 15).GetGainCode(), 235) << "band 16's gain took the digits";
  std::vector<int> after = Values();
  after[15 * 3 + 2] = before[15 * 3 + 2];
  EXPECT_EQ(after, before) << "no other field changed";
  // Tabs, digits and the key that leaves the field in one burst: the digits
  // land where the Tabs took the focus, across the crossover and round to
  // the frequencies.
  page->Edit(5025)->setFocus();
  const std::vector<int> second = Values();
  // From 5025 the nine Tabs pass 5026 to 5030, 1004, 1005 and 5200 and stop on 5201, band 1's
  // frequency; the digits go there, and the last Tab moves on to 5202. EXPECT_NEAR allows 250 ×
  // 0.03 = 7.5, and entry 1 × 3 = 3 is the one change masked.
  Send(&host, Repeat(Qt::Key_Tab, 9) + Typed("250") + Repeat(Qt::Key_Tab, 1));
  EXPECT_EQ(FocusId(), 5202);
  EXPECT_NEAR(F(0, 1).GetFreq(), 250, 250 * 0.03) << "band 2's frequency took the digits";
  after = Values();
  after[1 * 3] = second[1 * 3];
  EXPECT_EQ(after, second) << "no other field changed";
}

TEST_F(OutputDlgTest, NoHiddenFieldTakesTheFocus) {
  Activate();
  page->Edit(5200)->setFocus();
  // Each of a hundred Tab stops must be visible and must not be 4002 or the delay fields 4010 to
  // 4012.
  for (int i = 0; i < 100; ++i) {
    Key(Qt::Key_Tab);
    ASSERT_TRUE(Focus() && Focus()->isVisible()) << i;
    const int id = FocusId();
    EXPECT_TRUE(id != 4002 && (id < 4010 || id > 4012)) << id;
  }
}

TEST_F(OutputDlgTest, SidePanelOneUnitAndRepostsAndTheLockKeepsItsCheckOnCancel) {
  CDelayDlg* side = page->SidePanel();
  // The side panel starts in unit 1; pressing cm twice leaves exactly one unit on, unit 2, and
  // each press posts "unit 2", even the one that changes nothing.
  EXPECT_EQ(side->UnitState(1), 1);
  side->Button(CDelayDlg::kCm)->click();
  side->Button(CDelayDlg::kCm)->click();
  EXPECT_EQ(side->UnitState(1) + side->UnitState(2) + side->UnitState(3), 1);
  EXPECT_EQ(side->UnitState(2), 1);
  EXPECT_EQ(owner.calls, (std::vector<std::string>{"unit 2", "unit 2"}));
  language::Apply(true);
  page->ApplyLanguage();
  // The unit survives the language switch.
  EXPECT_EQ(side->UnitState(2), 1);
  EXPECT_EQ(side->Button(CDelayDlg::kCm)->CurrentFace(), 4335u);
  language::Apply(false);

  struct MapOps : ISidePanelOwner {
    bool answer = false;
    int resets = 0;
    void ResetOutputMap() override { ++resets; }
    bool ToggleMapLock() override { return answer; }
    bool ToggleStereoLink() override { return answer; }
  } ops;
  side->OnMapLock();  // no owner: nothing
  page->SetMapOwner(&ops);
  // With answer false the owner refuses the toggle and the lock stays unchecked; with true, both
  // the lock and the stereo link become checked.
  side->OnMapLock();
  EXPECT_FALSE(side->Button(CDelayDlg::kMapLock)->GetCheck());
  ops.answer = true;
  side->OnMapLock();
  side->OnStereoLink();
  EXPECT_TRUE(side->Button(CDelayDlg::kMapLock)->GetCheck());
  EXPECT_TRUE(side->Button(CDelayDlg::kStereoLink)->GetCheck());
  // Reset goes straight to the owner, once per call.
  side->OnResetMap();
  EXPECT_EQ(ops.resets, 1);
}

TEST_F(OutputDlgTest, OverlayToggleTwiceRestoresAndOnlyAnotherOutputRedraws) {
  CChangnal_Line* column = page->OverlayColumn();
  // Output 0 is the current one: toggling its overlay changes g_CurveOverlay but emits no
  // overlayChanged; only output 5's toggle emits it, once.
  g_CurOutput = 0;
  int shows = 0;
  QObject::connect(column, &CChangnal_Line::overlayChanged, [&] { ++shows; });
  column->Toggle(0)->click();
  EXPECT_EQ(g_CurveOverlay[0], 1);
  EXPECT_EQ(shows, 0);
  column->Toggle(0)->click();
  EXPECT_EQ(g_CurveOverlay[0], 0);
  EXPECT_FALSE(column->Toggle(0)->GetCheck());
  column->Toggle(5)->click();
  EXPECT_EQ(g_CurveOverlay[5], 1);
  EXPECT_TRUE(column->Toggle(5)->GetCheck());
  EXPECT_EQ(shows, 1);
}

// Loading an output moves every band's fader, button and field; each of
// them drawing itself at once used to draw the page under it again, a
// hundred times per strip click.
TEST_F(OutputDlgTest, ShowingAnotherOutputDrawsThePageOnceAfterTheLoad) {
  // Output 1 gets gains 160, 195 and 250 on bands 2, 9 and 20 (150 + 5 × b), and band 9 is
  // bypassed, so the load has sliders and buttons to move.
  for (int b : {2, 9, 20}) F(1, b).SetGainFromSlider(150 + 5 * b);
  F(1, 9).SetBypass(1);
  g_CurOutput = 1;
  // PaintsOfLoad counts the page's paints during the lambda and in total afterwards.
  const wt::LoadPaints paints = wt::PaintsOfLoad(page, [&] {
    page->ShowChannel();
    EXPECT_EQ(page->Slider(5102)->GetModeValue(), F(1, 2).GetGainCode());
    EXPECT_TRUE(page->XP(5329)->GetSelected());
  });
  EXPECT_EQ(paints.during, 0) << "nothing draws the page while the output loads";
  EXPECT_EQ(paints.total, 1) << "then the page draws once, whole";
}

TEST_F(OutputDlgTest, UncalledOperations) {
  page->ShowAltPicture(1);
  EXPECT_TRUE(page->Control(5085)->isVisibleTo(page));
  EXPECT_FALSE(page->Control(5084)->isVisibleTo(page));
  page->ShowLinkMarks(1);
  EXPECT_TRUE(page->Control(5081)->isVisibleTo(page));
  page->ShowLinkMarks(0);
  EXPECT_FALSE(page->Control(5081)->isVisibleTo(page));
  page->OnPageButtonClicked();
  // Band numbers 31 and 40 are past the last band, 30; band 4 makes field 5004 the active edit.
  // Across all these calls the owner sees just one post, 1325 with zeros.
  page->OnGraphBandFocus(31);
  page->OnGraphBandFocus(4);
  EXPECT_EQ(page->ActiveEdit(), page->Edit(5004));
  page->OnGraphBandFocus(40);
  EXPECT_EQ(owner.calls, std::vector<std::string>{"post 1325 0 0"});
  EXPECT_EQ(page->ShowWindow(SW_HIDE), 0);
}

TEST_F(OutputDlgTest, TheSpeakerTypeMenuFollowsTheLanguageAndTheProcessReset) {
  // Entry 0 reads NULL in English and its Chinese name after the switch; there is no entry 31, and
  // ResetProcessState brings the English name back.
  QAction* null = speakermenu::Action(0);
  ASSERT_NE(null, nullptr);
  EXPECT_EQ(null->text(), "NULL");
  EXPECT_EQ(speakermenu::Action(24)->data().toInt(), 4124);
  language::Apply(true);
  page->ApplyLanguage();
  EXPECT_EQ(speakermenu::Action(0)->text(), QString::fromUtf8("空"));
  EXPECT_EQ(speakermenu::Action(31), nullptr);
  ResetProcessState();
  EXPECT_EQ(speakermenu::Action(0)->text(), "NULL");
}

TEST_F(OutputDlgTest, OnlyTheShownOutputsBandsMoveThePageSliders) {
  // A band's owner is the slider showing it: slider 5104 takes band 4 of whichever output is
  // shown, and the previous output's band is released.
  EXPECT_EQ(F(0, 4).GetOwner(), page->Slider(5104));
  g_CurOutput = 1;
  page->ShowChannel();
  EXPECT_EQ(F(0, 4).GetOwner(), nullptr);
  EXPECT_EQ(F(1, 4).GetOwner(), page->Slider(5104));
  // A change to output 0, which is no longer shown, leaves the slider on output 1's value.
  F(0, 4).SetGainFromSlider(300);  // another output's band changes
  EXPECT_EQ(page->Slider(5104)->GetModeValue(), F(1, 4).GetGainCode());
  // Deleting the page must release output 1's band as well.
  delete page;
  page = nullptr;
  EXPECT_EQ(F(1, 4).GetOwner(), nullptr);
}

// Every family and slope name fits its drop-down's text area (the face less
// its arrow zone and margin) in both languages, and every shown value field
// sits on a dark well, which its light text needs.
TEST_F(OutputDlgTest, SelectorTextsFitAndValueFieldsSitOnWells) {
  for (bool zh : {false, true}) {
    for (int id : {1010, 1011, 1012, 1013}) {
      CComBoxBtn* d = page->Drop(id);
      // Every string from kOutFamilyLr to kOutSlopeOff is measured in g_FontArial14 against each
      // of the four drop-downs.
      const int room = d->width() - 25;
      for (int t = strid::kOutFamilyLr; t <= strid::kOutSlopeOff; ++t) {
        const QString text = QString::fromUtf8(CStringTable::Text(t, zh).data());
        EXPECT_LE(QFontMetrics(g_FontArial14).horizontalAdvance(text), room) << text.toStdString();
      }
    }
  }
  host.show();
  const QImage back = page->grab().toImage();
  for (int id : {1004, 1005, 5200, 4530, 5015}) {
    const QRect r = page->Edit(id)->geometry();
    // The pixel one row above each field's top edge, at its centre column, must have a lightness
    // under 80.
    EXPECT_LT(back.pixelColor(r.center().x(), r.top() - 1).lightness(), 80) << id;
  }
}
