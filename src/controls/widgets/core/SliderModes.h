// The value modes of a fader: how a device value becomes a slider position
// and back, and how frequency sliders sit on the frequency grid. Positions
// are raw: a value outside the range gives a position outside 0..maximum,
// which the slider keeps (and reads back) while drawing its thumb clamped.
#pragma once

namespace slidermode {
// Position of device value v in mode `mode` with maximum m.
int ValueToPos(int mode, int m, int v);
// Device value of position p.
int PosToValue(int mode, int m, int p);
// Position of a frequency in modes 1 and 2, clamped to 0..m; other modes
// return `current` clamped.
int FrequencyToPos(int mode, int m, int current, int hz);
// Frequency (whole hertz) of position p; the grid index is held in 0..240.
int PosToFrequency(int mode, int m, int p);
}  // namespace slidermode
