#include "platform/TcpClient.h"

#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "platform/LoopbackListener.h"

using namespace std::chrono;


TEST(TcpClient, SendsAWholeFrameAndReceivesTheReply) {
  LoopbackListener l;
  TcpClient c;
  ASSERT_TRUE(c.Connect("127.0.0.1", l.port, 1000));
  int peer = l.Accept();
  ASSERT_GE(peer, 0);
  std::vector<uint8_t> frame(312, 0x5A);
  ASSERT_TRUE(c.Send(frame.data(), frame.size()));
  std::vector<uint8_t> got(400);
  size_t have = 0;
  // recv may return the 312 bytes in several pieces, so the loop gathers until all have come.
  while (have < frame.size()) {
    ssize_t r = ::recv(peer, got.data() + have, got.size() - have, 0);
    ASSERT_GT(r, 0);
    have += static_cast<size_t>(r);
  }
  EXPECT_EQ(have, frame.size());
  uint8_t reply[3] = {1, 2, 3};
  ASSERT_EQ(::send(peer, reply, 3, 0), 3);
  uint8_t buf[400];
  c.SetReceiveTimeout(1000);
  EXPECT_EQ(c.Receive(buf, sizeof buf), 3);
  EXPECT_EQ(buf[2], 3);
  ::close(peer);
}

TEST(TcpClient, RefusedPortFailsAtOnce) {
  // A bound port with no listener answers with a reset, so Connect must fail at once, well inside
  // its 2000 ms limit.
  LoopbackListener reserved(0, /*listening=*/false);  // bound, never listening
  TcpClient c;
  auto t0 = steady_clock::now();
  EXPECT_FALSE(c.Connect("127.0.0.1", reserved.port, 2000));
  EXPECT_LT(steady_clock::now() - t0, milliseconds(1000));
  EXPECT_FALSE(c.IsOpen());
}

TEST(TcpClient, ConnectGivesUpAfterItsTimeOut) {
  // A listener whose queue is full drops further handshakes, so the next
  // connect hangs as it would towards a silent device.
  LoopbackListener full(0);
  std::vector<std::unique_ptr<TcpClient>> fillers;
  bool hung = false;
  // Each filler takes a place in the backlog. The first connect that fails must have waited about
  // its 150 ms (140 allows for timer slack) and must report ETIMEDOUT.
  for (int i = 0; i < 8 && !hung; ++i) {
    auto c = std::make_unique<TcpClient>();
    auto t0 = steady_clock::now();
    bool ok = c->Connect("127.0.0.1", full.port, 150);
    auto took = steady_clock::now() - t0;
    if (!ok) {
      hung = true;
      EXPECT_GE(took, milliseconds(140));
      EXPECT_LT(took, milliseconds(1000));
      EXPECT_EQ(c->LastError(), ETIMEDOUT);
    }
    // Fillers stay alive to the end of the test so that their connections keep the queue full.
    fillers.push_back(std::move(c));
  }
  if (!hung) GTEST_SKIP() << "the kernel accepted every handshake";
}

TEST(TcpClient, CancelEndsAConnectInProgress) {
  LoopbackListener full(0);
  std::vector<std::unique_ptr<TcpClient>> fillers;
  for (int i = 0; i < 4; ++i) {
    fillers.push_back(std::make_unique<TcpClient>());
    fillers.back()->Connect("127.0.0.1", full.port, 50);
  }
  std::atomic<bool> cancel{false};
  TcpClient c;
  std::thread canceller([&] {
    std::this_thread::sleep_for(milliseconds(50));
    cancel = true;
  });
  auto t0 = steady_clock::now();
  // The limit is 5000 ms, but the flag is set after 50 ms. Ending under 1000 ms shows the flag is
  // checked while the connect is pending.
  bool ok = c.Connect("127.0.0.1", full.port, 5000, &cancel);
  canceller.join();
  if (ok) GTEST_SKIP() << "the kernel accepted every handshake";
  EXPECT_LT(steady_clock::now() - t0, milliseconds(1000));
}

TEST(TcpClient, ReceiveTimeOutIsReportedAsTimeOut) {
  LoopbackListener l;
  TcpClient c;
  c.SetReceiveTimeout(60);
  ASSERT_TRUE(c.Connect("127.0.0.1", l.port, 1000));
  int peer = l.Accept();
  uint8_t buf[16];
  auto t0 = steady_clock::now();
  EXPECT_EQ(c.Receive(buf, sizeof buf), TcpClient::kTimeout);
  // 50 rather than 60 leaves room for clock granularity. The timeout must leave the connection
  // open.
  EXPECT_GE(steady_clock::now() - t0, milliseconds(50));
  EXPECT_TRUE(c.IsOpen());
  ::close(peer);
}

TEST(TcpClient, DroppedPeerGivesClosedAndNoSigpipe) {
  LoopbackListener l;
  TcpClient c;
  c.SetReceiveTimeout(500);
  c.SetSendTimeout(500);
  ASSERT_TRUE(c.Connect("127.0.0.1", l.port, 1000));
  int peer = l.Accept();
  ::close(peer);
  uint8_t buf[16];
  // An orderly close by the peer reads as kClosed, not as a timeout.
  EXPECT_EQ(c.Receive(buf, sizeof buf), TcpClient::kClosed);
  // Writing to a reset connection would raise SIGPIPE and end the test
  // program if the send did not suppress it.
  std::vector<uint8_t> frame(24, 0x82);
  bool failed = false;
  // The first sends may land in the socket buffer before the reset arrives, so the test keeps
  // trying, up to 50 sends, until one fails.
  for (int i = 0; i < 50 && !failed; ++i) failed = !c.Send(frame.data(), frame.size());
  EXPECT_TRUE(failed);
}

TEST(TcpClient, CloseFromAnotherThreadWakesABlockedReceive) {
  LoopbackListener l;
  TcpClient c;
  c.SetReceiveTimeout(0);  // would wait for ever
  ASSERT_TRUE(c.Connect("127.0.0.1", l.port, 1000));
  int peer = l.Accept();
  std::thread closer([&] {
    std::this_thread::sleep_for(milliseconds(50));
    c.Close();
  });
  uint8_t buf[16];
  auto t0 = steady_clock::now();
  EXPECT_EQ(c.Receive(buf, sizeof buf), TcpClient::kClosed);
  EXPECT_LT(steady_clock::now() - t0, milliseconds(2000));
  closer.join();
  EXPECT_FALSE(c.IsOpen());
  // Once closed, Send fails instead of writing.
  EXPECT_FALSE(c.Send(buf, 1));
  ::close(peer);
}

TEST(TcpClient, RejectsWhatIsNotAnIPv4Address) {
  TcpClient c;
  // The strings cover empty, a host name that would need resolving, an option-like word, only
  // three parts, and a part above 255.
  for (const char* bad : {"", "localhost", "-c", "1.2.3", "256.1.1.1"})
    EXPECT_FALSE(c.Connect(bad, 8899, 100)) << bad;
}
