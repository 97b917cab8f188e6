/*
 * Implements the device link over TCP and decides whether the device is reachable. Connect dials
 * only when the reachable flag is up and a fresh Ping succeeds. CheckReachable raises that flag
 * and runs on the CPing_Net_Thread created in the constructor. Receive results pass through
 * MapReceive to become the link's failure codes. The probe and adapter callbacks are copied out
 * under m_configMutex before use, so a slow probe never holds that lock.
 */
#include "link/Net_Socket.h"

#include <arpa/inet.h>

#include <cerrno>
#include <chrono>

#include "link/LinkFlags.h"
#include "link/LinkSink.h"
#include "link/LinkTiming.h"
#include "link/Ping_Net_Thread.h"
#include "link/WindowMessages.h"
#include "platform/ThreadName.h"

CNet_Socket::CNet_Socket() : m_thread(std::make_unique<CPing_Net_Thread>(this)) {}

// The reachability thread is ended first so that no check runs against a half-destroyed object.
// Close then sets the cancel flag a pending connect watches, so the helper thread can be joined.
CNet_Socket::~CNet_Socket() {
  StopPing(0);
  m_thread.reset();
  Close();
  std::lock_guard lock(m_asyncMutex);
  if (m_async.joinable()) m_async.join();
}

void CNet_Socket::SetNotify(ILinkSink* sink) { m_sink = sink; }

void CNet_Socket::SetProbe(PingRunner::Probe probe) {
  std::lock_guard lock(m_configMutex);
  m_probe = std::move(probe);
}

void CNet_Socket::SetAdapterSource(AdapterSource source) {
  std::lock_guard lock(m_configMutex);
  m_adapters = std::move(source);
}

int CNet_Socket::Connect() {
  // The flag is cleared first so that a Close from an earlier attempt does not cancel this one. A
  // Close that arrives during the probe is caught by the check below.
  m_cancelConnect = false;
  if (!m_reachable.load() || !Ping()) return 0;
  if (m_cancelConnect.load()) return 0;
  m_client.SetSendTimeout(g_LinkTiming.netSendTimeoutMs);
  m_client.SetReceiveTimeout(g_LinkTiming.netReceiveTimeoutMs);
  return m_client.Connect(g_DeviceIp.Get(), static_cast<uint16_t>(g_DevicePort.load()),
                          g_LinkTiming.netConnectTimeoutMs, &m_cancelConnect)
             ? 1
             : 0;
}

void CNet_Socket::ConnectAsync(std::function<void(int)> done) {
  std::lock_guard lock(m_asyncMutex);
  // The earlier helper is joined under the lock, so at most one exists at a time and the
  // destructor can join it.
  if (m_async.joinable()) m_async.join();
  m_async = std::thread([this, done = std::move(done)] {
    NameThisThread("net connect");
    int result = Connect();
    if (done) done(result);
  });
}

int CNet_Socket::Close() {
  m_cancelConnect = true;
  m_client.Close();
  return 1;
}

void CNet_Socket::Shutdown() { m_client.Shutdown(); }

int CNet_Socket::Send(const uint8_t* bytes, int n, int flags) {
  (void)flags;  // every send is MSG_NOSIGNAL; nothing else is asked for
  if (bytes == nullptr || n <= 0) return 0;
  return m_client.Send(bytes, static_cast<size_t>(n)) ? 1 : 0;
}

// A positive count passes through as both count and result. Any other value sets count to -1 and
// becomes a failure code, or 0 for errors other than an aborted connection.
int CNet_Socket::MapReceive(int n, int& count) {
  if (n > 0) {
    count = n;
    return n;
  }
  count = -1;
  switch (n) {
    case TcpClient::kTimeout:
      return kTimedOut;
    case TcpClient::kClosed:
      // A peer that closed would otherwise answer "0 bytes" at once for
      // ever, and the exchange would spin until its time limit.
      return kConnReset;
    default:
      return m_client.LastError() == ECONNABORTED ? kConnAborted : 0;
  }
}

int CNet_Socket::Receive(int& count) {
  return MapReceive(m_client.Receive(m_rxBuf, kRxBufSize), count);
}

