/*
 * Drives the factory-reset confirmation and the About dialog through real clicks and key presses,
 * checks their texts and results, and saves screenshots in English and Chinese. Each test switches
 * to Chinese with language::Apply(true) and goes back with Apply(false) before it ends, so later
 * tests start in English. The About test writes the device version, system block and link state
 * globals before it constructs each dialog, because the dialog's lines are built from them.
 */
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <cstring>

#include "logic/Prompts.h"
#include "controls/widgets/TransparentStatic.h"
#include "model/DeviceImage.h"
#include "model/ProcessState.h"
#include "presets/about/InitDlg.h"
#include "presets/about/VersionDlg.h"
#include "res/Language.h"
#include "support/Shots.h"

namespace {

// Each way of ending gets a fresh dialog. Only the OK button may yield prompt::kOk; Cancel, Escape
// and closing the window must all come back as prompt::kCancel.
TEST(InitDlgTest, OnlyOkConfirms) {
  enum class End { Ok, Cancel, Esc, Close };
  for (End how : {End::Ok, End::Cancel, End::Esc, End::Close}) {
    CInitDlg dlg;
    dlg.show();
    EXPECT_EQ(dlg.Heading()->text(), "Warning! ");
    EXPECT_EQ(dlg.Heading()->GetTextColor(), 0x0000FFu);
    EXPECT_EQ(dlg.Question()->text(), "   Confirm factory reset?");
    EXPECT_EQ(dlg.windowTitle(), "Factory Reset");
    // Only the OK pass saves the English shot, so the file is written once while the dialog is
    // still open.
    if (how == End::Ok) shots::Save(&dlg, "presets_factory_reset_en");
    switch (how) {
      case End::Ok: QTest::mouseClick(dlg.OkButton(), Qt::LeftButton); break;
      case End::Cancel: QTest::mouseClick(dlg.CancelButton(), Qt::LeftButton); break;
      case End::Esc: QTest::keyClick(&dlg, Qt::Key_Escape); break;
      case End::Close: dlg.close(); break;
    }
    EXPECT_EQ(dlg.result(), how == End::Ok ? prompt::kOk : prompt::kCancel);
  }
  // The Chinese title is checked on a dialog built after the switch, so the language must be
  // applied before construction.
  language::Apply(true);
  CInitDlg zh;
  zh.show();
  EXPECT_EQ(zh.windowTitle(), QString::fromUtf8("恢复出厂设置"));
  shots::Save(&zh, "presets_factory_reset_zh");
  language::Apply(false);
}

TEST(VersionDlgTest, SerialOnlyWithALink) {
  std::memcpy(g_DeviceVersion, "VODU-DA3.02", 11);
  // The block is zeroed and a serial padded with spaces goes in at offset 8; the serial line later
  // shows AB12 without the padding.
  std::memset(g_SystemBlock18, 0, sizeof g_SystemBlock18);
  std::memcpy(g_SystemBlock18 + 8, "AB12      ", 10);
  {
    CVersionDlg dlg;
    dlg.show();
    EXPECT_EQ(dlg.windowTitle(), "About");
    EXPECT_EQ(dlg.DeviceLine()->text(), "Device version VODU-DA3.02");
    EXPECT_EQ(dlg.SoftwareLine()->text(), "Software version RUDO-VI3.03");
    // Before g_LinkState is set to 2, the serial and notice lines are empty and the hidden button
    // is not shown.
    EXPECT_EQ(dlg.SerialLine()->text(), "");
    EXPECT_EQ(dlg.NoticeLine()->text(), "");
    EXPECT_FALSE(dlg.HiddenButton()->isVisible());
    shots::Save(&dlg, "presets_about_nolink_en");
    language::Apply(true);
    // OnInitDialog runs again after the switch so the same open dialog rebuilds its texts for the
    // Chinese shot.
    dlg.OnInitDialog();
    shots::Save(&dlg, "presets_about_nolink_zh");
    language::Apply(false);
    QTest::mouseClick(dlg.QuitButton(), Qt::LeftButton);
    EXPECT_EQ(dlg.result(), prompt::kOk);
  }
  // With link state 2, a new dialog shows the serial behind the S/N prefix.
  g_LinkState = 2;
  CVersionDlg dlg;
  dlg.show();
  EXPECT_EQ(dlg.SerialLine()->text(), "S/N: AB12");
  shots::Save(&dlg, "presets_about_link_en");
  language::Apply(true);
  dlg.OnInitDialog();
  EXPECT_EQ(dlg.SoftwareLine()->text(), QString::fromUtf8("软件版本 RUDO-VI3.03"));
  shots::Save(&dlg, "presets_about_link_zh");
  language::Apply(false);
}

}  // namespace
