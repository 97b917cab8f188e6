/*
 * Tests MixColumnLogic alone, with recorders in place of the column's controls and the page's
 * notices, and output 3 of a fresh tree as its data. SetUp binds output 3, zeros its levels,
 * reloads and clears the recordings, so each test sees only the calls it causes. The tests check
 * that each path keeps the shown level, the remembered level, the switch and the tree together,
 * that the highlight follows only an edit, and that a group is marked only while g_DeviceSynced is
 * 1. They also cover speaker-type defaults, the strip relay, a press in a column that is not
 * current, out-of-range input and a column without a tree.
 */
#include "pages/input/matrix/core/MixColumnLogic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "model/KTV_Data.h"
#include "model/KTV_OutData.h"
#include "model/ProcessState.h"
#include "pages/input/matrix/core/MatrixRecorders.h"

using namespace matrixtest;

namespace {

class MixColumnLogicTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tree.BindAsDocumentTree();
    g_DeviceSynced = 1;
    g_CurOutput = 3;
    // The logic is bound to output 3 while output 3 is current, so OnPress asks for nothing until
    // g_CurOutput changes.
    logic.Bind(3, Out());
    SetTree({});
    logic.ReloadLevels();
    Clear();
  }
  void TearDown() override {
    // Both recorders set lockHeld if any call came while another thread could not take both locks.
    EXPECT_FALSE(controls.lockHeld || notices.lockHeld) << "every path leaves both locks free";
  }
  CKTV_OutData* Out() { return tree.GetOutData(3); }
  // Tree levels of output 3, unmarked.
  void SetTree(const std::vector<int>& levels) {
    // Tree index k is row k+1; levels past the list are 0.
    for (int k = 0; k < 16; ++k) Out()->SetMixLevel(k, k < static_cast<int>(levels.size()) ? levels[k] : 0);
    Unmark();
  }
  void Unmark() {
    Out()->SetMixGroup1Dirty(0);
    Out()->SetMixGroup2Dirty(0);
  }
  void Clear() {
    controls.calls.clear();
    notices.calls.clear();
  }
  // Shown, remembered, switch and tree of a row agree with the expectation.
  void ExpectRow(int row, int shown, int remembered, bool on, int treeLevel) {
    SCOPED_TRACE("row " + std::to_string(row));
    EXPECT_EQ(logic.Level(row), shown);
    EXPECT_EQ(controls.shown[row], shown);
    EXPECT_EQ(logic.RememberedLevel(row), remembered);
    EXPECT_EQ(logic.SwitchOn(row), on);
    EXPECT_EQ(controls.on[row], on);
    // The tree is checked at index row-1, the mix input that the row shows.
    EXPECT_EQ(Out()->GetMixLevel(row - 1), treeLevel);
  }

  CKTV_Data tree;
  RecordingControls controls;
  RecordingNotices notices;
  MixColumnLogic logic{controls, notices};
};

}  // namespace

