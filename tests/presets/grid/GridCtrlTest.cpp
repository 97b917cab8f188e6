/*
 * Exercises CGridCtrl offscreen in several ways: painting into a marker-filled image and probing
 * single pixels, the preset dialog's grid with its keys, clicks, wheel and popup menu, creation,
 * scroll-bar steps, and screenshots. TestGrid overrides ExecMenu so a right press returns a
 * scripted command without a real menu loop, records each menu it was handed, and runs the
 * whileOpen hook at the moment the menu would be open. SpyOwner stands in for the owning dialog.
 * It lets tests check, through wt::WaitUntil, that clicks, commands and wheel scrolling reach the
 * owner only after the triggering event has returned.
 */
#include "presets/grid/GridCtrl.h"

#include <QApplication>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include "controls/widgets/WinDefs.h"
#include "presets/grid/core/PresetGridSetup.h"
#include "support/ShotSheet.h"
#include "support/Shots.h"
#include "support/WidgetTestUtil.h"

namespace {

using wt::Pixel;
using wt::Rgb;

// Records what reaches the owner and when: a command that arrives while
// the menu is still open would act on a row the installer has not yet seen
// highlighted.
struct SpyOwner : IGridOwner {
  // Every notification in arrival order; tests clear it just before the action they check.
  std::vector<GridNotify> notes;
  int clicks = 0;
  std::vector<int> commands;
  long OnGridNotify(const GridNotify& n) override {
    notes.push_back(n);
    return 0;
  }
  void OnGridClick(int) override { ++clicks; }
  void OnGridCommand(int c) override { commands.push_back(c); }
};

// A grid whose popup menu answers at once with a chosen command.
class TestGrid : public CGridCtrl {
 public:
  using CGridCtrl::CGridCtrl;
  // Command id that ExecMenu hands back for every menu it runs.
  int choice = 0;
  int shown = 0;
  // Action texts from every menu run, appended one run after another.
  QStringList shownTexts;
  std::function<void()> whileOpen;

