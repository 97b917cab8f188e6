// Faces of the skinned widgets and list controls: drop-down list faces,
// fader channels and thumbs, speaker pictures of the PNG buttons.
#include "res/skins/SkinRows.h"

namespace {

using namespace skinrows;

constexpr SkinFace kWidgetsFaces[] = {
    // Power-up source selector: normal and hover face.
    {kBmp, 701, 75, 19, K::DropFace, L::Normal, G::Any, 0, nullptr, 0},
    {kBmp, 702, 75, 19, K::DropFace, L::Hover, G::Any, 0, nullptr, 0},
    // Mixer-row fader channels (other columns, then the current column's),
    // as wide as the room a matrix column leaves right of a row's level
    // field, so the fader and its frame show whole at either end.
    {kBmp, 1095, 42, 16, K::SliderChannel, L::Normal, G::Any, 0, nullptr, 0xFFE0A030},
    {kBmp, 1096, 42, 16, K::SliderChannel, L::Normal, G::Any, 0, nullptr, 0},
    {kBmp, 1097, 42, 16, K::SliderChannel, L::Normal, G::Any, 0, nullptr, 0xFF40B060},
    {kBmp, 1098, 42, 16, K::SliderChannel, L::Normal, G::Any, 0, nullptr, 0xFF3070E0},
    // Mixer-row thumbs: normal and active of the current column.
    {kBmp, 1099, 20, 12, K::SliderThumb, L::Normal, G::Any, 0, nullptr, 0},
    {kBmp, 1100, 20, 12, K::SliderThumb, L::Checked, G::Any, 0, nullptr, 0},
    {kBmp, 1182, 42, 16, K::SliderChannel, L::Checked, G::Any, 0, nullptr, 0},
    {kBmp, 1183, 42, 16, K::SliderChannel, L::Checked, G::Any, 0, nullptr, 0xFFE0A030},
    {kBmp, 1184, 42, 16, K::SliderChannel, L::Checked, G::Any, 0, nullptr, 0xFF40B060},
    {kBmp, 1185, 42, 16, K::SliderChannel, L::Checked, G::Any, 0, nullptr, 0xFF3070E0},
    // Thumb of the other columns.
    {kBmp, 1192, 20, 12, K::SliderThumb, L::Disabled, G::Any, 0, nullptr, 0},
    // The S/PDIF connector plate: normal, hover, down; a second set for the
    // Chinese look. Captioned like the input page's other plates.
    {kPng, 673, 120, 100, K::PngImage, L::Normal, G::Any, strid::kInSource0 + 0, nullptr, 0},
    {kPng, 674, 120, 100, K::PngImage, L::Hover, G::Any, strid::kInSource0 + 0, nullptr, 0},
    {kPng, 675, 120, 100, K::PngImage, L::Down, G::Any, strid::kInSource0 + 0, nullptr, 0},
    {kPng, 4448, 120, 100, K::PngImage, L::Normal, G::Any, strid::kInSource0 + 0, nullptr, 0xFFE0A030},
    {kPng, 4449, 120, 100, K::PngImage, L::Hover, G::Any, strid::kInSource0 + 0, nullptr, 0xFFE0A030},
    {kPng, 4450, 120, 100, K::PngImage, L::Down, G::Any, strid::kInSource0 + 0, nullptr, 0xFFE0A030},
};
static_assert(SortedFaces(kWidgetsFaces), "Widgets faces: sorted by (type, id), ids and sizes positive");

}  // namespace

std::span<const SkinFace> skintable::Widgets() { return kWidgetsFaces; }
