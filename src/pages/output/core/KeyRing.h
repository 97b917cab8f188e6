// The keyboard ring of the output page's fields. Tab, Enter in graphic mode
// and the arrows walk one ring of the visible, enabled fields; Enter in
// parametric mode walks down a band's column first. The hidden gain and
// delay fields are never in the ring, so a typed digit never changes a value
// the installer cannot see.
//   parametric: 5200..5230, 4500..4530, 5000..5030, 1004, 1005, back to 5200
//   graphic:    5000..5030, 1004, 1005, back to 5000
// 5199 (parametric) and 4999 (graphic) stand before the ring's first field.
#pragma once

namespace keyring {

inline constexpr int kFreqFirst = 5200;
inline constexpr int kQFirst = 4500;
inline constexpr int kGainFirst = 5000;
inline constexpr int kHpfField = 1004;
inline constexpr int kLpfField = 1005;
inline constexpr int kBandCount = 31;
inline constexpr int kKeyPrevious = 37;
inline constexpr int kKeyNext = 39;

// The position before the ring's first field.
inline int BeforeFirst(bool graphic) { return graphic ? kGainFirst - 1 : kFreqFirst - 1; }

// The field after (key 39) or before (key 37) `id`; 0 for an id outside the
// ring or another key.
int Move(int id, bool graphic, int key);

// Enter in parametric mode: down the band column, then on along the ring.
int Enter(int id, bool graphic);

// The band 0..30 a field belongs to, or -1; 31 for 1004 and 32 for 1005.
int BandOf(int id);

}  // namespace keyring
