// The data-transmission window driven tick by tick through its timer: the
// normal form's end, the factory-reset form's creep and its success text,
// keys and the close box that leave it open, and the owners it disables.
#include "app/DisplayDlg.h"

#include <gtest/gtest.h>
#include <QTest>
#include <QWidget>

#include "controls/widgets/FontStatic.h"
#include "controls/widgets/GradientProgressCtrl.h"
#include "link/FirmwareDialogTextIds.h"
#include "link/WindowMessages.h"
#include "model/ProcessState.h"
#include "res/Language.h"
#include "support/ShotSheet.h"

namespace {

class DisplayDlgTest : public ::testing::Test {
 protected:
  // Calls OnTimer directly with the dialog's own timer id, so no test waits for a real timer.
  void Tick() { dlg.OnTimer(dlg.TimerId()); }
  QString LabelText() const { return dlg.Label()->text(); }

  QWidget view;
  CDisplayDlg dlg{&view};
};

TEST_F(DisplayDlgTest, TransferDoneWithinOneTickShowsOneTickAndTheEnd) {
  g_TransferBusy = 1;
  // Mode 0 is the normal form. While it is shown, the owner is disabled and a timer runs.
  dlg.Show(0);
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_FALSE(view.isEnabled());
  EXPECT_NE(dlg.TimerId(), 0);
  // Busy ends before any tick, yet the dialog stays up until a tick sees it. That tick hides the
  // dialog, sets the end text, enables the owner again and zeroes the timer id.
  g_TransferBusy = 0;  // done before the first tick
  EXPECT_TRUE(dlg.isVisible()) << "shown for one tick at least";
  Tick();
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_EQ(LabelText(), language::Text(textid::kDisplayEnd));
  EXPECT_TRUE(view.isEnabled());
  EXPECT_EQ(dlg.TimerId(), 0);
}

TEST_F(DisplayDlgTest, LabelBlinksWhileBusy) {
  g_TransferBusy = 1;
  dlg.Show(0);
  std::vector<int> states;
  for (int i = 0; i < 4; ++i) {
    Tick();
    states.push_back(dlg.BlinkState());
  }
  // The blink state alternates on each tick, starting from 0.
  EXPECT_EQ(states, (std::vector<int>{0, 1, 0, 1}));
  EXPECT_TRUE(dlg.isVisible());
}

TEST_F(DisplayDlgTest, FactoryFormCreepsJumpsAndClosesTwelveTicksLater) {
  // Only answer 1 ends with the done text, and both answers close after the same number of ticks.
  for (intptr_t answer : {1, 0}) {
    SCOPED_TRACE(answer);
    g_TransferBusy = 1;
    dlg.StartProgress();
    dlg.Show(1);
    EXPECT_EQ(dlg.windowTitle(), language::Text(textid::kFactoryResetCaption));
    for (int i = 0; i < 150; ++i) Tick();
    // After 150 busy ticks the bar has crept to 108. The tick after the result and the end of busy
    // jumps it to 110, and twelve more ticks close the dialog.
    EXPECT_EQ(dlg.Bar()->GetPos(), 108);
    dlg.OnFactoryResetResult(answer);
    g_TransferBusy = 0;
    Tick();
    EXPECT_EQ(dlg.Bar()->GetPos(), 110);
    int ticks = 0;
    while (dlg.isVisible() && ticks < 50) {
      Tick();
      ++ticks;
    }
    EXPECT_EQ(ticks, 12);
    EXPECT_EQ(LabelText() == language::Text(textid::kFactoryResetDone), answer == 1);
  }
}

TEST_F(DisplayDlgTest, KeysAndTheCloseBoxLeaveItOpen) {
  g_TransferBusy = 1;
  dlg.Show(0);
  // Escape, Return, Enter and the close box are all ignored while the transfer runs.
  QTest::keyClick(&dlg, Qt::Key_Escape);
  QTest::keyClick(&dlg, Qt::Key_Return);
  QTest::keyClick(&dlg, Qt::Key_Enter);
  dlg.close();
  EXPECT_TRUE(dlg.isVisible());
}

TEST_F(DisplayDlgTest, OwnersEnabledAgainAfterTwoShows) {
  QWidget presets;
  // After two Shows in a row, a single finishing tick enables both the view and the presets owner
  // again.
  dlg.SetModeOneOwners(nullptr, &presets);
  g_TransferBusy = 1;
  dlg.Show(0);
  dlg.Show(1);
  EXPECT_FALSE(view.isEnabled());
  EXPECT_FALSE(presets.isEnabled());
  g_TransferBusy = 0;
  Tick();
  EXPECT_TRUE(view.isEnabled());
  EXPECT_TRUE(presets.isEnabled());
}

TEST_F(DisplayDlgTest, AnOwnerGoneMeanwhileIsSkipped) {
  // The owner is deleted while the dialog is shown, and Hide must still close the dialog.
  auto* presets = new QWidget;
  dlg.SetModeOneOwners(nullptr, presets);
  g_TransferBusy = 1;
  dlg.Show(1);
  delete presets;
  dlg.Hide();
  EXPECT_FALSE(dlg.isVisible());
}

TEST_F(DisplayDlgTest, Shots) {
  ShotSheet sheet("DisplayDlg", 2, 1);
  for (int chinese : {0, 1}) {
    g_Chinese = chinese;
    const QString lang = chinese ? "zh" : "en";
    g_TransferBusy = 1;
    // A range of 16 at position 7 gives the transfer picture a partly filled bar.
    dlg.SetTransferRange(16);
    dlg.Show(0);
    dlg.SetTransferPosition(7);
    sheet.Add("transfer " + lang, &dlg);
    dlg.Hide();
    dlg.StartProgress();
    dlg.Show(1);
    for (int i = 0; i < 60; ++i) Tick();
    sheet.Add("factory reset " + lang, &dlg);
    dlg.Hide();
  }
  // English is restored so that later tests do not inherit Chinese.
  g_Chinese = 0;
  EXPECT_EQ(sheet.Count(), 4u);
  sheet.Save();
}

}  // namespace
