/*
 * Checks the helpers and globals in GlobalObjects: number-to-text formatting, elapsed-time text
 * from performance-counter ticks, and the values that ResetGlobalObjects restores.
 */
#include "model/GlobalObjects.h"

#include <gtest/gtest.h>

namespace {

TEST(GlobalObjectsTest, FormatNumberText) {
  struct Case { int value; int radix; const char* text; };
  // Hex output is padded to four digits but grows past them (70000 becomes 11170), while radix 10
  // and radix 2 are not padded. -1 in hex prints as its 32-bit pattern FFFFFFFF, but -5 in decimal
  // keeps its sign. A radix outside 2 to 36 gives an empty string.
  const Case cases[] = {
      {10, 16, "000A"}, {65535, 16, "FFFF"}, {70000, 16, "11170"}, {10, 10, "10"},
      {0, 16, "0000"},  {255, 16, "00FF"},   {4095, 16, "0FFF"},   {5, 2, "101"},
      {-5, 10, "-5"},   {-1, 16, "FFFFFFFF"}, {35, 36, "Z"},       {7, 1, ""},
      {7, 37, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatNumberText(c.value, c.radix), c.text) << c.value;
}

TEST(GlobalObjectsTest, ShowElapsedTimeOfOneSecond) {
  // g_PerfFreq ticks are one second, and the text uses six decimals followed by a trailing space,
  // so a quarter of the ticks prints 0.250000.
  EXPECT_EQ(ShowElapsedTime(g_PerfFreq), "延时(秒)=1.000000 ");
  EXPECT_EQ(ShowElapsedTime(g_PerfFreq / 4), "延时(秒)=0.250000 ");
  const long long a = PerfCounter();
  // Two successive readings of the counter must not go backwards.
  EXPECT_GE(PerfCounter(), a);
}

TEST(GlobalObjectsTest, InitialValuesAndReset) {
  ResetGlobalObjects();
  EXPECT_EQ(g_UnlockText, "000000");
  EXPECT_TRUE(g_FirmwareFile.empty());
  EXPECT_TRUE(g_LockPassword.empty());
  EXPECT_EQ(g_LineSetting, 1);
  EXPECT_EQ(g_GraphMode, 1);
  EXPECT_EQ(g_LockButtonUsed, 0);
  // Dirties the strings and the flag so that the second reset is shown to restore them, not just
  // to leave the startup values alone.
  g_LockPassword = "123456";
  g_FirmwareFile = "/x.bin";
  g_LockButtonUsed = 1;
  ResetGlobalObjects();
  EXPECT_TRUE(g_LockPassword.empty());
  EXPECT_EQ(g_LockButtonUsed, 0);
  EXPECT_TRUE(g_FirmwareFile.empty());
  EXPECT_STREQ(g_ExpectedVersion, "MPZW-BV3.00");
  EXPECT_EQ(std::string(g_ExpectedVersion).size(), 11u);
  // The USB key is the application key with a "\USB" subkey appended.
  EXPECT_EQ(std::string(settings::kUsbKey), std::string(settings::kAppKey) + "\\USB");
}

}  // namespace
