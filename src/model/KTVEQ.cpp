#include "model/KTVEQ.h"

#include <algorithm>

#include "model/Archive.h"
#include "model/Conversions.h"
#include "model/DeviceImage.h"

namespace {

// Upper frequency limit of the wide range: the low-pass "off" position.
constexpr int kUpperFreq = g_WideRange ? 40000 : 20000;

// A builder asked for more bands than its table holds repeats the last entry.
template <std::size_t N>
int TableFreq(const std::array<int, N>& table, int i) {
  return table[static_cast<std::size_t>(std::clamp(i, 0, static_cast<int>(N) - 1))];
}

uint16_t ToU16(long long v) { return static_cast<uint16_t>(std::clamp(v, 0LL, 65535LL)); }

}  // namespace

CKTVEQ::CKTVEQ() = default;

CKTVEQ::~CKTVEQ() { DeleteAll(); }

void CKTVEQ::DeleteAll() { m_filters.clear(); }

void CKTVEQ::Append(std::unique_ptr<CFilter> filter) { m_filters.push_back(std::move(filter)); }

CFilter* CKTVEQ::GetAt(int index) const {
  if (index < 0 || index >= GetSize()) return nullptr;
  return m_filters[static_cast<std::size_t>(index)].get();
}

CFilter* CKTVEQ::GetHPF() const { return GetAt(GetSize() - 2); }
CFilter* CKTVEQ::GetLPF() const { return GetAt(GetSize() - 1); }

// The crossover pair of the shelf and mixed sets: Bessel, reduced slope list,
// slope code 0, both carrying group `group`.
void CKTVEQ::AppendCrossovers(int group, int family, int slopeList, int user) {
  auto hpf = std::make_unique<CFilter>();
  hpf->SetIsEqBand(0);
  hpf->SetKind(CFilter::kHighPass);
  hpf->SetSlope(0, user);
  hpf->SetFamily(family, user);
  hpf->SetFreq(20, user);
  hpf->SetIndex(group);
  hpf->SetSlopeSet(slopeList);
  Append(std::move(hpf));

  auto lpf = std::make_unique<CFilter>();
  lpf->SetIsEqBand(0);
  lpf->SetKind(CFilter::kLowPass);
  lpf->SetSlope(0, user);
  lpf->SetFamily(family, user);
  lpf->SetFreq(kUpperFreq, user);
  lpf->SetIndex(group);
  lpf->SetSlopeSet(slopeList);
  Append(std::move(lpf));
}

void CKTVEQ::BuildShelfEq(int lastBand, int group) {
  for (int i = 0; i <= lastBand; ++i) {
    auto f = std::make_unique<CFilter>();
    f->SetFreq(TableFreq(g_ShelfEqFreqs, i), 1);
    if (i == 0) {
      f->SetSlope(0, 1);
      f->SetKind(CFilter::kLowShelf);
    }
    if (i == lastBand) {
      f->SetSlope(0, 1);
      f->SetKind(CFilter::kHighShelf);
    }
    f->SetIndex(i);
    Append(std::move(f));
  }
  AppendCrossovers(group, CFilter::kBessel, 1, 1);
}

void CKTVEQ::BuildMixedEq(int lastBand, int group) {
  for (int i = 0; i <= lastBand; ++i) {
    auto f = std::make_unique<CFilter>();
    f->SetFreq(i <= 14 ? TableFreq(g_ShelfEqFreqs, i) : TableFreq(g_IsoFreqs, i), 1);
    f->SetIndex(i);
    Append(std::move(f));
  }
  AppendCrossovers(group, CFilter::kBessel, 1, 1);
}

void CKTVEQ::BuildThreeBandEq(int lastBand, int group) {
  for (int i = 0; i <= lastBand; ++i) {
    auto f = std::make_unique<CFilter>();
    f->SetFreq(TableFreq(g_ThreeBandFreqs, i), 1);
    f->SetIndex(i);
    Append(std::move(f));
  }
  auto hpf = std::make_unique<CFilter>();
  hpf->SetIsEqBand(0);
  hpf->SetKind(CFilter::kHighPass);
  hpf->SetFamily(CFilter::kBessel, 1);
  hpf->SetFreq(20, 1);
  hpf->SetIndex(group);
  hpf->SetSlopeSet(1);
  hpf->SetStyleIndex(8);
  Append(std::move(hpf));

  auto lpf = std::make_unique<CFilter>();
  lpf->SetIsEqBand(0);
  lpf->SetKind(CFilter::kLowPass);
  lpf->SetFamily(CFilter::kBessel, 1);
  lpf->SetFreq(kUpperFreq, 1);
  lpf->SetIndex(group);
  lpf->SetSlopeSet(1);
  lpf->SetStyleIndex(8);
  Append(std::move(lpf));
}

