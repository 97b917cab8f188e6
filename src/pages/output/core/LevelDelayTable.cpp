/*
 * Builds once the layout table of the levels-and-delays page: one row per control with its id,
 * position, size, kind, visibility and, for pictures, six face ids. Build adds the master, six
 * input columns, eight output columns, the position fields, the speaker icons, the link buttons
 * and the unit buttons in that order, and LevelDelayPage keeps the result in a function-local
 * static. The ids match the leveldelay constants, so the rules and this table address the same
 * controls.
 */
#include "pages/output/core/LevelDelayTable.h"

#include <array>
#include <span>

namespace outputtable {

namespace {

using K = CtrlKind;

std::vector<CtrlRow> Build() {
  std::vector<CtrlRow> t;
  // Rows added here have no picture faces; the trailing 0 is left as it is for every row.
  auto add = [&t](int id, int x, int y, int w, int h, K kind, bool visible = true) {
    t.push_back(CtrlRow{id, x, y, w, h, kind, visible, {}, 0});
  };
  // Master.
  add(2568, 231, 91, 42, 10, K::NumEdit);
  // All spins in this table start hidden.
  add(2569, 273, 91, 8, 10, K::NumSpin, false);
  add(2570, 234, 12, 60, 69, K::Slider);
  add(2755, 216, 105, 19, 10, K::BitButton);
  add(2771, 355, 134, 20, 7, K::Static, false);
  // Input columns 1..6.
  constexpr std::array<int, 6> kInX = {352, 431, 510, 589, 668, 747};
  constexpr std::array<int, 6> kInSliderX = {354, 433, 512, 591, 670, 750};
  constexpr std::array<int, 6> kSourceX = {335, 415, 495, 575, 655, 735};
  for (int k = 0; k < 6; ++k) {
    add(3000 + k, kInX[k], 91, 42, 10, K::NumEdit);
    add(3010 + k, kInX[k] + 42, 91, 8, 10, K::NumSpin, false);
    add(3020 + k, kInSliderX[k], 12, 27, 76, K::Slider);
    // Source button 6 is wider, 63 instead of 42.
    add(4460 + k, kSourceX[k], 105, k == 5 ? 63 : 42, 10, K::BitButton);
  }
  // Output columns 1..8.
  constexpr std::array<int, 8> kOutX = {322, 384, 447, 510, 572, 635, 697, 760};
  constexpr std::array<int, 8> kOutSliderX = {321, 383, 446, 509, 571, 634, 696, 759};
  constexpr std::array<int, 8> kButtonX = {321, 384, 447, 510, 572, 635, 697, 760};
  constexpr std::array<int, 8> kLampX = {323, 385, 448, 511, 573, 636, 698, 761};
  for (int n = 0; n < 8; ++n) {
    add(3030 + n, kOutX[n], 264, 40, 10, K::NumEdit);
    add(3040 + n, kOutX[n] + 40, 264, 8, 10, K::NumSpin, false);
    add(3050 + n, kOutSliderX[n], 147, 24, 115, K::Slider);
    // These two rows are the ids OnHoverNotify maps back to columns 0..7.
    add(3060 + n, kButtonX[n], 279, 40, 14, K::BitButton);
    add(3070 + n, kButtonX[n], 297, 40, 14, K::BitButton);
    add(2791 + n, kOutX[n], 315, 40, 10, K::BitButton, false);
    add(2696 + n, kOutX[n], 325, 40, 10, K::BitButton);
    add(4800 + n, kLampX[n], 349, 40, 8, K::Static);  // level lamp
  }
  // Position fields with their spins.
  constexpr std::array<std::array<int, 2>, 15> kPos = {{{22, 193},
                                                         {22, 215},
                                                         {22, 236},
                                                         {230, 193},
                                                         {230, 215},
                                                         {230, 236},
                                                         {127, 150},
                                                         {127, 211},
                                                         {22, 267},
                                                         {22, 289},
                                                         {230, 267},
                                                         {230, 289},
                                                         {98, 347},
                                                         {158, 347},
                                                         {127, 347}}};
  for (int k = 0; k < 15; ++k) {
    // Position fields and their spins start hidden; LevelDelayLogic shows the ones whose speaker
    // type has a field.
    add(6000 + k, kPos[k][0], kPos[k][1], 44, 10, K::NumEdit, false);
    add(6020 + k, kPos[k][0] + 44, kPos[k][1], 8, 10, K::NumSpin, false);
  }
  // Speaker icons 6040..6063 (PNG faces normal, hover, down; all checked
  // faces the last) and the speaker-group link buttons 6800..6811 (six faces).
  struct Picture {
    int x, y;
    unsigned face;
  };
  auto pictures = [&t](int firstId, std::span<const Picture> places, int w, int h, bool sixFaces) {
    for (size_t i = 0; i < places.size(); ++i) {
      const Picture& c = places[i];
      // Icons repeat their third face for checked and every later face, so face 7100 gives 7100,
      // 7101, 7102, 7102, 7102, 7102; link buttons use six faces in a row, 7340 through 7345.
      const unsigned checked = sixFaces ? 3 : 2;
      t.push_back(CtrlRow{firstId + static_cast<int>(i), c.x, c.y, w, h, K::Static, false,
                          {c.face, c.face + 1, c.face + 2, c.face + checked, c.face + (sixFaces ? 4 : 2),
                           c.face + (sixFaces ? 5 : 2)},
                          0});
    }
  };
  // 24 entries, one per icon control 6040..6063; several entries share a place and faces, for
  // example entries 1, 3, 4 and 5.
  constexpr Picture kIcons[] = {{69, 190, 7100},  {69, 211, 7103},  {69, 234, 7106},  {69, 211, 7103},
                                {69, 211, 7103},  {69, 211, 7103},  {212, 190, 7110}, {212, 211, 7113},
                                {212, 234, 7116}, {212, 211, 7113}, {212, 211, 7113}, {212, 211, 7113},
                                {140, 174, 7120}, {137, 192, 7123}, {137, 194, 7123}, {69, 264, 7100},
                                {69, 287, 7106},  {69, 287, 7106},  {212, 264, 7110}, {212, 287, 7116},
                                {212, 287, 7116}, {105, 327, 585},  {166, 327, 588},  {136, 327, 582}};
  // 12 entries for buttons 6800..6811, in the order kLinkTable uses.
  constexpr Picture kLinks[] = {{85, 199, 7340},  {85, 199, 7400},  {85, 199, 7390},  {85, 221, 7410},
                                {199, 199, 7350}, {199, 199, 7430}, {199, 199, 7420}, {199, 221, 7440},
                                {85, 273, 7360},  {199, 273, 7370}, {159, 181, 7330}, {123, 317, 7380}};
  pictures(6040, kIcons, 13, 10, false);
  pictures(6800, kLinks, 16, 9, true);
  // Unit buttons ms, cm, inch.
  for (int u = 0; u < 3; ++u) add(2683 + u, 231, 323 + 12 * u, 50, 9, K::BitButton);
  return t;
}

}  // namespace

const std::vector<CtrlRow>& LevelDelayPage() {
  static const std::vector<CtrlRow> rows = Build();
  return rows;
}

}  // namespace outputtable
