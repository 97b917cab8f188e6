/*
 * Keeps the availability of the 31 speaker types in step with the output map stored in
 * SpeakerTypeTable. Each type is Disabled, Selected or Enabled. Taking or freeing a type reworks
 * the other types of its side group or its centre or subwoofer trio, and a side's arrangement is
 * then copied onto the opposite side. ChangeSpeakerType and LoadSpeakerMap keep the required order
 * of freeing, writing and taking. The remaining functions derive mirror and stereo pairs, an
 * output's side, same-group tests and default mix levels from the map.
 */
#include "model/SpeakerTypes.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

using namespace speaker;

// These values index the side-group arrays below, and kRoles is their count, 6.
enum Role { T, M, W, MT, MW, F, kRoles };

// Side groups in role order T, M, W, MT, MW, F.
constexpr int kFrontLeft[kRoles] = {1, 2, 3, 4, 5, 6};
constexpr int kFrontRight[kRoles] = {7, 8, 9, 10, 11, 12};
// Rear codes are not consecutive: roles M, MT and MW take codes from 25..30, so the rear left
// group reads 13, 25, 14, 26, 27, 15.
constexpr int kRearLeft[kRoles] = {13, 25, 14, 26, 27, 15};
constexpr int kRearRight[kRoles] = {16, 28, 17, 29, 30, 18};

struct Side {
  const int* own;
  const int* other;
  Role role;
};

// The side group of a front or rear type, with the role it plays there.
bool FindSide(unsigned type, Side& out) {
  // Each row pairs a side group with its opposite. The codes are distinct across groups, so at
  // most one row matches. Type 0 and the centre and subwoofer codes find nothing.
  const int* groups[4][2] = {{kFrontLeft, kFrontRight},
                             {kFrontRight, kFrontLeft},
                             {kRearLeft, kRearRight},
                             {kRearRight, kRearLeft}};
  for (auto& g : groups)
    for (int r = 0; r < kRoles; ++r)
      if (static_cast<unsigned>(g[0][r]) == type) {
        out = {g[0], g[1], static_cast<Role>(r)};
        return true;
      }
  return false;
}

// Both return references into SpeakerTypeTable; callers keep type codes within 0..30 and outputs
// within 0..11.
uint8_t& At(int type) { return SpeakerTypeTable[type]; }
uint8_t& OutputType(int output) { return SpeakerTypeTable[kMapOffset + output]; }

// Frees a type only if it was Disabled; a Selected type stays Selected.
void En(int type) {
  if (At(type) == kDisabled) At(type) = kEnabled;
}
// When the condition fails, the type is disabled even if it was Selected.
void EnOr1(bool cond, int type) {
  if (cond) En(type);
  else At(type) = kDisabled;
}

// True when neither side's entry of `role` is selected.
bool NoRole(const Side& s, Role role) {
  // Both sides are checked because a selection on either one constrains the other: MW selected on
  // the right makes NoRole(s, MW) false for the left as well.
  return At(s.own[role]) != kSelected && At(s.other[role]) != kSelected;
}
// Only the ways T..MW are checked; F is left out.
bool NoWays(const Side& s) {
  for (int r = T; r <= MW; ++r)
    if (!NoRole(s, static_cast<Role>(r))) return false;
  return true;
}

// The other side offers the arrangement of the side just edited; a type
// selected there stays selected, and the mirror of a selected type is free.
void MirrorStep(const Side& s) {
  // Copies each role's state to the opposite side. An own Selected entry shows as Enabled
  // opposite, and an entry already Selected opposite is never overwritten. For example, left T
  // selected with left MT disabled makes right T Enabled and right MT Disabled.
  for (int r = 0; r < kRoles; ++r) {
    if (At(s.other[r]) == kSelected) continue;
    At(s.other[r]) = At(s.own[r]) == kSelected ? kEnabled : At(s.own[r]);
  }
}