 protected:
  // whileOpen runs before the choice is returned, so a test can inspect the owner while the grid
  // is still inside the menu call.
  int ExecMenu(QMenu& menu, const QPoint&) override {
    ++shown;
    for (QAction* a : menu.actions()) shownTexts << a->text();
    if (whileOpen) whileOpen();
    return choice;
  }
};

// Distinct colours for every palette role the grid draws with.
QPalette Roles() {
  QPalette pal;
  pal.setColor(QPalette::Text, QColor(1, 2, 3));
  pal.setColor(QPalette::Base, QColor(250, 250, 240));
  pal.setColor(QPalette::Dark, QColor(100, 0, 100));
  pal.setColor(QPalette::Button, QColor(200, 200, 100));
  pal.setColor(QPalette::Light, QColor(255, 255, 0));
  pal.setColor(QPalette::Shadow, QColor(0, 80, 0));
  pal.setColor(QPalette::Highlight, QColor(0, 0, 200));
  pal.setColor(QPalette::HighlightedText, QColor(255, 255, 255));
  return pal;
}
// Drops the alpha byte so the value compares directly with Pixel results and kLine, which are
// plain 0xRRGGBB.
QRgb Of(QPalette::ColorRole role) { return Roles().color(role).rgb() & 0xFFFFFF; }

constexpr QRgb kLine = 0x3399FF;  // RGB(51,153,255)
// Fill of the image before drawing; a pixel that still shows it was left unpainted.
constexpr QRgb kMarker = 0x123456;

// Geometry: fixed column 0 is 40 wide and columns 1 and 2 are 50 and 60, so they span x 40..89 and
// 90..149. Rows are 20 high, so row 1 spans y 20..39, and no cell lies below y 80 or right of x
// 150.
struct GridPaintTest : ::testing::Test {
  TestGrid g;
  void SetUp() override {
    g.setPalette(Roles());
    g.resize(300, 150);
    g.show();
    g.SetRowCount(4);
    g.SetColumnCount(3);
    g.SetFixedRowCount(1);
    g.SetFixedColumnCount(1);
    const int widths[] = {40, 50, 60};
    for (int c = 0; c < 3; ++c) g.SetColumnWidth(c, widths[c]);
    for (int r = 0; r < 4; ++r) g.SetRowHeight(r, 20);
    g.SetGridColor(RGB(51, 153, 255));
    // Scroll ranges are recomputed after the sizes change, before any paint.
    g.UpdateScrollRanges();
  }
  // Only the grid's own drawing goes into an image of the viewport's size, not Qt's widget paint.
  QImage Paint() {
    QImage img(g.viewport()->size(), QImage::Format_RGB32);
    img.fill(kMarker);
    QPainter p(&img);
    g.DrawGrid(p);
    return img;
  }
};

// Mode 2 or 3 draws the vertical line at x 89, the right edge of cell (1,1). Mode 1 or 3 draws the
// horizontal line at y 39, its bottom edge. The area fills are the same in every mode: Dark
// outside the cells, Button in the fixed column, Base in a scrolling cell.
TEST_F(GridPaintTest, LinesFollowTheModeAndTheAreasTheirRoles) {
  for (int mode = 0; mode <= 3; ++mode) {
    g.SetGridLines(mode);
    const QImage img = Paint();
    EXPECT_EQ(Pixel(img, 89, 30) == kLine, mode == 2 || mode == 3) << mode;
    EXPECT_EQ(Pixel(img, 60, 39) == kLine, mode == 1 || mode == 3) << mode;
    EXPECT_EQ(Pixel(img, 150, 30), Of(QPalette::Dark)) << mode;
    EXPECT_EQ(Pixel(img, 20, 30), Of(QPalette::Button)) << mode;
    EXPECT_EQ(Pixel(img, 60, 30), Of(QPalette::Base)) << mode;
    EXPECT_EQ(Pixel(img, 60, 100), Of(QPalette::Dark)) << mode;
  }
}

// An editable grid frames the focus cell in black from its left edge at x 40 and keeps the Base
// fill. A non-editable grid fills the cell with Highlight and draws no black in it.
TEST_F(GridPaintTest, FocusCellFramedWhenEditableHighlightedWhenNot) {
  g.SetFocusCell(1, 1);
  QImage img = Paint();
  EXPECT_EQ(Pixel(img, 40, 30), 0u);
  EXPECT_EQ(Pixel(img, 60, 30), Of(QPalette::Base));
  g.SetEditable(false);
  img = Paint();
  EXPECT_EQ(Pixel(img, 60, 30), Of(QPalette::Highlight));
  EXPECT_FALSE(wt::HasColour(img, QRect(40, 20, 50, 20), 0));
}

TEST_F(GridPaintTest, HeadingsOfTheFocusRowAndColumnSink) {
  g.SetFocusCell(1, 1);
  const QImage img = Paint();
  // Top edge of the heading over the focus column, and left edge of the
  // heading beside the focus row: dark; the other headings: light.
  EXPECT_EQ(Pixel(img, 60, 0), Of(QPalette::Shadow));
  EXPECT_EQ(Pixel(img, 0, 30), Of(QPalette::Shadow));
  EXPECT_EQ(Pixel(img, 120, 0), Of(QPalette::Light));
  EXPECT_EQ(Pixel(img, 0, 50), Of(QPalette::Light));
  EXPECT_EQ(Pixel(img, 20, 0), Of(QPalette::Light));
}

// With the last argument true, the non-editable focus cell keeps Base instead of Highlight. The
// heading of column 2 leaves the marker showing, so no fill was drawn.
TEST_F(GridPaintTest, PrintingLeavesOutHighlightAndHeadingFill) {
  g.SetEditable(false);
  g.SetFocusCell(1, 1);
  QImage img(200, 100, QImage::Format_RGB32);
  img.fill(kMarker);
  {
    QPainter p(&img);
    // Rectangles are inclusive: {40, 20, 89, 39} is the 50 by 20 cell (1,1).
    g.DrawCell(p, 1, 1, {40, 20, 89, 39}, true);
    g.DrawHeaderCell(p, 0, 2, {90, 0, 149, 19}, true);
  }
  EXPECT_EQ(Pixel(img, 60, 30), Of(QPalette::Base));
  EXPECT_EQ(Pixel(img, 120, 10), kMarker);
}

// After DeleteAllItems, no pixel of the viewport differs from the Dark background.
TEST_F(GridPaintTest, AnEmptyGridIsBackgroundOnly) {
  g.DeleteAllItems();
  const QImage img = Paint();
  EXPECT_EQ(wt::CountOther(img, img.rect(), Of(QPalette::Dark)), 0);
}

// The background set by SetTextBkColor stays when the palette's Base changes. The text colours and
// the grid background still follow the new palette's Text and the Dark role.
TEST_F(GridPaintTest, ColoursTheProgramSetSurviveAPaletteChange) {
  g.SetTextBkColor(RGB(10, 20, 30));
  QPalette pal = Roles();
  pal.setColor(QPalette::Base, QColor(0, 255, 0));
  pal.setColor(QPalette::Text, QColor(255, 0, 0));
  g.setPalette(pal);
  EXPECT_EQ(g.GetTextBkColor(), RGB(10, 20, 30));
  EXPECT_EQ(g.GetTextColor(), RGB(255, 0, 0));
  EXPECT_EQ(g.GetFixedTextColor(), RGB(255, 0, 0));
  EXPECT_EQ(g.GetBkColor(), RGB(100, 0, 100));
}

// One pass per language, with LanguageScope holding the language for the pass. The actions come in
// the order load, save as, delete by their texts. The delete text stays empty until the first
// right press.
TEST(GridMenuTest, ItemsInOrderAndTheDeleteTextComesWithTheFirstRightPress) {
  for (bool chinese : {false, true}) {
    wt::LanguageScope lang(chinese);
    TestGrid g;
    g.resize(400, 200);
    SetUpPresetGrid(g, {"Arial", 16, 400, false});
    const QList<QAction*> items = g.PresetMenu().actions();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0]->data().toInt(), 714);
    EXPECT_EQ(items[1]->data().toInt(), 713);
    EXPECT_EQ(items[2]->data().toInt(), 715);
    EXPECT_EQ(items[0]->text(), chinese ? QString("加载 机器预置场景(&E)") : QString("Load Machine Preset(&E)"));
    EXPECT_EQ(items[1]->text(),
              chinese ? QString("另存为 机器预置场景(&I)") : QString("Save As Machine Preset(&I)"));
    EXPECT_TRUE(items[2]->text().isEmpty());
    // The right press runs the menu through ExecMenu, and the delete text is filled in by then.
    wt::Press(g.viewport(), QPoint(150, 60), Qt::RightButton);
    ASSERT_EQ(g.shown, 1);
    EXPECT_EQ(items[2]->text(), chinese ? QString("删除 机器预置场景(&D)") : QString("Delete Machine Preset(&D)"));
  }
}

