// The controller's decisions and the frames each service and bulk transfer
// queues, without a worker draining the queue (except where a connection is
// made against the fake HID backend).
#include "link/LinkController.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <future>
#include <thread>

#include "FakeHidBackend.h"
#include "LinkTestSupport.h"
#include "link/Net_Socket.h"
#include "link/UsbLink.h"
#include "model/FrameBuilder.h"
#include "model/KTV_Data.h"
#include "model/KTV_OutData.h"
#include "model/Music_InData.h"
#include "model/SpeakerTypes.h"
#include "model/TextFields.h"
#include "res/core/StringTable.h"

using namespace linktest;

namespace {

// A queued frame, read back.
struct Queued {
  // Header fields of the parsed frame, copied out so they survive the Dequeue that Take does right
  // after reading them.
  uint8_t kind, preset, type, channel, group;
  std::vector<uint8_t> payload;
  // Settings of the queued record itself rather than of its frame bytes: progress count,
  // show-progress, done and end notices, and the progress-notice flag.
  int progress, show, done, end, flag;
};

// Each test builds its own link objects against fakes: a network probe that finds nothing, no
// network adapters, and a fresh fake HID backend, so no test reaches real hardware or a real
// network.
class LinkControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseShortLimits(10);
    InitParameterImage();
    // Every address and port probes as unreachable, so no test finds a device over the network by
    // chance.
    net.SetProbe([](const std::string&, uint16_t) { return false; });
    // With no adapter addresses the network side sees no local subnet, which is what makes
    // ConnectNetwork fail at once in the last test.
    net.SetAdapterSource([] { return std::vector<AdapterAddress>{}; });
    backend = std::make_shared<fakedev::FakeHidBackend>();
    usb.SetBackend(backend);
    // The tree is bound as the document tree before its hooks are handed to the controller, so the
    // hooks act on this tree.
    tree.BindAsDocumentTree();
    controller.SetModelHooks(CLinkController::TreeHooks(tree));
  }
  void TearDown() override {
    // The worker is stopped before the ping and the transports are closed, so no worker thread is
    // left using a link that is being closed.
    controller.StopLinkWorker(1);
    net.StopPing(0);
    controller.CloseActiveTransport();
    usb.Close();
  }

  // Connected as far as the services can tell, with no worker running.
  void FakeConnected(int state = 1) {
    // State 1 stands for USB and 2 for the network, as the failure texts in
    // NotConnectedServicesTellOnlyWhereThePartSays show; the worker is marked connected but never
    // started, so every queued record stays queued until Take reads it.
    g_LinkState = state;
    controller.Worker().SetConnected(true);
  }

  // Drains the queue from the head, parsing each record's bytes back into a Queued; a record that
  // fails to parse fails the test and leaves no entry, so later indexes would shift by one.
  std::vector<Queued> Take() {
    std::vector<Queued> out;
    while (auto head = controller.Channel().GetHead()) {
      const auto parsed = frame::Parse(head->GetData(), static_cast<size_t>(head->GetSize()));
      EXPECT_TRUE(parsed.has_value());
      if (parsed) {
        const auto& h = parsed->header;
        out.push_back({h.kind, h.preset, h.type, h.channel, h.group,
                       std::vector<uint8_t>(parsed->payload, parsed->payload + parsed->length),
                       head->GetProgress(), head->GetShowProgress(), head->GetDoneMessage(),
                       head->GetEndMessage(), head->GetProgressFlag()});
      }
      // Dequeue also runs the queue's own side effects, such as clearing the firmware probe flag,
      // which DeviceInfoProbeAndFullRead checks after Take.
      controller.Channel().Dequeue();
    }
    return out;
  }

  // A system command is a frame of type 9 whose channel byte carries the command number; in these
  // tests kind 0xA1 marks writes and 0xA2 marks reads.
  static bool IsCommand(const Queued& q, uint8_t kind, int command) {
    return q.kind == kind && q.type == 9 && q.channel == command;
  }

  TempClaims claims;
  std::shared_ptr<fakedev::FakeHidBackend> backend;
  // The sink outlives the link objects whose threads post to it.
  RecordingSink sink;
  CUsbLink usb;
  CNet_Socket net;
  CKTV_Data tree;
  // The controller takes the sink and both links by reference, so it is declared after them and
  // destroyed before them.
  CLinkController controller{sink, usb, net};
  Pump pump{sink, controller};
};