void SelectSideType(const Side& s) {
  const int* g = s.own;
  switch (s.role) {
    case T:
      At(g[T]) = kSelected;
      // With T taken, M and W stay open unless MW is selected on either side, and MW stays open
      // only while neither M nor W is selected anywhere.
      EnOr1(NoRole(s, MW), g[M]);
      EnOr1(NoRole(s, MW), g[W]);
      At(g[MT]) = kDisabled;
      EnOr1(NoRole(s, M) && NoRole(s, W), g[MW]);
      At(g[F]) = kDisabled;
      break;
    case M:
      En(g[T]);
      At(g[M]) = kSelected;
      En(g[W]);
      At(g[MT]) = At(g[MW]) = At(g[F]) = kDisabled;
      break;
    case W:
      // With W taken, T and M stay open unless MT is selected on either side; MT needs neither M
      // nor T selected.
      EnOr1(NoRole(s, MT), g[T]);
      EnOr1(NoRole(s, MT), g[M]);
      At(g[W]) = kSelected;
      EnOr1(NoRole(s, M) && NoRole(s, T), g[MT]);
      At(g[MW]) = At(g[F]) = kDisabled;
      break;
    case MT:
      // A combined way excludes the single ways it covers: MT shuts T and M, and MW shuts M and W.
      At(g[T]) = At(g[M]) = kDisabled;
      En(g[W]);
      At(g[MT]) = kSelected;
      At(g[MW]) = At(g[F]) = kDisabled;
      break;
    case MW:
      En(g[T]);
      At(g[M]) = At(g[W]) = At(g[MT]) = kDisabled;
      At(g[MW]) = kSelected;
      At(g[F]) = kDisabled;
      break;
    case F:
      for (int r = T; r <= MW; ++r) At(g[r]) = kDisabled;
      At(g[F]) = kSelected;
      break;
    default:
      break;
  }
  MirrorStep(s);
}

void DeselectSideType(const Side& s) {
  const int* g = s.own;
  // Full range reopens only when no way T..MW is selected on either side.
  auto fullRange = [&] { At(g[F]) = NoWays(s) ? kEnabled : kDisabled; };
  switch (s.role) {
    case T:
      At(g[T]) = kEnabled;
      // NoRole(s, T) now tests only the other side, because the own T was just freed, so a right T
      // that is still selected keeps left MT closed.
      if (NoRole(s, M) && NoRole(s, T) && NoRole(s, MW)) At(g[MT]) = kEnabled;
      fullRange();
      break;
    case M:
      At(g[M]) = kEnabled;
      if (NoRole(s, M)) {
        if (At(g[T]) == kEnabled) At(g[MT]) = kEnabled;
        if (At(g[W]) == kEnabled) At(g[MW]) = kEnabled;
      }
      fullRange();
      break;
    case W:
      At(g[W]) = kEnabled;
      if (NoRole(s, M) && NoRole(s, W) && NoRole(s, MT)) At(g[MW]) = kEnabled;
      fullRange();
      break;
    case MT:
      At(g[MT]) = kEnabled;
      if (NoRole(s, MT)) At(g[T]) = At(g[M]) = kEnabled;
      if (NoRole(s, MT) && NoRole(s, W)) At(g[MW]) = kEnabled;
      fullRange();
      break;
    case MW:
      At(g[MW]) = kEnabled;
      if (NoRole(s, MW)) At(g[M]) = At(g[W]) = kEnabled;
      if (NoRole(s, MW) && NoRole(s, T)) At(g[MT]) = kEnabled;
      fullRange();
      break;
    case F:
      // Freeing F reopens the ways only if F is not still selected on the other side.
      if (At(s.other[F]) != kSelected)
        for (int r = T; r <= MW; ++r) At(g[r]) = kEnabled;
      At(g[F]) = kEnabled;
      break;
    default:
      break;
  }
  MirrorStep(s);
}

// Centre (19, 20, 21) and subwoofer (22, 23, 24) groups: two ways and a
// type that stands for both.
void SelectTrio(int a, int b, int both, unsigned type) {
  // Choosing one way keeps the other open and closes the combined type; choosing the combined type
  // closes both ways. The trios are not mirrored.
  if (type == static_cast<unsigned>(a)) {
    At(a) = kSelected;
    En(b);
    At(both) = kDisabled;
  } else if (type == static_cast<unsigned>(b)) {
    En(a);
    At(b) = kSelected;
    At(both) = kDisabled;
  } else {
    At(a) = At(b) = kDisabled;
    At(both) = kSelected;
  }
}

