/*
 * Maps each output to a speaker type in SpeakerTypeTable, shows that map on the page's
 * speaker-position buttons, and mirrors it into the per-output model and system blocks 6 and 7.
 * The reset and file-load paths feed a whole new map through ApplyMap, while a single change goes
 * through SetOutputSpeakerType. Each path updates the table, the buttons, the image and the
 * strips, then sends. The map lock and the left/right link flip only after the installer answers
 * the prompts, and SetLocked keeps the lock buttons and strip enables in step with the lock flag.
 * Every call on m_pOwner is guarded, since no owner may be set.
 */
#include "pages/output/core/OutputMapLogic.h"

#include <cstring>
#include <mutex>

#include "logic/Prompts.h"
#include "link/WindowMessages.h"
#include "model/DeviceImage.h"
#include "model/KTV_Data.h"
#include "model/KTV_OutData.h"
#include "model/ProcessState.h"
#include "model/SpeakerTypes.h"
#include "model/TreeState.h"
#include "pages/output/core/OutputMapOwner.h"

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;
using speaker::kOutputs;

// Button of speaker type 1..24 (index type - 1).
constexpr int kButtonOfType[OutputMapLogic::kButtons] = {
    4605, 4604, 4603, 4606, 4607, 4608, 4611, 4610, 4609, 4612, 4613, 4614,
    4616, 4615, 4619, 4618, 4617, 4620, 4601, 4600, 4602, 4621, 4623, 4622};

using device::IsOutput;
// The output's entry at the map offset of SpeakerTypeTable; 0 means the output is unmapped.
int TypeOf(int output) { return SpeakerTypeTable[speaker::kMapOffset + output]; }

// Outputs 0..7 go to block 6 and outputs 8 and up go to block 7 at output-8. Callers pass only
// valid outputs.
void WriteMapByte(int output, int type) {
  Lock model(ModelMutex());
  if (output < 8)
    g_SystemBlock6[output] = static_cast<uint8_t>(type);
  else
    g_SystemBlock7[output - 8] = static_cast<uint8_t>(type);
}

}  // namespace

OutputMapLogic::OutputMapLogic(IPrompts& prompts, IOutputMapPage& page, TextFn texts)
    : m_prompts(prompts), m_page(page), m_texts(std::move(texts)) {}

int OutputMapLogic::ButtonOfType(int type) {
  // A type outside 1..kButtons has no button and yields 0.
  return type >= 1 && type <= kButtons ? kButtonOfType[type - 1] : 0;
}

// Linear search over the table; an unknown id gives 0.
int OutputMapLogic::TypeOfButton(int id) {
  for (int t = 1; t <= kButtons; ++t)
    if (kButtonOfType[t - 1] == id) return t;
  return 0;
}

int OutputMapLogic::FirstMappedOutput() {
  for (int o = 0; o < kOutputs; ++o)
    if (TypeOf(o) != 0) return o;
  return -1;
}

int OutputMapLogic::Say(Text text, int type) {
  // With no text function, the message box shows an empty string.
  return m_prompts.MessageBox(m_texts ? m_texts(text) : std::string(), type, g_Chinese ? -2 : -3);
}

void OutputMapLogic::OnMapButton(int type, bool checked, int output) {
  (void)type;
  if (!IsOutput(output)) return;
  // One rule for every button: only the checked button of the current
  // output is a no-op; any other click makes its output current.
  if (checked && output == g_CurOutput) return;
  // The type argument is never read; only the tagged output decides where the page switches.
  SwitchTo(output);
}

// The old output's button and curves are handled while cur is still read from g_CurOutput, and
// before the switch. The new output's button is checked and its channel is shown only after
// g_CurOutput changes.
void OutputMapLogic::SwitchTo(int output) {
  const int cur = g_CurOutput;
  if (IsOutput(cur)) {
    m_page.SetMapButtonCheck(TypeOf(cur), false);
    m_page.RedrawLinkedCurves(cur);
  }
  g_CurOutput = output;
  m_page.SetMapButtonCheck(TypeOf(output), true);
  m_page.ShowChannel();
}

