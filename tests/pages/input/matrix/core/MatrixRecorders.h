// Recorders of a matrix column's controls and notices, and of the page's
// owner, for the matrix tests. Each records calls in order as short texts
// and notes whether another thread could take both locks at that moment.
#pragma once

#include <string>
#include <vector>

#include "pages/input/matrix/core/MatrixPageOwner.h"
#include "pages/input/matrix/core/MixColumnControls.h"
#include "pages/input/matrix/core/MixColumnNotices.h"
#include "pages/output/core/RecordingOwner.h"

namespace matrixtest {

// Another thread can take both locks now.
inline bool LocksFree() { return RecordingOwner::LocksFree(); }

struct Recorder {
  std::vector<std::string> calls;
  bool lockHeld = false;
  void Note(const std::string& s) {
    if (!LocksFree()) lockHeld = true;
    calls.push_back(s);
  }
};

struct RecordingControls : IMixColumnControls, Recorder {
  int shown[17] = {};
  bool on[17] = {};
  void ShowLevel(int row, int level) override {
    shown[row] = level;
    Note("level " + std::to_string(row) + " " + std::to_string(level));
  }
  void ShowSwitch(int row, bool o) override {
    on[row] = o;
    Note("switch " + std::to_string(row) + (o ? " on" : " off"));
  }
};

struct RecordingNotices : IMixColumnNotices, Recorder {
  void HighlightRow(int row) override { Note("highlight " + std::to_string(row)); }
  void SelectColumn(int output) override { Note("select " + std::to_string(output)); }
  void LevelChanged(int output, int row, int level) override {
    Note("changed " + std::to_string(output) + " " + std::to_string(row) + " " + std::to_string(level));
  }
};

struct RecordingPageOwner : IMatrixPageOwner, Recorder {
  matrixtable::Rect rects[matrixtable::kColumns] = {};
  void SetColumnRect(int column, const matrixtable::Rect& r) override {
    if (column >= 0 && column < matrixtable::kColumns) rects[column] = r;
  }
  void PostViewMessage(unsigned message, intptr_t w, intptr_t l) override {
    Note("post " + std::to_string(message) + " " + std::to_string(w) + " " + std::to_string(l));
  }
};

}  // namespace matrixtest
