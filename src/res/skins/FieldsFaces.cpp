// Faces of the numeric fields and response graphs.
#include "res/skins/SkinRows.h"

namespace {

using namespace skinrows;

constexpr SkinFace kFieldsFaces[] = {
    // Stepping buttons of the delay fields, one face per hot zone (idle, left,
    // middle, right): the levels-and-delays page's (66 x 18) and the output
    // page's (93 x 18).
    {kBmp, 800, 66, 18, K::Stepper, L::Normal, G::Any, 0, nullptr, 0},
    {kBmp, 801, 66, 18, K::Stepper, L::Hover, G::Any, 0, "<", 0},
    {kBmp, 802, 66, 18, K::Stepper, L::Hover, G::Any, 0, "|", 0},
    {kBmp, 803, 66, 18, K::Stepper, L::Hover, G::Any, 0, ">", 0},
    {kBmp, 804, 93, 18, K::Stepper, L::Normal, G::Any, 0, nullptr, 0},
    {kBmp, 805, 93, 18, K::Stepper, L::Hover, G::Any, 0, "<", 0},
    {kBmp, 806, 93, 18, K::Stepper, L::Hover, G::Any, 0, "|", 0},
    {kBmp, 807, 93, 18, K::Stepper, L::Hover, G::Any, 0, ">", 0},
};
static_assert(SortedFaces(kFieldsFaces), "Fields faces: sorted by (type, id), ids and sizes positive");

}  // namespace

std::span<const SkinFace> skintable::Fields() { return kFieldsFaces; }
