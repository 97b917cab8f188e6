/*
 * Carries out the input page's choices of source, AUX Mode, Mixer source and Hi.Level Mode, and
 * the edits of the current source's music-input equaliser. The source handlers follow one order:
 * clear the grey-out flag and notify the peer, store the source in block 2, check the Mixer source
 * against the new availability row, send the source levels, then show the selectors again. Band
 * edits reach a filter through Input() and Band(). These return null unless there is data and a
 * source below kInputs. Questions are asked with no lock held, and the owner's sends come after
 * the model change.
 */
#include "pages/input/inputpage/core/InputPageLogic.h"

#include <algorithm>
#include <mutex>

#include "logic/Prompts.h"
#include "model/DeviceCommands.h"
#include "model/DeviceImage.h"
#include "model/Filter.h"
#include "model/KTV_Data.h"
#include "model/MixSourceTable.h"
#include "model/Music_InData.h"
#include "model/ProcessState.h"
#include "pages/input/inputpage/core/InputPageOwner.h"

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

// Accepts 0..kSourceNone, so source 6 passes here, although OnSourceButton stops at 5.
bool ValidSource(int s) { return s >= 0 && s <= InputPageLogic::kSourceNone; }

}  // namespace

InputPageLogic::InputPageLogic(IPrompts& prompts, QuestionText texts)
    : m_prompts(prompts), m_texts(std::move(texts)) {}

int InputPageLogic::GreyOut() {
  Lock lock(ModelMutex());
  return g_SystemBlock5[4];
}

int InputPageLogic::HiLevelMode() {
  Lock lock(ModelMutex());
  return image::GetU16(g_SystemBlock8 + 2);
}

int InputPageLogic::MixerSelection() {
  Lock lock(ModelMutex());
  const int k = g_MixSourceTable.current;
  // A current index outside 0..kSources-1 is reported as kMixerOff, so the popup never sees an
  // index it cannot show.
  return k >= 0 && k < MixSourceTable::kSources ? k : kMixerOff;
}

std::array<int, 7> InputPageLogic::MixAvailability() {
  std::array<int, 7> row{};
  Lock lock(ModelMutex());
  // The allowed row is the starting point; for an AUX Mode outside 0..2, no row function runs and
  // this row is returned as it is.
  std::copy(std::begin(g_MixSourceTable.allowed), std::end(g_MixSourceTable.allowed), row.begin());
  const int source = g_CurSource, mode = g_AuxMode;
  if (mode == 0) g_MixSourceTable.GetRowAux2Ch(source, row.data());
  else if (mode == 1) g_MixSourceTable.GetRowAux4Ch2Ch(source, row.data());
  else if (mode == 2) g_MixSourceTable.GetRowAux6Ch(source, row.data());
  return row;
}

void InputPageLogic::Send(int command) {
  // With no owner, the model has still changed; only the send is skipped.
  if (m_pOwner) m_pOwner->SendCommand(command, 0);
}

void InputPageLogic::ShowSelectors() {
  if (m_pOwner) m_pOwner->ShowSourceSelectors(g_CurSource);
}

void InputPageLogic::StoreSource(int source) {
  // g_CurSource is set before the lock is taken; only the block byte is written under it.
  g_CurSource = source;
  Lock lock(ModelMutex());
  g_SystemBlock2[0] = static_cast<uint8_t>(source);
}

bool InputPageLogic::NotifyPeerAndClearGreyOut() {
  int grey;
  {
    Lock lock(ModelMutex());
    // Read and clear happen in one locked step, so the peer is told the flag as it was before
    // clearing.
    grey = g_SystemBlock5[4];
    if (grey) g_SystemBlock5[4] = 0;
  }
  // Called before any source change, so the peer gets the old source; it is told even when the
  // flag was already 0.
  if (m_pOwner) m_pOwner->NotifyPeer(grey, g_CurSource);
  if (!grey) return false;
  // The master command is sent only when the flag was actually set.
  Send(device::kCmdMaster);
  return true;
}

