// The connector panel's buttons: which stand over the AUX connectors in
// each AUX Mode, which one shows the current source as pressed, which a
// release clears, and the source each reports. Ids are the panel's items.
#pragma once

#include <span>

namespace connector {

inline constexpr int kSpdif = 2705;
inline constexpr int kHiLevel = 2704;
inline constexpr int kPhone = 2715;
inline constexpr int kAux1Of3 = 2706;
inline constexpr int kAux2Of3 = 2707;
inline constexpr int kAux3Of3 = 2708;
inline constexpr int kAux1Of2 = 2710;
inline constexpr int kAux2Of2 = 2711;
inline constexpr int kAux3Spare = 2712;
inline constexpr int kAux1Of1 = 2713;
inline constexpr int kAux2Spare = 2714;

struct Button {
  int id;
  int source;  // what a click reports
  int mode;    // the AUX Mode that shows it; -1 always, -2 never
  int x, y, w, h;                  // template 653, dialog units
  int width, height;               // picture size in pixels
  unsigned en[3], enChecked;       // English normal, hover, pressed; checked
  unsigned zh[3], zhChecked;       // Chinese set; 0 for none
};

// Every button in the panel's member order.
std::span<const Button> Buttons();
const Button* Find(int id);

// The AUX buttons shown (true) or hidden in AUX Mode `mode`; false for a
// button the mode does not decide or a mode outside 0..2.
bool ShownInMode(int id, int mode, bool* decided);
// The button pressed for `source` in `mode`; 0 for none.
int PressedButton(int source, int mode);
// The buttons a release clears in `mode` (the fixed three first).
std::span<const int> ReleasedButtons(int mode);
// The one button of `source` that ReleaseSourceButton clears; 0 for none.
int SourceButton(int source, int mode);

}  // namespace connector
