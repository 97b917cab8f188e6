/*
 * Drives the input page against a bound data tree, an owner that logs each request it receives as
 * a text call, and scripted answers to confirmation boxes. Start seeds the source, AUX mode, mixer
 * and grey-out globals, optionally sets every music input's EQ mode under the model mutex, runs
 * the page's set-up and clears the call log, so each test counts only the calls it causes.
 * Controls are reached by numeric id. The tests cover the mode panel, the source and mode buttons,
 * the mixer popup, the equaliser fields and sliders, the confirmation boxes, keyboard navigation
 * and the page global. TearDown checks that every path leaves both locks free.
 */
#include "pages/input/inputpage/InPutDlg.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

#include <mutex>

#include "controls/fields/FStatic.h"
#include "controls/fields/NumEdit.h"
#include "controls/fields/NumSpin.h"
#include "controls/widgets/BitButton.h"
#include "controls/widgets/BitmapSlider.h"
#include "controls/widgets/BtnPng.h"
#include "controls/widgets/FontStatic.h"
#include "controls/widgets/XPButton.h"
#include "model/DeviceImage.h"
#include "model/Filter.h"
#include "model/KTV_Data.h"
#include "model/MixSourceTable.h"
#include "model/Music_InData.h"
#include "pages/input/inputpage/InMode_Dlg.h"
#include "pages/input/inputpage/MixSourceMenu.h"
#include "pages/input/inputpage/core/RecordingInputOwner.h"
#include "res/Language.h"
#include "support/KeyBurst.h"
#include "support/WidgetTestUtil.h"
#include "support/core/ScriptedPrompts.h"

namespace {

struct InPutDlgTest : ::testing::Test {
  CKTV_Data tree;
  ScriptedPrompts prompts;
  RecordingInputOwner owner;
  // The page is a Qt child of host, so destroying the fixture also destroys the page;
  // PeerChangeAndPageGlobal deletes it earlier and nulls the pointer.
  QWidget host;
  CInPutDlg* page = nullptr;
  void SetUp() override {
    // The mix source table is initialised and the tree bound before the page is built, and the
    // owner points at the same tree that the page edits.
    g_MixSourceTable.Init();
    tree.BindAsDocumentTree();
    owner.tree = &tree;
    host.resize(CInPutDlg::kWidth, CInPutDlg::kHeight);
    page = new CInPutDlg(&tree, &owner, prompts, &host);
  }
  void TearDown() override {
    EXPECT_FALSE(owner.lockHeld);
    EXPECT_TRUE(RecordingInputOwner::LocksFree()) << "every path leaves both locks free";
  }
  // The device's state before the page is first shown.
  void Start(int source, int mode, int mixer = 6, int grey = 0, int eqMode = -1) {
    StartInputState(source, mode, mixer, grey);
    if (eqMode >= 0) {
      std::lock_guard lock(ModelMutex());
      for (int i = 0; i < 4; ++i) tree.GetMusicIn(i)->SetEqMode(eqMode);
    }
    // Set-up runs after the globals are seeded so the page reads them, and its own calls are then
    // cleared.
    page->EnsureSetUp();
    owner.calls.clear();
  }
  CFilter& F(int input, int band) { return *tree.GetMusicIn(input)->GetFilter(band); }
  // Simulates a committed entry: the text is set, the field is marked modified and its command
  // signal is emitted with its id.
  void Type(int id, const QString& text) {
    CNumEdit* e = page->Edit(id);
    e->setText(text);
    e->SetModified(1);
    emit e->command(id);
  }
  void Activate() {
    host.show();
    QApplication::setActiveWindow(&host);
    // Keyboard tests need the host to be the active window, or focus changes and key clicks reach
    // nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
  }
  int FocusId() { return GetDlgCtrlID(QApplication::focusWidget()); }
  // Sends the key to whatever has focus, then processes events so that queued focus moves finish
  // before the next check.
  void Key(int key) {
    QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key));
    QCoreApplication::processEvents();
  }
  int Sends(const std::string& s) { return owner.Count(s); }
  bool Shown(int id) { return !page->Control(id)->isHidden(); }
  // Returns the checked panel buttons in id order, so a test can require exactly one pressed
  // button or none.
  std::vector<int> Pressed() {
    std::vector<int> ids;
    for (int id : {2704, 2705, 2706, 2707, 2708, 2710, 2711, 2712, 2713, 2714, 2715})
      if (page->Panel()->Button(id)->GetCheck()) ids.push_back(id);
    return ids;
  }
};

}  // namespace

