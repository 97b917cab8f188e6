// The mixing matrix's level notice to the view (WM_USER+8031) carries its
// cell in wParam: the column (output 0..11) in the low 16 bits, the row
// 1..16 (mix input row - 1) in the high 16 bits; lParam is the level. The
// matrix packs it and the view's relays unpack it with these, so the two
// sides cannot drift apart.
#pragma once

#include <cstdint>

namespace matrixtable {

inline constexpr unsigned long long PackLevelCell(int column, int row) {
  return (static_cast<unsigned long long>(row & 0xFFFF) << 16) | static_cast<unsigned>(column & 0xFFFF);
}
inline constexpr int LevelCellColumn(uintptr_t wParam) { return static_cast<int>(wParam & 0xFFFF); }
inline constexpr int LevelCellRow(uintptr_t wParam) { return static_cast<int>((wParam >> 16) & 0xFFFF); }

}  // namespace matrixtable
