/*
 * Keeps the microphone channel's values and moves them between the object, its 112-byte block of
 * the device image and the archive. Setters hold ModelMutex, store a value and mark their group's
 * dirty flag. LoadFromBlock and the LoadGroup methods read the block's fixed 8-byte groups, and
 * the Put methods write them back, building a send frame only when asked. Mute is not a field of
 * the block: it travels as a gain of 0 and is recomputed from the gain on every load. PutAll,
 * Serialize and the Put methods call other locking methods while holding the lock, so the same
 * thread takes ModelMutex more than once.
 */
#include "model/MIC_InData.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "model/Archive.h"
#include "model/ChannelEq.h"
#include "model/ChannelTexts.h"
#include "model/Conversions.h"
#include "model/DeviceCommands.h"
#include "model/DeviceImage.h"
#include "model/Filter.h"
#include "model/FrameBuilder.h"
#include "model/ProcessState.h"
#include "model/SendData.h"
#include "model/TextFields.h"

namespace {

// Byte offsets of the 8-byte groups inside the microphone block; the name field at 104 ends the
// 112-byte block.
constexpr int kGroup9 = 72;
constexpr int kGroup10 = 80;
constexpr int kGroup11 = 88;
constexpr int kGroup12 = 96;
constexpr int kMicNameField = 104;

}  // namespace

CMIC_InData::CMIC_InData() : ChannelBase(device::kTypeMic, false) {}
CMIC_InData::~CMIC_InData() = default;

// The old bands are dropped first, so a second call replaces the equaliser rather than adding to
// it.
void CMIC_InData::BuildEq(int lastBand, int crossoverGroup, int /*unused*/) {
  Lock lock(ModelMutex());
  m_eq.DeleteAll();
  m_eq.BuildShelfEq(lastBand, crossoverGroup);
}

// All 8 bytes are cleared first so a shorter name leaves nothing of the old one; a longer text is
// cut to 8 bytes with no end byte, which GetName reads back through strnlen.
void CMIC_InData::SetName(const std::string& text) {
  Lock lock(ModelMutex());
  std::memset(m_name, 0, sizeof m_name);
  std::memcpy(m_name, text.data(), std::min(text.size(), sizeof m_name));
  m_nameDirty = Synced();
}

std::string CMIC_InData::GetName() const {
  Lock lock(ModelMutex());
  return std::string(m_name, strnlen(m_name, sizeof m_name));
}

// --- Value setters ---

void CMIC_InData::SetLevel(int v) { Store(m_level, v, m_group9Dirty); }
// Mute leaves m_gain as it is; GetGain only reports 0 while muted, so SetMute(0) brings the
// earlier gain back in the getter.
void CMIC_InData::SetMute(int v) { Store(m_muted, v, m_group9Dirty); }
void CMIC_InData::SetDelay(int v) { Store(m_delay, v, m_group9Dirty); }
void CMIC_InData::SetOn(int v) { Store(m_on, v, m_group9Dirty); }
void CMIC_InData::SetPolarity(int v) { Store(m_polarity, v, m_group9Dirty); }
void CMIC_InData::SetEqMode(int v) { Store(m_eqMode, v, m_group9Dirty); }
void CMIC_InData::SetGate(int v) { Store(m_noiseGate, v, m_group11Dirty); }
void CMIC_InData::SetGroup12Word(int v) { Store(m_word12, v, m_group12Dirty); }
void CMIC_InData::SetGroup12Byte2(int v) { Store(m_byte2, v, m_group12Dirty); }
void CMIC_InData::SetGroup12Byte3(int v) { Store(m_byte3, v, m_group12Dirty); }

// Code 0 mutes and any other code unmutes, keeping gain and mute together; e.g. SetGain(0) makes
// GetGain() give 0, and SetGain(400) gives 400 again.
void CMIC_InData::SetGain(int code) {
  Lock lock(ModelMutex());
  m_gain = code;
  m_muted = code == 0;
  m_group9Dirty = Synced();
}

// --- Dirty handling ---

void CMIC_InData::SetAllDirty(int v) {
  // Sets the four group flags, and the bands' flags through AdvanceAll, all to the same value.
  Lock lock(ModelMutex());
  m_group9Dirty = v;
  m_nameDirty = v;
  m_group11Dirty = v;
  m_group12Dirty = v;
  channel_eq::AdvanceAll(m_eq, v);
}

// --- Image transfer ---

