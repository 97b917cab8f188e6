/*
 * Edits the current output (g_CurOutput) on the output page: EQ bands, crossover filters, bypass,
 * gain, delay, polarity, mix levels and master volume. Most filter edits are carried to every
 * output sharing its g_LinkGroup value. EditFilter is the common path. It takes the model mutex
 * and applies the edit to the current output's filter, and only when that reports a change does it
 * repeat the edit on each linked member. The prompted operations return Refused, Declined or Done
 * and send through an owner that may be absent. The per-index setters change one output and ignore
 * out-of-range or unchanged values. The copy helpers mute a link mask, copy channels and restore
 * the on states.
 */
#include "pages/output/core/OutputPageLogic.h"

#include <algorithm>
#include <mutex>

#include "logic/Prompts.h"
#include "model/Conversions.h"
#include "model/DeviceImage.h"
#include "model/Filter.h"
#include "model/SendData.h"
#include "model/KTV_Data.h"
#include "model/KTV_OutData.h"
#include "model/LinkTables.h"
#include "model/ProcessState.h"
#include "model/SpeakerGroupTable.h"
#include "pages/output/core/OutputPageOwner.h"

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

// True only for the five listed types. SetHpfFreq uses it to keep the high-pass at 20 or above for
// those types.
bool IsTweeter(int type) { return type == 1 || type == 7 || type == 13 || type == 16 || type == 19; }

// The state word and first member entry of the speaker group a type
// belongs to; false for a type in no group.
bool SpeakerGroupOf(int type, int& state, int& members) {
  using T = SpeakerGroupTable;
  // For example, type 9 yields the front-right entries. Types 6, 12, 15, 18, 21 and 24, as well as
  // 0 and anything above 30, belong to no group.
  if (type >= 1 && type <= 5) { state = T::kFrontLeftPresence; members = T::kFrontLeftMembers; }
  else if (type >= 7 && type <= 11) { state = T::kFrontRightPresence; members = T::kFrontRightMembers; }
  else if (type == 13 || type == 14 || (type >= 25 && type <= 27)) { state = T::kRearLeftPresence; members = T::kRearLeftMembers; }
  else if (type == 16 || type == 17 || (type >= 28 && type <= 30)) { state = T::kRearRightPresence; members = T::kRearRightMembers; }
  else if (type == 19 || type == 20) { state = T::kCentrePresence; members = T::kCentreMembers; }
  else if (type == 22 || type == 23) { state = T::kSubPresence; members = T::kSubMembers; }
  else return false;
  return true;
}

}  // namespace

OutputPageLogic::OutputPageLogic(IPrompts& prompts, QuestionText texts)
    : m_prompts(prompts), m_texts(std::move(texts)) {}

// Null when no data is attached or the index lies outside 0..kOutputs-1.
CKTV_OutData* OutputPageLogic::Output(int index) const {
  if (!m_pData || index < 0 || index >= kOutputs) return nullptr;
  return m_pData->GetOutData(index);
}

CKTV_OutData* OutputPageLogic::Current() const { return Output(g_CurOutput); }

CFilter* OutputPageLogic::Band(int band) const {
  CKTV_OutData* out = Current();
  // Accepts codes 0..kLpfCode. OnGraphBandMoved treats codes below kBands as EQ bands and the
  // others as crossover filters.
  if (!out || band < 0 || band > kLpfCode) return nullptr;
  return out->GetFilter(band);
}

// Visits each output sharing the current output's value, except the current one and any without
// model data. It does nothing when no valid output is current.
void OutputPageLogic::ForEachLinked(const std::function<void(CKTV_OutData&, int)>& fn) const {
  const int cur = g_CurOutput;
  if (cur < 0 || cur >= kOutputs) return;
  const int group = g_LinkGroup[cur];
  for (int i = 0; i < kOutputs; ++i) {
    if (i == cur || g_LinkGroup[i] != group) continue;
    if (CKTV_OutData* out = Output(i)) fn(*out, i);
  }
}

