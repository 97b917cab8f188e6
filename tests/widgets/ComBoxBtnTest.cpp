/*
 * Tests CComBoxBtn, a bitmap button that opens a popup window (DropWnd) holding a CDropListBox and
 * reports a pick through a queued chosen signal. The fixture registers a 75x19 face and a hover
 * face, creates the drop list with kComboNotify, turns on hover notices and spies on chosen; List
 * reaches the list inside the popup. Tests that open the popup first call ShowHost, so the button
 * has an exposed window and a screen to place the popup on. The tests cover placement and height,
 * choosing by click, keys and wheel, every way of closing without a choice, headers, bad indexes,
 * calls made before the list exists, colours and screenshots.
 */
#include "controls/widgets/ComBoxBtn.h"

#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "controls/widgets/DropWnd.h"
#include "controls/widgets/FaceSource.h"
#include "res/SkinPainter.h"
#include "support/ShotSheet.h"
#include "support/WidgetTestUtil.h"

namespace {

// Face ids registered in SetUp; the button takes its size from the 75x19 face.
constexpr unsigned kFace = 90101, kHoverFace = 90102;
constexpr int kComboNotify = 36941;

struct ComBoxBtnTest : ::testing::Test {
  QWidget host;
  CComBoxBtn* b = new CComBoxBtn(&host);
  // Created in SetUp once the list exists; deleted in TearDown, or earlier by a test that deletes
  // b.
  QSignalSpy* chosen = nullptr;
  void SetUp() override {
    QPixmap face(75, 19), hover(75, 19);
    face.fill(QColor(60, 60, 60));
    hover.fill(QColor(90, 90, 90));
    faces::RegisterBitmap(kFace, face);
    faces::RegisterBitmap(kHoverFace, hover);
    host.resize(300, 200);
    b->move(20, 20);
    b->SetBitmap(kFace, kHoverFace);
    ASSERT_TRUE(b->CreateDropList(&host, kComboNotify));
    // Hover notices are on for every test in this fixture.
    b->EnableHoverNotify(true);
    chosen = new QSignalSpy(b, &CComBoxBtn::chosen);
  }
  void TearDown() override {
    delete chosen;
    faces::ClearRegistered();
  }
  void Fill(int n) {
    for (int i = 0; i < n; ++i) b->AddString(QString("Item %1").arg(i));
  }
  void ShowHost() {
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
  }
  CDropListBox* List() const { return b->DropWnd()->List(); }
  // Sends one wheel event with a vertical angle delta; 120 is one notch, so 40 is a third of one.
  static void Wheel(QWidget* w, int delta) {
    QWheelEvent e(QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, delta), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
  }
  // After any close there must be no popup and no mouse or keyboard grab left, since either would
  // keep taking input.
  static void NoPopupLeft() {
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    EXPECT_EQ(QWidget::keyboardGrabber(), nullptr);
  }
};

TEST_F(ComBoxBtnTest, TakesItsFaceSize) { EXPECT_EQ(b->size(), QSize(75, 19)); }

TEST_F(ComBoxBtnTest, ShowsTheHandCursor) { EXPECT_EQ(b->cursor().shape(), Qt::PointingHandCursor); }

// Below the button the popup is one pixel taller than the rows: 3 items give 43 against 3*14=42
// with no scroll bar, and 20 items give 131 against the 130 cap with a scroll bar. The extra pixel
// is the row shared with the button's bottom.
TEST_F(ComBoxBtnTest, PopupHeightsBelowTheButton) {
  ShowHost();
  struct Case {
    int count, height;
    bool scroll;
  };
  for (Case c : {Case{3, 43, false}, Case{20, 131, true}}) {
    b->ResetContent();
    Fill(c.count);
    wt::Press(b, {5, 5});
    ASSERT_TRUE(b->IsDropListOpen());
    const QRect g = b->DropWnd()->geometry();
    const QRect btn(b->mapToGlobal(QPoint(0, 0)), b->size());
    EXPECT_EQ(g.height(), c.height) << c.count;
    EXPECT_EQ(g.top(), btn.bottom()) << "overlaps the button's last row";
    EXPECT_EQ(g.left(), btn.left());
    EXPECT_EQ(g.width(), 75);
    EXPECT_EQ(List()->HasScrollBar(), c.scroll);
    QTest::keyClick(List(), Qt::Key_Escape);
    EXPECT_FALSE(b->IsDropListOpen());
    NoPopupLeft();
  }
}

TEST_F(ComBoxBtnTest, NearTheBottomOfTheWorkAreaItOpensAbove) {
  ShowHost();
  const QRect work = b->screen()->availableGeometry();
  for (int n : {20, 5}) {
    b->ResetContent();
    Fill(n);
    // Puts the button's top about 40 pixels above the bottom of the work area, too little room
    // below, so the list must open above.
    host.move(work.left() + 10, work.bottom() - 40 - b->y());
    QCoreApplication::processEvents();
    wt::Press(b, {5, 5});
    const QRect g = b->DropWnd()->geometry();
    const QRect btn(b->mapToGlobal(QPoint(0, 0)), b->size());
    // Above, no row is shared: 5 items give 70 and 20 items hit the 130 cap.
    EXPECT_EQ(g.height(), std::min(130, n * 14)) << n;
    EXPECT_EQ(g.bottom() + 1, btn.top()) << "touches the button's top edge";
    QTest::keyClick(List(), Qt::Key_Escape);
  }
}

TEST_F(ComBoxBtnTest, AClickOnAnItemShowsItsTextThenPosts) {
  ShowHost();
  Fill(3);
  b->SetCurSel(0);
  QString textAtSignal;
  QObject::connect(b, &CComBoxBtn::chosen, b, [&] { textAtSignal = b->text(); });
  wt::Press(b, {5, 5});
  // The release of the opening click lands on the list and chooses nothing.
  const QRect item1 = List()->ItemRect(1);
  wt::Release(List(), item1.center());
  EXPECT_TRUE(b->IsDropListOpen());
  wt::Move(List(), item1.center());
  EXPECT_EQ(List()->Highlight(), 1);
  EXPECT_EQ(b->GetCurSel(), 0) << "the highlight commits nothing";
  wt::Press(List(), item1.center());
  wt::Release(List(), item1.center());
  EXPECT_FALSE(b->IsDropListOpen());
  NoPopupLeft();
  EXPECT_EQ(b->text(), "Item 1");
  EXPECT_EQ(b->GetCurSel(), 1);
  EXPECT_TRUE(b->GetHover()) << "the hover look stays after a choice";
  // chosen is queued, so it arrives only after processEvents; by then the button already shows the
  // new text.
  EXPECT_EQ(chosen->count(), 0) << "posted, not sent";
  QCoreApplication::processEvents();
  ASSERT_EQ(chosen->count(), 1);
  // The arguments are the notify id given to CreateDropList and the chosen index.
  EXPECT_EQ(chosen->at(0).at(0).toInt(), kComboNotify);
  EXPECT_EQ(chosen->at(0).at(1).toInt(), 1);
  EXPECT_EQ(textAtSignal, "Item 1");
  wt::Leave(b);
  EXPECT_FALSE(b->GetHover());
}

TEST_F(ComBoxBtnTest, ClosingWithoutAChoiceChangesNothing) {
  ShowHost();
  Fill(4);
  b->SetCurSel(2);
  // Each closer runs after Down has moved the highlight to 3, so a close that committed the
  // highlight would show Item 3.
  struct Closer {
    const char* what;
    std::function<void(ComBoxBtnTest&)> close;
  };
  const Closer closers[] = {
      {"escape", [](ComBoxBtnTest& t) { QTest::keyClick(t.List(), Qt::Key_Escape); }},
      {"click outside",
       [](ComBoxBtnTest& t) { wt::Press(t.b->DropWnd(), t.b->DropWnd()->mapFromGlobal(QPoint(0, 0)) + QPoint(1, 1)); }},
      {"click on the button",
       [](ComBoxBtnTest& t) { wt::Press(t.b->DropWnd(), t.b->DropWnd()->mapFromGlobal(t.b->mapToGlobal(QPoint(5, 5)))); }},
      {"deactivation",
       [](ComBoxBtnTest& t) {
         QEvent e(QEvent::WindowDeactivate);
         QApplication::sendEvent(t.b->DropWnd(), &e);
       }},
      {"hide", [](ComBoxBtnTest& t) { t.b->hide(); }},
      {"disable", [](ComBoxBtnTest& t) { t.b->setEnabled(false); }},
  };
  // The button is shown and enabled again each round, because the last two closers hide and
  // disable it.
  for (const Closer& c : closers) {
    b->show();
    b->setEnabled(true);
    wt::Press(b, {5, 5});
    ASSERT_TRUE(b->IsDropListOpen()) << c.what;
    EXPECT_EQ(List()->Highlight(), 2) << "opens on the committed item";
    QTest::keyClick(List(), Qt::Key_Down);
    c.close(*this);
    EXPECT_FALSE(b->IsDropListOpen()) << c.what;
    NoPopupLeft();
    EXPECT_EQ(b->GetCurSel(), 2) << c.what;
    EXPECT_EQ(b->text(), "Item 2") << c.what;
  }
  QCoreApplication::processEvents();
  EXPECT_EQ(chosen->count(), 0);
}

// Deleting b with its list open must drop the popup and every grab. b and chosen are then cleared,
// so TearDown's delete of chosen does nothing.
TEST_F(ComBoxBtnTest, DestroyingTheButtonClosesItsOpenList) {
  ShowHost();
  Fill(3);
  wt::Press(b, {5, 5});
  ASSERT_NE(QApplication::activePopupWidget(), nullptr);
  delete b;
  NoPopupLeft();
  b = nullptr;
  delete chosen;
  chosen = nullptr;
}

// From item 1, Down, Down, Up lights 2 without committing it; Return commits it and posts once
// with index 2.
TEST_F(ComBoxBtnTest, KeysMoveTheHighlightAndEnterChooses) {
  ShowHost();
  Fill(5);
  b->SetCurSel(1);
  wt::Press(b, {5, 5});
  QTest::keyClick(List(), Qt::Key_Down);
  QTest::keyClick(List(), Qt::Key_Down);
  QTest::keyClick(List(), Qt::Key_Up);
  EXPECT_EQ(List()->Highlight(), 2);
  EXPECT_EQ(b->GetCurSel(), 1);
  QTest::keyClick(List(), Qt::Key_Return);
  EXPECT_FALSE(b->IsDropListOpen());
  EXPECT_EQ(b->GetCurSel(), 2);
  QCoreApplication::processEvents();
  ASSERT_EQ(chosen->count(), 1);
  EXPECT_EQ(chosen->at(0).at(1).toInt(), 2);
}

// The second AddItem argument names a group, and index 2 opens group 2 as a header. A click on it
// keeps the list open, Down from it goes to 3, Up from 3 jumps to 1, and SetCurSel(2) leaves no
// selection (-1).
TEST_F(ComBoxBtnTest, HeadersAreNeverChosen) {
  ShowHost();
  b->AddItem("Inputs", 1, RGB(255, 255, 0), RGB(255, 255, 255));
  b->AddItem("AUX", 1, RGB(255, 255, 255), RGB(255, 255, 255));
  b->AddItem("Outputs", 2, RGB(255, 255, 0), RGB(255, 255, 255));
  b->AddItem("Front", 2, RGB(255, 255, 255), RGB(255, 255, 255));
  wt::Press(b, {5, 5});
  const QPoint header = List()->ItemRect(2).center();
  wt::Move(List(), header);
  wt::Press(List(), header);
  wt::Release(List(), header);
  EXPECT_TRUE(b->IsDropListOpen());
  QTest::keyClick(List(), Qt::Key_Down);  // from the header: the next item
  EXPECT_EQ(List()->Highlight(), 3);
  QTest::keyClick(List(), Qt::Key_Up);    // skips the header
  EXPECT_EQ(List()->Highlight(), 1);
  QTest::keyClick(List(), Qt::Key_Escape);
  b->SetCurSel(2);
  EXPECT_EQ(b->GetCurSel(), -1);
  QCoreApplication::processEvents();
  EXPECT_EQ(chosen->count(), 0);
}

// Deltas add up to a whole notch. Two -40s step nothing; the third makes -120 and steps 1 to 2. A
// -120 at the end keeps 2 but still posts, so the posts read 2, 2, 1.
TEST_F(ComBoxBtnTest, WheelStepsOncePerNotchAndTheEndItemStillPosts) {
  Fill(3);
  b->SetCurSel(1);
  for (int i = 0; i < 2; ++i) Wheel(b, -40);
  EXPECT_EQ(b->GetCurSel(), 1);
  Wheel(b, -40);
  EXPECT_EQ(b->GetCurSel(), 2);
  Wheel(b, -120);
  EXPECT_EQ(b->GetCurSel(), 2) << "held at the end";
  Wheel(b, 120);
  EXPECT_EQ(b->GetCurSel(), 1);
  EXPECT_EQ(b->text(), "Item 1");
  QCoreApplication::processEvents();
  ASSERT_EQ(chosen->count(), 3);
  EXPECT_EQ(chosen->at(0).at(1).toInt(), 2);
  EXPECT_EQ(chosen->at(1).at(1).toInt(), 2);
  EXPECT_EQ(chosen->at(2).at(1).toInt(), 1);
  // An empty list: nothing.
  b->ResetContent();
  Wheel(b, -120);
  QCoreApplication::processEvents();
  EXPECT_EQ(chosen->count(), 3);
}

// A notch over the button while it has no list to step is gone with it:
// the list made later moves only for notches made over it.
TEST(ComBoxBtnWheel, ANotchWithoutAListChangesNothingLater) {
  struct Case {
    const char* what;
    int early;  // the notch made while there is nothing to step
  };
  // Each early notch is tried with no list yet and with an empty list; either way it must leave no
  // remainder, so a later third of a notch in either direction steps nothing.
  for (const Case& c : {Case{"down", -120}, Case{"up", 120}, Case{"two down", -240}}) {
    for (bool created : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (created ? ", empty list" : ", no list yet"));
      QWidget host;
      CComBoxBtn* b = new CComBoxBtn(&host);
      QSignalSpy chosen(b, &CComBoxBtn::chosen);
      if (created) {
        ASSERT_TRUE(b->CreateDropList(&host, kComboNotify));
      }
      ComBoxBtnTest::Wheel(b, c.early);
      if (!created) {
        ASSERT_TRUE(b->CreateDropList(&host, kComboNotify));
      }
      for (int i = 0; i < 3; ++i) b->AddString(QString("Item %1").arg(i));
      b->SetCurSel(1);
      // Less than a notch in either direction steps nothing.
      const int way = c.early < 0 ? -1 : 1;
      ComBoxBtnTest::Wheel(b, way * 40);
      EXPECT_EQ(b->GetCurSel(), 1);
      ComBoxBtnTest::Wheel(b, -way * 40);
      EXPECT_EQ(b->GetCurSel(), 1);
      QCoreApplication::processEvents();
      EXPECT_EQ(chosen.count(), 0);
      // A whole notch the other way steps at once.
      ComBoxBtnTest::Wheel(b, -way * 120);
      // One full notch against the early one: after an early down it goes up from 1 to 0, and
      // after an early up it goes down from 1 to 2.
      EXPECT_EQ(b->GetCurSel(), c.early < 0 ? 0 : 2);
    }
  }
}