void CKTVEQ::BuildIsoEq(int lastBand, int group, int hpfStyle, int hpfFreq) {
  for (int i = 0; i <= lastBand; ++i) {
    auto f = std::make_unique<CFilter>();
    f->SetFreq(TableFreq(g_IsoFreqs, i), 1);
    f->SetIndex(i);
    Append(std::move(f));
  }
  auto hpf = std::make_unique<CFilter>();
  hpf->SetIsEqBand(0);
  hpf->SetKind(CFilter::kHighPass);
  hpf->SetFreq(hpfFreq, 0);
  hpf->SetIndex(group);
  hpf->SetStyleIndex(hpfStyle);
  // The output crossovers start as the device has them: nothing to send.
  hpf->AdvanceSentFreq(0);
  Append(std::move(hpf));

  auto lpf = std::make_unique<CFilter>();
  lpf->SetIsEqBand(0);
  lpf->SetKind(CFilter::kLowPass);
  lpf->SetFreq(kUpperFreq, 0);
  lpf->SetIndex(group);
  lpf->SetStyleIndex(12);
  lpf->AdvanceSentFreq(0);
  Append(std::move(lpf));
}

void CKTVEQ::SetGraphRect(const GRect& rect) {
  m_graphHeight = rect.Height();
  m_graphWidth = rect.Width();
  for (int k = 0; k < kFreqGridSize; ++k) {
    m_curve[k].y = m_graphHeight / 2;
    m_curve[k].x = FreqToSliderPos(g_FreqGrid[k], m_graphWidth) + 40;
    m_floatCurve[k].x = static_cast<float>(FreqToSliderPosExact(g_FreqGrid[k], m_graphWidth) + 40);
  }
  for (auto& f : m_filters) f->SetGraphRect(rect);
}

namespace {
std::array<double, kFreqGridSize> Sum(const std::vector<std::unique_ptr<CFilter>>& filters) {
  std::array<double, kFreqGridSize> sum{};
  for (const auto& f : filters) {
    const auto& r = f->GetResponse();
    for (int k = 0; k < kFreqGridSize; ++k) sum[k] += r[k];
  }
  return sum;
}
}  // namespace

void CKTVEQ::SumCurve() {
  const auto sum = Sum(m_filters);
  for (int k = 0; k < kFreqGridSize; ++k) {
    m_curve[k].y = GainToSliderPos(sum[k], m_graphHeight) + 10;
    m_floatCurve[k].y = static_cast<float>(GainToSliderPosExact(sum[k], m_graphHeight) + 10.0);
  }
}

void CKTVEQ::SumCurveFloat() {
  const auto sum = Sum(m_filters);
  for (int k = 0; k < kFreqGridSize; ++k)
    m_floatCurve[k].y = static_cast<float>(GainToSliderPosExact(sum[k], m_graphHeight) + 10.0);
}

void CKTVEQ::SingleCurve(int index) {
  const CFilter* f = GetAt(index);
  if (!f) return;
  const auto& r = f->GetResponse();
  for (int k = 0; k < kFreqGridSize; ++k)
    m_curve[k].y = GainToSliderPos(r[k], m_graphHeight) + 10;
}

const CKTVEQ::BandRecordBytes& CKTVEQ::PackBand(int index) {
  m_bandRecord.fill(0);
  const CFilter* f = GetAt(index);
  if (!f) return m_bandRecord;
  const long long gain = f->IsBypassed() ? 600 : static_cast<long long>(f->GetGainCode()) + 400;
  image::PutU16(&m_bandRecord[0], ToU16(f->GetSentFreq()));
  image::PutU16(&m_bandRecord[2], ToU16(gain));
  image::PutU16(&m_bandRecord[4], ToU16(f->GetBandwidthIndex()));
  m_bandRecord[6] = f->GetSlopeByte();
  m_bandRecord[7] = f->GetKindByte();
  return m_bandRecord;
}

bool CKTVEQ::UnpackBand(const uint8_t* record, std::size_t length, int index) {
  CFilter* f = GetAt(index);
  if (!f || !record || length < kBandRecordSize) return false;
  f->SetGainFromSlider(static_cast<int>(image::GetU16(record + 2)) - 400);
  f->SetBandwidthFromSlider(image::GetU16(record + 4));
  f->SetSlope(record[6], 1);
  f->SetKind(record[7]);
  f->SetFreq(image::GetU16(record), 0);
  f->AdvanceSentFreq(0);
  return true;
}

void CKTVEQ::CopyFrom(const CKTVEQ& other) {
  if (&other == this) return;
  const int n = std::min(GetSize(), other.GetSize());
  for (int i = 0; i < n; ++i) GetAt(i)->CopyFrom(*other.GetAt(i));
}

void CKTVEQ::Serialize(Archive& ar) {
  for (auto& f : m_filters) f->Serialize(ar);
}