TEST_F(InPutDlgTest, PanelShowsTheModesButtonsAndPressesTheSource) {
  // Mode 0 shows 2706..2708, mode 1 shows 2710 and 2711, and mode 2 shows only 2713;
  // pressed[mode][source] is the button expected for each source, and 0 means none is pressed.
  const std::vector<int> shown[3] = {{2706, 2707, 2708}, {2710, 2711}, {2713}};
  const int pressed[3][7] = {{2705, 2704, 2715, 2706, 2707, 2708, 0},
                             {2705, 2704, 2715, 2710, 2711, 2710, 0},
                             {2705, 2704, 2715, 2713, 2713, 0, 0}};
  Start(0, 0);
  CInMode_Dlg* panel = page->Panel();
  EXPECT_EQ(panel->size(), QSize(860, 175));
  EXPECT_EQ(panel->pos(), QPoint(221, 462));
  for (int mode = 0; mode < 3; ++mode)
    for (int source = 0; source <= 6; ++source) {
      SCOPED_TRACE(testing::Message() << "mode " << mode << " source " << source);
      g_AuxMode = mode;
      g_CurSource = source;
      panel->ShowModeButtons();
      panel->MarkCurrentSource();
      for (int id : {2706, 2707, 2708, 2710, 2711, 2713})
        EXPECT_EQ(!panel->Button(id)->isHidden(), std::count(shown[mode].begin(), shown[mode].end(), id) == 1) << id;
      for (int id : {2704, 2705, 2715}) EXPECT_FALSE(panel->Button(id)->isHidden());
      for (int id : {2712, 2714}) EXPECT_TRUE(panel->Button(id)->isHidden());
      EXPECT_EQ(Pressed(), pressed[mode][source] ? std::vector<int>{pressed[mode][source]} : std::vector<int>{});
    }
  g_AuxMode = 3;
  panel->ShowModeButtons();
  EXPECT_FALSE(panel->Button(2713)->isHidden()) << "mode 3 changes nothing";
}

TEST_F(InPutDlgTest, PanelClickOnTheCurrentSourceReportsItAgain) {
  Start(2, 0);
  std::vector<int> reports;
  QObject::connect(page->Panel(), &CInMode_Dlg::sourceClicked, [&](int s) { reports.push_back(s); });
  // Clicking the button that is already pressed still produces a report, but only after queued
  // events run.
  page->Panel()->Button(2715)->click();
  EXPECT_TRUE(reports.empty()) << "the report is queued";
  QCoreApplication::processEvents();
  EXPECT_EQ(reports, std::vector<int>{2});
  EXPECT_EQ(Pressed(), std::vector<int>{2715});
  // Reporting the current source again makes the page resend block 2 once, which the later click
  // on 3962 does not.
  EXPECT_EQ(Sends("command 2 0"), 1) << "the page sends the source again";
  EXPECT_FALSE(page->Bit(3962)->isHidden());
  owner.calls.clear();
  page->Bit(3962)->click();
  EXPECT_EQ(Sends("command 2 0"), 0) << "the source button of the current source does not";
}

