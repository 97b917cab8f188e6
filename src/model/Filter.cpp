/*
 * Models one filter of an equaliser or crossover: a peaking band, a low or high shelf, or a high-
 * or low-pass. It holds the filter's frequency, gain, bandwidth, slope, family and bypass flags,
 * and turns them into device codes, texts and archive fields. Most setters store the value,
 * recompute the dB response over g_FreqGrid from up to four biquad sections, refresh the drawn
 * area, and mark the filter dirty when the edit is the user's. For bands, m_sentFreq trails m_freq
 * and is stepped an octave at a time by AdvanceSentFreq. SetGraphRect supplies the graph size that
 * the handle layout and the drags depend on; until then the drags return 0.
 */
#include "model/Filter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "model/Archive.h"
#include "model/Conversions.h"
#include "model/OwnerSlider.h"
#include "model/ProcessState.h"

namespace {

// w of grid point i is grid x 6.2831852 / 96000; w0 of a centre frequency uses
// the slightly different factor the device's coefficient code uses.
constexpr double kEvalAngle = 6.2831852 / 96000;
// Multiplied by a centre frequency in hertz to give w0 for the coefficient formulas below.
constexpr double kCentreAngle = 6.544985e-05;
// Replaces a zero a0 so that Normalise never divides by zero.
constexpr double kZeroGuard = 1e-10;

// Keeps curves finite and the pixel maths in int range whatever the input:
// +-400 dB is far outside anything a real band produces.
constexpr double kCurveLimitDb = 400.0;
// Gains beyond this are foreign data; the formulas overflow near 3000 dB.
constexpr double kResponseGainLimit = 120.0;

// The cosine and sine of each grid point's angle, index for index with g_FreqGrid.
struct Trig {
  std::array<double, kFreqGridSize> cosw;
  std::array<double, kFreqGridSize> sinw;
};

// The grid never changes, so its angles are worked out once.
const Trig& GridTrig() {
  // The lambda runs once, on first use. C++ guarantees a single initialisation of a function-local
  // static even when the first calls arrive on several threads at once.
  static const Trig t = [] {
    Trig r{};
    for (int i = 0; i < kFreqGridSize; ++i) {
      const double w = g_FreqGrid[i] * kEvalAngle;
      r.cosw[i] = std::cos(w);
      r.sinw[i] = std::sin(w);
    }
    return r;
  }();
  return t;
}

// A biquad: b0..b2 form the numerator and a0..a2 the denominator. The defaults give H = 1, which
// lets an unused section pass everything.
struct Section {
  double b0 = 1, b1 = 0, b2 = 0, a0 = 1, a1 = 0, a2 = 0;
};

constexpr Section kUnity{};

// Power gain |H|^2 of a normalised section at one grid point.
struct NormSection {
  double s0, s1, d0, n0, n1, e0;  // (b0+b2), b1, (b0-b2), (1+a2), a1, (1-a2)
};

// Divides every coefficient by a0 and then folds them into the sums that Power needs. For example,
// a0 = 2 with b0 = 2 gives s0 = 1 and d0 = 1.
NormSection Normalise(const Section& s) {
  const double a0 = s.a0;
  const double b0 = s.b0 / a0, b1 = s.b1 / a0, b2 = s.b2 / a0;
  const double a1 = s.a1 / a0, a2 = s.a2 / a0;
  return {b0 + b2, b1, b0 - b2, 1 + a2, a1, 1 - a2};
}

// Multiplying H(e^jw) through by e^jw turns the numerator into (b0+b2)cos w + b1 + j(b0-b2)sin w,
// and the denominator likewise. That leaves only the squared real and imaginary parts to add. A
// zero denominator is raised to the smallest normal double, so the result is huge but finite.
inline double Power(const NormSection& n, double c, double s) {
  const double nr = n.s0 * c + n.s1;
  const double ni = n.d0 * s;
  const double dr = n.n0 * c + n.n1;
  const double di = n.e0 * s;
  const double num = nr * nr + ni * ni;
  const double den = dr * dr + di * di;
  return num / std::max(den, std::numeric_limits<double>::min());
}

// dB of a power ratio; 0 Hz zeros, overflow and NaN land on finite limits.
inline double PowerToDb(double p) {
  // NaN fails both tests and lands on -400 dB. A power of 1e-50 gives -400 dB, and a power of 1
  // gives 0 dB.
  if (!(p > 1e-40)) return -kCurveLimitDb;
  if (!(p < 1e40)) return kCurveLimitDb;
  // The natural logarithm scaled: the same figure to within a unit in the
  // last place, at about half of log10's cost, which was half the cost of
  // drawing every output's curves.
  constexpr double kDbPerNeper = 4.342944819032518;  // 10 / ln 10
  return kDbPerNeper * std::log(p);
}

// Evaluates a cascade of up to four sections (unity ones skipped) into `out`.
void EvaluateCascade(const Section* sections, int count,
                     std::array<double, kFreqGridSize>& out) {
  // Only the first four sections are ever read, which matches the size of the array.
  NormSection norm[4];
  int used = 0;
  for (int k = 0; k < count && k < 4; ++k) {
    const Section& s = sections[k];
    // A section that is exactly unity contributes a power of 1, so skipping it saves work without
    // changing the curve. For example, a second-order row with two zero dampings evaluates only
    // two sections.
    if (s.b0 == 1 && s.b1 == 0 && s.b2 == 0 && s.a0 == 1 && s.a1 == 0 && s.a2 == 0) continue;
    norm[used++] = Normalise(s);
  }
  const Trig& t = GridTrig();
  for (int i = 0; i < kFreqGridSize; ++i) {
    // The sections' powers multiply at each point, so the cascade's dB is the sum of the sections'
    // dB, and it costs only one logarithm per point.
    double p = 1.0;
    for (int k = 0; k < used; ++k) p *= Power(norm[k], t.cosw[i], t.sinw[i]);
    out[i] = PowerToDb(p);
  }
}

// Protects the denominators built in DampedSections against a zero a0.
double GuardA0(double a0) { return a0 == 0.0 ? kZeroGuard : a0; }

// Damping tables: sections 0..3 per layout; 0.0 marks an absent section.
using Dampings = std::array<double, 4>;

// Indexed by layout (0..7 from CrossoverLayout); each row holds the damping of sections 0..3.
constexpr std::array<Dampings, 8> kDampLinkwitzRiley = {{
    {1.0, 0, 0, 0},
    {1.0, 0, 0, 0},
    {1.0, 0.70422535211, 0, 0},
    {0.70422535211, 0.70422535211, 0, 0},
    {1.0, 0.62, 0.62, 0},
    {1.0, 0.5, 0.5, 0},
    {1.0, 0.453134315, 0.92592592593, 0.453134315},
    {0.92592592593, 0.373134315, 0.92592592593, 0.373134315}}};

// Butterworth; layouts 0 and 7 differ between the high- and low-pass.
constexpr std::array<Dampings, 8> kDampButterworthHigh = {{
    {0.70422535, 0, 0, 0},
    {0.70422535, 0, 0, 0},
    {1.0, 0.5, 0, 0},
    {0.92592593, 0.38167939, 0, 0},
    {1.0, 0.8064616129, 0.3086417953, 0},
    {0.96153846, 0.70422535211, 0.2590673575, 0},
    {1.0, 0.90909090909, 0.625, 0.2222222222},
    {0.98039126, 0.83333333, 0.55555556, 0.1953125}}};
// Built at compile time as a copy of the high-pass table with its layout 0 and 7 first sections
// replaced.
constexpr std::array<Dampings, 8> kDampButterworthLow = [] {
  auto d = kDampButterworthHigh;
  d[0][0] = 1.0;
  d[7][0] = 0.98039216;
  return d;
}();

// Layout 0 of the low-pass is the same first-order section, d = 1, for every
// family (the Bessel low-pass takes the Linkwitz-Riley row there).
static_assert(kDampLinkwitzRiley[0][0] == 1.0 && kDampButterworthLow[0][0] == 1.0);

// A Bessel high-pass divides its frequency by `divisor` before building its sections from `d`.
struct BesselHigh {
  double divisor;
  Dampings d;
};
constexpr BesselHigh kBesselHigh[8] = {
    {1.2683112435, {0.70422535, 0, 0, 0}},
    {1.2683112435, {0.70422535, 0, 0, 0}},
    {1.2854981442, {0.756, 0.72463768, 0, 0}},
    {1.5006420029, {0.96153846, 0.61728395, 0, 0}},
    {1.3854981442, {0.6656, 0.8928571428, 0.54347826, 0}},
    {1.5554981442, {0.980392156, 0.819672131, 0.490196, 0}},
    {1.5554981442, {0.5937, 0.943396226415, 0.757575757576, 0.4424778761}},
    {1.679120141, {0.98039216, 0.89285714, 0.70422535, 0.40650406}}};

// Bessel low-pass, layouts 1..7: analog sections 1 / (R s^2 + P s + 1).
struct PR {
  double p, r;
};
struct BesselLow {
  double divisor;
  PR s[4];
};
// A p of 0 marks an absent section, which ComputeLowPassResponse turns into unity.
constexpr BesselLow kBesselLow[8] = {
    {1.0, {{0, 0}, {0, 0}, {0, 0}, {0, 0}}},  // layout 0 uses the damping form
    {1.3616541287, {{1.0, 0.3333333333}, {0, 0}, {0, 0}, {0, 0}}},
    {1.75567236868, {{0.5693712514, 0.154812441}, {0.430628846, 0}, {0, 0}, {0, 0}}},
    {2.1139176749, {{0.369, 0.087858766}, {0.6278294896, 0.109408}, {0, 0}, {0, 0}}},
    {1.0, {{0.6656, 0}, {1.1402, 0.4128}, {0.6216, 0.3245}, {0, 0}}},
    {1.0, {{1.2217, 0.3887}, {0.9686, 0.3505}, {0.5131, 0.2756}, {0, 0}}},
    {1.0, {{0.5937, 0}, {1.0944, 0.3395}, {0.8304, 0.3011}, {0.4332, 0.2381}}},
    {3.17961723751,
     {{0.117235677, 0.02064747},
      {0.226516664, 0.0259273886},
      {0.3067559, 0.0294683265},
      {0.3494916166, 0.031272257}}}};

// An even layout index is an odd order: by GetSlopeText, layouts 0, 2, 4 and 6 are 6, 18, 30 and
// 42 dB/Oct.
bool OddOrder(int layout) { return layout % 2 == 0; }

// The sections of a high- or low-pass built from damping values; in the odd
// orders (layouts 0, 2, 4, 6) section 0 is first order, and a damping of 0
// elsewhere is an absent section.
void DampedSections(const Dampings& d, int layout, double w0, bool highPass, Section (&s)[4]) {
  // The first-order section is built from tan(w0/2); the second-order ones use cos and sin.
  const double c = std::cos(w0);
  const double sn = std::sin(w0);
  const double t = std::tan(w0 / 2);
  for (int k = 0; k < 4; ++k) {
    const double damp = d[k];
    if (k == 0 && OddOrder(layout)) {
      // High-pass numerator 1, -1 puts a zero at 0 Hz, and low-pass numerator t, t puts one at the
      // top of the band. At 0 Hz the low-pass gives 2t / 2t = 1.
      s[k].a0 = GuardA0(highPass ? damp * t + 1 : t + damp);
      s[k].a1 = highPass ? damp * t - 1 : t - damp;
      s[k].a2 = 0;
      s[k].b0 = highPass ? 1 : t;
      s[k].b1 = highPass ? -1 : t;
      s[k].b2 = 0;
    } else if (damp == 0.0) {
      s[k] = kUnity;
    } else {
      // Second order with alpha = damping x sin w0. At 0 Hz the low-pass numerator sum 2(1 - c)
      // equals the denominator sum 2 - 2c, so the gain there is 1.
      const double alpha = damp * sn;
      s[k].a0 = GuardA0(1 + alpha);
      s[k].a1 = -2 * c;
      s[k].a2 = 1 - alpha;
      s[k].b0 = highPass ? (1 + c) / 2 : (1 - c) / 2;
      s[k].b1 = highPass ? -(1 + c) : 1 - c;
      s[k].b2 = s[k].b0;
    }
  }
}

// Frequencies for pixel positions: any int (and any bandwidth edge) maps to a
// finite position.
double PlotFreq(double hz) {
  // NaN and anything up to 0.01 Hz map to 0.01, and anything above 1e9 maps to 1e9. PlotFreq(0) is
  // 0.01.
  if (!(hz > 0.01)) return 0.01;
  return std::min(hz, 1e9);
}

// NaN becomes 0 dB, and everything else is held within +-1000 dB before it is turned into a pixel.
double PlotGain(double dB) {
  if (std::isnan(dB)) return 0.0;
  return std::clamp(dB, -1000.0, 1000.0);
}

template <typename T>
std::string Format(const char* fmt, T v) {
  // snprintf cuts the text at 63 characters and always terminates it.
  char text[64];
  std::snprintf(text, sizeof text, fmt, v);
  return text;
}

// Holds any index, foreign or negative, inside g_QTable.
int ClampedBandwidthIndex(int index) { return std::clamp(index, 0, kQTableSize - 1); }

// Three decimals up to 10 and two above: 1.414 gives "1.414", and 12.5 gives "12.50".
std::string QText(double q) { return Format(q > 10 ? "%0.2f" : "%0.3f", q); }

}  // namespace

