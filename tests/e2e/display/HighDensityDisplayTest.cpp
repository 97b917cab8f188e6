// The program on an X server whose desktop scales by 2 (QT_SCALE_FACTOR=2 on
// a screen big enough for it): the window covers twice the form's pixels in
// each direction, its X window is 2564 x 1464, the mask cuts its corners at
// twice the scale-1 inset, a click lands on the control at twice its layout
// position, and the grabs are kept under build/shots/e2e/ for people to look
// at (hidpi_en.png, hidpi_zh.png, and the Mixer page in each language).
#include <gtest/gtest.h>

#include <regex>

#include "e2e/display/DisplayLayout.h"
#include "e2e/display/DisplaySession.h"
#include "logic/FormLayout.h"

namespace {

namespace fs = std::filesystem;
using e2e::DisplaySession;
using e2e::Language;
using e2e::Point;
using e2e::Rect;

constexpr int kFactor = 2;

Rect Scaled(Rect r) {
  return {r.x * kFactor, r.y * kFactor, r.width * kFactor, r.height * kFactor};
}

class HighDensityDisplayTest : public ::testing::TestWithParam<Language> {
 protected:
  void Shot(DisplaySession& s, const std::string& name) {
    const fs::path path =
        fs::path(TARVEX_SHOTS_DIR) / "e2e" / (name + "_" + GetParam().name + ".png");
    EXPECT_TRUE(s.Grab(path)) << path;
  }
};

TEST_P(HighDensityDisplayTest, TheWindowCoversTwiceItsPixelsAndTheControlsAreWhereTheLayoutSays) {
  if (const std::string why = DisplaySession::MissingTools(); !why.empty()) GTEST_SKIP() << why;
  e2e::SessionOptions options;
  options.screenWidth = 2700;
  options.screenHeight = 1600;
  options.appEnv = {{"QT_SCALE_FACTOR", std::to_string(kFactor)},
                    {"LANG", GetParam().locale},
                    {"LC_ALL", GetParam().locale}};
  DisplaySession s(options);
  {
    e2e::Step step(s, "01-start");
    ASSERT_TRUE(s.Start());
    ASSERT_FALSE(s.WaitForDeviceLog(R"(^A2 4/11 p0 .* -> 53 )").empty());
    ASSERT_TRUE(s.WaitForOnlyMainWindow());
    EXPECT_EQ(s.MainWindow().rect.width, 1282 * kFactor);
    EXPECT_EQ(s.MainWindow().rect.height, 732 * kFactor);
    // xdotool read that size from the X server; xwininfo, where installed, reads it again.
    std::string info;
    if (s.Run({"xwininfo", "-id", std::to_string(s.MainWindow().id)}, &info) == 0) {
      std::smatch m;
      ASSERT_TRUE(std::regex_search(info, m, std::regex(R"(Width: (\d+)\s+Height: (\d+))")))
          << info;
      EXPECT_EQ(std::stoi(m[1]), 2564);
      EXPECT_EQ(std::stoi(m[2]), 1464);
    }
    ASSERT_TRUE(s.WaitForPainted(s.MainWindow()));
  }
  {
    e2e::Step step(s, "02-output-page");
    const e2e::Image shown = s.Grab();
    ASSERT_EQ(shown.width, 2564);
    ASSERT_EQ(shown.height, 1464);
    // The mask's inset of 2 logical pixels is 4 device pixels: the frame's
    // outer ring shows the root window (black on Xvfb), the form starts
    // inside it.
    EXPECT_EQ(shown.Pixel(1, 1), 0u);
    EXPECT_EQ(shown.Pixel(3, 700), 0u);
    EXPECT_NE(shown.Pixel(4, 700), 0u);
    Shot(s, "hidpi");
  }
  {
    e2e::Step step(s, "03-mixer");
    // The Mixer button at twice its layout position brings the matrix.
    const Rect mixer = Scaled(e2e::layout::FormControl(form::kPageSwap));
    const Rect pageArea = Scaled(e2e::layout::FormControl(form::kPageContainer));
    const e2e::Image outputPage = s.Grab();
    ASSERT_TRUE(s.Click(mixer.Center()));
    ASSERT_FALSE(s.WaitForPixelChange(outputPage, pageArea).Empty())
        << "the mixer did not come to the front";
    // Wait until the page has settled: two grabs alike.
    e2e::Image last = s.Grab();
    s.WaitForPicture(
        [&](const e2e::Image& now) {
          const bool same = now.Differences(last) == 0;
          last = now;
          return same;
        },
        e2e::kWaitBound, "the mixer page settled");
    Shot(s, "hidpi_mixer");
  }
}

// The way an X desktop asks for the scale: Xft.dpi in the root window's
// resources (192 dpi is 2 x 96), no variable for Qt.
TEST(HighDensityDisplay, AnXDesktopAt192DpiScalesTheWindowByTwo) {
  if (const std::string why = DisplaySession::MissingTools(); !why.empty()) GTEST_SKIP() << why;
  e2e::SessionOptions options;
  options.screenWidth = 2700;
  options.screenHeight = 1600;
  options.startApp = false;
  DisplaySession s(options);
  ASSERT_TRUE(s.Start());
  std::string output;
  if (s.Run({"xprop", "-root", "-f", "RESOURCE_MANAGER", "8s", "-set", "RESOURCE_MANAGER",
             "Xft.dpi:\t192\n"},
            &output) != 0)
    GTEST_SKIP() << "xprop is not installed: " << output;
  ASSERT_TRUE(s.StartApp());
  ASSERT_TRUE(s.WaitForOnlyMainWindow());
  EXPECT_EQ(s.MainWindow().rect.width, 2564);
  EXPECT_EQ(s.MainWindow().rect.height, 1464);
}

INSTANTIATE_TEST_SUITE_P(Languages, HighDensityDisplayTest,
                         ::testing::Values(Language{"en", "en_US.UTF-8"},
                                           Language{"zh", "zh_CN.UTF-8"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
