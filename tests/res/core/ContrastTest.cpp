// The contrast measure and the rule that keeps a disabled caption readable:
// known ratios of the guidelines, and a caption too faint for its face made
// just dark (or light) enough, never more.
#include <gtest/gtest.h>

#include "res/core/Contrast.h"

namespace {

using contrast::Rgb;

TEST(ContrastTest, RatiosMatchTheGuidelinesScale) {
  EXPECT_DOUBLE_EQ(contrast::Ratio({0, 0, 0}, {255, 255, 255}), 21.0);
  EXPECT_DOUBLE_EQ(contrast::Ratio({90, 90, 90}, {90, 90, 90}), 1.0);
  EXPECT_DOUBLE_EQ(contrast::Ratio({255, 255, 255}, {0, 0, 0}),
                   contrast::Ratio({0, 0, 0}, {255, 255, 255}));
  // The pale caption the strips drew on their disabled face.
  EXPECT_NEAR(contrast::Ratio({210, 210, 210}, {196, 197, 206}), 1.14, 0.01);
  EXPECT_NEAR(contrast::Ratio({118, 118, 118}, {255, 255, 255}), 4.54, 0.01);
}

TEST(ContrastTest, AFaintCaptionIsMovedJustFarEnoughTowardsTheFarEndOfTheScale) {
  struct Case {
    Rgb text, face;
    bool darker;  // the face is light: the caption darkens
  } cases[] = {
      {{210, 210, 210}, {196, 197, 206}, true},  // pale grey on a light grey face
      {{125, 129, 139}, {208, 210, 218}, true},  // the skin's disabled caption
      {{236, 240, 248}, {170, 186, 214}, true},  // white on a pale blue face
      {{70, 74, 84}, {48, 55, 66}, false},       // dark grey on a slate face
      {{255, 255, 255}, {255, 255, 255}, true},  // white on white
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.text.r << "," << c.text.g << "," << c.text.b);
    const Rgb got = contrast::Readable(c.text, c.face);
    EXPECT_GE(contrast::Ratio(got, c.face), contrast::kMinDisabled);
    EXPECT_LT(contrast::Ratio(got, c.face), contrast::kMinDisabled + 0.3) << "no more than it must";
    if (c.darker)
      EXPECT_LT(contrast::Luminance(got), contrast::Luminance(c.text));
    else
      EXPECT_GT(contrast::Luminance(got), contrast::Luminance(c.text));
  }
}

TEST(ContrastTest, AReadableCaptionIsLeftAsItIs) {
  const Rgb text{14, 14, 139}, face{248, 248, 251};
  EXPECT_EQ(contrast::Readable(text, face), text);
  EXPECT_EQ(contrast::Readable({232, 236, 242}, {48, 55, 66}), (Rgb{232, 236, 242}));
}

}  // namespace
