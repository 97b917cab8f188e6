// The machine-preset dialog as the program runs it: built by the view and
// run modally by the view's runner, with the events of a real modal loop
// behind it (a scroll bar's show or hide is one of them). An installer sees
// all six presets at once, with no scroll bar, in every mode and language.
#include <QScrollBar>
#include <QTest>

#include "AppTestSupport.h"
#include "presets/grid/ComboGridCtrl.h"
#include "presets/machine/ProgramDlg.h"
#include "support/ModalDriver.h"
#include "support/Shots.h"

namespace {

using apptest::AppFixture;

class ViewPresetGridLayoutTest : public AppFixture {};

TEST_F(ViewPresetGridLayoutTest, TheViewsPresetDialogShowsAllSixPresetsWithoutScrollBars) {
  ownPrompts = true;
  ASSERT_TRUE(Start());
  const ModalDialog modes[] = {ModalDialog::PresetLoad, ModalDialog::PresetSaveAs, ModalDialog::PresetDelete};
  for (int chinese = 0; chinese < 2; ++chinese) {
    if ((g_Chinese != 0) != (chinese != 0)) view()->SwitchLanguage(1);
    for (ModalDialog mode : modes) {
      const std::string where = std::string(chinese ? "zh" : "en") + " mode " + std::to_string(static_cast<int>(mode));
      bool seen = false;
      ModalDriver installer({[&](QWidget* modal) {
        auto* dlg = qobject_cast<CProgramDlg*>(modal);
        ASSERT_NE(dlg, nullptr);
        // Whatever the modal loop still holds (the bars' show or hide is
        // queued) runs before the installer looks.
        QApplication::sendPostedEvents();
        QApplication::processEvents();
        CComboGridCtrl& g = *dlg->Grid();
        seen = true;
        EXPECT_FALSE(g.verticalScrollBar()->isVisible()) << where;
        EXPECT_FALSE(g.horizontalScrollBar()->isVisible()) << where;
        EXPECT_EQ(g.verticalScrollBar()->maximum(), 0) << where;
        EXPECT_EQ(g.horizontalScrollBar()->maximum(), 0) << where;
        EXPECT_EQ(g.viewport()->size(), g.contentsRect().size()) << where;
        EXPECT_EQ(g.GetColumnWidth(1), 262) << where;
        EXPECT_EQ(g.GetColumnWidth(0) + g.GetColumnWidth(1), g.viewport()->width()) << where;
        for (int row = 0; row <= 6; ++row) {
          GridRect rc;
          ASSERT_TRUE(g.GetCellRect(row, 1, rc)) << where << " row " << row;
          EXPECT_LT(rc.bottom, g.viewport()->height()) << where << " row " << row << " is cut";
        }
        shots::Save(dlg, QString("app/view_preset_grid_%1_%2").arg(static_cast<int>(mode)).arg(chinese ? "zh" : "en"));
        QTest::mouseClick(dlg->QuitButton(), Qt::LeftButton);
      }});
      view()->RunModalDialog(mode);
      EXPECT_TRUE(seen) << where;
      EXPECT_EQ(installer.Stray(), 0) << where;
    }
  }
}

}  // namespace
