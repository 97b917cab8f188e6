// What the logic of a matrix column asks of its controls: show a row's
// level on its edit, spin and slider, and check or clear its switch. The Qt
// column implements it; tests record it. Rows are 1..16.
#pragma once

class IMixColumnControls {
 public:
  virtual ~IMixColumnControls() = default;
  // Edit, spin and slider of the row show the level (0..100); no notice.
  virtual void ShowLevel(int row, int level) = 0;
  virtual void ShowSwitch(int row, bool on) = 0;
};
