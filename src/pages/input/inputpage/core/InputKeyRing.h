// The keyboard rings of the input page's band fields. Parametric: one ring
// of the 15 shown frequency fields, then Q, then gain, back to the first
// frequency; graphic: the 15 gain fields. Enter in parametric mode walks
// down a band (frequency, Q, gain) and on to the next band's frequency.
// Fields of rows 15..30 and the hidden frequency and Q fields of the
// graphic mode are never in a ring.
#pragma once

namespace inputring {

inline constexpr int kFreqFirst = 3550;
inline constexpr int kQFirst = 3600;
inline constexpr int kGainFirst = 3650;
inline constexpr int kShownBands = 15;
inline constexpr int kKeyLeft = 0x25;
inline constexpr int kKeyRight = 0x27;

// The position before the ring's first field (3549, 3649).
inline int BeforeFirst(bool graphic) { return graphic ? kGainFirst - 1 : kFreqFirst - 1; }
// The field after (Right) or before (Left) `id`; 0 for an id outside the
// ring or another key.
int Move(int id, bool graphic, int key);
// Enter in parametric mode; 0 for an id outside the ring.
int Enter(int id);
// The band 0..14 of a ring field, or -1.
int BandOf(int id);
// 0 frequency, 1 Q, 2 gain; -1 outside the ring.
int FieldOf(int id);

}  // namespace inputring