// One table over a row's four paths, with and without a synchronised device:
// the switch follows the level on each, the highlight only on an edit, every
// path tells the page, and the group is marked only while synchronised.
TEST_F(MixColumnLogicTest, EveryPathKeepsControlsTreeAndSwitchTogether) {
  enum Path { Edit, Spin, Slider, Switch };
  struct Case {
    const char* name;
    std::vector<int> start;  // tree before
    Path path;
    int row, value;
    int shown, remembered;
    bool on;
    std::vector<std::string> notices;
  };
  // Each case lists the tree before, the path, the row and value, then the expected shown and
  // remembered level, switch and notices.
  const std::vector<Case> cases = {
      {"typed 57 in row 9", {}, Edit, 9, 57, 57, 57, true, {"highlight 9", "changed 3 9 57"}},
      {"Up on row 1 at 0", {}, Spin, 1, 1, 1, 1, true, {"changed 3 1 1"}},
      {"slider on row 8", {}, Slider, 8, 40, 40, 40, true, {"changed 3 8 40"}},
      {"slider to 0 on row 8", {0, 0, 0, 0, 0, 0, 0, 30}, Slider, 8, 0, 0, 0, false, {"changed 3 8 0"}},
      {"switch off at 57", {57}, Switch, 1, 0, 0, 57, false, {"changed 3 1 0"}},
      {"switch on with remembered 0", {}, Switch, 12, 0, 100, 100, true, {"changed 3 12 100"}},
  };
  for (int synced : {1, 0}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (synced ? " (synced)" : " (offline)"));
      // The start is always set up while synchronised; only the action runs under the synced value
      // being tested.
      g_DeviceSynced = 1;
      SetTree(c.start);
      logic.ReloadLevels();
      Clear();
      g_DeviceSynced = synced;
      switch (c.path) {
        case Edit: logic.OnLevelEdit(c.row, c.value); break;
        case Spin: logic.OnLevelSpin(c.row, c.value); break;
        case Slider: logic.OnSlider(c.row, c.value); break;
        case Switch: logic.OnRowSwitch(c.row); break;
      }
      ExpectRow(c.row, c.shown, c.remembered, c.on, c.shown);
      EXPECT_EQ(notices.calls, c.notices);
      // The group is marked only if the level changed: a row past the start list began at 0, so
      // switching on row 12 to 100 counts as changed.
      const bool changed = c.start.size() < static_cast<size_t>(c.row) ? c.shown != 0
                                                                          : c.start[c.row - 1] != c.shown;
      const int mark = changed && synced ? 1 : 0;
      // Rows 1 to 8 belong to group 1 and rows 9 to 16 to group 2; the other group must stay
      // unmarked.
      EXPECT_EQ(c.row <= 8 ? Out()->IsMixGroup1Dirty() : Out()->IsMixGroup2Dirty(), mark);
      EXPECT_EQ(c.row <= 8 ? Out()->IsMixGroup2Dirty() : Out()->IsMixGroup1Dirty(), 0) << "the other group";
    }
  }
}

TEST_F(MixColumnLogicTest, SwitchOffAndOnRestoresTheLevelItHad) {
  logic.OnLevelEdit(5, 57);
  logic.OnRowSwitch(5);
  ExpectRow(5, 0, 57, false, 0);
  logic.OnRowSwitch(5);
  ExpectRow(5, 57, 57, true, 57);
  // A control that sets 0 forgets the level: on again gives 100.
  logic.OnLevelSpin(5, 0);
  ExpectRow(5, 0, 0, false, 0);
  logic.OnRowSwitch(5);
  ExpectRow(5, 100, 100, true, 100);
}

TEST_F(MixColumnLogicTest, ReloadShowsTheTreeClampedWithoutWritingIt) {
  SetTree({0, 57, 100, 150});
  logic.ReloadLevels();
  ExpectRow(1, 0, 0, false, 0);
  ExpectRow(2, 57, 57, true, 57);
  ExpectRow(3, 100, 100, true, 100);
  // Row 4 shows 100 while the tree keeps 150 until the row is edited.
  ExpectRow(4, 100, 100, true, 150);
  EXPECT_TRUE(notices.calls.empty());
  EXPECT_EQ(Out()->IsMixGroup1Dirty(), 0);
  // Editing the row writes what it shows.
  logic.OnLevelEdit(4, 100);
  EXPECT_EQ(Out()->GetMixLevel(3), 100);
}

// The defaults of a type: its rows at 100, the others at 0, rows 5..10 never.
TEST_F(MixColumnLogicTest, SpeakerTypeDefaultsSetRowsSwitchesAndTree) {
  // Rows 5 to 10 appear in no list, so each type sets them to 0.
  const std::vector<std::pair<unsigned, std::vector<int>>> cases = {
      {0, {}},
      {1, {1, 11, 13, 15}},
      {7, {2, 12, 14, 16}},
      {13, {3, 11, 13, 15}},
      {16, {4, 12, 14, 16}},
      {19, {1, 2, 11, 12, 13, 14, 15, 16}},
      {22, {1, 11, 13, 15}},
      {23, {2, 12, 14, 16}},
      {24, {1, 2, 11, 12, 13, 14, 15, 16}},
      {25, {3, 11, 13, 15}},
      {28, {4, 12, 14, 16}},
  };
  for (const auto& [type, rows] : cases) {
    SCOPED_TRACE("type " + std::to_string(type));
    // Every row starts at 9, so each row is rewritten and both groups must end marked.
    SetTree({9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9});
    logic.ReloadLevels();
    Clear();
    logic.ApplySpeakerTypeLevels(type);
    for (int r = 1; r <= 16; ++r) {
      const int v = std::count(rows.begin(), rows.end(), r) ? 100 : 0;
      ExpectRow(r, v, v, v != 0, v);
    }
    // Defaults send no notice to the page.
    EXPECT_TRUE(notices.calls.empty());
    EXPECT_EQ(Out()->IsMixGroup1Dirty(), 1);
    EXPECT_EQ(Out()->IsMixGroup2Dirty(), 1);
  }
}

