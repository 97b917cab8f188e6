#include "platform/ProcessReset.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "FakeHidBackend.h"
#include "link/DeviceClaim.h"
#include "link/LinkFlags.h"
#include "link/LinkTiming.h"
#include "link/UsbLink.h"
#include "model/DeviceImage.h"
#include "model/GlobalObjects.h"
#include "model/ImageDefaults.h"
#include "model/KTV_Data.h"
#include "model/LinkTables.h"
#include "model/MixSourceTable.h"
#include "model/ProcessState.h"
#include "model/SpeakerGroupTable.h"
#include "model/SpeakerTypes.h"
#include "model/TreeState.h"
#include "platform/SettingsStore.h"
#include "support/core/ProcessResetListener.h"

namespace {

// Every process-wide value of the model and the link moved away from its
// start, one reset, and every one is back.
TEST(ProcessResetTest, EveryProcessWideValueReturnsToItsStart) {
  const std::string root = testing::TempDir() + "/process-reset-" + std::to_string(::getpid());
  std::filesystem::remove_all(root);
  auto store = std::make_shared<SettingsStore>(root);
  DeviceClaim::SetStore(store);
  auto backend = std::make_shared<fakedev::FakeHidBackend>();
  UsbLink().SetBackend(backend);
  const std::string path = backend->Plug(nullptr);
  ASSERT_EQ(UsbLink().Open(path), 1);
  UsbLink().SetEnabled(false);

  // Session flags, the image, the shared texts and settings.
  g_LinkState = 2;
  g_DeviceSynced = 1;
  g_PendingName = 1;
  g_Chinese = 1;
  g_CurOutput = 7;
  g_LinkGroup[3] = 0;
  g_AuxMode = 2;
  g_WorkingPreset[100] = 7;
  g_StoredPresets[4000] = 8;
  g_SelectedPreset = 3;
  g_DeviceVersion[0] = 'X';
  g_DeviceStatus[5] = 9;
  g_StartupReadList[6] = 4;
  g_DeviceAddress = 9;
  g_LockPassword = "secret";
  g_UnlockText = "123456";
  g_GraphMode = 0;
  g_CustomName = "Mine";
  g_LastUserPresetName = "Last";
  // Speaker, group and mixer-source tables.
  SpeakerTypeTable[0] = 3;
  g_CurveOverlay[2] = 1;
  g_SpeakerGroups.Reset();
  g_MixSourceTable.Init();
  g_MixSourceTable.current = 2;
  LinkTables.active[4] = 1;
  LinkTables.pending[3] = {1, 2};
  g_LinkLastSource = 5;
  g_LinkStarted = 1;
  // The tree's records and the document tree's binding.
  CKTV_Data tree;
  tree.BindAsDocumentTree();
  ASSERT_NE(g_OutputObjects[0], nullptr);
  g_CrossoverTable[2][0] = 1;
  // Link flags, time limits, the USB link and the claim store.
  g_LinkUp = 1;
  g_NetConnected = 1;
  g_FirmwareProbe = 1;
  g_ReconnectCount = 2;
  g_LinkUnchanged = 1;
  g_XferStatus[3] = 1;
  g_HidPath = path;
  g_HidPaths.push_back(path);
  g_DeviceIp.Set("10.1.2.3");
  g_DevicePort = 1;
  ScaleLinkTiming(20);

  ResetProcessState();

  EXPECT_EQ(g_LinkState, 0);
  EXPECT_EQ(g_DeviceSynced, 0);
  EXPECT_EQ(g_PendingName, 0);
  EXPECT_EQ(g_Chinese, 0);
  EXPECT_EQ(g_CurOutput, 0);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(g_LinkGroup[i], i);
  EXPECT_EQ(g_AuxMode, 0);
  EXPECT_EQ(g_WorkingPreset[100], 0);
  EXPECT_EQ(g_StoredPresets[4000], 0);
  EXPECT_EQ(g_SelectedPreset, 0);
  EXPECT_EQ(g_DeviceVersion[0], 0);
  EXPECT_EQ(g_DeviceStatus[5], 0);
  EXPECT_EQ(g_StartupReadList[6], 0);
  EXPECT_EQ(g_DeviceAddress, 1);
  EXPECT_EQ(g_LockPassword, "");
  EXPECT_EQ(g_UnlockText, "000000");
  EXPECT_EQ(g_GraphMode, 1);
  EXPECT_EQ(g_CustomName, "Custom");
  EXPECT_EQ(g_LastUserPresetName, "");

  EXPECT_EQ(SpeakerTypeTable[0], 0);
  EXPECT_EQ(g_CurveOverlay[2], 0);
  for (int i = 0; i < SpeakerGroupTable::kSize; ++i) EXPECT_EQ(g_SpeakerGroups[i], 0) << i;
  EXPECT_EQ(g_MixSourceTable.current, MixSourceTable::kOff);
  EXPECT_EQ(g_MixSourceTable.aux0[0][0], 0);
  EXPECT_EQ(g_MixSourceTable.allowed[0], 0);
  EXPECT_EQ(LinkTables.active[4], 0);
  EXPECT_EQ(LinkTables.pending[3], LinkTablesState::Pending{});
  EXPECT_EQ(g_LinkLastSource, -1);
  EXPECT_EQ(g_LinkStarted, 0);

  for (auto* p : g_OutputObjects) EXPECT_EQ(p, nullptr);
  EXPECT_EQ(g_CrossoverTable[2][0], 0);

  EXPECT_EQ(g_LinkUp, 0);
  EXPECT_EQ(g_NetConnected, 0);
  EXPECT_EQ(g_FirmwareProbe, 0);
  EXPECT_EQ(g_ReconnectCount, 0);
  EXPECT_EQ(g_LinkUnchanged, 0);
  EXPECT_EQ(g_XferStatus[3], 0);
  EXPECT_TRUE(g_HidPath.empty());
  EXPECT_TRUE(g_HidPaths.empty());
  EXPECT_EQ(g_DeviceIp.Get(), DeviceAddressText::Initial());
  EXPECT_EQ(g_DevicePort, kDefaultDevicePort);
  const LinkTiming start;
  EXPECT_EQ(g_LinkTiming.workerWaitMs, start.workerWaitMs);
  EXPECT_EQ(g_LinkTiming.usbReadWaitMs, start.usbReadWaitMs);
  EXPECT_EQ(g_LinkTiming.pingTimeoutMs, start.pingTimeoutMs);

  EXPECT_FALSE(UsbLink().IsOpen());
  EXPECT_TRUE(UsbLink().IsEnabled());
  EXPECT_NE(&UsbLink().Backend(), backend.get());
  EXPECT_NE(&DeviceClaim::Store(), store.get());

  DeviceClaim::SetStore(nullptr);
  std::filesystem::remove_all(root);
}

// The order is fixed whatever order the layers registered in: the link lets
// go of its handle before the model's values are cleared.
TEST(ProcessResetTest, ResetsRunInTheirFixedOrder) {
  RegisterCoreProcessResets();  // again: a second registration changes nothing
  const std::vector<std::string> expected = {
      "tests: environment",  "link: usb link",     "link: claim store",     "link: flags",
      "link: timing",        "model: tree state",  "model: speaker groups", "model: speaker types",
      "model: mix sources",  "model: strings",     "model: global objects", "model: session state",
      "model: device image", "model: link tables",
  };
  EXPECT_EQ(ProcessResetNames(), expected);
}

// A shell that ran the program against a processor may still hold its
// module's address and port; a test run from it starts on loopback all the
// same, with the module's own port.
TEST(ProcessResetTest, TheShellsDeviceAddressNeverReachesATest) {
  ::setenv("TARVEX_DEVICE_IP", "192.168.4.1", 1);
  ::setenv("TARVEX_DEVICE_PORT", "4000", 1);
  ResetProcessState();
  EXPECT_EQ(g_DeviceIp.Get(), "127.0.0.1");
  EXPECT_EQ(g_DevicePort, kDefaultDevicePort);
  EXPECT_EQ(std::getenv("TARVEX_DEVICE_PORT"), nullptr);
}

}  // namespace
