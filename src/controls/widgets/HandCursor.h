// The hand cursor shown over clickable widgets, loaded once per widget into a
// field of its own.
#pragma once

#include <QCursor>
#include <optional>

// Loads the hand cursor into an empty field; a filled field is left alone.
void LoadHandCursor(std::optional<QCursor>& field);
// Shows the hand cursor over w when enabled and loaded, else the arrow.
void ApplyHandCursor(QWidget* w, const std::optional<QCursor>& cursor, bool enabled);