TEST_F(InPutDlgTest, PanelClickReleasesTheWideButtonAtOnce) {
  Start(5, 1);
  EXPECT_EQ(Pressed(), std::vector<int>{2710});
  page->Panel()->Button(2705)->click();
  EXPECT_EQ(Pressed(), std::vector<int>{2705}) << "at once, before the page hears of it";
  // The source change reaches the page only once queued events run, and the pressed button stays
  // 2705.
  QCoreApplication::processEvents();
  EXPECT_EQ(g_CurSource, 0);
  EXPECT_EQ(Pressed(), std::vector<int>{2705});
}

TEST_F(InPutDlgTest, SourceAndModeEdgeCases) {
  // AUX3, then AUX Mode 1: AUX1, 3965 hidden, block 2 (3, 1), one send.
  Start(5, 0);
  page->Bit(3957)->click();
  EXPECT_EQ(g_CurSource, 3);
  EXPECT_FALSE(Shown(3965));
  EXPECT_TRUE(page->Bit(3963)->GetCheck());
  EXPECT_FALSE(page->Bit(3965)->GetCheck());
  EXPECT_TRUE(page->Bit(3957)->GetCheck());
  EXPECT_FALSE(page->Bit(3956)->GetCheck());
  {
    std::lock_guard lock(ModelMutex());
    EXPECT_EQ(g_SystemBlock2[0], 3);
    EXPECT_EQ(g_SystemBlock2[1], 1);
  }
  EXPECT_EQ(Sends("command 2 0"), 1);
  // The three calls are the peer note, the block 2 send and the selector update.
  EXPECT_EQ(owner.calls.size(), 3u) << "peer, send, selectors";
  // Mode 2, then back to 0: 3964 and 3965 again.
  page->Bit(3958)->click();
  EXPECT_FALSE(Shown(3964));
  page->Bit(3956)->click();
  EXPECT_TRUE(Shown(3964));
  EXPECT_TRUE(Shown(3965));
  EXPECT_EQ(g_CurSource, 3);
}

// Loading a source moves every band's fader, button and field; each of
// them drawing itself at once used to draw the page under it again.
TEST_F(InPutDlgTest, LoadingASourceDrawsThePageOnceAfterTheLoad) {
  Start(1, 0);
  for (int b : {2, 9, 20}) F(1, b).SetGainFromSlider(150 + 5 * b);
  g_CurSource = 1;
  // Counts the page's paints during the load call and in total once the load has finished.
  const wt::LoadPaints paints = wt::PaintsOfLoad(page, [&] { page->LoadSource(); });
  EXPECT_EQ(paints.during, 0) << "nothing draws the page while the source loads";
  EXPECT_EQ(paints.total, 1) << "then the page draws once, whole";
}

TEST_F(InPutDlgTest, CurrentAuxModeWithGreyOutClearsItOnly) {
  Start(1, 0, 6, 1);
  page->Bit(3956)->click();
  // With grey-out set, clicking the current AUX mode sends only the peer note and block 5, whose
  // byte 4 is cleared; block 2 is not sent.
  EXPECT_EQ(owner.calls, (std::vector<std::string>{"peer 1 1", "command 5 0"}));
  std::lock_guard lock(ModelMutex());
  EXPECT_EQ(g_SystemBlock5[4], 0);
}

TEST_F(InPutDlgTest, MixerFallsBackToOffWhenTheSourceTakesItsPlace) {
  Start(0, 0, 1);
  // The source click sends block 2 at once, while block 8 is only marked pending, with its byte 4
  // set to 0xFF and the mixer button switched to face 3126.
  page->Bit(3961)->click();
  EXPECT_EQ(Sends("command 2 0"), 1);
  EXPECT_EQ(Sends("command 8 0"), 0);
  EXPECT_EQ(g_PendingSystem8, 1);
  EXPECT_EQ(page->Bit(3967)->CurrentFace(), 3126u);
  std::lock_guard lock(ModelMutex());
  EXPECT_EQ(g_SystemBlock8[4], 0xFF);
}

