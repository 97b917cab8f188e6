// The source selectors, the factory reset, the power-up source and the
// answer to the WIFI module's factory default (which no test lets reach the
// module's address: the device address is loopback and the probe is
// injected).
#include "logic/SourceSelectors.h"

#include "ViewOpsTestSupport.h"
#include "link/WindowMessages.h"

using namespace viewops;

namespace {

class SourceSelectorsTest : public ViewOpsTest {
 protected:
  // Sets the item the fake form reports for that selector, then delivers UM_SELECTOR_CHANGED with
  // the selector's id as the first parameter. The message must be handled.
  void Choose(int notifyId, int item) {
    form.selectorItems[notifyId] = item;
    EXPECT_TRUE(messages.Handle(UM_SELECTOR_CHANGED, static_cast<uintptr_t>(notifyId), 0));
  }
};

TEST_F(SourceSelectorsTest, ChoosingANewInputSourceStartsTheBusyPeriodAndSendsIt) {
  g_SystemBlock2[0] = 1;
  Choose(SourceSelectors::kInputSelector, 2);  // "SPDIF"
  // Item 2 is not the current source 1, so the busy period starts before the source is sent.
  EXPECT_EQ(form.calls, (std::vector<std::string>{"StartBusyTimer", "SelectInputSource 0 1"}));
  // Choosing the current source again does nothing.
  form.calls.clear();
  // With the source at 0, item 2 is already current.
  g_SystemBlock2[0] = 0;
  Choose(SourceSelectors::kInputSelector, 2);
  EXPECT_TRUE(form.calls.empty());
}

TEST_F(SourceSelectorsTest, MixerSourceIsStoredAndSentOnce) {
  FakeConnected();
  g_SystemBlock2[0] = 1;
  g_SystemBlock8[4] = 1;
  Choose(SourceSelectors::kMixerSelector, 4);  // "OFF"
  // OFF is stored as 255 and queued as one command 8 whose payload byte 4 is 255.
  EXPECT_EQ(g_SystemBlock8[4], 255);
  auto q = Take();
  ASSERT_EQ(q.size(), 1u);
  EXPECT_TRUE(IsCommand(q[0], 8));
  EXPECT_EQ(q[0].payload[4], 255);
  EXPECT_EQ(g_MixerSourceIsInput, 0);
  EXPECT_EQ(form.calls, (std::vector<std::string>{"RefreshMixerSelector 1"}));
  Choose(SourceSelectors::kMixerSelector, 4);
  // Choosing the value already stored queues nothing.
  EXPECT_EQ(QueueCount(), 0);
}

TEST_F(SourceSelectorsTest, MixerSelectorIsRedWhileItEqualsTheInputSource) {
  struct Step {
    int input;
    int item;
    int red;
  } steps[] = {{1, 0, 1}, {1, 1, 0}, {3, 1, 0}, {3, 0, 0}};
  // Only input 1 with item 0 turns the selector red; none of the other pairs match.
  g_SystemBlock8[4] = 255;
  for (const Step& s : steps) {
    g_SystemBlock2[0] = static_cast<uint8_t>(s.input);
    Choose(SourceSelectors::kMixerSelector, s.item);
    EXPECT_EQ(g_MixerSourceIsInput, s.red) << s.input << " " << s.item;
  }
}

TEST_F(SourceSelectorsTest, ItemsOutsideTheListsAndOtherSelectorsChangeNothing) {
  const DeviceImageState before = g_DeviceImage;
  FakeConnected();
  Choose(SourceSelectors::kInputSelector, 4);
  Choose(SourceSelectors::kInputSelector, -1);
  Choose(SourceSelectors::kMixerSelector, 5);
  Choose(1234, 0);
  // Out-of-range items and an unknown selector id touch neither the image nor the queue nor the
  // form.
  EXPECT_EQ(std::memcmp(&before, &g_DeviceImage, sizeof before), 0);
  EXPECT_EQ(QueueCount(), 0);
  EXPECT_TRUE(form.calls.empty());
}

TEST_F(SourceSelectorsTest, FactoryReset) {
  // Cancelled: nothing.
  messages.OnCommand(ViewMessages::kFactoryReset);
  EXPECT_TRUE(prompts.boxes.empty());
  // Confirmed offline: the missing connection, nothing queued.
  prompts.confirmFactoryReset = true;
  messages.OnCommand(ViewMessages::kFactoryReset);
  ASSERT_EQ(prompts.boxes.size(), 1u);
  EXPECT_EQ(prompts.boxes[0].text, "No connection can be opened");
  EXPECT_EQ(prompts.boxes[0].code, 2000);
  EXPECT_EQ(QueueCount(), 0);
  // Connected: command 96 and no box.
  FakeConnected();
  messages.OnCommand(ViewMessages::kFactoryReset);
  const auto q = Take();
  ASSERT_EQ(q.size(), 1u);
  EXPECT_TRUE(IsCommand(q[0], 96));
  EXPECT_EQ(prompts.boxes.size(), 1u);
  // Every run asks for confirmation first, the cancelled one included. The connected run adds no
  // box.
  EXPECT_EQ(prompts.calls,
            (std::vector<std::string>{"factory reset", "factory reset",
                                      "box No connection can be opened", "factory reset"}));
}

TEST_F(SourceSelectorsTest, PowerUpSourceRunsItsDialog) {
  messages.OnCommand(ViewMessages::kPowerUpSource);
  EXPECT_EQ(prompts.dialogs, (std::vector<ModalDialog>{ModalDialog::PowerUpSource}));
}

TEST_F(SourceSelectorsTest, WifiDefaultResultOverUsbReportsTheOutcome) {
  g_LinkState = 1;
  // Over USB each result clears the busy flag and shows one box with the outcome. The address
  // stays loopback.
  for (int result : {1, 0}) {
    g_TransferBusy = 1;
    prompts.boxes.clear();
    EXPECT_TRUE(messages.Handle(UM_WIFI_DEFAULT_RESULT, 0, result));
    EXPECT_EQ(g_TransferBusy, 0);
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].text,
              result ? "Load WIFI factory default success" : "Load WIFI factory default failure");
    EXPECT_EQ(prompts.boxes[0].code, 2000);
  }
  EXPECT_EQ(g_DeviceIp.Get(), "127.0.0.1");
  EXPECT_FALSE(form.Has("AdvancedShowNetAddress")) << "no network dialog is open";
}

