// What a matrix column tells its page, by value and in the order it happens:
// a row to highlight (0 none), its output to make current, a level that
// changed. The Qt column posts them (queued); tests record them.
#pragma once

class IMixColumnNotices {
 public:
  virtual ~IMixColumnNotices() = default;
  virtual void HighlightRow(int row) = 0;
  virtual void SelectColumn(int output) = 0;
  virtual void LevelChanged(int output, int row, int level) = 0;
};