TEST_F(InPutDlgTest, PopupTextsAndItemsFollowTheCurrentRow) {
  const QStringList english = {"S/PDIF", "Hi.Level", "Phone", "AUX1", "AUX2", "AUX3", "OFF"};
  const QStringList chinese = {"数字", "高电平", "蓝牙", "AUX1", "AUX2", "AUX3", "关闭"};
  Start(0, 0);
  page->SelectSource(1);
  EXPECT_TRUE(owner.calls.size() == 1 && owner.calls[0] == "selectors 1") << "SelectSource sends nothing";
  page->OnMixerSourceButton();
  QMenu* menu = page->MixerMenu();
  ASSERT_EQ(menu->actions().size(), 7);
  for (int k = 0; k < 7; ++k) {
    EXPECT_EQ(menu->actions()[k]->text(), english[k]);
    // Item data run from 174 to 180, one per item, and which items are enabled follows the mix
    // source table row for the current source and mode.
    EXPECT_EQ(menu->actions()[k]->data().toInt(), 174 + k);
    EXPECT_EQ(menu->actions()[k]->isEnabled(), k == 0 || k == 2 || k == 3 || k == 6) << k;
  }
  menu->hide();
  // After switching the language, the same menu is relabelled in place.
  language::Apply(true);
  page->ApplyLanguage();
  page->OnMixerSourceButton();
  for (int k = 0; k < 7; ++k) EXPECT_EQ(menu->actions()[k]->text(), chinese[k]);
  // The current item sends nothing; another sends block 8 once.
  menu->actions()[6]->trigger();
  EXPECT_EQ(Sends("command 8 0"), 0);
  menu->actions()[2]->trigger();
  EXPECT_EQ(Sends("command 8 0"), 1);
  EXPECT_EQ(page->Bit(3967)->CurrentFace(), 3102u);
  menu->hide();
  // Source 5 in AUX Mode 1 has no row: the last one stays.
  {
    std::lock_guard lock(ModelMutex());
    g_MixSourceTable.Update(1, 1);
  }
  g_AuxMode = 1;
  g_CurSource = 5;
  page->OnMixerSourceButton();
  // After the table update, item 3 is also disabled for the row that stays.
  for (int k = 0; k < 7; ++k) EXPECT_EQ(menu->actions()[k]->isEnabled(), k == 0 || k == 2 || k == 6) << k;
  menu->hide();
}

TEST_F(InPutDlgTest, HiLevelModeSendsOnce) {
  Start(0, 0);
  page->Bit(3981)->click();
  // A second click on the already checked Hi.Level button sends nothing more and keeps the
  // selection.
  page->Bit(3981)->click();
  EXPECT_EQ(Sends("command 8 0"), 1);
  EXPECT_TRUE(page->Bit(3981)->GetCheck());
  EXPECT_FALSE(page->Bit(3980)->GetCheck());
  std::lock_guard lock(ModelMutex());
  EXPECT_EQ(g_SystemBlock8[2], 1);
  EXPECT_EQ(g_SystemBlock8[3], 0);
}

TEST_F(InPutDlgTest, SourcesWithoutMusicInputDisableTheEqualiser) {
  for (int s : {4, 5, 6}) {
    Start(s, 0);
    page->ApplySourceAndMode();
    EXPECT_FALSE(page->Bit(3950)->isEnabled()) << s;
    EXPECT_FALSE(page->Bit(3951)->isEnabled());
    EXPECT_FALSE(page->Bit(3940)->isEnabled());
    EXPECT_FALSE(page->Graph()->isEnabled());
    EXPECT_FALSE(page->Edit(3653)->isEnabled());
    EXPECT_FALSE(page->Slider(3853)->IsSliderEnabled());
    // Each handler runs while the equaliser is disabled, and none of them may open a box or send
    // anything.
    Type(3653, "-3.0");
    page->OnBypassAll();
    page->OnResetEq();
    page->OnEqModeSwitch();
    page->OnSliderMoving(3853, 10);
  }
  EXPECT_TRUE(prompts.boxes.empty());
  EXPECT_TRUE(owner.calls.empty());
  // Asking for source 9 leaves the current source at 6.
  page->SelectSource(9);
  EXPECT_EQ(g_CurSource, 6);
}