// LinkGroupLogic reads this flag to forbid a single-click rejoin once the output has been edited.
void OutputPageLogic::MarkEdited() const {
  const int cur = g_CurOutput;
  if (cur >= 0 && cur < kOutputs) LinkTables.OutputEdited[cur] = 1;
}

// Runs fn(filter of the current output, filter of a member) under the model
// mutex, first for the current output (member null), then once per member.
template <class Fn>
bool OutputPageLogic::EditFilter(int code, Fn&& fn) {
  // fn's first call (member null) returns false when nothing changed. The members are then left
  // alone and false comes back. The recursive lock covers every call.
  CFilter* f = Band(code);
  if (!f) return false;
  Lock lock(ModelMutex());
  if (!fn(*f, static_cast<CFilter*>(nullptr), static_cast<CKTV_OutData*>(nullptr))) return false;
  ForEachLinked([&](CKTV_OutData& out, int) {
    if (CFilter* g = out.GetFilter(code)) fn(*f, g, &out);
  });
  return true;
}

bool OutputPageLogic::SetBandFreq(int band, int hz) {
  if (band < 0 || band >= kBands) return false;
  const bool changed = EditFilter(band, [hz](CFilter& f, CFilter* g, CKTV_OutData*) {
    if (!g) {
      if (f.GetFreq() == hz) return false;
      f.SetFreq(hz, 1);
    } else {
      g->SetFreq(hz, 1);
    }
    return true;
  });
  // Runs whenever the band exists, even for an unchanged value. The frequency itself is not
  // range-checked here.
  if (Band(band)) MarkEdited();
  return changed;
}

bool OutputPageLogic::SetBandQ(int band, int index) {
  if (band < 0 || band >= kBands) return false;
  // For example, a slider index of 400 is stored as 295.
  index = std::clamp(index, 0, 295);
  const bool changed = EditFilter(band, [index](CFilter& f, CFilter* g, CKTV_OutData*) {
    if (!g) {
      if (f.GetBandwidthIndex() == index) return false;
      f.SetBandwidthFromSlider(index);
    } else {
      g->SetBandwidthFromSlider(index);
    }
    return true;
  });
  if (Band(band)) MarkEdited();
  return changed;
}

bool OutputPageLogic::SetBandGain(int band, int code) {
  if (band < 0 || band >= kBands) return false;
  // Gain codes are held to 80..320; for example, 50 becomes 80.
  code = std::clamp(code, 80, 320);
  const bool changed = EditFilter(band, [code](CFilter& f, CFilter* g, CKTV_OutData*) {
    if (!g) {
      if (f.GetGainCode() == code) return false;
      f.SetGainFromSlider(code);
    } else {
      g->SetGainFromSlider(code);
    }
    return true;
  });
  if (Band(band)) MarkEdited();
  return changed;
}

int OutputPageLogic::ToggleBandBypass(int band, bool shownBypassed) {
  // An invalid band echoes the shown state. Otherwise the new state is the opposite of what the
  // button shows, not of the model. Members copy whatever IsBypassed then reports for the current
  // filter.
  if (band < 0 || band >= kBands || !Band(band)) return shownBypassed ? 1 : 0;
  int state = 0;
  EditFilter(band, [&](CFilter& f, CFilter* g, CKTV_OutData*) {
    if (!g) {
      f.SetBypass(shownBypassed ? 0 : 1);
      state = f.IsBypassed();
    } else {
      g->SetBypass(state);
    }
    return true;
  });
  MarkEdited();
  return state;
}

