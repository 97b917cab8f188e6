// What the mixing-matrix page needs of the main view: the place of each
// column (the view's m_ColumnRects, in page coordinates) and the posting of
// its two messages, by value: WM_USER+8032 (wParam the output to make
// current) and WM_USER+8031 (wParam matrixtable::PackLevelCell, lParam the
// level). The view implements it; tests record it. Without an owner the
// page reaches no view.
//
// UI thread only.
#pragma once

#include <cstdint>

#include "pages/input/matrix/core/MatrixTable.h"

class IMatrixPageOwner {
 public:
  virtual ~IMatrixPageOwner() = default;
  virtual void SetColumnRect(int column, const matrixtable::Rect& rect) = 0;
  // The same signature as the output pages' owner, so one view method serves both.
  virtual void PostViewMessage(unsigned message, intptr_t wParam, intptr_t lParam) = 0;
};
