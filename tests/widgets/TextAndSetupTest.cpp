// Text layout flags and the application set-up (fonts, brush, scaling).
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <clocale>
#include <gtest/gtest.h>

#include "res/AppSetup.h"
#include "controls/widgets/WinDefs.h"
#include "controls/widgets/WinDrawText.h"
#include "res/WinFont.h"
#include "support/WidgetTestUtil.h"

namespace {

TEST(WinDrawText, StaticStyleFlags) {
  struct Case {
    unsigned style, flags;
  };
  // The alignment styles add DT_WORDBREAK to their alignment. SS_CENTERIMAGE instead gives a
  // single, vertically centred line, and the ellipsis styles give their ellipsis flag without word
  // break.
  for (Case c : {Case{SS_LEFT, DT_WORDBREAK}, Case{SS_CENTER, DT_CENTER | DT_WORDBREAK},
                 Case{SS_RIGHT, DT_RIGHT | DT_WORDBREAK},
                 Case{SS_CENTERIMAGE, DT_VCENTER | DT_SINGLELINE},
                 Case{SS_NOPREFIX, DT_NOPREFIX | DT_WORDBREAK},
                 Case{SS_ENDELLIPSIS, DT_END_ELLIPSIS}, Case{SS_PATHELLIPSIS, DT_PATH_ELLIPSIS}}) {
    EXPECT_EQ(wintext::FlagsFromStaticStyle(c.style), c.flags) << c.style;
  }
}

TEST(WinDrawText, PrefixCharacters) {
  // A single & is dropped as a prefix mark and && becomes a literal &. DT_NOPREFIX leaves the text
  // as given.
  EXPECT_EQ(wintext::StripPrefix("&Save && quit", 0), "Save & quit");
  EXPECT_EQ(wintext::StripPrefix("&Save", DT_NOPREFIX), "&Save");
}

// Draws ten W's into a rectangle 30 pixels wide at x 40..69, then counts the columns outside it
// that hold any non-white pixel. The break makes each column count once.
int InkColumns(unsigned flags) {
  QImage img(120, 20, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  p.setFont(winfont::Arial(16));
  p.setPen(Qt::black);
  wintext::DrawText(p, QRect(40, 0, 30, 20), "WWWWWWWWWW", flags);
  p.end();
  int outside = 0;
  for (int x = 0; x < 120; ++x)
    if (x < 40 || x >= 70)
      for (int y = 0; y < 20; ++y)
        if (wt::Pixel(img, x, y) != 0xFFFFFF) {
          ++outside;
          break;
        }
  return outside;
}

TEST(WinDrawText, NoClipRunsPastTheRectangle) {
  EXPECT_EQ(InkColumns(DT_CENTER | DT_VCENTER | DT_SINGLELINE), 0);
  // Without DT_NOCLIP the centred text is cut at the rectangle. With it, the overflow inks more
  // than 20 columns on the two sides.
  EXPECT_GT(InkColumns(DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP), 20);
}

TEST(AppSetup, FontsArePixelSizedArialMadeOnce) {
  EXPECT_TRUE(g_AppGraphics.created);
  struct Case {
    const QFont& font;
    int px;
    int weight;
  };
  for (const Case& c : {Case{g_DialogFont16, 14, 400}, Case{g_PageFont14, 13, 400},
                        Case{g_SmallFont12, 11, 400}, Case{g_MixerFont15, 13, 400},
                        Case{g_BoldFont16, 14, 700}, Case{g_HeavyFont16, 14, 900},
                        Case{g_BoldFont24, 21, 700}, Case{g_HugeFont108, 97, 400}}) {
    // The number in each name is not the pixel size: g_DialogFont16 is 14 px and g_HugeFont108 is
    // 97 px.
    EXPECT_EQ(c.font.pixelSize(), c.px);
    EXPECT_EQ(c.font.weight(), c.weight);
    EXPECT_EQ(c.font.family(), "Arial");
  }
  // The other names of the same fonts.
  EXPECT_EQ(&g_FontArial12, &g_SmallFont12);
  EXPECT_EQ(&g_FontArial16Bold, &g_BoldFont16);
  EXPECT_EQ(g_DialogBrush.color(), QColor(227, 228, 238));
}

TEST(AppSetup, ArialIsLiberationSansAndChineseHasGlyphs) {
  // The family actually used for the Arial fonts is Liberation Sans.
  EXPECT_EQ(QFontInfo(g_PageFont14).family(), "Liberation Sans");
  QImage img(60, 20, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  p.setFont(g_PageFont14);
  p.setPen(Qt::black);
  p.drawText(img.rect(), Qt::AlignCenter, QString::fromUtf8("提示"));
  p.end();
  EXPECT_GT(wt::CountOther(img, img.rect(), 0xFFFFFF), 20) << "Chinese text is drawn, not boxes of nothing";
}

TEST(AppSetup, NumbersUseThePointAfterStart) {
  // After start-up the C locale uses a point as the decimal separator, so numbers print and parse
  // with ".".
  EXPECT_STREQ(std::localeconv()->decimal_point, ".");
}

TEST(AppSetup, NoScreenScaling) {
  QWidget w;
  w.resize(1282, 732);
  // A ratio of 1 and 96 DPI mean logical and device pixels are the same, so a grab has exactly the
  // widget's set size.
  EXPECT_EQ(w.devicePixelRatioF(), 1.0);
  EXPECT_EQ(w.logicalDpiX(), 96);
  EXPECT_EQ(w.grab().size(), QSize(1282, 732));
}

}  // namespace
