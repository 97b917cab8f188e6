#include "logic/FormLayout.h"

namespace form {

namespace {

using K = ControlKind;

// Template 101. The preset-name button shows the working preset's name, so
// it is shown (disabled, as the template has it) rather than left hidden.
// Its face is wide enough for the longest name the name dialog takes (13
// of the widest letters), so the Presets, Options and Delay buttons stand
// 77 units right of the template's places; the Mode button (and the label
// drawn above it, which those buttons would cover) stands 59 units right,
// between the Delay button's column and the input source.
// The hidden System and Report buttons, the name edit and control 2820 have
// no behaviour and are left out.
constexpr FormControl kControls[] = {
    {kMixerSource, 497, 21, 38, 12, K::kDropButton, true, true},
    {kDelayPage, 273, 3, 38, 12, K::kBitButton, true, true},
    {kResetMap, 150, 20, 39, 12, K::kBitButton, true, true},
    {kPageSwap, 9, 20, 38, 12, K::kBitButton, true, true},
    {kStereoLink, 103, 20, 38, 12, K::kBitButton, true, true},
    {kLock, 56, 20, 38, 12, K::kBitButton, true, true},
    {kSpareSwap, 311, 0, 28, 10, K::kBitButton, false, false},
    {kLinkIndicator, 526, 7, 130, 14, K::kLinkIndicator, true, false},
    {kMinimize, 810, 3, 13, 10, K::kBitButton, true, true},
    {kClose, 830, 3, 13, 10, K::kBitButton, true, true},
    {kPresetName, 46, 2, 133, 11, K::kBitButton, true, false},
    {kSystemFlag, 320, 19, 55, 12, K::kBitButton, true, true},
    {kPage0, 369, 0, 80, 14, K::kBitButton, false, true},
    {kPage2, 449, 0, 80, 14, K::kBitButton, false, true},
    {kProgram1 + 3, 760, 57, 8, 8, K::kXPButton, false, true},
    {kProgram1 + 2, 748, 58, 8, 8, K::kXPButton, false, true},
    {kProgram1 + 1, 763, 56, 8, 8, K::kXPButton, false, true},
    {kProgram1, 753, 56, 8, 8, K::kXPButton, false, true},
    {kPresetsMenu, 184, 3, 38, 12, K::kXPButton, true, true},
    {kOptionsMenu, 228, 3, 38, 12, K::kXPButton, true, true},
    {kConnect, 796, 20, 38, 12, K::kXPButton, true, true},
    {kProgress, 761, 20, 9, 13, K::kProgress, false, true},
    {kPageContainer, 0, 37, 852, 255, K::kPageContainer, true, true},
    {kInputSource, 381, 21, 38, 12, K::kDropButton, true, true},
};

}  // namespace

std::span<const FormControl> Controls() { return kControls; }

const FormControl* FindControl(int id) {
  for (const FormControl& c : kControls)
    if (c.id == id) return &c;
  return nullptr;
}

}  // namespace form
