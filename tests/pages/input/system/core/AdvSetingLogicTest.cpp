// The network dialog's decisions against recorders of the view and the
// prompts: what Apply takes, what the noise threshold, the limiter, the
// Mixer source and the display option store and send, and the link marks.
#include <gtest/gtest.h>

#include <mutex>

#include "RecordingAdvSetingOwner.h"
#include "link/LinkFlags.h"
#include "model/DeviceImage.h"
#include "model/GlobalObjects.h"
#include "model/KTV_Data.h"
#include "model/KTV_OutData.h"
#include "model/MixSourceTable.h"
#include "model/ProcessState.h"
#include "pages/input/system/core/AdvSetingLogic.h"
#include "res/core/StringTable.h"
#include "support/core/ScriptedPrompts.h"

namespace {

// The logic is built with no widgets; the recorder and the prompts stand in for the view.
class AdvSetingLogicTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_DeviceIp.Set("127.0.0.1");
    g_DevicePort = 8899;
  }
  CKTV_Data tree;
  RecordingAdvSetingOwner owner;
  ScriptedPrompts prompts;
  // Members are initialised in declaration order, so tree, owner and prompts exist before logic is
  // given them.
  CAdvSetingLogic logic{owner, prompts, &tree};
};

TEST_F(AdvSetingLogicTest, ApplyTakesAddressAndPort) {
  EXPECT_EQ(logic.Apply("127.0.0.2", "9000").value_or(""), "127.0.0.2");
  EXPECT_EQ(g_DeviceIp.Get(), "127.0.0.2");
  EXPECT_EQ(g_DevicePort, 9000);
  EXPECT_EQ(logic.Apply("127.0.0.010", "8899").value_or(""), "127.0.0.10");
  EXPECT_EQ(g_DeviceIp.Get(), "127.0.0.10");
  EXPECT_TRUE(prompts.boxes.empty());
}

// Each bad address gives the address text and each bad port gives the range text, including port
// 0. There is one box per Apply, with type 0 and code 0, and both globals stay unchanged.
TEST_F(AdvSetingLogicTest, RefusedTextShowsOneBoxAndKeepsGlobals) {
  const std::string address(CStringTable::Text(strid::kNetAddressBad));
  const std::string port(CStringTable::Text(strid::kNetPortRange));
  EXPECT_EQ(port, "Please enter an integer between 1 and 65535.");
  struct Case {
    const char* address;
    const char* port;
    const std::string& message;
  } cases[] = {{"127.0.0", "9000", address},   {"127.0.0.256", "9000", address}, {"127..0.1", "9000", address},
               {"0.0.0.0", "9000", address},   {"224.0.0.1", "9000", address},
               {"255.255.255.255", "9000", address}, {"127.0.0.2", "", port}, {"127.0.0.2", "0", port}};
  for (const Case& c : cases) {
    prompts.boxes.clear();
    EXPECT_FALSE(logic.Apply(c.address, c.port).has_value()) << c.address << ":" << c.port;
    ASSERT_EQ(prompts.boxes.size(), 1u) << c.address << ":" << c.port;
    EXPECT_EQ(prompts.boxes[0].text, c.message);
    EXPECT_EQ(prompts.boxes[0].type, 0);
    EXPECT_EQ(prompts.boxes[0].code, 0);
    EXPECT_EQ(g_DeviceIp.Get(), "127.0.0.1");
    EXPECT_EQ(g_DevicePort, 8899);
  }
}

