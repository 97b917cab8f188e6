/*
 * Applies the levels-and-delays page's rules to the shared model and sends each result to the
 * view. Handlers read or change the master bytes of system block 5 under ModelMutex(), the input
 * and output data reached through m_pData, and the global speaker group table, then tell the view
 * and, for device traffic, the owner. LoadAll rebuilds m_slot and m_fieldOutput from each output's
 * speaker type, and the position, link and icon handlers read those maps, so LoadAll must run
 * after AttachData and before them. Many handlers finish through SelectColumn, which keeps
 * m_selected and the checked icons in step.
 */
#include "pages/output/core/LevelDelayLogic.h"

#include <algorithm>
#include <mutex>

#include "model/Conversions.h"
#include "model/DeviceCommands.h"
#include "model/DeviceImage.h"
#include "model/KTV_Data.h"
#include "model/KTV_OutData.h"
#include "model/Music_InData.h"
#include "model/ProcessState.h"
#include "model/SpeakerGroupTable.h"
#include "model/SpeakerTypes.h"

namespace leveldelay {

int PositionOfType(int type) {
  // Lookup by speaker type, so a type outside 0..24 never indexes the table; type 0 maps to -1,
  // and several types share one field, for example types 2 and 4 both map to field 1.
  static constexpr int kField[25] = {-1, 0, 1, 2, 1, 1, 1, 3, 4, 5, 4, 4, 4,
                                     8,  9, 9, 10, 11, 11, 6, 7, 7, 12, 13, 14};
  return type >= 0 && type <= 24 ? kField[type] : -1;
}

int IconOfType(int type) {
  // Four contiguous type ranges, each shifted by its own offset; for example type 13 gives icon
  // 15, which is control kIconId + 15 = 6055, and type 19 gives icon 12. Every type 1..24 gets an
  // icon, anything else gets -1.
  if (type >= 1 && type <= 12) return type - 1;
  if (type >= 13 && type <= 18) return type + 2;   // 6055..6060
  if (type >= 19 && type <= 21) return type - 7;   // 6052..6054
  if (type >= 22 && type <= 24) return type - 1;   // 6061..6063
  return -1;
}

const std::array<int, kWalkLength>& WalkOrder() {
  // Built once on first call: 1 master + 6 inputs + 15 positions + 8 output gains = 30 ids, which
  // must equal kWalkLength or the writes would run past the array.
  static const std::array<int, kWalkLength> order = [] {
    std::array<int, kWalkLength> a{};
    int i = 0;
    a[i++] = kMasterField;
    for (int k = 0; k < kInputColumns; ++k) a[i++] = kInputField + k;
    for (int k = 0; k < kPositions; ++k) a[i++] = kPositionField + k;
    for (int n = 0; n < kOutputColumns; ++n) a[i++] = kOutputGainField + n;
    return a;
  }();
  return order;
}

}  // namespace leveldelay

using namespace leveldelay;

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;
using Groups = SpeakerGroupTable;

// Link button (id - 6800) to its group's state word and member list.
struct LinkButton {
  int presence;
  int members;
};
constexpr LinkButton kLinkTable[kLinkButtons] = {
    {Groups::kFrontLeftPresence, Groups::kFrontLeftMembers},    // 6800 four-way
    {Groups::kFrontLeftPresence, Groups::kFrontLeftMembers},    // 6801
    {Groups::kFrontLeftPresence, Groups::kFrontLeftMembers},    // 6802
    {Groups::kFrontLeftPresence, Groups::kFrontLeftMembers},    // 6803
    {Groups::kFrontRightPresence, Groups::kFrontRightMembers},  // 6804 four-way
    {Groups::kFrontRightPresence, Groups::kFrontRightMembers},  // 6805
    {Groups::kFrontRightPresence, Groups::kFrontRightMembers},  // 6806
    {Groups::kFrontRightPresence, Groups::kFrontRightMembers},  // 6807
    {Groups::kRearLeftPresence, Groups::kRearLeftMembers},      // 6808
    {Groups::kRearRightPresence, Groups::kRearRightMembers},    // 6809
    {Groups::kCentrePresence, Groups::kCentreMembers},          // 6810
    {Groups::kSubPresence, Groups::kSubMembers},                // 6811
};
// Way code 1..4 of a front side to its button (index 0 unused).
constexpr int kFrontLeftButton[5] = {-1, 1, 2, 3, 0};
// Way code 4 maps to buttons 0 and 4, the ones marked four-way in the table above.
constexpr int kFrontRightButton[5] = {-1, 5, 6, 7, 4};

