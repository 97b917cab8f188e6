// What the skinned buttons share when a template asks for the system's own
// look instead of their faces.
#pragma once

#include <QStyle>

class QAbstractButton;

namespace systembutton {

// Draw mode from the template's button style: 2 the system's button, 4
// nothing at all, 0 the button paints its faces.
int DrawModeFromStyle(unsigned style);

// Paints the system's push button with the button's text, in the extra
// states given (on, off, sunken).
void Paint(QAbstractButton& button, QStyle::State extra);

}  // namespace systembutton
