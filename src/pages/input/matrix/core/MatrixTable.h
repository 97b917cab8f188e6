// The fixed facts of the mixing matrix: the 16 rows (mix inputs 0..15) with
// their control ids, label places and names, the 12 columns' places on the
// page, the rows' places inside a column and the faces of a current and of
// another output's column. The Qt classes build and skin themselves from it.
#pragma once

#include <array>

#include "logic/MatrixCell.h"  // PackLevelCell, the +8031 cell

namespace matrixtable {

inline constexpr int kRows = 16;     // row r = 1..16 is mix input r - 1
inline constexpr int kColumns = 12;  // column i is output i

// Page: 1280 x 449, columns at (x_i, 4), 92 x 441.
inline constexpr int kPageWidth = 1280;
inline constexpr int kPageHeight = 449;
inline constexpr int kColumnTop = 4;
inline constexpr int kColumnWidth = 92;
inline constexpr int kColumnHeight = 441;
// The labels' strip, left of the first column.
inline constexpr int kLabelStripWidth = 107;
inline constexpr int kLabelX = 12;

struct Rect {
  int left, top, right, bottom;
  bool operator==(const Rect&) const = default;
};

// The controls of one row, by template id.
struct RowIds {
  int switchId, editId, sliderId, spinId;
};
const RowIds& Row(int row);  // row 1..16; rows outside give row 1's ids
// Row 1..16 whose control (of any kind) has this id, or 0.
int RowOfId(int id);

// Left edge of column i (0..11) on the page, and its rectangle there.
int ColumnX(int column);
Rect ColumnRect(int column);

// Top of row r's label cell on the page: the cell (kLabelHeight high) is
// centred on the row's level field, so the name sits on the row it names.
inline constexpr int kLabelHeight = 18;
int LabelY(int row);

// Places inside a column, in pixels.
struct RowPlace {
  Rect switchBox, edit, slider;
};
RowPlace Place(int row);

// Faces of a row in a current or another output's column.
struct RowFaces {
  unsigned channel;
  unsigned thumb, thumbActive;
  // Switch unchecked: normal, hover, down; checked: normal, hover, down.
  std::array<unsigned, 6> switchFaces;
};
RowFaces Faces(int row, bool current);
unsigned ColumnBackground(bool current);
inline constexpr unsigned kPageBackground = 993;

}  // namespace matrixtable