bool OutputPageLogic::OnGraphBandMoved(int band) {
  CFilter* f = Band(band);
  if (!f) return false;
  // The graph has already moved the current filter, so the first call changes nothing. It still
  // returns true so that members always receive the frequency, bandwidth and gain.
  if (band < kBands) {
    EditFilter(band, [](CFilter& f, CFilter* g, CKTV_OutData*) {
      if (g) {
        g->SetFreq(f.GetFreq(), 1);
        g->SetBandwidthFromSlider(f.GetBandwidthIndex());
        g->SetGainFromSlider(f.GetGainCode());
      }
      return true;
    });
    MarkEdited();
    return true;
  }
  // A crossover point: each member keeps its own high-pass below its own
  // low-pass, as the graph keeps the current output's.
  const bool high = band == kHpfCode;
  EditFilter(band, [high](CFilter& f, CFilter* g, CKTV_OutData* out) {
    if (g) g->SetFreq(high ? std::min(f.GetFreq(), out->GetLPF()->GetFreqHz())
                           : std::max(f.GetFreq(), out->GetHPF()->GetFreqHz()),
                      1);
    return true;
  });
  return true;
}

// Reads each band's own bypass flag, not the global bypass. A missing filter counts as not
// bypassed.
bool OutputPageLogic::AllBandsBypassedOnTheirOwn(const CKTV_OutData& out) const {
  Lock lock(ModelMutex());
  for (int b = 0; b < kBands; ++b) {
    const CFilter* f = out.GetFilter(b);
    if (!f || !f->GetBypassFlag()) return false;
  }
  return true;
}

int OutputPageLogic::Ask(Question q) {
  const std::string text = m_texts ? m_texts(q) : std::string();
  return m_prompts.MessageBox(text, prompt::kTypeYesNo, g_Chinese ? -2 : -3);
}

OutputPageLogic::Outcome OutputPageLogic::ToggleAllBypass(bool selected) {
  CKTV_OutData* cur = Current();
  if (!cur) return Outcome::Refused;
  // The new global bypass is the opposite of the shown selection. It is set on the current output
  // and its members before the off and muted states are sent.
  const int on = selected ? 0 : 1;
  // Switching off while every band is bypassed by itself would change
  // nothing the installer could hear: refused without a question.
  if (!on && AllBandsBypassedOnTheirOwn(*cur)) return Outcome::Refused;
  if (Ask(on ? Question::BypassAll : Question::RestoreAll) != prompt::kYes) return Outcome::Declined;
  const int index = g_CurOutput;
  {
    Lock lock(ModelMutex());
    cur->SetGlobalBypass(on);
    ForEachLinked([on](CKTV_OutData& out, int) { out.SetGlobalBypass(on); });
  }
  if (m_pOwner) {
    m_pOwner->SendOutputOff(index);
    m_pOwner->SendOutputChannelMutedNoLock(index);
    ForEachLinked([this](CKTV_OutData&, int i) { m_pOwner->SendOutputChannelMuted(i); });
  }
  MarkEdited();
  return Outcome::Done;
}

OutputPageLogic::Outcome OutputPageLogic::SwitchEqMode(bool graphicSelected) {
  CKTV_OutData* cur = Current();
  if (!cur) return Outcome::Refused;
  const int mode = graphicSelected ? 0 : 1;
  // Only the current output's mode changes, and no member follows it.
  if (Ask(mode ? Question::PeqToGeq : Question::GeqToPeq) != prompt::kYes) return Outcome::Declined;
  cur->SetEqMode(mode);
  if (m_pOwner) m_pOwner->SendOutputEqDefaults();
  return Outcome::Done;
}

OutputPageLogic::Outcome OutputPageLogic::ResetEq() {
  if (!Current()) return Outcome::Refused;
  // After a yes, only the owner's default send runs. No model value changes here.
  if (Ask(Question::ResetAll) != prompt::kYes) return Outcome::Declined;
  if (m_pOwner) m_pOwner->SendOutputEqDefaults();
  return Outcome::Done;
}

namespace {
// On the first call the current filter is compared and then changed. Member filters are changed
// without a comparison.
bool SetFamilyOrSlope(CFilter& f, CFilter* g, int value, bool family) {
  if (!g) {
    if ((family ? f.GetFamily() : f.GetSlope()) == value) return false;
    g = &f;
  }
  if (family) g->SetFamily(value, 1);
  else g->SetSlope(value, 1);
  return true;
}
}  // namespace

