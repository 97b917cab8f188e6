/*
 * Tests the list controls through their painted pixels and their query methods. For CListCtrlCl a
 * fixture puts a 400 × 280 list with three 120-pixel columns (centre, left, right) and six empty
 * rows in a host widget; its tests check which of the cell, row and column colours paints a cell,
 * the header's row gradient and caption alignment, key and Tab handling, fixed dividers and row
 * height. CColorListCtrl has its own fixture of two columns and five rows, for colours that must
 * stay with their rows across deletes and inserts. CJodeListCtrl must ignore clicks, and the last
 * test saves pictures of both lists in each language.
 */
#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include "controls/widgets/ColorListCtrl.h"
#include "controls/widgets/HeaderCtrlCl.h"
#include "controls/widgets/JodeListCtrl.h"
#include "controls/widgets/ListCtrlCl.h"
#include "support/ShotSheet.h"
#include "support/Shots.h"
#include "support/WidgetTestUtil.h"

namespace {

struct ListCtrlClTest : ::testing::Test {
  QWidget host;
  // The list is a child of host, so it is deleted with the fixture.
  CListCtrlCl* list = new CListCtrlCl(&host);
  void SetUp() override {
    host.resize(420, 300);
    list->setGeometry(0, 0, 400, 280);
    list->InsertColumn(0, "Name", LVCFMT_CENTER, 120);
    list->InsertColumn(1, "Gain", LVCFMT_LEFT, 120);
    list->InsertColumn(2, "Delay", LVCFMT_RIGHT, 120);
    for (int r = 0; r < 6; ++r) list->InsertItem(r, "");
  }
  // The background of a cell away from its text.
  QRgb Back(const QImage& img, int row, int col) {
    const QRect r = list->CellRect(row, col);
    // CellRect is in viewport coordinates while the grab covers the whole list with its header, so
    // the point is mapped into the list's coordinates first.
    const QPoint p = list->viewport()->mapTo(list, QPoint(r.right() - 1, r.top() + 1));
    return wt::Pixel(img, p.x(), p.y());
  }
  QImage Grab() { return shots::Grab(list); }
};

TEST_F(ListCtrlClTest, BackgroundPrecedenceOfEverySetter) {
  // The alpha byte is masked off so the value compares equal to the wt::Rgb results.
  const QRgb base = list->palette().color(QPalette::Base).rgb() & 0xFFFFFF;
  list->SetColColor(1, RGB(200, 0, 0));
  list->SetColColor(1, RGB(0, 200, 0));  // replaces the column's first colour
  // The test expects SetItemTextColor(column, row, colour) to paint the cell's background: column
  // 1, row 2 here is sampled as Back(img, 2, 1).
  list->SetItemTextColor(1, 2, RGB(0, 0, 200));
  list->SetItemTextColor(2, 3, RGB(0, 200, 200));
  list->SetRowColor(4, RGB(200, 200, 0));          // one cell record per column
  QImage img = Grab();
  EXPECT_EQ(Back(img, 0, 0), base);
  EXPECT_EQ(Back(img, 0, 1), wt::Rgb(0, 200, 0));
  EXPECT_EQ(Back(img, 2, 1), wt::Rgb(0, 0, 200)) << "a cell wins over its column";
  EXPECT_EQ(Back(img, 3, 2), wt::Rgb(0, 200, 200));
  EXPECT_EQ(Back(img, 4, 0), wt::Rgb(200, 200, 0));
  EXPECT_EQ(Back(img, 4, 1), wt::Rgb(200, 200, 0)) << "the row's too";
  // A later single cell leaves the others theirs.
  list->SetItemTextColor(0, 5, RGB(90, 90, 90));
  img = Grab();
  EXPECT_EQ(Back(img, 4, 0), wt::Rgb(200, 200, 0));
  EXPECT_EQ(Back(img, 5, 0), wt::Rgb(90, 90, 90));
  // A selected row shows the highlight with the normal text colours.
  list->SetTextColor(RGB(0, 0, 0));
  list->SetItemText(1, 0, "WWWW");
  list->setCurrentItem(list->topLevelItem(1));
  img = Grab();
  EXPECT_EQ(Back(img, 1, 0), list->palette().color(QPalette::Highlight).rgb() & 0xFFFFFF);
  // The cell rectangle is moved by the viewport offset into the grab's coordinates; HasNear allows
  // 30 per channel, so anti-aliased black text still counts.
  const QRect cell = list->CellRect(1, 0).translated(list->viewport()->pos());
  EXPECT_TRUE(wt::HasNear(img, cell, wt::Rgb(0, 0, 0), 30));
}

// Cell colours are each cell's own: any number of cells hold one at once,
// a second colour replaces only that cell's, and clearing one cell leaves
// the others and shows its column's colour again.
TEST_F(ListCtrlClTest, EveryCellKeepsItsOwnColoursUntilItIsCleared) {
  for (int r = 0; r < 6; ++r) list->SetItemText(r, 1, "MMMM");
  list->SetColTextColor(1, RGB(128, 128, 128));
  // SetCellTextColor takes column then row, and FindItemTextColor reads the same pair back as an
  // optional that is empty for a cell without a text colour of its own.
  for (int r : {1, 3, 4}) list->SetCellTextColor(1, r, RGB(255, 0, 0));
  list->SetCellTextColor(1, 3, RGB(0, 0, 220));  // replaces row 3's own colour only
  // These are background colours, read back with FindItemColor.
  for (int r : {0, 2}) list->SetItemTextColor(2, r, RGB(0, 200, 0));
  EXPECT_EQ(list->FindItemTextColor(1, 1), RGB(255, 0, 0));
  EXPECT_EQ(list->FindItemTextColor(1, 3), RGB(0, 0, 220));
  EXPECT_EQ(list->FindItemTextColor(1, 4), RGB(255, 0, 0));
  EXPECT_FALSE(list->FindItemTextColor(1, 2));
  EXPECT_EQ(list->FindItemColor(2, 0), RGB(0, 200, 0));
  EXPECT_EQ(list->FindItemColor(2, 2), RGB(0, 200, 0));
  QImage img = Grab();
  auto cell = [&](int row, int col) {
    return list->CellRect(row, col).translated(list->viewport()->pos());
  };
  EXPECT_TRUE(wt::HasNear(img, cell(1, 1), wt::Rgb(255, 0, 0), 30));
  EXPECT_TRUE(wt::HasNear(img, cell(4, 1), wt::Rgb(255, 0, 0), 30));
  EXPECT_TRUE(wt::HasNear(img, cell(3, 1), wt::Rgb(0, 0, 220), 30));
  EXPECT_EQ(Back(img, 0, 2), wt::Rgb(0, 200, 0));
  EXPECT_EQ(Back(img, 2, 2), wt::Rgb(0, 200, 0));

  list->ClearCellTextColor(1, 4);
  list->ClearItemTextColor(2, 0);
  list->ClearCellTextColor(1, 5);  // a cell without a colour of its own: nothing
  EXPECT_FALSE(list->FindItemTextColor(1, 4));
  EXPECT_EQ(list->FindItemTextColor(1, 1), RGB(255, 0, 0));
  EXPECT_FALSE(list->FindItemColor(2, 0));
  EXPECT_EQ(list->FindItemColor(2, 2), RGB(0, 200, 0));
  img = Grab();
  EXPECT_FALSE(wt::HasNear(img, cell(4, 1), wt::Rgb(255, 0, 0), 30)) << "no stale colour";
  EXPECT_TRUE(wt::HasNear(img, cell(4, 1), wt::Rgb(128, 128, 128), 30)) << "the column's again";
  EXPECT_TRUE(wt::HasNear(img, cell(1, 1), wt::Rgb(255, 0, 0), 30));
  EXPECT_EQ(Back(img, 0, 2), list->palette().color(QPalette::Base).rgb() & 0xFFFFFF);
  EXPECT_EQ(Back(img, 2, 2), wt::Rgb(0, 200, 0));

  // A deleted row takes its colours along; the rows below keep theirs.
  ASSERT_TRUE(list->DeleteItem(2));
  EXPECT_EQ(list->FindItemColor(2, 2), std::nullopt);
  EXPECT_EQ(list->FindItemTextColor(1, 2), RGB(0, 0, 220)) << "the former row 3";
  // DeleteAllItems must drop every stored colour, not only the rows.
  list->DeleteAllItems();
  EXPECT_FALSE(list->FindItemTextColor(1, 1));
}

TEST_F(ListCtrlClTest, TextColourPrecedence) {
  for (int r = 0; r < 3; ++r) list->SetItemText(r, 1, "MMMM");
  // Expected precedence: the cell's own text colour over its column's, and the column's over the
  // list's.
  list->SetTextColor(RGB(0, 0, 0));
  list->SetColTextColor(1, RGB(220, 0, 0));
  list->SetCellTextColor(1, 2, RGB(0, 0, 220));
  EXPECT_EQ(list->FindColTextColor(1), RGB(220, 0, 0));
  EXPECT_FALSE(list->FindColTextColor(0));
  const QImage img = Grab();
  auto cell = [&](int row) { return list->CellRect(row, 1).translated(list->viewport()->pos()); };
  EXPECT_TRUE(wt::HasNear(img, cell(0), wt::Rgb(220, 0, 0), 30));
  EXPECT_FALSE(wt::HasNear(img, cell(0), wt::Rgb(0, 0, 220), 30));
  EXPECT_TRUE(wt::HasNear(img, cell(2), wt::Rgb(0, 0, 220), 30));
}

TEST_F(ListCtrlClTest, HeaderRowsDarkenThreePerPixelInsideTheHeaderOnly) {
  CHeaderCtrlCl* h = list->Header();
  const int natural = h->sizeHint().height();
  // SetHeaderHeight takes a factor of the header's natural height: 20 / natural would give exactly
  // 20, and the added 0.001 keeps float rounding from truncating to 19.
  list->SetHeaderHeight(20.0f / static_cast<float>(natural) + 0.001f);
  // Lets the header take its new height before it is measured.
  QApplication::processEvents();
  ASSERT_EQ(h->height(), 20);
  const QImage img = Grab();
  const int x = h->sectionViewportPosition(1) + 1;  // left of a left-aligned caption
  const QPoint origin = h->mapTo(list, QPoint(0, 0));
  // Sampled left of the caption: the top row is (180, 179, 179) and each row down is 3 darker per
  // channel, so row 10 gives 180 − 30 = 150 and row 19 gives 180 − 57 = 123.
  EXPECT_EQ(wt::Pixel(img, origin.x() + x, origin.y()), wt::Rgb(180, 179, 179));
  EXPECT_EQ(wt::Pixel(img, origin.x() + x, origin.y() + 10), wt::Rgb(150, 149, 149));
  EXPECT_EQ(wt::Pixel(img, origin.x() + x, origin.y() + 19), wt::Rgb(123, 122, 122));
  // Right of the last column the same gradient.
  EXPECT_EQ(wt::Pixel(img, origin.x() + 380, origin.y() + 19), wt::Rgb(123, 122, 122));
  // Rows below the header are the list's.
  EXPECT_NE(wt::Pixel(img, origin.x() + 380, origin.y() + 21), wt::Rgb(120, 119, 119));
  // Steepness floors at 0.
  h->SetBkColor(10, 10, 10, 3);
  // With a start of 10 and a step of 3, row 19 would be 10 − 57 = −47; it must come out as 0, not
  // wrap.
  EXPECT_EQ(h->RowColour(19), QColor(0, 0, 0));
}

TEST_F(ListCtrlClTest, ColumnsAlignAsInserted) {
  // One digit per column in column order: 1 for centred, 0 for left, 2 for right.
  EXPECT_EQ(list->Header()->AlignCodes(), "102");
  // Format 7 is none of the three, and it is expected to be coded, and drawn, as centred.
  list->InsertColumn(3, "Odd", 7, 40);
  EXPECT_EQ(list->Header()->AlignCodes(), "1021") << "other formats centre";
  CHeaderCtrlCl* h = list->Header();
  h->SetBkColor(255, 255, 255, 0);  // a white header shows its captions plainly
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 3; ++c) list->SetItemText(r, c, "II");
  const QImage img = Grab();
  const QPoint ho = h->mapTo(list, QPoint(0, 0));
  // Extent of the dark pixels within a rectangle of the list.
  auto ink = [&](QRect r) {
    // lo starts far right and hi at −1, so hi < 0 afterwards means no pixel darker than grey 110
    // was found.
    int lo = 1 << 20, hi = -1;
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x)
        if (qGray(img.pixel(x, y)) < 110) {
          lo = std::min(lo, x);
          hi = std::max(hi, x);
        }
    return std::pair{lo, hi};
  };
  for (int c = 0; c < 3; ++c) {
    const QRect sec(ho.x() + h->sectionViewportPosition(c), ho.y(), h->sectionSize(c), h->height());
    // One pixel is trimmed from each side so the section borders do not count as caption ink.
    const auto [lo, hi] = ink(sec.adjusted(1, 0, -1, 0));
    ASSERT_GE(hi, 0) << c;
    if (c == 0) {
      // Captions: a centred one's midpoint within 2 pixels of the section centre, a left one
      // starting 3 to 6 pixels in, a right one ending 3 to 6 pixels from the right edge.
      EXPECT_LE(std::abs((lo + hi) / 2 - sec.center().x()), 2) << "centred caption";
    } else if (c == 1) {
      EXPECT_TRUE(lo >= sec.left() + 3 && lo <= sec.left() + 6) << lo << " left caption";
    } else {
      EXPECT_TRUE(hi <= sec.right() - 3 && hi >= sec.right() - 6) << hi << " right caption";
    }
    const QRect cell = list->CellRect(0, c).translated(list->viewport()->pos());
    const auto [clo, chi] = ink(cell);
    ASSERT_GE(chi, 0) << c;
    if (c == 0) {
      EXPECT_LE(std::abs((clo + chi) / 2 - cell.center().x()), 2) << "centred cell";
    } else if (c == 1) {
      EXPECT_LE(clo - cell.left(), 3) << "left cell";
    } else {
      EXPECT_LE(cell.right() - chi, 3) << "right cell";
    }
  }
}