TEST_F(LinkControllerTest, SendAllPresetsQueuesEveryPresetMuted) {
  FakeConnected();
  g_SystemBlock5[6] = 1;
  controller.SendAllPresets();
  const auto q = Take();
  // 3 system writes (5 muted, 6, 7), 16 working blocks, 6 stored presets of 17 records each (a
  // name, then 16 blocks), and 2 closing writes: 3 + 16 + 102 + 2 = 123.
  ASSERT_EQ(q.size(), 123u);
  EXPECT_TRUE(IsCommand(q[0], 0xA1, 5));
  EXPECT_EQ(q[0].payload[6], 0);
  EXPECT_TRUE(IsCommand(q[1], 0xA1, 6));
  EXPECT_TRUE(IsCommand(q[2], 0xA1, 7));
  for (int c = 0; c < 16; ++c) {
    EXPECT_EQ(q[3 + c].preset, 0);
    // The first 4 blocks of a preset are inputs (type 3); the other 12 are outputs (type 4).
    EXPECT_EQ(q[3 + c].type, c < 4 ? 3 : 4);
    EXPECT_EQ(q[3 + c].progress, c);
  }
  for (int p = 1; p <= 6; ++p) {
    // Preset p starts at 19 + 17 * (p - 1): preset 1 at index 19, preset 6 at 104, so its last
    // block, output 11, sits at 104 + 16 = 120.
    const size_t at = 19 + 17 * static_cast<size_t>(p - 1);
    EXPECT_TRUE(IsCommand(q[at], 0xA1, 0));
    EXPECT_EQ(q[at].preset, p);
    // The record 16 after a preset's name is output 11, whose 296 bytes lie at the output offset
    // plus 11 * 296 within the stored preset.
    EXPECT_EQ(0, std::memcmp(q[at + 16].payload.data(), PresetBase(p) + image::kOutputOffset + 11 * 296, 296));
  }
  EXPECT_EQ(q[120].end, 1);
  // Progress counts every block record from 0, 16 working plus 102 stored, so the last one carries
  // 117 and the counter ends at 118.
  EXPECT_EQ(q[120].progress, 117);
  EXPECT_TRUE(IsCommand(q[121], 0xA1, 2));
  EXPECT_TRUE(IsCommand(q[122], 0xA1, 5));
  // The closing block 5 write restores the master switch that q[0] cleared, and the image itself
  // keeps 1 throughout.
  EXPECT_EQ(q[122].payload[6], 1);
  EXPECT_EQ(g_SystemBlock5[6], 1);
  EXPECT_EQ(controller.TransferCounter(), 118);
  EXPECT_EQ(g_TransferBusy, 1);
  EXPECT_EQ(sink.Calls(), (std::vector<std::string>{"range 118 1", "window 1"}));
}

TEST_F(LinkControllerTest, SendPresetFromImageAndFromTree) {
  FakeConnected();
  g_SystemBlock5[6] = 1;
  // Sending the working preset from the image brackets its name and 16 blocks between the muting
  // and the restoring block 5 writes: 1 + 1 + 16 + 1 = 19 records.
  controller.SendPreset(0, 0);
  auto q = Take();
  ASSERT_EQ(q.size(), 19u);
  EXPECT_TRUE(IsCommand(q[0], 0xA1, 5));
  EXPECT_EQ(q[0].payload[6], 0);
  EXPECT_TRUE(IsCommand(q[1], 0xA1, 0));
  EXPECT_EQ(q[1].preset, 0);
  for (size_t i = 2; i < 18; ++i) EXPECT_EQ(q[i].preset, 0);
  EXPECT_EQ(q[17].end, 1);
  EXPECT_EQ(q[17].progress, 16);  // takes the count without raising it
  EXPECT_TRUE(IsCommand(q[18], 0xA1, 5));
  EXPECT_EQ(q[18].payload[6], 1);
  EXPECT_EQ(controller.TransferCounter(), 16);

  // A stored preset sent from the tree is not bracketed by muting: the name under preset 2, the
  // working name, selection 52 with payload 2, then 16 blocks of preset 2, which is 3 + 16 = 19
  // records.
  controller.SendPreset(2, 1);
  q = Take();
  ASSERT_EQ(q.size(), 19u);
  EXPECT_TRUE(IsCommand(q[0], 0xA1, 0));
  EXPECT_EQ(q[0].preset, 2);
  EXPECT_TRUE(IsCommand(q[1], 0xA1, 0));
  EXPECT_EQ(q[1].preset, 0);
  EXPECT_TRUE(IsCommand(q[2], 0xA1, 52));
  EXPECT_EQ(q[2].payload[0], 2);
  EXPECT_EQ(q[3].preset, 2);
  EXPECT_EQ(q[3].type, 3);
  EXPECT_EQ(g_SelectedPreset, 2);
}

// The link worker's change poll may run between any two records the UI
// thread queues. Played here after every record: on a thread of its own it
// runs at once when the model is free, else it waits, which is the same as
// running when the transfer has been queued. Either way the working preset
// keeps the name it is being sent under.
TEST_F(LinkControllerTest, APollDuringAPresetSendNeverRenamesTheWorkingPreset) {
  FakeConnected();
  struct Case {
    const char* what;
    std::function<void()> send;
  };
  const Case cases[] = {{"stored preset from the tree", [&] { controller.SendPreset(2, 1); }},
                        {"stored preset from the image", [&] { controller.SendPreset(2, 0); }},
                        {"working preset", [&] { controller.SendPreset(0, 0); }},
                        {"all presets", [&] { controller.SendAllPresets(); }}};
  for (const Case& c : cases) {
    tree.ClearDirty(0);
    g_PresetModified = 0;
    // A known name with the dirty marks cleared, so a poll that touched the working preset would
    // show up as a changed name or a set g_PresetModified.
    ASSERT_TRUE(StringToField(g_WorkingPreset + image::kNameOffset, image::kNameSize, "Studio A"));
    int ran = 0, waited = 0;
    // The poll queues whatever changes the tree reports, as the worker's change poll would.
    const auto poll = [&] { controller.Channel().Enqueue(tree.PollChanges()); };
    // Each record the send queues runs one poll on another thread; a failed try_lock there means
    // the send held the model mutex at that moment.
    controller.SetQueueWatch([&] {
      std::thread worker([&] {
        if (!ModelMutex().try_lock()) {
          ++waited;
          return;
        }
        poll();
        ++ran;
        ModelMutex().unlock();
      });
      // Joined at once, so each poll has finished or given up before the send queues its next
      // record.
      worker.join();
    });
    c.send();
    controller.SetQueueWatch(nullptr);
    // The polls that waited run now.
    if (waited) poll();
    EXPECT_GT(ran, 0) << c.what;
    // Both branches must occur: at least one poll ran while the model was free and at least one
    // found it held.
    EXPECT_GT(waited, 0) << c.what << ": the poll never had to wait";
    EXPECT_EQ(FieldToString(g_WorkingPreset + image::kNameOffset, image::kNameSize), "Studio A") << c.what;
    EXPECT_EQ(g_PresetModified, 0) << c.what;
    Take();
  }
}

