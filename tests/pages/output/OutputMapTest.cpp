// The speaker map on the output page: the position buttons, the lock and
// link buttons of the page and the side panel, the real reset dialog with
// Escape, and the form with the left/right link active.
#include "pages/output/OutputMap.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "controls/widgets/BitButton.h"
#include "controls/widgets/BtnPng.h"
#include "model/DeviceImage.h"
#include "model/ImageDefaults.h"
#include "model/KTV_Data.h"
#include "model/ProcessState.h"
#include "model/SpeakerTypes.h"
#include "pages/output/DelayDlg.h"
#include "pages/output/OutputDlg.h"
#include "pages/output/ReMap_Dlg.h"
#include "pages/output/core/RecordingOwner.h"
#include "res/Language.h"
#include "support/Shots.h"
#include "support/core/ScriptedPrompts.h"

namespace {

// Stands in for the view. Each SendOutputMap call is recorded as "sendmap o all", so a test can
// prove nothing was sent. ResetChannelLinks puts every output back in its own group.
// ApplyStereoPairs joins paired outputs and reports 1. SetStripTypeButtonsEnabled keeps only the
// last state it was given.
struct ViewSide : IOutputMapOwner {
  std::vector<std::string> calls;
  void SendOutputMap(int o, int all) override { calls.push_back("sendmap " + std::to_string(o) + " " + std::to_string(all)); }
  void SetMixColumnDefaults(int, int) override {}
  void ResetChannelLinks() override {
    for (int i = 0; i < 12; ++i) g_LinkGroup[i] = i;
  }
  int ApplyStereoPairs(int) override {
    // For each used pair, the second output takes the first output's group. This is how the link
    // tests find outputs 0/1 and 10/11 sharing a group.
    for (const MirrorPair& p : g_StereoPairs)
      if (p.used) g_LinkGroup[p.second] = g_LinkGroup[p.first].load();
    return 1;
  }
  void RefreshStrips() override {}
  int LoadOutputMap() override { return 0; }
  int SaveOutputMap() override { return 0; }
  void ResetStrip(int) override {}
  void SetStripSelected(int, bool) override {}
  void SetStripTypeButtonsEnabled(bool on) override { typeButtons = on; }
  void PostViewMessage(unsigned, intptr_t, intptr_t) override {}
  // Starts true, so a lock that disables the strip type buttons shows up as false.
  bool typeButtons = true;
};

struct OutputMapTest : ::testing::Test {
  CKTV_Data tree;
  ScriptedPrompts prompts;
  RecordingOwner owner;
  ViewSide view;
  QWidget host;
  COutputDlg* page = nullptr;
  COutputMap* map = nullptr;
  // The tree is bound as the document's before the page attaches it. The map's owner is swapped
  // for ViewSide only after the page has built the map, so map calls go to the recorder and not
  // the page's owner.
  void SetUp() override {
    language::Apply(false);
    ResetDeviceImage();
    InitParameterImage();
    tree.BindAsDocumentTree();
    host.resize(1280, 665);
    page = new COutputDlg(prompts, &host);
    page->SetOwner(&owner);
    page->AttachData(&tree);
    map = page->Map();
    map->SetOwner(&view);
    page->ShowChannel();
    host.show();
  }
  // Every test must leave the RecordingOwner locks released.
  void TearDown() override { EXPECT_TRUE(RecordingOwner::LocksFree()); }
  CBitButton* SideLock() { return page->SidePanel()->Button(CDelayDlg::kMapLock); }
  CBitButton* SideLink() { return page->SidePanel()->Button(CDelayDlg::kStereoLink); }
};

// With output 0 current, button 6 is the checked one. Button 12 carries tag 1, so clicking it
// makes output 1 current and moves the check. Clicking it again keeps output 1. Button 23 is
// checked but not current, and a click still selects output 11.
TEST_F(OutputMapTest, DefaultMapButtonsSelectTheirOutputs) {
  g_CurOutput = 0;
  // The scripted answer replaces the reset dialog, so "Default" is applied with no modal window.
  map->SetResetQuestion([] { return CReMap_Dlg::kDefault; });
  map->ResetOutputMap();
  CBtnPng* fl = map->MapButton(6);
  CBtnPng* fr = map->MapButton(12);
  ASSERT_TRUE(fl->isVisible());
  EXPECT_TRUE(fl->GetCheck());
  EXPECT_FALSE(fr->GetCheck());
  EXPECT_EQ(fr->GetTag(), 1);
  EXPECT_EQ(fr->size(), QSize(19, 17));
  fr->click();
  EXPECT_EQ(g_CurOutput, 1);
  EXPECT_TRUE(fr->GetCheck());
  EXPECT_FALSE(fl->GetCheck()) << "the check moves";
  fr->click();  // the checked button of the current output
  EXPECT_EQ(g_CurOutput, 1);
  // The check is set first, so the click lands on a button that is already checked but whose
  // output is not current.
  map->MapButton(23)->SetCheck(true);
  map->MapButton(23)->click();
  EXPECT_EQ(g_CurOutput, 11) << "R-Subwoofer checked but not current still selects";
  page->RefreshPage();
  EXPECT_FALSE(fl->isVisible());
}

// No reset question is scripted, so the real CReMap_Dlg runs modally. The zero-delay timer fires
// inside its event loop and sends Escape to it. The test then expects an unchanged table, no
// sendmap calls and the lock still on.
TEST_F(OutputMapTest, RealResetDialogEscapeChangesNothing) {
  g_MapLocked = 1;
  // The first 43 bytes of the table are copied so they can be compared after the dialog closes.
  std::vector<uint8_t> before(SpeakerTypeTable, SpeakerTypeTable + 43);
  QTimer::singleShot(0, [] {
    if (QWidget* w = QApplication::activeModalWidget()) QTest::keyClick(w, Qt::Key_Escape);
  });
  map->ResetOutputMap();
  EXPECT_EQ(std::vector<uint8_t>(SpeakerTypeTable, SpeakerTypeTable + 43), before);
  EXPECT_TRUE(view.calls.empty());
  EXPECT_EQ(g_MapLocked, 1);
}

TEST_F(OutputMapTest, SideLockShowsTheLock) {
  // The scripted Yes answers the lock confirmation.
  prompts.boxAnswers = {prompt::kYes};
  page->SidePanel()->OnMapLock();  // the template hides the button
  EXPECT_EQ(g_MapLocked, 1);
  EXPECT_TRUE(SideLock()->GetCheck());
  EXPECT_TRUE(page->Bit(4700)->GetCheck());
  EXPECT_FALSE(view.typeButtons);
  const uint8_t empty[12] = {};
  // An empty map is loaded and both lock buttons are cleared. The second OnMapLock then starts
  // unlocked and is expected to refuse with the empty-map message.
  LoadSpeakerMap(empty, false);
  g_MapLocked = 0;
  SideLock()->SetCheck(false);
  page->Bit(4700)->SetCheck(false);
  page->SidePanel()->OnMapLock();  // the template hides the button
  EXPECT_EQ(prompts.boxes.back().text, "All output map is empty, the output map could not be locked.");
  EXPECT_FALSE(SideLock()->GetCheck());
  EXPECT_EQ(g_MapLocked, 0);
}

TEST_F(OutputMapTest, StereoLinkAndItsEndOnBothPanels) {
  map->SetResetQuestion([] { return CReMap_Dlg::kDefault; });
  map->ResetOutputMap();  // the default map's buttons show
  // The direction question answers 0, so the link goes ahead without asking.
  map->SetDirectionQuestion([] { return 0; });
  ASSERT_TRUE(map->ToggleStereoLink());
  EXPECT_TRUE(page->Bit(4701)->GetCheck());
  EXPECT_TRUE(SideLink()->GetCheck());
  EXPECT_TRUE(SideLock()->GetCheck());
  EXPECT_EQ(g_LinkGroup[1], g_LinkGroup[0]);
  EXPECT_EQ(g_LinkGroup[11], g_LinkGroup[10]);
  // The linked form is saved in English and in Chinese, re-applying the page's language each time.
  for (bool zh : {false, true}) {
    language::Apply(zh);
    page->ApplyLanguage();
    shots::Save(&host, QString("output_map_link_active_") + (zh ? "zh" : "en"));
  }
  language::Apply(false);
  // The second toggle ends the link. Both link buttons and both lock buttons clear, the type
  // buttons come back, and output 1 returns to its own group.
  ASSERT_TRUE(map->ToggleStereoLink());
  EXPECT_FALSE(page->Bit(4701)->GetCheck());
  EXPECT_FALSE(SideLink()->GetCheck());
  EXPECT_FALSE(SideLock()->GetCheck());
  EXPECT_FALSE(page->Bit(4700)->GetCheck());
  EXPECT_TRUE(view.typeButtons);
  EXPECT_EQ(g_LinkGroup[1], 1);
}

TEST_F(OutputMapTest, StereoLinkRefusedInChinese) {
  language::Apply(true);
  // Only the first two outputs get types, 19 and 24, and the rest stay 0. The test expects the
  // link to be refused with the Chinese message and code -2.
  uint8_t types[12] = {19, 24};
  LoadSpeakerMap(types, false);
  EXPECT_FALSE(map->ToggleStereoLink());
  EXPECT_EQ(prompts.boxes.back().text, "没有左右通道可以联调!");
  EXPECT_EQ(prompts.boxes.back().code, -2);
  language::Apply(false);
}

}  // namespace
