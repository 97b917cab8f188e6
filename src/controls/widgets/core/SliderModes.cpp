/*
 * Converts between device values, frequencies and raw positions per mode number; unlisted modes
 * flip, so position is m - v.
 */
#include "controls/widgets/core/SliderModes.h"

#include <algorithm>

#include "model/Conversions.h"
#include "model/FreqTables.h"

namespace slidermode {

int ValueToPos(int mode, int m, int v) {
  switch (mode) {
    // Mode 10 uses one formula both ways: with m 100, value 30 gives position 150, which reads
    // back as 30.
    case 10: return m - v + 80;
    case 33: return v;
    case 34: return v - 20;
    default: return m - v;
  }
}

int PosToValue(int mode, int m, int p) {
  switch (mode) {
    case 10: return m - p + 80;
    case 33: return p;
    case 34: return p + 20;
    default: return m - p;
  }
}

int FrequencyToPos(int mode, int m, int current, int hz) {
  const int i = FindNearestFreqIndex(hz);
  int p = current;
  if (mode == 1) p = m - i;
  if (mode == 2) p = m + 192 - i;
  return std::clamp(p, 0, std::max(0, m));
}

int PosToFrequency(int mode, int m, int p) {
  int index;
  if (mode == 2) {
    index = m + 192 - p;
  } else {
    if (mode == 1 && p == 136) p = 135;
    index = m - p;
  }
  // Example: mode 2 with m 48 at position 0 asks for index 240.
  index = std::clamp(index, 0, kFreqGridSize - 1);
  return static_cast<int>(g_FreqGrid[static_cast<size_t>(index)]);
}

}  // namespace slidermode