TEST_F(ListCtrlClTest, NavigationKeysDoNothingTabMovesOnPageUpScrolls) {
  auto* next = new QLineEdit(&host);
  next->setGeometry(0, 285, 100, 14);
  // 80 rows overflow the 280-pixel list, so the scroll bar has a range to test against.
  for (int r = 6; r < 80; ++r) list->InsertItem(r, QString::number(r));
  host.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
  list->setCurrentItem(list->topLevelItem(5));
  list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
  const int bottom = list->verticalScrollBar()->value();
  // None of these keys may move the current item or scroll, and Delete must not remove a row, as
  // the count check after the loop confirms.
  for (Qt::Key k : {Qt::Key_PageDown, Qt::Key_End, Qt::Key_Home, Qt::Key_Left, Qt::Key_Up, Qt::Key_Right,
                    Qt::Key_Down, Qt::Key_Delete}) {
    QTest::keyClick(list, k);
    EXPECT_EQ(list->currentItem(), list->topLevelItem(5)) << k;
    EXPECT_EQ(list->verticalScrollBar()->value(), bottom) << k;
  }
  EXPECT_EQ(list->GetItemCount(), 80);
  QTest::keyClick(list, Qt::Key_PageUp);
  EXPECT_LT(list->verticalScrollBar()->value(), bottom);
  list->setFocus();
  QTest::keyClick(list, Qt::Key_Tab);
  EXPECT_TRUE(next->hasFocus());
}

