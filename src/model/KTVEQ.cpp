/*
 * Builds a channel's filter list (bands, then high-pass, then low-pass) and keeps every filter
 * pointed at one shared change count. It also adds the filter responses into pixel curves for the
 * graph. SetGraphRect must run before SumCurve or SingleCurve, since they scale by m_graphHeight,
 * which starts at 0. PackBand and UnpackBand move one band to and from its 8-byte record: 16-bit
 * fields, with gain offset by 400.
 */
#include "model/KTVEQ.h"

#include <algorithm>
#include <functional>

#include "model/Archive.h"
#include "model/Conversions.h"
#include "model/DeviceImage.h"

namespace {

// Upper frequency limit of the wide range: the low-pass "off" position.
constexpr int kUpperFreq = g_WideRange ? 40000 : 20000;

// A builder asked for more bands than its table holds repeats the last entry.
template <std::size_t N>
int TableFreq(const std::array<int, N>& table, int i) {
  // For example, asking for index 30 of the 24-entry shelf table gives entry 23, which is 10000
  // Hz.
  return table[static_cast<std::size_t>(std::clamp(i, 0, static_cast<int>(N) - 1))];
}

// Out-of-range values take the nearest end rather than wrapping, so -5 is stored as 0.
uint16_t ToU16(long long v) { return static_cast<uint16_t>(std::clamp(v, 0LL, 65535LL)); }

}  // namespace

CKTVEQ::CKTVEQ() = default;

CKTVEQ::~CKTVEQ() { DeleteAll(); }

void CKTVEQ::DeleteAll() { m_filters.clear(); }

void CKTVEQ::Append(std::unique_ptr<CFilter> filter) {
  // The filter gets the count before it is stored, so any mark it makes from now on reaches the
  // same count.
  filter->SetChangeCount(m_changes);
  m_filters.push_back(std::move(filter));
  // A filter may have been marked before it joined: the poll looks again.
  if (m_changes) m_changes->Bump();
}

void CKTVEQ::SetChangeCount(ChangeCount* count) {
  m_changes = count;
  for (auto& f : m_filters) f->SetChangeCount(count);
}

CFilter* CKTVEQ::GetAt(int index) const {
  if (index < 0 || index >= GetSize()) return nullptr;
  return m_filters[static_cast<std::size_t>(index)].get();
}

// With one element GetHPF asks for index -1 and gets null. With none, both return null.
CFilter* CKTVEQ::GetHPF() const { return GetAt(GetSize() - 2); }
CFilter* CKTVEQ::GetLPF() const { return GetAt(GetSize() - 1); }

// The Bessel crossover pair of the shelf, mixed and three-band sets: reduced
// slope list, both carrying group `group`. A slope below 0 keeps the default.
void CKTVEQ::AppendBesselCrossovers(int group, int slope, int style) {
  // High-pass is appended first, so GetHPF and GetLPF find the pair as second to last and last.
  for (int kind : {CFilter::kHighPass, CFilter::kLowPass}) {
    auto f = std::make_unique<CFilter>();
    f->SetIsEqBand(0);
    f->SetKind(kind);
    if (slope >= 0) f->SetSlope(slope, 1);
    f->SetFamily(CFilter::kBessel, 1);
    f->SetFreq(kind == CFilter::kHighPass ? 20 : kUpperFreq, 1);
    f->SetIndex(group);
    f->SetSlopeSet(1);
    // A style below 0 leaves the filter's default style.
    if (style >= 0) f->SetStyleIndex(style);
    Append(std::move(f));
  }
}

void CKTVEQ::AppendBands(int lastBand, const std::function<int(int)>& freqOf) {
  for (int i = 0; i <= lastBand; ++i) {
    auto f = std::make_unique<CFilter>();
    f->SetFreq(freqOf(i), 1);
    f->SetIndex(i);
    Append(std::move(f));
  }
}

void CKTVEQ::BuildShelfEq(int lastBand, int group) {
  AppendBands(lastBand, [](int i) { return TableFreq(g_ShelfEqFreqs, i); });
  CFilter* low = GetAt(0);
  // Crossovers are appended only after this, so index lastBand is the top band. With lastBand 0
  // both pointers are the same filter, which ends as a high shelf.
  CFilter* high = GetAt(lastBand);
  if (low) {
    low->SetSlope(0, 1);
    low->SetKind(CFilter::kLowShelf);
  }
  if (high) {
    high->SetSlope(0, 1);
    high->SetKind(CFilter::kHighShelf);
  }
  AppendBesselCrossovers(group, 0, -1);
}