double Log10(double x) { return std::log10(x); }

CFilter::CFilter() = default;
CFilter::~CFilter() = default;

// ---------------------------------------------------------------------------
// Parameters and device codes

void CFilter::MarkDirty() { m_dirty.Store(g_DeviceSynced.load() ? 1 : 0); }

// Band and crossover handles are placed by different rules, so every geometry change goes through
// here.
void CFilter::Relayout() {
  if (m_isEqBand)
    LayoutBandHandle();
  else
    LayoutCrossoverHandle();
}

// The response is computed after the handle has moved, and only a user edit marks the filter.
void CFilter::SetFreq(int hz, int user) {
  ApplyFreq(hz, user);
  ComputeResponse();
  if (user) MarkDirty();
}

// The frequency edit without the response: a drag recomputes once at its end.
void CFilter::ApplyFreq(int hz, int user) {
  // A crossover takes its frequency as sent at once, and on a user edit also tells its owner
  // slider.
  if (!m_isEqBand) {
    m_freq = hz;
    m_sentFreq = hz;
    if (user && m_owner) m_owner->SetFrequency(m_freq);
    LayoutCrossoverHandle();
  } else if (!user) {
    m_freq = hz;
    m_sentFreq = hz;
    LayoutBandHandle();
  } else {
    m_freq = hz;
    if (!g_DeviceSynced.load()) m_sentFreq = hz;
    // No octave walk can start from 0 Hz (or below).
    if (m_sentFreq <= 0) m_sentFreq = 20;
    // A jump within an octave either way is sent whole, while a wider one leaves m_sentFreq for
    // AdvanceSentFreq to walk. With sent 1000, a new 600 gives 0.6 and sends 600. A new 3000 gives
    // an integer ratio of 3 and keeps 1000.
    if (m_freq < m_sentFreq) {
      if (static_cast<double>(m_freq) / m_sentFreq >= 0.5) m_sentFreq = m_freq;
    } else if (m_freq / m_sentFreq < 2) {
      m_sentFreq = m_freq;
    }
    LayoutBandHandle();
  }
}

