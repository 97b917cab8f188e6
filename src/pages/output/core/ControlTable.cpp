/*
 * Holds the output page's layout tables as constant arrays of CtrlRow, and builds the full page
 * list from them. Page() starts from the 36 fixed rows and appends nine controls for each of the
 * 31 band columns, placed from kColumnX. It builds that vector on its first call and returns the
 * same vector after that. The panel accessors return spans over their static arrays. Find looks up
 * a row by id in whichever table it is given.
 */
#include "pages/output/core/ControlTable.h"

#include <array>

namespace outputtable {

namespace {

// Left x of each band column in dialog units. The steps are not uniform: most are 29, but 435 to
// 465 is 30 and 465 to 493 is 28. So columns must be read from this table, not computed from a
// pitch.
constexpr std::array<int, 31> kColumnX = {116, 145, 174, 203, 232, 261, 290, 319, 348, 377, 406,
                                          435, 465, 493, 522, 552, 581, 609, 638, 668, 697, 725,
                                          755, 784, 813, 842, 871, 900, 929, 958, 987};

using K = CtrlKind;

// Fixed controls of the page; faces that follow the language are set by the
// page's language switch, so they are 0 here.
constexpr CtrlRow kPageFixed[] = {
    {4000, 90, 21, 886, 139, K::Graph, true, {}, 0},
    {5687, 848, 7, 21, 14, K::XPButton, true, {}, 0},
    {1976, 889, 7, 21, 14, K::XPButton, true, {}, 0},
    {5686, 930, 7, 21, 14, K::XPButton, true, {}, 0},
    {1010, 14, 32, 68, 13, K::DropList, true, {7060, 7061}, 0},
    {1004, 15, 59, 58, 11, K::NumEdit, true, {}, 0},
    {1351, 75, 59, 10, 11, K::NumSpin, false, {}, 0},
    {1012, 14, 88, 69, 13, K::DropList, true, {7060, 7061}, 0},
    {1011, 14, 146, 71, 13, K::DropList, true, {7060, 7061}, 0},
    {1005, 15, 172, 58, 11, K::NumEdit, true, {}, 0},
    {1352, 75, 172, 10, 11, K::NumSpin, false, {}, 0},
    {1013, 14, 202, 71, 13, K::DropList, true, {7060, 7061}, 0},
    // Hidden: output gain, delay, polarity, page switch and marks.
    {4002, 14, 240, 40, 11, K::NumEdit, false, {}, 0},
    {4003, 56, 240, 10, 11, K::NumSpin, false, {}, 0},
    {4004, 60, 230, 20, 60, K::Slider, false, {281, 283, 0, 280, 282, 0}, 0},
    {4010, 14, 300, 50, 11, K::NumEdit, false, {}, 0},
    {4011, 14, 315, 50, 11, K::NumEdit, false, {}, 0},
    {4012, 14, 330, 50, 11, K::NumEdit, false, {}, 0},
    {4013, 66, 300, 10, 11, K::NumSpin, false, {}, 0},
    {4014, 66, 315, 10, 11, K::NumSpin, false, {}, 0},
    {4015, 66, 330, 10, 11, K::NumSpin, false, {}, 0},
    {4001, 14, 345, 30, 12, K::BitButton, false, {}, 0},
    {4700, 14, 360, 40, 14, K::BitButton, false, {}, 0},
    {4701, 14, 376, 40, 14, K::BitButton, false, {}, 0},
    {4702, 56, 360, 40, 14, K::BitButton, false, {}, 0},
    {4703, 56, 376, 40, 14, K::BitButton, false, {}, 0},
    {4704, 56, 392, 40, 14, K::BitButton, false, {}, 0},
    {5311, 100, 360, 20, 12, K::BitButton, false, {}, 0},
    {5688, 100, 376, 20, 12, K::BitButton, false, {}, 0},
    {5689, 100, 392, 20, 12, K::BitButton, false, {}, 0},
    {5080, 130, 360, 10, 8, K::Static, false, {}, 0},
    {5081, 142, 360, 10, 8, K::Static, false, {}, 0},
    {5082, 154, 360, 10, 8, K::Static, false, {}, 0},
    {5083, 166, 360, 10, 8, K::Static, false, {}, 0},
    {5084, 180, 360, 40, 30, K::Static, false, {712}, 0},
    {5085, 222, 360, 40, 30, K::Static, false, {713}, 0},
};

// Ids are unique only within one table: 2819 and 2823 appear in the master, side and overlay
// tables, and 2825 to 2828 appear in both strip and overlay. Always search the table of the panel
// being built. Rows written with {} get all six faces 0.
constexpr CtrlRow kStrip[] = {
    {2636, 6, 4, 45, 10, K::BitButton, true, {}, 0},
    {2847, 6, 25, 50, 10, K::BitButton, true, {594, 595, 596, 596, 596, 596}, 0},
    {2826, 1, 47, 40, 65, K::Slider, true, {281, 281, 0, 358, 280, 0}, 0},
    {2827, 33, 50, 54, 9, K::NumEdit, true, {}, 0},
    {2829, 85, 112, 14, 14, K::NumSpin, false, {}, 0},
    // Phase and ON take the strip's room right of the fader, so their
    // captions read at full size.
    {2825, 33, 71, 34, 11, K::BitButton, true, {}, 0},
    {1001, 33, 96, 34, 10, K::BitButton, true, {526, 527, 528}, 0},
    {2817, 26, 122, 44, 9, K::NumEdit, true, {}, 0},
    {2828, 85, 116, 14, 14, K::NumSpin, false, {}, 0},
    {2830, 78, 163, 21, 10, K::BitButton, false, {1018, 1018, 1018}, 0},
};

// Master-volume panel; its 2814 spin and 2815 drop list are created hidden.
constexpr CtrlRow kMaster[] = {
    {2812, 18, 20, 25, 9, K::NumEdit, true, {}, 0},
    {2814, 13, 67, 11, 14, K::NumSpin, false, {}, 0},
    {2816, 1, 37, 15, 15, K::Slider, true, {357, 357, 0, 358, 282, 0}, 0},
    {2815, 12, 97, 25, 13, K::DropList, false, {1148, 1148}, 0},
    {2819, 16, 120, 20, 10, K::BitButton, true, {1007, 1006, 1008, 1008, 1009, 1007}, 0},
    {2823, 4, 1, 13, 10, K::BitButton, false, {1011, 1010, 1012, 1012, 1016, 1011}, 0},
};

// Side panel; its last three buttons, 2851, 2823 and 2824, are hidden.
constexpr CtrlRow kSide[] = {
    {2819, 9, 16, 13, 10, K::BitButton, true, {}, 0},
    {2820, 9, 36, 13, 10, K::BitButton, true, {}, 0},
    {2821, 9, 57, 13, 10, K::BitButton, true, {}, 0},
    {2851, 11, 97, 26, 12, K::BitButton, false, {}, 0},
    {2823, 12, 105, 26, 12, K::BitButton, false, {}, 0},
    {2824, 11, 108, 26, 12, K::BitButton, false, {}, 0},
};

// Output 1 to 12, one under the other. The column's 1.75 px a unit turns a
// pitch of 9 units into 15 px at places, under the 16 px toggles, so each
// top is the first unit that clears the toggle above it.
constexpr CtrlRow kOverlay[] = {
    {2839, 2, 1, 16, 9, K::BitButton, true, {969, 970, 971, 971, 971, 971}, 0},
    {2840, 2, 10, 16, 9, K::BitButton, true, {972, 973, 974, 974, 974, 974}, 0},
    {2819, 2, 20, 16, 9, K::BitButton, true, {975, 976, 977, 977, 977, 977}, 0},
    {2820, 2, 29, 16, 9, K::BitButton, true, {978, 979, 980, 980, 980, 980}, 0},
    {2821, 2, 38, 16, 9, K::BitButton, true, {981, 982, 983, 983, 983, 983}, 0},
    {2822, 2, 48, 16, 9, K::BitButton, true, {984, 985, 987, 987, 987, 987}, 0},
    {2823, 2, 57, 16, 9, K::BitButton, true, {988, 989, 986, 986, 986, 986}, 0},
    {2824, 2, 66, 16, 9, K::BitButton, true, {990, 991, 992, 992, 992, 992}, 0},
    {2825, 2, 76, 16, 9, K::BitButton, true, {1193, 1194, 1195, 1195, 1195, 1195}, 0},
    {2826, 2, 85, 16, 9, K::BitButton, true, {1196, 1197, 1198, 1198, 1198, 1198}, 0},
    {2827, 2, 94, 16, 9, K::BitButton, true, {1199, 1200, 1201, 1201, 1201, 1201}, 0},
    {2828, 2, 104, 16, 9, K::BitButton, true, {1202, 1203, 1204, 1204, 1204, 1204}, 0},
};

// The result is kPageFixed followed by nine rows per band, band by band, with ids offset by the
// band index from the bases below. That gives 36 + 31 × 9 = 315 rows.
std::vector<CtrlRow> BuildPage() {
  std::vector<CtrlRow> rows(std::begin(kPageFixed), std::end(kPageFixed));
  // Example, band 3 with x 203: label 5283 at x 205, y 167; edit 5203 at x 202, 27 wide; its
  // hidden spin 5243 at x 203. The same edit-and-spin pattern repeats at y 193 (4503/4543) and y
  // 207 (5003/5043), then slider 5103 at x 206 and button 5323 at x 208.
  for (int i = 0; i < 31; ++i) {
    const int x = kColumnX[i];
    rows.push_back({5280 + i, x + 2, 167, 20, 8, K::Label, true, {}, 0});
    rows.push_back({5200 + i, x - 1, 178, 27, 9, K::NumEdit, true, {}, 0});
    rows.push_back({5240 + i, x, 178, 4, 9, K::NumSpin, false, {}, 0});
    rows.push_back({4500 + i, x - 1, 193, 27, 9, K::NumEdit, true, {}, 0});
    rows.push_back({4540 + i, x, 193, 4, 9, K::NumSpin, false, {}, 0});
    rows.push_back({5000 + i, x - 1, 207, 27, 9, K::NumEdit, true, {}, 0});
    rows.push_back({5040 + i, x, 207, 4, 9, K::NumSpin, false, {}, 0});
    rows.push_back({5100 + i, x + 3, 220, 18, 60, K::Slider, true, {615, 610, 0, 611, 613, 0}, 0});
    rows.push_back({5320 + i, x + 5, 286, 16, 12, K::XPButton, true, {8832, 8833, 8833, 8830, 8831, 8831}, 0});
  }
  return rows;
}

}  // namespace

// Out-of-range bands return -1 instead of indexing past the array; band 30 gives 987, band 31
// gives -1.
int BandColumnX(int band) { return band >= 0 && band < 31 ? kColumnX[band] : -1; }

// The function-local static is initialised once, on the first call; C++ makes that initialisation
// thread-safe. The returned reference stays valid for the rest of the run.
const std::vector<CtrlRow>& Page() {
  static const std::vector<CtrlRow> kRows = BuildPage();
  return kRows;
}
std::span<const CtrlRow> Strip() { return kStrip; }
std::span<const CtrlRow> MasterPanel() { return kMaster; }
std::span<const CtrlRow> SidePanel() { return kSide; }
std::span<const CtrlRow> OverlayColumn() { return kOverlay; }

// Linear scan that returns the first row with the id, or null when the id is absent or the span is
// empty.
const CtrlRow* Find(std::span<const CtrlRow> rows, int id) {
  for (const CtrlRow& r : rows)
    if (r.id == id) return &r;
  return nullptr;
}

}  // namespace outputtable
