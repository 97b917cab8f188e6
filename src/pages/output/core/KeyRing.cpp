/*
 * Moves keyboard focus over the equalizer fields along one of two fixed rings. The parametric ring
 * runs every frequency field, every Q field, every gain field, then HPF and LPF; the graphic ring
 * runs the gains, then HPF and LPF. Move steps either way and wraps; Enter walks down a band's
 * fields in parametric mode. BandOf maps a field back to its band, with 31 for HPF and 32 for LPF.
 */
#include "pages/output/core/KeyRing.h"

#include <vector>

namespace keyring {

namespace {

const std::vector<int>& Ring(bool graphic) {
  // Both rings are built once, on the first call, and index 1 is the graphic one.
  static const std::vector<int> kRings[2] = {
      [] {
        std::vector<int> r;
        for (int first : {kFreqFirst, kQFirst, kGainFirst})
          for (int i = 0; i < kBandCount; ++i) r.push_back(first + i);
        r.push_back(kHpfField);
        r.push_back(kLpfField);
        return r;
      }(),
      [] {
        std::vector<int> r;
        for (int i = 0; i < kBandCount; ++i) r.push_back(kGainFirst + i);
        r.push_back(kHpfField);
        r.push_back(kLpfField);
        return r;
      }()};
  return kRings[graphic ? 1 : 0];
}

}  // namespace

// Other keys and unknown ids give 0. From the BeforeFirst id, next enters at the front and
// previous at the back. Adding n - 1 modulo n steps back, so previous from the first field wraps
// to the last.
int Move(int id, bool graphic, int key) {
  if (key != kKeyPrevious && key != kKeyNext) return 0;
  const std::vector<int>& r = Ring(graphic);
  const int n = static_cast<int>(r.size());
  if (id == BeforeFirst(graphic)) return key == kKeyNext ? r.front() : r.back();
  for (int i = 0; i < n; ++i)
    if (r[i] == id) return r[(i + (key == kKeyNext ? 1 : n - 1)) % n];
  return 0;
}

// Parametric Enter goes frequency i → Q i → gain i → frequency i + 1. The last band's gain falls
// through to Move, which leads to the HPF field.
int Enter(int id, bool graphic) {
  if (!graphic) {
    if (id >= kFreqFirst && id < kFreqFirst + kBandCount) return kQFirst + (id - kFreqFirst);
    if (id >= kQFirst && id < kQFirst + kBandCount) return kGainFirst + (id - kQFirst);
    if (id >= kGainFirst && id < kGainFirst + kBandCount - 1) return kFreqFirst + (id - kGainFirst) + 1;
  }
  return Move(id, graphic, kKeyNext);
}

int BandOf(int id) {
  for (int first : {kFreqFirst, kQFirst, kGainFirst})
    if (id >= first && id < first + kBandCount) return id - first;
  if (id == kHpfField) return 31;
  if (id == kLpfField) return 32;
  return -1;
}

}  // namespace keyring
