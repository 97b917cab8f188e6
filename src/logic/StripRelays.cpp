/*
 * Routes strip, matrix and master-panel messages to the form, the parameter tree and the link.
 * Handlers check their arguments against the output count, the row count, the type or level range,
 * and return without change when a check fails. Model bytes such as the g_SystemBlock arrays are
 * read and written under ModelMutex, while form and link calls are made outside that lock. Strips
 * are linked when their g_LinkGroup entries are equal, and gain and selection are shown across
 * that group.
 */
#include "logic/StripRelays.h"

#include <mutex>

#include "logic/FormLogic.h"
#include "logic/ViewContext.h"
#include "link/LinkController.h"
#include "model/DeviceImage.h"
#include "model/KTV_Data.h"
#include "model/KTV_OutData.h"
#include "model/ProcessState.h"
#include "model/SpeakerTypes.h"

namespace {

// Highest master level accepted; a volume above it is dropped after the busy timer has started.
constexpr int kMaxMasterLevel = 66;
constexpr int kMaxGainCode = 0xFFFF;
constexpr int kMatrixRows = 16;
constexpr int kDelayUnitMs = 1;
// Delay-unit codes run from 1 to 3; SetStripsDelayUnit ignores any code outside that range.
constexpr int kDelayUnitInch = 3;

// An output always matches itself, so a group of one selects or updates only its own strip.
bool SameGroup(int a, int b) { return g_LinkGroup[a] == g_LinkGroup[b]; }

}  // namespace

StripRelays::StripRelays(ViewContext& view) : m_view(view) {}

bool StripRelays::IsOutput(int output) { return output >= 0 && output < image::kOutputCount; }

// Selecting the output that is already current returns at once, with nothing redrawn. The old
// column and its linked curves are repainted while g_CurOutput still names the old output.
void StripRelays::SelectOutput(int output) {
  if (!IsOutput(output) || output == g_CurOutput) return;
  IMainForm& form = m_view.Form();
  const int old = g_CurOutput;
  for (int i = 0; i < image::kOutputCount; ++i) form.SetStripSelected(i, false);
  form.MatrixRepaintColumn(old);
  form.OutputPageRedrawLinkedCurves(old);
  // Set before the loop, so the skin updates and OutputPageShowChannel that follow run with the
  // new output current.
  g_CurOutput = output;
  // Every column takes its faces again, not only the new group's; a column
  // whose faces stay the same is not drawn again.
  for (int i = 0; i < image::kOutputCount; ++i) {
    if (SameGroup(i, output)) form.SetStripSelected(i, true);
    form.MatrixUpdateSkin(i);
  }
  form.OutputPageShowChannel();
  form.MatrixRepaintColumn(output);
}

// The type goes to the tree, the strip, the image byte and the link, and then sets the column's
// mix defaults.
void StripRelays::OnStripSpeakerType(int output, int type) {
  if (!IsOutput(output) || type < 0 || type > speaker::kMaxType) return;
  // The model's one change order keeps the popups' availability true.
  ChangeSpeakerType(output, static_cast<unsigned>(type));
  m_view.Form().ShowStripSpeakerType(output);
  {
    std::lock_guard<std::recursive_mutex> model(ModelMutex());
    // Outputs 0..7 keep their type in g_SystemBlock6 and outputs 8 and up in g_SystemBlock7;
    // output 9 writes g_SystemBlock7[1].
    if (output < 8)
      g_SystemBlock6[output] = static_cast<uint8_t>(type);
    else
      g_SystemBlock7[output - 8] = static_cast<uint8_t>(type);
  }
  m_view.Link().SendOutputMap(output, 0);
  // The crossover and graph are reloaded only when the changed output is the one the output page
  // shows.
  if (output == g_CurOutput) {
    m_view.Form().OutputPageLoadCrossover();
    m_view.Form().OutputPageRedrawGraph();
  }
  SetMixColumnDefaults(output, type);
}

// Output 3 linked with output 4, set to 0x1234: the tree takes the gain and the output is switched
// on, then strip 4 shows 0x1234. When the gain is unchanged, only the other strips' display is
// refreshed.
void StripRelays::OnStripGain(int output, int gain) {
  if (!IsOutput(output) || gain < 0 || gain > kMaxGainCode) return;
  CKTV_OutData* out = m_view.Tree().GetOutData(output);
  if (!out) return;
  IMainForm& form = m_view.Form();
  if (out->GetGain() != gain) {
    // SetGain reaches every output of the link group.
    out->SetGain(gain);
    out->SetOn(1);
    // The on button is set only when it does not already show on.
    if (!form.IsStripShownOn(output)) form.ShowStripOn(output, true);
  }
  for (int i = 0; i < image::kOutputCount; ++i)
    if (i != output && SameGroup(i, output)) form.ShowStripGain(i, gain);
}

