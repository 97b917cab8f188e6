/*
 * Checks CDropBtn, a button that opens a drop-down list window, through its colours, where the
 * list opens, how a choice comes back and how hover behaves, and then renders the button and its
 * open list in both languages to a shot sheet. The fixture creates the button inside a host widget
 * and initialises it. Tests that open the list show the host first, open it with a press on the
 * button, and then work on the CDropListBox that DropWnd() exposes.
 */
#include "controls/widgets/DropBtn.h"

#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "controls/widgets/DropWnd.h"
#include "support/ShotSheet.h"
#include "support/Shots.h"
#include "support/WidgetTestUtil.h"

namespace {

// Notify id passed to Init; the chosen signal must carry it back as its first argument.
constexpr int kNotify = 4711;

// The button is created in host's member initialiser, so host must stay declared before b; as b's
// Qt parent, host also deletes it.
struct DropBtnTest : ::testing::Test {
  QWidget host;
  CDropBtn* b = new CDropBtn(&host);
  void SetUp() override {
    host.resize(300, 260);
    b->setGeometry(20, 20, 90, 22);
    // kDefault for both colours gives the default faces and ink that the first test checks.
    ASSERT_TRUE(b->Init(kNotify, CDropBtn::kDefault, 0, CDropBtn::kDefault, nullptr));
  }
  void Fill(int n) {
    for (int i = 0; i < n; ++i) b->AddString(QString("Entry %1").arg(i));
  }
  // Opening the list needs an exposed window, so call this before any press that should open it.
  void ShowHost() {
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
  }
  CDropListBox* List() const { return b->DropWnd()->List(); }
};

TEST_F(DropBtnTest, DefaultColoursAndTheFace) {
  EXPECT_EQ(b->FaceColor(), QColor(255, 217, 205));
  EXPECT_EQ(b->InkColor(), QColor(0, 255, 0));
  // No selection, so the face area sampled at (10,3) holds no item text.
  b->SetCurSel(-1);
  const QImage img = shots::Grab(b);
  // Pixel 0 is the black frame, which the sampled colour must match exactly.
  EXPECT_EQ(wt::Pixel(img, 0, 0), 0u) << "black frame";
  EXPECT_EQ(wt::Pixel(img, 10, 3), wt::Rgb(255, 217, 205));
  // The arrow is searched for in the rightmost 30 of the 90 pixels.
  EXPECT_TRUE(wt::HasColour(img, QRect(60, 0, 30, 22), wt::Rgb(0, 255, 0))) << "the arrow";
  wt::Hover(b);
  EXPECT_EQ(wt::Pixel(shots::Grab(b), 10, 3), wt::Rgb(233, 229, 255));
  // Given colours replace both faces and the ink.
  CDropBtn own(&host);
  own.resize(90, 22);
  own.Init(1, RGB(10, 20, 30), RGB(40, 50, 60), RGB(200, 0, 0), nullptr);
  EXPECT_EQ(wt::Pixel(shots::Grab(&own), 10, 3), wt::Rgb(10, 20, 30));
  EXPECT_TRUE(wt::HasColour(shots::Grab(&own), QRect(60, 0, 30, 22), wt::Rgb(200, 0, 0)));
}

TEST_F(DropBtnTest, OpensBelowEvenAtTheBottomOfTheWorkArea) {
  ShowHost();
  Fill(20);
  const QRect work = b->screen()->availableGeometry();
  // Two placements: near the top of the work area, and low enough that the button ends about 40
  // pixels above its bottom, where a list of full height would not fit below.
  for (int top : {work.top() + 10, work.bottom() - 40 - b->y()}) {
    host.move(work.left() + 10, top);
    // Lets the move take effect so mapToGlobal below sees the new position.
    QCoreApplication::processEvents();
    wt::Press(b, {5, 5});
    ASSERT_TRUE(b->IsDropListOpen());
    const QRect g = b->DropWnd()->geometry();
    const QRect btn(b->mapToGlobal(QPoint(0, 0)), b->size());
    // QRect::bottom() is the last row of the button, so the list's first row overlaps the button's
    // last row.
    EXPECT_EQ(g.top(), btn.bottom()) << top;
    // Twenty entries are more than fit, so the list is capped at kMaxListHeight plus one row.
    EXPECT_EQ(g.height(), CDropBtn::kMaxListHeight + 1);
    EXPECT_EQ(g.width(), 90);
    // A second press on the button closes it; the grab goes with it.
    wt::Press(b, {5, 5});
    EXPECT_FALSE(b->IsDropListOpen());
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  }
}

TEST_F(DropBtnTest, AChoiceBecomesTheTextAndIsPostedWithTheNotifyId) {
  ShowHost();
  Fill(4);
  // The spy records (notify id, index) for each choice.
  QSignalSpy chosen(b, &CDropBtn::chosen);
  wt::Press(b, {5, 5});
  const QPoint p = List()->ItemRect(2).center();
  // The pointer moves over item 2 before the press, as a real pointer would.
  wt::Move(List(), p);
  wt::Press(List(), p);
  wt::Release(List(), p);
  EXPECT_FALSE(b->IsDropListOpen());
  EXPECT_EQ(b->text(), "Entry 2");
  EXPECT_EQ(b->GetCurSel(), 2);
  // The signal is queued, so nothing arrives until the event loop runs.
  EXPECT_EQ(chosen.count(), 0) << "posted";
  QCoreApplication::processEvents();
  ASSERT_EQ(chosen.count(), 1);
  EXPECT_EQ(chosen.at(0).at(0).toInt(), kNotify);
  EXPECT_EQ(chosen.at(0).at(1).toInt(), 2);
  // Without the text option the caption stays.
  b->SetShowChoiceAsText(false);
  wt::Press(b, {5, 5});
  // Down moves from the current selection 2 to 3, and Return takes it; the index changes but the
  // caption keeps the previous choice.
  QTest::keyClick(List(), Qt::Key_Down);
  QTest::keyClick(List(), Qt::Key_Return);
  EXPECT_EQ(b->text(), "Entry 2");
  EXPECT_EQ(b->GetCurSel(), 3);
}

TEST_F(DropBtnTest, HoverFollowsThePointerAndAPressClearsIt) {
  wt::Hover(b);
  EXPECT_TRUE(b->GetHover());
  wt::Leave(b);
  EXPECT_FALSE(b->GetHover());
  // Hover is set again first, so the press below is what has to clear it.
  wt::Hover(b);
  ShowHost();
  wt::Press(b, {5, 5});
  EXPECT_FALSE(b->GetHover());
  // Escape in the list closes it, as a second press on the button does.
  QTest::keyClick(List(), Qt::Key_Escape);
  EXPECT_FALSE(b->IsDropListOpen());
}

TEST(DropBtnShots, ButtonAndOpenList) {
  ShotSheet sheet("widgets/dropbtn", 3, 2);
  for (bool zh : {true, false}) {
    // Switches the UI language for this round only.
    wt::LanguageScope lang(zh);
    // Host and button are local to each round, so both languages start from fresh widgets.
    QWidget host;
    host.resize(180, 200);
    CDropBtn b(&host);
    b.setGeometry(10, 10, 110, 22);
    b.Init(1, CDropBtn::kDefault, 0, RGB(30, 60, 160), nullptr);
    const char* en[] = {"Front left", "Front right", "Rear left", "Rear right", "Subwoofer"};
    const char* cn[] = {"前左", "前右", "后左", "后右", "低音"};
    for (int i = 0; i < 5; ++i) b.AddString(QString::fromUtf8(zh ? cn[i] : en[i]));
    b.SetCurSel(1);
    const QString l = zh ? "zh " : "en ";
    sheet.Add(l + "normal", &b);
    // Hover is taken before the host is shown, and dropped again before the list opens.
    wt::Hover(&b);
    sheet.Add(l + "hover", &b);
    wt::Leave(&b);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    wt::Press(&b, {5, 5});
    wt::Move(b.DropWnd()->List(), b.DropWnd()->List()->ItemRect(3).center());
    sheet.Add(l + "open list", b.DropWnd());
    // Closes the list before the host goes out of scope.
    QTest::keyClick(b.DropWnd()->List(), Qt::Key_Escape);
  }
  sheet.Save();
}

}  // namespace