void DeselectTrio(int a, int b, int both, unsigned type) {
  if (type == static_cast<unsigned>(a)) {
    At(a) = kEnabled;
    // Freeing one way reopens the combined type only if the other way is not still selected.
    At(both) = At(b) == kSelected ? kDisabled : kEnabled;
  } else if (type == static_cast<unsigned>(b)) {
    At(b) = kEnabled;
    At(both) = At(a) == kSelected ? kDisabled : kEnabled;
  } else {
    At(a) = At(b) = At(both) = kEnabled;
  }
}

bool FindPairs(MirrorPair* pairs) {
  for (int e = 0; e < kPairCount; ++e) pairs[e].used = 0;
  // Works in output order: each output pairs with the first later output holding its partner type,
  // and the pair goes into the first unused slot. Once all six slots are used, further pairs are
  // not stored. Outputs already paired are not skipped, so repeated types can put one output in
  // two pairs.
  for (int i = 0; i < kOutputs - 1; ++i) {
    const int partner = MirrorPartner(OutputType(i));
    if (partner == 0) continue;
    for (int j = i + 1; j < kOutputs; ++j) {
      if (OutputType(j) != partner) continue;
      for (int e = 0; e < kPairCount; ++e)
        if (!pairs[e].used) {
          pairs[e] = {i, j, 1};
          break;
        }
      break;
    }
  }
  for (int e = 0; e < kPairCount; ++e)
    if (pairs[e].used) return true;
  return false;
}

bool InSet(unsigned t, std::initializer_list<unsigned> set) {
  return std::find(set.begin(), set.end(), t) != set.end();
}

}  // namespace

// Filling with kEnabled (3) also writes code 3 into every map entry, so the map has to be
// rewritten afterwards, as LoadSpeakerMap does.
void ResetSpeakerTypes() { std::memset(SpeakerTypeTable, kEnabled, sizeof SpeakerTypeTable); }

void ApplyAllSpeakerTypes() {
  for (int k = 0; k < kOutputs; ++k) {
    const unsigned t = OutputType(k);
    // Types are taken in output order, so a later output's rules overwrite states written for an
    // earlier one.
    if (t <= kMaxType) SelectSpeakerType(t, k);
  }
}

void SelectSpeakerType(unsigned type, int /*output*/) {
  if (type > kMaxType) return;
  Side side;
  // Every code 0..30 reaches exactly one branch: 0, a side group (1..18 and 25..30), the centre
  // trio or the subwoofer trio.
  if (type == 0) At(0) = kSelected;
  else if (FindSide(type, side)) SelectSideType(side);
  else if (type >= 19 && type <= 21) SelectTrio(19, 20, 21, type);
  else if (type >= 22 && type <= 24) SelectTrio(22, 23, 24, type);
}

void DeselectSpeakerType(unsigned type, int output) {
  if (type > kMaxType) return;
  Side side;
  // Several outputs may hold 0, so it stays Selected while any output other than the one giving it
  // up still holds 0. The map still shows the old value here, which is why that output is excluded
  // by index.
  if (type == 0) {
    bool held = false;
    for (int j = 0; j < kOutputs; ++j)
      if (j != output && OutputType(j) == 0) held = true;
    At(0) = held ? kSelected : kEnabled;
  } else if (FindSide(type, side)) {
    DeselectSideType(side);
  } else if (type >= 19 && type <= 21) {
    DeselectTrio(19, 20, 21, type);
  } else if (type >= 22 && type <= 24) {
    DeselectTrio(22, 23, 24, type);
  }
}

bool RemoveDuplicateSpeakerTypes() {
  bool changed = false;
  for (int i = 0; i < kOutputs - 1; ++i) {
    const uint8_t t = OutputType(i);
    // Type 0 is never treated as a duplicate. For example, the map 1, 7, 1 becomes 1, 7, 0.
    if (t == 0) continue;
    for (int j = i + 1; j < kOutputs; ++j)
      if (OutputType(j) == t) {
        OutputType(j) = 0;
        changed = true;
      }
  }
  return changed;
}

bool ChangeSpeakerType(int output, unsigned type) {
  if (output < 0 || output >= kOutputs || type > static_cast<unsigned>(kMaxType)) return false;
  DeselectSpeakerType(OutputType(output), output);
  OutputType(output) = static_cast<uint8_t>(type);
  SelectSpeakerType(type, output);
  return true;
}

