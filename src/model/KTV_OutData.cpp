/*
 * Holds one device output's parameters and keeps them in step with that output's block of the
 * working preset. Setters take ModelMutex(), store the value and mark the flag of the block group
 * that carries it; gain and equaliser mode also reach the other outputs of the same link group
 * through g_OutputObjects. The change poll calls one Put*Group writer per marked group, which
 * writes its bytes into Block() and returns a frame when asked; PutAll writes every group with no
 * frames. LoadFromBlock and the Parse* methods read the same groups back, and Serialize saves or
 * restores the fields and then the equaliser.
 */
#include "model/KTV_OutData.h"

#include <algorithm>
#include <mutex>

#include "model/Archive.h"
#include "model/ChannelEq.h"
#include "model/ChannelTexts.h"
#include "model/DeviceCommands.h"
#include "model/DeviceImage.h"
#include "model/Filter.h"
#include "model/FrameBuilder.h"
#include "model/ProcessState.h"
#include "model/SendData.h"
#include "model/TextFields.h"
#include "model/TreeState.h"

namespace {

constexpr int kOutputCount = device::kOutputCount;
// Style indexes given to the high-pass filter: 11 for the tweeter types, 12 for every other known
// type.
constexpr int kTweeterStyle = 11;
constexpr int kPlainStyle = 12;

// The same five types whose default crossover is high-pass 3400 with the low-pass at the top
// frequency.
bool IsTweeter(int type) {
  return type == 1 || type == 7 || type == 13 || type == 16 || type == 19;
}

// Used wherever a default crossover gives low-pass 0: 40000 while g_WideRange is set, otherwise
// 20000.
int TopFrequency() { return g_WideRange ? 40000 : 20000; }

struct CrossoverDefault {
  int hpf;
  int lpf;  // 0: the top frequency
};

// Default crossover of a speaker type 0..30.
CrossoverDefault DefaultCrossover(int type) {
  // Unlisted types, including any outside 0..30, fall to high-pass 20 and the top frequency; for
  // example type 9 gives 70 and 320.
  switch (type) {
    case 1: case 7: case 13: case 16: case 19: return {3400, 0};
    case 2: case 8: case 25: case 28: return {600, 1900};
    case 3: case 9: case 14: case 17: case 20: return {70, 320};
    case 4: case 10: case 26: case 29: return {600, 0};
    case 5: case 11: case 27: case 30: return {70, 1900};
    case 6: case 12: case 15: case 18: case 21: return {70, 0};
    case 22: case 23: case 24: return {30, 50};
    default: return {20, 0};
  }
}

}  // namespace

// Every mix level starts at 100.
CKTV_OutData::CKTV_OutData() : ChannelBase(device::kTypeOutput, false) { m_mix.fill(100); }

CKTV_OutData::~CKTV_OutData() = default;

// --- Set-up ---

void CKTV_OutData::CreateEq(int lastBand, int crossoverIndex, int hpfStyle, int hpfFrequency) {
  Lock lock(ModelMutex());
  // The current filters are deleted before the new set is built from the four arguments.
  m_eq.DeleteAll();
  m_eq.BuildIsoEq(lastBand, crossoverIndex, hpfStyle, hpfFrequency);
}

void CKTV_OutData::SetName(const std::string& text) {
  Lock lock(ModelMutex());
  m_name = text;
  // PollOutputGroups checks this flag before any other group and answers it with frame 36.
  m_nameDirty = Synced();
}

std::string CKTV_OutData::GetName() const {
  Lock lock(ModelMutex());
  return m_name;
}

void CKTV_OutData::SetChannelIndex(int i) {
  Lock lock(ModelMutex());
  // Only the low byte is kept, so PropagateToLinked's range check sees 0..255.
  m_channel = i & 0xFF;
  // Outputs 0, 2 and 4 get the left legacy input switched on at level 1, outputs 1, 3 and 5 the
  // right one; all others keep the defaults, off at level 50.
  if (i == 0 || i == 2 || i == 4) {
    m_inLeftOff = 0;
    m_inLeftLevel = 1;
  } else if (i == 1 || i == 3 || i == 5) {
    m_inRightOff = 0;
    m_inRightLevel = 1;
  }
}

// --- Setters ---

void CKTV_OutData::SetOn(int on) { Store(m_on, on, m_gainDirty); }

void CKTV_OutData::SetPolarity(int polarity) { Store(m_polarity, polarity, m_gainDirty); }

void CKTV_OutData::SetDelay(int code) { Store(m_delay, code, m_gainDirty); }

void CKTV_OutData::SetMute(int muted) { Store(m_muted, muted, m_gainDirty); }