TEST_F(ListCtrlClTest, DividersAreFixedAndRowHeightApplies) {
  EXPECT_EQ(list->Header()->sectionResizeMode(1), QHeaderView::Fixed);
  host.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
  CHeaderCtrlCl* h = list->Header();
  // One pixel inside the right edge of column 1, where a resizable header would start a drag.
  const QPoint divider(h->sectionViewportPosition(1) + h->sectionSize(1) - 1, h->height() / 2);
  QTest::mousePress(h->viewport(), Qt::LeftButton, {}, divider);
  QTest::mouseMove(h->viewport(), divider + QPoint(40, 0));
  QTest::mouseRelease(h->viewport(), Qt::LeftButton, {}, divider + QPoint(40, 0));
  // A 40-pixel drag must leave the width at its inserted 120.
  EXPECT_EQ(h->sectionSize(1), 120);
  list->SetRowHeight(31);
  EXPECT_EQ(list->visualItemRect(list->topLevelItem(2)).height(), 31);
}

TEST(HeaderCtrlCl, NoColumnsPaintsNothing) {
  CListCtrlCl list;
  list.resize(200, 100);
  const QImage img = shots::Grab(&list);
  const QPoint o = list.Header()->mapTo(&list, QPoint(0, 0));
  // With no columns the header's top row must not show the gradient's first colour.
  EXPECT_NE(wt::Pixel(img, o.x() + 50, o.y()), wt::Rgb(180, 179, 179));
}