// Part of a notch turned over a list that is then replaced steps nothing of
// the new one.
TEST_F(ComBoxBtnTest, APartNotchOverOldItemsDoesNotStepNewOnes) {
  Fill(3);
  b->SetCurSel(1);
  // Two thirds of a notch are pending here; ResetContent must drop them, or the next -40 would
  // complete a notch and step.
  Wheel(b, -80);
  b->ResetContent();
  Fill(3);
  b->SetCurSel(1);
  Wheel(b, -40);
  EXPECT_EQ(b->GetCurSel(), 1);
  QCoreApplication::processEvents();
  EXPECT_EQ(chosen->count(), 0);
}

// Indexes past the end or below -1 are refused and 2 stays; -1 clears both the selection and the
// text; none of these calls post.
TEST_F(ComBoxBtnTest, SetCurSelShowsTextPostsNothingAndRefusesBadIndexes) {
  Fill(3);
  b->SetCurSel(2);
  EXPECT_EQ(b->text(), "Item 2");
  for (int bad : {3, -2, 99}) {
    b->SetCurSel(bad);
    EXPECT_EQ(b->GetCurSel(), 2);
    EXPECT_EQ(b->text(), "Item 2");
  }
  b->SetCurSel(-1);
  EXPECT_EQ(b->GetCurSel(), -1);
  EXPECT_TRUE(b->text().isEmpty());
  QCoreApplication::processEvents();
  EXPECT_EQ(chosen->count(), 0);
}

