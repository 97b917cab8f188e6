// Loopback and file-descriptor helpers for the fake device's tests.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

#include "engine/FrameParser.h"

namespace fakedev::test {

// A connected socket to 127.0.0.1:port, or -1.
inline int Connect(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// Reads until `count` frames have come, the peer closes, or a read waits
// longer than `timeoutMs`.
inline std::vector<Frame> ReadFrames(int fd, size_t count, int timeoutMs) {
  FrameParser parser;
  std::vector<Frame> frames;
  while (frames.size() < count) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, timeoutMs) <= 0) break;
    uint8_t buf[512];
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) break;
    auto r = parser.Feed(buf, static_cast<size_t>(n));
    frames.insert(frames.end(), r.frames.begin(), r.frames.end());
  }
  return frames;
}

}  // namespace fakedev::test
