#include "pages/output/core/SpeakerMenuStates.h"

#include <cstring>

#include "model/SpeakerTypes.h"

std::array<SpeakerMenuItem, 31> SpeakerMenuStates(int output) {
  std::array<SpeakerMenuItem, 31> items{};
  if (output < 0 || output >= speaker::kOutputs) return items;
  const uint8_t own = SpeakerTypeTable[speaker::kMapOffset + output];
  // The availability as if the output held no type, by the model's own
  // change order; then the table exactly as it was, since giving a type up
  // and taking it again need not lead back to the same availability.
  uint8_t saved[speaker::kTableSize];
  std::memcpy(saved, SpeakerTypeTable, sizeof saved);
  ChangeSpeakerType(output, 0);
  uint8_t snapshot[speaker::kTableSize];
  std::memcpy(snapshot, SpeakerTypeTable, sizeof snapshot);
  std::memcpy(SpeakerTypeTable, saved, sizeof saved);

  items[0] = {own == 0, true, true};
  for (int c = 1; c <= speaker::kMaxType; ++c) {
    SpeakerMenuItem& it = items[c];
    if (c == own) {
      it = {true, true, true};
      continue;
    }
    switch (snapshot[c]) {
      case speaker::kDisabled: it = {false, false, true}; break;
      case speaker::kSelected: it = {true, false, true}; break;
      case speaker::kEnabled: it = {false, true, true}; break;
      default: break;
    }
  }
  return items;
}
