// The multi-way speaker sets of the car, derived from the output map: which
// outputs form the centre, front, rear and subwoofer groups, and how the
// front sides are split into ways.
#pragma once

class SpeakerGroupTable {
 public:
  static constexpr int kSize = 86;
  // Offsets of the fields.
  static constexpr int kCentrePresence = 0;
  static constexpr int kCentreMembers = 1;
  static constexpr int kFrontLeftPresence = 13;
  static constexpr int kFrontLeftWay = 14;
  static constexpr int kFrontLeftTypes = 15;
  static constexpr int kFrontLeftMembers = 18;
  static constexpr int kFrontRightPresence = 30;
  static constexpr int kFrontRightWay = 31;
  static constexpr int kFrontRightTypes = 32;
  static constexpr int kFrontRightMembers = 35;
  static constexpr int kRearLeftPresence = 47;
  static constexpr int kRearLeftMembers = 48;
  static constexpr int kRearRightPresence = 60;
  static constexpr int kRearRightMembers = 61;
  static constexpr int kSubPresence = 73;
  static constexpr int kSubMembers = 74;

  // Every entry -1.
  void Reset();
  // Rebuilds the table from the 12 speaker types of the output map.
  void Build();

  // The state word of one group (an offset named k...Presence): -1 fewer
  // than two members, 0 linkable, 1 linked. Any other offset or state
  // changes nothing; false then.
  bool SetGroupState(int presence, int state);

  int operator[](int i) const { return i >= 0 && i < kSize ? m_values[i] : -1; }
  const int* Data() const { return m_values; }

 private:
  void BuildFrontSide(int presence, int way, int types, int count, int tweeter, int woofer);

  int m_values[kSize] = {};
};

inline SpeakerGroupTable g_SpeakerGroups{};

// Back to the value of a fresh process (every entry 0, not yet built).
inline void ResetSpeakerGroups() { g_SpeakerGroups = SpeakerGroupTable{}; }
