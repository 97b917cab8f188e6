/*
 * Checks CFontStatic, a label with its own font height, colour, alignment, background, number
 * format and blinking text, and then renders it in both languages. SetFontInfo only applies its
 * alignment flags when the colour differs from the current one, so the tests change the colour
 * whenever they need the flags to take effect. Blinking is driven by a timer, so that test waits
 * on real time and checks both the period and that StopBlink leaves no timer running.
 */
#include "controls/widgets/FontStatic.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "support/ShotSheet.h"
#include "support/WidgetTestUtil.h"

namespace {

struct FontStaticTest : ::testing::Test {
  QWidget host;
  // Parented to host, which deletes it, so host must be declared first.
  CFontStatic* l = new CFontStatic(&host);
  void SetUp() override {
    host.resize(200, 60);
    host.setAutoFillBackground(true);
    host.setPalette(QPalette(QColor(227, 228, 238)));
    l->setGeometry(10, 10, 120, 24);
    l->setText("Gain");
  }
};

TEST_F(FontStaticTest, Defaults) {
  EXPECT_EQ(l->FontHeight(), 14);
  EXPECT_EQ(l->TextColor(), RGB(0, 0, 0));
  EXPECT_EQ(l->DrawFlags(), DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP);
}

TEST_F(FontStaticTest, FontInfoWithTheSameColourOnlyStoresTheHeight) {
  // Black is already the colour here, so only the height 20 is stored.
  l->SetFontInfo("", 20, RGB(0, 0, 0), 0x80);
  EXPECT_EQ(l->FontHeight(), 20);
  EXPECT_TRUE(l->AlignCentre()) << "flags ignored when the colour is unchanged";
  l->SetFontInfo("", 18, RGB(0, 0, 128), 0x80);
  EXPECT_TRUE(l->AlignRight());
  EXPECT_EQ(l->TextColor(), RGB(0, 0, 128));
}

TEST_F(FontStaticTest, AlignmentFlagsOfFontInfo) {
  struct Case {
    unsigned flags;
    bool c, left, right;
  };
  // Incremented before every call, so each SetFontInfo sees a new colour and applies the flags.
  COLORREF colour = 1;
  // Expected cases: 0x1 sets no alignment, 0x21 and 0xA0 give centre only, 0xC0 gives right only,
  // and 0x40 gives left only.
  for (Case k : {Case{0x1, false, false, false}, Case{0x21, true, false, false},
                 Case{0xA0, true, false, false}, Case{0xC0, false, false, true},
                 Case{0x40, false, true, false}}) {
    l->SetFontInfo("", 14, ++colour, k.flags);
    EXPECT_EQ(l->AlignCentre(), k.c) << k.flags;
    EXPECT_EQ(l->AlignLeft(), k.left) << k.flags;
    EXPECT_EQ(l->AlignRight(), k.right) << k.flags;
  }
  // No flag at all draws centred.
  l->SetFontInfo("", 14, ++colour, 0x1);
  // With no alignment set, the draw flags still carry DT_CENTER.
  EXPECT_EQ(l->DrawFlags() & (DT_CENTER | DT_RIGHT), DT_CENTER);
  // Left wins over right.
  l->SetAlignLeft(true);
  l->SetAlignRight(true);
  // DT_LEFT is 0, so masking the two low bits to 0 shows that neither centre nor right is set.
  EXPECT_EQ(l->DrawFlags() & 0x3, DT_LEFT);
}

TEST_F(FontStaticTest, TextColourAndBackgroundShow) {
  l->SetTextColor(RGB(255, 0, 0));
  l->SetBackground(RGB(230, 230, 230));
  // The label is grabbed on its own, so pixel (1,1) shows its background and not the host's.
  const QImage img = l->grab().toImage();
  EXPECT_EQ(wt::Pixel(img, 1, 1), wt::Rgb(230, 230, 230));
  EXPECT_TRUE(wt::HasColour(img, img.rect(), wt::Rgb(255, 0, 0)));
}

TEST_F(FontStaticTest, NumberWithUnit) {
  l->SetNumberFormat(600, " dB");
  // The expected text is the number less the first argument, 612 - 600 = 12, followed by the unit.
  l->SetNumber(612);
  EXPECT_EQ(l->text(), "12 dB");
}

TEST_F(FontStaticTest, BlinkAlternatesAndStopRestoresTheColour) {
  l->SetTextColor(RGB(0, 0, 128));
  QElapsedTimer clock;
  clock.start();
  l->StartBlink();
  // Blinking switches to red at once, before any timer tick.
  EXPECT_EQ(l->ShownTextColor(), RGB(255, 0, 0));
  ASSERT_TRUE(wt::WaitUntil([&] { return l->ShownTextColor() == RGB(250, 250, 250); }));
  // Once a second: a coarse timer fires at most a few per cent early.
  EXPECT_GE(clock.elapsed(), 900);
  ASSERT_TRUE(wt::WaitUntil([&] { return l->ShownTextColor() == RGB(255, 0, 0); }));
  l->StopBlink();
  EXPECT_EQ(l->ShownTextColor(), RGB(0, 0, 128));
  // BlinkPhase going false is what the 1100 ms wait below relies on; a running one-second timer
  // would flip it again.
  EXPECT_FALSE(l->BlinkPhase());
  QTest::qWait(1100);
  EXPECT_FALSE(l->BlinkPhase()) << "no timer after StopBlink";
}

TEST_F(FontStaticTest, ClicksReachTheParentOnlyWithNotifyStyle) {
  QSignalSpy spy(l, &CFontStatic::clicked);
  wt::Press(l);
  wt::Release(l);
  EXPECT_EQ(spy.count(), 0);
  // After this call a press and release emits clicked once; before it, nothing is emitted.
  l->PreSubclassWindow();
  wt::Press(l);
  wt::Release(l);
  EXPECT_EQ(spy.count(), 1);
}

TEST(FontStaticShots, LooksInBothLanguages) {
  ShotSheet sheet("widgets/fontstatic", 3);
  QWidget host;
  host.resize(200, 30);
  host.setAutoFillBackground(true);
  host.setPalette(QPalette(QColor(227, 228, 238)));
  CFontStatic l(&host);
  l.setGeometry(0, 0, 200, 30);
  for (bool zh : {true, false}) {
    l.setText(zh ? "数据传输中..." : "Data transmission...");
    // 0x21 gives centred text, as in the alignment table.
    l.SetFontInfo("", 18, RGB(0, 0, 128), 0x21);
    l.SetBackground(RGB(230, 230, 230));
    sheet.Add(zh ? "zh centred" : "en centred", &host);
    l.SetFontInfo("", 14, RGB(120, 120, 120), 0x40);
    sheet.Add(zh ? "zh left grey" : "en left grey", &host);
    l.SetTextColor(RGB(255, 0, 0));
    // One off from the red set just above, so the colour differs and the 0x80 flag takes effect.
    l.SetFontInfo("", 14, RGB(255, 0, 1), 0x80);
    sheet.Add(zh ? "zh right red" : "en right red", &host);
  }
  sheet.Save();
}

}  // namespace
