/*
 * Serves the device on one thread, through one TCP client socket and one pseudo-terminal master,
 * each with its own parser and reply queue. Bytes read from either go to FakeDevice::Receive, and
 * the replies are queued with due times and sent by Flush once due. Start sets up the wake pipe,
 * listener and pty before it starts the thread. Stop writes one byte to the pipe to break the
 * poll, joins the thread, then closes every descriptor. A TCP error or a close-after reply drops
 * only the client; the serial side stays open.
 */
#include "engine/DeviceServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <deque>
#include <vector>

namespace fakedev {

namespace {

using Clock = std::chrono::steady_clock;

// One reply waiting to go out. sent counts the bytes already written, so a partial write resumes
// where it stopped.
struct Pending {
  Clock::time_point due;
  std::vector<uint8_t> bytes;
  size_t sent = 0;
  bool closeAfter = false;
};

struct Channel {
  int fd = -1;
  Transport via = Transport::Tcp;
  FrameParser parser;
  std::deque<Pending> out;

  // Due times never decrease, so a reply can't overtake an earlier one. If the queue's last reply
  // is due in 300 ms, a new zero-delay reply is also due in 300 ms.
  void Queue(const std::vector<Outgoing>& replies) {
    Clock::time_point due = out.empty() ? Clock::now() : out.back().due;
    for (const Outgoing& o : replies) {
      due = std::max(due, Clock::now() + std::chrono::milliseconds(o.delayMs));
      out.push_back(Pending{due, o.bytes, 0, o.closeAfter});
    }
  }
};

void SetNonBlocking(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK); }

void CloseFd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

// errno comes from the call that just failed. The function always returns false so callers can
// return its result.
bool Fail(std::string* error, const std::string& what) {
  if (error) *error = what + ": " + std::strerror(errno);
  return false;
}

// Sends what is due. False when the channel's connection is to be dropped.
bool Flush(Channel& c, bool* wantWrite) {
  *wantWrite = false;
  // Stops at the first reply not yet due, keeping replies in order.
  while (!c.out.empty() && c.out.front().due <= Clock::now()) {
    Pending& p = c.out.front();
    while (p.sent < p.bytes.size()) {
      const ssize_t n = c.via == Transport::Tcp
                            ? send(c.fd, p.bytes.data() + p.sent, p.bytes.size() - p.sent, MSG_NOSIGNAL)
                            : write(c.fd, p.bytes.data() + p.sent, p.bytes.size() - p.sent);
      if (n < 0) {
        if (errno == EINTR) continue;
        // The socket or pty buffer is full, so p.sent is kept and the next poll asks for POLLOUT.
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
          *wantWrite = true;
          return true;
        }
        return false;
      }
      p.sent += static_cast<size_t>(n);
    }
    const bool close = p.closeAfter;
    c.out.pop_front();
    // closeAfter ends only a TCP connection; on the pty the reply is simply removed.
    if (close && c.via == Transport::Tcp) return false;
  }
  return true;
}

}  // namespace

DeviceServer::DeviceServer(FakeDevice& device) : device_(device) {}

DeviceServer::~DeviceServer() { Stop(); }

bool DeviceServer::Start(const ServerOptions& options, std::string* error) {
  // Stopping first lets Start be called again on a running server.
  Stop();
  stop_ = false;
  int pipeFds[2];
  // The pipe is non-blocking, so the write in Stop never blocks.
  if (pipe2(pipeFds, O_NONBLOCK | O_CLOEXEC) != 0) return Fail(error, "pipe");
  wakeRead_ = pipeFds[0];
  wakeWrite_ = pipeFds[1];

  if (options.tcp) {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(options.tcpPort));
    if (options.tcpPort < 0 || options.tcpPort > 65535 ||
        inet_pton(AF_INET, options.tcpAddress.c_str(), &addr.sin_addr) != 1) {
      if (error) *error = "bad TCP address " + options.tcpAddress + ":" + std::to_string(options.tcpPort);
      CloseAll();
      return false;
    }
    listenFd_ = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0) {
      Fail(error, "socket");
      CloseAll();
      return false;
    }
    const int one = 1;
    // SO_REUSEADDR lets a restarted server bind the port again while old connections linger.
    setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    if (bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        listen(listenFd_, 4) != 0) {
      Fail(error, "listen on " + options.tcpAddress + ":" + std::to_string(options.tcpPort));
      CloseAll();
      return false;
    }
    socklen_t len = sizeof addr;
    // With tcpPort 0 the kernel picks a port, and the chosen one is read back here for TcpPort().
    getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
    tcpPort_ = ntohs(addr.sin_port);
  }

  if (options.pty) {
    char name[256] = {};
    // name receives the path of the slave, which the host opens as its serial port.
    if (openpty(&ptyMaster_, &ptySlave_, name, nullptr, nullptr) != 0) {
      Fail(error, "openpty");
      CloseAll();
      return false;
    }
    // Raw bytes both ways: no echo, no line discipline.
    termios t{};
    tcgetattr(ptySlave_, &t);
    cfmakeraw(&t);
    tcsetattr(ptySlave_, TCSANOW, &t);
    fcntl(ptyMaster_, F_SETFD, FD_CLOEXEC);
    fcntl(ptySlave_, F_SETFD, FD_CLOEXEC);
    SetNonBlocking(ptyMaster_);
    ptyPath_ = name;
  }

  // The thread starts only after every descriptor is set, since Run reads them without a lock.
  thread_ = std::thread([this] { Run(); });
  return true;
}

