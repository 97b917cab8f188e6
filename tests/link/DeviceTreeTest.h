// A test with the whole link against the fake device engine in-process:
// the device on TCP loopback, the tree bound as the document's, every
// received image loaded into it as the view's WM_USER+110 handler does.
// The pages' end-to-end tests derive from it and add their page.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>

#include "engine/DeviceServer.h"
#include "engine/FakeDevice.h"
#include "link/FakeDeviceSupport.h"
#include "link/LinkTestSupport.h"
#include "link/Net_Socket.h"
#include "link/UsbLink.h"
#include "model/DeviceImage.h"
#include "model/KTV_Data.h"
#include "model/ProcessState.h"

namespace linktest {

class DeviceTreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseShortLimits(10);
    InitParameterImage();
    device = std::make_shared<fakedev::FakeDevice>(fakedev::DeviceMemory::Defaults());
    UseLoopbackNetwork(net);
    tree.BindAsDocumentTree();
    controller.SetModelHooks(CLinkController::TreeHooks(tree));
    pump.onMessage = [this](const RecordingSink::Message& m) {
      if (m.message == UM_IMAGE_RECEIVED) {
        std::lock_guard<std::recursive_mutex> lock(DeviceLock());
        tree.LoadFromImage(g_WorkingPreset, static_cast<int>(m.wParam));
      }
    };
    std::string error;
    server = StartDeviceServer(*device, DeviceLine::kTcp, net, error);
    ASSERT_TRUE(server) << error;
  }
  void TearDown() override { CloseEverything(controller, net, usb, server.get()); }
  // Pumps until everything queued is answered and the device has polled idle since.
  bool Drain() {
    const size_t mark = device->IdlePollCount();
    return pump.RunUntil([&] { return controller.Channel().PendingCount() == 0; }) &&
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
};

}  // namespace linktest
