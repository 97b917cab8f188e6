// The device's TCP and serial sides on one thread: a loopback listener (one
// connection at a time, a new one replaces the old) and a pseudo-terminal
// whose slave a host opens as its serial port. Replies go out when their
// latency has passed, in order, one frame per request.
#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <thread>

#include "engine/FakeDevice.h"

namespace fakedev {

struct ServerOptions {
  bool tcp = true;
  std::string tcpAddress = "127.0.0.1";
  int tcpPort = 8899;  // 0: any free port, see TcpPort()
  bool pty = false;
};

class DeviceServer {
 public:
  explicit DeviceServer(FakeDevice& device);
  ~DeviceServer();
  DeviceServer(const DeviceServer&) = delete;
  DeviceServer& operator=(const DeviceServer&) = delete;

  // Binds, opens the pseudo-terminal and starts serving.
  bool Start(const ServerOptions& options, std::string* error = nullptr);
  void Stop();

  int TcpPort() const { return tcpPort_; }
  std::string PtyPath() const { return ptyPath_; }
  // True while the host holds the pty in exclusive mode (TIOCEXCL).
  bool PtyExclusive() const;
  size_t Connections() const { return connections_.load(); }

 private:
  void Run();
  void CloseAll();

  FakeDevice& device_;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<size_t> connections_{0};
  int wakeRead_ = -1;
  int wakeWrite_ = -1;
  int listenFd_ = -1;
  int ptyMaster_ = -1;
  int ptySlave_ = -1;
  int tcpPort_ = 0;
  std::string ptyPath_;
};

}  // namespace fakedev