TEST_F(AdvSetingLogicTest, LimiterOfTheSelectedRowOnly) {
  ASSERT_TRUE(logic.SelectRow(1));  // row 2
  // A second logic that never selected a row takes a snapshot before any commit; it is compared
  // again at the end to show that output stayed untouched.
  const CAdvSetingLogic::Limiter before0 = [&] {
    CAdvSetingLogic other(owner, prompts, &tree);
    return other.Load();
  }();
  // 300 and then 420 are both changes, a repeat of 420 is not, and 421 is past the top and
  // refused.
  EXPECT_TRUE(logic.CommitThreshold(300));
  EXPECT_TRUE(logic.CommitThreshold(420));
  EXPECT_FALSE(logic.CommitThreshold(420));
  EXPECT_FALSE(logic.CommitThreshold(421));
  // A shown release of 200 is stored as 150 and loads back as 200; 49 and 5001 lie outside the
  // accepted range.
  EXPECT_TRUE(logic.CommitReleaseShown(200));
  EXPECT_EQ(tree.GetOutData(1)->GetRelease(), 150);
  EXPECT_EQ(logic.Load().releaseShown, 200);
  EXPECT_FALSE(logic.CommitReleaseShown(49));
  EXPECT_FALSE(logic.CommitReleaseShown(5001));
  EXPECT_TRUE(logic.CommitAttack(7));
  EXPECT_EQ(tree.GetOutData(1)->GetAttack(), 7);
  EXPECT_EQ(tree.GetOutData(1)->GetThreshold(), 420);
  CAdvSetingLogic other(owner, prompts, &tree);
  EXPECT_EQ(other.Load().threshold, before0.threshold);
  EXPECT_EQ(other.Load().releaseShown, before0.releaseShown);
  // Rows 8 and -1 are refused, and the earlier selection of row 1 stays.
  EXPECT_FALSE(logic.SelectRow(8));
  EXPECT_FALSE(logic.SelectRow(-1));
  EXPECT_EQ(logic.SelectedRow(), 1);
}

// Outputs 1, 4 and the out-of-range index 8 share group 20. With linking off, only the selected
// row is marked Edit. With it on, row 4 also gets Edit and Link, and index 8 adds nothing.
TEST_F(AdvSetingLogicTest, LinkMarks) {
  g_LinkGroup[1] = 20;
  g_LinkGroup[4] = 20;
  g_LinkGroup[8] = 20;
  logic.SelectRow(1);
  auto marks = logic.Marks();
  for (int r = 0; r < CAdvSetingLogic::kRows; ++r) {
    EXPECT_EQ(marks[r].edit, r == 1) << r;  // no link active
    EXPECT_FALSE(marks[r].link) << r;
  }
  g_LinkActive = 1;
  marks = logic.Marks();
  for (int r = 0; r < CAdvSetingLogic::kRows; ++r) {
    EXPECT_EQ(marks[r].edit, r == 1 || r == 4) << r;
    EXPECT_EQ(marks[r].link, r == 4) << r;
  }
}

TEST_F(AdvSetingLogicTest, MixSourceAndDisplayOption) {
  {
    std::lock_guard lock(ModelMutex());
    g_MixSourceTable.current = 2;
    g_MixSourceTable.allowed[0] = 1;
    g_MixSourceTable.allowed[6] = 1;
  }
  // Source 2 is already current, so it is refused and nothing is sent.
  EXPECT_FALSE(logic.SetMixSource(2));
  EXPECT_TRUE(owner.calls.empty());
  // Source 6 stores 255 in byte 8.4 and sends block 8 once.
  EXPECT_TRUE(logic.SetMixSource(6));
  {
    std::lock_guard lock(ModelMutex());
    EXPECT_EQ(g_SystemBlock8[4], 255);
  }
  EXPECT_EQ(owner.calls, (std::vector<std::string>{"send 8 0"}));
  // The enabled flags copy allowed[]: 0 and 6 on, 1 off.
  const auto enabled = CAdvSetingLogic::MixSourceEnabled();
  EXPECT_TRUE(enabled[0]);
  EXPECT_FALSE(enabled[1]);
  EXPECT_TRUE(enabled[6]);
  owner.calls.clear();
  g_LineSetting = 1;
  // ToggleLineSetting returns the new value, 0 then 1, and reports "line" to the owner each time.
  EXPECT_EQ(logic.ToggleLineSetting(), 0);
  EXPECT_EQ(logic.ToggleLineSetting(), 1);
  EXPECT_EQ(owner.calls, (std::vector<std::string>{"line", "line"}));
}

}  // namespace