bool OutputPageLogic::SetHpfFamily(int family) {
  // Families run 0..2 and slopes 0..8; anything else is refused before any edit.
  if (family < 0 || family > 2) return false;
  const bool changed = EditFilter(kHpfCode, [family](CFilter& f, CFilter* g, CKTV_OutData*) {
    return SetFamilyOrSlope(f, g, family, true);
  });
  if (Current()) MarkEdited();
  return changed;
}

bool OutputPageLogic::SetLpfFamily(int family) {
  if (family < 0 || family > 2) return false;
  const bool changed = EditFilter(kLpfCode, [family](CFilter& f, CFilter* g, CKTV_OutData*) {
    return SetFamilyOrSlope(f, g, family, true);
  });
  if (Current()) MarkEdited();
  return changed;
}

bool OutputPageLogic::SetHpfSlope(int slope) {
  if (slope < 0 || slope > 8) return false;
  const bool changed = EditFilter(kHpfCode, [slope](CFilter& f, CFilter* g, CKTV_OutData*) {
    return SetFamilyOrSlope(f, g, slope, false);
  });
  if (Current()) MarkEdited();
  return changed;
}

bool OutputPageLogic::SetLpfSlope(int slope) {
  if (slope < 0 || slope > 8) return false;
  const bool changed = EditFilter(kLpfCode, [slope](CFilter& f, CFilter* g, CKTV_OutData*) {
    return SetFamilyOrSlope(f, g, slope, false);
  });
  if (Current()) MarkEdited();
  return changed;
}

int OutputPageLogic::SetHpfFreq(int hz) {
  CKTV_OutData* cur = Current();
  if (!cur) return hz;
  // A value below 20 for the listed types becomes 20, then the current low-pass caps it. For
  // example, hz 10 with the low-pass at 15000 stores 20. The value returned is the one stored, so
  // the control can show it. Each member is capped by its own low-pass.
  if (IsTweeter(cur->GetSpeakerType()) && hz < 20) hz = 20;
  EditFilter(kHpfCode, [&hz, cur](CFilter& f, CFilter* g, CKTV_OutData* out) {
    if (!g) {
      if (f.GetFreq() == hz) return false;
      hz = std::min(hz, cur->GetLPF()->GetFreqHz());
      f.SetFreq(hz, 1);
    } else {
      g->SetFreq(std::min(hz, out->GetLPF()->GetFreqHz()), 1);
    }
    return true;
  });
  MarkEdited();
  return hz;
}

int OutputPageLogic::SetLpfFreq(int hz) {
  CKTV_OutData* cur = Current();
  if (!cur) return hz;
  // The mirror of SetHpfFreq: the value is raised to the current high-pass, and each member's
  // value to its own high-pass.
  EditFilter(kLpfCode, [&hz, cur](CFilter& f, CFilter* g, CKTV_OutData* out) {
    if (!g) {
      if (f.GetFreq() == hz) return false;
      hz = std::max(hz, cur->GetHPF()->GetFreqHz());
      f.SetFreq(hz, 1);
    } else {
      g->SetFreq(std::max(hz, out->GetHPF()->GetFreqHz()), 1);
    }
    return true;
  });
  MarkEdited();
  return hz;
}

bool OutputPageLogic::SetOutputGain(int code) {
  CKTV_OutData* cur = Current();
  // Codes run 0..600 and apply to the current output only, never to members.
  if (!cur || code < 0 || code > 600 || code == cur->GetGain()) return false;
  cur->SetGain(code);
  // Raising or lowering the gain unmutes the output.
  if (!cur->GetOn()) cur->SetOn(1);
  return true;
}

bool OutputPageLogic::SetCurrentDelay(int code) {
  CKTV_OutData* cur = Current();
  // The code is clamped before the comparison, so an out-of-range request can still move the delay
  // to a limit.
  code = std::clamp(code, 0, device::kMaxDelayCode);
  if (!cur || code == cur->GetDelay()) return false;
  cur->SetDelay(code);
  return true;
}