TEST_F(LinkControllerTest, ReadPresetIntoWorkingImage) {
  FakeConnected();
  g_DeviceSynced = 1;
  // Reading stored preset 3 brackets 16 block reads with group 0 between the muting and restoring
  // block 5 writes, then writes the name of preset 0; group 0 is the group whose replies land in
  // the working image.
  controller.ReadPresetFromDevice(3);
  EXPECT_EQ(g_DeviceSynced, 0);
  const auto q = Take();
  ASSERT_EQ(q.size(), 19u);
  EXPECT_TRUE(IsCommand(q[0], 0xA1, 5));
  for (size_t i = 1; i <= 16; ++i) {
    EXPECT_EQ(q[i].kind, 0xA2);
    EXPECT_EQ(q[i].preset, 3);
    EXPECT_EQ(q[i].group, 0);
  }
  // The last of the 16 reads carries the done notice that ends the transfer.
  EXPECT_EQ(q[16].done, 1);
  EXPECT_TRUE(IsCommand(q[17], 0xA1, 0));
  EXPECT_EQ(q[17].preset, 0);
  EXPECT_TRUE(IsCommand(q[18], 0xA1, 5));
  EXPECT_EQ(sink.Calls(), (std::vector<std::string>{"range 15 0", "window 1"}));

  sink.Clear();
  // The working preset is read with group 0x77 and without bracketing: only the 16 reads, and the
  // window call ends with 0 instead of 1.
  controller.ReadPresetFromDevice(0);
  const auto w = Take();
  ASSERT_EQ(w.size(), 16u);
  EXPECT_EQ(w[0].group, 0x77);
  EXPECT_EQ(w[0].preset, 0);
  EXPECT_EQ(sink.Calls().back(), "window 0");
}

TEST_F(LinkControllerTest, ReadAllPresetsAsksForFileFirst) {
  FakeConnected();
  sink.chooseFileAnswer = false;
  // Refusing the file choice returns 0 and queues nothing.
  EXPECT_EQ(controller.ReadAllPresetsFromDevice(), 0);
  EXPECT_EQ(controller.Channel().GetQueueCount(), 0);
  sink.chooseFileAnswer = true;
  EXPECT_EQ(controller.ReadAllPresetsFromDevice(), 1);
  const auto q = Take();
  // 6 stored presets times 16 blocks; group 0x77 makes each reply land in its own stored preset,
  // and only the last block of preset 6 carries the done notice.
  ASSERT_EQ(q.size(), 96u);
  for (const auto& r : q) EXPECT_EQ(r.group, 0x77);
  EXPECT_EQ(q[95].preset, 6);
  EXPECT_EQ(q[95].done, 1);
  EXPECT_EQ(controller.TransferCounter(), 96);
}

TEST_F(LinkControllerTest, DeviceInfoProbeAndFullRead) {
  // A short request queues the firmware probe (0xCC) and the version read (4), and raises
  // g_FirmwareProbe while the probe is queued.
  controller.RequestDeviceInfo(0);
  EXPECT_EQ(g_FirmwareProbe, 1);
  auto q = Take();
  ASSERT_EQ(q.size(), 2u);
  EXPECT_TRUE(IsCommand(q[0], 0xA2, 0xCC));
  EXPECT_TRUE(IsCommand(q[1], 0xA2, 4));
  EXPECT_EQ(g_FirmwareProbe, 0);  // the probe left the queue

  controller.RequestDeviceInfo(1);
  q = Take();
  // The full read asks for block 18, seven name reads (the first six for presets 1 to 6), the
  // selection 52 and blocks 2, 5, 6, 7 and 8: 14 reads in all.
  const std::vector<int> commands = {18, 0, 0, 0, 0, 0, 0, 0, 52, 2, 5, 6, 7, 8};
  ASSERT_EQ(q.size(), commands.size());
  for (size_t i = 0; i < q.size(); ++i) {
    EXPECT_TRUE(IsCommand(q[i], 0xA2, commands[i])) << i;
    // Every read but the first shows progress, and the last one carries progress 12.
    EXPECT_EQ(q[i].show, i == 0 ? 0 : 1);
  }
  for (int p = 1; p <= 6; ++p) EXPECT_EQ(q[static_cast<size_t>(p)].preset, p);
  EXPECT_EQ(q[13].progress, 12);
}

TEST_F(LinkControllerTest, WifiDefaultCommandWaitsLongAndShowsProgress) {
  // Not connected, the command neither queues nor tells the sink anything.
  controller.SendCommand(65, 0);
  EXPECT_EQ(controller.Channel().GetQueueCount(), 0);
  EXPECT_TRUE(sink.Calls().empty());
  FakeConnected();
  controller.SendCommand(65, 0);
  const auto q = Take();
  ASSERT_EQ(q.size(), 1u);
  // Command 65 is queued as a progress-notice record, and the transfer is marked busy with a
  // factory progress shown.
  EXPECT_EQ(q[0].flag, 1);
  EXPECT_EQ(g_TransferBusy, 1);
  EXPECT_EQ(sink.Calls(), (std::vector<std::string>{"factory progress", "window 1"}));
}

