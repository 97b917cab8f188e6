/*
 * Exercises the network transport against a loopback listener, with the reachability probe and the
 * adapter list injected so that no real device is needed. Each fixture test points the shared
 * device address at loopback and shortens the shared receive, send and connect time-outs that the
 * socket reads. A connect goes ahead only once the reachable flag is set and the injected probe
 * answers. The tests then drive the send, receive, time-out and reset paths against the accepted
 * peer socket. Other tests check the subnet rule on mask octets and the device address default
 * that the environment can override.
 */
#include "link/Net_Socket.h"

#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <future>
#include <thread>
#include <vector>

#include "link/LinkFlags.h"
#include "link/LinkTiming.h"
#include "platform/LoopbackListener.h"

using namespace std::chrono;

namespace {

class NetSocketTest : public testing::Test {
 protected:
  void SetUp() override {
    g_DeviceIp.Set("127.0.0.1");
    // The 100 ms receive time-out is what the time-out case later measures, with an 80 ms lower
    // bound for slack.
    g_LinkTiming.netReceiveTimeoutMs = 100;
    g_LinkTiming.netSendTimeoutMs = 100;
    g_LinkTiming.netConnectTimeoutMs = 500;
  }
  // Connects `net` to the listener, with a probe that always answers;
  // returns the peer's socket.
  int ConnectTo(CNet_Socket& net, LoopbackListener& l) {
    // Each listener has its own port, so the shared port must be set before every connect.
    g_DevicePort = l.port;
    net.SetProbe([](const std::string&, uint16_t) { return true; });
    net.SetReachable(1);
    EXPECT_EQ(net.Connect(), 1);
    return l.Accept();
  }
};

}  // namespace

TEST(NetSocketSubnet, MatchesOnTheFullMaskOctetsOnly) {
  const struct {
    const char *mask, *adapter, *device;
    int match;
  } cases[] = {
      {"255.255.255.0", "192.168.1.7", "192.168.1.50", 1},
      {"255.255.254.0", "192.168.1.7", "192.168.1.50", 1},  // only the two 255 octets count
      {"255.255.255.0", "192.168.2.7", "192.168.1.50", 0},
      {"0.0.0.0", "192.168.1.7", "192.168.1.50", 0},        // nothing counted: never
      {"255.0.0.0", "127.0.0.1", "127.0.0.1", 1},
      {"255.255.255.0", "10.10.100.2", "10.10.100.254", 1},
      {"255.255.255.0", "garbage", "192.168.1.50", 0},
      {"255.255.255.0", "192.168.1.7", "", 0},
  };
  for (auto& c : cases)
    EXPECT_EQ(CNet_Socket::SubnetMatches(c.mask, c.adapter, c.device), c.match)
        << c.mask << " " << c.adapter << " " << c.device;
}

TEST_F(NetSocketTest, SubnetTestWalksTheAdapters) {
  CNet_Socket net;
  g_DeviceIp.Set("192.168.1.50");
  net.SetAdapterSource([] {
    return std::vector<AdapterAddress>{{"eth0", "10.0.0.5", "255.0.0.0"},
                                       {"wlan0", "192.168.1.7", "255.255.255.0"}};
  });
  EXPECT_EQ(net.IsOnLocalSubnet(), 1);
  g_DeviceIp.Set("192.168.3.50");
  EXPECT_EQ(net.IsOnLocalSubnet(), 0);
  net.SetAdapterSource(nullptr);  // the machine's own: loopback is always there
  g_DeviceIp.Set("127.0.0.1");
  EXPECT_EQ(net.IsOnLocalSubnet(), 1);
}

TEST_F(NetSocketTest, ConnectNeedsTheReachableFlagAndAProbe) {
  LoopbackListener l;
  g_DevicePort = l.port;
  CNet_Socket net;
  std::atomic<int> probes{0};
  std::atomic<bool> answer{true};
  net.SetProbe([&](const std::string& ip, uint16_t port) {
    EXPECT_EQ(ip, "127.0.0.1");
    EXPECT_EQ(port, l.port);
    ++probes;
    return answer.load();
  });
  // Without the reachable flag, Connect returns 0 before the probe is ever called.
  EXPECT_EQ(net.Connect(), 0);  // never found reachable
  EXPECT_EQ(probes.load(), 0);
  net.SetReachable(1);
  answer = false;
  EXPECT_EQ(net.Connect(), 0);  // the probe must answer now
  EXPECT_EQ(probes.load(), 1);
  answer = true;
  EXPECT_EQ(net.Connect(), 1);
  EXPECT_TRUE(net.IsConnected());
  EXPECT_EQ(net.Close(), 1);
  EXPECT_FALSE(net.IsConnected());
  EXPECT_EQ(net.Close(), 1);  // closing twice is harmless
}