// A code of 0 also mutes; GetGainText shows code * 0.1 - 60, so 600 reads 0.0dB.
void CKTV_OutData::SetGain(int code) {
  Lock lock(ModelMutex());
  m_gain = static_cast<uint16_t>(code);
  m_muted = m_gain == 0;
  PropagateToLinked();
  m_gainDirty = Synced();
}

void CKTV_OutData::SetEqMode(int mode) {
  Lock lock(ModelMutex());
  m_eqMode = static_cast<uint8_t>(mode);
  // The bands follow the new mode at once, before linked outputs copy mode and gain.
  ApplyEqMode(m_eqMode);
  PropagateToLinked();
  m_gainDirty = Synced();
}

void CKTV_OutData::ApplyEqMode(int mode) { channel_eq::SetBandsGeqMode(m_eq, mode); }

// Gain and equaliser mode go to every other output of this output's link
// group; everything else stays theirs.
void CKTV_OutData::PropagateToLinked() {
  // An index outside the output table belongs to no link group, so nothing is copied.
  if (m_channel < 0 || m_channel >= kOutputCount) return;
  // Outputs are linked when g_LinkGroup holds the same value for both; after InitLinkTable each
  // output is its own group and the loop copies nothing.
  const int group = g_LinkGroup[m_channel];
  for (int i = 0; i < kOutputCount; ++i) {
    if (i == m_channel || g_LinkGroup[i] != group) continue;
    CKTV_OutData* other = g_OutputObjects[i];
    // Slots with no output bound are null and skipped.
    if (!other || other == this) continue;
    other->m_gain = m_gain;
    other->m_muted = m_gain == 0;
    // A linked output's bands are reapplied only when its mode actually differs.
    if (other->m_eqMode != m_eqMode) {
      other->m_eqMode = m_eqMode;
      other->ApplyEqMode(m_eqMode);
    }
    // Each linked output is marked too, so its own gain group is sent by the poll.
    other->m_gainDirty = Synced();
  }
}

void CKTV_OutData::SetThreshold(int code) { StoreIfChanged(m_threshold, code, m_limiterDirty); }

void CKTV_OutData::SetAttack(int code) { StoreIfChanged(m_attack, code, m_limiterDirty); }

void CKTV_OutData::SetRelease(int code) { StoreIfChanged(m_release, code, m_limiterDirty); }

void CKTV_OutData::SetMixLevel(int input, int level) {
  // Inputs outside 0..kMixLevelCount-1 are ignored; 0..7 mark mix group 1 and the rest mix group
  // 2, matching the two 8-byte writers.
  if (input < 0 || input >= kMixLevelCount) return;
  StoreIfChanged(m_mix[input], level, input < 8 ? m_mix1Dirty : m_mix2Dirty);
}

int CKTV_OutData::GetMixLevel(int input) const {
  return input >= 0 && input < kMixLevelCount ? m_mix[input] : 0;
}

void CKTV_OutData::SetInLeftOff(int off) {
  Lock lock(ModelMutex());
  m_inLeftOff = off;
  // The level follows the switch, 1 when on and 0 when off; only the legacy flag is marked, since
  // these levels belong to no block group.
  m_inLeftLevel = off == 0 ? 1 : 0;
  m_legacyDirty = Synced();
}

void CKTV_OutData::SetInRightOff(int off) {
  Lock lock(ModelMutex());
  m_inRightOff = off;
  m_inRightLevel = off == 0 ? 1 : 0;
  m_legacyDirty = Synced();
}

// --- Speaker type ---

void CKTV_OutData::SetSpeakerType(int type) {
  Lock lock(ModelMutex());
  m_speakerType = static_cast<uint8_t>(type);
  // The type is passed on untruncated: SetSpeakerType(256) stores 0 but, being above 30, leaves
  // the filters unchanged.
  ApplySpeakerTypeCrossover(type);
}

void CKTV_OutData::ApplySpeakerTypeCrossover(int type) {
  if (type < 0 || type > kMaxSpeakerType) return;
  Lock lock(ModelMutex());
  CFilter* hpf = m_eq.GetHPF();
  CFilter* lpf = m_eq.GetLPF();
  // An equaliser lacking either crossover filter is left unchanged, style included.
  if (!hpf || !lpf) return;
  const CrossoverDefault d = DefaultCrossover(type);
  hpf->SetStyleIndex(IsTweeter(type) ? kTweeterStyle : kPlainStyle);
  // For example type 3 gives high-pass 70 and low-pass 320, and type 6 gives 70 and
  // TopFrequency().
  const int freqs[2] = {d.hpf, d.lpf ? d.lpf : TopFrequency()};
  CFilter* filters[2] = {hpf, lpf};
  for (int k = 0; k < 2; ++k) {
    filters[k]->SetFreq(freqs[k], 1);
    // Both filters get the Bessel family and slope 1 whatever they had before.
    filters[k]->SetFamily(CFilter::kBessel, 1);
    filters[k]->SetSlope(1, 1);
  }
}

