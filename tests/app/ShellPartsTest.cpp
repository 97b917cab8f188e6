// The shell's parts that nothing in the program reaches, driven directly:
// the About box, the splash window and the main frame's commands.
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTemporaryDir>

#include "AppTestSupport.h"
#include "app/AboutDlg.h"
#include "app/SplashWnd.h"
#include "model/GlobalObjects.h"
#include "support/Shots.h"
#include "support/WidgetTestUtil.h"

namespace {

// Each pass sets the language for the dialog's whole life through LanguageScope. The caption and
// the OK text follow that language, but the version line stays the same in both. A click on OK has
// to end the dialog as accepted before the shot is saved.
TEST(AboutDlg, ShowsCaptionAndVersionInTheLanguageOfTheMoment) {
  for (bool chinese : {false, true}) {
    wt::LanguageScope language(chinese);
    CAboutDlg dlg;
    EXPECT_EQ(dlg.windowTitle(), chinese ? "关于" : "About");
    EXPECT_EQ(dlg.VersionText()->text(), "Kelbos Version 1.0");
    EXPECT_EQ(dlg.OkButton()->text(), chinese ? "确定" : "OK");
    QTest::mouseClick(dlg.OkButton(), Qt::LeftButton);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    shots::Save(&dlg, chinese ? "app/about_zh" : "app/about_en");
  }
}

// Each test gets its own temporary directory with a 120×80 picture written in SetUp, so the
// splash's size can be checked against the picture's. The directory and the file go away with the
// fixture.
class SplashWndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    picture = dir.filePath("splash.png").toStdString();
    QImage image(120, 80, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    ASSERT_TRUE(image.save(QString::fromStdString(picture)));
  }
  QTemporaryDir dir;
  std::string picture;
};

// Show answers 1 only when the splash is enabled, the path names a readable picture and no splash
// is already up. Every failing case runs before the one success, so Current stays null until then.
// Firing the close timer's id by hand ends the splash without waiting.
TEST_F(SplashWndTest, ShowsOnlyWhenEnabledAloneAndFromAPicture) {
  EXPECT_EQ(CSplashWnd::Show(1000, picture.c_str(), nullptr), 0);  // not enabled
  CSplashWnd::SetEnabled(true);
  EXPECT_EQ(CSplashWnd::Show(1000, nullptr, nullptr), 0);
  EXPECT_EQ(CSplashWnd::Show(1000, (picture + ".missing").c_str(), nullptr), 0);
  ASSERT_EQ(CSplashWnd::Show(1000, picture.c_str(), nullptr), 1);
  ASSERT_NE(CSplashWnd::Current(), nullptr);
  EXPECT_EQ(CSplashWnd::Current()->size(), QSize(120, 80));
  EXPECT_EQ(CSplashWnd::Show(1000, picture.c_str(), nullptr), 0);  // one at a time
  CSplashWnd::Current()->OnTimer(CSplashWnd::kCloseTimer);
  EXPECT_EQ(CSplashWnd::Current(), nullptr);
}

// With nothing shown, FilterInput returns 0. While a splash is up, a mouse move passes through (0)
// and leaves it up, but a key or button press returns 1 and closes it, so each press type needs
// its own fresh Show. The 60000 ms timer keeps the timer from closing it first.
TEST_F(SplashWndTest, AKeyOrButtonPressClosesItAndIsTaken) {
  CSplashWnd::SetEnabled(true);
  EXPECT_EQ(CSplashWnd::FilterInput(QEvent::KeyPress), 0);  // none up
  for (QEvent::Type type : {QEvent::KeyPress, QEvent::MouseButtonPress}) {
    ASSERT_EQ(CSplashWnd::Show(60000, picture.c_str(), nullptr), 1);
    EXPECT_EQ(CSplashWnd::FilterInput(QEvent::MouseMove), 0);
    EXPECT_NE(CSplashWnd::Current(), nullptr);
    EXPECT_EQ(CSplashWnd::FilterInput(type), 1);
    EXPECT_EQ(CSplashWnd::Current(), nullptr);
  }
}

// The 1 ms timer only fires while WaitUntil drives the event loop, and Current turning null is the
// only sign that it did.
TEST_F(SplashWndTest, ItsTimerClosesIt) {
  CSplashWnd::SetEnabled(true);
  ASSERT_EQ(CSplashWnd::Show(1, picture.c_str(), nullptr), 1);
  EXPECT_TRUE(wt::WaitUntil([] { return CSplashWnd::Current() == nullptr; }));
}

class MainFrameCommandsTest : public apptest::AppFixture {};

// Each of the three commands is reported as handled, yet the view and the graph mode stay the
// same. An id outside them returns false.
TEST_F(MainFrameCommandsTest, SecondFormCommandsAreTakenAndKeepTheOneForm) {
  ASSERT_TRUE(Start());
  const int mode = g_GraphMode;
  for (int id : {CMainFrame::kCmdGraphMode1, CMainFrame::kCmdGraphMode2, CMainFrame::kCmdCaptionView}) {
    EXPECT_TRUE(frame()->OnCommand(id));
    EXPECT_EQ(frame()->View(), view());
    EXPECT_EQ(g_GraphMode, mode);
  }
  EXPECT_FALSE(frame()->OnCommand(57664));
}

// After a display change, the window sits at 0,0 with its fixed 1282×732 size and stays shown.
TEST_F(MainFrameCommandsTest, ADisplayChangePutsTheWindowAtTheTopLeftCorner) {
  ASSERT_TRUE(Start());
  frame()->show();
  frame()->move(300, 200);
  frame()->OnDisplayChange();
  EXPECT_EQ(frame()->geometry(), QRect(0, 0, 1282, 732));
  EXPECT_TRUE(frame()->isVisible());
}

}  // namespace
