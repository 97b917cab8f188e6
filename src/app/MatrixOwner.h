// The owner of the mixing matrix: keeps the place of each of its columns as
// the page reports it (page coordinates) and passes the page's two
// messages, WM_USER+8031 and +8032, to the view's table through the
// context's sink. The view makes one and hands it to the matrix.
//
// UI thread only.
#pragma once

#include <array>
#include <cstdint>

#include "pages/input/matrix/core/MatrixPageOwner.h"

class ViewContext;

class MatrixOwner : public IMatrixPageOwner {
 public:
  explicit MatrixOwner(ViewContext& context) : m_context(context) {}

  void SetColumnRect(int column, const matrixtable::Rect& rect) override;
  void PostViewMessage(unsigned message, intptr_t wParam, intptr_t lParam) override;

  // Column i's place (right and bottom outside), as the page reported it;
  // an empty rectangle for a column out of range.
  matrixtable::Rect ColumnRect(int column) const;

 private:
  ViewContext& m_context;
  std::array<matrixtable::Rect, matrixtable::kColumns> m_ColumnRects{};
};