void CKTV_OutData::SetSpeakerTypeOnly(int type) {
  Lock lock(ModelMutex());
  m_speakerType = static_cast<uint8_t>(type);
  // The type is stored even when out of range; only the high-pass style changes, while
  // frequencies, families and slopes stay.
  if (type < 0 || type > kMaxSpeakerType) return;
  if (CFilter* hpf = m_eq.GetHPF()) hpf->SetStyleIndex(IsTweeter(type) ? kTweeterStyle : kPlainStyle);
}

void CKTV_OutData::SetSpeakerTypeWithCrossover(int type, const uint8_t* record) {
  Lock lock(ModelMutex());
  m_speakerType = static_cast<uint8_t>(type);
  // A null record keeps the new type but changes no filter.
  if (!record) return;
  CFilter* filters[2] = {m_eq.GetHPF(), m_eq.GetLPF()};
  for (int k = 0; k < 2; ++k) {
    if (!filters[k]) continue;
    // Four bytes per filter, high-pass first: a 16-bit frequency read by image::GetU16, then the
    // family byte, then the slope byte.
    const uint8_t* p = record + 4 * k;
    filters[k]->SetFreq(image::GetU16(p), 1);
    filters[k]->SetFamily(p[2], 1);
    filters[k]->SetSlope(p[3], 1);
  }
}

// --- Change flags ---

bool CKTV_OutData::IsCrossoverDirty() { return TakeCrossoverDirty(); }

// Sets every group flag except the name flag to v, and hands v to each filter through
// channel_eq::AdvanceAll.
void CKTV_OutData::ClearDirty(int v) {
  Lock lock(ModelMutex());
  m_legacyDirty = v;
  m_gainDirty = v;
  m_limiterDirty = v;
  m_mix2Dirty = v;
  m_mix1Dirty = v;
  channel_eq::AdvanceAll(m_eq, v);
}

// --- Curve ---

void CKTV_OutData::UpdateCurve() {
  Lock lock(ModelMutex());
  m_eq.SumCurveFloat();
  m_curve.TakeSum(m_eq, false, true);
}

void CKTV_OutData::CopyEqGainLimiterFrom(const CKTV_OutData& source) {
  if (&source == this) return;
  Lock lock(ModelMutex());
  m_eq.CopyFrom(source.m_eq);
  m_gain = source.m_gain;
  // Mute follows the copied gain as in SetGain, but nothing is marked and no linked output is
  // touched.
  m_muted = m_gain == 0;
  m_eqMode = source.m_eqMode;
  ApplyEqMode(m_eqMode);
  m_threshold = source.m_threshold;
  m_attack = source.m_attack;
  m_release = source.m_release;
  // The curve is rebuilt last so that the graph shows the copied bands.
  UpdateCurve();
}

// --- Output block ---

std::unique_ptr<CSendData> CKTV_OutData::PutGainGroup(int withFrame) {
  Lock lock(ModelMutex());
  // Nothing is written when Block() gives null; the frame is still returned for nonzero withFrame.
  if (uint8_t* b = Block()) {
    b[image::kOutOn] = m_on;
    b[image::kOutPolarity] = m_polarity;
    // GetGain gives 0 while muted, so a muted output writes gain 0 although m_gain keeps its code.
    image::PutU16(b + image::kOutGain, static_cast<uint16_t>(GetGain()));
    image::PutU16(b + image::kOutDelay, m_delay);
    b[image::kOutEqMode] = m_eqMode;
    b[image::kOutSpeakerType] = m_speakerType;
  }
  return withFrame ? Frame(31) : nullptr;
}

std::unique_ptr<CSendData> CKTV_OutData::PutCrossoverGroup(int withFrame) {
  Lock lock(ModelMutex());
  // The poll clears no flag before calling this, because IsCrossoverDirty has already taken the
  // filters' marks.
  if (uint8_t* b = Block()) channel_eq::PutCrossover(m_eq, b + image::kOutCrossover);
  return withFrame ? Frame(32) : nullptr;
}

