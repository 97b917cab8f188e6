// The serving loop in-process, as link tests use it.
#include "engine/DeviceServer.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include "fake_device/TestFrames.h"
#include "fake_device/TestSockets.h"

namespace fakedev {
namespace {

using test::Connect;
using test::ReadFrames;

TEST(DeviceServer, ServesOnAnEphemeralPortAndStopsCleanly) {
  FakeDevice device;
  DeviceServer server(device);
  ServerOptions o;
  // Port 0 lets the system choose a free port, and TcpPort() then reports the port actually bound.
  o.tcpPort = 0;
  std::string error;
  ASSERT_TRUE(server.Start(o, &error)) << error;
  ASSERT_GT(server.TcpPort(), 0);
  // No pty is opened unless the options ask for one.
  EXPECT_TRUE(server.PtyPath().empty());

  const int fd = Connect(server.TcpPort());
  ASSERT_GE(fd, 0);
  // Two requests glued in one write: two replies, in order.
  auto bytes = EncodeFrame(test::ReadSystem(0xCC));
  const auto second = EncodeFrame(test::ReadSystem(52));
  bytes.insert(bytes.end(), second.begin(), second.end());
  ASSERT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  // Both replies arrive in request order even though the two frames came in a single write.
  const auto frames = ReadFrames(fd, 2, 2000);
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0].command, 0xCC);
  EXPECT_EQ(frames[1].command, 52);
  // The device side must also have counted both requests.
  EXPECT_TRUE(device.WaitForReceived(2, 1000));
  EXPECT_EQ(server.Connections(), 1u);
  close(fd);
  server.Stop();
  EXPECT_LT(Connect(server.TcpPort()), 0) << "nothing listens after Stop";
}

TEST(DeviceServer, TakenPortIsReported) {
  FakeDevice device;
  DeviceServer first(device);
  ServerOptions o;
  o.tcpPort = 0;
  ASSERT_TRUE(first.Start(o));
  DeviceServer second(device);
  // Reusing the port that the first server holds makes the second server's listen fail.
  o.tcpPort = first.TcpPort();
  std::string error;
  EXPECT_FALSE(second.Start(o, &error));
  EXPECT_NE(error.find("listen"), std::string::npos) << error;
  // An unparsable address also makes Start fail.
  o.tcpAddress = "not-an-address";
  EXPECT_FALSE(second.Start(o, &error));
}

TEST(DeviceServer, LatencyKeepsRepliesInOrder) {
  FakeDevice device;
  device.SetLatency(60, 1);  // only the first reply is late
  DeviceServer server(device);
  ServerOptions o;
  o.tcpPort = 0;
  ASSERT_TRUE(server.Start(o));
  const int fd = Connect(server.TcpPort());
  // The delayed first reply must still arrive before the immediate reply to 52.
  for (uint8_t cmd : {4, 52}) {
    const auto b = EncodeFrame(test::ReadSystem(cmd));
    ASSERT_EQ(write(fd, b.data(), b.size()), static_cast<ssize_t>(b.size()));
  }
  const auto frames = ReadFrames(fd, 2, 2000);
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0].command, 4);
  EXPECT_EQ(frames[1].command, 52);
  close(fd);
}

}  // namespace
}  // namespace fakedev