TEST_F(InPutDlgTest, GreyOutDisablesTheEqualiserUntilASourceClick) {
  Start(2, 0, 6, 1);
  for (int id : {3950, 3940, 3951}) EXPECT_FALSE(page->Bit(id)->isEnabled()) << id;
  for (int i = 0; i < 31; ++i) {
    EXPECT_FALSE(page->Edit(3550 + i)->isEnabled());
    EXPECT_FALSE(page->Edit(3650 + i)->isEnabled());
    EXPECT_FALSE(page->XP(3900 + i)->isEnabled());
    EXPECT_FALSE(page->Slider(3850 + i)->IsSliderEnabled());
  }
  EXPECT_FALSE(page->Graph()->isEnabled());
  EXPECT_EQ(page->Bit(3962)->CurrentFace(), 8212u);
  // A source click clears grey-out, sends blocks 5 and 2 once each and enables the equaliser
  // again.
  page->Bit(3960)->click();
  EXPECT_EQ(Sends("command 5 0"), 1);
  EXPECT_EQ(Sends("command 2 0"), 1);
  EXPECT_TRUE(page->Bit(3950)->isEnabled());
  EXPECT_TRUE(page->Edit(3650)->isEnabled());
  EXPECT_EQ(page->Bit(3960)->CurrentFace(), 8120u);
}

TEST_F(InPutDlgTest, EqualiserEdgeCases) {
  Start(1, 0, 6, 0, 0);
  const int freq = F(1, 3).GetFreq();
  // Retyping the current frequency keeps it but still marks band 3's label red and highlights it.
  Type(3553, QString::number(freq));
  EXPECT_EQ(F(1, 3).GetFreq(), freq);
  EXPECT_EQ(page->Label(3503)->TextColor(), RGB(255, 0, 0));
  EXPECT_EQ(page->HighlightedLabel(), page->Label(3503));

  struct GainCase { QString typed; QString shown; int slider; };
  // The gain field maps onto a 0..240 slider at 10 steps per dB, inverted: -12 dB gives 240, +12
  // dB gives 0 and 0 dB gives 120.
  for (const GainCase& c : {GainCase{"-12.0", "-12.0", 240}, GainCase{"12.0", "12.0", 0}, GainCase{"0.0", "0.0", 120}}) {
    Type(3654, c.typed);
    EXPECT_EQ(page->Edit(3654)->text(), c.shown);
    EXPECT_EQ(page->Slider(3854)->GetPos(), c.slider);
  }
  EXPECT_TRUE(page->XP(3904)->GetSelected()) << "0 dB bypasses";
  EXPECT_TRUE(F(1, 4).IsBypassed());
  page->XP(3904)->click();
  EXPECT_TRUE(page->XP(3904)->GetSelected()) << "a 0 dB band stays bypassed";
  EXPECT_EQ(page->Edit(3654)->text(), "0.0");

  owner.calls.clear();
  const int before = F(1, 3).GetGainCode();
  // Bands 31 and 32 lie past the 31 bands, and the call with second argument 2 is ignored as well,
  // so no gain, highlight or send changes.
  page->OnGraphBand(31, 1);
  page->OnGraphBand(32, 1);
  page->OnGraphBand(3, 2);
  EXPECT_EQ(F(1, 3).GetGainCode(), before);
  EXPECT_EQ(page->HighlightedLabel(), page->Label(3504)) << "the label of the last edit stays";
  EXPECT_TRUE(owner.calls.empty());
}

