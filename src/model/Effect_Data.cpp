/*
 * Keeps the effect channel's parameters in fields and moves them between those fields and a preset
 * record. It also formats them for the parameter report and stores them in archives. LoadFromImage
 * reads the name, eleven single-byte parameters, the crossover and the bands from any record it is
 * given. PutAll writes the same set into the working preset only. Each A or B setter marks its own
 * group's flag, while SetAllDirty sets the name, both groups and the equaliser at once.
 */
#include "model/Effect_Data.h"

#include <algorithm>
#include <mutex>

#include "model/Archive.h"
#include "model/ChannelEq.h"
#include "model/ChannelTexts.h"
#include "model/DeviceCommands.h"
#include "model/DeviceImage.h"
#include "model/Filter.h"
#include "model/GlobalObjects.h"
#include "model/ProcessState.h"
#include "model/TextFields.h"

namespace {


// Offsets in the preset record.
constexpr int kCrossover = 152;
// Each of these parameters occupies one byte of the record; the gaps between them are bytes this
// class neither reads nor writes.
constexpr int kA0 = 160, kA1 = 161, kA2 = 162, kA3 = 163, kA6 = 166;
constexpr int kB0 = 168, kB1 = 169, kB2 = 170, kB3 = 171, kB4 = 172, kB7 = 175;
// An 8-byte text field at record bytes 176..183, converted by FieldToString and StringToField.
constexpr int kEffectNameField = 176;
constexpr int kEffectNameSize = 8;

}  // namespace

// Registers as the effect data type, colours its curves red and gives the equaliser its three
// bands.
CEffect_Data::CEffect_Data() : ChannelBase(device::kTypeEffect, false) {
  m_color = ColorRef(255, 0, 0);
  m_curveColor = colours::kEffect;
  m_eq.BuildThreeBandEq(2, 8);
}

CEffect_Data::~CEffect_Data() = default;

void CEffect_Data::SetName(const std::string& text) {
  Lock lock(ModelMutex());
  m_name = text;
  // The name mark takes Synced() rather than 1, the same value the parameter setters mark with.
  m_nameDirty = Synced();
}

std::string CEffect_Data::GetName() const {
  Lock lock(ModelMutex());
  return m_name;
}

void CEffect_Data::SetParamA0(int v) { Store(m_a0, v, m_groupADirty); }
void CEffect_Data::SetParamA1(int v) { Store(m_a1, v, m_groupADirty); }
void CEffect_Data::SetParamA2(int v) { Store(m_a2, v, m_groupADirty); }
void CEffect_Data::SetParamA3(int v) { Store(m_a3, v, m_groupADirty); }
void CEffect_Data::SetParamA6(int v) { Store(m_a6, v, m_groupADirty); }
void CEffect_Data::SetParamB0(int v) { Store(m_b0, v, m_groupBDirty); }
void CEffect_Data::SetParamB1(int v) { Store(m_b1, v, m_groupBDirty); }
void CEffect_Data::SetParamB2(int v) { Store(m_b2, v, m_groupBDirty); }
void CEffect_Data::SetParamB3(int v) { Store(m_b3, v, m_groupBDirty); }
void CEffect_Data::SetParamB4(int v) { Store(m_b4, v, m_groupBDirty); }
void CEffect_Data::SetParamB7(int v) { Store(m_b7, v, m_groupBDirty); }

// --- Dirty handling ---

void CEffect_Data::SetAllDirty(int v) {
  Lock lock(ModelMutex());
  m_nameDirty = v;
  m_groupADirty = v;
  m_groupBDirty = v;
  // The equaliser's bands and crossover are marked through channel_eq as well, so one call covers
  // everything this channel sends.
  channel_eq::AdvanceAll(m_eq, v);
}

// --- Image transfer ---

void CEffect_Data::LoadFromImage(const uint8_t* record) {
  if (!record) return;
  Lock lock(ModelMutex());
  m_name = FieldToString(record + kEffectNameField, kEffectNameSize);
  m_a0 = record[kA0];
  m_a1 = record[kA1];
  m_a2 = record[kA2];
  m_a3 = record[kA3];
  m_a6 = record[kA6];
  m_b0 = record[kB0];
  m_b1 = record[kB1];
  m_b2 = record[kB2];
  m_b3 = record[kB3];
  m_b4 = record[kB4];
  m_b7 = record[kB7];
  // The crossover comes from record byte 152 and the bands from the effect block at offset 32,
  // both parts of the same record.
  LoadCrossover(record + kCrossover);
  LoadBands(record + image::kEffectOffset);
}