// Returns the member-list offset of the first table row with this presence slot, or -1 when no row
// matches.
int MembersOf(int presence) {
  for (const LinkButton& b : kLinkTable)
    if (b.presence == presence) return b.members;
  return -1;
}

int WayButton(int presence, const int (&buttonOfWay)[5]) {
  // Reads the slot just after the presence slot; the static_assert below keeps that slot equal to
  // the way slot for both front sides. A way code outside 1..4 gives -1, so no button is drawn.
  const int way = g_SpeakerGroups[presence + 1];
  return way >= 1 && way <= 4 ? buttonOfWay[way] : -1;
}
static_assert(Groups::kFrontLeftWay == Groups::kFrontLeftPresence + 1 &&
              Groups::kFrontRightWay == Groups::kFrontRightPresence + 1);

// Limits to 0..hi; for example OnMasterLevel turns 80 into 66 and -5 into 0.
int Clamp(int v, int hi) { return std::clamp(v, 0, hi); }

}  // namespace

int LevelDelayLogic::SpeakerType(int output) const {
  // An output outside 0..kOutputs-1 reads as type 0, which has no position field and no icon.
  if (output < 0 || output >= kOutputs) return 0;
  return SpeakerTypeTable[speaker::kMapOffset + output];
}

int LevelDelayLogic::OutputGain(int output) const {
  const CKTV_OutData* out = m_pData ? m_pData->GetOutData(output) : nullptr;
  return out ? out->GetGain() : 0;
}

int LevelDelayLogic::OutputDelay(int output) const {
  const CKTV_OutData* out = m_pData ? m_pData->GetOutData(output) : nullptr;
  return out ? out->GetDelay() : 0;
}

// ---- loading ---------------------------------------------------------------

void LevelDelayLogic::LoadAll() {
  // The lock covers only the two reads; the master code is the 16-bit value at the start of block
  // 5 and byte 6 is its on flag.
  int master = 0;
  bool masterOn = false;
  {
    Lock lock(ModelMutex());
    master = image::GetU16(g_SystemBlock5);
    masterOn = g_SystemBlock5[6] != 0;
  }
  m_view.ShowMaster(master, masterOn);
  m_view.ShowLinkIndicator(g_LinkActive != 0);
  // Only columns 0..3 have music inputs and are always shown; ShowAuxColumns then decides columns
  // 4 and 5.
  for (int k = 0; k < kMusicInputs; ++k) {
    const CMusic_InData* in = m_pData ? m_pData->GetMusicIn(k) : nullptr;
    m_view.ShowInputLevel(k, in ? in->GetGain() : 0);
    m_view.ShowInputColumn(k, true);
    m_inputShown[k] = true;
  }
  ShowAuxColumns();
  // Cleared before any column is marked, so the first SelectColumn after loading unmarks nothing.
  m_selected = -1;
  for (int n = 0; n < kOutputColumns; ++n) {
    const CKTV_OutData* out = m_pData ? m_pData->GetOutData(n) : nullptr;
    m_view.ShowOutputGain(n, OutputGain(n));
    m_view.ShowOutputOn(n, out && out->GetOn() != 0);
    m_view.ShowOutputPolarity(n, out && out->GetPolarity() != 0);
  }
  ShowOutputColumns();

  // Positions: every field hidden and writable, then each output in order,
  // so that a field two outputs share shows the later one.
  for (int k = 0; k < kPositions; ++k) {
    // Every field is reset first because AssignPosition only ever turns fields on; without this a
    // field of a type no longer in use would stay visible and read-only.
    m_fieldShown[k] = false;
    m_readOnly[k] = false;
    m_fieldOutput[k] = -1;
    m_view.ShowPosition(k, false);
    m_view.SetPositionReadOnly(k, false);
  }
  for (int i = 0; i < kIcons; ++i) {
    m_view.ShowIcon(i, false);
    m_view.CheckIcon(i, false);
  }
  for (int o = 0; o < kOutputs; ++o) {
    AssignPosition(SpeakerType(o), o);
    // The check always holds right after AssignPosition, so an output that shares a field with an
    // earlier one overwrites both the field's owner and its shown code.
    if (m_slot[o] >= 0 && m_fieldOutput[m_slot[o]] == o) m_view.ShowPositionCode(m_slot[o], OutputDelay(o));
  }
  // Runs after the positions because SetMembersReadOnly needs m_slot to find each member's field.
  ShowGroupLinks();
  SetDelayUnit(g_LevelDelayUnit);
}

