/*
 * Tests MachinePresetFlows against a fake device, scripted prompts and a scripted dialog, with all
 * flows driven by globals such as g_DeviceImage, g_DeviceSynced, g_LinkState, g_PendingName,
 * g_Chinese and g_SelectedPreset. The fixture writes names into slots 0, 1, 3 and 5, marks the
 * device synced and linked, and then snapshots the whole DeviceImageState so each test can check
 * whether a flow left the image alone. RecordingDevice logs each device call as text, and
 * ScriptedDialog hands back queued names, so tests compare call lists and written cells. Both
 * fakes check that locks are free to another thread whenever a flow calls out to them.
 */
#include "presets/machine/core/MachinePresetFlows.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "model/DeviceImage.h"
#include "model/ProcessState.h"
#include "model/TextFields.h"
#include "presets/machine/core/PresetDevice.h"
#include "presets/machine/core/PresetDialogSide.h"
#include "support/core/LockProbe.h"
#include "support/core/ScriptedPrompts.h"

namespace {

// Records the view's services and checks that no lock is held across them.
class RecordingDevice : public IPresetDevice {
 public:
  void ReadPresetFromDevice(int slot) override { Note("read " + std::to_string(slot)); }
  void SendPreset(int slot) override { Note("send " + std::to_string(slot)); }
  void SendCommand(int command, int index) override {
    Note("command " + std::to_string(command) + " " + std::to_string(index));
  }
  void SendDeletePreset(int slot) override { Note("delete " + std::to_string(slot)); }
  void ShowPresetName() override { Note("show name"); }
  std::vector<std::string> calls;

 private:
  // Every device call passes through here, so a flow that calls the device while holding a lock
  // fails with the call text as the message.
  void Note(const std::string& s) {
    EXPECT_TRUE(LocksFreeToAnotherThread()) << s;
    calls.push_back(s);
  }
};

// Names come back in queue order, and an empty queue acts as a cancelled entry (nullopt);
// whileOpen lets a test change globals while the prompt is open, such as dropping the link
// mid-entry.
class ScriptedDialog : public IPresetDialogSide {
 public:
  std::optional<std::string> AskPresetName(int slot) override {
    askedSlots.push_back(slot);
    EXPECT_TRUE(LocksFreeToAnotherThread());
    if (whileOpen) whileOpen();
    if (names.empty()) return std::nullopt;
    auto n = names.front();
    names.pop_front();
    return n;
  }
  // Cells are keyed by (row, column); a cell never written reads back as "" through operator[],
  // which the tests rely on.
  void SetCellText(int row, int col, const std::string& text) override { cells[{row, col}] = text; }
  std::deque<std::optional<std::string>> names;
  std::vector<int> askedSlots;
  std::map<std::pair<int, int>, std::string> cells;
  std::function<void()> whileOpen;
};

// Zero-fills the slot's 16-byte name field first, so a shorter name is always padded with zeros;
// callers pass names of at most 16 bytes.
void PutName(int slot, const char* name) {
  uint8_t* f = PresetBase(slot) + image::kNameOffset;
  std::memset(f, 0, 16);
  std::memcpy(f, name, std::strlen(name));
}

// Takes all 16 bytes, trailing zeros included, so comparisons also check the padding.
std::string RawName(const uint8_t* f) { return std::string(reinterpret_cast<const char*>(f), 16); }

class MachinePresetFlowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PutName(1, "Rock");
    PutName(3, "Jazz");
    PutName(5, "AB");
    PutName(0, "Working");
    g_DeviceSynced = 1;
    g_LinkState = 2;
    // The snapshot is taken after the names and flags are set, so ImageUnchanged compares against
    // this state; tests that change g_DeviceSynced or g_LinkState put them back before calling it.
    std::memcpy(m_before, &g_DeviceImage, sizeof m_before);
  }
  bool ImageUnchanged() const { return std::memcmp(m_before, &g_DeviceImage, sizeof m_before) == 0; }

  RecordingDevice device;
  ScriptedPrompts prompts;
  ScriptedDialog dialog;
  MachinePresetFlows flows{device, prompts, dialog};
  uint8_t m_before[sizeof(DeviceImageState)];
};

