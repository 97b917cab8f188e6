// Faces of the preset, lock and message dialogs.
#include "res/skins/SkinRows.h"

namespace {

using namespace skinrows;

constexpr SkinFace kPresetsFaces[] = {
    // About picture.
    {kBmp, 275, 128, 128, K::Panel, L::Normal, G::Any, strid::kAboutPicture, nullptr, 0},
    // Fixed-password dialog: minimise, background, login (Chinese, English),
    // close; at the sizes its template gives them.
    {kBmp, 934, 12, 16, K::Glyph, L::Normal, G::Any, 0, "\u2013", 0},
    {kBmp, 935, 12, 16, K::Glyph, L::Hover, G::Any, 0, "\u2013", 0},
    {kBmp, 939, 270, 161, K::Panel, L::Normal, G::Any, strid::kFixedPasswordTitle, nullptr, 0},
    {kBmp, 940, 116, 16, K::Button, L::Normal, G::Chinese, strid::kFixedPasswordLogin, nullptr, 0},
    {kBmp, 941, 116, 16, K::Button, L::Hover, G::Chinese, strid::kFixedPasswordLogin, nullptr, 0},
    {kBmp, 942, 116, 16, K::Button, L::Normal, G::English, strid::kFixedPasswordLogin, nullptr, 0},
    {kBmp, 943, 116, 16, K::Button, L::Hover, G::English, strid::kFixedPasswordLogin, nullptr, 0},
    {kBmp, 944, 12, 16, K::Glyph, L::Normal, G::Any, 0, "\u00d7", 0xFFED0000},
    // Lock notice page, Chinese and English, over the page area.
    {kBmp, 1135, 1280, 466, K::Panel, L::Normal, G::Chinese, strid::kLockNotice, nullptr, 0},
    {kBmp, 1136, 1280, 466, K::Panel, L::Normal, G::English, strid::kLockNotice, nullptr, 0},
};
static_assert(SortedFaces(kPresetsFaces), "Presets faces: sorted by (type, id), ids and sizes positive");

}  // namespace

std::span<const SkinFace> skintable::Presets() { return kPresetsFaces; }
