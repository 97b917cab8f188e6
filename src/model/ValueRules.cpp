/*
 * Checks speaker types and crossover records against the limits in the header, and repairs them.
 * Each Usable* function returns the value when it is in range and its replacement when it is not,
 * and every replacement goes through one trace helper. The Use* functions apply those replacements
 * in place over a type array or an 8-byte record, and report whether any byte changed. The static
 * asserts tie the header's limits to CFilter's own codes and to the map's output counts.
 */
#include "model/ValueRules.h"

#include <string>

#include "model/Filter.h"
#include "platform/Trace.h"

namespace value_rules {

// The header's highest slope must be CFilter's "off" code, and its highest family and fallback
// family must be CFilter's Bessel code. The build fails if either side changes alone.
static_assert(kMaxSlope == CFilter::kSlopeOff);
static_assert(kMaxFamily == CFilter::kBessel && kFallbackFamily == CFilter::kBessel);
static_assert(kMapOutputs == 12 && kMapTypesInBlock7 == 4);

namespace {

// The one place a replaced value is reported.
void TraceReplaced(const char* what, int value, int replacement, const char* where) {
  // Returns before any string is built, so nothing is formatted while model tracing is off.
  if (!Trace::On(Trace::kModel)) return;
  Trace::Write(Trace::kModel, std::string(where ? where : "?") + ": " + what + " " +
                                  std::to_string(value) + " is not usable, " +
                                  std::to_string(replacement) + " taken instead");
}

// For example, UsableSlope(9, "map load") gets ok == false, traces "map load: crossover slope 9 is
// not usable, 1 taken instead" and returns 1. With a usable value it returns that value and traces
// nothing.
int Usable(bool ok, const char* what, int v, int replacement, const char* where) {
  if (ok) return v;
  TraceReplaced(what, v, replacement, where);
  return replacement;
}

}  // namespace

bool AreSpeakerTypes(const uint8_t* types, int n) {
  // A null array passes only when there is nothing to check, that is, when n is zero or negative.
  if (!types) return n <= 0;
  for (int i = 0; i < n; ++i)
    if (!IsSpeakerType(types[i])) return false;
  return true;
}

bool IsCrossoverRecord(const uint8_t* record) {
  if (!record) return false;
  // Bytes 2,3 and 6,7 are the family and slope of the high-pass and low-pass halves. The u16
  // frequencies in bytes 0..1 and 4..5 are not checked.
  return IsFamily(record[2]) && IsSlope(record[3]) && IsFamily(record[6]) && IsSlope(record[7]);
}

int UsableSpeakerType(int v, const char* where) {
  return Usable(IsSpeakerType(v), "speaker type", v, kNoSpeakerType, where);
}

int UsableSlope(int v, const char* where) {
  return Usable(IsSlope(v), "crossover slope", v, kFallbackSlope, where);
}

int UsableFamily(int v, const char* where) {
  return Usable(IsFamily(v), "crossover family", v, kFallbackFamily, where);
}

bool UseSpeakerTypes(uint8_t* types, int n, const char* where) {
  if (!types) return false;
  bool replaced = false;
  for (int i = 0; i < n; ++i) {
    const int usable = UsableSpeakerType(types[i], where);
    // The replacement differs from the byte only when the byte was out of range, so only those
    // bytes are written.
    if (usable != types[i]) {
      types[i] = static_cast<uint8_t>(usable);
      replaced = true;
    }
  }
  return replaced;
}

bool UseCrossoverRecord(uint8_t* record, const char* where) {
  if (!record) return false;
  bool replaced = false;
  // k = 2 is the high-pass half and k = 6 the low-pass half; each half's slope is the byte after
  // its family.
  for (int k : {2, 6}) {
    const int family = UsableFamily(record[k], where);
    const int slope = UsableSlope(record[k + 1], where);
    // Both halves are always repaired, because family and slope are computed before this line;
    // `replaced` only collects whether either half changed.
    replaced = replaced || family != record[k] || slope != record[k + 1];
    record[k] = static_cast<uint8_t>(family);
    record[k + 1] = static_cast<uint8_t>(slope);
  }
  return replaced;
}

}  // namespace value_rules