// Column 0 gets the row number for rows 1 to 6 and column 1 the trimmed name: " AB " in slot 2
// shows as "AB", and the unnamed slot 4 shows "".
TEST_F(MachinePresetFlowsTest, FillRowsShowsNumbersAndTrimmedNames) {
  PutName(2, " AB ");
  flows.FillRows();
  for (int n = 1; n <= 6; ++n) EXPECT_EQ((dialog.cells[{n, 0}]), std::to_string(n));
  EXPECT_EQ((dialog.cells[{1, 1}]), "Rock");
  EXPECT_EQ((dialog.cells[{2, 1}]), "AB");
  EXPECT_EQ((dialog.cells[{4, 1}]), "");
}

// When unsynced, Load does nothing at all; when synced, it copies the slot's name into the working
// preset and then asks the device to read it; rows 0, 7 and -1 add no call and no message.
TEST_F(MachinePresetFlowsTest, LoadCopiesNameThenReadsOnlyWhenSynced) {
  g_DeviceSynced = 0;
  flows.Load(3);
  EXPECT_TRUE(device.calls.empty());
  EXPECT_TRUE(ImageUnchanged());
  g_DeviceSynced = 1;
  flows.Load(3);
  EXPECT_EQ(RawName(g_WorkingPreset), RawName(PresetBase(3)));
  EXPECT_EQ(device.calls, (std::vector<std::string>{"read 3"}));
  for (int row : {0, 7, -1}) flows.Load(row);
  EXPECT_EQ(device.calls.size(), 1u);
  EXPECT_TRUE(prompts.boxes.empty());
}

// Every refused save: the message, and nothing else changed.
struct Refusal {
  int slot;
  std::optional<std::string> typed;
  const char* message;  // null: no message
  int code;
  bool chinese = false;
};

// Cancel is silent; empty and all-space names are refused; "AB" and "Rock" clash with slots 5 and
// 1; in Chinese mode the duplicate message changes and its code is -2 instead of -3.
TEST_F(MachinePresetFlowsTest, RefusedSaveChangesNothing) {
  const Refusal rows[] = {
      {3, std::nullopt, nullptr, 0},
      {3, "", "The machine preset name can not be empty!", -3},
      {3, "   ", "The machine preset name can not be all spaces!", -3},
      {2, "AB", "Have been the same machine preset name!", -3},
      {2, "Rock", "Have been the same machine preset name!", -3},
      {2, "AB", "已有相同的机器预置场景名称!", -2, true},
  };
  for (const Refusal& r : rows) {
    SCOPED_TRACE(r.typed.value_or("(cancel)"));
    g_Chinese = r.chinese ? 1 : 0;
    prompts.boxes.clear();
    dialog.names = {r.typed};
    // Cleared each pass so the check after SaveAs shows that a refusal never sets it.
    g_PendingName = 0;
    flows.SaveAs(r.slot);
    EXPECT_TRUE(ImageUnchanged());
    EXPECT_TRUE(device.calls.empty());
    EXPECT_TRUE(dialog.cells.empty());
    EXPECT_EQ(g_PendingName, 0);
    if (!r.message) {
      EXPECT_TRUE(prompts.boxes.empty());
      continue;
    }
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].text, r.message);
    EXPECT_EQ(prompts.boxes[0].type, 0);
    EXPECT_EQ(prompts.boxes[0].code, r.code);
  }
  // After every refusal path has run, no lock is left held.
  EXPECT_TRUE(LocksFreeToAnotherThread());
}

// The name is stored as typed, spaces kept and padded with 12 zeros, copied to the working preset
// and shown untrimmed, while StoredName trims it to "AB"; the device is told to show the name
// before the send.
TEST_F(MachinePresetFlowsTest, SaveStoresNameAsTypedAndSends) {
  dialog.names = {std::string(" AB ")};
  flows.SaveAs(5);
  EXPECT_EQ(dialog.askedSlots, (std::vector<int>{5}));
  EXPECT_EQ(RawName(PresetBase(5)), std::string(" AB ") + std::string(12, '\0'));
  EXPECT_EQ(RawName(g_WorkingPreset), RawName(PresetBase(5)));
  EXPECT_EQ((dialog.cells[{5, 1}]), " AB ");
  EXPECT_EQ(device.calls, (std::vector<std::string>{"show name", "send 5"}));
  EXPECT_EQ(machinepresets::StoredName(5), "AB");
  EXPECT_TRUE(prompts.boxes.empty());
}

