#include "pages/input/matrix/core/MatrixTable.h"

namespace matrixtable {

namespace {

// Per row: ids, then the template's y (dialog units) of switch, edit and
// slider; template 966 is 300 units high for the column's 441 pixels.
struct RowRecord {
  RowIds ids;
  int switchY, editY, sliderY;
};
constexpr RowRecord kRowTable[kRows] = {
    {{2819, 2818, 2837, 2838}, 4, 3, 3},         {{2821, 2820, 2839, 2840}, 21, 20, 20},
    {{2823, 2822, 2841, 2842}, 40, 40, 39},      {{2825, 2824, 2843, 2844}, 57, 56, 56},
    {{2827, 2826, 2845, 2846}, 76, 76, 74},      {{2829, 2828, 2847, 2848}, 93, 93, 92},
    {{2831, 2830, 2849, 2850}, 112, 111, 110},   {{2833, 2832, 2851, 2852}, 129, 128, 128},
    {{2835, 2834, 2853, 2854}, 149, 149, 147},   {{2857, 2836, 2855, 2856}, 167, 167, 166},
    {{2861, 2860, 2858, 2859}, 186, 187, 185},   {{2865, 2864, 2862, 2863}, 203, 203, 201},
    {{2869, 2868, 2866, 2867}, 223, 223, 222},   {{2873, 2872, 2870, 2871}, 241, 241, 240},
    {{2877, 2876, 2874, 2875}, 262, 262, 261},   {{2881, 2880, 2878, 2879}, 280, 279, 278},
};
constexpr int kColumnX[kColumns] = {107, 205, 302, 400, 497, 595, 692, 790, 887, 985, 1082, 1179};

constexpr int kTemplateHeight = 300;
// Heights in the template (units) and on screen (pixels) of switch, edit
// and slider; each control is centred on its template box.
constexpr int kSwitchUnits = 9, kEditUnits = 12, kSliderUnits = 14;
constexpr int kSwitchW = 22, kSwitchH = 14;
constexpr int kEditW = 28, kEditH = 18;
constexpr int kSliderH = 16;
// Left to right: switch, edit, slider ending at the column's right edge.
// The edit is wide enough for "100" with the line edit's own margins, and
// the fader starts where it ends, so a level never runs under the fader.
constexpr int kSwitchX = 0;
constexpr int kEditX = kSwitchX + kSwitchW;
constexpr int kSliderX = kEditX + kEditW;
constexpr int kSliderW = kColumnWidth - kSliderX;

bool IsRow(int row) { return row >= 1 && row <= kRows; }

int CentredTop(int unitsY, int unitsH, int pixelsH) {
  // (y + h / 2) scaled, minus half the pixel height, rounded to nearest.
  const int twiceCentre = (2 * unitsY + unitsH) * kColumnHeight;
  return (twiceCentre - pixelsH * kTemplateHeight + kTemplateHeight) / (2 * kTemplateHeight);
}

}  // namespace

const RowIds& Row(int row) { return kRowTable[IsRow(row) ? row - 1 : 0].ids; }

int RowOfId(int id) {
  for (int r = 1; r <= kRows; ++r) {
    const RowIds& ids = kRowTable[r - 1].ids;
    if (id == ids.switchId || id == ids.editId || id == ids.sliderId || id == ids.spinId) return r;
  }
  return 0;
}

int ColumnX(int column) { return column >= 0 && column < kColumns ? kColumnX[column] : kColumnX[0]; }

Rect ColumnRect(int column) {
  const int x = ColumnX(column);
  return {x, kColumnTop, x + kColumnWidth, kColumnTop + kColumnHeight};
}

int LabelY(int row) { return kColumnTop + Place(row).edit.top + (kEditH - kLabelHeight) / 2; }

RowPlace Place(int row) {
  const RowRecord& r = kRowTable[IsRow(row) ? row - 1 : 0];
  const int sy = CentredTop(r.switchY, kSwitchUnits, kSwitchH);
  const int ey = CentredTop(r.editY, kEditUnits, kEditH);
  const int ly = CentredTop(r.sliderY, kSliderUnits, kSliderH);
  return {{kSwitchX, sy, kSwitchX + kSwitchW, sy + kSwitchH},
          {kEditX, ey, kEditX + kEditW, ey + kEditH},
          {kSliderX, ly, kSliderX + kSliderW, ly + kSliderH}};
}

RowFaces Faces(int row, bool current) {
  const int r = IsRow(row) ? row : 1;
  // Hi.Level 1..10, AUX, S/PDIF, Bluetooth.
  const int group = r <= 10 ? 0 : r <= 12 ? 1 : r <= 14 ? 2 : 3;
  constexpr unsigned kCurrentChannel[4] = {1182, 1183, 1184, 1185};
  constexpr unsigned kOtherChannel[4] = {1096, 1095, 1097, 1098};
  if (current) return {kCurrentChannel[group], 1099, 1100, {1223, 1221, 1222, 1222, 1222, 1223}};
  return {kOtherChannel[group], 1192, 1192, {1220, 1218, 1219, 1219, 1219, 1220}};
}

unsigned ColumnBackground(bool current) { return current ? 1172 : 995; }

}  // namespace matrixtable