void CMIC_InData::LoadFromBlock(const uint8_t* block) {
  // A null block is ignored before the lock is taken, and no field changes.
  if (!block) return;
  Lock lock(ModelMutex());
  LoadBands(block);
  // The device's name may fill all 8 bytes without an end.
  std::memcpy(m_name, block + kMicNameField, sizeof m_name);
  // Everything after the first zero byte is cleared so stray bytes never follow the name; e.g. the
  // bytes M I C 0 x y z 0 keep "MIC" followed by five zeros.
  const size_t len = strnlen(m_name, sizeof m_name);
  std::memset(m_name + len, 0, sizeof m_name - len);
  LoadGroup9(block + kGroup9);
  LoadGroup11(block + kGroup11);
  LoadGroup12(block + kGroup12);
  // The crossover is parsed last, from group 10 at offset 80, with 1 as the third argument where
  // LoadGroup10 passes 0.
  channel_eq::ParseCrossover(m_eq, block + kGroup10, 1);
}

// Delay and gain are 16-bit words at bytes 4 and 6; mute is recomputed from the loaded gain, so a
// block gain of 0 loads as muted.
void CMIC_InData::LoadGroup9(const uint8_t* g) {
  Lock lock(ModelMutex());
  m_level = g[0];
  m_polarity = g[1];
  m_eqMode = g[2];
  m_on = g[3];
  m_delay = image::GetU16(g + 4);
  m_gain = image::GetU16(g + 6);
  m_muted = m_gain == 0;
}

void CMIC_InData::LoadGroup10(const uint8_t* g) {
  Lock lock(ModelMutex());
  channel_eq::ParseCrossover(m_eq, g, 0);
}

void CMIC_InData::LoadGroup11(const uint8_t* g) {
  Lock lock(ModelMutex());
  m_noiseGate = g[0];
}

void CMIC_InData::LoadGroup12(const uint8_t* g) {
  Lock lock(ModelMutex());
  m_word12 = image::GetU16(g);
  m_byte2 = g[2];
  m_byte3 = g[3];
}

// A name that fills all 8 bytes (as the device may send it) has no room for
// the end byte: its field keeps the device's bytes, and nobody is told, since
// nothing the user did is wrong.
void CMIC_InData::WriteName() {
  uint8_t* b = Block();
  const std::string name = GetName();
  if (b && name.size() < sizeof m_name) StringToField(b + kMicNameField, kNameLength, name);
}

std::unique_ptr<CSendData> CMIC_InData::PutName(bool build) {
  Lock lock(ModelMutex());
  // The field is written into the block even when no frame is built; the frame uses the number set
  // by SetNameGroup, 13 by default.
  WriteName();
  return build ? Frame(m_nameGroup) : nullptr;
}

std::unique_ptr<CSendData> CMIC_InData::PutGroup9(bool build) {
  Lock lock(ModelMutex());
  if (uint8_t* b = Block()) {
    uint8_t* g = b + kGroup9;
    g[0] = static_cast<uint8_t>(m_level);
    g[1] = static_cast<uint8_t>(m_polarity);
    g[2] = static_cast<uint8_t>(m_eqMode);
    g[3] = static_cast<uint8_t>(m_on);
    image::PutU16(g + 4, static_cast<uint16_t>(m_delay));
    // This writes GetGain rather than m_gain, so a muted channel goes to the device as gain 0.
    image::PutU16(g + 6, static_cast<uint16_t>(GetGain()));
  }
  return build ? Frame(m_group9) : nullptr;
}

std::unique_ptr<CSendData> CMIC_InData::PutGroup10(bool build) {
  Lock lock(ModelMutex());
  if (uint8_t* b = Block()) channel_eq::PutCrossover(m_eq, b + kGroup10);
  // The crossover frame uses group 10 as a fixed number, with no setter like the other groups.
  return build ? Frame(10) : nullptr;
}

std::unique_ptr<CSendData> CMIC_InData::PutGroup11(bool build) {
  Lock lock(ModelMutex());
  if (uint8_t* b = Block()) b[kGroup11] = static_cast<uint8_t>(m_noiseGate);
  return build ? Frame(m_group11) : nullptr;
}

std::unique_ptr<CSendData> CMIC_InData::PutGroup12(bool build) {
  Lock lock(ModelMutex());
  if (uint8_t* b = Block()) {
    image::PutU16(b + kGroup12, static_cast<uint16_t>(m_word12));
    b[kGroup12 + 2] = static_cast<uint8_t>(m_byte2);
    b[kGroup12 + 3] = static_cast<uint8_t>(m_byte3);
  }
  return build ? Frame(m_group12) : nullptr;
}

