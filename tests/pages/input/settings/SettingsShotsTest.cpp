// Pictures of the Options menu's dialogs for people to look at, in both
// languages: the advanced settings with the switch on and off, the power-up
// source with its list open, and the noise-threshold dialog.
#include <QApplication>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

#include <mutex>

#include "controls/widgets/BitButton.h"
#include "controls/widgets/ComBoxBtn.h"
#include "controls/widgets/DropWnd.h"
#include "model/DeviceImage.h"
#include "pages/input/settings/DefSourceDlg.h"
#include "pages/input/settings/InputNoise.h"
#include "pages/input/settings/InputNoiseDlg.h"
#include "pages/input/settings/core/RecordingSettingsOwner.h"
#include "support/Shots.h"
#include "support/WidgetTestUtil.h"

namespace {

void Store(int gate, int attenuation, int source) {
  std::lock_guard lock(ModelMutex());
  g_SystemBlock5[3] = static_cast<uint8_t>(gate);
  g_SystemBlock8[6] = static_cast<uint8_t>(attenuation);
  g_SystemBlock8[1] = static_cast<uint8_t>(source);
}

const char* Lang(bool zh) { return zh ? "zh" : "en"; }

TEST(SettingsShotsTest, AdvancedWithTheSwitchOnAndOff) {
  RecordingSettingsOwner owner;
  for (bool zh : {false, true}) {
    wt::LanguageScope language(zh);
    for (int gate : {45, 0}) {
      Store(gate, 37, 0);
      CInputNoiseDlg dlg(owner, nullptr);
      dlg.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
      const QImage img = shots::Grab(&dlg);
      // The switch shows its state: a green knob on the right when on.
      const QRect sw = dlg.GateButton()->geometry();
      EXPECT_EQ(wt::HasNear(img, QRect(sw.x() + 26, sw.y() + 2, 18, 18), wt::Rgb(60, 200, 90), 70), gate != 0);
      shots::Save(&dlg, QString("pages/settings/advanced_%1_%2").arg(gate ? "on" : "off").arg(Lang(zh)));
    }
  }
}

TEST(SettingsShotsTest, PowerUpSourceWithItsListOpen) {
  RecordingSettingsOwner owner;
  for (bool zh : {false, true}) {
    wt::LanguageScope language(zh);
    Store(0, 0, 3);
    CDefSourceDlg dlg(owner);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    dlg.SourceButton()->ShowDropList();
    CDropWnd* list = dlg.SourceButton()->DropWnd();
    ASSERT_TRUE(list && list->isVisible());
    // The list is a window of its own: drawn over the dialog where it opened.
    const QPoint at = list->mapToGlobal(QPoint(0, 0)) - dlg.mapToGlobal(QPoint(0, 0));
    QPixmap sheet(dlg.size().expandedTo(QSize(at.x() + list->width(), at.y() + list->height())));
    sheet.fill(QColor(255, 255, 255));
    QPainter p(&sheet);
    p.drawImage(0, 0, shots::Grab(&dlg));
    p.drawImage(at, shots::Grab(list));
    p.end();
    shots::Save(sheet, QString("pages/settings/powerup_list_%1").arg(Lang(zh)));
    // The prompt stays readable: dark text on the dialog colour.
    const QImage img = shots::Grab(&dlg);
    EXPECT_TRUE(wt::HasNear(img, QRect(5, 20, 246, 40), wt::Rgb(73, 72, 72), 30));
    EXPECT_EQ(wt::Pixel(img, 3, 3), wt::Rgb(227, 228, 238));
    QTest::keyClick(list->List(), Qt::Key_Escape);
  }
}

TEST(SettingsShotsTest, NoiseThreshold) {
  RecordingSettingsOwner owner;
  for (bool zh : {false, true}) {
    wt::LanguageScope language(zh);
    Store(60, 0, 0);
    CInputNoise dlg(owner);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    EXPECT_EQ(dlg.size(), QSize(242, 86));
    shots::Save(&dlg, QString("pages/settings/noise_threshold_%1").arg(Lang(zh)));
  }
}

}  // namespace
