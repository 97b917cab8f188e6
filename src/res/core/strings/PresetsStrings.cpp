// Texts of the preset, lock and message dialogs and the report.
#include "res/core/StringTable.h"

namespace {

// None yet. Rows go in a `constexpr StringEntry kRows[] = {...}` sorted by
// id, as in CommonStrings.cpp.
constexpr std::span<const StringEntry> kRows{};
static_assert(strrows::Valid(kRows, strrange::Presets), "Presets texts: sorted, in range, both languages");

}  // namespace

std::span<const StringEntry> stringtable::Presets() { return kRows; }