void CFilter::SetSentFreq(int hz) { m_sentFreq = hz; }

// Each call takes one step towards m_freq and marks the filter, and only on arrival is the
// caller's value stored. Up from 1000 to 5000 the steps are 2000, 4000, then 5000, since 5000 /
// 4000 = 1.25. Down from 1000 to 100 they are 500, 250, 125, then 100.
void CFilter::AdvanceSentFreq(int value) {
  if (m_freq == m_sentFreq) {
    m_dirty.Store(value);
    return;
  }
  if (m_freq <= 0) {
    // Halving never reaches a target at or below 0 Hz: go there at once.
    m_sentFreq = m_freq;
  } else if (m_sentFreq <= 0) {
    m_sentFreq = 20;
  } else if (m_freq / m_sentFreq >= 2) {
    m_sentFreq *= 2;
  } else if (static_cast<double>(m_freq) / m_sentFreq > 0.5) {
    m_sentFreq = m_freq;
  } else {
    m_sentFreq /= 2;
  }
  m_dirty.Store(1);
}

// A slope only changes the curve; the handle stays where it is.
void CFilter::SetSlope(int code, int user) {
  m_slope = code;
  ComputeResponse();
  if (user) MarkDirty();
}

void CFilter::SetFamily(int code, int user) {
  m_family = code;
  ComputeResponse();
  if (user) MarkDirty();
}

// Always marks the filter, user or not. A low-pass starts its sent frequency at 40000, which
// ComputeResponse draws as off.
void CFilter::SetKind(int kind) {
  m_kind = kind;
  if (kind == kLowPass) m_sentFreq = 40000;
  ComputeResponse();
  MarkDirty();
}

// Slider index 0 gives 0.05 octaves, and index 60 gives 0.65.
void CFilter::SetBandwidthFromSlider(int index) { SetBandwidth(0.05 + 0.01 * index); }

// The code counts tenths of a dB from -20: 200 is 0 dB and bypasses the band, and 320 is +12 dB.
void CFilter::SetGainFromSlider(int code) {
  const double gain = 0.1 * code - 20;
  if (gain == 0.0) {
    m_bypass = 1;
  } else {
    m_bypass = 0;
    m_globalBypass = 0;
  }
  SetGain(gain);
}

void CFilter::SetBandwidth(double octaves) {
  m_bandwidth = octaves;
  if (m_isEqBand) LayoutQHandles();
  ComputeResponse();
  MarkDirty();
}

