// The texts the numeric fields show or accept, in both languages, from the
// string tables.
#pragma once

#include <QString>

#include "controls/fields/core/ValueTypes.h"

namespace fieldtexts {
const FieldTexts& All();
// "设定Pos错误!" / "Set Pos Error!" of a spin given a value out of its range.
QString SetPosError(bool chinese);
}  // namespace fieldtexts
