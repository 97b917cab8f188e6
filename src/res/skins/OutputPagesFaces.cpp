// Faces of the output pages.
#include "res/skins/SkinRows.h"

namespace {

using namespace skinrows;

// None yet. Rows go in a `constexpr SkinFace kFaces[] = {...}` sorted by
// (type, id), as in MainFormFaces.cpp.
constexpr std::span<const SkinFace> kFaces{};
static_assert(SortedFaces(kFaces), "OutputPages faces: sorted by (type, id), ids and sizes positive");

}  // namespace

std::span<const SkinFace> skintable::OutputPages() { return kFaces; }
