/*
 * Tests CBitButton on a host widget: which face id it shows for hover, press, check and disabled
 * states, how its size follows the face while its corner stays, shared hover between partners,
 * hover-position signals, draw modes from template styles, and the link button's delayed click
 * codes. The fixture gives each test a button at (10,10) with the English page-swap faces; the
 * last test renders both languages, a captioned button and a disabled preset button into a saved
 * shot sheet.
 */
#include "controls/widgets/BitButton.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "controls/widgets/FaceSource.h"
#include "res/SkinPainter.h"
#include "res/WinFont.h"
#include "support/ShotSheet.h"
#include "support/WidgetTestUtil.h"

namespace {

// The page-swap (Mixer) faces: normal, hover, down, checked normal, checked
// hover, checked down, per language.
struct MixerFaces {
  unsigned n, h, d, cn, ch, cd;
};
// In both tables the checked-normal face reuses the down face and checked-down reuses normal, so a
// face id alone cannot tell those states apart.
constexpr MixerFaces kZh{1011, 1010, 1012, 1012, 1016, 1011};
constexpr MixerFaces kEn{1013, 1014, 1015, 1015, 1017, 1013};

struct BitButtonTest : ::testing::Test {
  // Declared before b so it exists when b's initializer runs; as b's Qt parent it deletes b when
  // the fixture goes.
  QWidget host;
  CBitButton* b = new CBitButton(&host);
  void SetUp() override {
    host.resize(200, 60);
    b->setGeometry(10, 10, 40, 16);
    // Set after the 40x16 geometry so the tests can check that the face size replaces it while the
    // top-left stays.
    b->SetBitmaps(kEn.n, kEn.h, kEn.d, kEn.cn, kEn.ch, kEn.cd);
  }
};

TEST_F(BitButtonTest, TakesTheSizeOfItsFaceKeepingItsCorner) {
  EXPECT_EQ(b->size(), CSkinPainter::FaceSize(SkinRes::Bitmap, kEn.n));
  EXPECT_EQ(b->pos(), QPoint(10, 10));
}

TEST_F(BitButtonTest, HoverPressAndLeaveChooseTheFaces) {
  EXPECT_EQ(b->CurrentFace(), kEn.n);
  wt::Hover(b);
  EXPECT_TRUE(b->GetHover());
  EXPECT_EQ(b->CurrentFace(), kEn.h);
  wt::Press(b);
  EXPECT_TRUE(b->IsPressed());
  EXPECT_EQ(b->CurrentFace(), kEn.d);
  // Pressed without hover shows the normal face.
  wt::Leave(b);
  EXPECT_TRUE(b->IsPressed());
  EXPECT_EQ(b->CurrentFace(), kEn.n);
  // Released outside the button, so the press ends without a click.
  wt::Release(b, QPoint(-20, -20));
  EXPECT_FALSE(b->IsPressed());
}

TEST_F(BitButtonTest, ReleaseInsideClicksReleaseOutsideDoesNot) {
  QSignalSpy clicks(b, &QAbstractButton::clicked);
  wt::Hover(b);
  wt::Press(b);
  wt::Release(b);
  EXPECT_EQ(clicks.count(), 1);
  wt::Press(b);
  wt::Release(b, QPoint(-30, -30));
  EXPECT_EQ(clicks.count(), 1);
  // A click does not toggle the button's own check state: pages do that.
  EXPECT_FALSE(b->GetCheck());
}

TEST_F(BitButtonTest, CheckSelectsTheCheckedSet) {
  b->SetCheck(true);
  EXPECT_TRUE(b->GetCheck());
  EXPECT_EQ(b->CurrentFace(), kEn.cn);
  wt::Hover(b);
  EXPECT_EQ(b->CurrentFace(), kEn.ch);
  wt::Press(b);
  EXPECT_EQ(b->CurrentFace(), kEn.cd);
  // Unchecked while still pressed, then released inside while hovered: the unchecked hover face
  // returns.
  b->SetCheck(false);
  wt::Release(b);
  EXPECT_EQ(b->CurrentFace(), kEn.h);
}

TEST_F(BitButtonTest, UncheckedIdsStandInForMissingCheckedOnes) {
  // Only three ids: the checked set falls back on these, as the assertions below expect.
  b->SetBitmaps(kEn.n, kEn.h, kEn.d);
  b->SetCheck(true);
  EXPECT_EQ(b->CurrentFace(), kEn.n);
  wt::Hover(b);
  EXPECT_EQ(b->CurrentFace(), kEn.h);
}

TEST_F(BitButtonTest, DisabledShowsTheDisabledFaceOfItsCheckState) {
  // First id for the unchecked state, second for checked, as the assertions below show.
  b->SetDisabledBitmaps(1131, 1129);
  b->setEnabled(false);
  EXPECT_EQ(b->CurrentFace(), 1131u);
  wt::Hover(b);
  // Neither hover nor press changes a disabled button's face.
  wt::Press(b);
  EXPECT_EQ(b->CurrentFace(), 1131u);
  b->SetCheck(true);
  EXPECT_EQ(b->CurrentFace(), 1129u);
}

TEST_F(BitButtonTest, DisablingTakesTheSizeOfTheDisabledFace) {
  // The preset-name button: no enabled faces, a wider disabled one.
  CBitButton preset(&host);
  preset.setGeometry(40, 2, 100, 30);
  preset.SetDisabledBitmaps(718, 716);
  preset.setEnabled(false);
  EXPECT_EQ(preset.size(), CSkinPainter::FaceSize(SkinRes::Bitmap, 718));
  EXPECT_EQ(preset.pos(), QPoint(40, 2));
  // The picture is the face at its own size, not a stretched copy.
  EXPECT_EQ(preset.grab().toImage().convertToFormat(QImage::Format_RGB32),
            CSkinPainter::Face(SkinRes::Bitmap, 718).toImage().convertToFormat(QImage::Format_RGB32));
}

TEST_F(BitButtonTest, ATemplateRectangleSetAfterTheFacesDoesNotStretchThem) {
  b->setGeometry(20, 20, 90, 40);
  host.show();  // a hidden widget hears of its new size when it is shown
  EXPECT_EQ(b->size(), CSkinPainter::FaceSize(SkinRes::Bitmap, kEn.n));
  EXPECT_EQ(b->pos(), QPoint(20, 20));
}

TEST_F(BitButtonTest, APartnerDestroyedFirstIsLeftAlone) {
  auto* p1 = new CBitButton(&host);
  b->SetPartners(p1, nullptr);
  // Deleted while still b's partner; the hover, leave and uncheck below must not reach it.
  delete p1;
  wt::Hover(b);
  wt::Leave(b);
  b->SetCheck(false);
  EXPECT_FALSE(b->GetHover());
}

TEST_F(BitButtonTest, FacesWithoutResourceDrawTheSystemFace) {
  // 0 is "no face"; 77 names no resource at all. Neither may crash, both
  // draw the plain button face with the caption over it.
  for (unsigned id : {0u, 77u}) {
    b->SetBitmaps(id, id, id);
    b->resize(60, 20);
    b->setText("Go");
    const QImage img = b->grab().toImage();
    const QColor face = CSkinPainter::SystemFaceColor();
    // wt::Pixel yields RGB without alpha, so the alpha byte of QColor::rgb() is masked off before
    // comparing.
    EXPECT_EQ(wt::Pixel(img, 1, 1), face.rgb() & 0xFFFFFF) << id;
    EXPECT_EQ(b->size(), QSize(60, 20));
    EXPECT_GT(wt::CountOther(img, img.rect(), face.rgb()), 0) << "caption drawn";
  }
}

TEST_F(BitButtonTest, ARegisteredFaceIsSizedAndDrawnLikeTheOtherWidgets) {
  constexpr unsigned kOwn = 90201;
  QPixmap own(33, 21);
  own.fill(QColor(10, 200, 30));
  faces::RegisterBitmap(kOwn, own);
  b->SetBitmaps(kOwn, kOwn, kOwn);
  EXPECT_EQ(b->size(), QSize(33, 21));
  // 0x0AC81E is the registered fill (10, 200, 30) in hex.
  EXPECT_EQ(wt::Pixel(b->grab().toImage(), 1, 1), 0x0AC81Eu);
}

TEST_F(BitButtonTest, PartnersShareHoverUnlessChecked) {
  auto* p1 = new CBitButton(&host);
  auto* p2 = new CBitButton(&host);
  p1->SetBitmaps(kEn.n, kEn.h, kEn.d);
  p2->SetBitmaps(kEn.n, kEn.h, kEn.d);
  b->SetPartners(p1, p2);
  wt::Hover(b);
  EXPECT_TRUE(p1->GetHover());
  EXPECT_TRUE(p2->GetHover());
  EXPECT_EQ(p1->CurrentFace(), kEn.h);
  wt::Leave(b);
  EXPECT_FALSE(p1->GetHover());
  EXPECT_FALSE(p2->GetHover());

  b->SetCheck(true);
  wt::Hover(b);
  EXPECT_FALSE(p1->GetHover()) << "a checked button does not light its partners";
  wt::Leave(b);
  // Unchecking clears the partners' hover; checking leaves them alone.
  p1->SetHover(true);
  b->SetCheck(true);
  EXPECT_TRUE(p1->GetHover());
  b->SetCheck(false);
  EXPECT_FALSE(p1->GetHover());
}

TEST_F(BitButtonTest, HidingForgetsPartnersAndTheHoverLook) {
  auto* p1 = new CBitButton(&host);
  b->SetPartners(p1, nullptr);
  wt::Hover(b);
  wt::Press(b);
  // Hiding must drop hover, press and the partner link: after showing again, hovering b leaves p1
  // unlit.
  b->ShowWindow(SW_HIDE);
  EXPECT_TRUE(b->isHidden());
  EXPECT_FALSE(b->GetHover());
  EXPECT_FALSE(b->IsPressed());
  // Cleared first so the later check sees only what b's new hover does.
  p1->SetHover(false);
  b->ShowWindow(SW_SHOW);
  wt::Hover(b);
  EXPECT_FALSE(p1->GetHover());
}

TEST_F(BitButtonTest, HoverPositionIsSentOncePerNewPosition) {
  SetDlgCtrlID(b, 2855);
  b->EnableHoverNotify(true);
  QSignalSpy spy(b, &CBitButton::hoverPosition);
  // The entry at (4,4) and the move to (5,4) each send one position; the move to the same (4,4)
  // sends none, giving two.
  wt::Hover(b, QPoint(4, 4));
  wt::Move(b, QPoint(4, 4));
  wt::Move(b, QPoint(5, 4));
  ASSERT_EQ(spy.count(), 2);
  // The control id set above comes back as the signal's second argument.
  EXPECT_EQ(spy.at(0).at(1).toInt(), 2855);
  b->EnableHoverNotify(false);
  wt::Move(b, QPoint(6, 4));
  EXPECT_EQ(spy.count(), 2);
}

TEST_F(BitButtonTest, ShowsTheHandCursor) { EXPECT_EQ(b->cursor().shape(), Qt::PointingHandCursor); }

TEST_F(BitButtonTest, DrawModeFollowsTheTemplateStyle) {
  struct Case {
    unsigned style;
    int mode;
  };
  // Push button and plain checkbox give mode 0; auto checkbox, owner-draw and group box give 2;
  // auto radio gives 4.
  for (Case c : {Case{BS_PUSHBUTTON, 0}, Case{BS_AUTOCHECKBOX, 2}, Case{BS_OWNERDRAW, 2},
                 Case{BS_AUTORADIOBUTTON, 4}, Case{BS_CHECKBOX, 0}, Case{BS_GROUPBOX, 2}}) {
    // A fresh button per case, so no earlier style carries over.
    CBitButton x;
    x.PreSubclassWindow(c.style);
    EXPECT_EQ(x.DrawMode(), c.mode) << c.style;
  }
}

struct LinkButtonTest : BitButtonTest {
  QSignalSpy* spy = nullptr;
  void SetUp() override {
    BitButtonTest::SetUp();
    // With the link-button id the tests below expect clicks as linkClick codes.
    SetDlgCtrlID(b, CBitButton::kLinkButtonId);
    // Made after the id is set and deleted in TearDown while b is still alive.
    spy = new QSignalSpy(b, &CBitButton::linkClick);
  }
  void TearDown() override { delete spy; }
  std::vector<int> Codes() const {
    std::vector<int> v;
    for (const auto& args : *spy) v.push_back(args.at(0).toInt());
    return v;
  }
};

TEST_F(LinkButtonTest, SingleClickIsPostedAfter200ms) {
  QElapsedTimer clock;
  clock.start();
  wt::Press(b);
  wt::Release(b);
  QCoreApplication::processEvents();
  // A stalled machine may already be past the 200 ms here.
  EXPECT_TRUE(Codes().empty() || clock.elapsed() >= 180);
  ASSERT_TRUE(wt::WaitUntil([&] { return !Codes().empty(); }));
  // Coarse timers may fire a few per cent early, never much more.
  EXPECT_GE(clock.elapsed(), 180);
  // A further 50 ms shows that no second code follows the single click.
  QTest::qWait(50);
  EXPECT_EQ(Codes(), std::vector<int>{513});
}

TEST_F(LinkButtonTest, QuickDoubleClickPostsOnlyTheDoubleClick) {
  wt::Press(b);
  wt::Release(b);
  wt::DoubleClick(b);
  wt::Release(b);
  // 320 ms is well past the 200 ms delay, so a pending single click would have been posted by now.
  QTest::qWait(320);
  EXPECT_EQ(Codes(), std::vector<int>{515});
}

TEST_F(LinkButtonTest, SlowDoubleClickPostsSingleThenDouble) {
  wt::Press(b);
  wt::Release(b);
  // Waiting out the single click before double-clicking makes both codes arrive, single first.
  ASSERT_TRUE(wt::WaitUntil([&] { return !Codes().empty(); }));
  wt::DoubleClick(b);
  wt::Release(b);
  ASSERT_TRUE(wt::WaitUntil([&] { return Codes().size() >= 2; }));
  EXPECT_EQ(Codes(), (std::vector<int>{513, 515}));
}

TEST_F(LinkButtonTest, RightPressIsPostedAtOnce) {
  wt::Press(b, QPoint(3, 3), Qt::RightButton);
  EXPECT_TRUE(Codes().empty()) << "posted, not sent";
  QCoreApplication::processEvents();
  EXPECT_EQ(Codes(), std::vector<int>{516});
}

TEST(BitButtonShots, EveryStateInBothLanguages) {
  ShotSheet sheet("widgets/bitbutton", 5);
  for (bool zh : {true, false}) {
    const MixerFaces f = zh ? kZh : kEn;
    const QString lang = zh ? "zh" : "en";
    QWidget host;
    host.resize(120, 40);
    CBitButton b(&host);
    b.SetBitmaps(f.n, f.h, f.d, f.cn, f.ch, f.cd);
    sheet.Add(lang + " normal", &b);
    wt::Hover(&b);
    sheet.Add(lang + " hover", &b);
    wt::Press(&b);
    sheet.Add(lang + " down", &b);
    wt::Release(&b);
    // Released and left before checking, so the checked face is taken unhovered.
    wt::Leave(&b);
    b.SetCheck(true);
    sheet.Add(lang + " checked", &b);
    wt::Hover(&b);
    sheet.Add(lang + " checked hover", &b);
    wt::Leave(&b);
  }
  // A caption over a face-less button.
  QWidget host;
  CBitButton cap(&host);
  cap.resize(75, 19);
  cap.setText("Custom");
  cap.SetTextColors(RGB(14, 14, 139), RGB(200, 0, 0), RGB(0, 0, 0), 0, 0, 0);
  sheet.Add("caption, no face", &cap);
  // The preset-name button as the main form shows it: disabled, the name
  // drawn from x 50 over its field face in the form's Arial of height 20.
  QFont presetFont = winfont::Arial(20, 400);
  for (bool zh : {true, false}) {
    wt::LanguageScope lang(zh);
    // Made per language inside the scope and destroyed at the end of each pass.
    CBitButton preset(&host);
    preset.setText(zh ? "自定义" : "Custom");
    preset.SetDisabledBitmaps(718, 716);
    preset.SetDisabledTextColor(RGB(14, 14, 139));
    preset.SetDisabledTextFormat(0);
    preset.SetDisabledTextIndent(50);
    // The font is declared outside the loop, so the pointer stays valid while each button is
    // captured.
    preset.SetDisabledFont(&presetFont);
    preset.setEnabled(false);
    sheet.Add(zh ? "zh preset name" : "en preset name", &preset);
  }
  // Two languages with five states each make 10, plus the captioned button and two preset names:
  // 13.
  EXPECT_EQ(sheet.Count(), 13u);
  sheet.Save();
}

}  // namespace
