/*
 * Wraps one POSIX serial port, opened non-blocking and exclusive and set to raw mode. Every wait
 * goes through poll on the port together with an eventfd. Open validates the settings, locks the
 * port, applies the line settings and reads them back; any failing step goes through Refuse, which
 * records the call and errno and closes the port. Write and Wait block only inside poll, and Wake
 * ends either wait with kWoken. Read never waits, so a caller waits with Wait before reading.
 */
#include "platform/SerialDevice.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace {

// Any rate not listed gives B0, which Open refuses with EINVAL.
speed_t SpeedOf(int baud) {
  switch (baud) {
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    case 230400: return B230400;
    default: return B0;
  }
}

tcflag_t SizeOf(int dataBits) {
  switch (dataBits) {
    case 5: return CS5;
    case 6: return CS6;
    case 7: return CS7;
    case 8: return CS8;
    default: return 0;
  }
}

// Milliseconds left until `end`, never below 0; -1 stays "no end".
int Remaining(std::chrono::steady_clock::time_point end, int timeoutMs) {
  if (timeoutMs < 0) return -1;
  // Rounded up: a wait never ends before its time.
  const auto left =
      std::chrono::ceil<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

}  // namespace

// The eventfd outlives Open and Close, and Open drains it, so a stale Wake does not end the first
// wait.
SerialDevice::SerialDevice() : m_wakeFd(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

SerialDevice::~SerialDevice() {
  Close();
  if (m_wakeFd >= 0) close(m_wakeFd);
}

// Closing here leaves no half-set port open and drops any lock taken; m_failedCall and m_error
// stay for the caller.
bool SerialDevice::Refuse(const char* call, int error) {
  m_failedCall = call;
  m_error = error;
  Close();
  return false;
}

bool SerialDevice::Open(const std::string& path, int baud, char parity, int dataBits,
                        int stopBits) {
  Close();
  m_failedCall.clear();
  m_error = 0;
  m_path = path;
  // A bare name would be looked up in whatever folder the program runs in.
  if (path.empty() || path[0] != '/') return Refuse("open()", ENOENT);
  const speed_t speed = SpeedOf(baud);
  const tcflag_t size = SizeOf(dataBits);
  // The settings are checked before the device is touched, so invalid settings never open it.
  if (speed == B0 || size == 0 || (parity != 'N' && parity != 'E' && parity != 'O') ||
      (stopBits != 1 && stopBits != 2))
    return Refuse("cfsetspeed()", EINVAL);

  // Non-blocking: an open must not wait for a carrier, and no read or
  // write may ever block the port's thread.
  m_fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (m_fd < 0) return Refuse("open()", errno);
  struct stat st {};
  if (fstat(m_fd, &st) != 0) return Refuse("fstat()", errno);
  if (!S_ISCHR(st.st_mode)) return Refuse("open()", ENOTTY);
  // flock keeps out other processes that take the lock, and TIOCEXCL refuses further opens of the
  // tty; Close undoes both.
  if (flock(m_fd, LOCK_EX | LOCK_NB) != 0) return Refuse("flock()", errno);
  m_locked = true;
  if (ioctl(m_fd, TIOCEXCL) != 0) return Refuse("ioctl(TIOCEXCL)", errno);

  termios t{};
  if (tcgetattr(m_fd, &t) != 0) return Refuse("tcgetattr()", errno);
  cfmakeraw(&t);
  t.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
  // CLOCAL ignores the modem lines, so no carrier is needed, and CREAD turns the receiver on.
  t.c_cflag |= size | CLOCAL | CREAD;
  // Example: 'O' with 7 bits sets CS7, PARENB and PARODD, while 'E' sets PARENB alone.
  if (parity != 'N') t.c_cflag |= PARENB | (parity == 'O' ? PARODD : 0);
  if (stopBits == 2) t.c_cflag |= CSTOPB;
  // One byte at least: with nothing queued a read then answers EAGAIN, and
  // a read of 0 bytes can only mean the far end has gone.
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  if (cfsetispeed(&t, speed) != 0 || cfsetospeed(&t, speed) != 0)
    return Refuse("cfsetspeed()", errno);
  if (tcsetattr(m_fd, TCSANOW, &t) != 0) return Refuse("tcsetattr()", errno);

  // tcsetattr succeeds when any one setting took: read them all back.
  termios back{};
  if (tcgetattr(m_fd, &back) != 0) return Refuse("tcgetattr()", errno);
  const tcflag_t lineBits = CSIZE | PARENB | PARODD | CSTOPB;
  // Example: a driver that keeps 9600 when 115200 was asked fails this check, and Open reports
  // tcsetattr() with EINVAL.
  if (cfgetospeed(&back) != speed || cfgetispeed(&back) != speed ||
      (back.c_cflag & lineBits) != (t.c_cflag & lineBits) ||
      (back.c_lflag & (ICANON | ECHO | ISIG | IEXTEN)) != 0 || (back.c_oflag & OPOST) != 0 ||
      (back.c_iflag & (IXON | IXOFF | ICRNL | INLCR | IGNCR | ISTRIP)) != 0)
    return Refuse("tcsetattr()", EINVAL);

  // Adapters that power the far end from RTS want it up; a pty refuses.
  int rts = TIOCM_RTS;
  (void)ioctl(m_fd, TIOCMBIS, &rts);
  // Drops bytes that arrived before setup, and clears wakes sent while the port was closed.
  Flush();
  DrainWake();
  return true;
}

void SerialDevice::Close() {
  if (m_fd < 0) return;
  (void)ioctl(m_fd, TIOCNXCL);
  if (m_locked) (void)flock(m_fd, LOCK_UN);
  m_locked = false;
  close(m_fd);
  m_fd = -1;
}

void SerialDevice::Flush() {
  if (m_fd >= 0) (void)tcflush(m_fd, TCIOFLUSH);
}

// Adds 1 to the eventfd counter; several wakes before a wait give one kWoken, because DrainWake
// reads the whole count.
void SerialDevice::Wake() {
  if (m_wakeFd < 0) return;
  const uint64_t one = 1;
  [[maybe_unused]] ssize_t n = write(m_wakeFd, &one, sizeof one);
}

void SerialDevice::DrainWake() {
  if (m_wakeFd < 0) return;
  uint64_t count = 0;
  [[maybe_unused]] ssize_t n = read(m_wakeFd, &count, sizeof count);
}

// kWoken is checked before the port, so pending input never hides a wake. A hang-up or error
// counts as kReady, so the next Read reports it. With watchInput false, or no open port, the call
// is a sleep that a wake can cut short.
SerialDevice::WaitResult SerialDevice::Wait(int timeoutMs, bool watchInput) {
  const auto end =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs > 0 ? timeoutMs : 0);
  for (;;) {
    pollfd fds[2] = {{m_wakeFd, POLLIN, 0}, {m_fd, POLLIN, 0}};
    const nfds_t count = watchInput && m_fd >= 0 ? 2 : 1;
    // After EINTR the time left is recomputed from the fixed end, so interruptions do not stretch
    // the wait.
    const int n = poll(fds, count, Remaining(end, timeoutMs));
    if (n < 0) {
      if (errno == EINTR) continue;
      return kFailed;
    }
    if (n == 0) return kTimeout;
    if (fds[0].revents & POLLIN) {
      DrainWake();
      return kWoken;
    }
    if (count == 2 && (fds[1].revents & (POLLIN | POLLHUP | POLLERR))) return kReady;
    if (count == 2 && (fds[1].revents & POLLNVAL)) return kFailed;
  }
}