std::unique_ptr<CSendData> CKTV_OutData::PutMixGroup1(int withFrame) {
  Lock lock(ModelMutex());
  // Levels 0..7 go to kOutMixLevels; PutMixGroup2 writes 8..15 in the eight bytes after them.
  if (uint8_t* b = Block())
    for (int k = 0; k < 8; ++k) b[image::kOutMixLevels + k] = m_mix[k];
  return withFrame ? Frame(33) : nullptr;
}

std::unique_ptr<CSendData> CKTV_OutData::PutMixGroup2(int withFrame) {
  Lock lock(ModelMutex());
  if (uint8_t* b = Block())
    for (int k = 0; k < 8; ++k) b[image::kOutMixLevels + 8 + k] = m_mix[8 + k];
  return withFrame ? Frame(34) : nullptr;
}

std::unique_ptr<CSendData> CKTV_OutData::PutLimiterGroup(int withFrame) {
  Lock lock(ModelMutex());
  if (uint8_t* b = Block()) {
    // Threshold, attack and release as 16-bit values in the order ParseLimiterGroup reads them.
    image::PutU16(b + image::kOutLimiterThreshold, m_threshold);
    image::PutU16(b + image::kOutLimiterAttack, m_attack);
    image::PutU16(b + image::kOutLimiterRelease, m_release);
  }
  return withFrame ? Frame(35) : nullptr;
}

std::unique_ptr<CSendData> CKTV_OutData::BuildGroup36Packet() {
  // No bytes are written into the block here before frame 36 is built.
  Lock lock(ModelMutex());
  return Frame(36);
}

std::unique_ptr<CSendData> CKTV_OutData::PutCrossoverGroupSynced() {
  Lock lock(ModelMutex());
  // Unlike PutCrossoverGroup, it writes through PutCrossoverSynced and always returns frame 32.
  if (uint8_t* b = Block()) channel_eq::PutCrossoverSynced(m_eq, b + image::kOutCrossover);
  return Frame(32);
}

void CKTV_OutData::PutAll() {
  Lock lock(ModelMutex());
  // Writes the bands and then every group with withFrame 0, so no frame is built and no change
  // flag is touched.
  WriteBands(Block());
  PutGainGroup(0);
  PutCrossoverGroup(0);
  PutMixGroup2(0);
  PutLimiterGroup(0);
  PutMixGroup1(0);
}

void CKTV_OutData::LoadFromBlock(const uint8_t* block) {
  // A null block is ignored; no change flag is set by loading.
  if (!block) return;
  Lock lock(ModelMutex());
  LoadBands(block);
  // The name is taken from 8 characters at kOutLockMarker.
  m_name = CharsToString(block + image::kOutLockMarker, 8);
  ParseGainGroup(block + image::kOutOn);
  ParseCrossoverGroup(block + image::kOutCrossover);
  ParseLimiterGroup(block + image::kOutLimiterThreshold);
  ParseMixGroup1(block + image::kOutMixLevels);
  ParseMixGroup2(block + image::kOutMixLevels + 8);
}

void CKTV_OutData::ParseGainGroup(const uint8_t* g) {
  Lock lock(ModelMutex());
  m_on = g[0];
  m_polarity = g[1];
  // Bytes 0 and 1 are on and polarity, 2..3 the gain, 4..5 the delay, 6 the equaliser mode
  // (applied to the bands at once) and 7 the speaker type.
  m_delay = image::GetU16(g + 4);
  m_gain = image::GetU16(g + 2);
  m_muted = m_gain == 0;
  m_eqMode = g[6];
  ApplyEqMode(m_eqMode);
  // A type from the device is kept even when it is not one we know; the
  // crossover is never derived from it here.
  m_speakerType = g[7];
}

void CKTV_OutData::ParseCrossoverGroup(const uint8_t* g) {
  Lock lock(ModelMutex());
  channel_eq::ParseCrossover(m_eq, g, 0);
}

void CKTV_OutData::ParseMixGroup1(const uint8_t* g) {
  Lock lock(ModelMutex());
  for (int k = 0; k < 8; ++k) m_mix[k] = g[k];
}

void CKTV_OutData::ParseMixGroup2(const uint8_t* g) {
  Lock lock(ModelMutex());
  for (int k = 0; k < 8; ++k) m_mix[8 + k] = g[k];
}

void CKTV_OutData::ParseLimiterGroup(const uint8_t* g) {
  Lock lock(ModelMutex());
  m_threshold = image::GetU16(g);
  m_attack = image::GetU16(g + 2);
  m_release = image::GetU16(g + 4);
}

