// The view's message table for the operations without Qt: the status poll,
// the small handlers (+119, +301, +600, the ignored numbers) and the menu
// commands that reach the operations.
#include "logic/ViewMessages.h"

#include "ViewOpsTestSupport.h"
#include "link/WindowMessages.h"
#include "model/Effect_Data.h"
#include "model/FrameBuilder.h"
#include "model/SendData.h"

using namespace viewops;

namespace {

using Bytes = std::vector<uint8_t>;

// Each test starts with input source 1, levels 10 to 15 in block bytes 2 to 7, and the master
// switched on.
class ViewMessagesTest : public ViewOpsTest {
 protected:
  void SetUp() override {
    ViewOpsTest::SetUp();
    const uint8_t block2[8] = {1, 0, 10, 11, 12, 13, 14, 15};
    std::memcpy(g_SystemBlock2, block2, 8);
    g_SystemBlock5[6] = 1;
  }
  // A status payload equal to the form's state.
  static Bytes Same() {
    // Bytes 0 to 7 mirror g_SystemBlock2 and byte 14 the master on flag; the rest stay zero.
    Bytes p(35, 0);
    std::memcpy(p.data(), g_SystemBlock2, 8);
    p[14] = g_SystemBlock5[6];
    return p;
  }
  // A status payload equal to the form's state except at the listed byte offsets.
  static Bytes With(std::initializer_list<std::pair<int, uint8_t>> entries) {
    Bytes p = Same();
    for (auto [at, v] : entries) p[static_cast<size_t>(at)] = v;
    return p;
  }
};

TEST_F(ViewMessagesTest, StatusPollAdoptsOnlyWhatItMay) {
  struct Case {
    const char* name;
    bool busy;
    bool connected;
    Bytes payload;
    intptr_t length;
    std::array<uint8_t, 8> block2;
    uint8_t masterOn;
    std::vector<std::string> calls;
  };
  const std::array<uint8_t, 8> kSame = {1, 0, 10, 11, 12, 13, 14, 15};
  // Only sources up to 5 are adopted. The length cuts the copy to that many bytes, and to the
  // payload's own size when it is longer: a 3-byte copy keeps byte 3 at 11 and leaves the master
  // on.
  const std::vector<Case> cases = {
      {"busy", true, true, With({{0, 3}, {2, 40}}), 35, kSame, 1, {}},
      {"offline", false, false, With({{0, 3}, {2, 40}}), 35, kSame, 1, {}},
      {"equal to the form", false, true, Same(), 35, kSame, 1, {}},
      {"new source",
       false,
       true,
       With({{0, 3}}),
       35,
       {3, 0, 10, 11, 12, 13, 14, 15},
       1,
       {"SelectInputSource 3 0", "SetMasterGainDisplay"}},
      {"source 4 kept",
       false,
       true,
       With({{0, 4}}),
       35,
       {4, 0, 10, 11, 12, 13, 14, 15},
       1,
       {"SelectInputSource 4 0", "SetMasterGainDisplay"}},
      {"source 7 not adopted", false, true, With({{0, 7}}), 35, kSame, 1, {}},
      {"levels and mute",
       false,
       true,
       With({{3, 50}, {7, 60}, {14, 0}}),
       35,
       {1, 0, 10, 50, 12, 13, 14, 60},
       0,
       {"SetMasterGainDisplay"}},
      {"3-byte payload",
       false,
       true,
       With({{2, 40}, {3, 41}, {14, 0}}),
       3,
       {1, 0, 40, 11, 12, 13, 14, 15},
       1,
       {"SetMasterGainDisplay"}},
      {"length past the copy",
       false,
       true,
       Bytes{1, 0, 33},
       35,
       {1, 0, 33, 11, 12, 13, 14, 15},
       1,
       {"SetMasterGainDisplay"}},
      {"negative length", false, true, With({{0, 3}}), -1, kSame, 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // SetUp runs again for each case, so every case starts from the same blocks and the same
    // default image.
    SetUp();
    form.calls.clear();
    form.busy = c.busy;
    controller.Worker().SetConnected(c.connected);
    EXPECT_TRUE(messages.Handle(UM_STATUS_POLL, 0, c.length, c.payload));
    EXPECT_EQ(std::memcmp(g_SystemBlock2, c.block2.data(), 8), 0);
    EXPECT_EQ(g_SystemBlock5[6], c.masterOn);
    EXPECT_EQ(form.calls, c.calls);
  }
}

TEST_F(ViewMessagesTest, ReloadEffectTakesTheWorkingPresetsEffectBlock) {
  // The working preset's effect block starts at byte 176; its name is padded with zero bytes.
  std::memcpy(g_WorkingPreset + 176, "HALL\0\0\0", 8);
  EXPECT_TRUE(messages.Handle(UM_RELOAD_EFFECT, 0, 0));
  EXPECT_EQ(tree.GetEffect()->GetName(), "HALL");
}

TEST_F(ViewMessagesTest, NetDataFeedsAtMostTheBytesItCarries) {
  frame::Header h;
  h.kind = frame::kData;
  h.type = frame::kTypeSystem;
  h.channel = 2;
  const uint8_t block[8] = {3, 1, 20, 21, 22, 23, 24, 25};
  const Bytes reply = frame::Make(h, block, sizeof block);
  // A pending read of system block 2, which the matching reply should take off the queue.
  controller.Channel().Enqueue(BuildReadCommand(2, 0));
  // A zero count does nothing.
  EXPECT_TRUE(messages.Handle(UM_NET_DATA, 0, 0, reply));
  EXPECT_EQ(QueueCount(), 1);
  EXPECT_EQ(g_SystemBlock2[0], 1);
  // A count past the bytes carried is cut to them.
  EXPECT_TRUE(messages.Handle(UM_NET_DATA, 0, 100000, reply));
  EXPECT_EQ(QueueCount(), 0);
  EXPECT_EQ(std::memcmp(g_SystemBlock2, block, 8), 0);
  // An empty payload with a non-zero count is still taken.
  EXPECT_TRUE(messages.Handle(UM_NET_DATA, 0, 50, {}));
}

TEST_F(ViewMessagesTest, PageTwoRequestAndIgnoredNumbers) {
  EXPECT_TRUE(messages.Handle(UM_SHOW_PAGE2, 0, 0));
  EXPECT_TRUE(messages.Handle(UM_NOTHING_120, 0, 0));
  EXPECT_TRUE(messages.Handle(UM_NOTHING_303, 0, 0));
  // UM_IMAGE_RECEIVED is not handled here, so Handle returns false.
  EXPECT_FALSE(messages.Handle(UM_IMAGE_RECEIVED, 0, 0));
  EXPECT_EQ(form.calls, (std::vector<std::string>{"ShowPage 2 1"}));
}

TEST_F(ViewMessagesTest, MenuCommandsReachTheirOperations) {
  EXPECT_TRUE(messages.OnCommand(ViewMessages::kLoadPresetFile));
  EXPECT_TRUE(messages.OnCommand(ViewMessages::kLoadAllPresetsFile));
  EXPECT_TRUE(messages.OnCommand(ViewMessages::kSavePresetFile));
  // Each file command asks the scripted prompts for a file once: two opens and a save.
  EXPECT_EQ(prompts.calls, (std::vector<std::string>{"open file", "open file", "save file"}));
  // Offline, the device read reports the missing link and asks nothing.
  g_LinkState = 1;
  EXPECT_TRUE(messages.OnCommand(ViewMessages::kReadAllPresets));
  EXPECT_EQ(sink.Boxes().size(), 1u);
  // An unknown command number returns false.
  EXPECT_FALSE(messages.OnCommand(720));
  // The second file request carries the .zwaa filter.
  EXPECT_EQ(prompts.fileRequests.at(1).filter, ".zwaa (*.zwaa)");
}

}  // namespace