TEST_F(InPutDlgTest, BypassAllQuestions) {
  Start(0, 0, 6, 0, 0);
  CMusic_InData& in = *tree.GetMusicIn(0);
  for (int b = 0; b < 31; ++b) in.GetFilter(b)->SetGainFromSlider(230);
  page->LoadSource();
  bool changedWhileOpen = false;
  // Runs while the question is open and records any change to band 0's bypass or the button; with
  // no scripted answer, nothing may change.
  prompts.whileBoxOpen = [&] {
    std::lock_guard lock(ModelMutex());
    changedWhileOpen |= in.GetFilter(0)->IsBypassed() != 0 || page->Bit(3950)->GetCheck();
  };
  page->Bit(3950)->click();
  EXPECT_FALSE(changedWhileOpen);
  EXPECT_FALSE(page->Bit(3950)->GetCheck());
  EXPECT_EQ(prompts.boxes.back().text, "Confirm bypass all EQ?");
  prompts.boxAnswers = {prompt::kYes};
  page->Bit(3950)->click();
  EXPECT_TRUE(page->Bit(3950)->GetCheck());
  EXPECT_TRUE(page->XP(3910)->GetSelected());
  EXPECT_EQ(page->Edit(3650)->text(), "0.0");
  // Yes bypasses every band, shows 0.0 in the gain fields and sends one input channel update.
  EXPECT_EQ(owner.calls, std::vector<std::string>{"input channel 0"});
  // Every band bypassed on its own: ending the bypass asks nothing.
  prompts.whileBoxOpen = nullptr;
  for (int b = 0; b < 31; ++b) in.GetFilter(b)->SetGainFromSlider(200);
  prompts.boxes.clear();
  page->Bit(3950)->click();
  // With every band already bypassed, the click toggles without asking.
  EXPECT_TRUE(prompts.boxes.empty());
  EXPECT_TRUE(page->Bit(3950)->GetCheck());
}

TEST_F(InPutDlgTest, ResetYesShowsTheDefaultRows) {
  Start(0, 0, 6, 0, 0);
  g_Chinese = 1;
  for (int b = 0; b < 15; ++b) F(0, b).SetGainFromSlider(150 + b);
  page->LoadSource();
  prompts.boxAnswers = {prompt::kYes};
  page->Bit(3951)->click();
  EXPECT_EQ(prompts.boxes.back().text, "是否重置所有均衡?");
  // In Chinese the reset asks its question in Chinese, with code -2.
  EXPECT_EQ(prompts.boxes.back().code, -2);
  // The fifteen default frequencies shown after the reset.
  const int hz[15] = {20, 32, 53, 87, 143, 235, 386, 632, 1035, 1696, 2778, 4551, 7455, 12210, 20000};
  for (int i = 0; i < 15; ++i) {
    EXPECT_EQ(page->Edit(3550 + i)->text(), QString::number(hz[i]));
    EXPECT_EQ(page->Edit(3650 + i)->text(), "0.0");
    EXPECT_TRUE(page->XP(3900 + i)->GetSelected());
  }
  EXPECT_TRUE(page->Bit(3950)->GetCheck());
  Activate();
  page->Edit(3653)->setFocus();
  Key(Qt::Key_Up);
  // An Up key in the focused gain field of band 3 after the reset moves its gain code to 201.
  EXPECT_EQ(F(0, 3).GetGainCode(), 201);
}