// Every list call made before CreateDropList returns -1 or does nothing, and the list never opens.
TEST(ComBoxBtn, ListCallsBeforeCreateDropListAreSafeNoOps) {
  CComBoxBtn b;
  EXPECT_EQ(b.AddString("x"), -1);
  EXPECT_EQ(b.InsertString(0, "x"), -1);
  EXPECT_EQ(b.AddItem("x", 1, 0, 0), -1);
  EXPECT_EQ(b.DeleteString(0), -1);
  b.ResetContent();
  b.SetCurSel(0);
  EXPECT_EQ(b.GetCurSel(), -1);
  b.ShowDropList();
  b.OnMouseWheel(-120);
  EXPECT_FALSE(b.IsDropListOpen());
}

// A name's lowest ink (the underscore of "Butter_W", "Link_Ril") lies at the
// bottom of its row, on the outline the next row shares: the next row's face
// must not paint it over.
TEST_F(ComBoxBtnTest, EachRowOfTheListShowsItsUnderscore) {
  ShowHost();
  for (int i = 0; i < 3; ++i) b->AddString(QStringLiteral("_"));
  wt::Press(b, {5, 5});
  ASSERT_TRUE(b->IsDropListOpen());
  CDropListBox* list = List();
  const QImage picture = list->grab().toImage();
  // The pixel at (2,7) is taken as the row face; any pixel whose lightness differs from it by more
  // than 60 counts as ink.
  const QColor face = picture.pixelColor(2, 7);
  const int rowHeight = list->ItemRect(1).top() - list->ItemRect(0).top();
  ASSERT_GT(rowHeight, 0);
  for (int row = 0; row < 3; ++row) {
    int ink = 0;
    // The row and the outline below it.
    for (int y = row * rowHeight; y <= (row + 1) * rowHeight && y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x) {
        const QColor c = picture.pixelColor(x, y);
        if (std::abs(c.lightness() - face.lightness()) > 60) ++ink;
      }
    EXPECT_GT(ink, 2) << "row " << row << " lost its underscore";
  }
  QTest::keyClick(list, Qt::Key_Escape);
}