struct ColorListTest : ::testing::Test {
  CColorListCtrl list;
  void SetUp() override {
    list.resize(300, 220);
    list.InsertColumn(0, "A", 80);
    list.InsertColumn(1, "B", 80);
    for (int r = 0; r < 5; ++r) list.InsertItem(r, "");
  }
  QRgb Back(int row, int col) {
    // Each call takes a fresh grab, so it reflects every setter called before it.
    const QImage img = shots::Grab(&list);
    const QRect r = list.CellRect(row, col);
    const QPoint p = list.viewport()->mapTo(&list, QPoint(r.right() - 2, r.center().y()));
    return wt::Pixel(img, p.x(), p.y());
  }
};

TEST_F(ColorListTest, TheLatestEntryOfACellWinsAndOthersShowSystemColours) {
  QPalette own = list.palette();
  own.setColor(QPalette::Base, QColor(0, 90, 0));
  list.setPalette(own);
  // Arguments are row, column, text colour, then background; a second call on the same cell must
  // replace the first.
  list.SetCellColor(1, 1, RGB(0, 0, 0), RGB(200, 0, 0));
  list.SetCellColor(1, 1, RGB(0, 0, 0), RGB(0, 0, 200));
  EXPECT_EQ(Back(1, 1), wt::Rgb(0, 0, 200));
  // The list's own Base was set to green, yet an uncoloured cell is expected to show the
  // application palette's Base.
  EXPECT_EQ(Back(0, 0), QApplication::palette().color(QPalette::Base).rgb() & 0xFFFFFF);
  list.SetRowColor(2, RGB(255, 255, 255), RGB(10, 10, 10));
  EXPECT_EQ(Back(2, 0), wt::Rgb(10, 10, 10));
  EXPECT_EQ(Back(2, 1), wt::Rgb(10, 10, 10));
  list.ClearColors();
  EXPECT_EQ(Back(2, 0), QApplication::palette().color(QPalette::Base).rgb() & 0xFFFFFF);
  // A list without columns colours no row.
  CColorListCtrl bare;
  bare.InsertItem(0, "x");
  // With no columns, SetRowColor colours nothing, so CellColours still reports the palette's Base
  // as the background.
  bare.SetRowColor(0, 0, 0);
  COLORREF text = 0, back = 0;
  bare.CellColours(0, 0, text, back);
  EXPECT_EQ(ToQColor(back), QApplication::palette().color(QPalette::Base));
}