bool InputPageLogic::UpdateMixSource(int source, int auxMode) {
  {
    Lock lock(ModelMutex());
    // When Update returns true, block 8 is left alone and no fallback is reported; otherwise byte
    // 4 takes 0xFF, the same OFF code SelectMixSource writes for kMixerOff.
    if (g_MixSourceTable.Update(source, auxMode)) return false;
    g_SystemBlock8[4] = 0xFF;
  }
  // The device would go on mixing a source the page shows as OFF: block 8
  // follows through the change poll.
  g_PendingSystem8 = 1;
  ShowSelectors();
  return true;
}

InputPageLogic::Change InputPageLogic::OnSourceButton(int source) {
  Change c;
  // Only sources 0..5 come from the buttons; any other value changes nothing, and the grey-out
  // flag is not touched.
  if (source < 0 || source > 5) return c;
  c.greyCleared = NotifyPeerAndClearGreyOut();
  // The grey-out flag is cleared even when the same button is pressed again; applied then stays
  // false.
  if (source == g_CurSource) return c;
  return TakeSource(source, c);
}

InputPageLogic::Change InputPageLogic::OnPanelSource(int source) {
  Change c;
  if (!ValidSource(source)) return c;
  c.greyCleared = NotifyPeerAndClearGreyOut();
  // A click on the current source's connector reports it again: the
  // device hears the source once more.
  return TakeSource(source, c);
}

InputPageLogic::Change InputPageLogic::TakeSource(int source, Change c) {
  // When the same source is taken again, oldSource stays -1 so no button is released, but the mix
  // check, the send and the re-show still run.
  if (source != g_CurSource) c.oldSource = g_CurSource;
  StoreSource(source);
  c.mixerFellBack = UpdateMixSource(g_CurSource, g_AuxMode);
  Send(device::kCmdSourceLevels);
  ShowSelectors();
  c.applied = true;
  return c;
}

InputPageLogic::Change InputPageLogic::SetAuxMode(int mode) {
  Change c;
  if (mode < 0 || mode > 2) return c;
  c.greyCleared = NotifyPeerAndClearGreyOut();
  if (mode == g_AuxMode) return c;
  c.oldMode = g_AuxMode;
  c.oldSource = g_CurSource;
  int source = g_CurSource;
  // The current source is remapped to 3 when the new mode cannot carry it. For example, going to
  // mode 1 from source 5 gives 3, and going to mode 2 from source 4 also gives 3. Mode 0 keeps any
  // source.
  if (mode == 1 && (source == 5 || source == 6)) source = 3;
  if (mode == 2 && source >= 4 && source <= 6) source = 3;
  g_AuxMode = mode;
  g_CurSource = source;
  {
    // The source and the mode go into block 2 bytes 0 and 1 in one locked step, after both globals
    // are set.
    Lock lock(ModelMutex());
    g_SystemBlock2[0] = static_cast<uint8_t>(source);
    g_SystemBlock2[1] = static_cast<uint8_t>(mode);
  }
  c.mixerFellBack = UpdateMixSource(g_CurSource, g_AuxMode);
  Send(device::kCmdSourceLevels);
  ShowSelectors();
  c.applied = true;
  return c;
}

InputPageLogic::Change InputPageLogic::SelectSource(int source) {
  Change c;
  // A current source above kSourceNone blocks the selection. Unlike TakeSource, this path runs no
  // mix check and no send; the source is only stored and shown.
  if (!ValidSource(source) || source == g_CurSource || g_CurSource > kSourceNone) return c;
  c.oldSource = g_CurSource;
  StoreSource(source);
  ShowSelectors();
  c.applied = true;
  return c;
}

// The peer has already changed the shared state, so this only reports what to show again. The mix
// check runs only when a valid old source differs from the current one.
InputPageLogic::Change InputPageLogic::OnPeerChanged(int oldGreyOut, int oldSource) {
  Change c;
  c.greyCleared = oldGreyOut != 0;
  if (ValidSource(oldSource) && oldSource != g_CurSource) {
    c.oldSource = oldSource;
    c.mixerFellBack = UpdateMixSource(g_CurSource, g_AuxMode);
    c.applied = true;
  }
  return c;
}

