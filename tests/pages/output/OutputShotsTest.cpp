// Pictures of the output pages for people to look at: the form with the
// output page in front and the strip row, in both languages, and sheets of
// each strip state, the master panel, the side panel and the overlay column.
#include <QApplication>
#include <gtest/gtest.h>

#include "controls/fields/FStatic.h"
#include "controls/widgets/BitButton.h"
#include "model/Filter.h"
#include "model/KTV_Data.h"
#include "model/KTV_OutData.h"
#include "model/SpeakerTypes.h"
#include "pages/output/Changnal_Line.h"
#include "pages/output/DelayDlg.h"
#include "pages/output/GainDlg.h"
#include "pages/output/OutRoute_Dlg.h"
#include "pages/output/OutputDlg.h"
#include "pages/output/core/RecordingOwner.h"
#include "res/Language.h"
#include "support/ShotSheet.h"
#include "support/Shots.h"
#include "support/core/ScriptedPrompts.h"

namespace {

// The main form's parts as the view places them: the page container at
// (0, 65), 1278 x 446; the master panel at (6, 516); strip i at
// (111 + 97 i, 516).
struct Form {
  // Members are built in declaration order, so window exists before container and master use it as
  // their parent.
  QWidget window;
  QWidget* container = new QWidget(&window);
  COutputDlg* page;
  CGainDlg* master = new CGainDlg(&window);
  COutRoute_Dlg* strips[12];
  // Strip i is placed at 111 + 97 i, so strip 0 sits at x 111 and strip 11 at x 1178. Each strip
  // copies its output's gain, delay, on state and polarity. Only the strip of g_CurOutput is
  // selected.
  Form(IPrompts& prompts, CKTV_Data& tree) {
    window.resize(1282, 732);
    window.setStyleSheet("background: rgb(30,30,34)");
    container->setGeometry(0, 65, 1278, 446);
    page = new COutputDlg(prompts, container);
    page->AttachData(&tree);
    master->move(6, 516);
    for (int i = 0; i < 12; ++i) {
      strips[i] = new COutRoute_Dlg(i, &window);
      strips[i]->move(111 + 97 * i, 516);
      CKTV_OutData* out = tree.GetOutData(i);
      strips[i]->SetOutData(out);
      strips[i]->SetGain(out->GetGain());
      strips[i]->SetDelay(out->GetDelay());
      strips[i]->SetOutputOn(out->GetOn());
      strips[i]->SetPhase(out->GetPolarity());
      strips[i]->SetSelected(i == g_CurOutput);
    }
  }
  // The global language is applied first, then each part re-reads it. Strips take back bitmap 1151
  // in Chinese and 1152 in English, and phase set 1 or 0. ShowChannel runs last so the page
  // redraws with the new texts.
  void Language(bool zh) {
    language::Apply(zh);
    page->ApplyLanguage();
    master->ApplyLanguage();
    for (COutRoute_Dlg* s : strips) {
      s->SetBackBitmap(zh ? 1151 : 1152);
      s->SetPhaseBitmapSet(zh ? 1 : 0);
      s->UpdateSpeakerTypeLabel();
    }
    page->ShowChannel();
  }
};

struct OutputShotsTest : ::testing::Test {
  CKTV_Data tree;
  ScriptedPrompts prompts;
  void SetUp() override {
    tree.BindAsDocumentTree();
    // A few bands off 0 dB, a crossover, two overlays, a muted and an
    // inverted output, and a map.
    CKTV_OutData* out = tree.GetOutData(0);
    // Filters 3, 9, 15, 21 and 27 (3 + 6 k) get these gains, with bandwidths 60, 70, 80, 90 and
    // 100.
    const int gains[] = {240, 170, 260, 215, 150};
    for (int k = 0; k < 5; ++k) {
      out->GetFilter(3 + 6 * k)->SetGainFromSlider(gains[k]);
      out->GetFilter(3 + 6 * k)->SetBandwidthFromSlider(60 + 10 * k);
    }
    // Output 0 also gets a high-pass at 80 and a low-pass at 12000, both slope 3, so the picture
    // shows a crossover.
    out->GetHPF()->SetSlope(3, 0);
    out->GetHPF()->SetFreq(80, 0);
    out->GetLPF()->SetSlope(3, 0);
    out->GetLPF()->SetFreq(12000, 0);
    tree.GetOutData(2)->GetFilter(10)->SetGainFromSlider(290);
    tree.GetOutData(5)->GetFilter(20)->SetGainFromSlider(120);
    // Outputs 2 and 5 are the ones with edited filters, so their overlay curves have something to
    // show.
    g_CurveOverlay[2] = 1;
    g_CurveOverlay[5] = 1;
    tree.GetOutData(4)->SetOn(0);
    tree.GetOutData(7)->SetPolarity(1);
    // After the reset, the twelve types go into table entries 31 to 42 and are then applied.
    const int map[12] = {1, 7, 2, 8, 3, 9, 13, 16, 22, 23, 19, 24};
    ResetSpeakerTypes();
    for (int i = 0; i < 12; ++i) SpeakerTypeTable[31 + i] = static_cast<uint8_t>(map[i]);
    ApplyAllSpeakerTypes();
  }
};

}  // namespace

