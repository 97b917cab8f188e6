/*
 * Stores the column rectangles the matrix reports, bounded by matrixtable::kColumns, and forwards
 * the matrix's posted messages to the context's sink.
 */
#include "app/MatrixOwner.h"

#include "link/LinkSink.h"
#include "logic/ViewContext.h"

void MatrixOwner::SetColumnRect(int column, const matrixtable::Rect& rect) {
  // A column out of range, such as -1 or kColumns, is dropped without writing.
  if (column >= 0 && column < matrixtable::kColumns) m_ColumnRects[static_cast<size_t>(column)] = rect;
}

matrixtable::Rect MatrixOwner::ColumnRect(int column) const {
  return column >= 0 && column < matrixtable::kColumns ? m_ColumnRects[static_cast<size_t>(column)]
                                                       : matrixtable::Rect{};
}

void MatrixOwner::PostViewMessage(unsigned message, intptr_t wParam, intptr_t lParam) {
  m_context.Sink().PostViewMessage(message, static_cast<uintptr_t>(wParam), lParam, {});
}
