/*
 * Checks three hidden-preset widgets under a running QApplication. It covers CMsgBox's create-once
 * rule, its self-closing Show and its PressEnter, the CEncryption page's face as it changes with
 * the language, and CLockDataDlg's write and read logs. Screens are saved through shots::Save for
 * inspection.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>

#include "logic/Prompts.h"
#include "model/ProcessState.h"
#include "presets/hidden/Encryption.h"
#include "presets/hidden/LockDataDlg.h"
#include "presets/hidden/MsgBox.h"
#include "res/Language.h"
#include "res/SkinPainter.h"
#include "support/Shots.h"

namespace {

TEST(MsgBoxTest, CreateTwiceMakesOneChild) {
  QWidget parent;
  CMsgBox box;
  box.Create(&parent);
  box.Create(&parent);
  // A second Create on the same parent adds no second child, and the box stays hidden.
  EXPECT_EQ(parent.findChildren<CMsgBox*>().size(), 1);
  EXPECT_TRUE(box.IsCreated());
  EXPECT_FALSE(box.isVisible());
}

TEST(MsgBoxTest, ShowAnswersOkAfterAboutASecondAndTypesNothingElsewhere) {
  QWidget parent;
  CMsgBox box(&parent);
  QLineEdit other;
  other.show();
  other.setFocus();
  QElapsedTimer clock;
  clock.start();
  // Show blocks and answers kOk on its own. The elapsed time must be at least 900 ms and under
  // 5000 ms.
  EXPECT_EQ(box.Show(QStringLiteral("Done")), prompt::kOk);
  const qint64 ms = clock.elapsed();
  EXPECT_GE(ms, 900);
  EXPECT_LT(ms, 5000);
  // Pending events are run first, so that anything Show posted would have reached the focused line
  // edit.
  QCoreApplication::processEvents();
  EXPECT_TRUE(other.text().isEmpty());
}

TEST(MsgBoxTest, PressEnterWithoutABoxDoesNothing) {
  QLineEdit other;
  other.show();
  other.setFocus();
  // With no box open, PressEnter must leave the focused edit empty.
  CMsgBox::PressEnter();
  QCoreApplication::processEvents();
  EXPECT_TRUE(other.text().isEmpty());
}

TEST(EncryptionTest, PaintsTheFaceOfTheLanguage) {
  for (bool chinese : {false, true}) {
    language::Apply(chinese);
    CEncryption page;
    page.resize(1280, 466);
    // The face id depends on the language. The centre pixel of the 1280x466 page, at (640, 233),
    // must match the skin bitmap's pixel.
    EXPECT_EQ(CEncryption::CurrentFace(), chinese ? 1135 : 1136);
    const QImage want = CSkinPainter::Face(SkinRes::Bitmap, chinese ? 1135 : 1136, chinese).toImage();
    const QImage got = page.grab().toImage().convertToFormat(want.format());
    EXPECT_EQ(got.pixel(640, 233), want.pixel(640, 233));
    shots::Save(&page, chinese ? "presets_lock_notice_zh" : "presets_lock_notice_en");
  }
  // English is restored so that later tests see the default texts.
  language::Apply(false);
}

TEST(LockDataDlgTest, AppendsClearsAndStaysHidden) {
  CLockDataDlg dlg;
  EXPECT_FALSE(dlg.isVisible());
  dlg.AppendWriteLog("a", false, false);
  dlg.AppendWriteLog("b", false, false);
  EXPECT_EQ(dlg.WriteLog()->toPlainText(), "ab");
  dlg.AppendReadLog("x", true, true);
  // With both flags set, a read entry gets text after it, starting with " (".
  EXPECT_TRUE(dlg.ReadLog()->toPlainText().startsWith("x ("));
  dlg.OnClear();
  EXPECT_TRUE(dlg.WriteLog()->toPlainText().isEmpty());
  EXPECT_TRUE(dlg.ReadLog()->toPlainText().isEmpty());
  dlg.AppendWriteLog("55 AA 01", false, true);
  dlg.AppendReadLog("55 AA 81", false, true);
  shots::Save(&dlg, "presets_monitor");
}

}  // namespace