void CFilter::SetGain(double dB) {
  m_gain = dB;
  if (m_isEqBand) LayoutBandHandle();
  ComputeResponse();
  MarkDirty();
}

// A set global bypass is cleared even when `bypass` repeats the band's own flag. A band at 0 dB
// then returns before its own flag changes.
void CFilter::SetBypass(int bypass) {
  if (m_globalBypass)
    m_globalBypass = 0;
  else if (bypass == m_bypass)
    return;
  // A 0 dB band stays bypassed: there is nothing to switch on.
  if (m_gain == 0.0) return;
  m_bypass = bypass;
  Relayout();
  ComputeResponse();
  MarkDirty();
}

// Bypassing stores the band's global flag once and sets it; releasing restores the stored flag. So
// a band at 0 that is bypassed twice returns to 0 when released.
void CFilter::SetGlobalBypass(int bypass) {
  if (bypass) {
    // Only the first of repeated bypasses saves: a repeat would otherwise
    // save the bypass itself and the release could never restore the band.
    if (!m_globalHeld) {
      m_savedGlobalBypass = m_globalBypass;
      m_globalHeld = true;
    }
    m_globalBypass = bypass;
  } else {
    m_globalBypass = m_savedGlobalBypass;
    m_globalHeld = false;
  }
  // A band whose own bypass is set is not redrawn here.
  if (m_bypass == 0) {
    Relayout();
    ComputeResponse();
  }
}

// Codes 0..4 are the inverse of GetTypeCode. A low shelf is held at or below 2000 Hz, and a high
// shelf at or above it. Any other code keeps the kind but still relayouts, recomputes and marks.
void CFilter::SetEqType(int type) {
  switch (type) {
    case 0:
      m_kind = kPeaking;
      break;
    case 1:
    case 2:
      m_kind = kLowShelf;
      m_slope = type - 1;
      m_freq = std::min(m_freq, 2000);
      break;
    case 3:
    case 4:
      m_kind = kHighShelf;
      m_slope = type - 3;
      m_freq = std::max(m_freq, 2000);
      break;
    default:
      break;
  }
  LayoutBandHandle();
  ComputeResponse();
  MarkDirty();
}

// The shelf setters are the five-value type without its peaking and unknown
// values: a slope other than 0 or 1 changes nothing at all.
void CFilter::SetLowShelf(int slope) {
  if (slope == 0 || slope == 1) SetEqType(1 + slope);
}

void CFilter::SetHighShelf(int slope) {
  if (slope == 0 || slope == 1) SetEqType(3 + slope);
}

// Puts the band back to bypassed, 0 dB and 0.65 octaves at `hz`. It does not mark the band dirty.
void CFilter::ResetBand(int hz) {
  m_freq = hz;
  m_sentFreq = hz;
  m_bandwidth = 0.65;
  m_gain = 0.0;
  m_bypass = 1;
  LayoutBandHandle();
  ComputeResponse();
}

void CFilter::SetGeqMode(int on) {
  m_geqMode = on;
  LayoutBandHandle();
}

// Copies only the sound parameters, not the index, owner, graph geometry or mode. The sent
// frequency is taken from the other filter's m_freq, so the copy starts with no octave walk
// pending.
void CFilter::CopyFrom(const CFilter& other) {
  if (&other == this) return;
  m_kind = other.m_kind;
  m_freq = other.m_freq;
  m_gain = other.m_gain;
  m_bypass = other.m_bypass;
  m_globalBypass = other.m_globalBypass;
  m_bandwidth = other.m_bandwidth;
  m_family = other.m_family;
  m_slope = other.m_slope;
  m_sentFreq = other.m_freq;
  Relayout();
  ComputeResponse();
}

int CFilter::GetGainCode() const {
  // A bypassed band sends 200, which SetGainFromSlider reads back as 0 dB.
  if (IsBypassed()) return 200;
  // The code is gain x 10 + 200. For example, 3.25 dB gives 232.5 + 0.5 and floors to 233, while
  // -0.05 dB gives 200.
  const double x = (m_gain + 20) * 100 / 10 + 0.5;
  if (std::isnan(x)) return 200;
  // Rounds half up for every gain, negative codes included, so that a code
  // read from the device packs back to the same code.
  return static_cast<int>(std::floor(std::clamp(x, -1e9, 1e9)));
}

int CFilter::GetBandwidthIndex() const {
  // The 0.05 added before truncation absorbs floating error: 0.65 octaves gives 60.05, which
  // truncates to 60 rather than 59.
  const double x = (m_bandwidth - 0.05) / 0.01 + 0.05;
  if (std::isnan(x)) return 0;
  return static_cast<int>(std::clamp(x, -1e9, 1e9));
}

int CFilter::GetTypeCode() const {
  switch (m_kind) {
    case kLowShelf: return 1 + m_slope;
    case kHighShelf: return 3 + m_slope;
    default: return 0;
  }
}

// ---------------------------------------------------------------------------
// Texts

std::string CFilter::GetFreqText() const { return Format("%dHz", m_freq); }

// A bypassed band shows 0.0dB whatever gain it keeps.
std::string CFilter::GetGainText() const {
  return IsBypassed() ? std::string("0.0dB") : Format("%0.1fdB", m_gain);
}

std::string CFilter::GetBandwidthText() const { return Format("%0.2fOct", m_bandwidth); }

std::string CFilter::GetQText() const {
  return QText(g_QTable[ClampedBandwidthIndex(GetBandwidthIndex())]);
}

TextRef CFilter::GetKindText() const {
  switch (m_kind) {
    case kPeaking: return {textid::kFilterPeaking, {}};
    case kLowShelf: return {textid::kFilterLowShelf, {}};
    case kHighShelf: return {textid::kFilterHighShelf, {}};
    default: return {};
  }
}

TextRef CFilter::GetFamilyText() const {
  switch (m_family) {
    case kLinkwitzRiley: return {textid::kFamilyLinkwitzRiley, {}};
    case kButterworth: return {textid::kFamilyButterworth, {}};
    case kBessel: return {textid::kFamilyBessel, {}};
    default: return {};
  }
}

