// What a speaker type, a crossover slope and a crossover family may be, in
// one place, so that a file the program writes always loads back.
//   - The device's image and the tree keep what the device sent, byte for
//     byte, so that it goes back to the device unchanged (the preset,
//     all-presets and JSON files are copies of that image and take any
//     byte). Nothing there uses such a value as a table index.
//   - The output map (speaker types and crossovers of the 12 outputs) is
//     where the values are read as what they mean: its file refuses an
//     unusable one on load, like any damaged file (a load is all or
//     nothing), and its save replaces one taken from the image or the tree,
//     with a trace line, so the program never writes a map it would refuse.
#pragma once

#include <cstdint>

#include "model/SpeakerTypes.h"

namespace value_rules {

// Speaker types 0..30; 0 is "no type", the code an output without a place
// in the map already holds.
constexpr int kMaxSpeakerType = speaker::kMaxType;
constexpr int kNoSpeakerType = 0;
// Crossover slopes 0..7 are 6..48 dB/oct, 8 is off.
constexpr int kMaxSlope = 8;
// Families: 0 Linkwitz-Riley, 1 Butterworth, 2 Bessel.
constexpr int kMaxFamily = 2;
// What replaces an unusable slope or family: the shape every speaker type's
// crossover starts from (Bessel, 12 dB/oct). Never "off", so that a
// tweeter's high-pass filter is never opened up by a replacement.
constexpr int kFallbackSlope = 1;
constexpr int kFallbackFamily = 2;

// Outputs in the output map: system block 6 holds outputs 0..7, bytes 0..3
// of system block 7 outputs 8..11 (its other bytes are not speaker types).
constexpr int kMapOutputs = speaker::kOutputs;
constexpr int kMapTypesInBlock6 = 8;
constexpr int kMapTypesInBlock7 = kMapOutputs - kMapTypesInBlock6;

constexpr bool IsSpeakerType(int v) { return v >= 0 && v <= kMaxSpeakerType; }
constexpr bool IsSlope(int v) { return v >= 0 && v <= kMaxSlope; }
constexpr bool IsFamily(int v) { return v >= 0 && v <= kMaxFamily; }

// Every type of `n` is a speaker type.
bool AreSpeakerTypes(const uint8_t* types, int n);
// A crossover record in image order (u16 high-pass frequency, family,
// slope, u16 low-pass frequency, family, slope) with usable families and
// slopes.
bool IsCrossoverRecord(const uint8_t* record);

// The value itself when it is usable, else its replacement; a replacement
// is traced with `where`, the entry that took the value in.
int UsableSpeakerType(int v, const char* where);
int UsableSlope(int v, const char* where);
int UsableFamily(int v, const char* where);
// Replaces, in place, every unusable type among `n`; true when any was.
bool UseSpeakerTypes(uint8_t* types, int n, const char* where);
// Replaces, in place, an unusable family or slope of a crossover record (the
// fields IsCrossoverRecord checks); true when any was.
bool UseCrossoverRecord(uint8_t* record, const char* where);

}  // namespace value_rules
