/*
 * Caps the popup's height at the rows' total, e.g. 5 items of 14 give 70 under a maxHeight of 130.
 */
#include "controls/widgets/core/DropPlacement.h"

DropRect PlaceDropList(const DropPlacementInput& in) {
  int h = in.maxHeight;
  if (in.itemCount > 0 && in.itemHeight > 0) {
    const long long rows = static_cast<long long>(in.itemCount) * in.itemHeight;
    if (rows < h) h = static_cast<int>(rows);
  }
  // The rectangle below is one pixel taller and starts on the button's last row; the one above is
  // flush.
  DropRect r{in.button.x, in.button.Bottom() - 1, in.listWidth, h + 1};
  if (in.mayOpenAbove && r.Bottom() > in.workArea.Bottom()) r = {in.button.x, in.button.y - h, in.listWidth, h};
  return r;
}
