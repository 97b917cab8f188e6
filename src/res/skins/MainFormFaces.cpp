// Faces of the main form: page-swap, lock, link, preset, menu and connect
// buttons, and the caption buttons of the captionless main window.
#include "res/skins/SkinRows.h"

namespace {

using namespace skinrows;

// Sizes are the pixel sizes of the template items that show the faces.
constexpr SkinFace kMainFormFaces[] = {
    // The form's background, 1280 x 730 as the form: 284 English, 285
    // Chinese; 1208/1209 while the outputs are locked. The view prints the
    // labels and the locked notice over them.
    {kBmp, 284, 1280, 730, K::Panel, L::Normal, G::English, 0, nullptr, 0},
    {kBmp, 285, 1280, 730, K::Panel, L::Normal, G::Chinese, 0, nullptr, 0},
    // Preset-name button, disabled: the name is drawn over it from x 50; the
    // face holds 13 of the widest letters (the most the name dialog takes)
    // at a readable size.
    {kBmp, 716, 200, 19, K::Field, L::DisabledChecked, G::Any, strid::kPreset, nullptr, 0},
    {kBmp, 718, 200, 19, K::Field, L::Disabled, G::Any, strid::kPreset, nullptr, 0},
    // Page-swap button (Mixer): Chinese 1010..1012, 1016; English 1013..1015, 1017.
    {kBmp, 1010, 57, 21, K::Button, L::Hover, G::Chinese, strid::kMixer, nullptr, 0},
    {kBmp, 1011, 57, 21, K::Button, L::Normal, G::Chinese, strid::kMixer, nullptr, 0},
    {kBmp, 1012, 57, 21, K::Button, L::Checked, G::Chinese, strid::kMixer, nullptr, 0},
    {kBmp, 1013, 57, 21, K::Button, L::Normal, G::English, strid::kMixer, nullptr, 0},
    {kBmp, 1014, 57, 21, K::Button, L::Hover, G::English, strid::kMixer, nullptr, 0},
    {kBmp, 1015, 57, 21, K::Button, L::Checked, G::English, strid::kMixer, nullptr, 0},
    {kBmp, 1016, 57, 21, K::Button, L::CheckedHover, G::Chinese, strid::kMixer, nullptr, 0},
    {kBmp, 1017, 57, 21, K::Button, L::CheckedHover, G::English, strid::kMixer, nullptr, 0},
    // Lock button (Encrypt).
    {kBmp, 1125, 57, 21, K::Button, L::Normal, G::Chinese, strid::kEncrypt, nullptr, 0},
    {kBmp, 1126, 57, 21, K::Button, L::Hover, G::Chinese, strid::kEncrypt, nullptr, 0},
    {kBmp, 1127, 57, 21, K::Button, L::Checked, G::Chinese, strid::kEncrypt, nullptr, 0},
    {kBmp, 1128, 57, 21, K::Button, L::CheckedHover, G::Chinese, strid::kEncrypt, nullptr, 0},
    {kBmp, 1129, 57, 21, K::Button, L::Normal, G::English, strid::kEncrypt, nullptr, 0},
    {kBmp, 1130, 57, 21, K::Button, L::Hover, G::English, strid::kEncrypt, nullptr, 0},
    {kBmp, 1131, 57, 21, K::Button, L::Checked, G::English, strid::kEncrypt, nullptr, 0},
    // Stereo-link button (Link).
    {kBmp, 1138, 57, 21, K::Button, L::Normal, G::Chinese, strid::kLink, nullptr, 0},
    {kBmp, 1139, 57, 21, K::Button, L::Hover, G::Chinese, strid::kLink, nullptr, 0},
    {kBmp, 1140, 57, 21, K::Button, L::Checked, G::Chinese, strid::kLink, nullptr, 0},
    {kBmp, 1141, 57, 21, K::Button, L::CheckedHover, G::Chinese, strid::kLink, nullptr, 0},
    {kBmp, 1142, 57, 21, K::Button, L::Normal, G::English, strid::kLink, nullptr, 0},
    {kBmp, 1143, 57, 21, K::Button, L::Hover, G::English, strid::kLink, nullptr, 0},
    {kBmp, 1144, 57, 21, K::Button, L::Checked, G::English, strid::kLink, nullptr, 0},
    {kBmp, 1145, 57, 21, K::Button, L::CheckedHover, G::English, strid::kLink, nullptr, 0},
    {kBmp, 1208, 1280, 730, K::Panel, L::Disabled, G::Chinese, 0, nullptr, 0},
    {kBmp, 1209, 1280, 730, K::Panel, L::Disabled, G::English, 0, nullptr, 0},
    {kBmp, 1210, 57, 21, K::Button, L::CheckedHover, G::English, strid::kEncrypt, nullptr, 0},
    // Delay-page button.
    {kBmp, 1252, 57, 21, K::Button, L::Normal, G::Chinese, strid::kDelay, nullptr, 0},
    {kBmp, 1253, 57, 21, K::Button, L::Hover, G::Chinese, strid::kDelay, nullptr, 0},
    {kBmp, 1254, 57, 21, K::Button, L::Checked, G::Chinese, strid::kDelay, nullptr, 0},
    {kBmp, 1255, 57, 21, K::Button, L::Normal, G::English, strid::kDelay, nullptr, 0},
    {kBmp, 1256, 57, 21, K::Button, L::Hover, G::English, strid::kDelay, nullptr, 0},
    {kBmp, 1257, 57, 21, K::Button, L::Checked, G::English, strid::kDelay, nullptr, 0},
    // Two further form-sized pairs the view keeps with its backgrounds.
    {kBmp, 1263, 1280, 730, K::Panel, L::Hover, G::Chinese, 0, nullptr, 0},
    {kBmp, 1264, 1280, 730, K::Panel, L::Hover, G::English, 0, nullptr, 0},
    {kBmp, 1265, 1280, 730, K::Panel, L::Checked, G::Chinese, 0, nullptr, 0},
    {kBmp, 1266, 1280, 730, K::Panel, L::Checked, G::English, 0, nullptr, 0},
    // Amp+DSP (83 x 21), Signal Input and Volume (120 x 25): English
    // 4300..4308, Chinese 4310..4318.
    {kBmp, 4300, 83, 21, K::Button, L::Normal, G::English, strid::kAmpDsp, nullptr, 0},
    {kBmp, 4301, 83, 21, K::Button, L::Hover, G::English, strid::kAmpDsp, nullptr, 0},
    {kBmp, 4302, 83, 21, K::Button, L::Checked, G::English, strid::kAmpDsp, nullptr, 0},
    {kBmp, 4303, 120, 25, K::Button, L::Normal, G::English, strid::kSignalInput, nullptr, 0},
    {kBmp, 4304, 120, 25, K::Button, L::Hover, G::English, strid::kSignalInput, nullptr, 0},
    {kBmp, 4305, 120, 25, K::Button, L::Checked, G::English, strid::kSignalInput, nullptr, 0},
    {kBmp, 4306, 120, 25, K::Button, L::Normal, G::English, strid::kVolume, nullptr, 0},
    {kBmp, 4307, 120, 25, K::Button, L::Hover, G::English, strid::kVolume, nullptr, 0},
    {kBmp, 4308, 120, 25, K::Button, L::Checked, G::English, strid::kVolume, nullptr, 0},
    {kBmp, 4310, 83, 21, K::Button, L::Normal, G::Chinese, strid::kAmpDsp, nullptr, 0},
    {kBmp, 4311, 83, 21, K::Button, L::Hover, G::Chinese, strid::kAmpDsp, nullptr, 0},
    {kBmp, 4312, 83, 21, K::Button, L::Checked, G::Chinese, strid::kAmpDsp, nullptr, 0},
    {kBmp, 4313, 120, 25, K::Button, L::Normal, G::Chinese, strid::kSignalInput, nullptr, 0},
    {kBmp, 4314, 120, 25, K::Button, L::Hover, G::Chinese, strid::kSignalInput, nullptr, 0},
    {kBmp, 4315, 120, 25, K::Button, L::Checked, G::Chinese, strid::kSignalInput, nullptr, 0},
    {kBmp, 4316, 120, 25, K::Button, L::Normal, G::Chinese, strid::kVolume, nullptr, 0},
    {kBmp, 4317, 120, 25, K::Button, L::Hover, G::Chinese, strid::kVolume, nullptr, 0},
    {kBmp, 4318, 120, 25, K::Button, L::Checked, G::Chinese, strid::kVolume, nullptr, 0},
    // Reset-output button (59 x 21): hover, then normal, per language.
    {kBmp, 4402, 59, 21, K::Button, L::Hover, G::Chinese, strid::kResetOutput, nullptr, 0},
    {kBmp, 4403, 59, 21, K::Button, L::Normal, G::Chinese, strid::kResetOutput, nullptr, 0},
    {kBmp, 4406, 59, 21, K::Button, L::Hover, G::English, strid::kResetOutput, nullptr, 0},
    {kBmp, 4407, 59, 21, K::Button, L::Normal, G::English, strid::kResetOutput, nullptr, 0},
    // Minimise and close buttons of the captionless main window.
    {kBmp, 4946, 20, 17, K::Glyph, L::Normal, G::Any, 0, "\u2013", 0},
    {kBmp, 4947, 20, 17, K::Glyph, L::Hover, G::Any, 0, "\u2013", 0},
    {kBmp, 4948, 20, 17, K::Glyph, L::Normal, G::Any, 0, "\u00d7", 0xFFED0000},
    {kBmp, 4949, 20, 17, K::Glyph, L::Hover, G::Any, 0, "\u00d7", 0xFFED0000},
    // Presets-menu and system-menu buttons: selected set, then normal set.
    {kBmp, 8701, 57, 21, K::Button, L::Checked, G::Chinese, strid::kMemory, nullptr, 0},
    {kBmp, 8702, 57, 21, K::Button, L::Checked, G::Chinese, strid::kOptions, nullptr, 0},
    {kBmp, 8710, 57, 21, K::Button, L::Normal, G::Chinese, strid::kMemory, nullptr, 0},
    {kBmp, 8711, 57, 21, K::Button, L::Normal, G::Chinese, strid::kOptions, nullptr, 0},
    {kBmp, 8720, 57, 21, K::Button, L::Checked, G::English, strid::kMemory, nullptr, 0},
    {kBmp, 8721, 57, 21, K::Button, L::Checked, G::English, strid::kOptions, nullptr, 0},
    {kBmp, 8730, 57, 21, K::Button, L::Normal, G::English, strid::kMemory, nullptr, 0},
    {kBmp, 8731, 57, 21, K::Button, L::Normal, G::English, strid::kOptions, nullptr, 0},
    // Connect button: not-connected hover and normal, connected normal and
    // hover, per language. Green while connected, the default accent while not.
    {kBmp, 8740, 57, 21, K::Button, L::Hover, G::Chinese, strid::kConnect, nullptr, 0},
    {kBmp, 8741, 57, 21, K::Button, L::Checked, G::Chinese, strid::kDisconnect, nullptr, 0xFF00B33C},
    {kBmp, 8742, 57, 21, K::Button, L::Hover, G::English, strid::kConnect, nullptr, 0},
    {kBmp, 8743, 57, 21, K::Button, L::Checked, G::English, strid::kDisconnect, nullptr, 0xFF00B33C},
    {kBmp, 8750, 57, 21, K::Button, L::CheckedHover, G::Chinese, strid::kDisconnect, nullptr, 0xFF00B33C},
    {kBmp, 8751, 57, 21, K::Button, L::Normal, G::Chinese, strid::kConnect, nullptr, 0},
    {kBmp, 8752, 57, 21, K::Button, L::CheckedHover, G::English, strid::kDisconnect, nullptr, 0xFF00B33C},
    {kBmp, 8753, 57, 21, K::Button, L::Normal, G::English, strid::kConnect, nullptr, 0},
};
static_assert(SortedFaces(kMainFormFaces), "main-form faces: sorted by (type, id), ids and sizes positive");

}  // namespace

std::span<const SkinFace> skintable::MainForm() { return kMainFormFaces; }