void CKTV_OutData::GetCrossover(uint8_t* record) const {
  if (!record) return;
  Lock lock(ModelMutex());
  // Gives the same 8 bytes the crossover group writes; StoreCrossovers uses it to fill
  // g_CrossoverTable.
  channel_eq::PutCrossover(m_eq, record);
}

void CKTV_OutData::GetLimiter(uint16_t* record) const {
  if (!record) return;
  Lock lock(ModelMutex());
  record[0] = m_threshold;
  record[1] = m_attack;
  record[2] = m_release;
}

// --- Texts ---

std::string CKTV_OutData::GetGainText() const {
  // A muted output shows -60.0dB whatever m_gain holds; otherwise 450, for example, reads -15.0dB.
  if (m_muted) return "-60.0dB";
  return channel_text::Format("%0.1fdB", m_gain * 0.1 - 60);
}

TextRef CKTV_OutData::GetPolarityText() const { return channel_text::Polarity(m_polarity); }

std::string CKTV_OutData::GetOnText() const { return channel_text::OnOff(m_on); }

std::string CKTV_OutData::GetDelayText() const { return channel_text::TwoScaleDelay(m_delay); }

std::string CKTV_OutData::GetThresholdText() const {
  // The default code 420 reads 12.0dBu.
  return channel_text::Format("%0.1fdBu", m_threshold * 0.1 - 30);
}

std::string CKTV_OutData::GetAttackText() const {
  // Codes 0..6 are tenths of a millisecond from 0.3 to 0.9; above 6 they are whole milliseconds
  // code - 6, so 20 reads 14ms.
  if (m_attack <= 6) return channel_text::Format("%0.1fms", (m_attack + 3) * 0.1);
  return channel_text::Format("%dms", m_attack - 6);
}

std::string CKTV_OutData::GetReleaseText() const {
  static const char* const kTexts[] = {"Atk * 2", "Atk * 4", "Atk * 6",
                                       "Atk * 8", "Atk * 16", "Atk * 32"};
  // Codes 0..5 name a multiple of the attack; 6 and above give an empty text.
  return m_release < 6 ? kTexts[m_release] : std::string();
}

namespace {
// An input switched off reads 0% whatever its level holds.
std::string PercentText(int off, int level) {
  return off ? std::string("0%") : channel_text::Format("%d%%", level);
}
}  // namespace

std::string CKTV_OutData::GetInLeftText() const { return PercentText(m_inLeftOff, m_inLeftLevel); }
std::string CKTV_OutData::GetInRightText() const { return PercentText(m_inRightOff, m_inRightLevel); }
std::string CKTV_OutData::GetInLevel3Text() const { return PercentText(m_inLevel3Off, m_inLevel3); }

// --- Archive ---

void CKTV_OutData::Serialize(Archive& ar) {
  Lock lock(ModelMutex());
  // The fields go through locals so that one sequence of calls both writes and reads; this order
  // of calls is the archive format.
  std::string name = m_name;
  uint8_t on = m_on, polarity = m_polarity, type = m_speakerType;
  uint8_t inLeft = m_inLeftLevel, inRight = m_inRightLevel, in3 = m_inLevel3, balance = m_balance;
  uint16_t gain = m_gain, delay = m_delay, attack = m_attack, threshold = m_threshold,
           release = m_release;
  int32_t allBypassed = m_allBypassed;
  ar.String(name);
  ar.U8(on);
  ar.U8(polarity);
  ar.U16(gain);
  ar.U16(delay);
  ar.U8(type);
  ar.U8(inLeft);
  ar.U8(inRight);
  ar.U8(in3);
  ar.U8(balance);
  ar.U16(attack);
  ar.U16(threshold);
  ar.U16(release);
  ar.I32(allBypassed);
  // A truncated archive leaves the object as it was rather than zeroed.
  if (ar.IsLoading() && ar.Ok()) {
    m_name = name;
    m_on = on;
    m_polarity = polarity;
    m_gain = gain;
    m_delay = delay;
    m_speakerType = type;
    m_inLeftLevel = inLeft;
    m_inRightLevel = inRight;
    m_inLevel3 = in3;
    m_balance = balance;
    m_attack = attack;
    m_threshold = threshold;
    m_release = release;
    m_allBypassed = allBypassed;
    // The derived flags are rebuilt from the loaded values: gain 0 mutes, and a zero level means
    // that input is off.
    m_muted = m_gain == 0;
    m_inLeftOff = m_inLeftLevel == 0;
    m_inRightOff = m_inRightLevel == 0;
    m_inLevel3Off = m_inLevel3 == 0;
  }
  // The equaliser follows only while the archive has reported no error.
  if (ar.Ok()) m_eq.Serialize(ar);
}