// AddItem returns the new index, or -1 for a group that skips one (3 before 2). DeleteString
// returns 1, or -1 past the end; deleting index 0, the G1 header, drops the count from 4 to 2.
TEST_F(ComBoxBtnTest, AddItemAndDeleteStringResults) {
  EXPECT_EQ(b->AddItem("G1", 1, 0, 0), 0);
  EXPECT_EQ(b->AddItem("a", 1, 0, 0), 1);
  EXPECT_EQ(b->AddItem("G3", 3, 0, 0), -1);
  EXPECT_EQ(b->AddItem("G2", 2, 0, 0), 2);
  EXPECT_EQ(b->AddItem("b", 2, 0, 0), 3);
  EXPECT_EQ(b->DeleteString(9), -1);
  EXPECT_EQ(b->DeleteString(0), 1);
  EXPECT_EQ(b->GetCount(), 2);
  EXPECT_EQ(b->DeleteString(1), 1);
  EXPECT_EQ(b->GetCount(), 1);
}

// The text is red only for the kMixerSourceSelector id while g_MixerSourceIsInput is set and the
// button is not hovered; otherwise it is white.
TEST_F(ComBoxBtnTest, MixerSourceSelectorIsRedOnlyWithTheFlag) {
  Fill(2);
  b->SetCurSel(0);
  SetDlgCtrlID(b, CComBoxBtn::kMixerSourceSelector);
  EXPECT_EQ(b->CurrentTextColor(), RGB(255, 255, 255));
  g_MixerSourceIsInput = 1;
  EXPECT_EQ(b->CurrentTextColor(), RGB(255, 0, 0));
  const QImage img = b->grab().toImage();
  EXPECT_TRUE(wt::HasColour(img, QRect(5, 0, 50, 19), wt::Rgb(255, 0, 0)));
  // Another id ignores the flag; the hover look wins over it.
  b->SetHover(true);
  EXPECT_EQ(b->CurrentTextColor(), RGB(255, 255, 255));
  b->SetHover(false);
  SetDlgCtrlID(b, 2824);
  EXPECT_EQ(b->CurrentTextColor(), RGB(255, 255, 255));
}