void LevelDelayLogic::ShowAuxColumns() {
  bool five = false, six = false;
  // Aux mode 0 shows both extra columns, 1 only column 4, 2 neither; any other mode returns and
  // leaves both columns as they were.
  switch (g_AuxMode) {
    case 0: five = six = true; break;
    case 1: five = true; break;
    case 2: break;
    default: return;
  }
  m_inputShown[4] = five;
  m_inputShown[5] = six;
  m_view.ShowInputColumn(4, five);
  m_view.ShowInputColumn(5, six);
}

void LevelDelayLogic::ShowOutputColumns() {
  for (int n = 0; n < kOutputColumns; ++n) {
    const int type = SpeakerType(n);
    // An unassigned output (type 0) drops its gain field out of the keyboard walk.
    m_gainShown[n] = type != 0;
    m_view.ShowOutputType(n, type);
  }
}

void LevelDelayLogic::ShowLevels() {
  for (int n = 0; n < kOutputColumns; ++n) {
    int level = 0;
    {
      Lock lock(ModelMutex());
      // Output n's level is byte 6 + n of the device status, read under the lock one column at a
      // time.
      level = g_DeviceStatus[6 + n];
    }
    m_view.ShowLamp(n, level);
  }
}

void LevelDelayLogic::RefreshSourceButtons() {
  bool flagged = false;
  {
    Lock lock(ModelMutex());
    flagged = g_SystemBlock5[4] != 0;
  }
  m_view.ShowSourceFaces(flagged);
  m_view.ShowSource(g_CurSource);
}

// ---- master and levels -------------------------------------------------------

void LevelDelayLogic::OnMasterOn() {
  // Toggles the on flag (byte 6) under the lock, then marks block 5 pending so the change leaves
  // with the next poll rather than being sent here.
  bool on = false;
  {
    Lock lock(ModelMutex());
    on = g_SystemBlock5[6] == 0;
    g_SystemBlock5[6] = on ? 1 : 0;
  }
  if (m_pOwner) m_pOwner->SetBlock5Pending(1);
  int master = 0;
  {
    Lock lock(ModelMutex());
    master = image::GetU16(g_SystemBlock5);
  }
  m_view.ShowMaster(master, on);
  SelectColumn(-1);
}

void LevelDelayLogic::OnMasterLevel(int code) {
  code = Clamp(code, kMaxMaster);
  bool changed = false;
  {
    Lock lock(ModelMutex());
    // Nothing is written or marked pending when the clamped code equals the stored one, so
    // repeating a level does not switch a muted master on.
    if (code != image::GetU16(g_SystemBlock5)) {
      image::PutU16(g_SystemBlock5, static_cast<uint16_t>(code));
      // A level change switches the master on.
      g_SystemBlock5[6] = 1;
      changed = true;
    }
  }
  if (changed) {
    m_view.ShowMaster(code, true);
    if (m_pOwner) m_pOwner->SetBlock5Pending(1);
  }
  SelectColumn(-1);
}

void LevelDelayLogic::OnInputLevel(int column, int code) {
  if (column < 0 || column >= kMusicInputs) return;
  CMusic_InData* in = m_pData ? m_pData->GetMusicIn(column) : nullptr;
  if (!in) return;
  code = Clamp(code, kMaxLevel);
  // The view is told the clamped code even when nothing changed, so a typed 700 is shown back as
  // 600.
  if (code != in->GetGain()) in->SetGain(code);
  m_view.ShowInputLevel(column, code);
  SelectColumn(-1);
}

