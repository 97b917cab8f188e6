// Texts of the numeric fields and response graphs.
#include "res/core/StringTable.h"

namespace {

// One row per id, Chinese then English. A new unit or notice joins at its id's sorted place, as
// the check below demands.
constexpr StringEntry kFieldsRows[] = {
    {strid::kAllBypass, "直通", "All Bypass"},
    {strid::kFieldOff, "关闭", "OFF"},
    {strid::kFieldUnitMs, "毫秒", "MS"},
    {strid::kFieldUnitCm, "厘米", "CM"},
    {strid::kFieldUnitInch, "英寸", "INCH"},
    {strid::kSpinSetPosError, "设定Pos错误!", "Set Pos Error!"},
};
// An id outside strrange::Fields, or out of order, fails the build here.
static_assert(strrows::Valid(kFieldsRows, strrange::Fields), "Fields texts: sorted, in range, both languages");

}  // namespace

std::span<const StringEntry> stringtable::Fields() { return kFieldsRows; }
