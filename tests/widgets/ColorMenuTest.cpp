/*
 * Tests CColorMenu, a popup menu whose MF_OWNERDRAW items are held as widgets in QWidgetActions.
 * The fixture builds a plain item, a separator and two owner-drawn items. Track drives the menu
 * from timers, because TrackPopupMenu does not return until the menu closes. The tests check
 * choosing by keys and by mouse, the size of owner-drawn items, the highlight colours, and a
 * screenshot sheet in both languages.
 */
#include "controls/widgets/ColorMenu.h"

#include <QTest>
#include <QTimer>
#include <QWidgetAction>
#include <functional>
#include <gtest/gtest.h>

#include "support/ShotSheet.h"
#include "support/Shots.h"
#include "support/WidgetTestUtil.h"

namespace {

struct ColorMenuTest : ::testing::Test {
  CColorMenu menu;
  void SetUp() override {
    menu.AppendMenu(MF_STRING, 11, "Group 1");
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_OWNERDRAW, 12, "Group 2");
    menu.AppendMenu(MF_OWNERDRAW, 13, "Group 3");
  }
  // Runs the menu, doing `drive` once it is open; the chosen id.
  int Track(std::function<void()> drive) {
    // A zero-delay timer runs inside TrackPopupMenu's event loop; it waits up to 10 s for the menu
    // to show before driving it.
    QTimer::singleShot(0, &menu, [this, drive] {
      // If the menu never shows, drive is skipped and the 20 s timer closes the menu, so
      // TrackPopupMenu still returns.
      if (!QTest::qWaitFor([this] { return menu.isVisible(); }, 10000)) return;
      drive();
    });
    // Never left open by a failed step.
    QTimer::singleShot(20000, &menu, [this] { menu.close(); });
    return menu.TrackPopupMenu(QPoint(100, 100));
  }
  // Assumes id names an owner-drawn item, whose action is a QWidgetAction; its default widget is
  // the drawn face.
  QWidget* Face(int id) { return static_cast<QWidgetAction*>(menu.FindItem(id))->defaultWidget(); }
};

// From no active item, Down lands on 11, then 12 (skipping the separator), then 13. So three
// presses reach 13 and two reach 12. Return and Enter both choose, and Escape returns 0.
TEST_F(ColorMenuTest, KeysReachAndTriggerOwnerDrawnItems) {
  EXPECT_EQ(Track([this] {
              for (int i = 0; i < 3; ++i) QTest::keyClick(&menu, Qt::Key_Down);
              QTest::keyClick(&menu, Qt::Key_Return);
            }),
            13);
  EXPECT_EQ(Track([this] {
              QTest::keyClick(&menu, Qt::Key_Down);
              QTest::keyClick(&menu, Qt::Key_Down);
              QTest::keyClick(&menu, Qt::Key_Enter);
            }),
            12);
  EXPECT_EQ(Track([this] { QTest::keyClick(&menu, Qt::Key_Escape); }), 0) << "dismissed";
  // A click on the owner-drawn widget must still choose the item rather than stop at the widget.
  EXPECT_EQ(Track([this] {
              const QPoint p = menu.actionGeometry(menu.FindItem(12)).center();
              QTest::mouseMove(&menu, p);
              QTest::mouseClick(&menu, Qt::LeftButton, {}, p);
            }),
            12)
      << "a click on the face is the menu's";
}

// Both owner-drawn items get the fixed width kOwnerDrawWidth whatever their text length, and the
// height of an ordinary text item.
TEST_F(ColorMenuTest, OwnerDrawnItemsAre150WideAndAsHighAsAnOrdinaryItem) {
  CColorMenu only;
  only.AppendMenu(MF_OWNERDRAW, 1, "A");
  only.AppendMenu(MF_OWNERDRAW, 2, "A much longer text than fits in 150 pixels of menu");
  only.adjustSize();
  for (int id : {1, 2}) {
    const QRect g = only.actionGeometry(only.FindItem(id));
    EXPECT_EQ(g.width(), CColorMenu::kOwnerDrawWidth) << id;
    EXPECT_EQ(g.height(), only.OrdinaryItemHeight()) << id;
  }
  // The item text becomes the face widget's accessible name and also stays on the action.
  EXPECT_EQ(Face(12)->accessibleName(), "Group 2");
  EXPECT_EQ(menu.FindItem(12)->text(), "Group 2");
}

// Lights item 13, then samples its centre for the blue-grey fill and its left and top edges for
// the dark blue frame; the unlit item 12 must show only the menu colour.
TEST_F(ColorMenuTest, TheHighlightedItemIsBlueGreyInADarkBlueFrame) {
  menu.popup(QPoint(50, 50));
  ASSERT_TRUE(QTest::qWaitFor([this] { return menu.isVisible(); }));
  menu.setActiveAction(menu.FindItem(13));
  const QImage img = shots::Grab(&menu);
  const QRect sel = menu.actionGeometry(menu.FindItem(13));
  const QRect other = menu.actionGeometry(menu.FindItem(12));
  EXPECT_EQ(wt::Pixel(img, sel.center().x(), sel.center().y()), wt::Rgb(182, 189, 210));
  EXPECT_EQ(wt::Pixel(img, sel.left(), sel.center().y()), wt::Rgb(10, 36, 106));
  EXPECT_EQ(wt::Pixel(img, sel.center().x(), sel.top()), wt::Rgb(10, 36, 106));
  // The menu colour: what the menu shows beside its ordinary item's text.
  const QRect plain = menu.actionGeometry(menu.FindItem(11));
  const QRgb menuColour = wt::Pixel(img, plain.right() - 2, plain.center().y());
  EXPECT_EQ(wt::Pixel(img, other.center().x(), other.center().y()), menuColour);
  // No frame and no text on an unlit face (its outer columns are the menu's frame).
  EXPECT_EQ(wt::CountOther(img, other.adjusted(1, 0, -1, 0), menuColour), 0);
  menu.close();
}

// One 2 by 2 sheet with the menu open in English and in Chinese, item 3 lit in each.
TEST(ColorMenuShots, OpenMenuInBothLanguages) {
  ShotSheet sheet("widgets/colormenu", 2, 2);
  for (bool zh : {false, true}) {
    wt::LanguageScope lang(zh);
    CColorMenu menu;
    menu.AppendMenu(MF_STRING, 1, zh ? QString::fromUtf8("联调组 1") : QStringLiteral("Link group 1"));
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_OWNERDRAW, 2, "2");
    menu.AppendMenu(MF_OWNERDRAW, 3, "3");
    menu.AppendMenu(MF_OWNERDRAW, 4, "4");
    menu.popup(QPoint(20, 20));
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu.isVisible(); }));
    menu.setActiveAction(menu.FindItem(3));
    sheet.Add(zh ? "zh open, item 3 lit" : "en open, item 3 lit", &menu);
    menu.close();
  }
  sheet.Save();
}

}  // namespace