void CEffect_Data::LoadCrossover(const uint8_t* record) {
  if (!record) return;
  Lock lock(ModelMutex());
  channel_eq::ParseCrossover(m_eq, record, 0);
}

bool CEffect_Data::PutAll() {
  Lock lock(ModelMutex());
  // Only the working preset is written; stored presets are filled elsewhere.
  uint8_t* r = PresetBase(0);
  // The name is written before the parameter bytes, and a name too long for its 8 bytes makes the
  // result false. The other bytes are written either way.
  const bool nameFits = StringToField(r + kEffectNameField, kEffectNameSize, m_name);
  const std::pair<int, int> values[] = {{kA0, m_a0}, {kA1, m_a1}, {kA2, m_a2}, {kA3, m_a3},
                                        {kA6, m_a6}, {kB0, m_b0}, {kB1, m_b1}, {kB2, m_b2},
                                        {kB3, m_b3}, {kB4, m_b4}, {kB7, m_b7}};
  // Each value keeps only its low 8 bits, so 300 would be written as 44.
  for (const auto& [offset, value] : values) r[offset] = static_cast<uint8_t>(value);
  channel_eq::PutCrossover(m_eq, r + kCrossover);
  WriteBands(r + image::kEffectOffset);
  return nameFits;
}

// --- Texts ---

std::string CEffect_Data::GetBalanceText() const {
  // m_a0 from 0 to 99 counts down from the right: 20 gives "R_80%". 100 is centred and shows
  // "OFF", 101 to 195 give "L_1%" to "L_95%", and anything higher gives an empty text.
  if (m_a0 <= 99) return channel_text::Format("R_%d%%", 100 - m_a0);
  if (m_a0 == 100) return "OFF";
  if (m_a0 <= 195) return channel_text::Format("L_%d%%", m_a0 - 100);
  return {};
}

// Each step of A1 is 2 ms, so the default 84 shows "168ms".
std::string CEffect_Data::GetDelayText() const { return channel_text::Format("%dms", 2 * m_a1); }
std::string CEffect_Data::GetParamA2Text() const { return channel_text::Format("%d%%", m_a2); }
std::string CEffect_Data::GetParamA3Text() const { return channel_text::Format("%d%%", m_a3); }
std::string CEffect_Data::GetParamA6Text() const { return channel_text::Format("%d", m_a6); }
// B0 counts tenths of a second: the default 18 shows "1.8s".
std::string CEffect_Data::GetTimeText() const { return channel_text::Format("%0.1fs", m_b0 * 0.1); }
std::string CEffect_Data::GetParamB1Text() const { return channel_text::Format("%d%%", m_b1); }
std::string CEffect_Data::GetParamB2Text() const { return channel_text::Format("%d", m_b2); }
std::string CEffect_Data::GetParamB3Text() const { return channel_text::Format("%d%%", m_b3); }
std::string CEffect_Data::GetParamB4Text() const { return channel_text::Format("%d%%", m_b4); }
std::string CEffect_Data::GetParamB7Text() const { return channel_text::Format("%dms", m_b7); }

// --- Archive ---

void CEffect_Data::Serialize(Archive& ar) {
  Lock lock(ModelMutex());
  std::string name = m_name;
  // The archive order is the name, then int32s for A0, A1, A2, A3, A6, B0, B1, B2, B3, B7 and the
  // all-bypassed flag. Storing and loading both go through this same array, so the order cannot
  // drift between them.
  int32_t v[11] = {m_a0, m_a1, m_a2, m_a3, m_a6, m_b0, m_b1, m_b2, m_b3, m_b7, m_allBypassed};
  ar.String(name);
  for (auto& x : v) ar.I32(x);
  // A truncated archive leaves the object as it was rather than zeroed.
  if (ar.IsLoading() && ar.Ok()) {
    m_name = name;
    m_a0 = v[0];
    m_a1 = v[1];
    m_a2 = v[2];
    m_a3 = v[3];
    m_a6 = v[4];
    m_b0 = v[5];
    m_b1 = v[6];
    m_b2 = v[7];
    m_b3 = v[8];
    m_b7 = v[9];
    m_allBypassed = v[10];
  }
  // The equaliser follows the fields in the same stream, and is skipped once the archive has
  // failed.
  if (ar.Ok()) m_eq.Serialize(ar);
}