void StripRelays::OnStripOn(int output, int on) {
  if (IsOutput(output)) m_view.Form().OutputPageSetOutputOn(output, on ? 1 : 0);
}

void StripRelays::OnStripDelay(int output, int code) {
  if (IsOutput(output)) m_view.Form().OutputPageSetDelay(output, code);
}

void StripRelays::OnStripPhase(int output, int phase) {
  if (IsOutput(output)) m_view.Form().OutputPageSetPhase(output, phase ? 1 : 0);
}

// Matrix rows count from 1 and strip switches from 0, so row 1 drives switch 0; any nonzero level
// shows the switch on.
void StripRelays::OnMatrixLevelSwitch(int column, int row, int level) {
  if (!IsOutput(column) || row < 1 || row > kMatrixRows) return;
  m_view.Form().ShowStripMixInput(column, row - 1, level != 0);
}

void StripRelays::OnStripMixInput(int output, int input, int on) {
  if (!IsOutput(output) || input < 0 || input >= kMatrixRows) return;
  m_view.Form().MatrixStripMixInput(output, input, on != 0);
}

// When SpeakerTypeMixLevels gives no table for the type, the tree, the column and the switches
// stay as they are.
void StripRelays::SetMixColumnDefaults(int output, int type) {
  if (!IsOutput(output) || type < 0) return;
  uint8_t levels[speaker::kMixInputs];
  if (!SpeakerTypeMixLevels(static_cast<unsigned>(type), levels)) return;
  CKTV_OutData* out = m_view.Tree().GetOutData(output);
  if (!out) return;
  for (int k = 0; k < speaker::kMixInputs; ++k) out->SetMixLevel(k, levels[k]);
  IMainForm& form = m_view.Form();
  form.MatrixReloadColumn(output);
  // The strip's switches show the tree, as the column now does.
  int shown[speaker::kMixInputs];
  {
    // The levels are read back under the lock and shown only after it is released, so no form call
    // runs with ModelMutex held.
    std::lock_guard<std::recursive_mutex> model(ModelMutex());
    for (int k = 0; k < speaker::kMixInputs; ++k) shown[k] = out->GetMixLevel(k);
  }
  for (int k = 0; k < speaker::kMixInputs; ++k) form.ShowStripMixInput(output, k, shown[k] != 0);
}

// The level byte is chosen by the current source in g_SystemBlock2[0]. A volume equal to the
// stored byte sends nothing. A zero in g_SystemBlock5[6] is raised to 1, and the mute box is then
// unchecked if it is checked.
void StripRelays::OnMasterVolume() {
  IMainForm& form = m_view.Form();
  int at = -1;
  {
    std::lock_guard<std::recursive_mutex> model(ModelMutex());
    at = FormLogic::MasterLevelIndex(g_SystemBlock2[0]);
  }
  // A source without a level byte has nothing to change.
  if (at < 0) return;
  form.StartBusyTimer();
  const int volume = form.GetMasterVolume();
  if (volume < 0 || volume > kMaxMasterLevel) return;
  bool unmuted = false;
  {
    std::lock_guard<std::recursive_mutex> model(ModelMutex());
    if (g_SystemBlock2[at] == volume) return;
    g_SystemBlock2[at] = static_cast<uint8_t>(volume);
    if (g_SystemBlock5[6] == 0) {
      g_SystemBlock5[6] = 1;
      unmuted = true;
    }
  }
  if (unmuted && form.IsMasterMuteChecked()) form.SetMasterMuteCheck(false);
  // Block 5 is marked pending before every levels command, not only when the mute byte changed.
  m_view.Link().SetBlock5Pending(1);
  m_view.Link().SendCommand(device::kCmdSourceLevels, 0);
}

void StripRelays::SetStripsDelayUnit(int unit) {
  if (unit < kDelayUnitMs || unit > kDelayUnitInch) return;
  for (int i = 0; i < image::kOutputCount; ++i) m_view.Form().SetStripDelayUnit(i, unit);
}

// Every member's box ends checked when any member is checked, and unchecked when none is. A group
// with no member changes no box, and its gain goes to no strip.
void StripRelays::SyncLinkedStrips(int output, int group) {
  if (!IsOutput(output)) return;
  IMainForm& form = m_view.Form();
  bool any = false;
  for (int i = 0; i < image::kOutputCount; ++i)
    if (g_LinkGroup[i] == group && form.IsStripLinkChecked(i)) any = true;
  for (int i = 0; i < image::kOutputCount; ++i)
    if (g_LinkGroup[i] == group) form.SetStripLinkCheck(i, any);
  CKTV_OutData* out = m_view.Tree().GetOutData(output);
  if (!out) return;
  const int gain = out->GetGain();
  for (int i = 0; i < image::kOutputCount; ++i)
    if (i != output && g_LinkGroup[i] == group) form.ShowStripGain(i, gain);
}
