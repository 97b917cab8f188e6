// Texts of the skinned widgets and list controls.
#include "res/core/StringTable.h"

namespace {

// None yet. Rows go in a `constexpr StringEntry kRows[] = {...}` sorted by
// id, as in CommonStrings.cpp.
constexpr std::span<const StringEntry> kRows{};
static_assert(strrows::Valid(kRows, strrange::Widgets), "Widgets texts: sorted, in range, both languages");

}  // namespace

std::span<const StringEntry> stringtable::Widgets() { return kRows; }
