// A click at each control's table position reaches that control. The
// program's real view is built in this process at its real size (the frame
// shown, the output page in front, as after connecting); for every control
// of the main form and the output page (its side panel and overlay column,
// the 12 strips and the master panel) the centre of the rectangle that
// DisplayLayout computes from the tables is handed to
// the window's own hit test (QApplication::widgetAt's, less the screen).
// The widget found there, or the first of its ancestors that carries a
// control id, must be that control, with its top-left pixel where the
// table puts it. This proves what a click of
// the real-display tests lands on (the same window, the view at the frame's
// top-left pixel: DisplaySessionTest checks the window's size on the X
// server); it does not prove what the control then does. The machine-preset
// and firmware dialogs, opened as the view opens them, have their buttons
// where the tuning job clicks them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QWidget>
#include <functional>
#include <string>

#include "../../app/AppTestSupport.h"
#include "app/UpgradeDlg.h"
#include "logic/FormLanguage.h"
#include "logic/FormLayout.h"
#include "controls/widgets/WinDefs.h"
#include "e2e/display/DisplayLayout.h"
#include "presets/grid/ComboGridCtrl.h"
#include "presets/machine/ProgramDlg.h"
#include "support/ModalDriver.h"
#include "support/WidgetTestUtil.h"

namespace {

using e2e::layout::Placed;

class ControlPlacementTest : public apptest::AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    ASSERT_TRUE(Start());
    frame()->show();
    view()->ShowOutputPage(true);
    ASSERT_TRUE(wt::WaitUntil([&] { return frame()->isVisible(); }));
    QApplication::processEvents();
  }

  // The control a click at `p` (window pixels) reaches: the widget there or
  // its first ancestor with a control id; null when none.
  QWidget* ControlAt(e2e::Point p) const {
    // The window's own hit test, as QApplication::widgetAt does once it has
    // found the window: hidden widgets and those transparent for the mouse
    // are passed over. (The offscreen screen is smaller than the window.)
    QWidget* w = frame()->childAt(QPoint(p.x, p.y));
    while (w && GetDlgCtrlID(w) == 0 && w != frame()) w = w->parentWidget();
    return w == frame() ? nullptr : w;
  }

  // Empty when a click at the centre of `c` reaches `c`; what it reached
  // otherwise.
  std::string Miss(const Placed& c) const {
    QWidget* got = ControlAt(c.rect.Center());
    if (!got) {
      QWidget* w = frame()->childAt(QPoint(c.rect.Center().x, c.rect.Center().y));
      return std::string("nothing with an id (") + (w ? w->metaObject()->className() : "the bare window") + ")";
    }
    const QRect r(got->mapTo(frame(), QPoint(0, 0)), got->size());
    const e2e::Rect place{r.x(), r.y(), r.width(), r.height()};
    // Its top-left corner is the table's; some controls then size
    // themselves to their face, which a click at the table's centre still
    // reaches.
    if (GetDlgCtrlID(got) == c.id && place.x == c.rect.x && place.y == c.rect.y) return "";
    return "id " + std::to_string(GetDlgCtrlID(got)) + " (" + got->metaObject()->className() + ") at " +
           std::to_string(place.x) + "," + std::to_string(place.y) + " " + std::to_string(place.width) + "x" +
           std::to_string(place.height) + "; the table says " + std::to_string(c.rect.x) + "," +
           std::to_string(c.rect.y) + " " + std::to_string(c.rect.width) + "x" + std::to_string(c.rect.height);
  }

  void ExpectEachReached(const std::vector<Placed>& controls) {
    int checked = 0;
    for (const Placed& c : controls) {
      if (!c.visible) continue;
      ++checked;
      const std::string miss = Miss(c);
      EXPECT_EQ(miss, "") << c.name << ": a click at its table position reaches " << miss;
    }
    EXPECT_GT(checked, 0);
  }

  // Opens the dialog of a menu command as the view runs it; `look` sees it,
  // and its Quit button then closes it.
  template <class Dialog>
  void LookAtDialog(int command, const std::function<void(Dialog&)>& look) {
    prompts.dialogHook = [this](ModalDialog d) { return view()->RunModalDialog(d); };
    bool seen = false;
    ModalDriver installer({[&](QWidget* modal) {
      auto* dlg = qobject_cast<Dialog*>(modal);
      ASSERT_NE(dlg, nullptr);
      seen = true;
      look(*dlg);
      dlg->QuitButton()->click();
    }});
    view()->OnCommand(command);
    EXPECT_TRUE(seen);
    EXPECT_EQ(installer.Stray(), 0);
  }
};

TEST_F(ControlPlacementTest, EveryControlOfTheMainFormIsWhereItsTableSays) {
  std::vector<Placed> controls;
  for (const Placed& c : e2e::layout::MainFormControls()) {
    // The page container lies under the pages: a click there reaches the
    // page in front, whose own rows the output page's test covers.
    if (c.id == form::kPageContainer) continue;
    // The template shows the link indicator; the language step hides it
    // for good, so a click there reaches the bare form.
    if (c.id == form::kLinkIndicator) {
      EXPECT_EQ(ControlAt(c.rect.Center()), nullptr) << c.name << " is shown";
      continue;
    }
    controls.push_back(c);
  }
  ExpectEachReached(controls);
  EXPECT_EQ(frame()->size(), QSize(1282, 732));
  EXPECT_EQ(view()->mapTo(frame(), QPoint(0, 0)), QPoint(0, 0));
}

TEST_F(ControlPlacementTest, EveryControlOfTheOutputPageIsWhereItsTableSays) {
  ExpectEachReached(e2e::layout::OutputPageControls());
}

std::string Place(const QWidget* w) {
  const QRect r = w->geometry();
  return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
         std::to_string(r.height());
}

std::string Place(const e2e::Rect& r) {
  return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
         std::to_string(r.height);
}

TEST_F(ControlPlacementTest, TheMachinePresetDialogsButtonsAndFocusAreWhereTheJobReachesThem) {
  LookAtDialog<CProgramDlg>(formlang::kCmdSaveMachinePreset, [](CProgramDlg& dlg) {
    EXPECT_EQ(dlg.size(), QSize(e2e::layout::kPresetDialogSize.x, e2e::layout::kPresetDialogSize.y));
    EXPECT_EQ(Place(dlg.ActionButton()), Place(e2e::layout::kPresetDialogAction));
    EXPECT_EQ(Place(dlg.QuitButton()), Place(e2e::layout::kPresetDialogQuit));
    // Keys reach the grid first, on preset 1.
    EXPECT_TRUE(wt::WaitUntil([&] { return dlg.focusWidget() == dlg.Grid(); }));
    EXPECT_EQ(dlg.Grid()->GetFocusCell().row, 1);
  });
}

TEST_F(ControlPlacementTest, TheFirmwareDialogsButtonsAreWhereTheJobReachesThem) {
  LookAtDialog<CUpgradeDlg>(formlang::kCmdFirmwareUpdate, [](CUpgradeDlg& dlg) {
    EXPECT_EQ(dlg.size(), QSize(e2e::layout::kUpgradeDialogSize.x, e2e::layout::kUpgradeDialogSize.y));
    EXPECT_EQ(Place(dlg.PathField()), Place(e2e::layout::kUpgradePath));
    EXPECT_EQ(Place(dlg.BrowseButton()), Place(e2e::layout::kUpgradeBrowse));
    EXPECT_EQ(Place(dlg.UpdateButton()), Place(e2e::layout::kUpgradeUpdate));
    EXPECT_EQ(Place(dlg.QuitButton()), Place(e2e::layout::kUpgradeQuit));
  });
}

}  // namespace