bool LoadSpeakerMap(const uint8_t* types, bool removeDuplicates) {
  ResetSpeakerTypes();
  std::memcpy(SpeakerTypeTable + kMapOffset, types, kOutputs);
  // With removeDuplicates false, the map is taken as given and false is returned.
  const bool removed = removeDuplicates && RemoveDuplicateSpeakerTypes();
  ApplyAllSpeakerTypes();
  return removed;
}

bool AnyOutputMapped() {
  for (int k = 0; k < kOutputs; ++k)
    if (OutputType(k) != 0) return true;
  return false;
}

int MirrorPartner(unsigned type) {
  // For example 3 maps to 9, 14 to 17 and 26 to 29. Types 0, 19..21 and 24 have no partner.
  if (type >= 1 && type <= 6) return static_cast<int>(type) + 6;
  if (type >= 7 && type <= 12) return static_cast<int>(type) - 6;
  if (type >= 13 && type <= 15) return static_cast<int>(type) + 3;
  if (type >= 16 && type <= 18) return static_cast<int>(type) - 3;
  if (type == 22) return 23;
  if (type == 23) return 22;
  if (type >= 25 && type <= 27) return static_cast<int>(type) + 3;
  if (type >= 28 && type <= 30) return static_cast<int>(type) - 3;
  return 0;
}

bool FindMirrorPairs() { return FindPairs(g_MirrorPairs); }

bool FindStereoPairs() {
  if (!FindPairs(g_StereoPairs)) return false;
  for (auto& p : g_StereoPairs)
    if (p.used && SpeakerTypeSide(p.first) == 1) std::swap(p.first, p.second);
  return true;
}

int SpeakerTypeSide(int output) {
  if (output < 0 || output >= kOutputs) return -1;
  const unsigned t = OutputType(output);
  // Type 22 counts as left and 23 as right; 0, 19..21 and 24 have no side.
  if ((t >= 1 && t <= 6) || (t >= 13 && t <= 15) || t == 22 || (t >= 25 && t <= 27)) return 0;
  if ((t >= 7 && t <= 12) || (t >= 16 && t <= 18) || t == 23 || (t >= 28 && t <= 30)) return 1;
  return -1;
}

bool IsSameSpeakerGroup(int a, int b) {
  if (a < 0 || a >= kOutputs || b < 0 || b >= kOutputs) return false;
  const unsigned ta = OutputType(a), tb = OutputType(b);
  auto both = [&](std::initializer_list<unsigned> set) { return InSet(ta, set) && InSet(tb, set); };
  // Both outputs must fall in one set. The sets are each side's five non-full-range types plus
  // centre 19/20, so 6, 12, 15, 18, 21, 0 and the subwoofer codes never match.
  return both({1, 2, 3, 4, 5}) || both({7, 8, 9, 10, 11}) || both({13, 14, 25, 26, 27}) ||
         both({16, 17, 28, 29, 30}) || both({19, 20});
}

bool SpeakerTypeMixLevels(unsigned type, uint8_t* levels) {
  if (type > kMaxType || levels == nullptr) return false;
  // Mix inputs: 0..9 high level 1..10, 10/11 AUX L/R, 12/13 S/PDIF L/R,
  // 14/15 Bluetooth L/R.
  std::memset(levels, 0, kMixInputs);
  auto left = [&] { levels[10] = levels[12] = levels[14] = 100; };
  auto right = [&] { levels[11] = levels[13] = levels[15] = 100; };
  // A type gets one high-level input plus its side of AUX, S/PDIF and Bluetooth. Type 8 gives 100
  // at indices 1, 11, 13 and 15. The centre types and 24 get both sides, and type 0 leaves every
  // level 0 but still returns true.
  if ((type >= 1 && type <= 6) || type == 22) {
    levels[0] = 100;
    left();
  } else if ((type >= 7 && type <= 12) || type == 23) {
    levels[1] = 100;
    right();
  } else if ((type >= 13 && type <= 15) || (type >= 25 && type <= 27)) {
    levels[2] = 100;
    left();
  } else if ((type >= 16 && type <= 18) || (type >= 28 && type <= 30)) {
    levels[3] = 100;
    right();
  } else if ((type >= 19 && type <= 21) || type == 24) {
    levels[0] = levels[1] = 100;
    left();
    right();
  }
  return true;
}