TEST_F(InPutDlgTest, ModeSwitchAsksFirstAndMovesTheRows) {
  Start(0, 0, 6, 0, 0);
  const QPoint gainPeq = page->Edit(3657)->pos();
  page->Bit(3940)->click();
  EXPECT_EQ(prompts.boxes.back().text, "Whether the PEQ Mode convert to GEQ Mode?");
  EXPECT_EQ(page->EqMode(), 0) << "No keeps the mode";
  EXPECT_EQ(tree.GetMusicIn(0)->GetEqMode(), 0);
  EXPECT_FALSE(page->Edit(3550)->isHidden());
  EXPECT_TRUE(owner.calls.empty());
  prompts.boxAnswers = {prompt::kYes};
  page->Bit(3940)->click();
  EXPECT_EQ(page->EqMode(), 1);
  EXPECT_TRUE(page->Edit(3550)->isHidden());
  EXPECT_TRUE(page->Edit(3600)->isHidden());
  // GEQ mode hides the frequency and second rows and grows each slider to 121 pixels; switching
  // back restores 83.
  EXPECT_EQ(page->Slider(3851)->height(), 121);
  EXPECT_TRUE(page->Control(3881)->isHidden()) << "the legend would cover band 1";
  EXPECT_EQ(page->Edit(3657)->pos(), page->Edit(3557)->pos()) << "gain takes the frequency's place";
  EXPECT_EQ(page->Slider(3857)->y(), page->Edit(3607)->y());
  // Accepting the switch sends the EQ defaults for input 0 once.
  EXPECT_EQ(owner.calls, std::vector<std::string>{"input eq defaults 0"});
  prompts.boxAnswers = {prompt::kYes};
  page->Bit(3940)->click();
  EXPECT_EQ(prompts.boxes.back().text, "Whether the GEQ Mode convert to PEQ Mode?");
  EXPECT_EQ(page->Slider(3851)->height(), 83);
  EXPECT_TRUE(page->Control(3881)->isHidden());
  EXPECT_EQ(page->Edit(3657)->pos(), gainPeq) << "gain back in its own place";
}

TEST_F(InPutDlgTest, KeysWalkTheRings) {
  Start(0, 0, 6, 0, 0);
  Activate();
  page->Edit(3550)->setFocus();
  std::vector<int> tab;
  // The 45 Tabs walk frequencies 3551..3564, then the row at 3600..3614, then gains 3650..3664,
  // and wrap to 3550.
  for (int k = 0; k < 45; ++k) {
    Key(Qt::Key_Tab);
    tab.push_back(FocusId());
  }
  for (int i = 0; i < 14; ++i) EXPECT_EQ(tab[i], 3551 + i);
  EXPECT_EQ(tab[14], 3600);
  EXPECT_EQ(tab[29], 3650);
  EXPECT_EQ(tab[43], 3664);
  EXPECT_EQ(tab[44], 3550);
  page->Edit(3552)->setFocus();
  // Return moves down one band's column (frequency, second row, gain) and then to the next band's
  // frequency.
  const int enter[] = {3602, 3652, 3553};
  for (int want : enter) {
    Key(Qt::Key_Return);
    EXPECT_EQ(FocusId(), want);
  }
  page->Edit(3664)->setFocus();
  // Return from the last gain wraps to band 0's frequency and moves the highlight to its label.
  Key(Qt::Key_Return);
  EXPECT_EQ(FocusId(), 3550);
  EXPECT_EQ(page->HighlightedLabel(), page->Label(3500));
  Key(Qt::Key_Escape);
  EXPECT_EQ(QApplication::focusWidget(), page);

  prompts.boxAnswers = {prompt::kYes};
  // In GEQ mode only gains are in the ring: the arrow key with code 0x25 wraps from the first gain
  // to the last, Tab wraps back, and Return moves to the next gain.
  page->OnEqModeSwitch();
  page->Edit(3650)->setFocus();
  page->OnArrowKey(3650, 0x25);
  EXPECT_EQ(FocusId(), 3664);
  Key(Qt::Key_Tab);
  EXPECT_EQ(FocusId(), 3650);
  Key(Qt::Key_Return);
  EXPECT_EQ(FocusId(), 3651);
}

