// The link tests' fake device: its server on a free loopback port or on a
// pseudo-terminal, with the link's globals pointed at it, a network that
// is loopback only, and the tear-down every such test ends with.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/DeviceServer.h"
#include "engine/FakeDevice.h"
#include "link/LinkController.h"
#include "link/LinkFlags.h"
#include "link/Net_Socket.h"
#include "link/UsbLink.h"
#include "model/ImageDefaults.h"

namespace linktest {

// Only the loopback adapter, and only 127.0.0.1 answers the probe: no test
// ever reaches a real device on the machine's networks.
inline void UseLoopbackNetwork(CNet_Socket& net) {
  net.SetProbe([](const std::string& ip, uint16_t) { return ip == "127.0.0.1"; });
  net.SetAdapterSource([] { return std::vector<AdapterAddress>{{"lo", "127.0.0.1", "255.0.0.0"}}; });
}

enum class DeviceLine { kTcp, kPty };

// Serves `device` over TCP on a free loopback port (g_DevicePort names it,
// and `net` counts the device reachable) or over a pty (g_SerialPortName
// names it). Null, with the reason in `error`, when it did not start.
inline std::unique_ptr<fakedev::DeviceServer> StartDeviceServer(fakedev::FakeDevice& device,
                                                                 DeviceLine line, CNet_Socket& net,
                                                                 std::string& error) {
  auto server = std::make_unique<fakedev::DeviceServer>(device);
  fakedev::ServerOptions options;
  options.tcpPort = 0;
  options.tcp = line == DeviceLine::kTcp;
  options.pty = line == DeviceLine::kPty;
  if (!server->Start(options, &error)) return nullptr;
  if (line == DeviceLine::kTcp) {
    g_DevicePort = server->TcpPort();
    net.SetReachable(1);
  } else {
    g_SerialPortName = server->PtyPath();
  }
  return server;
}

// Worker stopped, ping stopped, link closed, server and USB device closed.
inline void CloseEverything(CLinkController& controller, CNet_Socket& net, CUsbLink& usb,
                            fakedev::DeviceServer* server) {
  controller.StopLinkWorker(1);
  net.StopPing(0);
  controller.CloseActiveTransport();
  if (server) server->Stop();
  usb.Close();
}

}  // namespace linktest