bool DeviceServer::PtyExclusive() const {
  int exclusive = 0;
  // False when there is no pty or the ioctl fails.
  return ptySlave_ >= 0 && ioctl(ptySlave_, TIOCGEXCL, &exclusive) == 0 && exclusive != 0;
}

void DeviceServer::Stop() {
  if (thread_.joinable()) {
    stop_ = true;
    const char b = 1;
    // One byte is enough to wake poll; the loop then sees stop_.
    [[maybe_unused]] ssize_t n = write(wakeWrite_, &b, 1);
    thread_.join();
  }
  // Descriptors close only after the join, so the thread never uses a closed one.
  CloseAll();
}

void DeviceServer::CloseAll() {
  CloseFd(listenFd_);
  CloseFd(ptyMaster_);
  CloseFd(ptySlave_);
  CloseFd(wakeRead_);
  CloseFd(wakeWrite_);
}

void DeviceServer::Run() {
  Channel tcp;
  Channel serial;
  // ptyMaster_ is -1 without a pty, and a channel with fd < 0 is skipped everywhere.
  serial.fd = ptyMaster_;
  serial.via = Transport::Serial;
  bool tcpWantsWrite = false;
  bool serialWantsWrite = false;
  // Each read takes up to 4096 bytes; the channel's parser keeps partial frames between reads.
  std::vector<uint8_t> buffer(4096);

  // The queue and parser are cleared so no reply or partial frame from the old client reaches the
  // next one.
  auto dropClient = [&] {
    CloseFd(tcp.fd);
    tcp.out.clear();
    tcp.parser.Reset();
    tcpWantsWrite = false;
  };

  while (!stop_) {
    // Sleep until input arrives or the earliest reply falls due.
    int timeout = 1000;
    for (Channel* c : {&tcp, &serial}) {
      if (c->fd < 0 || c->out.empty()) continue;
      const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(
          c->out.front().due - Clock::now()).count();
      // Waits until the earliest due reply, plus 1 ms against rounding down. Due in 37 ms gives
      // 38, and overdue gives 0, with 1000 ms at most.
      timeout = std::min<int>(timeout, static_cast<int>(std::max<long long>(0, wait + 1)));
    }
    // At most four entries: wake pipe, listener, client and pty.
    pollfd fds[4];
    int count = 0;
    fds[count++] = {wakeRead_, POLLIN, 0};
    const int listenAt = listenFd_ >= 0 ? count : -1;
    if (listenFd_ >= 0) fds[count++] = {listenFd_, POLLIN, 0};
    const int tcpAt = tcp.fd >= 0 ? count : -1;
    if (tcp.fd >= 0) fds[count++] = {tcp.fd, static_cast<short>(POLLIN | (tcpWantsWrite ? POLLOUT : 0)), 0};
    const int serialAt = serial.fd >= 0 ? count : -1;
    if (serial.fd >= 0) {
      fds[count++] = {serial.fd, static_cast<short>(POLLIN | (serialWantsWrite ? POLLOUT : 0)), 0};
    }
    // EINTR just goes round again; any other poll error ends the loop.
    if (poll(fds, static_cast<nfds_t>(count), timeout) < 0 && errno != EINTR) break;
    if (stop_) break;

    if (listenAt >= 0 && (fds[listenAt].revents & POLLIN)) {
      const int fd = accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
      if (fd >= 0) {
        dropClient();  // one host at a time: the newest wins
        const int one = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        tcp.fd = fd;
        ++connections_;
      }
    } else if (tcpAt >= 0 && (fds[tcpAt].revents & (POLLIN | POLLHUP | POLLERR))) {
      const ssize_t n = recv(tcp.fd, buffer.data(), buffer.size(), 0);
      if (n > 0) {
        tcp.Queue(device_.Receive(tcp.parser, buffer.data(), static_cast<size_t>(n), Transport::Tcp));
      } else if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
        dropClient();
      }
    }
    if (serialAt >= 0 && (fds[serialAt].revents & POLLIN)) {
      const ssize_t n = read(serial.fd, buffer.data(), buffer.size());
      if (n > 0) {
        serial.Queue(device_.Receive(serial.parser, buffer.data(), static_cast<size_t>(n),
                                     Transport::Serial));
      }
    }

    // Flush runs every pass, not only on POLLOUT, because a timeout is how a delayed reply falls
    // due.
    if (tcp.fd >= 0 && !Flush(tcp, &tcpWantsWrite)) dropClient();
    // The serial result is ignored, so a serial error never closes the pty.
    if (serial.fd >= 0) Flush(serial, &serialWantsWrite);
  }
  // Only the client socket is closed here; CloseAll closes the rest after the join.
  CloseFd(tcp.fd);
}

}  // namespace fakedev