TEST_F(InPutDlgTest, ABurstOfKeysMovesAsManyFieldsAndTheDigitsTypedNextLandThere) {
  using namespace keyburst;
  Start(0, 0, 6, 0, 0);
  Activate();
  auto values = [&] {
    std::vector<int> v;
    for (int b = 0; b < 31; ++b) v.insert(v.end(), {F(0, b).GetFreq(), F(0, b).GetBandwidthIndex(), F(0, b).GetGainCode()});
    return v;
  };
  page->Edit(3650)->setFocus();
  // Nine Tabs and two Enters (down the column in parametric mode: from
  // gain 10 to the frequency of band 11, then its Q), queued at once.
  Send(&host, Repeat(Qt::Key_Tab, 9) + Repeat(Qt::Key_Return, 2));
  // Nine Tabs reach gain 3659, the first Return moves to frequency 3560 and the second to 3610,
  // each applied in order despite arriving at once.
  EXPECT_EQ(FocusId(), 3610);
  EXPECT_EQ(page->HighlightedLabel(), page->Label(3510));
  // Tabs, digits and the key that leaves the field in one burst.
  page->Edit(3650)->setFocus();
  const std::vector<int> before = values();
  // Six Tabs from gain 0 reach band 6's gain, which takes the typed digits before Escape leaves
  // the field.
  Send(&host, Repeat(Qt::Key_Tab, 6) + Typed("3.5") + Repeat(Qt::Key_Escape, 1));
  EXPECT_EQ(QApplication::focusWidget(), page);
  EXPECT_DOUBLE_EQ(F(0, 6).GetGain(), 3.5) << "band 7's gain took the digits";
  std::vector<int> after = values();
  // Only band 6's gain code, at index 6 * 3 + 2 of the flattened list, may differ.
  after[6 * 3 + 2] = before[6 * 3 + 2];
  EXPECT_EQ(after, before) << "no other field changed";
}

TEST_F(InPutDlgTest, PeerChangeAndPageGlobal) {
  EXPECT_EQ(g_pInputDlg, nullptr) << "no window before set-up";
  Start(3, 0, 5);
  EXPECT_EQ(g_pInputDlg, page);
  g_CurSource = 5;
  // A peer's change to source 5 checks 3965 instead of 3963 and updates the Mixer selection.
  page->OnPeerChanged(0, 3);
  EXPECT_TRUE(page->Bit(3965)->GetCheck());
  EXPECT_FALSE(page->Bit(3963)->GetCheck());
  EXPECT_EQ(InputPageLogic::MixerSelection(), 6) << "the peer's change reached the Mixer update";
  delete page;
  page = nullptr;
  // Deleting the page clears the global pointer.
  EXPECT_EQ(g_pInputDlg, nullptr);
}

TEST_F(InPutDlgTest, SparePanelButtonsKeepTheirEnglishPicturesAndNeverShow) {
  Start(0, 1);
  for (int id : {2712, 2714}) {
    EXPECT_FALSE(page->Panel()->Button(id)->SecondSetLoaded()) << id;
    EXPECT_TRUE(page->Panel()->Button(id)->isHidden());
  }
  EXPECT_TRUE(page->Panel()->Button(2713)->SecondSetLoaded());
}

TEST_F(InPutDlgTest, SetSourceAndModeAndRestoreSourceButtons) {
  Start(4, 0);
  // Mode 2 with source 3 hides 3964, checks 3963 and sends block 2 once.
  page->SetSourceAndMode(2, 3);
  EXPECT_EQ(g_AuxMode, 2);
  EXPECT_EQ(g_CurSource, 3);
  EXPECT_FALSE(Shown(3964));
  EXPECT_FALSE(page->Bit(3964)->GetCheck());
  EXPECT_TRUE(page->Bit(3963)->GetCheck());
  EXPECT_EQ(Sends("command 2 0"), 1);
  page->SetSourceAndMode(3, 1);
  EXPECT_EQ(Sends("command 2 0"), 1) << "AUX Mode 3 changes nothing";
  // Restoring shows 3964 and 3965 again and unchecks 3963.
  page->RestoreSourceButtons();
  EXPECT_TRUE(Shown(3964));
  EXPECT_TRUE(Shown(3965));
  EXPECT_FALSE(page->Bit(3963)->GetCheck());
}