// The unlit row fill is (27,34,50); the row under the pointer is (13,133,138) with near-white
// text.
TEST_F(ComBoxBtnTest, ListColours) {
  ShowHost();
  Fill(3);
  wt::Press(b, {5, 5});
  wt::Move(List(), List()->ItemRect(1).center());
  const QImage img = List()->grab().toImage();
  const QRect r0 = List()->ItemRect(0), r1 = List()->ItemRect(1);
  EXPECT_EQ(wt::Pixel(img, r0.left() + 2, r0.top() + 2), wt::Rgb(27, 34, 50));
  EXPECT_EQ(wt::Pixel(img, r1.left() + 2, r1.top() + 2), wt::Rgb(13, 133, 138));
  EXPECT_TRUE(wt::HasNear(img, r1, wt::Rgb(255, 255, 255), 60)) << "white text";
  QTest::keyClick(List(), Qt::Key_Escape);
}

// An id with no registered face keeps the resized size and paints the system face colour.
TEST_F(ComBoxBtnTest, AFaceIdNamingNoFaceDrawsTheSystemFace) {
  b->SetBitmap(77, 77);
  b->resize(60, 20);
  const QImage img = b->grab().toImage();
  EXPECT_EQ(b->size(), QSize(60, 20));
  EXPECT_EQ(wt::Pixel(img, 1, 1), CSkinPainter::SystemFaceColor().rgb() & 0xFFFFFF);
}

