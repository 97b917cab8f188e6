/*
 * Derives the speaker group table from the output map in SpeakerTypeTable. Build resets every
 * entry to -1 and files each output under one group by its type code, storing the output number
 * and counting members. It then writes each group's presence word and gives each front side a way
 * code taken from the types recorded for it.
 */
#include "model/SpeakerGroupTable.h"

#include <initializer_list>

#include "model/SpeakerTypes.h"

void SpeakerGroupTable::Reset() {
  for (int& v : m_values) v = -1;
}

void SpeakerGroupTable::BuildFrontSide(int presence, int way, int types, int count, int tweeter,
                                       int woofer) {
  if (count == 2) {
    m_values[presence] = 0;
    // With two front members: the way is 1 when either is the tweeter code, 2 when the woofer code
    // is also present, and 3 when the tweeter is absent. For example, left types 1 and 3 give 2.
    // Any count other than 2 or 3 leaves both words at -1.
    const int a = m_values[types], b = m_values[types + 1];
    if (a == tweeter || b == tweeter) {
      m_values[way] = 1;
      if (a == woofer || b == woofer) m_values[way] = 2;
    } else {
      m_values[way] = 3;
    }
  } else if (count == 3) {
    m_values[presence] = 0;
    m_values[way] = 4;
  }
}

void SpeakerGroupTable::Build() {
  Reset();
  int centre = 0, frontLeft = 0, frontRight = 0, rearLeft = 0, rearRight = 0, sub = 0;
  for (int k = 0; k < speaker::kOutputs; ++k) {
    const int t = SpeakerTypeTable[speaker::kMapOffset + k];
    if (t >= 1 && t <= 5) {
      // A member's slot is its group's offset plus the output number, and it holds that number;
      // the slots of outputs not in the group stay -1.
      m_values[kFrontLeftMembers + k] = k;
      // Only the first three front types in output order are kept, but every member is counted, so
      // a fourth member makes the side's count 4 and leaves it at -1.
      if (frontLeft < 3) m_values[kFrontLeftTypes + frontLeft] = t;
      ++frontLeft;
    } else if (t >= 7 && t <= 11) {
      m_values[kFrontRightMembers + k] = k;
      if (frontRight < 3) m_values[kFrontRightTypes + frontRight] = t;
      ++frontRight;
    } else if (t == 13 || t == 14 || (t >= 25 && t <= 27)) {
      m_values[kRearLeftMembers + k] = k;
      ++rearLeft;
    } else if (t == 16 || t == 17 || (t >= 28 && t <= 30)) {
      m_values[kRearRightMembers + k] = k;
      ++rearRight;
    } else if (t == 19 || t == 20) {
      m_values[kCentreMembers + k] = k;
      ++centre;
    } else if (t == 22 || t == 23) {
      m_values[kSubMembers + k] = k;
      ++sub;
    }
  }
  // A group with zero, one or more than three members stays -1, meaning not linkable.
  auto presence = [](int count) { return count == 2 || count == 3 ? 0 : -1; };
  m_values[kCentrePresence] = presence(centre);
  m_values[kRearLeftPresence] = presence(rearLeft);
  m_values[kRearRightPresence] = presence(rearRight);
  m_values[kSubPresence] = presence(sub);
  BuildFrontSide(kFrontLeftPresence, kFrontLeftWay, kFrontLeftTypes, frontLeft, 1, 3);
  BuildFrontSide(kFrontRightPresence, kFrontRightWay, kFrontRightTypes, frontRight, 7, 9);
}

bool SpeakerGroupTable::SetGroupState(int presence, int state) {
  // Only the states -1, 0 and 1, written to one of the six presence offsets, are accepted; member
  // and way offsets are refused.
  if (state < -1 || state > 1) return false;
  for (int p : {kCentrePresence, kFrontLeftPresence, kFrontRightPresence, kRearLeftPresence,
                kRearRightPresence, kSubPresence})
    if (p == presence) {
      m_values[p] = state;
      return true;
    }
  return false;
}
