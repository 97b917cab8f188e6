// The main form's controls as its template places them: id, place and size
// in dialog units (converted to pixels by the GUI's one dialog-unit helper),
// kind and start state. The view builds its controls from this table, in
// this order, so the table is the one place that says where each one is.
// Read-only; any thread.
#pragma once

#include <span>

namespace form {

// Control ids of the main form.
enum : int {
  kPresetNameEdit = 1002,
  kPageContainer = 1368,
  kConnect = 1413,
  kProgress = 1414,
  kLock = 1415,
  kStereoLink = 1417,
  kSystemFlag = 2561,   // Amp+DSP
  kPage0 = 2562,        // Signal Input
  kPage2 = 2563,        // Volume
  kProgram1 = 2066,     // .. kProgram1 + 3
  kPresetName = 2770,
  kMinimize = 2772,
  kClose = 2773,
  kLinkIndicator = 2776,
  kSpareSwap = 2819,
  kInputSourceNotify = 2820,
  kResetMap = 2821,
  kMixerSource = 2822,
  kDelayPage = 2823,
  kInputSource = 2824,
  kPageSwap = 2855,     // Mixer
  kPresetsMenu = 8801,
  kOptionsMenu = 8802,
  kSystemButton = 8803,  // "System": in the template, never shown
  kMixerSourceNotify = 1310,
};

enum class ControlKind { kBitButton, kXPButton, kDropButton, kLinkIndicator, kProgress, kPageContainer };

struct FormControl {
  int id;
  int x, y, width, height;  // dialog units
  ControlKind kind;
  bool visible;
  bool enabled;
};

// Every control of the form in creation order.
std::span<const FormControl> Controls();
// The row of a control id, or null.
const FormControl* FindControl(int id);

// The form's base units (the template font's average character size) and
// its size in pixels; the background bitmap has the same size.
inline constexpr int kBaseUnitX = 6;
inline constexpr int kBaseUnitY = 14;
inline constexpr int kWidth = 1280;
inline constexpr int kHeight = 730;

// The strip row and the master-volume panel below the page area, in pixels.
inline constexpr int kStripTop = 516;

}  // namespace form