int CNet_Socket::ReceiveSmall(int& count) {
  return MapReceive(m_client.Receive(m_rxBuf, kSmallRx), count);
}

int CNet_Socket::SetReceiveTimeout(int ms) {
  if (m_client.SetReceiveTimeout(ms)) return 1;
  Close();
  return 0;
}

int CNet_Socket::SubnetMatches(const std::string& mask, const std::string& adapter,
                               const std::string& device) {
  in_addr m{}, a{}, d{};
  if (::inet_pton(AF_INET, mask.c_str(), &m) != 1 || ::inet_pton(AF_INET, adapter.c_str(), &a) != 1 ||
      ::inet_pton(AF_INET, device.c_str(), &d) != 1)
    return 0;
  auto* mb = reinterpret_cast<const uint8_t*>(&m.s_addr);
  auto* ab = reinterpret_cast<const uint8_t*>(&a.s_addr);
  auto* db = reinterpret_cast<const uint8_t*>(&d.s_addr);
  int counted = 0, hits = 0;
  for (int i = 0; i < 4; ++i) {
    if (mb[i] != 255) continue;
    ++counted;
    if (ab[i] == db[i]) ++hits;
  }
  return counted > 0 && counted == hits ? 1 : 0;
}

int CNet_Socket::IsOnLocalSubnet() {
  AdapterSource source;
  {
    std::lock_guard lock(m_configMutex);
    source = m_adapters;
  }
  const std::string device = g_DeviceIp.Get();
  // The callback runs without the lock. With no source set, the system's adapter list is used
  // instead.
  for (auto& a : source ? source() : NetAdapters::List())
    if (SubnetMatches(a.mask, a.address, device)) return 1;
  return 0;
}

int CNet_Socket::Ping() {
  PingRunner::Probe probe;
  {
    std::lock_guard lock(m_configMutex);
    probe = m_probe;
  }
  const std::string ip = g_DeviceIp.Get();
  const auto port = static_cast<uint16_t>(g_DevicePort.load());
  int result = 0;
  // An empty device address gives 0 without probing.
  if (!ip.empty()) {
    if (probe) {
      result = probe(ip, port) ? 1 : 0;
    } else {
      result = PingRunner::ProbeWith(ip, port, g_LinkTiming.pingTimeoutMs,
                                     g_LinkTiming.netConnectTimeoutMs, "ping")
                   ? 1
                   : 0;
    }
  }
  m_pingResult = result;
  return result;
}

int CNet_Socket::CheckReachable(RunFlag& running) {
  // Off the subnet the flag is cleared, but only while running, so a stop never changes it.
  if (!IsOnLocalSubnet()) {
    if (!running.IsRunning()) return 0;
    m_reachable = 0;
    running.SleepWhileRunning(g_LinkTiming.pingCheckSleepMs);
    return 0;
  }
  if (!running.IsRunning()) return 0;
  // Once the flag is up, this method makes no further probe.
  if (!m_reachable.load()) {
    if (Ping()) {
      // A firmware-done mark adds one extra wait before the flag is raised. The mark is cleared
      // after the first probe that succeeds.
      if (g_FirmwareDone.load()) running.SleepWhileRunning(g_LinkTiming.afterFirmwareSleepMs);
      g_FirmwareDone = 0;
      // The view's connect insists on the flag: it must be up before the
      // notice can be handled.
      m_reachable = 1;
      if (ILinkSink* sink = m_sink.load()) sink->PostViewMessage(UM_DEVICE_REACHABLE, 0, 0);
    }
  }
  if (!running.IsRunning()) return 0;
  m_tickMark = 0;
  running.SleepWhileRunning(g_LinkTiming.pingCheckSleepMs);
  return m_reachable.load();
}

void CNet_Socket::StartPing() {
  if (m_thread) m_thread->StartTimer(g_LinkTiming.pingPeriodMs);
}

void CNet_Socket::StopPing(int keepThread) {
  if (!m_thread) return;
  m_thread->StopTimer();
  if (!keepThread) m_thread->Quit();
}
