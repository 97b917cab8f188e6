// The group box and the transparent radio button.
#include <gtest/gtest.h>

#include "controls/widgets/ButtonRadio.h"
#include "controls/widgets/SxGroupBox.h"
#include "support/ShotSheet.h"
#include "support/WidgetTestUtil.h"

namespace {

struct GroupTest : ::testing::Test {
  QWidget host;
  CSxGroupBox* g = new CSxGroupBox(&host);
  void SetUp() override {
    host.resize(220, 100);
    host.setAutoFillBackground(true);
    host.setPalette(QPalette(QColor(227, 228, 238)));
    g->setGeometry(10, 10, 200, 80);
    // Sets the title to "USB", which the title-gap test measures.
    g->PreSubclassWindow("USB");
  }
  QRgb ShadowRgb() const {
    COLORREF s, h;
    g->GetLineColors(s, h);
    // Masks off the alpha byte so the result compares with wt::Rgb values.
    return ToQColor(s).rgb() & 0xFFFFFF;
  }
};

TEST_F(GroupTest, SettersFallBackToDefaults) {
  // 5 is not an alignment, so it falls back to left.
  g->SetAlignment(5);
  EXPECT_EQ(g->Alignment(), CSxGroupBox::kAlignLeft);
  g->SetAlignment(CSxGroupBox::kAlignCentre);
  EXPECT_EQ(g->Alignment(), CSxGroupBox::kAlignCentre);
  // Frame style 0 falls back to etched.
  g->SetFrameStyle(0);
  EXPECT_EQ(g->FrameStyle(), CSxGroupBox::kFrameEtched);
  g->SetLineColors(RGB(1, 2, 3), 0, false);
  COLORREF s, h;
  g->GetLineColors(s, h);
  EXPECT_EQ(s, RGB(1, 2, 3));
  // Zero colours restore the default shadow colour, replacing the one set above.
  g->SetLineColors(0, 0, false);
  g->GetLineColors(s, h);
  EXPECT_NE(s, RGB(1, 2, 3));
}

TEST_F(GroupTest, TitleGapByAlignment) {
  const int fw = QFontMetrics(g->TitleFont()).horizontalAdvance("USB");
  // A left title leaves a gap from x 8 to 8 plus the width of the text.
  EXPECT_EQ(g->TitleGap(), std::make_pair(8, 8 + fw));
  g->SetAlignment(CSxGroupBox::kAlignRight);
  // A right title ends its gap 8 pixels inside the frame's right edge.
  EXPECT_EQ(g->TitleGap().second, g->FrameRect().right() - 8);
  // A centred title is centred on the frame's width measured from x 0.
  g->PreSubclassWindow("USB", 0, 0x20000);
  g->SetAlignment(CSxGroupBox::kAlignCentre);
  // (frame width - text width) / 2, taken from x 0 and not from the frame's left edge.
  EXPECT_EQ(g->TitleGap().first, (g->FrameRect().width() - fw) / 2);
  // Empty title: a closed outline.
  g->SetText("", true);
  // An empty title gives a gap of zero length.
  EXPECT_EQ(g->TitleGap().first, g->TitleGap().second);
}

TEST_F(GroupTest, FlatFrameDrawsOneLineInTheShadowColour) {
  g->SetLineColors(RGB(200, 0, 0), RGB(0, 0, 200), false);
  g->SetFrameStyle(CSxGroupBox::kFrameFlat);
  const QImage img = g->grab().toImage();
  const int y = g->LineY();
  // The vertical line at x 0 is sampled 10 pixels below the title line.
  EXPECT_EQ(wt::Pixel(img, 0, y + 10), wt::Rgb(200, 0, 0));
  // Only the shadow colour is drawn; the highlight colour appears nowhere.
  EXPECT_FALSE(wt::HasColour(img, img.rect(), wt::Rgb(0, 0, 200)));
  g->SetFrameStyle(CSxGroupBox::kFrameEtched);
  // Etched frames draw the highlight colour as well.
  EXPECT_TRUE(wt::HasColour(g->grab().toImage(), QRect(0, 0, 200, 80), wt::Rgb(0, 0, 200)));
}

TEST_F(GroupTest, DisabledBoxKeepsTheGapButHidesTheTitle) {
  g->SetTitleColor(RGB(0, 120, 0), true);
  // The title is looked for in the top-left 60 by 20 area, where it is drawn.
  EXPECT_TRUE(wt::HasColour(g->grab().toImage(), QRect(0, 0, 60, 20), wt::Rgb(0, 120, 0)));
  g->setEnabled(false);
  EXPECT_FALSE(wt::HasColour(g->grab().toImage(), QRect(0, 0, 60, 20), wt::Rgb(0, 120, 0)));
}

TEST(ButtonRadio, ColourShowsAtTheNextRepaint) {
  QWidget host;
  host.resize(120, 24);
  host.setAutoFillBackground(true);
  host.setPalette(QPalette(QColor(40, 60, 90)));
  // Parented to host, which deletes it.
  auto* r = new CButtonRadio("USB", &host);
  r->setGeometry(0, 0, 120, 24);
  r->SetTextColor(RGB(255, 255, 0));
  EXPECT_EQ(r->GetTextColor(), RGB(255, 255, 0));
  const QImage img = host.grab().toImage();
  // HasNear allows for smoothed text edges; the search starts at x 20.
  EXPECT_TRUE(wt::HasNear(img, QRect(20, 0, 100, 24), wt::Rgb(255, 255, 0)));
  // The parent's background shows around the text.
  EXPECT_EQ(wt::Pixel(img, 118, 2), wt::Rgb(40, 60, 90));
}

TEST(GroupShots, FramesAndRadios) {
  ShotSheet sheet("widgets/groupbox", 3, 1);
  for (bool zh : {true, false}) {
    QWidget host;
    host.resize(220, 90);
    host.setAutoFillBackground(true);
    host.setPalette(QPalette(QColor(227, 228, 238)));
    CSxGroupBox g(&host);
    g.setGeometry(5, 5, 210, 80);
    g.PreSubclassWindow(zh ? "升级方式" : "Update link");
    // Two radios sit inside the box; only USB is checked.
    CButtonRadio usb("USB", &host), wifi("WIFI", &host);
    usb.setGeometry(20, 30, 80, 20);
    wifi.setGeometry(110, 30, 80, 20);
    usb.setChecked(true);
    sheet.Add(zh ? "zh etched" : "en etched", &host);
    g.SetFrameStyle(CSxGroupBox::kFrameFlat);
    g.SetAlignment(CSxGroupBox::kAlignCentre);
    sheet.Add(zh ? "zh flat centred" : "en flat centred", &host);
    g.SetFrameStyle(CSxGroupBox::kFrameDouble);
    g.SetAlignment(CSxGroupBox::kAlignRight);
    g.setEnabled(false);
    sheet.Add(zh ? "zh double right disabled" : "en double right disabled", &host);
  }
  sheet.Save();
}

}  // namespace
