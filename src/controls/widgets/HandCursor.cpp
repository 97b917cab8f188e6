/*
 * Fills a per-widget cursor field once and sets that hand cursor, or the arrow, on a widget.
 */
#include "controls/widgets/HandCursor.h"

#include <QWidget>

void LoadHandCursor(std::optional<QCursor>& field) {
  if (field) return;
  field.emplace(Qt::PointingHandCursor);
}

void ApplyHandCursor(QWidget* w, const std::optional<QCursor>& cursor, bool enabled) {
  if (!w) return;
  if (enabled && cursor)
    w->setCursor(*cursor);
  else
    w->setCursor(Qt::ArrowCursor);
}
