#include "platform/NetAdapters.h"

#include <gtest/gtest.h>

#include <set>

TEST(NetAdapters, ListsLoopbackWithItsMask) {
  auto list = NetAdapters::List();
  bool loopback = false;
  std::set<std::string> names;
  for (auto& a : list) {
    EXPECT_TRUE(names.insert(a.name).second) << "one entry per adapter: " << a.name;
    if (a.address == "127.0.0.1") {
      loopback = true;
      EXPECT_EQ(a.mask, "255.0.0.0");
    }
  }
  EXPECT_TRUE(loopback);
}