std::string CFilter::GetShelfSlopeText() const {
  switch (m_slope) {
    case 0: return "6dB/Oct";
    case 1: return "12dB/Oct";
    default: return {};
  }
}

// List 0 names codes 0..8, with 8 as "OFF". List 1 names only codes 1 and 2; everything else gives
// an empty text.
std::string CFilter::GetSlopeText() const {
  static const char* const kFull[9] = {"6dB/Oct",  "12dB/Oct", "18dB/Oct", "24dB/Oct", "30dB/Oct",
                                       "36dB/Oct", "42dB/Oct", "48dB/Oct", "OFF"};
  if (m_slopeList == 0) return m_slope >= 0 && m_slope <= 8 ? kFull[m_slope] : "";
  if (m_slopeList == 1) {
    if (m_slope == 1) return "12dB/Oct";
    if (m_slope == 2) return "24dB/Oct";
  }
  return {};
}

// ---------------------------------------------------------------------------
// Serialisation: ten fields, 48 bytes, no class tag.

void CFilter::Serialize(Archive& ar) {
  // The write order here and the read order below must stay identical: eight int32s and two
  // doubles, 48 bytes.
  if (ar.IsStoring()) {
    ar.WriteI32(m_kind);
    ar.WriteI32(m_freq);
    ar.WriteI32(m_sentFreq);
    ar.WriteDouble(m_gain);
    ar.WriteI32(m_globalBypass);
    ar.WriteI32(m_bypass);
    ar.WriteDouble(m_bandwidth);
    ar.WriteI32(m_family);
    ar.WriteI32(m_slope);
    ar.WriteI32(m_index);
    return;
  }
  // Fields are read into locals and copied across only once the whole record has arrived.
  int32_t kind = 0, freq = 0, sent = 0, global = 0, bypass = 0, family = 0, slope = 0, index = 0;
  double gain = 0, bandwidth = 0;
  ar.ReadI32(kind);
  ar.ReadI32(freq);
  ar.ReadI32(sent);
  ar.ReadDouble(gain);
  ar.ReadI32(global);
  ar.ReadI32(bypass);
  ar.ReadDouble(bandwidth);
  ar.ReadI32(family);
  ar.ReadI32(slope);
  ar.ReadI32(index);
  // A truncated archive leaves the filter as it was rather than half-zeroed.
  if (!ar.Ok()) return;
  m_kind = kind;
  m_freq = freq;
  m_sentFreq = sent;
  m_gain = gain;
  m_globalBypass = global;
  m_bypass = bypass;
  m_bandwidth = bandwidth;
  m_family = family;
  m_slope = slope;
  m_index = index;
  // Loaded values bypass the setters, so the handle and curve are rebuilt here. Nothing is marked
  // dirty.
  Relayout();
  ComputeResponse();
}

// ---------------------------------------------------------------------------
// Response curves

void CFilter::SetFlat() {
  // Zeroes the curve without recomputing it; used for the crossover end positions that mean off.
  m_response.fill(0.0);
  RefreshAreaY();
}

// Grid point i is area point i + 1. Points 0 and last are the 0 dB baseline ends set by
// SetGraphRect.
void CFilter::RefreshAreaY() {
  for (int i = 0; i < kFreqGridSize; ++i)
    m_areaPoints[i + 1].y = GainToSliderPos(m_response[i], m_graphHeight) + kGraphTopMargin;
}

// Peaking and shelf bands are drawn flat when bypassed. A high-pass at 20 Hz or a low-pass at
// 40000 Hz is flat too, the positions the crossover drag treats as off.
void CFilter::ComputeResponse() {
  switch (m_kind) {
    case kPeaking:
      if (IsBypassed())
        m_response.fill(0.0);
      else
        ComputePeakingResponse();
      break;
    case kLowShelf:
    case kHighShelf:
      if (IsBypassed())
        m_response.fill(0.0);
      else
        ComputeShelfResponse();
      break;
    case kHighPass:
      // Slope codes beyond "off" only come from foreign data: drawn as off.
      if (m_freq == 20 || m_slope < 0 || m_slope >= kSlopeOff)
        m_response.fill(0.0);
      else
        ComputeHighPassResponse();
      break;
    case kLowPass:
      if (m_freq == 40000 || m_slope < 0 || m_slope >= kSlopeOff)
        m_response.fill(0.0);
      else
        ComputeLowPassResponse();
      break;
    default:
      break;
  }
  RefreshAreaY();
}

void CFilter::ComputePeakingResponse() {
  // The centre is snapped to the nearest grid frequency, so the peak lands on a plotted point.
  const double f0 = g_FreqGrid[FindNearestFreqIndex(m_freq)];
  // Indices beyond the table (foreign data) use its widest entry.
  const double q = g_QTable[ClampedBandwidthIndex(GetBandwidthIndex())];
  const double gain = std::clamp(m_gain, -kResponseGainLimit, kResponseGainLimit);
  // a = 10^(gain/40), so the peak's magnitude a^2 equals the gain: 12 dB gives a of about 1.995.
  const double a = std::pow(10.0, gain / 40);
  const double w0 = f0 * kCentreAngle;
  const double alpha = std::sin(w0) / (2 * q);
  const double c = std::cos(w0);
  Section s;
  s.b0 = 1 + alpha * a;
  s.b1 = -2 * c;
  s.b2 = 1 - alpha * a;
  s.a0 = 1 + alpha / a;
  s.a1 = -2 * c;
  s.a2 = 1 - alpha / a;
  EvaluateCascade(&s, 1, m_response);
}

