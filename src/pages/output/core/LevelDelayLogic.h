// The levels-and-delays page's rules, with no widget: the master level and
// its on flag, the four music-input levels, the input source, eight output
// columns (gain, on, polarity, speaker type), the keyboard walk over the 30
// fields, and on the car picture the 15 speaker-position delay fields with
// their icons, the delay unit and the speaker-group links that make a step
// on one member step the whole group.
//
// The page shows what it is told through ILevelDelayView; the main view and
// the input page are reached only through ILevelDelayOwner, by value. Each
// write into a system block holds ModelMutex() for that write only; nothing
// here holds a lock across a call into the view or the owner. UI thread only.
#pragma once

#include <array>

#include "model/SpeakerTypes.h"

class CKTV_Data;

namespace leveldelay {
constexpr int kOutputColumns = 8;
using speaker::kOutputs;
constexpr int kInputColumns = 6;
constexpr int kMusicInputs = 4;  // columns 5 and 6 have no input behind them
constexpr int kPositions = 15;
constexpr int kIcons = 24;
constexpr int kLinkButtons = 12;
constexpr int kMaxMaster = 66;
constexpr int kMaxLevel = 600;
constexpr int kMaxDelay = device::kMaxDelayCode;

// Control ids the page and the walk share.
constexpr int kMasterField = 2568;
constexpr int kInputField = 3000;     // .. 3005
constexpr int kOutputGainField = 3030;  // .. 3037
constexpr int kPositionField = 6000;  // .. 6014
constexpr int kIconId = 6040;         // .. 6063
constexpr int kLinkButtonId = 6800;   // .. 6811
constexpr int kWalkLength = 30;

// Delay units of the position fields.
constexpr int kUnitMs = 1, kUnitCm = 2, kUnitInch = 3;

// The position field (0..14) of a speaker type, -1 for none (0, 25..30).
int PositionOfType(int type);
// The icon (0..23, control kIconId + icon) of a speaker type, -1 for none.
int IconOfType(int type);
// The control ids of the field walk, in order.
const std::array<int, kWalkLength>& WalkOrder();
}  // namespace leveldelay

// Unit of the position fields (1 ms, 2 cm, 3 inch); lives for the run and
// is never saved.
inline int g_LevelDelayUnit = leveldelay::kUnitMs;
inline void ResetLevelDelayUnit() { g_LevelDelayUnit = leveldelay::kUnitMs; }

// What the page shows, as the rules see it.
class ILevelDelayView {
 public:
  virtual ~ILevelDelayView() = default;
  virtual void ShowMaster(int code, bool on) = 0;
  virtual void ShowLinkIndicator(bool shown) = 0;
  virtual void ShowInputLevel(int column, int code) = 0;
  // Slider, level field and source button of an input column.
  virtual void ShowInputColumn(int column, bool shown) = 0;
  // Source buttons 1..4 checked exactly for `source`.
  virtual void ShowSource(int source) = 0;
  // The source buttons' faces by the source flag (byte 4 of block 5).
  virtual void ShowSourceFaces(bool flagged) = 0;
  virtual void ShowOutputGain(int column, int code) = 0;
  virtual void ShowOutputOn(int column, bool on) = 0;
  virtual void ShowOutputPolarity(int column, bool inverted) = 0;
  // The column's controls for an output of speaker type `type`: type 0
  // shows only the unassigned label.
  virtual void ShowOutputType(int column, int type) = 0;
  virtual void ShowLamp(int column, int level) = 0;
  // Position field k: shown, read-only (step only) and its delay code.
  virtual void ShowPosition(int field, bool shown) = 0;
  virtual void SetPositionReadOnly(int field, bool readOnly) = 0;
  virtual void ShowPositionCode(int field, int code) = 0;
  virtual void ShowIcon(int icon, bool shown) = 0;
  virtual void CheckIcon(int icon, bool checked) = 0;
  virtual void ShowLinkButton(int button, bool shown, bool checked) = 0;
  // Every position field shows its code in `unit`; the unit's button checked.
  virtual void ShowUnit(int unit) = 0;
  virtual void FocusControl(int id) = 0;
};

