#include "pages/input/inputpage/core/InputKeyRing.h"

namespace inputring {

namespace {

constexpr int kFirsts[3] = {kFreqFirst, kQFirst, kGainFirst};

// Position 0..44 in the parametric ring, 0..14 in the graphic one; -1 when
// the id is not there.
int PositionOf(int id, bool graphic) {
  for (int f = graphic ? 2 : 0; f < 3; ++f)
    if (id >= kFirsts[f] && id < kFirsts[f] + kShownBands)
      return (graphic ? 0 : f * kShownBands) + id - kFirsts[f];
  return -1;
}

int IdAt(int pos, bool graphic) {
  return graphic ? kGainFirst + pos : kFirsts[pos / kShownBands] + pos % kShownBands;
}

}  // namespace

int Move(int id, bool graphic, int key) {
  const int count = graphic ? kShownBands : 3 * kShownBands;
  int pos = PositionOf(id, graphic);
  // BeforeFirst sits between the ring's last field and its first: Right
  // gives the first, Left the last.
  if (pos < 0 && id == BeforeFirst(graphic)) pos = key == kKeyLeft ? 0 : -1;
  else if (pos < 0) return 0;
  if (key == kKeyRight) return IdAt((pos + 1) % count, graphic);
  if (key == kKeyLeft) return IdAt((pos - 1 + count) % count, graphic);
  return 0;
}

int Enter(int id) {
  const int field = FieldOf(id);
  const int band = BandOf(id);
  if (field < 0) return 0;
  if (field < 2) return kFirsts[field + 1] + band;
  return kFreqFirst + (band + 1) % kShownBands;
}

int BandOf(int id) {
  const int field = FieldOf(id);
  return field < 0 ? -1 : id - kFirsts[field];
}

int FieldOf(int id) {
  for (int f = 0; f < 3; ++f)
    if (id >= kFirsts[f] && id < kFirsts[f] + kShownBands) return f;
  return -1;
}

}  // namespace inputring