void CFilter::ComputeShelfResponse() {
  // A shelf at 0 dB is flat, which also keeps a = 1 out of the formulas below.
  if (m_gain == 0.0) {
    m_response.fill(0.0);
    return;
  }
  const bool low = m_kind == kLowShelf;
  // Slope codes other than 0 only come as 1 from the program; treat the rest
  // as the steeper shelf.
  const bool six = m_slope == 0;
  // w0 is scaled by a fixed factor that depends on the shelf side and its slope.
  const double factor = low ? (six ? 2.0 : 1.2727272727) : (six ? 0.4545454546 : 0.76923076923);
  // The shelf slope S is 0.5 for the 6 dB/Oct shelf and 1.3 for the 12 dB/Oct one.
  const double slopeS = six ? 0.5 : 1.3;
  const double gain = std::clamp(m_gain, -kResponseGainLimit, kResponseGainLimit);
  const double a = std::pow(10.0, gain / 40);
  const double w0 = m_freq * kCentreAngle * factor;
  const double c = std::cos(w0);
  // The root's argument turns negative for a steep shelf beyond about 37 dB.
  const double root = std::sqrt(std::max(0.0, (a + 1 / a) * (1 / slopeS - 1) + 2));
  const double alpha = (std::sin(w0) / 2) * root;
  const double beta = 2 * std::sqrt(a) * alpha;
  Section s;
  if (low) {
    s.a0 = (a + 1) + (a - 1) * c + beta;
    s.a1 = -2 * ((a - 1) + (a + 1) * c);
    s.a2 = (a + 1) + (a - 1) * c - beta;
    s.b0 = a * ((a + 1) - (a - 1) * c + beta);
    s.b1 = 2 * a * ((a - 1) - (a + 1) * c);
    s.b2 = a * ((a + 1) - (a - 1) * c - beta);
  } else {
    s.a0 = (a + 1) - (a - 1) * c + beta;
    s.a1 = 2 * ((a - 1) - (a + 1) * c);
    s.a2 = (a + 1) - (a - 1) * c - beta;
    s.b0 = a * ((a + 1) + (a - 1) * c + beta);
    s.b1 = -2 * a * ((a - 1) + (a + 1) * c);
    s.b2 = a * ((a + 1) + (a - 1) * c - beta);
  }
  // Same protection as GuardA0, for a denominator that cancels to exactly zero.
  if (s.a0 == 0.0) s.a0 = kZeroGuard;
  EvaluateCascade(&s, 1, m_response);
}

// In list 1, codes 1 and 2 both use layout 2. Otherwise the slope itself is the layout, held to
// 0..7.
int CFilter::CrossoverLayout() const {
  // The reduced list (codes 1 and 2) is drawn as the device runs it.
  if (m_slopeList == 1 && (m_slope == 1 || m_slope == 2)) return 2;
  return std::clamp(m_slope, 0, 7);
}

void CFilter::ComputeHighPassResponse() {
  int layout = CrossoverLayout();
  double freq = m_freq;
  const Dampings* d = &kDampLinkwitzRiley[layout];
  if (m_family == kButterworth) d = &kDampButterworthHigh[layout];
  if (m_family == kBessel) {
    // Bessel rows are stored in a different order: slope 4 reads row 6, 5 reads row 7, 6 reads row
    // 4, and 7 reads row 5. The odd-order test then uses the remapped row, and 4 and 6 are both
    // even.
    static constexpr int kRemap[8] = {0, 1, 2, 3, 6, 7, 4, 5};
    layout = kRemap[layout];
    // For example, 1000 Hz at layout 3 is built at 1000 / 1.5006 = 666 Hz.
    freq /= kBesselHigh[layout].divisor;
    d = &kBesselHigh[layout].d;
  }
  Section s[4];
  DampedSections(*d, layout, freq * kCentreAngle, true, s);
  EvaluateCascade(s, 4, m_response);
}

void CFilter::ComputeLowPassResponse() {
  int layout = CrossoverLayout();
  Section s[4];
  // Bessel low-passes from layout 1 upwards are bilinear transforms of analog sections. Layout 0
  // falls through to the Linkwitz-Riley row below.
  if (m_family == kBessel && layout >= 1) {
    // Slope 4 reads row 7, 5 reads row 6, 6 reads row 4, and 7 reads row 5.
    static constexpr int kRemap[8] = {0, 1, 2, 3, 7, 6, 4, 5};
    layout = kRemap[layout];
    const BesselLow& b = kBesselLow[layout];
    const double w0 = m_freq / b.divisor * kCentreAngle;
    const double t = std::tan(w0 / 2);
    const double t2 = t * t;
    for (int k = 0; k < 4; ++k) {
      const PR pr = b.s[k];
      if (pr.p == 0.0) {
        s[k] = kUnity;
        continue;
      }
      // These are 1 / (r s^2 + p s + 1) after the bilinear transform. At 0 Hz the numerator 4t^2
      // equals the denominator, so the gain is 1.
      s[k].a0 = pr.r + pr.p * t + t2;
      s[k].a1 = 2 * t2 - 2 * pr.r;
      s[k].a2 = pr.r - pr.p * t + t2;
      s[k].b0 = t2;
      s[k].b1 = 2 * t2;
      s[k].b2 = t2;
    }
    EvaluateCascade(s, 4, m_response);
    return;
  }
  const Dampings* d = &kDampLinkwitzRiley[layout];
  if (m_family == kButterworth) d = &kDampButterworthLow[layout];
  DampedSections(*d, layout, m_freq * kCentreAngle, false, s);
  EvaluateCascade(s, 4, m_response);
}

// ---------------------------------------------------------------------------
// Graph geometry

void CFilter::SetGraphRect(const GRect& rect) {
  // The area's x positions are fixed here once per size, and RefreshAreaY later changes only their
  // y. Both ends sit on the 0 dB line to close the filled shape.
  m_graphWidth = rect.Width();
  m_graphHeight = rect.Height();
  Relayout();
  const int zeroY = GainToSliderPos(0.0, m_graphHeight) + kGraphTopMargin;
  m_areaPoints[0] = {kGraphLeftMargin, zeroY};
  m_areaPoints[kAreaPointCount - 1] = {m_graphWidth + kGraphLeftMargin, zeroY};
  for (int i = 0; i < kFreqGridSize; ++i)
    m_areaPoints[i + 1].x = FreqToSliderPos(g_FreqGrid[i], m_graphWidth) + kGraphLeftMargin;
  ComputeResponse();
}

