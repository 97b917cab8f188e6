// Texts of the skinned widgets and list controls.
#include "res/core/StringTable.h"

namespace {

// None yet. Rows go in a `constexpr StringEntry kWidgetsRows[] = {...}` sorted by
// id, as in CommonStrings.cpp.
constexpr std::span<const StringEntry> kWidgetsRows{};
static_assert(strrows::Valid(kWidgetsRows, strrange::Widgets), "Widgets texts: sorted, in range, both languages");

}  // namespace

std::span<const StringEntry> stringtable::Widgets() { return kWidgetsRows; }