TEST_F(LinkControllerTest, NotConnectedServicesTellOnlyWhereThePartSays) {
  struct Case {
    int state;
    std::function<void()> call;
    std::string box;
  };
  const std::string usbZh = "连接失败  请检查USB线缆是否插好或\n该设备已经连接上了另一软件!";
  const std::string netZh = "连接失败  请检查WIFI是否已连接到设备或\n该设备已经连接上了另一软件!";
  // g_LinkState is set but the worker is never marked connected, so every call finds no link; the
  // state picks the text, 1 the USB cable message and 2 the Wi-Fi message, state 0 tells nothing,
  // and only some services tell at all.
  const Case cases[] = {
      {1, [&] { controller.ReadPresetFromDevice(2); }, usbZh},
      {2, [&] { controller.ReadPresetFromDevice(2); }, netZh},
      {0, [&] { controller.ReadPresetFromDevice(2); }, ""},
      {1, [&] { controller.SendPreset(3, 0); }, usbZh},
      {1, [&] { controller.SendPreset(0, 0); }, ""},
      {1, [&] { controller.SendAllPresets(); }, ""},
      {2, [&] { controller.ReadAllPresetsFromDevice(); }, netZh},
      {1, [&] { controller.SendDeletePreset(2); }, ""},
      {1, [&] { controller.SendInputChannel(0); }, ""},
      {1, [&] { controller.SendOutputOff(0); }, ""},
  };
  g_Chinese = 1;
  for (const auto& c : cases) {
    sink.Clear();
    g_LinkState = c.state;
    c.call();
    EXPECT_EQ(controller.Channel().GetQueueCount(), 0);
    const auto boxes = sink.Boxes();
    if (c.box.empty()) {
      EXPECT_TRUE(boxes.empty());
    } else {
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0].text, c.box);
      // Every not-connected box uses code 2000.
      EXPECT_EQ(boxes[0].code, 2000);
    }
  }
}

TEST_F(LinkControllerTest, MuteForTransferRestoresMasterSwitch) {
  g_SystemBlock5[6] = 1;
  // Muting clears the master byte in the image and unmuting sets it back; each call also queues a
  // block 5 write carrying the new byte, even without a connection.
  controller.MuteForTransfer(0);
  EXPECT_EQ(g_SystemBlock5[6], 0);
  controller.MuteForTransfer(1);
  EXPECT_EQ(g_SystemBlock5[6], 1);
  const auto q = Take();
  ASSERT_EQ(q.size(), 2u);
  EXPECT_EQ(q[0].payload[6], 0);
  EXPECT_EQ(q[1].payload[6], 1);
}

TEST_F(LinkControllerTest, PendingBlocksOnlyWhileConnected) {
  // Not connected, neither pending mark is set.
  controller.SetBlock5Pending(1);
  controller.SetBlock2Pending(1);
  EXPECT_EQ(g_PendingSystem5, 0);
  EXPECT_EQ(g_PendingSystem2, 0);
  FakeConnected();
  // Connected but the image not yet in the tree: nothing is marked either.
  controller.SetBlock5Pending(1);
  EXPECT_EQ(g_PendingSystem5, 0);
  // Only once the device is synchronised do the marks take effect; a 0 clears the mark again.
  g_DeviceSynced = 1;
  controller.SetBlock5Pending(1);
  controller.SetBlock2Pending(1);
  EXPECT_EQ(g_PendingSystem5, 1);
  EXPECT_EQ(g_PendingSystem2, 1);
  controller.SetBlock5Pending(0);
  EXPECT_EQ(g_PendingSystem5, 0);
}

TEST_F(LinkControllerTest, DeletePresetSendsNameAndClearsSelection) {
  FakeConnected();
  g_SelectedPreset = 4;
  std::memcpy(PresetBase(4), "Gone", 5);
  // Deleting sends the stored name under preset 4, then selects preset 0 with command 52, and
  // clears the local selection to match.
  controller.SendDeletePreset(4);
  const auto q = Take();
  ASSERT_EQ(q.size(), 2u);
  EXPECT_TRUE(IsCommand(q[0], 0xA1, 0));
  EXPECT_EQ(q[0].preset, 4);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(q[0].payload.data())), "Gone");
  EXPECT_TRUE(IsCommand(q[1], 0xA1, 52));
  EXPECT_EQ(q[1].payload[0], 0);
  EXPECT_EQ(g_SelectedPreset, 0);
}

TEST_F(LinkControllerTest, OutputMapChangesModelOfflineAndSendsOnline) {
  SpeakerTypeTable[speaker::kMapOffset + 3] = 20;
  // Offline the speaker type from the table is applied to the tree only, and nothing is queued.
  controller.SendOutputMap(3, 0);
  EXPECT_EQ(tree.GetOutData(3)->GetSpeakerType(), 20);
  EXPECT_EQ(controller.Channel().GetQueueCount(), 0);
  FakeConnected();
  // Online it queues blocks 6 and 7 and then a group 32 write for output 3.
  controller.SendOutputMap(3, 0);
  auto q = Take();
  ASSERT_EQ(q.size(), 3u);
  EXPECT_TRUE(IsCommand(q[0], 0xA1, 6));
  EXPECT_TRUE(IsCommand(q[1], 0xA1, 7));
  EXPECT_EQ(q[2].type, 4);
  EXPECT_EQ(q[2].channel, 3);
  EXPECT_EQ(q[2].group, 32);
  controller.SendOutputMap(0, 1);
  EXPECT_EQ(Take().size(), 14u);
}

