/*
 * Wraps one blocking IPv4 TCP socket for a client that may be closed from another thread. Connect
 * opens it non-blocking, waits for the connection in short slices that watch a cancel flag, then
 * switches it to blocking with receive and send time-outs. Send, Receive, Shutdown and the
 * time-out setters hold m_use shared while they use the descriptor; Close shuts the socket down
 * first so blocked calls return, then takes m_use exclusively before closing the descriptor.
 */
#include "platform/TcpClient.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

TcpClient::~TcpClient() { Close(); }

bool TcpClient::ApplyTimeout(int fd, int option, int ms) {
  timeval tv{};
  // A time-out of 0 or below leaves the timeval zero, which the socket takes as no time-out; 1500
  // ms becomes 1 s and 500000 µs.
  if (ms > 0) {
    tv.tv_sec = ms / 1000;
    tv.tv_usec = (ms % 1000) * 1000;
  }
  if (::setsockopt(fd, SOL_SOCKET, option, &tv, sizeof tv) != 0) {
    m_lastError = errno;
    return false;
  }
  return true;
}

bool TcpClient::Connect(const std::string& ipv4, uint16_t port, int timeoutMs,
                        const std::atomic<bool>* cancel) {
  // Any earlier connection is closed first, so a failed Connect leaves the object unconnected.
  Close();
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(port);
  // Only a dotted IPv4 address is accepted; a host name is refused with EINVAL.
  if (::inet_pton(AF_INET, ipv4.c_str(), &addr.sin_addr) != 1) {
    m_lastError = EINVAL;
    return false;
  }
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) {
    m_lastError = errno;
    return false;
  }
  // TCP_NODELAY sends small frames without waiting to merge them with later data.
  int one = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);

  auto fail = [&](int err) {
    m_lastError = err;
    ::close(fd);
    return false;
  };

  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    if (errno != EINPROGRESS) return fail(errno);
    // Wait in short slices so that a cancel is honoured quickly.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    for (;;) {
      if (cancel && cancel->load()) return fail(ECANCELED);
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                      deadline - std::chrono::steady_clock::now()).count();
      // A time-out of 0 gives up at once while the connection is pending; with 50 ms the polls
      // last 20, 20 and 10 ms.
      if (left <= 0) return fail(ETIMEDOUT);
      pollfd p{fd, POLLOUT, 0};
      int r = ::poll(&p, 1, static_cast<int>(std::min<long long>(left, 20)));
      if (r < 0 && errno != EINTR) return fail(errno);
      if (r > 0) break;
    }
    int err = 0;
    socklen_t len = sizeof err;
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0) return fail(errno);
    // A writable socket only says the attempt ended; SO_ERROR tells a refused or unreachable peer
    // apart from success.
    if (err != 0) return fail(err);
  }
  // Blocking from here on: the socket time-outs bound every call.
  int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) return fail(errno);
  if (!ApplyTimeout(fd, SO_RCVTIMEO, m_recvTimeoutMs.load()) ||
      !ApplyTimeout(fd, SO_SNDTIMEO, m_sendTimeoutMs.load())) {
    return fail(m_lastError.load());
  }
  {
    std::unique_lock lock(m_use);
    // The descriptor is published under the exclusive lock only after it is fully set up.
    m_fd = fd;
  }
  return true;
}

bool TcpClient::SetReceiveTimeout(int ms) {
  // The value is kept for the next Connect and applied at once to an open socket; with no socket
  // the result is true.
  m_recvTimeoutMs = std::max(ms, 0);
  std::shared_lock lock(m_use);
  int fd = m_fd.load();
  return fd < 0 || ApplyTimeout(fd, SO_RCVTIMEO, m_recvTimeoutMs.load());
}

bool TcpClient::SetSendTimeout(int ms) {
  m_sendTimeoutMs = std::max(ms, 0);
  std::shared_lock lock(m_use);
  int fd = m_fd.load();
  return fd < 0 || ApplyTimeout(fd, SO_SNDTIMEO, m_sendTimeoutMs.load());
}

bool TcpClient::Send(const uint8_t* data, size_t n) {
  std::shared_lock lock(m_use);
  int fd = m_fd.load();
  if (fd < 0) {
    m_lastError = ENOTCONN;
    return false;
  }
  if (n > 0 && data == nullptr) {
    m_lastError = EINVAL;
    return false;
  }
  size_t sent = 0;
  // One call carries the whole frame; a kernel that takes only part of it
  // gets the rest at once, so the frame is never left half-sent.
  while (sent < n) {
    // MSG_NOSIGNAL turns a send to a closed peer into EPIPE instead of a SIGPIPE.
    ssize_t r = ::send(fd, data + sent, n - sent, MSG_NOSIGNAL);
    if (r < 0) {
      if (errno == EINTR) continue;
      m_lastError = errno;
      return false;
    }
    sent += static_cast<size_t>(r);
  }
  return true;
}

int TcpClient::Receive(uint8_t* buf, size_t cap) {
  std::shared_lock lock(m_use);
  int fd = m_fd.load();
  if (fd < 0) return kClosed;
  if (cap == 0 || buf == nullptr) return kError;
  for (;;) {
    ssize_t r = ::recv(fd, buf, cap, 0);
    if (r > 0) return static_cast<int>(r);
    if (r == 0) return kClosed;
    if (errno == EINTR) continue;
    m_lastError = errno;
    // EAGAIN here means the receive time-out ran out with nothing read.
    if (errno == EAGAIN || errno == EWOULDBLOCK) return kTimeout;
    if (errno == ECONNRESET || errno == EPIPE || errno == ENOTCONN) return kClosed;
    return kError;
  }
}

void TcpClient::Shutdown() {
  std::shared_lock lock(m_use);
  const int fd = m_fd.load();
  if (fd >= 0) ::shutdown(fd, SHUT_RDWR);
}

void TcpClient::Close() {
  // Serialises concurrent Close calls so the descriptor is closed once.
  std::lock_guard closing(m_closeMutex);
  int fd = m_fd.load();
  if (fd < 0) return;
  // Wakes a call blocked on the socket, which then lets go of it.
  ::shutdown(fd, SHUT_RDWR);
  // Taking the exclusive lock waits until every call holding m_use shared has returned.
  std::unique_lock lock(m_use);
  m_fd = -1;
  ::close(fd);
}

int TcpClient::UnsentBytes() const {
  const int fd = m_fd.load();
  if (fd < 0) return -1;
  int unsent = 0;
  // Bytes still in the socket's send queue, or -1 when closed or when the query fails.
  return ::ioctl(fd, SIOCOUTQ, &unsent) == 0 ? unsent : -1;
}