// Centres a 16-pixel handle on the band's frequency and gain, held inside the graph. The label
// then goes 25 pixels below the handle, or 25 above when the handle is within 15 pixels of the
// bottom.
void CFilter::LayoutBandHandle() {
  const int w = m_graphWidth;
  const int h = m_graphHeight;
  int x0 = FreqToSliderPos(PlotFreq(m_freq), w) - 8;
  int y0 = GainToSliderPos(PlotGain(ShownGain()), h) - 8;
  x0 = std::max(x0, -8);
  y0 = std::max(y0, 0);
  // Bands with an index above 8 stop at the left edge instead of 8 pixels past it.
  if (x0 <= 0 && m_index > 8) x0 = 0;
  int x1 = x0 + 16;
  int y1 = y0 + 16;
  // Handles pushed past the right or bottom edge are moved back whole, keeping their 16-pixel
  // size.
  if (x1 > w) {
    x1 = w;
    x0 = w - 16;
  }
  if (y1 > h) {
    y1 = h;
    y0 = h - 16;
  }
  m_pointRect = {x0 + kGraphLeftMargin, y0 + kGraphTopMargin, x1 + kGraphLeftMargin,
                 y1 + kGraphTopMargin};
  const int l = m_pointRect.left, t = m_pointRect.top, r = m_pointRect.right,
            b = m_pointRect.bottom;
  const int edge = w + kGraphLeftMargin;
  bool placed = true;
  GRect label = m_labelRect;
  // The full peaking label gets 160 pixels, while in GEQ mode the label shows only the gain and
  // gets 50.
  if (m_kind == kPeaking && !m_geqMode) {
    if (r + 80 > edge) {
      label.right = edge;
      label.left = edge - 160;
    } else if (l - 60 < kGraphLeftMargin) {
      label.left = kGraphLeftMargin;
      label.right = 176;
    } else {
      label.left = l - 80;
      label.right = r + 80;
    }
  } else if (m_kind == kPeaking) {
    if (r + 20 > edge) {
      label.right = edge;
      label.left = edge - 50;
    } else if (l - 20 < kGraphLeftMargin) {
      label.left = kGraphLeftMargin;
      label.right = 86;
    } else {
      label.left = l - 25;
      label.right = r + 25;
    }
  } else if (m_kind == kLowShelf || m_kind == kHighShelf) {
    if (r + 110 > edge) {
      label.right = edge;
      label.left = edge - 116;
    } else {
      label.left = l;
      label.right = r + 90;
    }
  } else {
    // High- and low-pass filters leave the label where LayoutCrossoverHandle put it.
    placed = false;
  }
  if (placed) {
    label.top = t + 25;
    label.bottom = b + 25;
    if (b >= h - 15) {
      label.top = t - 25;
      label.bottom = b - 25;
    }
    m_labelRect = label;
  }
  LayoutQHandles();
}

// The band edges are freq x 2^(bw/2) and freq / 2^(bw/2): 1000 Hz at 2 octaves gives 2000 and 500.
// The Q handles sit 10 pixels below the centre for a boost and 10 above for a cut.
void CFilter::LayoutQHandles() {
  const GPoint c = m_pointRect.Centre();
  const int y = m_gain >= 0 ? c.y + 10 : c.y - 10;
  const double half = std::pow(2.0, std::clamp(m_bandwidth, -200.0, 200.0) / 2);
  const double upper = std::trunc(PlotFreq(m_freq * half));
  const int xu = FreqToSliderPos(PlotFreq(upper), m_graphWidth);
  m_rightQRect = {xu + 46, y - 4, xu + 54, y + 4};
  const int xl = FreqToSliderPos(PlotFreq(m_freq / half), m_graphWidth);
  m_leftQRect = {xl + 26, y - 4, xl + 34, y + 4};
}

// The crossover handle rides at -7 dB for a high-pass and -10 dB for a low-pass. It may reach 8
// pixels past the right edge.
void CFilter::LayoutCrossoverHandle() {
  const int w = m_graphWidth;
  int x0 = FreqToSliderPos(PlotFreq(m_freq), w) - 8;
  const int y0 = GainToSliderPos(m_kind == kHighPass ? -7.0 : -10.0, m_graphHeight);
  x0 = std::max(x0, -8);
  int x1 = x0 + 16;
  const int y1 = y0 + 16;
  if (x1 > w + 8) {
    x1 = w + 8;
    x0 = w - 8;
  }
  m_pointRect = {x0 + kGraphLeftMargin, y0 + kGraphTopMargin, x1 + kGraphLeftMargin,
                 y1 + kGraphTopMargin};
  if (m_kind != kHighPass && m_kind != kLowPass) return;
  const GRect& p = m_pointRect;
  m_labelRect.top = p.top - 15;
  if (p.right + 50 > w + kGraphLeftMargin) {
    m_labelRect.right = w + kGraphLeftMargin;
    m_labelRect.left = m_labelRect.right - 66;
  } else {
    m_labelRect.left = p.left;
    m_labelRect.right = p.right + 50;
  }
  m_labelRect.bottom = p.bottom + (m_kind == kHighPass ? 25 : 20);
}

// Builds and keeps the text for the handle label; for example, a low shelf gives "Lo 200Hz 6dB/Oct
// -3.0dB". A pass filter at slope kSlopeOff shows the off text instead of its frequency.
TextRef CFilter::FormatLabel() {
  const std::string gainPart =
      (IsBypassed() ? std::string("0.0") : Format("%.1f", m_gain)) + "dB";
  switch (m_kind) {
    case kPeaking:
      if (m_geqMode)
        m_labelText = TextRef::Plain(gainPart);
      else
        m_labelText = TextRef::Plain(Format("%dHz ", m_freq) +
                                     QText(g_QTable[ClampedBandwidthIndex(GetBandwidthIndex())]) + "Q " +
                                     gainPart);
      break;
    case kLowShelf:
    case kHighShelf:
      m_labelText = TextRef::Plain(std::string(m_kind == kLowShelf ? "Lo " : "Hi ") +
                                   Format("%dHz ", m_freq) + GetShelfSlopeText() + " " + gainPart);
      break;
    case kHighPass:
    case kLowPass:
      if (m_slope == kSlopeOff)
        m_labelText = {textid::kFilterOff, {}};
      else
        m_labelText = TextRef::Plain(Format("%dHz ", m_freq));
      break;
    default:
      break;
  }
  return m_labelText;
}

