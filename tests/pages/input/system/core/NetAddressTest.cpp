// Which addresses and ports the network dialog takes over.
#include <gtest/gtest.h>

#include "pages/input/system/core/NetAddress.h"

TEST(NetAddressTest, CanonicalForm) {
  struct Case {
    const char* text;
    // A non-null value is the exact string Canonical must return.
    const char* canonical;  // null: refused
  } cases[] = {
      {"127.0.0.2", "127.0.0.2"},       {"127.0.0.010", "127.0.0.10"}, {"010.000.000.001", "10.0.0.1"},
      {"223.255.255.255", "223.255.255.255"},
      {"127.0.0", nullptr},             {"127.0.0.256", nullptr},      {"127..0.1", nullptr},
      {"0.0.0.0", nullptr},             {"224.0.0.1", nullptr},        {"255.255.255.255", nullptr},
      {"", nullptr},                    {"1.2.3.4.", nullptr},         {".1.2.3", nullptr},
      {"1.2.3.4.5", nullptr},           {"1.2.3.-4", nullptr},         {"1.2.3.4 ", nullptr},
      {"0x7f.0.0.1", nullptr},          {"1.2.3.0004", nullptr},       {"99999999999.1.1.1", nullptr},
  };
  for (const Case& c : cases) {
    const auto got = netaddress::Canonical(c.text);
    if (c.canonical) {
      // ASSERT ends the test here, so *got below is never read from an empty optional.
      ASSERT_TRUE(got.has_value()) << c.text;
      EXPECT_EQ(*got, c.canonical) << c.text;
    } else {
      EXPECT_FALSE(got.has_value()) << c.text;
    }
  }
}

TEST(NetAddressTest, PortRules) {
  // PortTyped keeps the leading digits and clamps them to 65535. So "70000" gives 65535, "12ab"
  // gives 12, and a twenty-digit text also gives 65535.
  EXPECT_EQ(netaddress::PortTyped("70000"), 65535);
  EXPECT_EQ(netaddress::PortTyped("9000"), 9000);
  EXPECT_EQ(netaddress::PortTyped("12ab"), 12);
  EXPECT_EQ(netaddress::PortTyped("99999999999999999999"), 65535);
  // On focus loss an empty or zero port becomes 1, while a valid port stays as typed.
  EXPECT_EQ(netaddress::PortOnFocusLoss(""), 1);
  EXPECT_EQ(netaddress::PortOnFocusLoss("0"), 1);
  EXPECT_EQ(netaddress::PortOnFocusLoss("8899"), 8899);
  struct Case {
    const char* text;
    int port;  // 0: refused
  } cases[] = {{"1", 1}, {"65535", 65535}, {"8899", 8899}, {"", 0}, {"0", 0}, {"65536", 0},
               {"99999", 0}, {"123456", 0}, {"12a", 0}, {"-1", 0}};
  // value_or(0) turns a refusal into 0, so refused and accepted cases share one comparison. Unlike
  // PortTyped, PortValid refuses non-digits and anything outside 1..65535.
  for (const Case& c : cases) EXPECT_EQ(netaddress::PortValid(c.text).value_or(0), c.port) << c.text;
}