// What the page needs of the main view and the input page.
class ILevelDelayOwner {
 public:
  virtual ~ILevelDelayOwner() = default;
  // System block 5 goes out with the next change poll.
  virtual void SetBlock5Pending(int on) = 0;
  // System block `command` whole to the device.
  virtual void SendCommand(int command, int index) = 0;
  // WM_USER+601 to the input page: the source flag and source before the
  // change.
  virtual void NotifyInputPage(int flag, int source) = 0;
  // The input page's mixer follows the source.
  virtual void UpdateMixSource(int source, int auxMode) = 0;
};

class LevelDelayLogic {
 public:
  explicit LevelDelayLogic(ILevelDelayView& view) : m_view(view) {
    m_fieldOutput.fill(-1);
    m_slot.fill(-1);
  }

  void AttachData(CKTV_Data* root) { m_pData = root; }
  void SetOwner(ILevelDelayOwner* owner) { m_pOwner = owner; }

  // Every control from the model.
  void LoadAll();
  void ShowAuxColumns();
  void ShowOutputColumns();
  void ShowLevels();
  void RefreshSourceButtons();

  // Master: its on button, and a new code from its field or slider.
  void OnMasterOn();
  void OnMasterLevel(int code);
  // Input column k (0..5): a new level from its field or slider. Columns 5
  // and 6 have no music input and change nothing.
  void OnInputLevel(int column, int code);
  // Output column n (0..7).
  void OnOutputGain(int column, int code);
  void OnOutputOn(int column);
  void OnOutputPhase(int column);
  void SetLinkedOn(int output, int flag);
  // Source button i (0..5); buttons 5 and 6 change nothing.
  void SelectSource(int source);
  // WM_USER+601 from the input page, WM_USER+600.
  void OnSourceChanged(int flag, int source);
  void OnSourceShow(int source);
  // A button's hover notice (WM_USER+602).
  void OnHoverNotify(int id);

  // Column marks: the selected output's speaker icon checked.
  void SelectColumn(int output);
  void SelectColumnIfNew(int output);
  void MarkIcon(int output);
  void UnmarkIcon(int output);
  int SelectedColumn() const { return m_selected; }

  // Keyboard walk (the page's key ring over WalkOrder()): whether a field
  // is shown and so in the walk, and what a field the walk reached selects.
  void OnFieldFocused(int id);
  bool IsFieldShown(int id) const;

  // Speaker positions.
  void AssignPosition(int type, int output);
  void ShowGroupLinks();
  // A typed value in position field k; never spreads.
  void OnPositionChanged(int field, int code);
  // A step of field k's spin by `step` units of the current unit: the
  // field's output moves, then a linked group's other members.
  void OnPositionStep(int field, int step);
  // After field k's spin has stepped its own output (WM_USER+1100): the
  // other members of a linked group follow.
  void OnSpinStep(int field, int step);
  void StepMemberDelay(int output, int step);
  void OnGroupLink(int button);
  void SetDelayUnit(int unit);
  void OnUnitButton(int unit);
  void OnIconClicked(int icon);

  // The output whose delay field k shows, -1 for none.
  int FieldOutput(int field) const;
  // The position field of `output`, -1 when it has none.
  int SlotField(int output) const;
  bool IsReadOnly(int field) const;

 private:
  int SpeakerType(int output) const;
  int OutputGain(int output) const;
  int OutputDelay(int output) const;
  int StepGroupPresence(int type) const;
  void RefreshLinkedGains(int column);
  void SetMembersReadOnly(int membersOffset, bool readOnly);
  void ShowFrontLinks(int presence, const int (&buttonOfWay)[5]);
  void SwitchOutputOn(int column);

  ILevelDelayView& m_view;
  CKTV_Data* m_pData = nullptr;
  ILevelDelayOwner* m_pOwner = nullptr;
  int m_selected = -1;
  int m_lastOn = 0;
  // Output behind each position field (-1 none), field of each output.
  std::array<int, leveldelay::kPositions> m_fieldOutput{};
  std::array<int, leveldelay::kOutputs> m_slot{};
  std::array<bool, leveldelay::kPositions> m_fieldShown{};
  std::array<bool, leveldelay::kPositions> m_readOnly{};
  std::array<bool, leveldelay::kInputColumns> m_inputShown{};
  std::array<bool, leveldelay::kOutputColumns> m_gainShown{};
};
