/*
 * Keeps the music input channel's values and writes them into its groups of the device image, at
 * offsets 248 to 287, or reads them back. Setters store a value and mark one of three flags. The
 * gain-group flag covers on, polarity, gain, delay and equaliser mode; the other two are the gate
 * flag and the group 34 flag. Put methods fill the block under ModelMutex and build a frame only
 * when asked. PutAll writes everything without frames and reports whether the name fit. The name
 * is written to the block but never loaded from it.
 */
#include "model/Music_InData.h"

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

namespace {

constexpr int kGroup31 = 248;
constexpr int kGroup32 = 256;
constexpr int kGroup33 = 264;
constexpr int kGroup34 = 272;
constexpr int kMusicNameField = 280;
constexpr int kMusicNameSize = 8;

}  // namespace

CMusic_InData::CMusic_InData() : ChannelBase(device::kTypeMusic, true) {}
CMusic_InData::~CMusic_InData() = default;

// The old bands are dropped first, so the equaliser is rebuilt rather than extended.
void CMusic_InData::CreateEq(int lastBand, int crossoverIndex) {
  Lock lock(ModelMutex());
  m_eq.DeleteAll();
  m_eq.BuildMixedEq(lastBand, crossoverIndex);
}

// A name of any length is kept here; only PutAll checks it against the 8-byte field.
void CMusic_InData::SetName(const std::string& text) {
  Lock lock(ModelMutex());
  m_name = text;
  m_nameDirty = Synced();
}

std::string CMusic_InData::GetName() const {
  Lock lock(ModelMutex());
  return m_name;
}

void CMusic_InData::SetChannelIndex(int i) {
  Lock lock(ModelMutex());
  m_channel = i;
}

// --- Setters ---

void CMusic_InData::SetOn(int on) { Store(m_on, on, m_gainDirty); }

void CMusic_InData::SetPolarity(int polarity) { Store(m_polarity, polarity, m_gainDirty); }

void CMusic_InData::SetGain(int code) { Store(m_gain, code, m_gainDirty); }

// The mode is also passed to the bands through SetBandsGeqMode, so the bands and the channel agree
// on it.
void CMusic_InData::SetEqMode(int mode) {
  Lock lock(ModelMutex());
  m_eqMode = mode;
  channel_eq::SetBandsGeqMode(m_eq, mode);
  m_gainDirty = Synced();
}

void CMusic_InData::SetDelay(int code) { Store(m_delay, code, m_gainDirty); }

void CMusic_InData::SetNoiseGate(int code) { Store(m_noiseGate, code, m_gateDirty); }

void CMusic_InData::SetGroup34Word(int v) { Store(m_word34, v, m_group34Dirty); }

void CMusic_InData::SetGroup34ByteA(int v) { Store(m_byteA34, v, m_group34Dirty); }

void CMusic_InData::SetGroup34ByteB(int v) { Store(m_byteB34, v, m_group34Dirty); }

// Sets the gain, name, gate and group 34 flags, and the bands' flags through AdvanceAll, all to
// the same value.
void CMusic_InData::ClearDirty(int v) {
  Lock lock(ModelMutex());
  m_gainDirty = v;
  m_nameDirty = v;
  m_gateDirty = v;
  m_group34Dirty = v;
  channel_eq::AdvanceAll(m_eq, v);
}

// --- Input block ---

std::unique_ptr<CSendData> CMusic_InData::PutGainGroup(int withFrame) {
  Lock lock(ModelMutex());
  if (uint8_t* b = Block()) {
    uint8_t* g = b + kGroup31;
    // Byte 0 of group 31 is not written here and keeps what the image held; the gain goes out
    // through GetGain.
    g[1] = static_cast<uint8_t>(m_polarity);
    g[2] = static_cast<uint8_t>(m_eqMode);
    g[3] = static_cast<uint8_t>(m_on);
    image::PutU16(g + 4, static_cast<uint16_t>(m_delay));
    image::PutU16(g + 6, static_cast<uint16_t>(GetGain()));
  }
  return withFrame ? Frame(m_gainGroup) : nullptr;
}

std::unique_ptr<CSendData> CMusic_InData::PutGroup33(int withFrame) {
  Lock lock(ModelMutex());
  if (uint8_t* b = Block()) b[kGroup33] = static_cast<uint8_t>(m_noiseGate);
  return withFrame ? Frame(m_gateGroup) : nullptr;
}

