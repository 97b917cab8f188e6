// Speaker types (codes 0..30: position and driver range together), the table
// that holds the output map with the availability of every type, the rules
// that decide which types may still be chosen while others are in use, the
// left/right mirror pairs of the map and the default mix levels of a type.
#pragma once

#include <cstdint>

#include "model/DeviceCommands.h"

namespace speaker {

constexpr int kTypeCount = 31;            // codes 0..30
constexpr int kMaxType = 30;
constexpr int kTableSize = 43;
constexpr int kMapOffset = 31;            // entries 31..42: type of outputs 0..11
constexpr int kOutputs = device::kOutputCount;
constexpr int kPairCount = 6;
constexpr int kMixInputs = device::kMixInputCount;

// Availability of a type.
constexpr uint8_t kDisabled = 1;
constexpr uint8_t kSelected = 2;
constexpr uint8_t kEnabled = 3;

}  // namespace speaker

struct MirrorPair {
  int32_t first = 0;
  int32_t second = 0;
  int32_t used = 0;
};

struct SpeakerTypeState {
  // 0..30 availability of each type, 31..42 the output map.
  uint8_t table[speaker::kTableSize] = {};
  // The start-up table; its map is what the output map's "Default" restores.
  uint8_t defaults[speaker::kTableSize] = {};
  MirrorPair mirrorPairs[speaker::kPairCount] = {};
  // The same pairs with the left-side output first.
  MirrorPair stereoPairs[speaker::kPairCount] = {};
  // Non-zero: overlay that output's curve on the output page's graph.
  int curveOverlay[speaker::kOutputs] = {};
};

inline SpeakerTypeState g_SpeakerTypes{};

inline auto& SpeakerTypeTable = g_SpeakerTypes.table;
inline auto& SpeakerTypeDefaults = g_SpeakerTypes.defaults;
inline auto& g_MirrorPairs = g_SpeakerTypes.mirrorPairs;
inline auto& g_StereoPairs = g_SpeakerTypes.stereoPairs;
inline auto& g_CurveOverlay = g_SpeakerTypes.curveOverlay;

inline void ResetSpeakerTypeState() { g_SpeakerTypes = SpeakerTypeState{}; }

// Every entry of SpeakerTypeTable, the output map included, becomes Enabled.
void ResetSpeakerTypes();
// SelectSpeakerType of each output's type in output order; codes above 30
// are skipped.
void ApplyAllSpeakerTypes();
// Marks type `type` as taken by `output` (or freed), with the consequences
// for the other types of its group and its mirror side. Codes above 30
// change nothing.
void SelectSpeakerType(unsigned type, int output);
void DeselectSpeakerType(unsigned type, int output);
// The earliest output keeps a type held by several; the others get 0.
// True when anything was cleared.
bool RemoveDuplicateSpeakerTypes();
bool AnyOutputMapped();

// Output `output` takes type `type` in the one order the rules expect:
// its old type given up, the new one written, then taken. An output outside
// 0..11 or a code above 30 changes nothing (false).
bool ChangeSpeakerType(int output, unsigned type);
// A whole output map (12 types) becomes the table: every entry freed, the
// map written, duplicates cleared when asked, then every type taken.
// Returns true when duplicates were cleared; the caller then writes the
// cleaned map (entries 31..42) back to the device image and sends it.
bool LoadSpeakerMap(const uint8_t* types, bool removeDuplicates);

// Left/right partner of a type (1 <-> 7, 13 <-> 16, 22 <-> 23, ...), or 0.
int MirrorPartner(unsigned type);
// Pairs of outputs holding mirror types, in finding order; true when any.
bool FindMirrorPairs();
// The same pairs with the left-side output first.
bool FindStereoPairs();
// 0 left, 1 right, -1 none, of the type output `output` holds.
int SpeakerTypeSide(int output);
// True when both outputs hold ways of one multi-way speaker.
bool IsSameSpeakerGroup(int a, int b);

// The 16 default mix levels (100 or 0) of a speaker type. A code above 30
// has no defaults: false, `levels` unchanged.
bool SpeakerTypeMixLevels(unsigned type, uint8_t* levels);