TEST_F(SourceSelectorsTest, WifiDefaultAcceptedOverUsbShowsTheModulesAddressInTheOpenDialog) {
  g_LinkState = 1;
  form.netDialogOpen = true;
  for (int result : {0, 1}) {
    g_DeviceIp.Set("127.0.0.5");
    g_DevicePort = 4000;
    prompts.boxes.clear();
    selectors.OnWifiDefaultResult(result);
    EXPECT_EQ(g_DeviceIp.Get(), result ? "127.0.0.1" : "127.0.0.5");
    EXPECT_EQ(g_DevicePort, result ? 8899 : 4000);
    EXPECT_EQ(form.Count("AdvancedShowNetAddress"), result);
    EXPECT_EQ(prompts.boxes.size(), 1u);
  }
}

TEST_F(SourceSelectorsTest, WifiDefaultResultOverTheNetworkDropsTheLinkAndReports) {
  // Over the network link the result drops the link and marks the device unreachable. With
  // g_Chinese set, it reports in Chinese.
  FakeConnected(2);
  net.SetReachable(1);
  g_DevicePort = 4000;
  g_Chinese = 1;
  selectors.OnWifiDefaultResult(1);
  EXPECT_FALSE(controller.IsConnected());
  EXPECT_EQ(net.IsReachable(), 0);
  // The program's own start address (loopback in tests) and the module's port.
  EXPECT_EQ(g_DeviceIp.Get(), "127.0.0.1");
  EXPECT_EQ(g_DevicePort, 8899);
  EXPECT_TRUE(form.Has("AdvancedShowNetAddress"));
  ASSERT_EQ(prompts.boxes.size(), 1u);
  EXPECT_EQ(prompts.boxes[0].text,
            "连接失败  请检查WIFI是否已连接到设备或\n该设备已经连接上了另一软件!");
  EXPECT_EQ(prompts.boxes[0].code, 2000);
}

TEST_F(SourceSelectorsTest, WifiDefaultResultWithoutALinkDoesNothing) {
  // With no link open, no prompt or form call is made.
  selectors.OnWifiDefaultResult(1);
  EXPECT_TRUE(prompts.calls.empty());
  EXPECT_TRUE(form.calls.empty());
}

}  // namespace
