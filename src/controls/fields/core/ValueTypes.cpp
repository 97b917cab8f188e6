/*
 * Turns a numeric field's raw code into display text and reads typed text back into the code,
 * choosing the arithmetic by the field's value type. Display answers text for a code. Both commit
 * functions pass the text through Convert, which sorts the types into four groups: level types,
 * integer types, the voltage type 32, and a per-type switch for the rest. The silent read leaves
 * the code alone for out-of-range values, while a focus loss clamps them. Both commits then clamp
 * the code into the field's limits. The delay step follows g_WideRange, so delay texts depend on
 * that global as well as on the field.
 */
#include "controls/fields/core/ValueTypes.h"

#include <climits>
#include <cmath>
#include <cstdint>

#include "controls/fields/core/NumberText.h"
#include "model/Conversions.h"
#include "model/Filter.h"
#include "model/FreqTables.h"

namespace valuetypes {

namespace {

constexpr double kInchesPerMetre = 3.2808 * 12;  // 39.3696
constexpr double kFeetPerMetre = 3.2808;
// The millisecond step of each code for types 16 to 18 above the coarse range.
constexpr double kFineStepMs = 0.021;

// Speed of sound in m/s at the field's temperature.
double Sound(const NumFieldState& f, double base) { return base + 0.6 * (f.temperature - 50); }

// A double as a code: NaN is no code; anything else saturates to int.
std::optional<int> Saturate(double q) {
  // NaN, and doubles beyond int's range, are caught before the cast, because converting them to
  // int is undefined behaviour.
  if (std::isnan(q)) return std::nullopt;
  if (q >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (q <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(q);
}
// Nearest code, half up: what is shown reads back as its own code even when
// the quotient lands a hair below the integer.
std::optional<int> Nearest(double q) { return Saturate(std::floor(q + 0.5)); }
// Cuts toward zero, so -2.7 gives -2.
std::optional<int> Trunc(double q) { return Saturate(std::trunc(q)); }

// A value above b gives b, a value below a gives a (in that order, so limits
// given the wrong way round still give one answer).
template <class T>
T Limit(T v, T a, T b) {
  if (v > b) return b;
  if (v < a) return a;
  return v;
}

// An empty code (a NaN quotient) leaves pos unchanged.
void Store(NumFieldState& f, std::optional<int> code) {
  if (code) f.pos = *code;
}

void KeepInLimits(NumFieldState& f) { f.pos = Limit(f.pos, f.min, f.max); }

// The top code always shows exactly 20 ms. Any other code is pos times the step, so pos 480 at
// 1/48 ms gives 10 ms.
double DelayMs(const NumFieldState& f) { return f.pos == f.max ? 20.0 : f.pos * DelayStepMs(); }

// Only the presence of a unit text matters here; the language's own suffix is what gets appended.
std::string Suffix(const NumFieldState& f, const std::string& text) { return f.unit.empty() ? std::string() : text; }

// The level x = r * s - o of the level types.
double Level(const NumFieldState& f) { return f.pos * f.step - f.offset; }

std::string Int64(long long v) { return numtext::Int(v); }

// Either language's OFF is accepted, so a text typed before a language switch still reads.
bool IsOff(std::string_view text, const FieldTexts& t) { return text == t.chinese.off || text == t.english.off; }

}  // namespace

// 1/96 ms when g_WideRange is set, otherwise 1/48 ms.
double DelayStepMs() { return g_WideRange ? 1.0 / 96 : 1.0 / 48; }

double RoundHalfUp(double x, int n) {
  if (n < 0) n = 0;
  if (std::isnan(x)) return 0.0;
  // Scales by 10^(n+1) so that the digit after the n-th decimal lands in the units place. For
  // x=1.2356 and n=2: 12356 gives d=6, then 12350+10=12360, which is 1.236 after the divisions.
  // Each later step then rounds on its own digit.
  for (int i = 0; i < n + 1; ++i) x *= 10;
  // Beyond 64 bits nothing is left to round.
  if (!(std::fabs(x) < 9.0e18)) {
    for (int i = 0; i < n + 1; ++i) x /= 10;
    return x;
  }
  // The cast cuts toward zero. For a negative t, d is zero or negative and never reaches 5, so
  // -1.236 with n=2 becomes -12360, which gives -1.236.
  int64_t t = static_cast<int64_t>(x);
  const int64_t d = t % 10;
  t -= d;
  if (d >= 5) t += 10;
  double r = static_cast<double>(t);
  for (int i = 0; i < n + 1; ++i) r /= 10;
  return r;
}

// A linear scan where only a strictly smaller difference replaces the best, so ties keep the lower
// index.
int NearestQIndex(double q) {
  int best = 0;
  double bestDiff = std::fabs(g_QTable[0] - q);
  for (int i = 1; i < kQTableSize; ++i) {
    const double d = std::fabs(g_QTable[i] - q);
    if (d < bestDiff) {
      bestDiff = d;
      best = i;
    }
  }
  return best;
}

std::optional<std::string> Display(NumFieldState& f, const FieldTexts& texts, bool chinese) {
  const FieldLangTexts& t = texts.Of(chinese);
  // Widened to long long so that sums and products such as r*step or 2*r cannot overflow int.
  const long long r = f.pos;
  switch (f.type) {
    case 0:
    case 19:
      // Three decimals: pos 480 at 1/48 ms shows "10.000".
      return numtext::Fixed(RoundHalfUp(DelayMs(f), 3), 3) + Suffix(f, t.ms);
    case 1: {
      // ms times m/s over 1000 gives metres, and times 100 gives cm. At temperature code 75 (25 C)
      // the speed is 331+15=346 m/s, so 10 ms shows "346".
      const double cm = DelayMs(f) * Sound(f, 331.0) / 1000 * 100;
      return numtext::Fixed(RoundHalfUp(cm, 0), 0) + Suffix(f, t.cm);
    }
    case 2: {
      // The top code alone uses a base of 331.4 m/s.
      const double speed = Sound(f, f.pos == f.max ? 331.4 : 331.0);
      const double inches = DelayMs(f) * speed / 1000 * kInchesPerMetre;
      return numtext::Fixed(RoundHalfUp(inches, 0), 0) + Suffix(f, t.inch);
    }
    case 3:
      // Centred on max/2: with max 200, pos 100 shows "0.0" and pos 110 shows "1.0" at step 0.1.
      return numtext::Fixed((r - f.max / 2) * f.step, 1);
    case 4:
    case 33:
      if (f.type == 33) KeepInLimits(f);
      return Int64(f.pos);
    case 5:
      // Codes 0..6 are tenths from 0.3 to 0.9 ms. From code 7 on the text is whole milliseconds,
      // so code 7 shows "1ms".
      if (f.pos <= 6) return numtext::Fixed((r + 3) * 0.1, 1) + "ms";
      return Int64(r - 6) + "ms";
    case 6:
      return Int64(r) + f.unit;
    case 7:
      // Code 0 shows 0.05, the lower end that Convert's type 7 accepts.
      return numtext::Fixed(r * f.step + 0.05, 2);
    case 8:
      return Int64(r) + "Hz";
    case 9:
      return f.pos == f.max ? std::string("20000Hz") : Int64(r) + "Hz";
    case 10:
      return numtext::Fixed(Level(f), 1);
    case 11: {
      const double q = GetQ(f.pos);
      // Two decimals above Q 10, three otherwise.
      return numtext::Fixed(q, q > 10 ? 2 : 3);
    }
    case 12: {
      const long long c = r - 50;
      // Rounded half up by adding 0.5 before the cut. Code 75 gives 25 C and 77.5, so the text is
      // "25C(77F)".
      const long long fahrenheit = Trunc(c * 1.8 + 32 + 0.5).value_or(0);
      return Int64(c) + "C(" + Int64(fahrenheit) + "F)";
    }
    case 13:
      return Int64(Trunc(r * f.step).value_or(0)) + "%" + f.unit;
    case 14:
      return numtext::Fixed(r * 0.01, 2) + f.unit;
    case 15:
      return Int64(f.pos > f.max ? f.max : r) + f.unit;
    case 16:
      // Below code 9616 each code is 0.0104 ms. Code 9616 shows exactly 100.000, and each code
      // above adds kFineStepMs.
      if (f.pos < 9616) return numtext::Fixed(r * 0.0104, 4);
      if (f.pos == 9616) return numtext::Fixed(100, 3);
      return numtext::Fixed(100 + (r - 9616) * kFineStepMs, 3);
    case 17:
      return numtext::Fixed(r * kFineStepMs * Sound(f, 331.4) / 1000 * 100, 3);
    case 18:
      return numtext::Fixed(r * kFineStepMs * Sound(f, 331.4) / 1000 * kFeetPerMetre, 3);
    case 20:
      return Int64(Trunc(r * f.step).value_or(0)) + f.unit;
    case 21:
      return numtext::Fixed(r * 0.1, 1) + f.unit;
    case 22:
      // Shows twice the code, with codes above max shown as max.
      return Int64(2 * (f.pos > f.max ? static_cast<long long>(f.max) : r)) + f.unit;
    case 23:
      if (f.pos == 20) return t.off;
      if (f.unit == "dBu") return numtext::Fixed(Level(f), 0) + "dBu";
      return numtext::Fixed(Level(f), 1) + "dB";
    case 24:
      return numtext::Fixed(Level(f), 1) + "dBu";
    case 25:
      if (f.pos == f.min) return t.off;
      return numtext::Fixed(Level(f), 0) + "dB";
    case 26:
      KeepInLimits(f);
      return numtext::Fixed(Level(f), 0) + (f.unit.empty() ? "" : "dB");
    case 27:
      return Int64(Trunc(r * f.step).value_or(0)) + "dB" + f.unit;
    case 28:
      if (f.pos == f.min) return std::string("20Hz");
      if (f.pos == f.max) return std::string("1000Hz");
      return Int64(r) + "Hz";
    case 29:
      if (f.pos == f.min) return std::string("5000Hz");
      if (f.pos == f.max) return std::string("20000Hz");
      return Int64(r) + "Hz";
    case 30:
      if (f.pos == f.max) return t.off;
      return numtext::Fixed(Level(f), 1) + "dBu";
    case 31:
      // Codes below 100 are the R side and codes above are the L side, so 70 gives "R_30%" and 130
      // gives "L_30%". Code 100 shows the English OFF in both languages, and a code past max shows
      // an empty text.
      if (f.pos <= 99) return "R_" + Int64(100 - r) + "%";
      if (f.pos == 100) return texts.english.off;
      if (f.pos <= f.max) return "L_" + Int64(r - 100) + "%";
      return std::string();
    case 32:
      KeepInLimits(f);
      if (f.pos == f.max) return t.off;
      // Level 0 dB gives 2.2*10^0, shown as "2.200Vpp".
      return numtext::Fixed(2.2 * std::pow(10.0, Level(f) / 20), 3) + "Vpp";
    case 34:
      KeepInLimits(f);
      // Two degrees per code above min.
      return Int64((static_cast<long long>(f.pos) - f.min) * 2) + "\u00b0";
    case 38:
      KeepInLimits(f);
      // An inverted level: a higher code gives a lower percentage.
      return numtext::Fixed(f.offset - f.pos * f.step, 0) + "%";
    case 40:
      if (f.pos == 1) return std::string("1:1");
      // Code 1 is "1:1". Otherwise r+9 is split into whole and tenth, so r=16 gives 25 and the
      // text "2.5:1".
      return Int64((r + 9) / 10) + "." + Int64((r + 9) % 10) + ":1";
    default:
      // No text for the type, so the field keeps what it shows.
      return std::nullopt;
  }
}

namespace {

// The level of an OFF text for the level types.
double OffLevel(int type) {
  // The level an OFF text stands for; StoreLevel then clamps it into the field's range.
  switch (type) {
    case 23: return -100;
    case 24: return 20;
    case 30: return 12;
    case 25: return -60;
    case 32: return 12;
    default: return 0;
  }
}

// The level types 10, 23, 24, 25, 26, 30, 38 and 32 after their level v is known.
void StoreLevel(NumFieldState& f, double v) {
  const double s = f.step, o = f.offset;
  // Type 38 shows o - pos*s, so the code is (o - v)/s and its level limits are swapped. The other
  // types use pos*s - o: with s 0.5 and o 60, a level of -10 gives code 100.
  if (f.type == 38) {
    v = Limit(v, o - f.max * s, o - f.min * s);
    Store(f, Nearest((o - v) * 10 / (s * 10)));
  } else {
    v = Limit(v, f.min * s - o, f.max * s - o);
    Store(f, Nearest((v + o) * 10 / (s * 10)));
  }
}

// Delay in milliseconds of a typed distance in metres at `speed`.
void StoreDistance(NumFieldState& f, double metres, double speed) {
  // Below 20 ms the nearest step is stored; from 20 ms on the top code is stored, which Display
  // shows as exactly 20 ms.
  const double ms = 1000 * metres / speed;
  if (ms < 20)
    Store(f, Nearest(ms / DelayStepMs()));
  else
    f.pos = f.max;
}

// Conversions shared by the focus loss and the silent read; the silent read
// leaves the code where a typed value lies outside a type's range.
void Convert(NumFieldState& f, std::string_view text, const FieldTexts& texts, bool silent) {
  const int type = f.type;
  const bool levelType = type == 10 || type == 23 || type == 24 || type == 25 || type == 26 || type == 30 ||
                         type == 38;
  if (levelType) {
    // OFF is checked first because it is not a number and would otherwise change nothing.
    if (IsOff(text, texts)) return StoreLevel(f, OffLevel(type));
    if (const auto v = numtext::LeadingNumber(text)) StoreLevel(f, *v);
    return;
  }
  // These types read through LeadingInt, so "12.7" reads as 12.
  if (type == 4 || type == 6 || type == 8 || type == 9 || type == 28 || type == 29 || type == 33 ||
      type == 34) {
    // Only the English OFF is known to these types; it changes nothing.
    if (!silent && (type == 4 || type == 8 || type == 9) && text == texts.english.off) return;
    const auto a = numtext::LeadingInt(text);
    if (!a) return;
    switch (type) {
      case 34: {
        // Two degrees per code from code 20: 90 degrees gives 65. The silent read skips the 0..360
        // clamp.
        const int deg = silent ? *a : Limit(*a, 0, 360);
        f.pos = Limit(deg / 2 + 20, f.min, f.max);
        return;
      }
      case 6:
      case 33:
        f.pos = Limit(*a, f.min, f.max);
        return;
      default:
        // The silent read leaves the code for out-of-range numbers; a focus loss clamps them.
        if (silent && (*a < f.min || *a > f.max)) return;
        f.pos = Limit(*a, f.min, f.max);
        return;
    }
  }
  if (type == 32) {
    if (silent) return;
    double v = OffLevel(32);
    if (!IsOff(text, texts)) {
      const auto volts = numtext::LeadingNumber(text);
      if (!volts) return;
      // No level has a voltage of zero or below: the lowest one.
      if (*volts <= 0) {
        f.pos = f.min;
        return;
      }
      // The inverse of Display's 2.2*10^(level/20): 2.2 V gives a level of 0.
      v = 20 * Log10(*volts / 2.2);
    }
    return StoreLevel(f, v);
  }

  const auto num = numtext::LeadingNumber(text);
  if (!num) return;
  double v = *num;
  const double s = f.step;
  switch (type) {
    case 0:
    case 19: {
      // The silent read of type 19 accepts up to 60 ms. Values above 20 then pass through Nearest
      // and the final clamp into the limits.
      const double top = type == 19 && silent ? 60 : 20;
      if (silent) {
        if (v < 0 || v > top) return;
        if (v == 20) {
          f.pos = f.max;
          return;
        }
        Store(f, Nearest(v / DelayStepMs()));
        return;
      }
      if (v < 0)
        f.pos = f.min;
      else if (v >= 20)
        f.pos = f.max;
      else
        Store(f, Nearest(v / DelayStepMs()));
      return;
    }
    case 1: {
      const double speed = Sound(f, 331.0);
      double m = v / 100;
      // The distance in metres that sound covers in 20 ms.
      const double top = speed / 1000 * 20;
      // The range as shown: the text of the longest delay reads back too.
      if (silent && (v < 0 || v > RoundHalfUp(top * 100, 0))) return;
      StoreDistance(f, Limit(m, 0.0, top), speed);
      return;
    }
    case 2: {
      const double speed = Sound(f, 331.4);
      const double top = speed / 1000 * 20 * kInchesPerMetre;
      if (silent && (v < 0 || v > RoundHalfUp(top, 0))) return;
      StoreDistance(f, Limit(v, 0.0, top) / kInchesPerMetre, speed);
      return;
    }
    case 3: {
      // h is the code that shows zero.
      const int h = f.max / 2;
      if (silent) {
        if (v < -h * s || v > h * s) return;
      } else if (v > h * s) {
        v = h * s;
      } else if (v < -h * s) {
        v = (static_cast<double>(f.min) - h) * s;
      }
      Store(f, Nearest(h + v / s));
      return;
    }
    case 5: {
      if (!silent) {
        // A focus loss pulls v into 0.3..max-6. A silent value between 0.9 and 1 then matches
        // neither scale below.
        if (v < 0.3) v = 0.3;
        if (v + 6 > f.max) v = f.max - 6.0;
      }
      // Tenths of a millisecond below 1 ms, whole milliseconds from 1 ms on;
      // a value between the two scales leaves the code.
      if (v >= 0.3 && v <= 0.9)
        Store(f, Nearest((v - 0.3) / 0.1));
      else if (v >= 1 && v <= f.max - 6.0)
        Store(f, Nearest(v + 6));
      return;
    }
    case 7:
      if (silent) {
        if (v < 0.05 || v > 3.0) return;
        // The code counts steps from 0.05: with s 0.05, a value of 1.0 gives 19.
        Store(f, Nearest((v - 0.05) * ((1 / s) * 10) / 10));
        return;
      }
      v = Limit(v, 0.05, 3.0);
      Store(f, Nearest((v - 0.05 + 0.0000011) * ((1 / s) * 10) / 10));
      return;
    case 11:
      if (silent && (v < g_QTable[kBandwidthIndexMax] || v > g_QTable[0])) return;
      // The value is held between the two table ends, then mapped to the index of the nearest Q.
      f.pos = NearestQIndex(Limit(v, g_QTable[kBandwidthIndexMax], g_QTable[0]));
      return;
    case 13:
    case 20:
    case 27:
      if (silent && (v < f.min * s || v > f.max * s)) return;
      // Truncates rather than rounding: with s 0.5, 3.9 gives 7.8 and so code 7.
      Store(f, Trunc(Limit(v, f.min * s, f.max * s) / s));
      return;
    case 14:
      if (silent && (v < f.min * 0.01 || v > f.max * 0.01)) return;
      Store(f, Nearest(100 * Limit(v, f.min * 0.01, f.max * 0.01)));
      return;
    case 15:
    case 22:
      // Type 22 shows twice its code, so the text is halved first and then rounded. Type 15
      // truncates instead.
      if (type == 22) v /= 2;
      if (silent && (v < f.min || v > f.max)) return;
      v = Limit(v, static_cast<double>(f.min), static_cast<double>(f.max));
      Store(f, type == 22 ? Nearest(v) : Trunc(v));
      return;
    case 16:
      if (silent && (v < 0 || v > 8400)) return;
      if (v < 0)
        f.pos = f.min;
      else if (v > 8400)
        f.pos = f.max;
      else
        Store(f, Nearest(v / kFineStepMs));
      return;
    case 17:
    case 18: {
      const double speed = Sound(f, 331.4);
      const double perMetre = type == 17 ? 100 : kFeetPerMetre;
      // The longest distance, in cm or feet, for the 8400 ms that type 16 accepts.
      const double top = speed / 1000 * 8400 * perMetre;
      if (silent && (v < 0 || v > top)) return;
      const double m = Limit(v, 0.0, top) / perMetre;
      Store(f, Nearest(1000 * m / speed / kFineStepMs));
      return;
    }
    case 21:
      if (silent && (v < f.min * 0.1 || v > f.max * 0.1)) return;
      // Tenths: 2.5 gives code 25.
      Store(f, Nearest(10 * Limit(v, f.min * 0.1, f.max * 0.1)));
      return;
    default:
      return;
  }
}

// Types whose typed text is read on every focus loss, modified or not.
bool ReadsUnmodified(int type) { return type == 4 || type == 8 || type == 9 || type == 28 || type == 29; }

// Types 12, 31, 35 to 37, 39 and 40, and any type outside 0..40, are never read back.
bool HasConversion(int type) {
  switch (type) {
    case 12:
    case 31:
    case 35:
    case 36:
    case 37:
    case 39:
    case 40:
      return false;
    default:
      return type >= 0 && type <= 40;
  }
}

}  // namespace

bool CommitOnFocusLoss(NumFieldState& f, std::string_view text, bool modified, const FieldTexts& texts) {
  // The ratio type reads nothing back, but typed text gives way to its value.
  if (f.type == 40) return modified;
  if (!HasConversion(f.type)) return false;
  // These types convert even when nothing was typed, but only `modified` decides the returned
  // flag.
  if (modified || ReadsUnmodified(f.type)) {
    Convert(f, text, texts, false);
    // Several branches store a Nearest result without clamping, so the limits are applied here
    // after every conversion.
    KeepInLimits(f);
  }
  return modified;
}

// Reads whether or not anything was typed, and reports nothing.
void CommitSilently(NumFieldState& f, std::string_view text, const FieldTexts& texts) {
  if (!HasConversion(f.type)) return;
  Convert(f, text, texts, true);
  KeepInLimits(f);
}

std::optional<std::string> RefreshOffText(NumFieldState& f, std::string_view current, const FieldTexts& texts,
                                          bool chinese) {
  // Types 0..2 carry a language suffix, so their whole text is rebuilt. Other types only swap an
  // OFF text for the other language's OFF.
  if (f.type >= 0 && f.type <= 2) return Display(f, texts, chinese);
  if (chinese && current == texts.english.off) return texts.chinese.off;
  if (!chinese && current == texts.chinese.off) return texts.english.off;
  return std::nullopt;
}

}  // namespace valuetypes
