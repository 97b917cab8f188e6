// The input page's link, end to end: the page over the link and the fake
// device engine in-process, after the start-up read. An AUX Mode change is
// one system-2 write; a typed band gain is that band's record only; the
// bypass-all sends the whole input block between the input's own off and on
// records, the master muted around them.
#include <QApplication>
#include <gtest/gtest.h>

#include <cstring>
#include <mutex>

#include "controls/fields/NumEdit.h"
#include "controls/widgets/BitButton.h"
#include "engine/FakeDevice.h"
#include "engine/FrameCodec.h"
#include "link/DeviceTreeTest.h"
#include "link/FakeDeviceSupport.h"
#include "link/LinkTestSupport.h"
#include "link/Net_Socket.h"
#include "link/UsbLink.h"
#include "model/DeviceCommands.h"
#include "model/DeviceImage.h"
#include "model/KTV_Data.h"
#include "model/MixSourceTable.h"
#include "pages/input/inputpage/InPutDlg.h"
#include "pages/input/inputpage/core/RecordingInputOwner.h"
#include "support/core/ScriptedPrompts.h"

using namespace linktest;

namespace {

// The view's side: its sends go to the link controller.
struct LinkOwner : IInputPageOwner {
  CLinkController& link;
  explicit LinkOwner(CLinkController& c) : link(c) {}
  void SendCommand(int command, int index) override { link.SendCommand(command, index); }
  void SendInputChannel(int input) override { link.SendInputChannel(input); }
  void SendInputEqDefaults(int) override {}
  void ShowSourceSelectors(int) override {}
  void NotifyPeer(int, int) override {}
};

class InputPageEndToEndTest : public DeviceTreeTest {
 protected:
  // What the device received since the last clear, idle polls and the
  // preset's renaming left out: "sys N", "in C gG" or "in C block".
  std::vector<std::string> Received() {
    std::vector<std::string> out;
    for (const fakedev::Frame& f : device->Received()) {
      if (f.kind == fakedev::kKindRead && f.type == 9) continue;
      if (f.kind == fakedev::kKindWrite && f.type == 9 && f.command == device::kCmdPresetName) continue;
      if (f.type == 9) out.push_back("sys " + std::to_string(f.command));
      else if (f.payload.size() == fakedev::kInputSize)
        out.push_back("type " + std::to_string(f.type) + " in " + std::to_string(f.command) + " block");
      else
        out.push_back("type " + std::to_string(f.type) + " in " + std::to_string(f.command) + " g" +
                      std::to_string(f.group));
    }
    return out;
  }

  ScriptedPrompts prompts;
};

}  // namespace

TEST_F(InputPageEndToEndTest, ModeSourceBandAndBypassAllReachTheDevice) {
  ASSERT_TRUE(controller.ConnectNetwork(1));
  ASSERT_TRUE(pump.RunUntilMessage(UM_IMAGE_RECEIVED));
  ASSERT_EQ(g_DeviceSynced, 1);
  ASSERT_TRUE(Drain());
  g_MixSourceTable.Init();
  StartInputState(5, 0);
  LinkOwner owner(controller);
  CInPutDlg page(&tree, &owner, prompts);
  page.EnsureSetUp();
  device->ClearReceived();

  page.Bit(3957)->click();
  ASSERT_TRUE(Drain());
  EXPECT_EQ(Received(), std::vector<std::string>{"sys 2"});
  EXPECT_EQ(device->Memory().system2[0], 3);
  EXPECT_EQ(device->Memory().system2[1], 1);

  page.Bit(3961)->click();
  ASSERT_TRUE(Drain());
  device->ClearReceived();
  CNumEdit* gain = page.Edit(3653);
  gain->setText("-3.0");
  gain->SetModified(1);
  emit gain->command(3653);
  ASSERT_TRUE(Drain());
  const std::vector<std::string> band = Received();
  ASSERT_FALSE(band.empty());
  for (const std::string& r : band) EXPECT_EQ(r, "type 3 in 1 g3");

  device->ClearReceived();
  prompts.boxAnswers = {prompt::kYes};
  page.Bit(3950)->click();
  ASSERT_TRUE(Drain());
  EXPECT_EQ(Received(), (std::vector<std::string>{"sys 5", "type 3 in 1 g31", "type 3 in 1 block", "type 3 in 1 g31",
                                                  "sys 5"}));
  const auto m = device->Memory();
  std::lock_guard lock(ModelMutex());
  EXPECT_EQ(0, std::memcmp(m.working.data() + fakedev::kInputOffset + fakedev::kInputSize * 1, BlockBase(0, 3, 1),
                           fakedev::kInputSize));
}