InputPageLogic::Change InputPageLogic::SetSourceAndMode(int mode, int source) {
  Change c;
  // This path does no grey-out handling and no mix check. oldSource is always filled in, even when
  // the source is unchanged, while oldMode is set only when the mode moves.
  if (mode < 0 || mode > 2 || !ValidSource(source)) return c;
  if (mode != g_AuxMode) c.oldMode = g_AuxMode;
  c.oldSource = g_CurSource;
  g_AuxMode = mode;
  g_CurSource = source;
  {
    Lock lock(ModelMutex());
    g_SystemBlock2[0] = static_cast<uint8_t>(source);
    g_SystemBlock2[1] = static_cast<uint8_t>(mode);
  }
  Send(device::kCmdSourceLevels);
  ShowSelectors();
  c.applied = true;
  return c;
}

bool InputPageLogic::SelectMixSource(int k) {
  // k runs from 0 to kMixerOff (6). Choosing the current item again sends nothing.
  if (k < 0 || k > kMixerOff) return false;
  {
    Lock lock(ModelMutex());
    if (k == g_MixSourceTable.current) return false;
    g_MixSourceTable.current = k;
    // For example, k = 2 stores 2 and k = 6 stores 0xFF.
    g_SystemBlock8[4] = static_cast<uint8_t>(k == kMixerOff ? 0xFF : k);
  }
  Send(device::kCmdSetup);
  ShowSelectors();
  return true;
}

bool InputPageLogic::SetHiLevelMode(int mode) {
  if (mode != 0 && mode != 1) return false;
  {
    Lock lock(ModelMutex());
    // Compared with the stored 16-bit value in bytes 2-3; an equal mode is neither stored nor
    // sent.
    if (image::GetU16(g_SystemBlock8 + 2) == mode) return false;
    image::PutU16(g_SystemBlock8 + 2, static_cast<uint16_t>(mode));
  }
  Send(device::kCmdSetup);
  return true;
}

// --- Equaliser ---

CMusic_InData* InputPageLogic::Input() const {
  const int source = g_CurSource;
  // Sources 4..6 and a missing tree both give null, and every band edit and question below then
  // stops early.
  if (!m_pData || source < 0 || source >= kInputs) return nullptr;
  return m_pData->GetMusicIn(source);
}

bool InputPageLogic::EqEnabled() const { return Input() && GreyOut() == 0; }

CFilter* InputPageLogic::Band(int band) const {
  CMusic_InData* in = Input();
  if (!in || band < 0 || band >= kBands) return nullptr;
  return in->GetFilter(band);
}

// Sets band `band` to `value` through `set` when `get` shows another
// value, under the model mutex; true when it changed.
template <class Get, class Set>
bool InputPageLogic::EditBand(int band, int value, Get get, Set set) {
  // The band is looked up before the lock is taken. The clamped value is compared, so
  // SetBandGain(b, 400) becomes 320 and returns false if the band already holds 320.
  CFilter* f = Band(band);
  if (!f) return false;
  Lock lock(ModelMutex());
  // get is a CFilter member-function pointer; the call and the set both run under the same lock.
  if ((f->*get)() == value) return false;
  set(*f, value);
  return true;
}

bool InputPageLogic::SetBandFreq(int band, int hz) {
  return EditBand(band, hz, &CFilter::GetFreq, [](CFilter& f, int v) { f.SetFreq(v, 1); });
}

bool InputPageLogic::SetBandQ(int band, int index) {
  // Q indexes are clamped to 0..295 before the compare.
  return EditBand(band, std::clamp(index, 0, 295), &CFilter::GetBandwidthIndex,
                  [](CFilter& f, int v) { f.SetBandwidthFromSlider(v); });
}