void LevelDelayLogic::SwitchOutputOn(int column) {
  CKTV_OutData* out = m_pData->GetOutData(column);
  // Only an output that is off is switched on; m_lastOn records the new state for SetLinkedOn.
  if (out->GetOn() != 0) return;
  out->SetOn(1);
  m_lastOn = 1;
  m_view.ShowOutputOn(column, true);
}

void LevelDelayLogic::OnOutputGain(int column, int code) {
  if (column < 0 || column >= kOutputColumns || !m_pData) return;
  CKTV_OutData* out = m_pData->GetOutData(column);
  if (!out) return;
  code = Clamp(code, kMaxLevel);
  // A real gain change also switches the output on; the linked columns are redrawn either way.
  if (code != out->GetGain()) {
    out->SetGain(code);
    m_view.ShowOutputGain(column, code);
    SwitchOutputOn(column);
  }
  RefreshLinkedGains(column);
  SelectColumnIfNew(column);
}

void LevelDelayLogic::RefreshLinkedGains(int column) {
  for (int j = 0; j < kOutputColumns; ++j) {
    // Every other column with the same g_LinkGroup value gets its gain redrawn from the model and
    // its icon checked.
    if (j == column || g_LinkGroup[j] != g_LinkGroup[column]) continue;
    m_view.ShowOutputGain(j, OutputGain(j));
    MarkIcon(j);
  }
}

void LevelDelayLogic::OnOutputOn(int column) {
  if (column < 0 || column >= kOutputColumns || !m_pData) return;
  CKTV_OutData* out = m_pData->GetOutData(column);
  if (!out) return;
  // Toggle: 0 becomes 1 and any non-zero value becomes 0, the same rule OnOutputPhase uses for
  // polarity.
  const int on = out->GetOn() == 0 ? 1 : 0;
  out->SetOn(on);
  m_lastOn = on;
  m_view.ShowOutputOn(column, on != 0);
  SelectColumn(column);
}

void LevelDelayLogic::OnOutputPhase(int column) {
  if (column < 0 || column >= kOutputColumns || !m_pData) return;
  CKTV_OutData* out = m_pData->GetOutData(column);
  if (!out) return;
  const int polarity = out->GetPolarity() == 0 ? 1 : 0;
  out->SetPolarity(polarity);
  m_view.ShowOutputPolarity(column, polarity != 0);
  SelectColumn(column);
}

void LevelDelayLogic::SetLinkedOn(int output, int flag) {
  if (output < 0 || output >= kOutputs || !m_pData) return;
  for (int j = 0; j < kOutputColumns; ++j) {
    if (j == output || g_LinkGroup[j] != g_LinkGroup[output]) continue;
    // Copies the state recorded by the last on toggle, not the state of `output` itself; flag 0
    // also checks each follower's icon.
    m_pData->GetOutData(j)->SetOn(m_lastOn);
    m_view.ShowOutputOn(j, m_lastOn != 0);
    if (flag == 0) MarkIcon(j);
  }
}

// ---- input source -------------------------------------------------------------

void LevelDelayLogic::SelectSource(int source) {
  // Buttons 5 and 6 have no music input behind them.
  if (source < 0 || source >= kMusicInputs) return;
  // The input page is told the flag and source before anything changes, then a set flag is cleared
  // under the lock and the master command sent.
  int flag = 0;
  {
    Lock lock(ModelMutex());
    flag = g_SystemBlock5[4];
  }
  if (m_pOwner) m_pOwner->NotifyInputPage(flag, g_CurSource);
  if (flag != 0) {
    {
      Lock lock(ModelMutex());
      g_SystemBlock5[4] = 0;
    }
    if (m_pOwner) m_pOwner->SendCommand(device::kCmdMaster, 0);
    m_view.ShowSourceFaces(false);
  }
  // Selecting the current source again sends nothing; a new one is stored both in g_CurSource and
  // byte 0 of block 2 before the mixer is updated and the levels command sent.
  if (source != g_CurSource) {
    m_view.ShowSource(source);
    g_CurSource = source;
    {
      Lock lock(ModelMutex());
      g_SystemBlock2[0] = static_cast<uint8_t>(source);
    }
    if (m_pOwner) {
      m_pOwner->UpdateMixSource(g_CurSource, g_AuxMode);
      m_pOwner->SendCommand(device::kCmdSourceLevels, 0);
    }
  }
  SelectColumn(-1);
}