TEST_F(NetSocketTest, SendAndReceiveAgainstALoopbackPeer) {
  LoopbackListener l;
  CNet_Socket net;
  int peer = ConnectTo(net, l);
  ASSERT_GE(peer, 0);

  std::vector<uint8_t> frame(24, 0x82);
  EXPECT_EQ(net.Send(frame.data(), 24), 1);
  uint8_t got[24];
  EXPECT_EQ(::recv(peer, got, sizeof got, MSG_WAITALL), 24);

  std::vector<uint8_t> reply(500, 0x53);
  ASSERT_EQ(::send(peer, reply.data(), reply.size(), 0), 500);
  int count = 0;
  // The pause lets all 500 bytes arrive before the first read.
  std::this_thread::sleep_for(milliseconds(20));
  // The reads split 500 bytes as 400 (the buffer limit), then 16 from ReceiveSmall, then the
  // remaining 84.
  EXPECT_EQ(net.Receive(count), 400);  // never more than the receive buffer
  EXPECT_EQ(count, 400);
  EXPECT_EQ(net.RxBuf()[399], 0x53);
  EXPECT_EQ(net.ReceiveSmall(count), 16);
  EXPECT_EQ(net.Receive(count), 84);

  // Nothing more within the receive time-out.
  auto t0 = steady_clock::now();
  EXPECT_EQ(net.Receive(count), CNet_Socket::kTimedOut);
  // A failed receive sets the count to -1.
  EXPECT_EQ(count, -1);
  EXPECT_GE(steady_clock::now() - t0, milliseconds(80));

  // The peer goes away: a reset, not an endless stream of empty reads.
  ::close(peer);
  EXPECT_EQ(net.Receive(count), CNet_Socket::kConnReset);
  EXPECT_EQ(count, -1);
  bool sendFailed = false;
  // A send right after the peer closes can still succeed until the reset comes back, so up to 50
  // tries are allowed for one to return 0.
  for (int i = 0; i < 50 && !sendFailed; ++i) sendFailed = net.Send(frame.data(), 24) == 0;
  EXPECT_TRUE(sendFailed);  // and no SIGPIPE ended the program
  EXPECT_EQ(net.Send(nullptr, 5), 0);
}

TEST_F(NetSocketTest, ReceiveTimeoutCanBeChanged) {
  // Far apart, so that a busy machine cannot blur the two.
  g_LinkTiming.netReceiveTimeoutMs = 10000;
  LoopbackListener l;
  CNet_Socket net;
  int peer = ConnectTo(net, l);
  EXPECT_EQ(net.SetReceiveTimeout(30), 1);
  int count = 0;
  auto t0 = steady_clock::now();
  EXPECT_EQ(net.Receive(count), CNet_Socket::kTimedOut);
  EXPECT_LT(steady_clock::now() - t0, milliseconds(3000));
  ::close(peer);
}

TEST_F(NetSocketTest, ConnectAsyncReportsOnItsOwnThread) {
  LoopbackListener l;
  g_DevicePort = l.port;
  CNet_Socket net;
  net.SetProbe([](const std::string&, uint16_t) { return true; });
  net.SetReachable(1);
  std::promise<std::pair<int, std::thread::id>> done;
  // The callback records its thread id, which must differ from the test's own thread.
  net.ConnectAsync([&](int r) { done.set_value({r, std::this_thread::get_id()}); });
  auto f = done.get_future();
  // The bounded wait makes a callback that never runs fail the test instead of hanging it.
  ASSERT_EQ(f.wait_for(seconds(5)), std::future_status::ready);
  auto [result, thread] = f.get();
  EXPECT_EQ(result, 1);
  EXPECT_NE(thread, std::this_thread::get_id());
}

TEST_F(NetSocketTest, ConnectToAClosedPortFails) {
  // The port is bound but not listening, so the connect is refused.
  LoopbackListener bound(0, /*listening=*/false);
  g_DevicePort = bound.port;
  CNet_Socket net;
  net.SetProbe([](const std::string&, uint16_t) { return true; });
  net.SetReachable(1);
  EXPECT_EQ(net.Connect(), 0);
  EXPECT_FALSE(net.IsConnected());
}

// The factory address of the WIFI modules, unless the environment names
// another one (tests and the demo use loopback).
TEST(DeviceAddressTest, FactoryDefaultUnlessTheEnvironmentSaysOtherwise) {
  // The caller's value is saved so that it can be restored at the end.
  const char* was = std::getenv("TARVEX_DEVICE_IP");
  const std::optional<std::string> saved = was ? std::optional<std::string>(was) : std::nullopt;
  ::unsetenv("TARVEX_DEVICE_IP");
  EXPECT_EQ(DeviceAddressText::Initial(), "10.10.100.254");
  ::setenv("TARVEX_DEVICE_IP", "", 1);
  EXPECT_EQ(DeviceAddressText::Initial(), "10.10.100.254");
  ::setenv("TARVEX_DEVICE_IP", "127.0.0.1", 1);
  EXPECT_EQ(DeviceAddressText::Initial(), "127.0.0.1");
  // The flag reset takes the address from the environment and puts the port back to 8899.
  ResetLinkFlags();
  EXPECT_EQ(g_DeviceIp.Get(), "127.0.0.1");
  EXPECT_EQ(g_DevicePort.load(), 8899);
  if (saved) ::setenv("TARVEX_DEVICE_IP", saved->c_str(), 1);
  else ::unsetenv("TARVEX_DEVICE_IP");
  ResetLinkFlags();
}
