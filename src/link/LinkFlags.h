// Process-wide state of the device link: the flags the link worker, the
// reachability thread and the view share, the USB device paths and the
// device's network address. They keep their documented names; the values
// live in one struct so that tests can reset them.
//
// Threads: the flags are atomics because the worker polls what the UI thread
// sets and the other way round. The device paths are touched on the UI
// thread only. The address text is read by the reachability thread, hence
// its own lock.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

// The device's IPv4 address as dotted text, safe to read from any thread.
class DeviceAddressText {
 public:
  // The usual factory address of the serial-to-WIFI modules on port 8899;
  // TARVEX_DEVICE_IP, when set, gives the initial address instead.
  static std::string Initial() {
    const char* env = std::getenv("TARVEX_DEVICE_IP");
    return env && *env ? std::string(env) : std::string("10.10.100.254");
  }
  DeviceAddressText() : text_(Initial()) {}
  std::string Get() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return text_;
  }
  void Set(const std::string& text) {
    std::lock_guard<std::mutex> lock(mutex_);
    text_ = text;
  }

 private:
  mutable std::mutex mutex_;
  std::string text_;
};

inline constexpr int kXferStatusSize = 14;
inline constexpr int kDefaultDevicePort = 8899;

// The device's TCP port at start: TARVEX_DEVICE_PORT when it holds a port
// number (read together with TARVEX_DEVICE_IP, so a demo device can listen
// on any free loopback port), else the module's own port.
inline int InitialDevicePort() {
  const char* env = std::getenv("TARVEX_DEVICE_PORT");
  if (!env || !*env) return kDefaultDevicePort;
  char* end = nullptr;
  const long port = std::strtol(env, &end, 10);
  return end && *end == '\0' && port > 0 && port <= 65535 ? static_cast<int>(port) : kDefaultDevicePort;
}

struct LinkFlagsState {
  // The USB device is open and usable; the USB exchanges run only while set.
  std::atomic<int> linkUp{0};
  // The network link is connected.
  std::atomic<int> netConnected{0};
  // The link runs the firmware update instead of parameter traffic.
  std::atomic<int> firmwareMode{0};
  std::atomic<int> firmwareDone{0};
  // The device answered a read with an empty payload: it has no valid
  // firmware, and the data exchanges pause.
  std::atomic<int> needFirmware{0};
  // Set by the firmware dialog for the duration of its forced stop.
  std::atomic<int> firmwareAbort{0};
  // While set, only the firmware probe's answer is accepted.
  std::atomic<int> firmwareProbe{0};
  // Network reopen attempts since the last successful connection.
  std::atomic<int> reconnectCount{0};
  // Command tag of the frame last written (firmware step); read by the
  // device-removal handling.
  std::atomic<int> lastFirmwareStep{0};
  // 1 when the Link dialog's confirmed choice equals the link state it found.
  std::atomic<int> linkUnchanged{0};
  // Exchange status table: [1] a whole frame reached the checks, [5] a frame
  // failed them, [10..11] a sync byte was seen; [0] the serial port has
  // written the exchange's frame. Read by the serial transport.
  std::atomic<uint8_t> xferStatus[kXferStatusSize]{};

  // UI thread only.
  std::string hidPath;                  // device in use, remembered across reconnects
  std::vector<std::string> hidPaths;    // matching devices of the last enumeration
  std::vector<std::string> freeHidPaths;  // those no running copy has claimed

  DeviceAddressText deviceIp;
  std::atomic<int> devicePort{InitialDevicePort()};
};

inline LinkFlagsState g_LinkFlags;

inline auto& g_LinkUp = g_LinkFlags.linkUp;
inline auto& g_NetConnected = g_LinkFlags.netConnected;
inline auto& g_FirmwareMode = g_LinkFlags.firmwareMode;
inline auto& g_FirmwareDone = g_LinkFlags.firmwareDone;
inline auto& g_NeedFirmware = g_LinkFlags.needFirmware;
inline auto& g_FirmwareAbort = g_LinkFlags.firmwareAbort;
inline auto& g_FirmwareProbe = g_LinkFlags.firmwareProbe;
inline auto& g_ReconnectCount = g_LinkFlags.reconnectCount;
inline auto& g_LastFirmwareStep = g_LinkFlags.lastFirmwareStep;
inline auto& g_XferStatus = g_LinkFlags.xferStatus;
inline auto& g_LinkUnchanged = g_LinkFlags.linkUnchanged;
inline auto& g_HidPath = g_LinkFlags.hidPath;
inline auto& g_HidPaths = g_LinkFlags.hidPaths;
inline auto& g_FreeHidPaths = g_LinkFlags.freeHidPaths;
inline auto& g_DeviceIp = g_LinkFlags.deviceIp;
inline auto& g_DevicePort = g_LinkFlags.devicePort;

// The 14 bytes of the exchange status table to 0: when the head record is
// retired, and when the worker fetches a changed group for an empty queue.
inline void ClearFlagTable() {
  for (auto& b : g_XferStatus) b = 0;
}

// The USB side's status words, when the USB device is closed.
inline void ResetUsbLinkFlags() { g_LinkUp = 0; }

// The network side's status words, when the network link is closed.
inline void ResetNetworkLinkFlags() { g_NetConnected = 0; }

// Back to the values of a fresh process. Call only while no link thread runs.
inline void ResetLinkFlags() {
  ResetUsbLinkFlags();
  ResetNetworkLinkFlags();
  g_FirmwareMode = 0;
  g_FirmwareDone = 0;
  g_NeedFirmware = 0;
  g_FirmwareAbort = 0;
  g_FirmwareProbe = 0;
  g_ReconnectCount = 0;
  g_LastFirmwareStep = 0;
  g_LinkUnchanged = 0;
  ClearFlagTable();
  g_HidPath.clear();
  g_HidPaths.clear();
  g_FreeHidPaths.clear();
  g_DeviceIp.Set(DeviceAddressText::Initial());
  g_DevicePort = InitialDevicePort();
}