void LevelDelayLogic::OnSourceChanged(int flag, int source) {
  int current = 0;
  {
    Lock lock(ModelMutex());
    current = g_SystemBlock5[4];
  }
  // The faces are redrawn only when the caller's flag differs from byte 4 of block 5, and the
  // buttons are redrawn from g_CurSource when the caller's source differs from it.
  if (flag != current) m_view.ShowSourceFaces(current != 0);
  if (source != g_CurSource) m_view.ShowSource(g_CurSource);
}

void LevelDelayLogic::OnSourceShow(int source) {
  if (source == g_CurSource) m_view.ShowSource(g_CurSource);
}

void LevelDelayLogic::OnHoverNotify(int id) {
  int column = -1;
  // Ids 3060..3067 and 3070..3077 are the two button rows under the output columns; both map to
  // column 0..7, and any other id is ignored.
  if (id >= 3060 && id < 3060 + kOutputColumns) column = id - 3060;
  if (id >= 3070 && id < 3070 + kOutputColumns) column = id - 3070;
  if (column < 0) return;
  SelectColumn(column);
  m_view.FocusControl(id);
}

// ---- column marks ----------------------------------------------------------------

void LevelDelayLogic::MarkIcon(int output) {
  const int icon = IconOfType(SpeakerType(output));
  if (icon >= 0) m_view.CheckIcon(icon, true);
}

void LevelDelayLogic::UnmarkIcon(int output) {
  const int icon = IconOfType(SpeakerType(output));
  if (icon >= 0) m_view.CheckIcon(icon, false);
}

void LevelDelayLogic::SelectColumn(int output) {
  // Unmarks the previous selection together with every output that shares its g_LinkGroup value.
  if (m_selected >= 0 && m_selected < kOutputs) {
    for (int j = 0; j < kOutputs; ++j)
      if (j == m_selected || g_LinkGroup[j] == g_LinkGroup[m_selected]) UnmarkIcon(j);
  }
  // An out-of-range output only clears the marks; m_selected keeps its old value, so a later
  // SelectColumnIfNew with that same output will not mark it again.
  if (output < 0 || output >= kOutputs) return;
  m_selected = output;
  MarkIcon(output);
}

void LevelDelayLogic::SelectColumnIfNew(int output) {
  if (output != m_selected) SelectColumn(output);
}

// ---- field walk --------------------------------------------------------------------

bool LevelDelayLogic::IsFieldShown(int id) const {
  // The master field is always in the walk; an id outside the four id ranges is never in it.
  if (id == kMasterField) return true;
  if (id >= kInputField && id < kInputField + kInputColumns) return m_inputShown[id - kInputField];
  if (id >= kPositionField && id < kPositionField + kPositions) return m_fieldShown[id - kPositionField];
  if (id >= kOutputGainField && id < kOutputGainField + kOutputColumns)
    return m_gainShown[id - kOutputGainField];
  return false;
}

void LevelDelayLogic::OnFieldFocused(int id) {
  if (id >= kOutputGainField && id < kOutputGainField + kOutputColumns) {
    const int n = id - kOutputGainField;
    RefreshLinkedGains(n);
    SelectColumnIfNew(n);
    MarkIcon(n);
  } else if (id >= kPositionField && id < kPositionField + kPositions) {
    // A field with no output gives -1, which only clears the marks.
    SelectColumn(m_fieldOutput[id - kPositionField]);
  } else {
    SelectColumn(-1);
  }
}

// ---- speaker positions -----------------------------------------------------------

int LevelDelayLogic::FieldOutput(int field) const {
  return field >= 0 && field < kPositions ? m_fieldOutput[field] : -1;
}