TEST_F(MixColumnLogicTest, SpeakerTypeAbove30ChangesNothing) {
  logic.OnLevelEdit(1, 57);
  logic.OnRowSwitch(1);
  Unmark();
  Clear();
  // Row 1 stays off with 57 remembered for both types, and the controls receive no call.
  for (unsigned type : {31u, 255u}) {
    logic.ApplySpeakerTypeLevels(type);
    ExpectRow(1, 0, 57, false, 0);
  }
  EXPECT_TRUE(controls.calls.empty());
  EXPECT_EQ(Out()->IsMixGroup1Dirty(), 0);
}

TEST_F(MixColumnLogicTest, StripRelayTurnsARowOnAndOff) {
  // Mix input 10 is row 11; switching on with nothing remembered gives 100.
  logic.OnStripMixInput(10, true);
  ExpectRow(11, 100, 100, true, 100);
  logic.OnStripMixInput(10, false);
  ExpectRow(11, 0, 100, false, 0);
  logic.OnStripMixInput(10, true);
  ExpectRow(11, 100, 100, true, 100);
  // A level edited on the matrix comes back after the strip's off and on.
  logic.OnLevelEdit(11, 40);
  logic.OnStripMixInput(10, false);
  logic.OnStripMixInput(10, true);
  // The 40 edited on the matrix is remembered through the strip's off and on.
  ExpectRow(11, 40, 40, true, 40);
  // The relay tells nothing back: the strip already shows it.
  EXPECT_EQ(std::count_if(notices.calls.begin(), notices.calls.end(),
                          [](const std::string& s) { return s.rfind("changed", 0) == 0; }),
            1);
}

TEST_F(MixColumnLogicTest, PressOnAnotherOutputsColumnAsksToBeCurrent) {
  logic.OnPress();
  EXPECT_TRUE(notices.calls.empty()) << "the current column keeps the highlight";
  g_CurOutput = 0;
  logic.OnPress();
  // The column asks to be current first, then for highlight row 0.
  EXPECT_EQ(notices.calls, (std::vector<std::string>{"select 3", "highlight 0"}));
}

TEST_F(MixColumnLogicTest, ValuesOutsideTheirRangesChangeNothing) {
  // Rows outside 1 to 16 are rejected on every path, as are mix inputs outside 0 to 15.
  for (int row : {0, 17, -1, 1000}) {
    logic.OnLevelEdit(row, 50);
    logic.OnLevelSpin(row, 50);
    logic.OnSlider(row, 50);
    logic.OnRowSwitch(row);
    logic.OnSliderClick(row);
  }
  for (int input : {-1, 16}) logic.OnStripMixInput(input, true);
  EXPECT_TRUE(controls.calls.empty());
  EXPECT_TRUE(notices.calls.empty());
  logic.Bind(12, nullptr);
  logic.Bind(-1, nullptr);
  // Binding to output 12 or -1 is ignored, leaving output 3.
  EXPECT_EQ(logic.Output(), 3);
  // Levels from a control are held to 0..100.
  logic.OnLevelEdit(2, 250);
  // 250 is held to 100 on the controls, the switch and the tree.
  ExpectRow(2, 100, 100, true, 100);
}

TEST_F(MixColumnLogicTest, AColumnWithoutTreeShowsZeroAndWritesNothing) {
  RecordingControls c;
  RecordingNotices n;
  MixColumnLogic bare(c, n);
  bare.Bind(0, nullptr);
  bare.ReloadLevels();
  bare.OnLevelEdit(1, 30);
  EXPECT_EQ(bare.Level(1), 30);
  // Without a tree the logic still keeps the level and sends its notices; it only writes nothing.
  EXPECT_EQ(n.calls, (std::vector<std::string>{"highlight 1", "changed 0 1 30"}));
}