TEST_F(LinkControllerTest, ChannelResendsGoOutMuted) {
  FakeConnected();
  tree.GetMusicIn(1)->SetOn(1);
  g_SystemBlock5[6] = 1;
  // The input is switched off with a group 31 write, the whole 288-byte block is sent, then it is
  // switched back on, all inside the muting pair; the tree keeps On at 1.
  controller.SendInputChannel(1);
  auto q = Take();
  ASSERT_EQ(q.size(), 5u);
  EXPECT_TRUE(IsCommand(q[0], 0xA1, 5));
  EXPECT_EQ(q[1].group, 31);
  EXPECT_EQ(q[1].payload[3], 0);  // on byte of the input, off
  EXPECT_EQ(q[2].payload.size(), 288u);
  EXPECT_EQ(q[3].payload[3], 1);
  EXPECT_TRUE(IsCommand(q[4], 0xA1, 5));
  EXPECT_EQ(tree.GetMusicIn(1)->GetOn(), 1);

  tree.GetOutData(2)->SetOn(1);
  // An output resend has the same shape without the muting pair: off, the 296-byte block, on
  // again.
  controller.SendOutputChannelMuted(2);
  q = Take();
  ASSERT_EQ(q.size(), 3u);
  EXPECT_EQ(q[0].payload[0], 0);
  EXPECT_EQ(q[1].payload.size(), 296u);
  EXPECT_EQ(q[2].payload[0], 1);

  // SendOutputOff queues only the off write; the tree's on state stays 1 and its gain is not
  // marked dirty.
  controller.SendOutputOff(2);
  q = Take();
  ASSERT_EQ(q.size(), 1u);
  EXPECT_EQ(q[0].payload[0], 0);
  EXPECT_EQ(tree.GetOutData(2)->GetOn(), 1);
  EXPECT_EQ(tree.GetOutData(2)->IsGainDirty(), 0);
}

TEST(VersionMismatchText, NamesTheVersionsThatFit) {
  struct Case {
    char major;
    bool chinese;
    int code;
    std::string text;
  };
  // A major below 3, or one that is not a digit, gets the text naming the DA3 device range; a
  // higher major gets the text naming the software range for that major; code -5 goes with
  // English, -4 with Chinese.
  const Case cases[] = {
      {'2', false, -5,
       " If device version is lower than the software version, only the device at version, "
       "VODU-DA3.01 to VODU-DA3.99, can be connected with this software."},
      {'x', false, -5,
       " If device version is lower than the software version, only the device at version, "
       "VODU-DA3.01 to VODU-DA3.99, can be connected with this software."},
      {'4', false, -5,
       " If software version is lower than the device version, only the software at version, "
       "DIDO-VO4.01 to DIDO-VO4.99, can be connected with this device."},
      {'2', true, -4,
       "设备版本比PC软件版本号低，只有版本号为“VODU-DA3.01到VODU-DA3.99”之间的设备才能和该版本的PC软件连接。"},
      {'7', true, -4,
       "PC软件版本比设备版本号低，只有版本号为“DIDO-VO7.01到DIDO-VO7.99”之间的PC软件才能和该版本的设备连接。"},
  };
  for (const auto& c : cases) {
    int code = 0;
    const TextRef text = CLinkController::VersionMismatchText(c.major, c.chinese, &code);
    EXPECT_EQ(CStringTable::Text(text, c.chinese), c.text) << c.major;
    EXPECT_EQ(code, c.code);
  }
}

TEST_F(LinkControllerTest, VersionCheckAcceptsFamilyAndMajorOnly) {
  struct Case {
    const char* version;
    bool accepted;
    int boxes;
  };
  // Only the family prefix and the major digit are checked: "3xyz" passes, major 2 is refused with
  // a box, and another family is refused silently.
  const Case cases[] = {{"MPZW-BV3.00", true, 0}, {"MPZW-BV3xyz", true, 0},
                        {"MPZW-BV2.50", false, 1}, {"MPZX-BV3.00", false, 0}};
  for (const auto& c : cases) {
    sink.Clear();
    FakeConnected(0);
    g_DeviceSynced = 0;
    std::memset(g_DeviceVersion, 0, sizeof g_DeviceVersion);
    std::memcpy(g_DeviceVersion, c.version, 11);
    controller.CheckDeviceVersion();
    // Accepted, the link waits for the image read; it is synchronised only
    // once the read is in the tree, which no reply here brings.
    EXPECT_EQ(controller.IsAwaitingImage(), c.accepted) << c.version;
    controller.OnImageApplied();
    EXPECT_EQ(g_DeviceSynced, 0) << c.version;
    EXPECT_EQ(static_cast<int>(sink.Boxes().size()), c.boxes) << c.version;
    if (c.accepted) {
      // An accepted version queues the 30 reads of the full image and the link stays up.
      EXPECT_EQ(Take().size(), 30u);
      EXPECT_TRUE(controller.IsConnected());
    } else {
      EXPECT_EQ(controller.Channel().GetQueueCount(), 0);
      EXPECT_FALSE(controller.IsConnected());
      // A refused version is blanked to 11 spaces and the link is closed.
      EXPECT_EQ(std::string(g_DeviceVersion), std::string(11, ' '));
    }
  }
}