int LevelDelayLogic::SlotField(int output) const {
  return output >= 0 && output < kOutputs ? m_slot[output] : -1;
}

bool LevelDelayLogic::IsReadOnly(int field) const {
  return field >= 0 && field < kPositions && m_readOnly[field];
}

void LevelDelayLogic::AssignPosition(int type, int output) {
  if (output < 0 || output >= kOutputs) return;
  // Type 0 and other types without a field set m_slot to -1 and touch no field; any type with a
  // field is in 1..24 and therefore always has an icon to show.
  const int field = PositionOfType(type);
  m_slot[output] = field;
  if (field < 0) return;
  m_fieldOutput[field] = output;
  m_fieldShown[field] = true;
  m_view.ShowPosition(field, true);
  m_view.ShowIcon(IconOfType(type), true);
}

void LevelDelayLogic::OnPositionChanged(int field, int code) {
  const int o = FieldOutput(field);
  if (o < 0 || !m_pData) return;
  code = Clamp(code, kMaxDelay);
  // A typed value is written only to this field's own output; it never spreads to linked members.
  if (code != OutputDelay(o)) m_pData->GetOutData(o)->SetDelay(code);
  m_view.ShowPositionCode(field, code);
  SelectColumn(o);
}

int LevelDelayLogic::StepGroupPresence(int type) const {
  // Only these types spread a step to a linked group; types 6, 12, 15, 18, 21 and 24 and all
  // others get -1 and step alone.
  if (type >= 1 && type <= 5) return Groups::kFrontLeftPresence;
  if (type >= 7 && type <= 11) return Groups::kFrontRightPresence;
  if (type == 13 || type == 14) return Groups::kRearLeftPresence;
  if (type == 16 || type == 17) return Groups::kRearRightPresence;
  if (type == 19 || type == 20) return Groups::kCentrePresence;
  if (type == 22 || type == 23) return Groups::kSubPresence;
  return -1;
}

void LevelDelayLogic::OnPositionStep(int field, int step) {
  const int o = FieldOutput(field);
  // The field's own output is stepped here and OnSpinStep then steps the rest of its group, so the
  // step reaches each member once.
  if (o < 0 || !m_pData || step == 0) return;
  // The field's own step first, as its spin makes it.
  StepMemberDelay(o, step);
  SelectColumn(o);
  OnSpinStep(field, step);
}

void LevelDelayLogic::OnSpinStep(int field, int step) {
  const int o = FieldOutput(field);
  if (o < 0 || !m_pData || step == 0) return;
  const int presence = StepGroupPresence(SpeakerType(o));
  // Members follow only when the group's state is exactly 1, that is linked.
  if (presence < 0 || g_SpeakerGroups[presence] != 1) return;
  const int members = MembersOf(presence);
  // Walks kOutputs entries of the member list, skipping out-of-range entries, the output already
  // stepped and any output without a position field.
  for (int i = 0; i < kOutputs; ++i) {
    const int m = g_SpeakerGroups[members + i];
    if (m >= 0 && m < kOutputs && m != o && m_slot[m] >= 0) StepMemberDelay(m, step);
  }
}

void LevelDelayLogic::StepMemberDelay(int output, int step) {
  if (output < 0 || output >= kOutputs || !m_pData || m_slot[output] < 0) return;
  // From the member's own code: two outputs can share one field.
  const int code = OutputDelay(output);
  // In milliseconds a step adds its units directly to the code; in centimetres or inches the
  // conversion helpers work out the new code from the current one.
  int v = code + step;
  if (g_LevelDelayUnit == kUnitCm) v = StepDelayCentimetres(code, step);
  if (g_LevelDelayUnit == kUnitInch) v = StepDelayInches(code, step);
  v = Clamp(v, kMaxDelay);
  // A step that the clamp cancels, such as stepping below 0, writes nothing.
  if (v == code) return;
  m_pData->GetOutData(output)->SetDelay(v);
  const int field = m_slot[output];
  // Redrawn only when this output is the one the shared field shows.
  if (m_fieldOutput[field] == output) m_view.ShowPositionCode(field, v);
}