void OutputMapLogic::SelectOutput(int output) {
  // Unlike OnMapButton, this ignores the current output whatever its check state.
  if (!IsOutput(output) || output == g_CurOutput) return;
  SwitchTo(output);
}

void OutputMapLogic::SetLocked(int on) {
  g_MapLocked = on;
  m_page.SetLockButtons(on != 0);
  // When locked while the current output is unmapped, this ends by posting a select of the first
  // mapped output.
  UpdateStripEnable();
}

void OutputMapLogic::ApplyMap(const uint8_t* types, const uint8_t (*crossovers)[8]) {
  // LoadSpeakerMap is told whether crossovers come with the types. The page is rebuilt from the
  // table in either case.
  const bool removed = LoadSpeakerMap(types, crossovers != nullptr);
  (void)removed;  // the whole map goes out below either way
  // All buttons are hidden first and then re-shown per output, so buttons of types that left the
  // map disappear.
  m_page.HideAllMapButtons();
  for (int i = 0; i < kOutputs; ++i) {
    const int type = TypeOf(i);
    m_page.ShowMapButton(type, i == g_CurOutput, i);
    {
      Lock model(ModelMutex());
      if (CKTV_OutData* out = m_pData ? m_pData->GetOutData(i) : nullptr) {
        out->SetSpeakerType(type);
        if (crossovers) out->SetSpeakerTypeWithCrossover(type, crossovers[i]);
      }
    }
    WriteMapByte(i, type);
    if (m_pOwner) {
      m_pOwner->ResetStrip(i);
      // Mixer defaults follow the type only on the reset path. A loaded map keeps the mixer as it
      // is.
      if (!crossovers) m_pOwner->SetMixColumnDefaults(i, type);
    }
  }
  m_page.LoadCrossover();
  m_page.UpdateDelayReadOnly();
  // One whole-map send (all=1) after every output's byte is written.
  if (m_pOwner) m_pOwner->SendOutputMap(0, 1);
}

void OutputMapLogic::ResetOutputMap() {
  // Answer 1 clears every type to 0. Answer 2 takes the defaults, with any default above kMaxType
  // mapped to 0. Any other answer cancels with nothing changed.
  const int choice = m_page.AskResetMap();
  if (choice != 1 && choice != 2) return;
  uint8_t types[kOutputs] = {};
  if (choice == 2)
    for (int i = 0; i < kOutputs; ++i) {
      const uint8_t t = SpeakerTypeDefaults[speaker::kMapOffset + i];
      types[i] = t <= speaker::kMaxType ? t : 0;
    }
  ApplyMap(types, nullptr);
  m_page.RedrawGraph();
  if (g_MapLocked) SetLocked(0);
  if (m_pOwner)
    for (int i = 0; i < kOutputs; ++i) m_pOwner->SetStripSelected(i, i == g_CurOutput);
}

void OutputMapLogic::OnLoadMapFile() {
  // The map is read back from blocks 6 and 7 and the crossover table only after the owner's load
  // reports success. The copy is taken under the lock into local arrays, which ApplyMap then uses.
  if (!m_pOwner || !m_pOwner->LoadOutputMap()) return;
  uint8_t types[kOutputs];
  uint8_t crossovers[kOutputs][8];
  {
    Lock model(ModelMutex());
    std::memcpy(types, g_SystemBlock6, 8);
    std::memcpy(types + 8, g_SystemBlock7, 4);
    for (int i = 0; i < kOutputs; ++i) std::memcpy(crossovers[i], g_CrossoverTable[i].data(), 8);
  }
  // A file's byte that names no speaker type maps nothing.
  for (uint8_t& t : types)
    if (t > speaker::kMaxType) t = 0;
  ApplyMap(types, crossovers);
  if (g_MapLocked) SetLocked(0);
}

void OutputMapLogic::OnSaveMapFile() {
  if (m_pOwner) m_pOwner->SaveOutputMap();
}

