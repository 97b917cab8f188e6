/*
 * Tests drive a CGainDlg inside a host widget, logging its posts through a RecordingOwner. They
 * check the volume text in both languages, typed volume with Enter, and the mute button against
 * g_SystemBlock5[6]. They also check the background picked by language and lock, and the hidden
 * unit selector and page button.
 */
#include "pages/output/GainDlg.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include "controls/fields/NumEdit.h"
#include "controls/widgets/BitButton.h"
#include "controls/widgets/BitmapSlider.h"
#include "link/WindowMessages.h"
#include "model/DeviceImage.h"
#include "pages/output/core/RecordingOwner.h"
#include "res/Language.h"
#include "support/WidgetTestUtil.h"

namespace {

struct GainDlgTest : ::testing::Test {
  RecordingOwner view;
  QWidget host;
  // As a child of host, the panel is deleted when the fixture destroys host.
  CGainDlg* panel = new CGainDlg(&host);
  void SetUp() override { host.resize(200, 260); }
};

}  // namespace

TEST_F(GainDlgTest, VolumeTextsInBothLanguages) {
  struct Case { int v; const char* en; const char* zh; };
  // The shown dB is the value minus 60: 60 shows 0dB, 66 shows 6dB, and 0 shows the language's off
  // text.
  for (Case c : {Case{0, "OFF", "关闭"}, {60, "0dB", "0dB"}, {66, "6dB", "6dB"}}) {
    language::Apply(false);
    panel->SetVolume(c.v);
    EXPECT_EQ(panel->VolumeEdit()->text(), QString::fromUtf8(c.en)) << c.v;
    EXPECT_EQ(panel->GetVolume(), c.v);
    language::Apply(true);
    // After switching language the field redraws its off text only when told.
    panel->VolumeEdit()->RefreshOffText();
    EXPECT_EQ(panel->VolumeEdit()->text(), QString::fromUtf8(c.zh)) << c.v;
  }
  // Restores English so later tests start from it.
  language::Apply(false);
}

TEST_F(GainDlgTest, TypedVolumeAndEnterPostsTheCommittedPosition) {
  panel->SetOwner(&view);
  host.show();
  QApplication::setActiveWindow(&host);
  // Typed keys reach the field only once the host window is active.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
  panel->VolumeEdit()->setFocus();
  panel->VolumeEdit()->selectAll();
  QTest::keyClicks(panel->VolumeEdit(), "-20");
  QTest::keyClick(panel->VolumeEdit(), Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), panel);
  // Typing -20 dB commits position 40 (-20 + 60), posted with 737, and Enter moves focus to the
  // panel.
  EXPECT_EQ(view.calls, std::vector<std::string>{"post " + std::to_string(UM_MASTER_VOLUME) + " 737 40"});
  EXPECT_EQ(panel->GetVolume(), 40);
}

TEST_F(GainDlgTest, MuteClickOnCheckedTurnsTheMasterOn) {
  // Without an owner the click changes nothing.
  panel->MasterButton()->click();  // no owner: nothing
  EXPECT_FALSE(panel->MasterButton()->GetCheck());
  panel->SetOwner(&view);
  panel->MasterButton()->SetCheck(true);
  g_SystemBlock5[6] = 0;
  // Clicking a checked mute sets byte 6 of block5 to 1 and unchecks the button, logging "busy"
  // then "block5 1"; a second click reverses both.
  panel->MasterButton()->click();
  EXPECT_EQ(g_SystemBlock5[6], 1);
  EXPECT_FALSE(panel->MasterButton()->GetCheck());
  EXPECT_EQ(view.calls, (std::vector<std::string>{"busy", "block5 1"}));
  panel->MasterButton()->click();
  EXPECT_EQ(g_SystemBlock5[6], 0);
  EXPECT_TRUE(panel->MasterButton()->GetCheck());
}

TEST_F(GainDlgTest, LockedBackgrounds) {
  struct Case { int zh, locked; unsigned face; };
  // Each of the four language and lock combinations has its own face.
  for (Case c : {Case{1, 0, 739}, {0, 0, 1153}, {1, 1, 1211}, {0, 1, 1212}}) {
    g_Chinese = c.zh;
    g_OutputLocked = c.locked;
    EXPECT_EQ(panel->ShownBackground(), c.face);
  }
}

TEST_F(GainDlgTest, HiddenSelectorAndPageButtonPost) {
  panel->SetOwner(&view);
  panel->OnUnitChosen(1);
  // Choosing unit 1 posts 2 while 7 posts nothing, and the page button alternates 1 then 0.
  panel->OnUnitChosen(7);
  panel->OnPageButton();
  panel->OnPageButton();
  EXPECT_EQ(view.calls, (std::vector<std::string>{"post " + std::to_string(UM_DELAY_UNIT) + " 737 2",
                                                  "post " + std::to_string(UM_SHOW_WORKING_PAGE) + " 737 1",
                                                  "post " + std::to_string(UM_SHOW_WORKING_PAGE) + " 737 0"}));
  // OnSliderMoving returns 1 for these arguments.
  EXPECT_EQ(panel->OnSliderMoving(1234, 3), 1);
}
