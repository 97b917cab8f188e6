#include "res/SkinManifest.h"

#include <algorithm>

#include "res/StringTable.h"

namespace {

using K = SkinKind;
using L = SkinLook;
using G = SkinLang;

// Sizes are the pixel sizes of the template items that show the faces.
// Rows are kept sorted by id; pages add the faces of their own ids here.
constexpr SkinFace kFaces[] = {
    // Preset-name button, disabled: the name is drawn over it from x 50, so
    // the face runs as far as the next button of the form allows.
    {716, 90, 19, K::Field, L::DisabledChecked, G::Any, strid::kPreset, nullptr, 0},
    {718, 90, 19, K::Field, L::Disabled, G::Any, strid::kPreset, nullptr, 0},
    // Page-swap button (Mixer): Chinese 1010..1012, 1016; English 1013..1015, 1017.
    {1010, 57, 21, K::Button, L::Hover, G::Chinese, strid::kMixer, nullptr, 0},
    {1011, 57, 21, K::Button, L::Normal, G::Chinese, strid::kMixer, nullptr, 0},
    {1012, 57, 21, K::Button, L::Checked, G::Chinese, strid::kMixer, nullptr, 0},
    {1013, 57, 21, K::Button, L::Normal, G::English, strid::kMixer, nullptr, 0},
    {1014, 57, 21, K::Button, L::Hover, G::English, strid::kMixer, nullptr, 0},
    {1015, 57, 21, K::Button, L::Checked, G::English, strid::kMixer, nullptr, 0},
    {1016, 57, 21, K::Button, L::CheckedHover, G::Chinese, strid::kMixer, nullptr, 0},
    {1017, 57, 21, K::Button, L::CheckedHover, G::English, strid::kMixer, nullptr, 0},
    // Lock button (Encrypt).
    {1125, 57, 21, K::Button, L::Normal, G::Chinese, strid::kEncrypt, nullptr, 0},
    {1126, 57, 21, K::Button, L::Hover, G::Chinese, strid::kEncrypt, nullptr, 0},
    {1127, 57, 21, K::Button, L::Checked, G::Chinese, strid::kEncrypt, nullptr, 0},
    {1128, 57, 21, K::Button, L::CheckedHover, G::Chinese, strid::kEncrypt, nullptr, 0},
    {1129, 57, 21, K::Button, L::Normal, G::English, strid::kEncrypt, nullptr, 0},
    {1130, 57, 21, K::Button, L::Hover, G::English, strid::kEncrypt, nullptr, 0},
    {1131, 57, 21, K::Button, L::Checked, G::English, strid::kEncrypt, nullptr, 0},
    // Stereo-link button (Link).
    {1138, 57, 21, K::Button, L::Normal, G::Chinese, strid::kLink, nullptr, 0},
    {1139, 57, 21, K::Button, L::Hover, G::Chinese, strid::kLink, nullptr, 0},
    {1140, 57, 21, K::Button, L::Checked, G::Chinese, strid::kLink, nullptr, 0},
    {1141, 57, 21, K::Button, L::CheckedHover, G::Chinese, strid::kLink, nullptr, 0},
    {1142, 57, 21, K::Button, L::Normal, G::English, strid::kLink, nullptr, 0},
    {1143, 57, 21, K::Button, L::Hover, G::English, strid::kLink, nullptr, 0},
    {1144, 57, 21, K::Button, L::Checked, G::English, strid::kLink, nullptr, 0},
    {1145, 57, 21, K::Button, L::CheckedHover, G::English, strid::kLink, nullptr, 0},
    {1210, 57, 21, K::Button, L::CheckedHover, G::English, strid::kEncrypt, nullptr, 0},
    // Minimise and close buttons of the captionless main window.
    {4946, 20, 17, K::Glyph, L::Normal, G::Any, 0, "\u2013", 0},
    {4947, 20, 17, K::Glyph, L::Hover, G::Any, 0, "\u2013", 0},
    {4948, 20, 17, K::Glyph, L::Normal, G::Any, 0, "\u00d7", 0xFFED0000},
    {4949, 20, 17, K::Glyph, L::Hover, G::Any, 0, "\u00d7", 0xFFED0000},
    // Presets-menu and system-menu buttons: selected set, then normal set.
    {8701, 57, 21, K::Button, L::Checked, G::Chinese, strid::kMemory, nullptr, 0},
    {8702, 57, 21, K::Button, L::Checked, G::Chinese, strid::kOptions, nullptr, 0},
    {8710, 57, 21, K::Button, L::Normal, G::Chinese, strid::kMemory, nullptr, 0},
    {8711, 57, 21, K::Button, L::Normal, G::Chinese, strid::kOptions, nullptr, 0},
    {8720, 57, 21, K::Button, L::Checked, G::English, strid::kMemory, nullptr, 0},
    {8721, 57, 21, K::Button, L::Checked, G::English, strid::kOptions, nullptr, 0},
    {8730, 57, 21, K::Button, L::Normal, G::English, strid::kMemory, nullptr, 0},
    {8731, 57, 21, K::Button, L::Normal, G::English, strid::kOptions, nullptr, 0},
    // Connect button: not-connected hover and normal, connected normal and
    // hover, per language. Green while connected, the default accent while not.
    {8740, 57, 21, K::Button, L::Hover, G::Chinese, strid::kConnect, nullptr, 0},
    {8741, 57, 21, K::Button, L::Checked, G::Chinese, strid::kDisconnect, nullptr, 0xFF00B33C},
    {8742, 57, 21, K::Button, L::Hover, G::English, strid::kConnect, nullptr, 0},
    {8743, 57, 21, K::Button, L::Checked, G::English, strid::kDisconnect, nullptr, 0xFF00B33C},
    {8750, 57, 21, K::Button, L::CheckedHover, G::Chinese, strid::kDisconnect, nullptr, 0xFF00B33C},
    {8751, 57, 21, K::Button, L::Normal, G::Chinese, strid::kConnect, nullptr, 0},
    {8752, 57, 21, K::Button, L::CheckedHover, G::English, strid::kDisconnect, nullptr, 0xFF00B33C},
    {8753, 57, 21, K::Button, L::Normal, G::English, strid::kConnect, nullptr, 0},
};

constexpr bool SortedUnique() {
  for (size_t i = 1; i < std::size(kFaces); ++i)
    if (kFaces[i - 1].id >= kFaces[i].id) return false;
  for (const SkinFace& f : kFaces)
    if (f.id <= 0 || f.width <= 0 || f.height <= 0) return false;
  return true;
}
static_assert(SortedUnique(), "skin ids must be positive, unique and ascending, sizes positive");

}  // namespace

const SkinFace* CSkinManifest::Find(int id) {
  auto it = std::lower_bound(std::begin(kFaces), std::end(kFaces), id,
                             [](const SkinFace& f, int v) { return f.id < v; });
  if (it == std::end(kFaces) || it->id != id) return nullptr;
  return &*it;
}

std::span<const SkinFace> CSkinManifest::All() { return kFaces; }
