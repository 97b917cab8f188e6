// The network link to the device's WIFI module: one TCP connection to
// g_DeviceIp:g_DevicePort carrying the device frames unframed, and the
// question whether the device is reachable at all (same subnet as one of
// the PC's adapters, and answering a probe). The view owns one for the whole
// run; its constructor starts the reachability thread.
//
// Threads:
// - Connect, Close: UI thread, or the link worker's reconnects; never both
//   at once (the worker is stopped before the UI closes the link). Connect
//   blocks for at most the probe time plus the connect time-out; use
//   ConnectAsync from the UI thread.
// - Send, Receive, ReceiveSmall, SetReceiveTimeout: link worker.
// - Close or Shutdown from another thread makes a blocked Receive return at
//   once.
// - CheckReachable: reachability thread. StartPing, StopPing: UI thread (or
//   the worker's full stop).
// - The reachable flag is an atomic that every thread may read.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/NetAdapters.h"
#include "platform/PingRunner.h"
#include "platform/RunFlag.h"
#include "platform/TcpClient.h"

class ILinkSink;
class CPing_Net_Thread;

class CNet_Socket {
 public:
  // Receive results for failures, numbered as the link code has always
  // numbered them.
  static constexpr int kWouldBlock = 10035;
  static constexpr int kConnAborted = 10053;
  static constexpr int kConnReset = 10054;  // also: the peer closed
  static constexpr int kTimedOut = 10060;   // nothing within the receive time-out

  static constexpr int kRxBufSize = 400;
  static constexpr int kSmallRx = 16;

  using AdapterSource = std::function<std::vector<AdapterAddress>()>;

  CNet_Socket();
  virtual ~CNet_Socket();
  CNet_Socket(const CNet_Socket&) = delete;
  CNet_Socket& operator=(const CNet_Socket&) = delete;

  // Where the reachability notice (WM_USER+500) goes. Set before StartPing.
  void SetNotify(ILinkSink* sink);
  // The reachability probe; empty restores the default (ping, else a TCP
  // connect to the port). Set while the reachability timer is stopped.
  void SetProbe(PingRunner::Probe probe);
  // The adapter list of the subnet test; empty restores the system's.
  void SetAdapterSource(AdapterSource source);

  // 1 when the device was found reachable, a probe answers now and the TCP
  // connection stands within the connect time-out; 0 otherwise.
  int Connect();
  // Connect on a helper thread; done(result) is called on that thread. A
  // second call while one runs waits for the first to finish.
  void ConnectAsync(std::function<void(int)> done);
  // Closes the socket (a connect in progress gives up). Returns 1.
  int Close();
  // Makes a Receive blocked on the device return at once (as a closed
  // connection); the socket is closed later by Close.
  void Shutdown();
  bool IsConnected() const { return m_client.IsOpen(); }

  // Sends the whole buffer in one call: 1 when it went out, else 0.
  int Send(const uint8_t* bytes, int n, int flags = 0);
  // Receives up to 400 bytes into RxBuf(); count = bytes received, or -1 on
  // failure. Returns the count, or kTimedOut, kConnAborted or kConnReset
  // (peer closed or connection reset), or 0 for other failures.
  int Receive(int& count);
  // The same with at most 16 bytes.
  int ReceiveSmall(int& count);
  // Bytes sent that the device has not acknowledged yet; -1 when unknown.
  int UnsentBytes() const { return m_client.UnsentBytes(); }
  // The bytes of the last Receive (link worker only).
  uint8_t* RxBuf() { return m_rxBuf; }

  // 1 when set; on failure the socket is closed and 0 returned.
  int SetReceiveTimeout(int ms);

  // 1 when the device address shares the subnet of one of the adapters.
  int IsOnLocalSubnet();
  // The subnet rule: over the octets whose mask octet is 255, all equal, and
  // at least one such octet. Unparsable addresses never match.
  static int SubnetMatches(const std::string& mask, const std::string& adapter,
                           const std::string& device);
  // 1 when the probe says the device answers.
  int Ping();
  // One reachability check (reachability thread); returns the reachable
  // flag. Gives up early, with 0, once `running` turns false.
  int CheckReachable(RunFlag& running);

  // Reachability timer on and off. StopPing waits for a check in progress
  // to end (its sleeps are cut short); keepThread 0 also ends the thread.
  void StartPing();
  void StopPing(int keepThread);

  int IsReachable() const { return m_reachable.load(); }
  void SetReachable(int reachable) { m_reachable = reachable; }

 private:
  int MapReceive(int n, int& count);

  TcpClient m_client;
  std::unique_ptr<CPing_Net_Thread> m_thread;
  std::atomic<int> m_reachable{0};
  std::atomic<int> m_tickMark{0};
  std::atomic<int> m_pingResult{0};
  std::atomic<bool> m_cancelConnect{false};
  std::atomic<ILinkSink*> m_sink{nullptr};

  mutable std::mutex m_configMutex;
  PingRunner::Probe m_probe;
  AdapterSource m_adapters;

  std::mutex m_asyncMutex;
  std::thread m_async;

  uint8_t m_rxBuf[kRxBufSize] = {};

  friend class CPing_Net_Thread;
};