void CKTVEQ::BuildMixedEq(int lastBand, int group) {
  AppendBands(lastBand, [](int i) {
    // Bands 0..14 use the first 15 shelf frequencies. From band 15 on, the ISO entry at the same
    // index is used, so band 15 is 630 Hz and band 30 is 20000 Hz.
    return i <= 14 ? TableFreq(g_ShelfEqFreqs, i) : TableFreq(g_IsoFreqs, i);
  });
  AppendBesselCrossovers(group, 0, -1);
}

void CKTVEQ::BuildThreeBandEq(int lastBand, int group) {
  AppendBands(lastBand, [](int i) { return TableFreq(g_ThreeBandFreqs, i); });
  // Slope -1 keeps both filters' default slope; style 8 is set on both.
  AppendBesselCrossovers(group, -1, 8);
}

void CKTVEQ::BuildIsoEq(int lastBand, int group, int hpfStyle, int hpfFreq) {
  AppendBands(lastBand, [](int i) { return TableFreq(g_IsoFreqs, i); });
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
  // The low-pass style is fixed at 12, while the high-pass style comes from the caller.
  lpf->SetStyleIndex(12);
  lpf->AdvanceSentFreq(0);
  Append(std::move(lpf));
}

void CKTVEQ::SetGraphRect(const GRect& rect) {
  m_graphHeight = rect.Height();
  m_graphWidth = rect.Width();
  for (int k = 0; k < kFreqGridSize; ++k) {
    // Each point starts at half the plot height, without the top margin, until a curve pass sets
    // y. x is the grid frequency's position plus the left margin.
    m_curve[k].y = m_graphHeight / 2;
    m_curve[k].x = FreqToSliderPos(g_FreqGrid[k], m_graphWidth) + kGraphLeftMargin;
    m_floatCurve[k].x =
        static_cast<float>(FreqToSliderPosExact(g_FreqGrid[k], m_graphWidth) + kGraphLeftMargin);
  }
  for (auto& f : m_filters) f->SetGraphRect(rect);
}

namespace {
std::array<double, kFreqGridSize> Sum(const std::vector<std::unique_ptr<CFilter>>& filters) {
  // Responses are added point by point; with no filters every sample is zero.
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
    m_curve[k].y = GainToSliderPos(sum[k], m_graphHeight) + kGraphTopMargin;
    m_floatCurve[k].y =
        static_cast<float>(GainToSliderPosExact(sum[k], m_graphHeight) + kGraphTopMargin);
  }
}

// Sets only the float curve's y; the integer curve keeps its previous values.
void CKTVEQ::SumCurveFloat() {
  const auto sum = Sum(m_filters);
  for (int k = 0; k < kFreqGridSize; ++k)
    m_floatCurve[k].y =
        static_cast<float>(GainToSliderPosExact(sum[k], m_graphHeight) + kGraphTopMargin);
}

// Draws one filter alone into the integer curve; a bad index leaves the curve as it was.
void CKTVEQ::SingleCurve(int index) {
  const CFilter* f = GetAt(index);
  if (!f) return;
  const auto& r = f->GetResponse();
  for (int k = 0; k < kFreqGridSize; ++k)
    m_curve[k].y = GainToSliderPos(r[k], m_graphHeight) + kGraphTopMargin;
}

const CKTVEQ::BandRecordBytes& CKTVEQ::PackBand(int index) {
  // Cleared first, so a bad index returns zeros rather than the previous band's bytes.
  m_bandRecord.fill(0);
  const CFilter* f = GetAt(index);
  if (!f) return m_bandRecord;
  // Gain code plus 400, or 600 when bypassed. For example, code 200 gives 600, and any code below
  // -400 ends as 0 through ToU16.
  const long long gain = f->IsBypassed() ? 600 : static_cast<long long>(f->GetGainCode()) + 400;
  // The frequency last sent is packed, not the one currently set.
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
  // Undoes PackBand's offset: stored 600 gives 200. Frequency comes last, followed by
  // AdvanceSentFreq(0), as BuildIsoEq does for crossovers that start as the device has them.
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
  // Only the first min(sizes) elements are copied, each through CFilter::CopyFrom; extra elements
  // on either side stay as they are.
  const int n = std::min(GetSize(), other.GetSize());
  for (int i = 0; i < n; ++i) GetAt(i)->CopyFrom(*other.GetAt(i));
}

void CKTVEQ::Serialize(Archive& ar) {
  // Same element order on save and load, so both equalisers must have been built with the same
  // builder and band count.
  for (auto& f : m_filters) f->Serialize(ar);
}
