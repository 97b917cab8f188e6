/*
 * Helpers for buttons that take the system look: a draw mode read from the template style, and a
 * push-button paint with extra states.
 */
#include "controls/widgets/SystemButton.h"

#include <QAbstractButton>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace systembutton {

int DrawModeFromStyle(unsigned style) {
  // Only the low byte counts: 0x9 gives 4, and both 0x3 and 0xB give 2.
  const unsigned s = style & 0xFF;
  if ((s & 3) == 3) return 2;
  if ((s & 9) == 9) return 4;
  return 0;
}

void Paint(QAbstractButton& button, QStyle::State extra) {
  QStylePainter sp(&button);
  QStyleOptionButton opt;
  opt.initFrom(&button);
  opt.text = button.text();
  opt.state |= extra;
  sp.drawControl(QStyle::CE_PushButton, opt);
}

}  // namespace systembutton