bool InputPageLogic::SetBandGain(int band, int code) {
  // Gain codes are clamped to 80..320 before the compare.
  return EditBand(band, std::clamp(code, 80, 320), &CFilter::GetGainCode,
                  [](CFilter& f, int v) { f.SetGainFromSlider(v); });
}

int InputPageLogic::ToggleBandBypass(int band, bool shownBypassed) {
  CFilter* f = Band(band);
  // With no band, the state the button already shows is returned, so nothing on the page changes.
  if (!f) return shownBypassed ? 1 : 0;
  Lock lock(ModelMutex());
  f->SetBypass(shownBypassed ? 0 : 1);
  // The state is read back rather than assumed, so the button follows what the filter kept.
  return f->IsBypassed() ? 1 : 0;
}

bool InputPageLogic::AllBandsBypassedOnTheirOwn() const {
  CMusic_InData* in = Input();
  if (!in) return false;
  Lock lock(ModelMutex());
  for (int b = 0; b < kBands; ++b) {
    const CFilter* f = in->GetFilter(b);
    // A missing filter counts as not bypassed, so the answer is false.
    if (!f || !f->GetBypassFlag()) return false;
  }
  return true;
}

int InputPageLogic::UpdateAllBypass() const {
  CMusic_InData* in = Input();
  if (!in) return 0;
  Lock lock(ModelMutex());
  return in->UpdateAllBypass() ? 1 : 0;
}

int InputPageLogic::EqMode() const {
  CMusic_InData* in = Input();
  if (!in) return 0;
  Lock lock(ModelMutex());
  return in->GetEqMode() ? 1 : 0;
}

int InputPageLogic::Ask(Question q) {
  const std::string text = m_texts ? m_texts(q) : std::string();
  return m_prompts.MessageBox(text, prompt::kTypeYesNo, g_Chinese ? -2 : -3);
}

InputPageLogic::Outcome InputPageLogic::ToggleAllBypass(bool checked) {
  CMusic_InData* in = Input();
  if (!in || GreyOut() != 0) return Outcome::Refused;
  // A checked button gives on = 0 and asks RestoreAll; an unchecked one gives on = 1 and asks
  // BypassAll.
  const int on = checked ? 0 : 1;
  // Ending the bypass while every band is bypassed on its own would change
  // nothing that can be heard: no question, the button stays checked.
  if (!on && AllBandsBypassedOnTheirOwn()) return Outcome::Refused;
  if (Ask(on ? Question::BypassAll : Question::RestoreAll) != prompt::kYes) return Outcome::Declined;
  {
    Lock lock(ModelMutex());
    in->SetGlobalBypass(on);
    // The global bypass and the recomputed all-bypass change together under one lock, before the
    // input block is sent outside it.
    in->UpdateAllBypass();
  }
  if (m_pOwner) m_pOwner->SendInputChannel(g_CurSource);
  return Outcome::Done;
}

InputPageLogic::Outcome InputPageLogic::SwitchEqMode(bool graphicChecked) {
  CMusic_InData* in = Input();
  if (!in || GreyOut() != 0) return Outcome::Refused;
  // With graphicChecked true, mode is 0 and the GeqToPeq question is asked; with it false, mode is
  // 1 and PeqToGeq is asked.
  const int mode = graphicChecked ? 0 : 1;
  if (Ask(mode ? Question::PeqToGeq : Question::GeqToPeq) != prompt::kYes) return Outcome::Declined;
  {
    Lock lock(ModelMutex());
    in->SetEqMode(mode);
  }
  if (m_pOwner) m_pOwner->SendInputEqDefaults(g_CurSource);
  return Outcome::Done;
}

InputPageLogic::Outcome InputPageLogic::ResetEq() {
  if (!Input() || GreyOut() != 0) return Outcome::Refused;
  if (Ask(Question::ResetAll) != prompt::kYes) return Outcome::Declined;
  // Nothing changes in the model here; the reset is left to the owner. Done is returned even when
  // there is no owner.
  if (m_pOwner) m_pOwner->SendInputEqDefaults(g_CurSource);
  return Outcome::Done;
}