// Slot 5 already holds "AB", so saving "AB" there is not a clash: the slot's own name is left out
// of the duplicate check.
TEST_F(MachinePresetFlowsTest, SaveIntoItsOwnSlotPassesDuplicateCheck) {
  dialog.names = {std::string("AB")};
  flows.SaveAs(5);
  EXPECT_EQ(device.calls.back(), "send 5");
}

// Slot 4 gets the same 13-character name that is then typed for slot 2, so the save is refused as
// a duplicate.
TEST_F(MachinePresetFlowsTest, NamesEqualInFirst13BytesAreDuplicates) {
  PutName(4, "ABCDEFGHIJKLM");
  dialog.names = {std::string("ABCDEFGHIJKLM")};
  flows.SaveAs(2);
  ASSERT_EQ(prompts.boxes.size(), 1u);
  EXPECT_EQ(prompts.boxes[0].text, "Have been the same machine preset name!");
}

// Unsynced at the start, the save is refused before the prompt opens; synced, the prompt opens and
// whileOpen drops g_LinkState to 0, so the save is refused when entry closes; both give code 2000.
TEST_F(MachinePresetFlowsTest, SaveNeedsLinkAtStartAndWhenEntryCloses) {
  for (bool dropDuringEntry : {false, true}) {
    SCOPED_TRACE(dropDuringEntry);
    prompts.boxes.clear();
    dialog.askedSlots.clear();
    g_LinkState = 2;
    g_DeviceSynced = dropDuringEntry ? 1 : 0;
    dialog.names = {std::string("Studio A")};
    dialog.whileOpen = [] { g_LinkState = 0; };
    flows.SaveAs(2);
    EXPECT_EQ(dialog.askedSlots.size(), dropDuringEntry ? 1u : 0u);
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].text, "No connection can be opened");
    EXPECT_EQ(prompts.boxes[0].code, 2000);
    EXPECT_TRUE(device.calls.empty());
    EXPECT_TRUE(dialog.cells.empty());
    // Restored before ImageUnchanged so the snapshot comparison sees the fixture's flags.
    dialog.whileOpen = nullptr;
    g_DeviceSynced = 1;
    g_LinkState = 2;
    EXPECT_TRUE(ImageUnchanged());
  }
}

// After a Yes, the name field is zeroed and the cell cleared; slot 3 sends "delete 3" when it is
// the selected preset, otherwise command 0 with index 3.
TEST_F(MachinePresetFlowsTest, DeleteAsksThenSendsBySelection) {
  struct Case {
    int selected;
    std::string sent;
  };
  for (const Case& c : {Case{3, "delete 3"}, Case{1, "command 0 3"}}) {
    // The previous pass cleared slot 3, so its name is written again.
    PutName(3, "Jazz");
    device.calls.clear();
    prompts.boxes.clear();
    g_SelectedPreset = static_cast<uint8_t>(c.selected);
    prompts.boxAnswers = {prompt::kYes};
    flows.Delete(3);
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].text, "Are you delete No.3 preset?");
    EXPECT_EQ(prompts.boxes[0].type, 4);
    EXPECT_EQ(prompts.boxes[0].code, -3);
    EXPECT_EQ(RawName(PresetBase(3)), std::string(16, '\0'));
    EXPECT_EQ((dialog.cells[{3, 1}]), "");
    EXPECT_EQ(device.calls, (std::vector<std::string>{c.sent}));
  }
}

// Answering No while synced, or Yes while unsynced, both leave the preset alone and restore both
// cells of row 3 without calling the device.
TEST_F(MachinePresetFlowsTest, DeleteNotDoneRestoresBothCells) {
  for (int synced : {1, 0}) {
    g_DeviceSynced = synced;
    prompts.boxAnswers = {synced ? prompt::kNo : prompt::kYes};
    dialog.cells[{3, 1}] = "";  // what the Delete key left
    flows.Delete(3);
    EXPECT_EQ((dialog.cells[{3, 1}]), "Jazz");
    EXPECT_EQ((dialog.cells[{3, 0}]), "3");
    EXPECT_TRUE(device.calls.empty());
  }
  g_DeviceSynced = 1;
  EXPECT_TRUE(ImageUnchanged());
}

}  // namespace