TEST_F(OutputShotsTest, FormWithTheOutputPageInBothLanguages) {
  Form form(prompts, tree);
  // The overlay toggles are checked to match the overlays set in SetUp.
  form.page->OverlayColumn()->Toggle(2)->SetCheck(true);
  form.page->OverlayColumn()->Toggle(5)->SetCheck(true);
  for (bool zh : {false, true}) {
    form.Language(zh);
    // The graph is redrawn after the language change and before the picture is taken.
    form.page->Graph()->Redraw(-1);
    const QString path = shots::Save(&form.window, zh ? "pages/output_form_zh" : "pages/output_form_en");
    EXPECT_FALSE(path.isEmpty());
  }
  // English is restored so later tests do not start in Chinese.
  language::Apply(false);
}

TEST_F(OutputShotsTest, StripStatesMasterSideAndOverlay) {
  for (bool zh : {false, true}) {
    language::Apply(zh);
    ShotSheet sheet(zh ? "pages/output_parts_zh" : "pages/output_parts_en", 6, 2);
    QWidget host;
    COutRoute_Dlg plain(0, &host), selected(1, &host), muted(2, &host), inverted(3, &host);
    for (COutRoute_Dlg* s : {&plain, &selected, &muted, &inverted}) {
      s->SetBackBitmap(zh ? 1151 : 1152);
      s->SetPhaseBitmapSet(zh ? 1 : 0);
      s->UpdateSpeakerTypeLabel();
      // All four strips get the same gain and delay, so the sheet shows them differing only in
      // state.
      s->SetGain(540);
      s->SetDelay(96);
    }
    selected.SetSelected(true);
    muted.SetOutputOn(0);
    inverted.SetPhase(1);
    sheet.Add("strip", &plain);
    sheet.Add("selected", &selected);
    sheet.Add("muted", &muted);
    sheet.Add("inverted", &inverted);
    CGainDlg off(&host), zero(&host), locked(&host);
    off.SetVolume(0);
    zero.SetVolume(60);
    locked.SetVolume(60);
    sheet.Add("master OFF", &off);
    sheet.Add("master 0 dB", &zero);
    // The lock flag is raised only around the locked panel's Add and cleared before the parts that
    // follow.
    g_OutputLocked = 1;
    sheet.Add("master locked", &locked);
    g_OutputLocked = 0;
    CDelayDlg ms(&host), cm(&host);
    // Each unit panel has exactly one unit set: ms in the first, cm in the second.
    ms.SetUnitStates(1, 0, 0);
    cm.SetUnitStates(0, 1, 0);
    sheet.Add("unit ms", &ms);
    sheet.Add("unit cm", &cm);
    CChangnal_Line column(&host);
    column.Toggle(2)->SetCheck(true);
    column.Toggle(5)->SetCheck(true);
    sheet.Add("overlays", &column);
    EXPECT_FALSE(sheet.Save().isEmpty());
  }
  language::Apply(false);
}