namespace {

// The ring with the hidden fields hidden and `alsoOff` switched off too.
std::function<bool(int)> Visible(std::vector<int> alsoOff = {}) {
  return [alsoOff](int id) {
    // These four ids always report not visible, as do any ids in alsoOff; alsoOff is captured by
    // value, so the lambda keeps its own copy.
    for (int hidden : {2731, 2791, 2792, 2734})
      if (id == hidden) return false;
    for (int off : alsoOff)
      if (id == off) return false;
    return true;
  };
}

// A visible field takes the hover focus itself. Button 2743 and hidden field 2731 fall back to the
// noise field 2765.
TEST(AdvSetingLogicRingTest, HoverFocusTakesTheFieldOrTheNoiseThreshold) {
  EXPECT_EQ(CAdvSetingLogic::HoverFocus(2759, Visible()), 2759);
  EXPECT_EQ(CAdvSetingLogic::HoverFocus(2743, Visible()), 2765) << "a button is no field";
  EXPECT_EQ(CAdvSetingLogic::HoverFocus(2731, Visible()), 2765) << "a hidden field takes no focus";
}

// Each hidden field is tried disconnected and then connected. The time field always asks for block
// 5. Level fields only set the pending block-8 mark, and only when connected.
TEST_F(AdvSetingLogicTest, HiddenFieldsEditTheirBytes) {
  struct Case {
    CAdvSetingLogic::HiddenField field;
    uint8_t* block;
    int byte;
  } cases[] = {{CAdvSetingLogic::kLevel1, g_SystemBlock8, 5},
               {CAdvSetingLogic::kLevel2, g_SystemBlock8, 6},
               {CAdvSetingLogic::kLevel3, g_SystemBlock8, 7},
               {CAdvSetingLogic::kTime, g_SystemBlock5, 2}};
  for (const Case& c : cases) {
    for (bool connected : {false, true}) {
      owner.connected = connected;
      owner.calls.clear();
      g_PendingSystem8 = 0;
      // The two passes use different values, 9 and 12, so the connected pass is still a change.
      const int value = connected ? 12 : 9;
      EXPECT_TRUE(logic.CommitHidden(c.field, value));
      {
        std::lock_guard lock(ModelMutex());
        EXPECT_EQ(c.block[c.byte], value);
      }
      EXPECT_EQ(CAdvSetingLogic::HiddenStored(c.field), value);
      if (c.field == CAdvSetingLogic::kTime) {
        EXPECT_EQ(owner.calls, (std::vector<std::string>{"block5 1"}));
      } else {
        EXPECT_TRUE(owner.calls.empty());
        EXPECT_EQ(g_PendingSystem8, connected ? 1 : 0);
      }
      // The same value again stores and marks nothing.
      owner.calls.clear();
      g_PendingSystem8 = 0;
      EXPECT_FALSE(logic.CommitHidden(c.field, value));
      EXPECT_TRUE(owner.calls.empty());
      EXPECT_EQ(g_PendingSystem8, 0);
    }
    // Values outside 0..255 are refused.
    EXPECT_FALSE(logic.CommitHidden(c.field, 256));
    EXPECT_FALSE(logic.CommitHidden(c.field, -1));
  }
  {
    std::lock_guard lock(ModelMutex());
    g_SystemBlock5[4] = 0;
  }
  // Level field 1 is disabled when byte 5.4 is 0 and enabled when it is nonzero, 3 here.
  EXPECT_FALSE(CAdvSetingLogic::LevelFieldEnabled());
  {
    std::lock_guard lock(ModelMutex());
    g_SystemBlock5[4] = 3;
  }
  EXPECT_TRUE(CAdvSetingLogic::LevelFieldEnabled());
}

}  // namespace