// The version notice is posted; the link it came from may be closed by the
// time it is handled. It must then neither reconnect (as a rejection's
// disconnect would, with a free device attached) nor queue the full read.
TEST_F(LinkControllerTest, VersionNoticeAfterTheLinkClosedIsIgnored) {
  // A free device stays plugged, so a disconnect that reconnected would find a device to take.
  backend->Plug(nullptr);
  for (const char* version : {"MPZW-BV3.00", "MPZW-BV2.00", "MPZX-BV3.00"}) {
    sink.Clear();
    std::memset(g_DeviceVersion, 0, sizeof g_DeviceVersion);
    std::memcpy(g_DeviceVersion, version, 11);
    controller.HandleMessage(UM_VERSION_RECEIVED, 0, 0);
    EXPECT_FALSE(controller.IsConnected()) << version;
    EXPECT_EQ(g_LinkState, 0) << version;
    EXPECT_EQ(controller.Channel().GetQueueCount(), 0) << version;
    EXPECT_TRUE(sink.Boxes().empty()) << version;
    EXPECT_EQ(g_DeviceSynced, 0) << version;
  }
}

// ---- connection decisions against the fake HID backend ----

TEST_F(LinkControllerTest, ConnectButtonOffersWhatIsFree) {
  struct Case {
    int devices;
    bool reachable;
    std::string call;  // expected last UI call
  };
  // Two devices list as 6600 and 6601; one device with the network reachable gives 732 for USB and
  // 733 for Wi-Fi; both kinds list every device and put the address under 733; nothing at all
  // opens box 2000; no case connects.
  const Case cases[] = {{2, false, "menu 6600:USB1 6601:USB2"},
                        {1, true, "menu 732:USB 733:WIFI"},
                        {2, true, "menu 6600:USB1 6601:USB2 733:127.0.0.1"},
                        {0, false, "box 2000"}};
  for (const auto& c : cases) {
    auto local = std::make_shared<fakedev::FakeHidBackend>();
    // Each case swaps in a backend of its own, so devices from the fixture's backend and earlier
    // cases are not listed.
    usb.SetBackend(local);
    for (int i = 0; i < c.devices; ++i) local->Plug(nullptr);
    net.SetReachable(c.reachable ? 1 : 0);
    sink.Clear();
    controller.OnConnectButton();
    ASSERT_FALSE(sink.Calls().empty());
    EXPECT_EQ(sink.Calls().back(), c.call) << c.devices << c.reachable;
    EXPECT_FALSE(controller.IsConnected());
  }
  EXPECT_EQ(sink.Boxes().back().text, "No connection can be opened");
}

TEST_F(LinkControllerTest, OneFreeDeviceConnectsAtOnceAndSkipsClaimedOnes) {
  const std::string a = backend->Plug(nullptr);
  const std::string b = backend->Plug(nullptr);
  // Another running copy (process 1 always runs) holds the first device.
  ASSERT_TRUE(DeviceClaim::Store().Set(DeviceClaim::kClaimKey, a, DeviceClaim::ClaimText(1)));
  // With a single free device left, the button connects at once instead of opening a menu.
  controller.OnConnectButton();
  EXPECT_TRUE(controller.IsConnected());
  EXPECT_EQ(g_HidPath, b);
  EXPECT_EQ(g_LinkState, 1);
  // The device is then claimed under this process's id.
  EXPECT_EQ(DeviceClaim::Claimant(b), getpid());
  EXPECT_EQ(sink.Calls().back(), "advanced 1");
  // The connect button again closes the link and frees the device.
  controller.OnConnectButton();
  EXPECT_FALSE(controller.IsConnected());
  EXPECT_EQ(g_LinkState, 0);
  EXPECT_EQ(DeviceClaim::Claimant(b), 0);
  EXPECT_EQ(g_HidPath, b);  // remembered for next time
}

TEST_F(LinkControllerTest, MenuCommandsConnectTheChosenDevice) {
  backend->Plug(nullptr);
  const std::string second = backend->Plug(nullptr);
  controller.OnConnectButton();
  // 6601 is the second item of the menu the button just built.
  controller.OnLinkMenuCommand(6601);
  EXPECT_TRUE(controller.IsConnected());
  EXPECT_EQ(g_HidPath, second);
  controller.OnConnectButton();
  sink.Clear();
  // An id that is not in the menu fails with a box instead of connecting anything.
  controller.OnLinkMenuCommand(6650);  // no such item
  ASSERT_EQ(sink.Boxes().size(), 1u);
  EXPECT_EQ(sink.Boxes()[0].text, "Connection failure!");
  controller.OnLinkMenuCommand(732);
  EXPECT_TRUE(controller.IsConnected());
}