// Entering at (4,4) sends one notice, moving to the same point sends none and moving to (6,4)
// sends one, so two in all; hover also switches the face to kHoverFace.
TEST_F(ComBoxBtnTest, HoverNoticesGoOncePerPoint) {
  SetDlgCtrlID(b, 2824);
  QSignalSpy hover(b, &CComBoxBtn::hoverPosition);
  wt::Hover(b, {4, 4});
  wt::Move(b, {4, 4});
  wt::Move(b, {6, 4});
  ASSERT_EQ(hover.count(), 2);
  EXPECT_EQ(hover.at(0).at(1).toInt(), 2824);
  EXPECT_TRUE(b->GetHover());
  EXPECT_EQ(b->CurrentFace(), kHoverFace);
}

// A 3 by 2 sheet: the normal, hover and open-list shots in each language, with item 2 under the
// pointer in the open list.
TEST(ComBoxBtnShots, ButtonAndOpenList) {
  ShotSheet sheet("widgets/comboxbtn", 3, 2);
  for (bool zh : {true, false}) {
    wt::LanguageScope lang(zh);
    QWidget host;
    host.resize(160, 200);
    CComBoxBtn b(&host);
    b.move(10, 10);
    b.SetBitmap(701, 702);
    b.CreateDropList(&host, 1);
    const char* en[] = {"Hi-Level", "AUX", "Bluetooth", "Optical", "Off"};
    const char* cn[] = {"高电平", "AUX", "蓝牙", "光纤", "关"};
    for (int i = 0; i < 5; ++i) b.AddString(QString::fromUtf8(zh ? cn[i] : en[i]));
    b.SetCurSel(1);
    const QString l = zh ? "zh " : "en ";
    sheet.Add(l + "normal", &b);
    b.SetHover(true);
    sheet.Add(l + "hover", &b);
    b.SetHover(false);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    wt::Press(&b, {5, 5});
    wt::Move(b.DropWnd()->List(), b.DropWnd()->List()->ItemRect(2).center());
    sheet.Add(l + "open list", b.DropWnd());
    QTest::keyClick(b.DropWnd()->List(), Qt::Key_Escape);
  }
  sheet.Save();
}

}  // namespace