std::unique_ptr<CSendData> CMusic_InData::PutGroup34(int withFrame) {
  Lock lock(ModelMutex());
  if (uint8_t* b = Block()) {
    image::PutU16(b + kGroup34, static_cast<uint16_t>(m_word34));
    b[kGroup34 + 2] = static_cast<uint8_t>(m_byteA34);
    b[kGroup34 + 3] = static_cast<uint8_t>(m_byteB34);
  }
  return withFrame ? Frame(m_group34) : nullptr;
}

std::unique_ptr<CSendData> CMusic_InData::PutCrossoverGroup(int withFrame) {
  Lock lock(ModelMutex());
  if (uint8_t* b = Block()) channel_eq::PutCrossover(m_eq, b + kGroup32);
  // The crossover frame uses the fixed group number 32.
  return withFrame ? Frame(32) : nullptr;
}

bool CMusic_InData::PutAll() {
  Lock lock(ModelMutex());
  uint8_t* b = Block();
  // With no image block nothing is written, and the result is still true.
  if (!b) return true;
  WriteBands(b);
  // StringToField's result becomes the return value; the groups are still written when the name
  // does not fit.
  const bool nameFits = StringToField(b + kMusicNameField, kMusicNameSize, m_name);
  PutGainGroup(0);
  PutCrossoverGroup(0);
  PutGroup34(0);
  PutGroup33(0);
  return nameFits;
}

void CMusic_InData::LoadFromBlock(const uint8_t* block) {
  if (!block) return;
  Lock lock(ModelMutex());
  LoadBands(block);
  const uint8_t* g = block + kGroup31;
  m_on = g[3];
  m_polarity = g[1];
  m_gain = image::GetU16(g + 6);
  m_delay = image::GetU16(g + 4);
  m_eqMode = g[2];
  // The bands take the loaded mode before the crossover is parsed, as SetEqMode does for a user
  // change.
  channel_eq::SetBandsGeqMode(m_eq, m_eqMode);
  channel_eq::ParseCrossover(m_eq, block + kGroup32, 0);
  // Group 33 holds only the gate byte; group 34 holds a 16-bit word and two bytes, in the layout
  // PutGroup34 writes.
  m_noiseGate = block[kGroup33];
  m_word34 = image::GetU16(block + kGroup34);
  m_byteA34 = block[kGroup34 + 2];
  m_byteB34 = block[kGroup34 + 3];
}

// --- Texts ---

std::string CMusic_InData::GetGainText() const { return channel_text::InputGain(GetGain()); }
TextRef CMusic_InData::GetPolarityText() const { return channel_text::Polarity(m_polarity); }
std::string CMusic_InData::GetOnText() const { return channel_text::OnOff(m_on); }
std::string CMusic_InData::GetNoiseGateText() const { return channel_text::NoiseGate(m_noiseGate); }
std::string CMusic_InData::GetDelayText() const { return channel_text::TwoScaleDelay(m_delay); }
std::string CMusic_InData::GetGroup34Text() const { return channel_text::LevelWord(m_word34); }

// --- Archive ---

void CMusic_InData::Serialize(Archive& ar) {
  Lock lock(ModelMutex());
  std::string name = m_name;
  // Archive order is the name, then on, polarity, gain, delay, gate and the three group 34 values,
  // each 32 bits; the equaliser mode is not among them.
  int32_t v[8] = {m_on, m_polarity, m_gain, m_delay, m_noiseGate, m_word34, m_byteA34, m_byteB34};
  ar.String(name);
  for (auto& x : v) ar.I32(x);
  // A truncated archive leaves the object as it was rather than zeroed.
  if (ar.IsLoading() && ar.Ok()) {
    m_name = name;
    m_on = v[0];
    m_polarity = v[1];
    m_gain = v[2];
    m_delay = v[3];
    m_noiseGate = v[4];
    m_word34 = v[5];
    m_byteA34 = v[6];
    m_byteB34 = v[7];
    // Mute follows the loaded gain, so gain 0 loads as muted.
    m_muted = m_gain == 0;
  }
  // The equaliser is read or written only while the archive is still good.
  if (ar.Ok()) m_eq.Serialize(ar);
}