TEST_F(ColorListTest, AfterADeleteEveryRowKeepsItsColours) {
  list.SetRowColor(2, 0, RGB(200, 0, 0));
  list.SetRowColor(3, 0, RGB(0, 200, 0));
  list.SetItemText(3, 0, "three");
  list.SetItemText(4, 0, "four");
  // Row 2's red goes with it; row 3's green must move up to index 2 with its text.
  ASSERT_TRUE(list.DeleteItem(2));
  EXPECT_EQ(list.topLevelItem(2)->text(0), "three");
  EXPECT_EQ(Back(2, 0), wt::Rgb(0, 200, 0)) << "row three moved up with its colour";
  EXPECT_EQ(Back(3, 0), QApplication::palette().color(QPalette::Base).rgb() & 0xFFFFFF);
  // A row inserted above pushes it down, colour and all.
  list.InsertItem(1, "new");
  EXPECT_EQ(list.topLevelItem(3)->text(0), "three");
  EXPECT_EQ(Back(3, 0), wt::Rgb(0, 200, 0));
  EXPECT_EQ(Back(1, 0), QApplication::palette().color(QPalette::Base).rgb() & 0xFFFFFF);
  // An index past the last row is refused with false.
  EXPECT_FALSE(list.DeleteItem(17));
  list.DeleteAllItems();
  EXPECT_EQ(list.GetItemCount(), 0);
}

