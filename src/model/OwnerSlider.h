// The slider a filter mirrors its value on. The model only calls these two
// operations; the skinned slider widget implements them.
#pragma once

class COwnerSlider {
 public:
  virtual ~COwnerSlider() = default;
  // Places the slider at a raw value through the slider's value mode.
  virtual void SetModeValue(int value) = 0;
  // Places a frequency slider at the grid point nearest `hz`.
  virtual void SetFrequency(int hz) = 0;
};
