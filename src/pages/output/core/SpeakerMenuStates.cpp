#include "pages/output/core/SpeakerMenuStates.h"

#include <cstring>

#include "model/SpeakerTypes.h"

std::array<SpeakerMenuItem, 31> SpeakerMenuStates(int output) {
  std::array<SpeakerMenuItem, 31> items{};
  if (output < 0 || output >= speaker::kOutputs) return items;
  uint8_t* entry = &SpeakerTypeTable[speaker::kMapOffset + output];
  const uint8_t own = *entry;
  // The availability as if the output held no type, then the table back.
  DeselectSpeakerType(own, output);
  *entry = 0;
  SelectSpeakerType(0, 0);
  uint8_t snapshot[speaker::kTableSize];
  std::memcpy(snapshot, SpeakerTypeTable, sizeof snapshot);
  DeselectSpeakerType(0, output);
  *entry = own;
  SelectSpeakerType(own, 0);
  snapshot[speaker::kMapOffset + output] = own;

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
