// What the fixed-password field takes and which text opens the panel.
#include <gtest/gtest.h>

#include "presets/password/core/FixedPassword.h"

TEST(FixedPasswordTest, FilterAndLimit) {
  EXPECT_EQ(fixedpassword::Filter("", "a b!1"), "ab1");
  EXPECT_EQ(fixedpassword::Filter("qe3174", "x"), "qe3174");
  EXPECT_EQ(fixedpassword::Filter("qe31", "74zz"), "qe3174");
  EXPECT_EQ(fixedpassword::Filter("", "\xe5\xaf\x86"), "");  // no non-ASCII
}

TEST(FixedPasswordTest, Matches) {
  EXPECT_TRUE(fixedpassword::Matches("qe3174"));
  for (const char* wrong : {"QE3174", "qe317", "qe31745", ""}) EXPECT_FALSE(fixedpassword::Matches(wrong)) << wrong;
}
