/*
 * Runs the machine-preset dialogs against a NullDevice, with preset names written straight into
 * the device image and ScriptedPrompts answering the boxes. CProgramDlg is checked in three ways:
 * its three modes, saving through an injected name entry, and grid notifications and popup
 * commands delivered to its owner. CSaveDlg is checked for its name field. The globals the tests
 * set, such as g_DeviceSynced, are not restored afterwards.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstring>

#include "logic/Prompts.h"
#include "controls/fields/ChEnEdit.h"
#include "model/DeviceImage.h"
#include "model/GlobalObjects.h"
#include "model/ProcessState.h"
#include "presets/grid/ComboGridCtrl.h"
#include "presets/grid/core/GridRecords.h"
#include "presets/machine/ProgramDlg.h"
#include "presets/machine/SaveDlg.h"
#include "presets/machine/core/PresetDevice.h"
#include "res/Language.h"
#include "support/Shots.h"
#include "support/core/ScriptedPrompts.h"

namespace {

// Each request appends one text in call order, so a test can compare the whole sequence against
// one vector.
class NullDevice : public IPresetDevice {
 public:
  void ReadPresetFromDevice(int slot) override { calls.push_back("read " + std::to_string(slot)); }
  void SendPreset(int slot) override { calls.push_back("send " + std::to_string(slot)); }
  void SendCommand(int c, int i) override { calls.push_back("cmd " + std::to_string(c) + " " + std::to_string(i)); }
  void SendDeletePreset(int slot) override { calls.push_back("delete " + std::to_string(slot)); }
  void ShowPresetName() override { calls.push_back("show"); }
  std::vector<std::string> calls;
};

// The 16-byte name field at kNameOffset is zeroed before the copy, so a shorter name leaves no
// tail from an older one. strlen leaves out the terminator, and the zeroing supplies it.
void PutName(int slot, const char* name) {
  uint8_t* f = PresetBase(slot) + image::kNameOffset;
  std::memset(f, 0, 16);
  std::memcpy(f, name, std::strlen(name));
}

// Only slots 1, 3 and 5 are named, and slot 3's "Jazz" is the name the tests read back.
void Names() {
  PutName(1, "Rock");
  PutName(3, "Jazz");
  PutName(5, "AB");
}

// In each mode the caption and the action label change. The grid keeps its heading, the numbers 1
// to 6, slot 3's stored name and focus on (1, 1), and g_pPresetDlg points at the dialog that is
// live.
TEST(ProgramDlgTest, ModesShowTheirTextsAndTheSixPresets) {
  Names();
  struct Mode {
    int mode;
    const char* caption;
    const char* action;
  };
  for (const Mode& m : {Mode{0, "Load Machine Preset", "Load"}, Mode{1, "Save As Machine Preset", "Save"},
                        Mode{2, "Delete Machine Preset", "Delete"}}) {
    NullDevice device;
    ScriptedPrompts prompts;
    CProgramDlg dlg(device, prompts);
    dlg.m_nMode = m.mode;
    dlg.show();
    EXPECT_EQ(dlg.windowTitle(), m.caption);
    EXPECT_EQ(dlg.ActionButton()->text(), m.action);
    EXPECT_EQ(dlg.QuitButton()->text(), "Quit");
    EXPECT_FALSE(dlg.ActionButton()->isDefault());
    CComboGridCtrl& g = *dlg.Grid();
    EXPECT_EQ(g.GetItemText(0, 0), "No.");
    EXPECT_EQ(g.GetItemText(0, 1), "Preset");
    for (int n = 1; n <= 6; ++n) EXPECT_EQ(g.GetItemText(n, 0), std::to_string(n));
    EXPECT_EQ(g.GetItemText(3, 1), "Jazz");
    EXPECT_EQ(g.GetFocusCell().row, 1);
    EXPECT_EQ(g.GetFocusCell().col, 1);
    EXPECT_EQ(g_pPresetDlg.data(), &dlg);
    // Enter and Esc leave it open.
    QTest::keyClick(&dlg, Qt::Key_Return);
    QTest::keyClick(&dlg, Qt::Key_Escape);
    EXPECT_TRUE(dlg.isVisible());
    shots::Save(&dlg, QString("presets_machine_mode%1_en").arg(m.mode));
    language::Apply(true);
    // ApplyModeTexts relabels the open dialog after the language switch.
    dlg.ApplyModeTexts();
    dlg.repaint();
    shots::Save(&dlg, QString("presets_machine_mode%1_zh").arg(m.mode));
    language::Apply(false);
  }
}

// With the device marked synced and link state 2, the action click in save mode asks the name
// entry about the focused row. It writes the answer into the grid, then has the device show and
// send that slot, in that order.
TEST(ProgramDlgTest, SaveFromActionUsesNameEntryAndSends) {
  Names();
  g_DeviceSynced = 1;
  g_LinkState = 2;
  NullDevice device;
  ScriptedPrompts prompts;
  CProgramDlg dlg(device, prompts);
  dlg.m_nMode = 1;
  dlg.show();
  dlg.Grid()->SetFocusCell(2, 1);
  int asked = 0;
  dlg.SetNameEntry([&](int slot) -> std::optional<std::string> {
    asked = slot;
    return std::string("Studio A");
  });
  QTest::mouseClick(dlg.ActionButton(), Qt::LeftButton);
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(dlg.Grid()->GetItemText(2, 1), "Studio A");
  EXPECT_EQ(device.calls, (std::vector<std::string>{"show", "send 2"}));
}

// The field starts from slot 1's stored name, and OK returns that name unchanged.
TEST(SaveDlgTest, ShowsStoredNameAndReturnsItAsTyped) {
  Names();
  CSaveDlg dlg;
  dlg.m_nSlot = 1;
  dlg.show();
  EXPECT_EQ(dlg.NameEdit()->text(), "Rock");
  EXPECT_EQ(dlg.SlotLabel()->text(), "No.1");
  shots::Save(&dlg, "presets_machine_name_en");
  language::Apply(true);
  dlg.ShowSlotName();
  EXPECT_EQ(dlg.windowTitle(), QString::fromUtf8("请输入预置名称"));
  shots::Save(&dlg, "presets_machine_name_zh");
  language::Apply(false);
  QTest::mouseClick(dlg.OkButton(), Qt::LeftButton);
  EXPECT_EQ(dlg.result(), prompt::kOk);
  EXPECT_EQ(dlg.m_strName, "Rock");

  CSaveDlg typed;
  typed.m_nSlot = 1;
  typed.show();
  typed.NameEdit()->clear();
  QTest::keyClicks(typed.NameEdit(), "  Rock");
  QTest::keyClicks(typed.NameEdit(), "1234567890");  // 16 in all: stops at 13
  // A key event whose text is a Chinese character adds nothing to the field.
  QKeyEvent han(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUtf8("中"));
  QApplication::sendEvent(typed.NameEdit(), &han);
  // Leading spaces are kept, and m_strName is stored without trimming.
  EXPECT_EQ(typed.NameEdit()->text(), "  Rock1234567");
  QTest::mouseClick(typed.OkButton(), Qt::LeftButton);
  EXPECT_EQ(typed.m_strName, "  Rock1234567");

  CSaveDlg esc;
  esc.show();
  // Esc closes with kCancel even when no slot was set.
  QTest::keyClick(&esc, Qt::Key_Escape);
  EXPECT_EQ(esc.result(), prompt::kCancel);
}

}  // namespace

namespace {

// A started flow from the grid: through the owner as the grid reports it.
GridNotify Notice(CProgramDlg& dlg, int code, int row, int col = 1) {
  // col defaults to 1, the column that holds the preset names.
  GridNotify n;
  n.grid = dlg.Grid();
  n.ctrlId = 2724;
  n.code = code;
  n.row = row;
  n.col = col;
  return n;
}

TEST(ProgramDlgTest, DoubleClickInSaveModeQueuesTheNameEntry) {
  Names();
  g_DeviceSynced = 1;
  g_LinkState = 2;
  NullDevice device;
  ScriptedPrompts prompts;
  CProgramDlg dlg(device, prompts);
  dlg.m_nMode = 1;
  dlg.show();
  int asked = 0;
  dlg.SetNameEntry([&](int slot) -> std::optional<std::string> {
    asked = slot;
    return std::nullopt;
  });
  // The owner's handler is called directly, as the grid would call it on a double click of row 3.
  dlg.Grid()->GetOwner()->OnGridNotify(Notice(dlg, gridnotify::kDblClk, 3));
  EXPECT_EQ(asked, 0);  // not inside the grid's handler
  // Slot 3 is asked about only after the event loop turns. The entry returns nullopt, so nothing
  // is sent.
  QCoreApplication::processEvents();
  EXPECT_EQ(asked, 3);
  EXPECT_TRUE(device.calls.empty());
}

// The grid already shows row 3 blanked, as the key left it. Answering No to the confirmation puts
// the stored name back and sends nothing.
TEST(ProgramDlgTest, DeleteKeyThenNoRestoresTheRow) {
  Names();
  g_DeviceSynced = 1;
  NullDevice device;
  ScriptedPrompts prompts;
  CProgramDlg dlg(device, prompts);
  dlg.m_nMode = 2;
  dlg.show();
  dlg.Grid()->SetItemText(3, 1, "");  // what the key did
  prompts.boxAnswers = {prompt::kNo};
  dlg.Grid()->GetOwner()->OnGridNotify(Notice(dlg, gridnotify::kDeleteItem, 3));
  QCoreApplication::processEvents();
  ASSERT_EQ(prompts.boxes.size(), 1u);
  EXPECT_EQ(prompts.boxes[0].text, "Are you delete No.3 preset?");
  EXPECT_EQ(dlg.Grid()->GetItemText(3, 1), "Jazz");
  EXPECT_TRUE(device.calls.empty());
}

// In load mode the delete command acts on the right-clicked row rather than the focus row. A Yes
// sends command 0 for slot 5 and blanks that row's name.
TEST(ProgramDlgTest, PopupDeleteInLoadModeAsksAboutRightClickedRow) {
  Names();
  g_DeviceSynced = 1;
  g_SelectedPreset = 1;
  NullDevice device;
  ScriptedPrompts prompts;
  CProgramDlg dlg(device, prompts);
  dlg.m_nMode = 0;
  dlg.show();
  GridRect r{};
  // The cell rectangle of slot 5's name lets the press land in its centre.
  ASSERT_TRUE(dlg.Grid()->GetCellRect(5, 1, r));
  // The popup closes at once: only the right-clicked cell is wanted here.
  QTimer::singleShot(0, [] {
    if (QWidget* menu = QApplication::activePopupWidget()) menu->close();
  });
  // The press opens the popup, and the zero-delay timer closes it, so that only the remembered
  // cell remains.
  dlg.Grid()->OnRButtonDown(0, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
  ASSERT_EQ(dlg.Grid()->GetRightClickCell().row, 5);
  prompts.boxAnswers = {prompt::kYes};
  dlg.Grid()->GetOwner()->OnGridCommand(gridcmd::kDelete);
  ASSERT_EQ(prompts.boxes.size(), 1u);
  EXPECT_EQ(prompts.boxes[0].text, "Are you delete No.5 preset?");
  EXPECT_EQ(device.calls, (std::vector<std::string>{"cmd 0 5"}));
  EXPECT_EQ(dlg.Grid()->GetItemText(5, 1), "");
}

}  // namespace
