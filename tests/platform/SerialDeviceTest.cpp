// The raw serial port over a pseudo-terminal: the line settings it leaves,
// what it refuses, exclusivity, waits that wake, and a hang-up.
#include "platform/SerialDevice.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

namespace {

// Owns both ends of a pseudo-terminal. The port under test opens the slave by its path, while the
// test reads line settings on its own slave fd and plays the far end through the master. If
// openpty fails, path stays empty and both fds stay -1.
class Pty {
 public:
  Pty() {
    char name[256] = {};
    if (openpty(&master, &slave, name, nullptr, nullptr) == 0) path = name;
  }
  ~Pty() {
    CloseMaster();
    if (slave >= 0) close(slave);
  }
  // Resetting master to -1 lets the destructor call this again after a test has already closed the
  // master, without closing the fd a second time.
  void CloseMaster() {
    if (master >= 0) close(master);
    master = -1;
  }
  int master = -1;
  int slave = -1;
  std::string path;
};

TEST(SerialDevice, OpensRawAt57600EightNoneOneAndExclusive) {
  Pty pty;
  ASSERT_FALSE(pty.path.empty());
  SerialDevice port;
  ASSERT_TRUE(port.Open(pty.path, 57600, 'N', 8, 1)) << port.FailedCall();
  termios t{};
  ASSERT_EQ(tcgetattr(pty.slave, &t), 0);
  EXPECT_EQ(cfgetospeed(&t), static_cast<speed_t>(B57600));
  // Masking size, parity and stop bits together and expecting CS8 alone checks eight data bits, no
  // parity and one stop bit in a single comparison.
  EXPECT_EQ(t.c_cflag & (CSIZE | PARENB | CSTOPB), static_cast<tcflag_t>(CS8));
  EXPECT_EQ(t.c_lflag & (ICANON | ECHO), 0u);
  int exclusive = 0;
  // The exclusive flag belongs to the tty, not to one fd, so the test's own slave fd sees the flag
  // the port set.
  ASSERT_EQ(ioctl(pty.slave, TIOCGEXCL, &exclusive), 0);
  EXPECT_NE(exclusive, 0);

  // A second opener is refused, root (the lock) or not (TIOCEXCL too).
  SerialDevice second;
  EXPECT_FALSE(second.Open(pty.path, 57600, 'N', 8, 1));
  EXPECT_TRUE(second.FailedCall() == "flock()" || second.FailedCall() == "open()")
      << second.FailedCall();

  // Close must clear the exclusive flag, or the second object below could never open the line.
  port.Close();
  ASSERT_EQ(ioctl(pty.slave, TIOCGEXCL, &exclusive), 0);
  EXPECT_EQ(exclusive, 0);
  EXPECT_TRUE(second.Open(pty.path, 57600, 'N', 8, 1));
}

TEST(SerialDevice, RefusesWhatIsNoSerialPort) {
  char file[] = "/tmp/tarvex-serial-XXXXXX";
  const int fd = mkstemp(file);
  ASSERT_GE(fd, 0);
  close(fd);
  struct Case {
    std::string path;
    const char* call;
  };
  // "NULL" is only a relative path that does not exist, so it fails at open(). /dev/null opens but
  // is no tty, so its failure comes one step later, at the exclusivity ioctl.
  const Case cases[] = {{"NULL", "open()"},
                        {"/nonexistent/ttyUSB9", "open()"},
                        {file, "open()"},
                        {"/dev/null", "ioctl(TIOCEXCL)"}};
  for (const Case& c : cases) {
    SerialDevice port;
    EXPECT_FALSE(port.Open(c.path, 57600, 'N', 8, 1)) << c.path;
    EXPECT_FALSE(port.IsOpen()) << c.path;
    EXPECT_EQ(port.FailedCall(), c.call) << c.path;
    EXPECT_NE(port.LastError(), 0) << c.path;
  }
  std::remove(file);
  Pty pty;
  SerialDevice port;
  // On a real tty, an unsupported baud rate and an unknown parity letter are each refused.
  EXPECT_FALSE(port.Open(pty.path, 12345, 'N', 8, 1));
  EXPECT_FALSE(port.Open(pty.path, 57600, 'X', 8, 1));
}

TEST(SerialDevice, WritesReadsAndWakes) {
  Pty pty;
  SerialDevice port;
  ASSERT_TRUE(port.Open(pty.path, 57600, 'N', 8, 1));
  const uint8_t frame[] = {0x82, 0x82, 0x82, 0xEE, 1, 2, 3};
  size_t sent = 0;
  ASSERT_EQ(port.Write(frame, sizeof frame, sent, 1000), SerialDevice::kReady);
  EXPECT_EQ(sent, sizeof frame);
  uint8_t in[16] = {};
  EXPECT_EQ(read(pty.master, in, sizeof in), static_cast<ssize_t>(sizeof frame));

  uint8_t buffer[16];
  // With nothing queued, Read returns 0 at once instead of blocking.
  EXPECT_EQ(port.Read(buffer, sizeof buffer), 0);
  EXPECT_EQ(port.Wait(0, true), SerialDevice::kTimeout);
  ASSERT_EQ(write(pty.master, "\xAA\x55", 2), 2);
  EXPECT_EQ(port.Wait(1000, true), SerialDevice::kReady);
  EXPECT_EQ(port.InputQueued(), 2);
  EXPECT_EQ(port.Read(buffer, sizeof buffer), 2);
  EXPECT_EQ(buffer[0], 0xAA);

  // A wake from another thread ends a wait without end.
  std::thread waker([&] { port.Wake(); });
  // The waker may run before Wait starts, so a wake given early must be kept until the next wait.
  EXPECT_EQ(port.Wait(-1, true), SerialDevice::kWoken);
  waker.join();
  // The wake was used up by the wait above, so a zero-length wait now times out.
  EXPECT_EQ(port.Wait(0, false), SerialDevice::kTimeout);
}

TEST(SerialDevice, FarEndClosedIsAHangUp) {
  Pty pty;
  SerialDevice port;
  ASSERT_TRUE(port.Open(pty.path, 57600, 'N', 8, 1));
  // After this, the port holds the only slave fd. Closing the master hangs up the line, which Wait
  // reports as ready and the next Read as -1 with an error set.
  close(pty.slave);
  pty.slave = -1;
  pty.CloseMaster();
  EXPECT_EQ(port.Wait(1000, true), SerialDevice::kReady);
  uint8_t buffer[4];
  EXPECT_EQ(port.Read(buffer, sizeof buffer), -1);
  EXPECT_NE(port.LastError(), 0);
}

}  // namespace