// The machine-preset dialog's grid, four scrolling rows in view.
struct PresetGridTest : ::testing::Test {
  SpyOwner owner;
  TestGrid g;
  int rowH = 0;
  void SetUp() override {
    SetUpPresetGrid(g, {"Arial", 16, 400, false});
    rowH = g.GetRowHeight(1);
    // Width is the fixed column plus 262 and height is five row heights, so not every row is in
    // view and Tab or Up can force a scroll.
    g.resize(g.GetColumnWidth(0) + 262, 5 * rowH);
    g.show();
    g.SetOwner(&owner);
    // This id comes back as ctrlId in each notification.
    SetDlgCtrlID(&g, 2724);
  }
  // Returns the centre of the cell in viewport coordinates and fails the test when GetCellRect
  // returns false.
  QPoint At(int row, int col) const {
    GridRect rc;
    EXPECT_TRUE(g.GetCellRect(row, col, rc));
    return QPoint((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
  }
};

// Down moves from row 1 to 6 in five steps. Tab on the last row wraps to row 1 and scrolls it back
// into view. Shift+Tab on row 1 stays there, and Up on row 1 wraps to row 6.
TEST_F(PresetGridTest, KeysReachTheGridTabAndShiftTabIncluded) {
  for (int i = 0; i < 5; ++i) QTest::keyClick(&g, Qt::Key_Down);
  EXPECT_EQ(g.GetFocusCell(), (GridCellId{6, 1}));
  QTest::keyClick(&g, Qt::Key_Tab);
  EXPECT_EQ(g.GetFocusCell(), (GridCellId{1, 1}));
  EXPECT_TRUE(g.IsCellVisible(1, 1));
  QTest::keyClick(&g, Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(g.GetFocusCell(), (GridCellId{1, 1}));
  QTest::keyClick(&g, Qt::Key_Up);
  EXPECT_EQ(g.GetFocusCell(), (GridCellId{6, 1}));
  owner.notes.clear();
  // Delete empties the focus cell and sends exactly one kDeleteItem notification carrying the
  // control id.
  QTest::keyClick(&g, Qt::Key_Delete);
  EXPECT_EQ(g.GetItemText(6, 1), "");
  ASSERT_EQ(owner.notes.size(), 1u);
  EXPECT_EQ(owner.notes[0].code, gridnotify::kDeleteItem);
  EXPECT_EQ(owner.notes[0].ctrlId, 2724);
}

// A press on the fixed column moves the focus to column 1 of that row. The owner's click arrives
// through the event queue after the release, so the count is still 0 when Release returns.
TEST_F(PresetGridTest, TheClickIsPostedAfterTheRelease) {
  wt::Press(g.viewport(), At(3, 0));
  EXPECT_EQ(g.GetFocusCell(), (GridCellId{3, 1}));
  wt::Release(g.viewport(), At(3, 0));
  EXPECT_EQ(owner.clicks, 0);
  EXPECT_TRUE(wt::WaitUntil([&] { return owner.clicks == 1; }));
}

// The first press and release focus the row, so the double click lands on an already focused cell.
// Earlier notifications may precede it; only the last one must be kDblClk for row 4.
TEST_F(PresetGridTest, DoubleClickNotifiesTheRow) {
  wt::Press(g.viewport(), At(4, 1));
  wt::Release(g.viewport(), At(4, 1));
  owner.notes.clear();
  wt::DoubleClick(g.viewport(), At(4, 1));
  ASSERT_FALSE(owner.notes.empty());
  EXPECT_EQ(owner.notes.back().code, gridnotify::kDblClk);
  EXPECT_EQ(owner.notes.back().row, 4);
}

// whileOpen asserts that no command reached the owner while the menu was running. The right press
// moves both the focus cell and the right-click cell to row 4, and kLoad arrives later from the
// queue. Down then goes to row 5, so the focus stays where the menu left it.
TEST_F(PresetGridTest, TheChosenCommandArrivesAfterTheMenuClosedOnTheFocusedRow) {
  g.choice = gridcmd::kLoad;
  g.whileOpen = [&] { EXPECT_TRUE(owner.commands.empty()); };
  wt::Press(g.viewport(), At(4, 1), Qt::RightButton);
  EXPECT_EQ(g.shown, 1);
  EXPECT_EQ(g.GetFocusCell(), (GridCellId{4, 1}));
  EXPECT_EQ(g.GetRightClickCell(), (GridCellId{4, 1}));
  EXPECT_TRUE(owner.commands.empty());
  EXPECT_TRUE(wt::WaitUntil([&] { return !owner.commands.empty(); }));
  EXPECT_EQ(owner.commands, std::vector<int>{gridcmd::kLoad});
  QTest::keyClick(&g, Qt::Key_Down);
  EXPECT_EQ(g.GetFocusCell(), (GridCellId{5, 1}));
}

// With one line per notch, a notch of -120 scrolls down by one row height. The scroll happens only
// after the event handler returns, so the bar still reads 0 right after sendEvent.
TEST_F(PresetGridTest, WheelScrollsAfterTheHandler) {
  g.SetWheelScrollLines(1);
  const QPoint at = At(2, 1);
  QWheelEvent e(at, g.viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                Qt::NoScrollPhase, false);
  QApplication::sendEvent(g.viewport(), &e);
  EXPECT_EQ(g.verticalScrollBar()->value(), 0);
  EXPECT_TRUE(wt::WaitUntil([&] { return g.verticalScrollBar()->value() == rowH; }));
  EXPECT_EQ(g.GetTopLeftScrollingCell().row, 2);
}

// Return, Escape and Ctrl+Tab are left unaccepted so they travel on to the dialog, and none of
// them moves the focus. Down is accepted.
TEST_F(PresetGridTest, EnterEscapeAndCtrlTabStayWithTheDialog) {
  for (auto [key, mods] : {std::pair{Qt::Key_Return, Qt::NoModifier}, std::pair{Qt::Key_Escape, Qt::NoModifier},
                           std::pair{Qt::Key_Tab, Qt::ControlModifier}}) {
    QKeyEvent e(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(&g, &e);
    EXPECT_FALSE(e.isAccepted()) << key;
  }
  EXPECT_EQ(g.GetFocusCell(), (GridCellId{1, 1}));
  QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
  QApplication::sendEvent(&g, &down);
  EXPECT_TRUE(down.isAccepted());
}

// Create fails without a parent; with one it reparents the grid and sets its geometry and control
// id. BuildDragImage is null until there is a focus cell. For focus (1,2) the image is one cell in
// size, with the hot spot at its bottom-right corner.
TEST(GridCreateTest, CreatePlacesTheGridAndTheFocusCellMakesADragImage) {
  QWidget host;
  host.resize(400, 300);
  CGridCtrl* g = new CGridCtrl;
  ASSERT_FALSE(g->Create(QRect(10, 10, 300, 200), nullptr, 5));
  ASSERT_TRUE(g->Create(QRect(10, 10, 300, 200), &host, 5));
  EXPECT_EQ(g->parentWidget(), &host);
  EXPECT_EQ(g->geometry(), QRect(10, 10, 300, 200));
  EXPECT_EQ(GetDlgCtrlID(g), 5);
  g->SetRowCount(3);
  g->SetColumnCount(3);
  QPoint hot;
  EXPECT_TRUE(g->BuildDragImage(&hot).isNull());
  g->SetFocusCell(1, 2);
  const QPixmap pm = g->BuildDragImage(&hot);
  EXPECT_EQ(pm.size(), QSize(g->GetColumnWidth(2), g->GetRowHeight(1)));
  EXPECT_EQ(hot, QPoint(pm.width(), pm.height()));
  // The stock system font reached the grid when it was made.
  ASSERT_NE(g->OnGetFont(), nullptr);
  EXPECT_EQ(g->OnGetFont()->weight, 700);
  EXPECT_GT(g->GetMargin(), 0);
}

// 100 × 20, one fixed column, widths 30, 40, 50, ... after it.
struct BigGridTest : ::testing::Test {
  // Arguments: no parent, 100 rows, 20 columns, 1 fixed row, 1 fixed column. Column c after the
  // fixed one is 20 + 10·c wide.
  TestGrid g{nullptr, 100, 20, 1, 1};
  void SetUp() override {
    for (int c = 1; c < 20; ++c) g.SetColumnWidth(c, 20 + 10 * c);
    g.resize(400, 300);
    g.show();
  }
};

// Each single step adds one column's width: 30, then 40 for a total of 70, then 50 for 120.
// Putting the slider at 10, part way into column 1, gives column 2 as the top-left scrolling
// column.
TEST_F(BigGridTest, ScrollBarActionsRunTheGridsSteps) {
  QScrollBar* h = g.horizontalScrollBar();
  std::vector<int> seen;
  for (int i = 0; i < 3; ++i) {
    h->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    seen.push_back(h->value());
  }
  EXPECT_EQ(seen, (std::vector<int>{30, 70, 120}));
  h->triggerAction(QAbstractSlider::SliderToMinimum);
  EXPECT_EQ(h->value(), 0);
  h->setSliderPosition(10);
  EXPECT_EQ(g.GetTopLeftScrollingCell().col, 2);
  QScrollBar* v = g.verticalScrollBar();
  // A page step moves by the viewport height less the fixed rows. The maximum is the total height
  // less the fixed rows and less one such page.
  v->triggerAction(QAbstractSlider::SliderPageStepAdd);
  EXPECT_EQ(v->value(), g.viewport()->height() - g.GetFixedRowsHeight());
  EXPECT_EQ(v->maximum(), g.GetTotalHeight() - g.GetFixedRowsHeight() - (g.viewport()->height() - g.GetFixedRowsHeight()));
}

// Lays the grid and the menu on a white sheet for the screenshot sheet. The menu starts 40 pixels
// right of the grid's middle and 40 pixels down.
QPixmap WithMenu(TestGrid& g) {
  const QPixmap grid = g.viewport()->grab();
  QMenu& menu = g.PresetMenu();
  // Polishing and adjustSize give the never-shown menu its real size before it is grabbed.
  menu.ensurePolished();
  menu.adjustSize();
  const QPixmap pm = menu.grab();
  QPixmap both(grid.width() + pm.width() / 2 + 40, std::max(grid.height(), pm.height() + 40));
  both.fill(Qt::white);
  QPainter p(&both);
  p.drawPixmap(0, 0, grid);
  p.drawPixmap(grid.width() / 2 + 40, 40, pm);
  return both;
}

// Two entries per language, the grid and the grid with its menu, plus the scrolled big grid make
// the five sheet entries.
TEST(GridShotsTest, PresetGridAndScrolledGrid) {
  const char* const names[6] = {"Club", "Jazz", "", "Road trip", "Concert hall", "Sub boost"};
  ShotSheet sheet("presets_grid", 2, 1);
  for (bool chinese : {false, true}) {
    wt::LanguageScope lang(chinese);
    TestGrid g;
    g.OnSetFont({"Arial", 16, 700, false});
    SetUpPresetGrid(g, {"Arial", 16, 400, false}, names);
    g.SetItemText(0, 0, chinese ? "序号" : "No.");
    g.SetItemText(0, 1, chinese ? "场景" : "Preset");
    g.resize(g.GetColumnWidth(0) + 262, 7 * g.GetRowHeight(1));
    g.show();
    const QString lang_ = chinese ? "zh" : "en";
    sheet.Add("preset grid " + lang_, g.viewport()->grab());
    // The menu shot is taken at the point where ExecMenu runs, after the right press has filled in
    // the delete text.
    g.whileOpen = [&] { sheet.Add("menu " + lang_, WithMenu(g)); };
    wt::Press(g.viewport(), QPoint(150, 4 * g.GetRowHeight(1) + 5), Qt::RightButton);
    shots::Save(g.viewport()->grab(), "presets_grid_" + lang_);
  }
  TestGrid big;
  big.SetRowCount(100);
  big.SetColumnCount(20);
  big.SetFixedRowCount(1);
  big.SetFixedColumnCount(1);
  big.OnSetFont({"Arial", 16, 400, false});
  big.SetColumnWidth(0, 50);
  for (int r = 0; r < 100; ++r) big.SetItemText(r, 0, std::to_string(r));
  for (int c = 1; c < 20; ++c) {
    big.SetItemText(0, c, "Col " + std::to_string(c));
    for (int r = 1; r < 100; ++r) big.SetItemText(r, c, std::to_string(r * c));
  }
  big.resize(700, 400);
  big.show();
  big.SetFocusCell(12, 4);
  // Two line-downs and one horizontal line step scroll the big grid before its shot.
  big.OnVScroll(gridscroll::kLineDown);
  big.OnVScroll(gridscroll::kLineDown);
  big.OnHScroll(gridscroll::kLineDown);
  sheet.Add("scrolled 100 x 20", QPixmap::fromImage(shots::Grab(&big)));
  EXPECT_EQ(sheet.Count(), 5u);
  EXPECT_FALSE(sheet.Save().isEmpty());
}

}  // namespace
