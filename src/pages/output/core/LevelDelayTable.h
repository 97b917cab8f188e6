// The controls of the levels-and-delays page, laid out in its template's
// dialog units: the level columns on the right, the car picture's position
// fields, speaker icons, unit and speaker-group link buttons on the left.
#pragma once

#include <vector>

#include "pages/output/core/ControlTable.h"

namespace outputtable {

const std::vector<CtrlRow>& LevelDelayPage();

}  // namespace outputtable
