// The output map's "Default" on the fake device: the map bytes and the
// crossovers reach the device, and the device's blocks equal the program's
// image afterwards. The left/right link runs through the main view in
// tests/app/ViewSpeakerMapTest.cpp.
#include <QApplication>
#include <gtest/gtest.h>

#include <cstring>
#include <mutex>

#include "model/DeviceImage.h"
#include "model/KTV_OutData.h"
#include "model/SpeakerTypes.h"
#include "pages/output/OutputDlg.h"
#include "pages/output/OutputMap.h"
#include "pages/output/OutputPageDeviceTest.h"
#include "pages/output/ReMap_Dlg.h"

namespace {

// The view's map operations over the real link.
struct LinkView : IOutputMapOwner {
  CLinkController& link;
  explicit LinkView(CLinkController& c) : link(c) {}
  void SendOutputMap(int o, int all) override { link.SendOutputMap(o, all); }
  void SetMixColumnDefaults(int, int) override {}
  void ResetChannelLinks() override {
    for (int i = 0; i < 12; ++i) g_LinkGroup[i] = i;
  }
  int ApplyStereoPairs(int) override { return 0; }
  void RefreshStrips() override {}
  int LoadOutputMap() override { return 0; }
  int SaveOutputMap() override { return 0; }
  void ResetStrip(int) override {}
  void SetStripSelected(int, bool) override {}
  void SetStripTypeButtonsEnabled(bool) override {}
  void PostViewMessage(unsigned, intptr_t, intptr_t) override {}
};

using OutputMapEndToEndTest = OutputPageDeviceTest;

TEST_F(OutputMapEndToEndTest, DefaultMapReachesTheDevice) {
  ASSERT_TRUE(controller.ConnectNetwork(1));
  ASSERT_TRUE(pump.RunUntilMessage(UM_IMAGE_RECEIVED));
  ASSERT_TRUE(Drain());
  // Start from an empty map so that "Default" changes every mapped output.
  {
    std::lock_guard<std::recursive_mutex> model(ModelMutex());
    std::memset(g_SystemBlock6, 0, 8);
    std::memset(g_SystemBlock7, 0, 8);
  }
  const uint8_t empty[12] = {};
  LoadSpeakerMap(empty, false);

  QWidget window;
  window.resize(1280, 665);
  COutputDlg page(prompts, &window);
  page.SetOwner(&view);
  page.AttachData(&tree);
  LinkView linkView(controller);
  page.Map()->SetOwner(&linkView);
  page.Map()->SetResetQuestion([] { return CReMap_Dlg::kDefault; });
  page.Map()->ResetOutputMap();
  ASSERT_TRUE(Drain());
  EXPECT_TRUE(RecordingOwner::LocksFree());

  const fakedev::DeviceMemory m = device->Memory();
  const uint8_t block6[8] = {0x06, 0x0c, 0x0f, 0x12, 0, 0, 0, 0};
  EXPECT_EQ(0, std::memcmp(m.system6.data(), block6, 8));
  const uint8_t block7[4] = {0x00, 0x00, 0x16, 0x17};
  EXPECT_EQ(0, std::memcmp(m.system7.data(), block7, 4));
  // Every output block, the crossover groups included, equals the image.
  std::lock_guard<std::recursive_mutex> model(ModelMutex());
  for (int o = 0; o < 12; ++o)
    EXPECT_EQ(0, std::memcmp(m.working.data() + image::kOutputOffset + image::kOutputSize * o,
                             g_WorkingPreset + image::kOutputOffset + image::kOutputSize * o, image::kOutputSize))
        << "output " << o;
}

}  // namespace