void CMIC_InData::PutAll() {
  Lock lock(ModelMutex());
  // Writes the bands, the name and the four groups into the block without building any frame.
  WriteBands(Block());
  WriteName();
  PutGroup9(false);
  PutGroup10(false);
  PutGroup12(false);
  PutGroup11(false);
}

std::unique_ptr<CSendData> CMIC_InData::PutAllAndBuild(int preset) {
  Lock lock(ModelMutex());
  PutAll();
  // PutAll runs first so the block holds the current values before the packet of the whole
  // microphone block is built for the preset.
  return BuildBlockPacket(preset, device::kTypeMic, m_channel, true, true);
}

// --- Texts ---

TextRef CMIC_InData::GetLevelText() const {
  // Level 0 has its own "off" text; any other level shows its number.
  if (m_level == 0) return {textid::kMicLevelOff, {}};
  return {textid::kMicLevel, {std::to_string(m_level)}};
}

std::string CMIC_InData::GetGainText() const { return channel_text::InputGain(GetGain()); }
TextRef CMIC_InData::GetPolarityText() const { return channel_text::Polarity(m_polarity); }
std::string CMIC_InData::GetOnText() const { return channel_text::OnOff(m_on); }
std::string CMIC_InData::GetDelayText() const { return channel_text::TwoScaleDelay(m_delay); }
std::string CMIC_InData::GetGroup12Text() const { return channel_text::LevelWord(m_word12); }
std::string CMIC_InData::GetGateText() const { return channel_text::NoiseGate(m_noiseGate); }

// --- Curve ---

void CMIC_InData::UpdateCurve() {
  Lock lock(ModelMutex());
  // The channel gain never shifts the curve: only the 0 dB line is kept.
  m_curveOffset = GainToSliderPos(0.0, m_curve.Height()) + kGraphTopMargin;
  m_eq.SumCurve();
  m_curve.TakeSum(m_eq, true, true);
}

void CMIC_InData::UpdateCurveOf(int filterIndex) {
  Lock lock(ModelMutex());
  // An index with no filter leaves the offset and the curve as they were.
  if (!m_eq.GetAt(filterIndex)) return;
  m_curveOffset = GainToSliderPos(0.0, m_curve.Height()) + kGraphTopMargin;
  m_eq.SingleCurve(filterIndex);
  m_curve.TakeSum(m_eq, true, false);
}

void CMIC_InData::CopyFrom(const CMIC_InData& other) {
  // A self-copy returns before locking. Only the name, gain, mute, delay and equaliser are copied;
  // level, polarity, on, mode, gate, the group 12 values and the group numbers keep this object's
  // values.
  if (&other == this) return;
  Lock lock(ModelMutex());
  std::memcpy(m_name, other.m_name, sizeof m_name);
  m_gain = other.m_gain;
  m_muted = other.m_muted;
  m_delay = other.m_delay;
  m_eq.CopyFrom(other.m_eq);
}

// --- Archive ---

void CMIC_InData::Serialize(Archive& ar) {
  Lock lock(ModelMutex());
  std::string name = GetName();
  // The same calls read or write, so this order fixes the layout: name, seven 32-bit values, the
  // group 12 word as 16 bits, then byte2, byte3 and the bypass flag.
  int32_t v[7] = {m_level, m_on, m_polarity, m_eqMode, m_gain, m_delay, m_noiseGate};
  uint16_t word = static_cast<uint16_t>(m_word12);
  int32_t tail[3] = {m_byte2, m_byte3, m_allBypassed};
  ar.String(name);
  for (auto& x : v) ar.I32(x);
  ar.U16(word);
  for (auto& x : tail) ar.I32(x);
  // A truncated archive leaves the object as it was rather than zeroed.
  if (ar.IsLoading() && ar.Ok()) {
    std::memset(m_name, 0, sizeof m_name);
    std::memcpy(m_name, name.data(), std::min(name.size(), sizeof m_name));
    m_level = v[0];
    m_on = v[1];
    m_polarity = v[2];
    m_eqMode = v[3];
    m_gain = v[4];
    m_delay = v[5];
    m_noiseGate = v[6];
    m_word12 = word;
    m_byte2 = tail[0];
    m_byte3 = tail[1];
    m_allBypassed = tail[2];
    // Mute is not in the archive; it follows the loaded gain, as it does on block loads.
    m_muted = m_gain == 0;
  }
  // The equaliser follows the channel values in the stream and is skipped once the archive has
  // failed.
  if (ar.Ok()) m_eq.Serialize(ar);
}
