/*
 * Checks the GB2312 helpers. Conversion either way gives an empty result for a character with no
 * code or a lead byte without its trail. CharBytes returns 2, 1 or 0. AlignDoubleBytes inserts a
 * space so that each double-byte character starts at an even byte offset.
 */
#include "controls/fields/core/Gb2312Text.h"

#include <gtest/gtest.h>

namespace {

std::string Aligned(const std::string& utf8) {
  const auto bytes = gb2312::FromUtf8(utf8);
  EXPECT_TRUE(bytes) << utf8;
  // A failed conversion gives <bad>, so the comparison fails visibly.
  return gb2312::ToUtf8(gb2312::AlignDoubleBytes(bytes.value_or(""))).value_or("<bad>");
}

TEST(Gb2312Text, RoundTripsAndRefusesWhatHasNoCode) {
  const auto b = gb2312::FromUtf8("A中");
  ASSERT_TRUE(b);
  EXPECT_EQ(*b, std::string("A\xD6\xD0"));
  EXPECT_EQ(gb2312::ToUtf8(*b).value_or(""), "A中");
  EXPECT_FALSE(gb2312::FromUtf8("\xF0\x9F\x98\x80"));  // an emoji has no GB2312 code
  EXPECT_FALSE(gb2312::ToUtf8("\xD6"));                // a lead byte without its trail
  EXPECT_EQ(gb2312::CharBytes("中"), 2);
  EXPECT_EQ(gb2312::CharBytes("A"), 1);
  EXPECT_EQ(gb2312::CharBytes("\xF0\x9F\x98\x80"), 0);
}

TEST(Gb2312Text, DoubleBytesStartOnEvenOffsets) {
  struct Case {
    const char* in;
    const char* out;
  };
  // In A中 the 中 would start at offset 1, so a space moves it to 2; in 中A中 the second 中 would start
  // at 3 and gets a space too.
  for (const Case& c : {Case{"A中", "A 中"}, Case{"AB中", "AB中"}, Case{"中A", "中A"}, Case{"中文", "中文"},
                        Case{"A中B中", "A 中B 中"}, Case{"ABC", "ABC"}, Case{"", ""},
                        Case{"中A中", "中A 中"}}) {
    EXPECT_EQ(Aligned(c.in), c.out) << c.in;
  }
  // A byte of 128 counts as single-byte.
  EXPECT_EQ(gb2312::AlignDoubleBytes(std::string("\x80\xD6\xD0")), std::string("\x80 \xD6\xD0"));
}

}  // namespace
