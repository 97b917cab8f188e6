// A TCP socket on 127.0.0.1 with a port of the kernel's choosing, for tests
// of the network code. Bound only (connects are refused) or listening.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>

struct LoopbackListener {
  int fd = -1;
  uint16_t port = 0;

  explicit LoopbackListener(int backlog = 4, bool listening = true) {
    fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    port = ntohs(a.sin_port);
    if (listening) Listen(backlog);
  }
  LoopbackListener(const LoopbackListener&) = delete;
  LoopbackListener& operator=(const LoopbackListener&) = delete;
  ~LoopbackListener() { ::close(fd); }

  void Listen(int backlog = 4) { ::listen(fd, backlog); }
  int Accept() { return ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC); }
};