TEST_F(LinkControllerTest, RemovingAnotherDeviceKeepsTheLink) {
  const std::string used = backend->Plug(std::make_shared<fakedev::FakeDevice>());
  controller.OnStartupConnect();
  ASSERT_TRUE(controller.IsConnected());
  const std::string other = backend->Plug(nullptr);
  backend->Unplug(other);
  // Removing a device the link does not use leaves the link up and tells nothing.
  controller.OnDeviceRemoval(other);
  EXPECT_TRUE(controller.IsConnected());
  EXPECT_EQ(g_LinkUp, 1);
  EXPECT_TRUE(sink.Boxes().empty());

  backend->Unplug(used);
  // Removing the used device closes the link, forgets its path, drops the claim and shows one
  // failure box.
  controller.OnDeviceRemoval(used);
  EXPECT_FALSE(controller.IsConnected());
  EXPECT_EQ(g_LinkState, 0);
  EXPECT_TRUE(g_HidPath.empty());
  EXPECT_EQ(DeviceClaim::Claimant(used), 0);
  ASSERT_EQ(sink.Boxes().size(), 1u);
  EXPECT_EQ(sink.Boxes()[0].text, "Connection failure!");
}

TEST_F(LinkControllerTest, ArrivalConnectsOnlyWhenIdleAndOnlyOurDevice) {
  // A foreign vendor and product id is ignored.
  controller.OnDeviceArrival({"/dev/other", 0x1234, 0x5678, 0x0200});
  EXPECT_FALSE(controller.IsConnected());
  HidDeviceInfo oldVersion{"", 0x0483, 0x5750, 0x0100};
  const std::string old = backend->Plug(nullptr, oldVersion);
  // Our ids with device version 0x0100 are ignored as well.
  controller.OnDeviceArrival(*backend->Find(old));
  EXPECT_FALSE(controller.IsConnected());
  sink.firmwareUpdateRunning = true;
  const std::string ours = backend->Plug(nullptr);
  // While a firmware update runs, an arrival does not connect.
  controller.OnDeviceArrival({ours, 0, 0, 0});
  EXPECT_FALSE(controller.IsConnected());
  sink.firmwareUpdateRunning = false;
  // Given only the path, with all ids zero, the arrival still connects once no update runs, and no
  // box opens.
  controller.OnDeviceArrival({ours, 0, 0, 0});
  EXPECT_TRUE(controller.IsConnected());
  EXPECT_TRUE(sink.Boxes().empty());
}

TEST_F(LinkControllerTest, TransferErrorInFirmwareModeTellsBoth) {
  backend->Plug(nullptr);
  controller.OnStartupConnect();
  ASSERT_TRUE(controller.IsConnected());
  g_FirmwareMode = 1;
  controller.OnTransferError();
  EXPECT_FALSE(controller.IsConnected());
  EXPECT_EQ(g_FirmwareMode, 0);
  const auto boxes = sink.Boxes();
  // Firmware mode adds the firmware failure box, code 2001, before the connection failure box, and
  // firmware mode is cleared.
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, "The firmware update failed");
  EXPECT_EQ(CStringTable::Text(boxes[0].ref, true), "固件更新失败");
  EXPECT_EQ(boxes[0].code, 2001);
  EXPECT_EQ(boxes[1].text, "Connection failure!");
  const auto calls = sink.Calls();
  EXPECT_NE(std::find(calls.begin(), calls.end(), "firmware status The firmware update failed"),
            calls.end());
  // The link was shown closed before any box opened.
  const auto status = std::find(calls.begin(), calls.end(), "status 0");
  const auto box = std::find_if(calls.begin(), calls.end(),
                                [](const std::string& c) { return c.rfind("box", 0) == 0; });
  EXPECT_LT(status, box);
  // A second notice of the same failure changes nothing.
  controller.OnTransferError();
  // The link is already closed, so the second notice opens no box.
  EXPECT_EQ(sink.Boxes().size(), 2u);
}

// The worker posts an overdue notice once, clearing the deadline as it does;
// only a notice about the read still awaited ends the link.
TEST_F(LinkControllerTest, OnlyAnOverdueNoticeOfTheAwaitedReadEndsTheLink) {
  struct Case {
    const char* what;
    bool read;          // an image read is awaited
    bool deadlineLeft;  // a deadline of a later read is still running
    bool ends;
  };
  // A notice without an awaited read, or while a later read's deadline still runs, leaves the link
  // up; only the overdue awaited read ends it with one box.
  const Case cases[] = {{"no read awaited (applied)", false, false, false},
                        {"a later read has its own deadline", true, true, false},
                        {"the awaited read is overdue", true, false, true}};
  for (const auto& c : cases) {
    sink.Clear();
    FakeConnected();
    if (c.read) controller.ReadPresetFromDevice(0);
    EXPECT_EQ(controller.Worker().HasSyncDeadline(), c.read) << c.what;
    if (!c.deadlineLeft) controller.Worker().ClearSyncDeadline();
    controller.HandleMessage(UM_TRANSFER_ERROR, 0, CLinkWorker::kSyncOverdue);
    EXPECT_EQ(controller.IsConnected(), !c.ends) << c.what;
    EXPECT_EQ(sink.Boxes().size(), c.ends ? 1u : 0u) << c.what;
    // The worker is stopped and the queue cleared so the next case starts from an empty queue.
    controller.StopLinkWorker(1);
    controller.Channel().ClearQueue();
  }
}

TEST_F(LinkControllerTest, FailedNetworkReopenClosesTheLink) {
  FakeConnected(2);
  // The network reopen fails against the fakes, so the link is closed, the reconnect count is
  // reset to 0 and one box opens.
  controller.OnNetworkError();
  EXPECT_EQ(g_LinkState, 0);
  EXPECT_EQ(g_ReconnectCount, 0);
  ASSERT_EQ(sink.Boxes().size(), 1u);
}