// `sent` is both input and output: writing resumes at bytes+sent. Example: size 100 with sent 40
// after kWoken, and the next call writes from byte 40.
SerialDevice::WaitResult SerialDevice::Write(const uint8_t* bytes, size_t size, size_t& sent,
                                             int timeoutMs) {
  if (m_fd < 0) {
    m_error = EBADF;
    return kFailed;
  }
  const auto end =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs > 0 ? timeoutMs : 0);
  while (sent < size) {
    const ssize_t n = write(m_fd, bytes + sent, size - sent);
    if (n > 0) {
      sent += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
      m_error = errno;
      return kFailed;
    }
    // Poll waits only once the output buffer is full. A timeout of 0 then gives kTimeout at once,
    // and a negative timeout waits without limit.
    const int left = Remaining(end, timeoutMs);
    if (left == 0) {
      m_error = ETIMEDOUT;
      return kTimeout;
    }
    pollfd fds[2] = {{m_wakeFd, POLLIN, 0}, {m_fd, POLLOUT, 0}};
    const int r = poll(fds, 2, left);
    if (r < 0 && errno != EINTR) {
      m_error = errno;
      return kFailed;
    }
    if (r > 0 && (fds[0].revents & POLLIN)) {
      DrainWake();
      return kWoken;
    }
    if (r > 0 && (fds[1].revents & (POLLHUP | POLLERR | POLLNVAL))) {
      m_error = EIO;
      return kHangUp;
    }
  }
  return kReady;
}

// Returns the byte count, 0 when nothing is queued, or -1 with m_error set.
int SerialDevice::Read(uint8_t* bytes, size_t size) {
  if (m_fd < 0) {
    m_error = EBADF;
    return -1;
  }
  for (;;) {
    const ssize_t n = read(m_fd, bytes, size);
    if (n > 0) return static_cast<int>(n);
    if (n == 0) {
      // A raw line with nothing queued answers EAGAIN; 0 is the far end gone.
      m_error = EIO;
      return -1;
    }
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) return 0;
    m_error = errno;
    return -1;
  }
}

int SerialDevice::InputQueued() const {
  int queued = 0;
  // Gives 0 both when nothing is queued and when the port is closed or the query fails.
  if (m_fd < 0 || ioctl(m_fd, FIONREAD, &queued) != 0) return 0;
  return queued;
}