void OutputPageLogic::StepGroupDelay(int spinId, int step) {
  CKTV_OutData* cur = Current();
  if (!cur || spinId < kDelaySpinMs || spinId > kDelaySpinInch) return;
  int state = 0, members = 0;
  // Runs only when the current type's group state word is 1. Each of the 12 member entries is
  // stepped in the spin's unit and clamped. The current output and entries that name no output are
  // skipped.
  if (!SpeakerGroupOf(cur->GetSpeakerType(), state, members) || g_SpeakerGroups[state] != 1) return;
  for (int k = 0; k < 12; ++k) {
    const int m = g_SpeakerGroups[members + k];
    if (m == g_CurOutput) continue;
    CKTV_OutData* out = Output(m);
    if (!out) continue;
    int d = out->GetDelay();
    if (spinId == kDelaySpinMs) d += step;
    else if (spinId == kDelaySpinCm) d = StepDelayCentimetres(d, step);
    else d = StepDelayInches(d, step);
    d = std::clamp(d, 0, device::kMaxDelayCode);
    if (d != out->GetDelay()) out->SetDelay(d);
  }
}

int OutputPageLogic::TogglePolarity(bool shownInverted) {
  CKTV_OutData* cur = Current();
  // Returns the flipped state even when no output is current.
  const int p = shownInverted ? 0 : 1;
  if (cur) cur->SetPolarity(p);
  return p;
}

void OutputPageLogic::SetPhase(int output, int polarity) {
  if (CKTV_OutData* out = Output(output); out && (polarity == 0 || polarity == 1) && out->GetPolarity() != polarity)
    out->SetPolarity(polarity);
}

void OutputPageLogic::SetDelay(int output, int code) {
  if (CKTV_OutData* out = Output(output); out && code >= 0 && code <= device::kMaxDelayCode && out->GetDelay() != code)
    out->SetDelay(code);
}

void OutputPageLogic::SetOutputOn(int output, int on) {
  if (CKTV_OutData* out = Output(output); out && (on == 0 || on == 1) && out->GetOn() != on) out->SetOn(on);
}

void OutputPageLogic::SetGain(int output, int code) {
  CKTV_OutData* out = Output(output);
  if (!out || code < 0 || code > 600 || out->GetGain() == code) return;
  // Unlike SetOutputGain, this switches the output on even if it already is.
  out->SetGain(code);
  out->SetOn(1);
}

void OutputPageLogic::ToggleOutputOn(int output) {
  if (CKTV_OutData* out = Output(output)) out->SetOn(out->GetOn() ? 0 : 1);
}

// Gives each other output sharing the link value the same on state. The output itself is left as
// it is.
void OutputPageLogic::PropagateOn(int output, int on) {
  if (output < 0 || output >= kOutputs) return;
  const int group = g_LinkGroup[output];
  for (int i = 0; i < kOutputs; ++i)
    if (i != output && g_LinkGroup[i] == group)
      if (CKTV_OutData* out = Output(i)) out->SetOn(on ? 1 : 0);
}

void OutputPageLogic::SetMixLevelMember(int k, int level) {
  // Stored levels are clamped to 0..100. SetMixInputEnable writes the stored level when on and 0
  // when off.
  if (k >= 0 && k < static_cast<int>(m_MixLevel.size())) m_MixLevel[k] = std::clamp(level, 0, 100);
}

int OutputPageLogic::MixLevelMember(int k) const {
  return k >= 0 && k < static_cast<int>(m_MixLevel.size()) ? m_MixLevel[k] : 0;
}

void OutputPageLogic::SetMixInputEnable(int k, int output, int on) {
  CKTV_OutData* out = Output(output);
  if (!out || k < 0 || k >= static_cast<int>(m_MixLevel.size())) return;
  out->SetMixLevel(k, on ? m_MixLevel[k] : 0);
}

void OutputPageLogic::SetMasterVolume(int volume) {
  // Volume 0..66 is stored as the first 16-bit value of block 5. Byte 6 is set to 1 when it is 0.
  // The owner is flagged only when the value changed.
  if (volume < 0 || volume > 66) return;
  {
    Lock lock(ModelMutex());
    if (image::GetU16(g_SystemBlock5) == volume) return;
    image::PutU16(g_SystemBlock5, static_cast<uint16_t>(volume));
    if (g_SystemBlock5[6] == 0) g_SystemBlock5[6] = 1;
  }
  if (m_pOwner) m_pOwner->SetBlock5Pending(1);
}