// ---------------------------------------------------------------------------
// Dragging

void CFilter::BeginPointDrag(GPoint pointer) {
  // Remembers where the pointer grabbed the handle, so the handle keeps that offset while dragged
  // rather than jumping under the pointer.
  const GPoint c = m_pointRect.Centre();
  m_dragOffset = {pointer.x - c.x, pointer.y - c.y};
}

void CFilter::BeginQDrag(GPoint) {}

int CFilter::DragPoint(GPoint pointer) {
  if (m_kind == kHighPass || m_kind == kLowPass) return 0;
  const int w = m_graphWidth;
  const int h = m_graphHeight;
  // Without a laid-out graph there is no scale to map the pointer through.
  if (w <= 0 || h <= 0) return 0;
  int x = pointer.x - m_dragOffset.x - kGraphLeftMargin;
  int y = pointer.y - m_dragOffset.y - kGraphTopMargin;
  x = std::max(x, 0);
  // x is capped at w / 0.912, past the graph's right edge: a width of 912 caps it at 1000.
  if (x >= w / 0.912) x = static_cast<int>(w / 0.912);
  y = std::clamp(y, 0, h);

  const int oldFreq = GetFreq();
  const int oldCode = GetGainCode();
  // In GEQ mode each band's frequency is fixed, and only the gain follows the pointer.
  if (!m_geqMode) m_freq = SliderPosToFreq(x, w);
  const double gain = std::clamp(SliderPosToGain(y, h), -12.0, 12.0);
  m_gain = gain;
  if (gain == 0.0) {
    m_bypass = 1;
  } else {
    m_bypass = 0;
    m_globalBypass = 0;
  }
  const int newFreq = GetFreq();
  const int newCode = GetGainCode();
  // A drag counts as a change when the frequency or gain code moves, or when the pointer is at the
  // top row.
  const int changed = (newFreq != oldFreq || newCode != oldCode || y <= 0) ? 1 : 0;
  bool edited = false;
  if (changed) {
    ApplyFreq(newFreq, 1);
    edited = true;
  }
  // Shelves are pulled back to the 2000 Hz limit that SetEqType also enforces.
  if ((m_kind == kLowShelf && newFreq > 2000) || (m_kind == kHighShelf && newFreq < 2000)) {
    ApplyFreq(2000, 1);
    edited = true;
  }
  if (edited) MarkDirty();
  // The gain is snapped to its code's tenth of a dB, so what is shown is what gets sent: code 233
  // gives 3.3 dB.
  m_gain = newCode * 0.1 - 20;
  if (m_owner) m_owner->SetModeValue(newCode);
  LayoutBandHandle();
  ComputeResponse();
  return changed;
}

// Returns 1 without a change when neither Q handle is being dragged. The bandwidth is 2 x log2 of
// the edge ratio: a left edge at 500 Hz on a 1000 Hz band gives 2 octaves.
int CFilter::DragQHandle(GPoint pointer) {
  if (m_graphWidth <= 0) return 0;
  if (!m_flags.leftQDragged && !m_flags.rightQDragged) return 1;
  const int edgeFreq = SliderPosToFreq(pointer.x - kGraphLeftMargin, m_graphWidth);
  const double ratio = m_flags.leftQDragged ? static_cast<double>(m_freq) / edgeFreq
                                            : static_cast<double>(edgeFreq) / m_freq;
  double bandwidth = 2 * Log10(ratio) / Log10(2.0);
  // An edge on the wrong side of a 0 Hz band gives no number: narrowest.
  if (std::isnan(bandwidth)) bandwidth = 0.05;
  bandwidth = std::clamp(bandwidth, 0.05, 3.0);
  m_bandwidth = bandwidth;
  // Re-quantising through the slider index keeps 0.01-octave steps and marks the band: 1.234 gives
  // index 118 and so 1.23.
  SetBandwidthFromSlider(GetBandwidthIndex());
  return 1;
}

// A high-pass can never pass above its partner's frequency, and a low-pass never below it. Styles
// 10 and 11 skip the left clamp, while styles 9, 10 and 11 cap x at the graph width.
int CFilter::DragCrossover(GPoint pointer, int partnerFreq) {
  const int w = m_graphWidth;
  if (w <= 0) return 0;
  int x = pointer.x - m_dragOffset.x - kGraphLeftMargin;
  const bool clampLeft = m_style != 10 && m_style != 11;
  const bool narrowRight = m_style == 9 || m_style == 10 || m_style == 11;
  if (clampLeft && x <= 0) {
    x = 0;
    if (m_kind == kHighPass) {
      // A high-pass dragged to the left edge goes to 20 Hz and is drawn flat.
      SetFreq(20, 1);
      SetFlat();
      LayoutCrossoverHandle();
      return 1;
    }
  }
  if (narrowRight)
    x = std::min(x, w);
  else if (x >= w / 0.912)
    x = static_cast<int>(w / 0.912);
  const int f = SliderPosToFreq(x, w);
  // A drag that lands on the current frequency changes nothing and returns 0.
  if (f == m_freq) return 0;
  if (m_kind == kHighPass) {
    SetFreq(std::min(f, partnerFreq), 1);
    return 1;
  }
  if (m_kind == kLowPass) {
    const int g = std::max(f, partnerFreq);
    SetFreq(g, 1);
    LayoutCrossoverHandle();
    // A low-pass at 40000 Hz is drawn flat, which matches the test in ComputeResponse.
    if (g == 40000)
      SetFlat();
    else
      ComputeResponse();
    return 1;
  }
  return 0;
}
