/*
 * Tests CEnTabCtrl, the tab control that draws its own look, through a subclass that logs every
 * main-border, item and item-border call before passing it on. The fixture turns the global custom
 * look on for each test and off again in TearDown. It also sets a fixed size, background, draw
 * type 2 and a 30-pixel font. Tests check colours read from grabbed images, the order and
 * rectangles of draw calls, the cursor shape, selection signals and the page area. The shot test
 * builds labelled images for both languages, both colour depths and draw type 0.
 */
#include <QFontInfo>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <type_traits>

#include "controls/widgets/EnTabCtrl.h"
#include "res/WinFont.h"
#include "support/ShotSheet.h"
#include "support/Shots.h"
#include "support/WidgetTestUtil.h"

namespace {

// The base tab control cannot be made on its own; only a derived look such as CEnTabCtrl can.
static_assert(std::is_abstract_v<CBaseTabCtrl>, "the base leaves the look to a derived class");

// This is the same colour as the dialog brush checked in the set-up tests, so the tabs sit on the
// usual form background.
constexpr COLORREF kBack = RGB(227, 228, 238);

// Records every draw call, then draws as the real control does.
struct RecordingTabs : CEnTabCtrl {
  struct Call {
    char what;  // 'M' main border, 'I' item, 'B' item border
    int item;
    bool selected;
    QRect rect;
  };
  std::vector<Call> calls;
  using CEnTabCtrl::CEnTabCtrl;
  void DrawItem(DrawRecord& r) override {
    calls.push_back({'I', r.item, r.selected, r.rect});
    CEnTabCtrl::DrawItem(r);
  }
  void DrawItemBorder(DrawRecord& r) override {
    calls.push_back({'B', r.item, r.selected, r.rect});
    CEnTabCtrl::DrawItemBorder(r);
  }
  void DrawMainBorder(DrawRecord& r) override {
    calls.push_back({'M', r.item, r.selected, r.rect});
    CEnTabCtrl::DrawMainBorder(r);
  }
  // Clearing first means calls holds only the draw calls of this one grab.
  QImage Paint() {
    calls.clear();
    return shots::Grab(this);
  }
};

struct TabCtrlTest : ::testing::Test {
  RecordingTabs tabs;
  void SetUp() override {
    // EnableCustomLook is set on the class, not on one control, so TearDown must switch it off or
    // later tests would start with it on.
    CEnTabCtrl::EnableCustomLook(true, 31);
    tabs.resize(700, 200);
    tabs.SetBkgndColor(kBack);
    tabs.EnableDraw(2);
    // A tall row keeps the tab text clear of the faces' bottom bands.
    QFont f = tabs.font();
    f.setPixelSize(30);
    tabs.setFont(f);
  }
  void TearDown() override { CEnTabCtrl::EnableCustomLook(false, 0); }
  void AddTabs(int n) {
    for (int i = 0; i < n; ++i) tabs.InsertItem(i, QString("Page %1").arg(i));
  }
};

TEST_F(TabCtrlTest, FaceAndTextColoursOfTheMainFormsLook) {
  AddTabs(6);
  tabs.SetCurSel(1);
  const QImage img = tabs.Paint();
  const QRect t2 = tabs.GetItemRect(2), t3 = tabs.GetItemRect(3), t1 = tabs.GetItemRect(1);
  // Tab 2's face top is Darken((127, 168, 222), 0.9) = (114, 151, 199), while tab 3 is drawn in
  // the background colour.
  EXPECT_EQ(wt::Pixel(img, t2.center().x(), t2.top() + 1), wt::Rgb(114, 151, 199));
  EXPECT_EQ(wt::Pixel(img, t3.center().x(), t3.top() + 1), wt::Rgb(227, 228, 238)) << "tab 3";
  // The pixel just above tab 1's item rectangle belongs to the current tab, because its drawing is
  // grown two pixels upwards.
  EXPECT_EQ(wt::Pixel(img, t1.center().x(), t1.top() - 1), wt::Rgb(0, 0, 0)) << "selected: from black";
  // The gradients end near Darken(background, 0.7) = (158, 159, 166).
  EXPECT_TRUE(wt::HasNear(img, QRect(t2.center().x(), t2.bottom(), 1, 1), wt::Rgb(158, 159, 166), 6));
  EXPECT_TRUE(wt::HasNear(img, QRect(t3.center().x(), t3.bottom(), 1, 1), wt::Rgb(158, 159, 166), 6));
  EXPECT_TRUE(wt::HasNear(img, t1, wt::Rgb(229, 0, 0), 12)) << "selected text";
  EXPECT_TRUE(wt::HasNear(img, t2, wt::Rgb(229, 229, 229), 8)) << "other text";
  EXPECT_EQ(tabs.GetTabTextColor(true), RGB(229, 0, 0));
  EXPECT_EQ(tabs.GetTabTextColor(false), RGB(229, 229, 229));
  // At 8 bits per pixel the faces are flat.
  tabs.SetColorDepth(8);
  const QImage flat = tabs.Paint();
  // At depth 8 the bottom of tab 2 equals its top colour, so no gradient is drawn.
  EXPECT_EQ(wt::Pixel(flat, t2.center().x(), t2.bottom()), wt::Rgb(114, 151, 199));
}

TEST_F(TabCtrlTest, DarkenAndLightenClampTheirFactor) {
  const COLORREF c = RGB(200, 100, 10);
  // Darken scales each channel by the factor after clamping it to 0..1. So 0.5 halves each
  // channel, 1.7 acts as 1 and -2 acts as 0.
  EXPECT_EQ(CEnTabCtrl::Darken(c, 0.5), RGB(100, 50, 5));
  EXPECT_EQ(CEnTabCtrl::Darken(c, 1.7), c);
  EXPECT_EQ(CEnTabCtrl::Darken(c, -2), RGB(0, 0, 0));
  // Lighten clamps its factor to at least 1 and caps each channel at 255. So 200 × 1.5 = 300
  // becomes 255, and 0.3 acts as 1.
  EXPECT_EQ(CEnTabCtrl::Lighten(c, 1.5), RGB(255, 150, 15));
  EXPECT_EQ(CEnTabCtrl::Lighten(c, 0.3), c);
  // 127 × 0.9 = 114.3, 168 × 0.9 = 151.2 and 222 × 0.9 = 199.8, so the channels are truncated, not
  // rounded.
  EXPECT_EQ(CEnTabCtrl::Darken(RGB(127, 168, 222), 0.9), RGB(114, 151, 199));
}

TEST_F(TabCtrlTest, HandOnlyOverATabThatCanBeChosen) {
  AddTabs(6);
  tabs.SetCurSel(1);
  for (int i = 0; i < 6; ++i) {
    wt::Move(&tabs, tabs.GetItemRect(i).center());
    // The hand shows over every tab except the current one and tab 3, and the widget's cursor
    // shape must follow ShowsHand.
    const bool hand = i != 1 && i != 3;
    EXPECT_EQ(tabs.ShowsHand(), hand) << i;
    EXPECT_EQ(tabs.cursor().shape(), hand ? Qt::PointingHandCursor : Qt::ArrowCursor) << i;
  }
  // (600, 150) is below the tab row, so no tab is under the pointer.
  wt::Move(&tabs, QPoint(600, 150));
  EXPECT_FALSE(tabs.ShowsHand());
}

TEST_F(TabCtrlTest, CurrentTabLastGrownTwoPixelsUpAndDown) {
  AddTabs(5);
  tabs.SetCurSel(2);
  tabs.Paint();
  // Tabs are drawn from last to first, with the current tab held back and drawn last so that it
  // lies over its neighbours.
  const std::vector<int> order{4, 3, 1, 0, 2};
  ASSERT_EQ(tabs.calls.size(), 1 + 2 * order.size());
  EXPECT_EQ(tabs.calls[0].what, 'M');
  // The main border's rectangle starts two pixels above the page area.
  EXPECT_EQ(tabs.calls[0].rect.top(), tabs.PageRect().top() - 2);
  for (size_t k = 0; k < order.size(); ++k) {
    const auto& item = tabs.calls[1 + 2 * k];
    const auto& border = tabs.calls[2 + 2 * k];
    const int i = order[k];
    const QRect r = tabs.GetItemRect(i);
    EXPECT_EQ(item.what, 'I');
    EXPECT_EQ(border.what, 'B');
    EXPECT_EQ(item.item, i);
    EXPECT_EQ(item.selected, i == 2);
    // The current tab's rectangle is grown by two pixels at top and bottom, and every other tab
    // loses two pixels at its bottom.
    EXPECT_EQ(item.rect, i == 2 ? r.adjusted(0, -2, 0, 2) : r.adjusted(0, 0, 0, -2)) << i;
    EXPECT_EQ(border.rect, item.rect);
  }
  // With no current tab, every tab is drawn unselected.
  tabs.SetCurSel(-1);
  tabs.Paint();
  // Five tabs with no current one give one main border plus five item and border pairs. They end
  // at tab 0, so the order is simply last to first.
  ASSERT_EQ(tabs.calls.size(), 11u);
  for (const auto& c : tabs.calls) EXPECT_FALSE(c.selected);
  EXPECT_EQ(tabs.calls.back().item, 0);
}

TEST_F(TabCtrlTest, EnableDrawRefusesTypesOutsideZeroToTwo) {
  // Out-of-range types return false and leave the draw type as it was, here 2 from SetUp.
  EXPECT_FALSE(tabs.EnableDraw(3));
  EXPECT_FALSE(tabs.EnableDraw(-1));
  EXPECT_EQ(tabs.GetDrawType(), 2);
  EXPECT_TRUE(tabs.EnableDraw(0));
  EXPECT_EQ(tabs.GetDrawType(), 0);
  // Type 0 is the Qt style's: no call reaches the look.
  AddTabs(3);
  tabs.Paint();
  EXPECT_TRUE(tabs.calls.empty());
  // Type 1 draws each tab through the look inside the style's frame.
  tabs.EnableDraw(1);
  tabs.Paint();
  // With three tabs, three calls mean one call per tab.
  EXPECT_EQ(tabs.calls.size(), 3u);
}

TEST_F(TabCtrlTest, AContainerWithThreePagesAndNoTab) {
  QWidget* pages[3];
  for (auto*& p : pages) {
    p = new QWidget(&tabs);
    p->setGeometry(tabs.PageRect());
  }
  pages[1]->hide();
  pages[2]->hide();
  // With no tabs the row takes no height and nothing is chosen. The page area is the widget inset
  // by 2 on each side, so 700 × 200 gives (2, 2, 696, 196).
  EXPECT_EQ(tabs.RowHeight(), 0);
  EXPECT_EQ(tabs.GetCurSel(), -1);
  EXPECT_EQ(tabs.PageRect(), QRect(2, 2, 696, 196));
  EXPECT_EQ(tabs.HitTest(QPoint(10, 5)), -1);
  const QImage img = tabs.Paint();
  ASSERT_EQ(tabs.calls.size(), 1u);
  EXPECT_EQ(tabs.calls[0].what, 'M');
  // With no tabs, the main border covers the whole widget.
  EXPECT_EQ(tabs.calls[0].rect, tabs.rect());
  // Main border: Lighten and Darken of the colour of tab 3, the last drawn.
  EXPECT_EQ(wt::Pixel(img, 0, 50), wt::Rgb(255, 255, 255));
  EXPECT_EQ(wt::Pixel(img, 699, 50), wt::Rgb(170, 171, 178));
}

TEST_F(TabCtrlTest, ClickingAnotherTabChoosesIt) {
  AddTabs(4);
  QSignalSpy changes(&tabs, &CBaseTabCtrl::selChange);
  wt::Press(&tabs, tabs.GetItemRect(2).center());
  EXPECT_EQ(tabs.GetCurSel(), 2);
  // Pressing another tab makes it current and emits selChange once.
  ASSERT_EQ(changes.count(), 1);
  wt::Press(&tabs, tabs.GetItemRect(2).center());
  EXPECT_EQ(changes.count(), 1) << "the current tab again";
}

TEST_F(TabCtrlTest, TheTabFontResolvesToTheArialSubstitute) {
  EXPECT_EQ(tabs.TabFont().family(), "Microsoft Verdana");
  // "Microsoft Verdana" is the family asked for, and QFontInfo shows that it resolves to the same
  // family as Arial on this system.
  EXPECT_EQ(QFontInfo(tabs.TabFont()).family(), QFontInfo(winfont::Arial(20)).family());
}

TEST(TabCtrlShots, MainFormLook) {
  // There is no fixture here, so the shot test turns the custom look on itself and off again at
  // the end.
  CEnTabCtrl::EnableCustomLook(true, 31);
  ShotSheet sheet("widgets/tabs", 1, 1);
  for (bool zh : {false, true}) {
    wt::LanguageScope lang(zh);
    const char* en[] = {"Output", "Input", "Mixer", "Delay", "Settings"};
    const char* cn[] = {"输出", "输入", "混音", "延时", "设置"};
    for (int depth : {32, 8}) {
      CEnTabCtrl tabs;
      tabs.setFont(winfont::Arial(24));
      tabs.resize(520, 80);
      tabs.SetBkgndColor(kBack);
      tabs.EnableDraw(2);
      tabs.SetColorDepth(depth);
      for (int i = 0; i < 5; ++i) tabs.InsertItem(i, QString::fromUtf8(zh ? cn[i] : en[i]));
      tabs.SetCurSel(1);
      sheet.Add(QString("%1 depth %2").arg(zh ? "zh" : "en").arg(depth), &tabs);
    }
    // This control is built without EnableDraw or a background colour, to compare the style's own
    // look with the drawn one.
    CEnTabCtrl styled;
    styled.setFont(winfont::Arial(24));
    styled.resize(520, 80);
    for (int i = 0; i < 5; ++i) styled.InsertItem(i, QString::fromUtf8(zh ? cn[i] : en[i]));
    sheet.Add(QString(zh ? "zh" : "en") + " draw type 0", &styled);
  }
  // A control with no tabs shows only its main border.
  CEnTabCtrl empty;
  empty.resize(520, 80);
  empty.EnableDraw(2);
  sheet.Add("no tab", &empty);
  sheet.Save();
  CEnTabCtrl::EnableCustomLook(false, 0);
}

}  // namespace
