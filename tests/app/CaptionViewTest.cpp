// The second form nothing opens, driven directly: its buttons' commands, its
// places, and its painting with and without a picture.
#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <QTest>
#include <vector>

#include "app/CaptionView.h"
#include "controls/widgets/WinDefs.h"
#include "controls/widgets/xSkinButton.h"
#include "support/Shots.h"
#include "support/WidgetTestUtil.h"

namespace {

// Each id the view emits through its command signal is appended to commands.
class CaptionViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QObject::connect(&view, &CCaptionView::command, [this](int id) { commands.push_back(id); });
  }

  // Only the form's own painting, over a colour no face uses: the erase of
  // the background (the auto fill) and the buttons stay out.
  QImage PaintOnly() {
    QImage img(view.size(), QImage::Format_RGB32);
    img.fill(kSentinel);
    // With auto fill off, the background erase cannot cover the sentinel. Empty render flags leave
    // out both the window background and the child buttons, so only the form's own paint code
    // draws. Auto fill is then turned back on.
    view.setAutoFillBackground(false);
    view.render(&img, QPoint(), QRegion(), QWidget::RenderFlags());
    view.setAutoFillBackground(true);
    return img;
  }

  // Any pixel that is not this colour was painted by the form itself.
  static constexpr QRgb kSentinel = 0x12345A;
  CCaptionView view;
  std::vector<int> commands;
};

TEST_F(CaptionViewTest, EachButtonSendsItsGraphModeCommandOnce) {
  const struct {
    CxSkinButton* button;
    int id;
    int command;
  } cases[] = {{view.GraphMode1Button(), 1781, 8000}, {view.GraphMode2Button(), 1837, 8001}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    commands.clear();
    EXPECT_EQ(GetDlgCtrlID(c.button), c.id);
    QTest::mouseClick(c.button, Qt::LeftButton);
    EXPECT_EQ(commands, std::vector<int>{c.command});
  }
}

TEST_F(CaptionViewTest, APressLeftOffTheButtonOrOnTheFormSendsNothing) {
  CxSkinButton* button = view.GraphMode1Button();
  // Pressing inside the button and releasing off it cancels the click. The click at (5, 5) then
  // lands on the bare form.
  wt::Press(button, QPoint(3, 3));
  wt::Release(button, QPoint(-20, -20));
  QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  EXPECT_TRUE(commands.empty());
}

TEST_F(CaptionViewTest, FormAndButtonsStandAtTheirTemplatePlaces) {
  EXPECT_EQ(view.size(), QSize(279, 166));
  EXPECT_EQ(view.GraphMode1Button()->geometry(), QRect(194, 12, 75, 25));
  EXPECT_EQ(view.GraphMode2Button()->geometry(), QRect(194, 42, 75, 25));
  EXPECT_EQ(view.GraphMode1Button()->GetKind(), CxSkinButton::PushKind);
}

TEST_F(CaptionViewTest, WithoutAPicturePaintingDrawsNothing) {
  ASSERT_TRUE(view.Bitmap().isNull());
  const QImage img = PaintOnly();
  EXPECT_EQ(wt::CountOther(img, img.rect(), kSentinel), 0);
  // The whole form, shown and grabbed, keeps its plain face at the corner.
  view.show();
  const QImage shown = shots::Grab(&view);
  EXPECT_EQ(wt::Pixel(shown, 0, 0), view.palette().color(QPalette::Window).rgb() & 0xFFFFFF);
}

TEST_F(CaptionViewTest, APictureIsCopiedToTheTopLeftCorner) {
  QPixmap picture(20, 10);
  picture.fill(Qt::red);
  view.SetBitmap(picture);
  const QImage img = PaintOnly();
  // The 20x10 picture stays red where it is drawn. Everything to its right, and below it within
  // its width, keeps the sentinel, so the picture is neither scaled nor moved.
  EXPECT_EQ(wt::CountOther(img, QRect(0, 0, 20, 10), wt::Rgb(255, 0, 0)), 0);
  EXPECT_EQ(wt::CountOther(img, QRect(20, 0, img.width() - 20, img.height()), kSentinel), 0);
  EXPECT_EQ(wt::CountOther(img, QRect(0, 10, 20, img.height() - 10), kSentinel), 0);
}

TEST_F(CaptionViewTest, Shots) {
  for (bool chinese : {false, true}) {
    wt::LanguageScope language(chinese);
    CCaptionView form;
    form.show();
    shots::Save(&form, chinese ? "app/caption_view_zh" : "app/caption_view_en");
  }
}

}  // namespace