void LevelDelayLogic::SetMembersReadOnly(int membersOffset, bool readOnly) {
  for (int i = 0; i < kOutputs; ++i) {
    const int m = g_SpeakerGroups[membersOffset + i];
    if (m < 0 || m >= kOutputs || m_slot[m] < 0) continue;
    // Only sets the flag; LoadAll's reset and OnGroupLink's unlink are what make fields writable
    // again.
    m_readOnly[m_slot[m]] = readOnly;
    m_view.SetPositionReadOnly(m_slot[m], readOnly);
  }
}

void LevelDelayLogic::ShowFrontLinks(int presence, const int (&buttonOfWay)[5]) {
  // All four way buttons of the side are hidden first, so only the button for the current way code
  // stays shown.
  for (int w = 1; w <= 4; ++w) m_view.ShowLinkButton(buttonOfWay[w], false, false);
  const int state = g_SpeakerGroups[presence];
  const int button = WayButton(presence, buttonOfWay);
  // A state other than 0 or 1 means nothing to link, so the side's buttons stay hidden.
  if (state != 0 && state != 1) return;
  if (button >= 0) m_view.ShowLinkButton(button, true, state == 1);
  if (state == 1) SetMembersReadOnly(MembersOf(presence), true);
}

void LevelDelayLogic::ShowGroupLinks() {
  // One-button groups: the button is shown for state 0 or 1 and checked only when linked.
  auto single = [this](int presence, int button) {
    const int state = g_SpeakerGroups[presence];
    m_view.ShowLinkButton(button, state == 0 || state == 1, state == 1);
    if (state == 1) SetMembersReadOnly(MembersOf(presence), true);
  };
  single(Groups::kCentrePresence, 10);
  ShowFrontLinks(Groups::kFrontLeftPresence, kFrontLeftButton);
  ShowFrontLinks(Groups::kFrontRightPresence, kFrontRightButton);
  single(Groups::kRearLeftPresence, 8);
  single(Groups::kRearRightPresence, 9);
  single(Groups::kSubPresence, 11);
}

void LevelDelayLogic::OnGroupLink(int button) {
  if (button < 0 || button >= kLinkButtons) return;
  const LinkButton& b = kLinkTable[button];
  const int state = g_SpeakerGroups[b.presence];
  // A group with fewer than two members has nothing to link.
  if (state != 0 && state != 1) return;
  // Toggles between unlinked 0 and linked 1; unlinking makes every member's field writable again.
  const int next = state == 0 ? 1 : 0;
  g_SpeakerGroups.SetGroupState(b.presence, next);
  SetMembersReadOnly(b.members, next == 1);
  int shown = button;
  // Front-left button 0 redraws itself, while the other front-left buttons and all front-right
  // buttons redraw the button that matches the side's current way code.
  if (b.presence == Groups::kFrontLeftPresence && button != 0) shown = WayButton(b.presence, kFrontLeftButton);
  if (b.presence == Groups::kFrontRightPresence) shown = WayButton(b.presence, kFrontRightButton);
  if (shown >= 0) m_view.ShowLinkButton(shown, true, next == 1);
  SelectColumn(-1);
}

void LevelDelayLogic::SetDelayUnit(int unit) {
  // Only units 1..3 are accepted; the unit stays in the global for the run.
  if (unit < kUnitMs || unit > kUnitInch) return;
  g_LevelDelayUnit = unit;
  m_view.ShowUnit(unit);
}

void LevelDelayLogic::OnUnitButton(int unit) {
  if (unit == g_LevelDelayUnit || unit < kUnitMs || unit > kUnitInch) return;
  SetDelayUnit(unit);
  SelectColumn(-1);
}

void LevelDelayLogic::OnIconClicked(int icon) {
  if (icon < 0 || icon >= kIcons) return;
  for (int o = 0; o < kOutputs; ++o) {
    // Every output whose type uses this icon selects its field's output and takes focus, so with
    // several matches the last one keeps the focus.
    if (m_slot[o] < 0 || IconOfType(SpeakerType(o)) != icon) continue;
    SelectColumn(m_fieldOutput[m_slot[o]]);
    m_view.FocusControl(kPositionField + m_slot[o]);
  }
}
