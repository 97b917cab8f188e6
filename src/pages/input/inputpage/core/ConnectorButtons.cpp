/*
 * Answers from fixed tables which connector panel buttons stand in each AUX Mode, which one shows
 * a source as pressed, which a release clears and which a source clears alone. kButtons gives each
 * button's source, mode, template place, picture size and face ids. kPressed maps source and mode
 * to the pressed button, and the kReleased lists give the fixed three, then that mode's AUX
 * buttons. A source or mode out of range gives 0 or the fixed three.
 */
#include "pages/input/inputpage/core/ConnectorButtons.h"

#include <array>

namespace connector {

namespace {

// Each plate takes its picture's size, wider than the template's item: the
// plates stand side by side from the left with a gap of at least 11
// pixels (the template's places let each overlap the next).
constexpr Button kButtons[] = {
    {kPhone, 2, -1, 509, 31, 30, 14, 114, 100, {688, 689, 690}, 690, {4454, 4455, 4456}, 4456},
    {kAux1Of1, 3, 2, 152, 31, 66, 14, 343, 100, {670, 671, 672}, 672, {4445, 4446, 4447}, 4447},
    {kAux2Spare, 4, -2, 402, 92, 56, 14, 114, 100, {710, 711, 712}, 712, {0, 0, 0}, 0},
    {kAux1Of2, 3, 1, 152, 31, 50, 14, 229, 100, {667, 668, 669}, 669, {4439, 4440, 4441}, 4441},
    {kAux2Of2, 4, 1, 328, 31, 50, 14, 114, 100, {700, 701, 702}, 702, {4442, 4443, 4444}, 4444},
    {kAux3Spare, 5, -2, 402, 92, 39, 14, 114, 100, {703, 704, 705}, 705, {0, 0, 0}, 0},
    {kAux1Of3, 3, 0, 152, 31, 30, 14, 114, 100, {655, 656, 657}, 657, {4430, 4431, 4432}, 4432},
    {kAux2Of3, 4, 0, 240, 31, 30, 14, 114, 100, {658, 659, 660}, 660, {4433, 4434, 4435}, 4435},
    {kAux3Of3, 5, 0, 328, 31, 30, 14, 114, 100, {661, 662, 663}, 663, {4436, 4437, 4438}, 4438},
    {kSpdif, 0, -1, 416, 31, 30, 14, 120, 100, {673, 674, 675}, 675, {4448, 4449, 4450}, 4450},
    {kHiLevel, 1, -1, 8, 25, 50, 14, 194, 120, {676, 677, 678}, 678, {4451, 4452, 4453}, 4453},
};

// Rows: source 0..5; columns: AUX Mode 0..2. Source 4 in mode 2 and 5 in
// mode 1 press the wide AUX1 button of the mode.
constexpr int kPressed[6][3] = {
    {kSpdif, kSpdif, kSpdif},       {kHiLevel, kHiLevel, kHiLevel}, {kPhone, kPhone, kPhone},
    {kAux1Of3, kAux1Of2, kAux1Of1}, {kAux2Of3, kAux2Of2, kAux1Of1}, {kAux3Of3, kAux1Of2, 0},
};

// Mode 0 lists three AUX buttons, mode 1 two plus the spare AUX3, and mode 2 the wide AUX1 plus
// the spare AUX2.
constexpr int kReleased0[] = {kSpdif, kHiLevel, kPhone, kAux1Of3, kAux2Of3, kAux3Of3};
constexpr int kReleased1[] = {kSpdif, kHiLevel, kPhone, kAux1Of2, kAux2Of2, kAux3Spare};
constexpr int kReleased2[] = {kSpdif, kHiLevel, kPhone, kAux1Of1, kAux2Spare};
constexpr int kFixed[] = {kSpdif, kHiLevel, kPhone};

}  // namespace

std::span<const Button> Buttons() { return kButtons; }

const Button* Find(int id) {
  for (const Button& b : kButtons)
    if (b.id == id) return &b;
  return nullptr;
}

bool ShownInMode(int id, int mode, bool* decided) {
  const Button* b = Find(id);
  const bool aux = b && b->mode >= 0;
  // Only buttons tied to one mode (0..2) decide. The fixed three (-1), the spares (-2) and an
  // unknown id leave decided false and return false.
  if (decided) *decided = aux && mode >= 0 && mode <= 2;
  return aux && b->mode == mode;
}

int PressedButton(int source, int mode) {
  // Inside the range kPressed[5][2] is also 0, because source 5 has no button in mode 2.
  if (source < 0 || source > 5 || mode < 0 || mode > 2) return 0;
  return kPressed[source][mode];
}

std::span<const int> ReleasedButtons(int mode) {
  switch (mode) {
    case 0: return kReleased0;
    case 1: return kReleased1;
    case 2: return kReleased2;
    default: return kFixed;
  }
}

int SourceButton(int source, int mode) {
  switch (source) {
    case 0: return kSpdif;
    case 1: return kHiLevel;
    case 2: return kPhone;
    case 3: return mode == 0 ? kAux1Of3 : mode == 1 ? kAux1Of2 : mode == 2 ? kAux1Of1 : 0;
    case 4: return mode == 0 ? kAux2Of3 : mode == 1 ? kAux2Of2 : mode == 2 ? kAux2Spare : 0;
    // Source 5 in mode 2 gives 0, because that mode has no AUX3 button.
    case 5: return mode == 0 ? kAux3Of3 : mode == 1 ? kAux3Spare : 0;
    default: return 0;
  }
}

}  // namespace connector