// Two copies of the program started together with two devices attached
// take one device each.
TEST_F(LinkControllerTest, TwoProcessesClaimDifferentDevices) {
  // Distinct paths ending in a and b let each process report its device by the last character.
  backend->Plug(nullptr, {"/dev/fake-a", 0, 0, 0});
  backend->Plug(nullptr, {"/dev/fake-b", 0, 0, 0});
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(pipeFds[0]);
    // The child keeps its claim until the parent has looked.
    char answer = controller.ConnectUsb() ? g_HidPath.back() : '-';
    (void)!write(pipeFds[1], &answer, 1);
    sleep(2);
    _exit(0);
  }
  close(pipeFds[1]);
  const int opened = controller.ConnectUsb();
  char childChoice = 0;
  ASSERT_EQ(read(pipeFds[0], &childChoice, 1), 1);
  close(pipeFds[0]);
  EXPECT_EQ(opened, 1);
  ASSERT_FALSE(g_HidPath.empty());
  EXPECT_NE(childChoice, '-');
  // Parent and child must each have taken a different device.
  EXPECT_NE(g_HidPath.back(), childChoice);
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  // The dead child's claim is stale: its device is free again.
  const std::string childPath = std::string("/dev/fake-") + childChoice;
  // The claim still names the killed child's process id, which no longer runs, so the device
  // counts as free.
  EXPECT_EQ(DeviceClaim::IsDeviceFree(childPath), 1);
}

// A modal box runs its own message loop: a link notice that arrives while it
// is open is handled there, inside the handler that opened it. Each failure
// handler opens its box only when the link is closed, its state settled and
// no lock held, so the nested notice is handled once and finds nothing to do.
TEST_F(LinkControllerTest, NoticeDuringAModalBoxIsHandledOnceAndFindsTheLinkSettled) {
  struct Case {
    const char* what;
    std::function<void()> fail;
    int boxes;
  };
  const Case cases[] = {
      {"transfer error", [&] { controller.HandleMessage(UM_TRANSFER_ERROR, 0, 0); }, 1},
      {"transfer error in firmware mode",
       [&] {
         g_FirmwareMode = 1;
         controller.HandleMessage(UM_TRANSFER_ERROR, 0, 0);
       },
       2},
      {"needs firmware", [&] { controller.HandleMessage(UM_NEED_FIRMWARE, 0, 0); }, 1},
      {"device removed",
       [&] {
         backend->Unplug(g_HidPath);
         controller.OnDeviceRemoval(g_HidPath);
       },
       1},
      {"other major version",
       [&] {
         std::memcpy(g_DeviceVersion, "MPZW-BV2.00", 11);
         controller.HandleMessage(UM_VERSION_RECEIVED, 0, 0);
       },
       1},
  };
  for (const auto& c : cases) {
    backend->Plug(nullptr);
    controller.OnStartupConnect();
    ASSERT_TRUE(controller.IsConnected()) << c.what;
    sink.Clear();
    int nested = 0;
    // Runs where the box would be open, in place of the box's own message loop.
    sink.onBox = [&](const RecordingSink::Box&) {
      // No lock is held: another thread can take both at once.
      auto free = std::async(std::launch::async, [] {
        std::unique_lock<std::recursive_mutex> device(DeviceLock(), std::try_to_lock);
        std::unique_lock<std::recursive_mutex> model(ModelMutex(), std::try_to_lock);
        return device.owns_lock() && model.owns_lock();
      });
      EXPECT_TRUE(free.get()) << c.what;
      EXPECT_FALSE(controller.IsConnected()) << c.what;
      EXPECT_EQ(g_LinkState, 0) << c.what;
      EXPECT_EQ(g_FirmwareMode, 0) << c.what;
      // Only the first box dispatches the nested notices, so the boxes those notices might open do
      // not recurse further.
      if (nested++ == 0) {
        // What the box's loop dispatches: the worker's second notice of the
        // failure and a version notice of the closed link.
        controller.HandleMessage(UM_TRANSFER_ERROR, 0, 0);
        controller.HandleMessage(UM_VERSION_RECEIVED, 0, 0);
      }
    };
    c.fail();
    sink.onBox = nullptr;
    EXPECT_EQ(static_cast<int>(sink.Boxes().size()), c.boxes) << c.what;
    EXPECT_FALSE(controller.IsConnected()) << c.what;
    EXPECT_EQ(g_DeviceSynced, 0) << c.what;
    const auto calls = sink.Calls();
    // Closing the link is shown exactly once, however many notices are handled.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "status 0"), 1) << c.what;
  }
}

// A failed network connect shows its box with the link state back at none:
// a reachability notice handled by the box's loop starts a new attempt
// instead of being taken for a link in use.
TEST_F(LinkControllerTest, ReachableNoticeDuringConnectFailureBoxIsNotLost) {
  g_LinkState = 0;
  int attempts = 0;
  // The box opens with the state already back at 0; only the first box hands in a reachability
  // notice, which starts a second attempt that fails too.
  sink.onBox = [&](const RecordingSink::Box&) {
    EXPECT_EQ(g_LinkState, 0);
    if (attempts++ == 0) controller.HandleMessage(UM_DEVICE_REACHABLE, 0, 0);
  };
  controller.ConnectNetwork();  // on no local subnet: fails at once
  sink.onBox = nullptr;
  // The first attempt and the one its box started each show one box.
  EXPECT_EQ(sink.Boxes().size(), 2u);
  EXPECT_EQ(g_LinkState, 0);
}

}  // namespace