TEST(JodeListCtrl, ClicksSelectNothing) {
  CJodeListCtrl list;
  list.resize(200, 120);
  list.setColumnCount(1);
  for (int i = 0; i < 3; ++i) list.addTopLevelItem(new QTreeWidgetItem(QStringList{QString::number(i)}));
  const QPoint p = list.visualItemRect(list.topLevelItem(1)).center();
  // A single and a double click on row 1 must leave no selection and no current index.
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, p);
  QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, p);
  EXPECT_TRUE(list.selectedItems().isEmpty());
  EXPECT_FALSE(list.currentIndex().isValid());
  // The program still selects.
  list.setCurrentItem(list.topLevelItem(2));
  EXPECT_EQ(list.selectedItems().size(), 1);
}

TEST(ListShots, ListsInBothLanguages) {
  ShotSheet sheet("widgets/lists", 2, 1);
  for (bool zh : {false, true}) {
    // Sets the language for this pass of the loop only.
    wt::LanguageScope lang(zh);
    const QString l = zh ? "zh " : "en ";
    CListCtrlCl list;
    list.resize(380, 170);
    list.InsertColumn(0, zh ? QString::fromUtf8("通道") : "Channel", LVCFMT_CENTER, 100);
    list.InsertColumn(1, zh ? QString::fromUtf8("增益") : "Gain", LVCFMT_LEFT, 120);
    list.InsertColumn(2, zh ? QString::fromUtf8("延时") : "Delay", LVCFMT_RIGHT, 120);
    for (int r = 0; r < 5; ++r) {
      list.InsertItem(r, QString::number(r + 1));
      list.SetItemText(r, 1, QString("%1 dB").arg(-r));
      list.SetItemText(r, 2, QString("%1 ms").arg(r * 0.5));
    }
    list.SetRowHeight(22);
    // Colours the background of row 3 in column 2, as in the fixture tests above.
    list.SetItemTextColor(2, 3, RGB(128, 128, 128));
    list.setCurrentItem(list.topLevelItem(1));
    sheet.Add(l + "list", &list);
    CColorListCtrl colours;
    colours.resize(380, 170);
    colours.InsertColumn(0, "A", 100);
    colours.InsertColumn(1, "B", 100);
    for (int r = 0; r < 5; ++r) colours.InsertItem(r, QString::number(r));
    // Arguments are row, text colour, then background.
    colours.SetRowColor(1, RGB(255, 255, 255), RGB(30, 90, 160));
    colours.SetCellColor(3, 1, RGB(200, 0, 0), RGB(255, 240, 200));
    sheet.Add(l + "colour list", &colours);
  }
  sheet.Save();
}

}  // namespace