int OutputPageLogic::LoadDelayFromModeRecord() {
  const int cur = g_CurOutput;
  if (cur < 0 || cur >= kOutputs) return -1;
  Lock lock(ModelMutex());
  // The mode byte picks one of four records, each starting at 24*mode. For example, mode 2 and
  // output 3 read the 16-bit value at byte 48+6=54, capped at kMaxDelayCode. A mode above 3 gives
  // -1.
  const int mode = g_SystemBlock64[96];
  if (mode > 3) return -1;
  std::copy_n(g_SystemBlock64 + 24 * mode, m_ModeRecord.size(), m_ModeRecord.begin());
  return std::min<int>(image::GetU16(m_ModeRecord.data() + 2 * cur), device::kMaxDelayCode);
}

void OutputPageLogic::MarkAllGainsDirty() {
  for (int i = 0; i < kOutputs; ++i)
    if (CKTV_OutData* out = Output(i)) out->SetGainDirty(1);
}

bool OutputPageLogic::HasLinkMaskMembers(int mask, int output) {
  if (output < 0 || output >= kOutputs) return false;
  // Only the low 12 bits count. For example, mask 0b100 with output 2 gives false.
  return (mask & 0xFFF & ~(1 << output)) != 0;
}

void OutputPageLogic::CopyOutput(int from, int to) {
  if (!m_pOwner || !Output(from) || !Output(to) || from == to) return;
  m_pOwner->CopyOutputChannelGuarded(from, to);
}

void OutputPageLogic::MuteLinkedForCopy(int source, int on) {
  // Reads the source's link value as a bit mask. With on set, each output's on state is saved and
  // then muted; with on clear, the saved state is restored. Nothing happens before the device is
  // synced.
  if (!m_pOwner || !g_DeviceSynced || source < 0 || source >= kOutputs) return;
  const int mask = g_LinkGroup[source];
  for (int i = 0; i < kOutputs; ++i) {
    CKTV_OutData* out = Output(i);
    if (!out || !(mask & (1 << i))) continue;
    std::unique_ptr<CSendData> frame;
    {
      // Held across the flag change so the change poll never sends the gain
      // group a second time behind the frame queued here.
      Lock lock(ModelMutex());
      if (on) m_SavedOn[i] = out->GetOn();
      out->SetOn(on ? 0 : m_SavedOn[i]);
      out->SetGainDirty(0);
      frame = out->PutGainGroup(1);
    }
    // Each frame is queued after the lock is released.
    m_pOwner->Enqueue(std::move(frame));
  }
}

void OutputPageLogic::CopyToLinkedOutputs(int source) {
  if (!m_pOwner || source < 0 || source >= kOutputs) return;
  for (int i = 0; i < kOutputs; ++i) {
    // Each other output sharing the source's value receives a copy, and the link flag is set once
    // any copy is made.
    if (i == source || g_LinkGroup[i] != g_LinkGroup[source] || !Output(i)) continue;
    m_pOwner->CopyOutputChannel(source, i);
    g_LinkActive = 1;
  }
}

void OutputPageLogic::ApplyLinkGroup(int source, const std::array<int, kOutputs>& masks) {
  if (!m_pOwner || !Output(source)) return;
  // Every output's link value is replaced first, so the mask read next already reflects the new
  // groups. The mute, copy and restore steps then run under DeviceLock.
  for (int i = 0; i < kOutputs; ++i) g_LinkGroup[i] = masks[i];
  const int mask = g_LinkGroup[source];
  std::lock_guard<std::recursive_mutex> lock(DeviceLock());
  MuteLinkedForCopy(source, 1);
  CopyToLinkedOutputs(source);
  MuteLinkedForCopy(source, 0);
  m_pOwner->SyncLinkedStrips(source, mask);
}
