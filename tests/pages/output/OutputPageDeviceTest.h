// The output pages over the link and the fake device engine in-process,
// after the start-up read: the device on TCP loopback, the tree bound as the
// document's, received images loaded into it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <mutex>

#include "engine/DeviceServer.h"
#include "engine/FakeDevice.h"
#include "link/LinkTestSupport.h"
#include "link/Net_Socket.h"
#include "link/UsbLink.h"
#include "model/KTV_Data.h"
#include "pages/output/core/RecordingOwner.h"
#include "support/core/ScriptedPrompts.h"

using namespace linktest;

class OutputPageDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseShortLimits(10);
    InitParameterImage();
    device = std::make_shared<fakedev::FakeDevice>(fakedev::DeviceMemory::Defaults());
    net.SetProbe([](const std::string& ip, uint16_t) { return ip == "127.0.0.1"; });
    net.SetAdapterSource([] { return std::vector<AdapterAddress>{{"lo", "127.0.0.1", "255.0.0.0"}}; });
    tree.BindAsDocumentTree();
    controller.SetModelHooks(CLinkController::TreeHooks(tree));
    pump.onMessage = [this](const RecordingSink::Message& m) {
      if (m.message == UM_IMAGE_RECEIVED) {
        std::lock_guard<std::recursive_mutex> lock(DeviceLock());
        tree.LoadFromImage(g_WorkingPreset, static_cast<int>(m.wParam));
      }
    };
    server = std::make_unique<fakedev::DeviceServer>(*device);
    fakedev::ServerOptions options;
    options.tcpPort = 0;
    std::string error;
    ASSERT_TRUE(server->Start(options, &error)) << error;
    g_DevicePort = server->TcpPort();
    net.SetReachable(1);
  }
  void TearDown() override {
    controller.StopLinkWorker(1);
    net.StopPing(0);
    controller.CloseActiveTransport();
    if (server) server->Stop();
  }
  // Pumps until the queue is empty and the device has polled idle since.
  bool Drain() {
    const size_t mark = device->IdlePollCount();
    return pump.RunUntil([&] { return controller.Channel().GetQueueCount() == 0; }) &&
           pump.RunUntil([&] { return device->IdlePollCount() > mark + 1; });
  }

  std::shared_ptr<fakedev::FakeDevice> device;
  std::unique_ptr<fakedev::DeviceServer> server;
  TempClaims claims;
  RecordingSink sink;
  CUsbLink usb;
  CNet_Socket net;
  CKTV_Data tree;
  CLinkController controller{sink, usb, net};
  Pump pump{sink, controller};
  ScriptedPrompts prompts;
  RecordingOwner view;
};