void OutputMapLogic::SetOutputSpeakerType(int output, int type) {
  // Type 0 is accepted and unmaps the output. The old type's button is hidden before the new one
  // is shown. Only this output's byte is sent, and the crossover reloads only for the current
  // output.
  if (!IsOutput(output) || type < 0 || type > speaker::kMaxType) return;
  const int old = TypeOf(output);
  ChangeSpeakerType(output, static_cast<unsigned>(type));
  m_page.HideMapButton(old);
  m_page.ShowMapButton(type, output == g_CurOutput, output);
  WriteMapByte(output, type);
  if (m_pOwner) m_pOwner->SendOutputMap(output, 0);
  if (output == g_CurOutput) m_page.LoadCrossover();
  m_page.UpdateDelayReadOnly();
  m_page.RedrawGraph();
}

bool OutputMapLogic::ToggleMapLock() {
  // Unlocking asks yes/no. Locking refuses with a notice when no output is mapped, and otherwise
  // asks. True is returned only when the flag actually flipped.
  if (g_MapLocked) {
    if (Say(Text::AskUnlock, prompt::kTypeYesNo) != prompt::kYes) return false;
  } else {
    if (!AnyOutputMapped()) {
      Say(Text::EmptyMap, prompt::kTypeOk);
      return false;
    }
    if (Say(Text::AskLock, prompt::kTypeYesNo) != prompt::kYes) return false;
  }
  SetLocked(g_MapLocked ? 0 : 1);
  return true;
}

void OutputMapLogic::CheckMapLock() {
  // A lock with nothing mapped is dropped. If the current output has lost its type, the first
  // mapped output is selected.
  if (!g_MapLocked) return;
  const int first = FirstMappedOutput();
  if (first < 0) {
    SetLocked(0);
    return;
  }
  if (IsOutput(g_CurOutput) && TypeOf(g_CurOutput) == 0) SelectOutput(first);
}

void OutputMapLogic::UpdateStripEnable() {
  if (!m_pOwner) return;
  // Unlocked: type buttons are enabled and every channel link is reset. Locked: they are disabled,
  // and a select of the first mapped output is posted to the view (not called directly) when the
  // current output is unmapped.
  if (!g_MapLocked) {
    m_pOwner->SetStripTypeButtonsEnabled(true);
    m_pOwner->ResetChannelLinks();
    return;
  }
  m_pOwner->SetStripTypeButtonsEnabled(false);
  const int first = FirstMappedOutput();
  if (first >= 0 && IsOutput(g_CurOutput) && TypeOf(g_CurOutput) == 0)
    m_pOwner->PostViewMessage(UM_STRIP_SELECT, first, 0);
}

bool OutputMapLogic::ToggleStereoLink() {
  // Turning the link off also unlocks the map.
  if (g_LinkActive) {
    g_LinkActive = 0;
    m_page.SetLinkButtons(false);
    // Ending the link unlocks the map, and the lock buttons say so.
    SetLocked(0);
    return true;
  }
  // Turning it on needs mirror pairs and a direction of 0 or 1. It locks the map if needed and
  // then applies the pairs. g_LinkActive is set even when the owner reports nothing copied.
  if (!FindMirrorPairs()) {
    Say(Text::NoStereoPair, prompt::kTypeOk);
    return false;
  }
  const int direction = m_page.AskStereoDirection();
  if (direction != 0 && direction != 1) return false;
  if (!g_MapLocked) SetLocked(1);
  if (FindStereoPairs() && m_pOwner && m_pOwner->ApplyStereoPairs(direction))
    m_pOwner->RefreshStrips();
  g_LinkActive = 1;
  m_page.SetLinkButtons(true);
  MarkLinkedOutputs(g_CurOutput);
  return true;
}

// Every other output sharing this output's link value gets its strip selected and its map button
// checked. The graph redraws once per such output.
void OutputMapLogic::MarkLinkedOutputs(int output) {
  if (!IsOutput(output)) return;
  for (int o = 0; o < kOutputs; ++o) {
    if (o == output || g_LinkGroup[o] != g_LinkGroup[output]) continue;
    if (m_pOwner) m_pOwner->SetStripSelected(o, true);
    m_page.RedrawGraph();
    m_page.SetMapButtonCheck(TypeOf(o), true);
  }
}
