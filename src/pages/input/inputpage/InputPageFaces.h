// The input page's backgrounds (383 English, 389 Chinese): the page's light
// back with the skin's dark well behind each band row's fields, whose
// light text needs it, and the page's title beside the connector panel. Their manifest
// rows give only sizes and languages; the page registers these drawings
// before it builds its controls.
#pragma once

#include <QPixmap>

namespace inputpagefaces {

// The drawing of 383 or 389; null for any other id.
QPixmap Draw(unsigned id, qreal ratio = 1);
// Registers both drawings as their bitmap faces.
void Register();

}  // namespace inputpagefaces
