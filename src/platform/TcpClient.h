// A TCP client with time-outs on every step: connect, send and receive.
// Sends never raise SIGPIPE, go out without Nagle delay, and hand each frame
// to the kernel in one call.
//
// Threads: one thread connects, sends and receives at a time. Close may be
// called from another thread at any moment: a Receive or Send blocked on the
// socket then returns (kClosed) instead of touching a reused descriptor.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <shared_mutex>
#include <string>

class TcpClient {
 public:
  // Results of Receive below zero.
  static constexpr int kTimeout = -1;  // nothing within the receive time-out
  static constexpr int kClosed = -2;   // the peer closed, or Close was called
  static constexpr int kError = -3;    // any other failure (see LastError)

  TcpClient() = default;
  ~TcpClient();
  TcpClient(const TcpClient&) = delete;
  TcpClient& operator=(const TcpClient&) = delete;

  // Connects to an IPv4 address in dotted form. Gives up after timeoutMs, or
  // within 20 ms once *cancel turns true. A socket already open is closed
  // first. The send and receive time-outs set before apply to the new
  // socket.
  bool Connect(const std::string& ipv4, uint16_t port, int timeoutMs,
               const std::atomic<bool>* cancel = nullptr);
  bool IsOpen() const { return m_fd.load() >= 0; }

  // Time-outs in ms for each send and receive (0: wait for ever). Applied at
  // once when connected, and kept for later connections. False when the
  // socket refused the setting.
  bool SetReceiveTimeout(int ms);
  bool SetSendTimeout(int ms);

  // Sends all n bytes; true when every byte went out.
  bool Send(const uint8_t* data, size_t n);

  // Up to cap bytes: their count (> 0), or kTimeout, kClosed or kError.
  int Receive(uint8_t* buf, size_t cap);

  void Close();
  // Wakes a Receive or Send blocked on the socket (they return kClosed or
  // fail) without giving the descriptor up; Close still follows.
  void Shutdown();

  // errno of the last failure.
  int LastError() const { return m_lastError.load(); }

  // Bytes sent but not yet acknowledged by the peer; -1 when closed or not
  // known. Lets a sender pace itself on a device with a small buffer.
  int UnsentBytes() const;

 private:
  bool ApplyTimeout(int fd, int option, int ms);

  std::atomic<int> m_fd{-1};
  std::atomic<int> m_lastError{0};
  std::atomic<int> m_recvTimeoutMs{0};
  std::atomic<int> m_sendTimeoutMs{0};
  // Shared while a call uses the descriptor, exclusive while it is closed.
  std::shared_mutex m_use;
  std::mutex m_closeMutex;
};
