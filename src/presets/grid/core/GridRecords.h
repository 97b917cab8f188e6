// The records of the grid: a cell, a cell id and a range, the item through
// which several fields of one cell are read or written, what the grid tells
// its owner, and the numbers every part of the grid shares (state bits, item
// mask, notification codes, mouse modes, scroll codes, key codes). No Qt, so
// the table and its geometry can be tested without a display.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

using COLORREF = uint32_t;

// A colour of a cell that is not its own: the grid's colour is used.
inline constexpr COLORREF kGridColourDefault = 0xFF000000;

// A font as a description: what new cells copy and what the window makes a
// real font of.
struct GridLogFont {
  std::string face;
  int height = 0;  // cell height in pixels
  int weight = 400;
  bool italic = false;
  bool operator==(const GridLogFont&) const = default;
};

namespace gridstate {
inline constexpr uint32_t kFocused = 0x01;
inline constexpr uint32_t kSelected = 0x02;
inline constexpr uint32_t kDropHilited = 0x04;
inline constexpr uint32_t kReadOnly = 0x08;
inline constexpr uint32_t kModified = 0x20;
}  // namespace gridstate

namespace gridmask {
inline constexpr uint32_t kText = 0x01;
inline constexpr uint32_t kImage = 0x02;
inline constexpr uint32_t kData = 0x04;
inline constexpr uint32_t kState = 0x08;
inline constexpr uint32_t kBkColour = 0x10;
inline constexpr uint32_t kTextColour = 0x20;
inline constexpr uint32_t kFormat = 0x40;
inline constexpr uint32_t kFont = 0x80;
}  // namespace gridmask

// Codes of the notifications to the owner.
namespace gridnotify {
inline constexpr int kItemChanging = -100;
inline constexpr int kItemChanged = -101;
inline constexpr int kDeleteItem = -103;
inline constexpr int kBeginLabelEdit = -105;
inline constexpr int kEndLabelEdit = -106;
inline constexpr int kBeginDrag = -109;
inline constexpr int kDblClk = -3;
}  // namespace gridnotify

// What a mouse or key operation under way is doing.
namespace gridmouse {
inline constexpr int kIdle = 0;
inline constexpr int kSelectAll = 1;
inline constexpr int kSelectColumns = 2;
inline constexpr int kSelectRows = 3;
inline constexpr int kSelectCells = 4;
inline constexpr int kEditOnRelease = 10;
inline constexpr int kDragOnRelease = 11;
inline constexpr int kDragging = 12;
}  // namespace gridmouse

// Scroll bars and their actions; a line left is a line up, and so on.
namespace gridscroll {
inline constexpr int kHorz = 0;
inline constexpr int kVert = 1;
inline constexpr int kLineUp = 0;
inline constexpr int kLineDown = 1;
inline constexpr int kPageUp = 2;
inline constexpr int kPageDown = 3;
inline constexpr int kThumbPosition = 4;
inline constexpr int kThumbTrack = 5;
inline constexpr int kTop = 6;
inline constexpr int kBottom = 7;
inline constexpr int kEndScroll = 8;
}  // namespace gridscroll

// Keys as the keyboard handler knows them.
namespace gridkey {
inline constexpr int kLButton = 0x01;
inline constexpr int kTab = 0x09;
inline constexpr int kPrior = 0x21;
inline constexpr int kNext = 0x22;
inline constexpr int kEnd = 0x23;
inline constexpr int kHome = 0x24;
inline constexpr int kLeft = 0x25;
inline constexpr int kUp = 0x26;
inline constexpr int kRight = 0x27;
inline constexpr int kDown = 0x28;
inline constexpr int kDelete = 0x2E;
inline constexpr int kBack = 0x08;
inline constexpr int kReturn = 0x0D;
inline constexpr int kEscape = 0x1B;
inline constexpr int kSpace = 0x20;
// Marks a typed character as a first key of an edit: '!' .. '(' share their
// codes with the navigation keys, and a typed one replaces the text.
inline constexpr int kTyped = 0x40000000;
}  // namespace gridkey

// Alignment bits of a cell's format, and the editor's matching styles.
namespace gridformat {
inline constexpr uint32_t kCenter = 0x01;
inline constexpr uint32_t kRight = 0x02;
}  // namespace gridformat
namespace gridedit {
inline constexpr int kLeft = 0;
inline constexpr int kCenter = 1;
inline constexpr int kRight = 2;
inline constexpr int kControlId = 8;
inline constexpr int kMaxTyped = 8;  // characters an installer can type
}  // namespace gridedit

// Drop effects of a drag.
namespace griddrop {
inline constexpr int kNone = 0;
inline constexpr int kCopy = 1;
inline constexpr int kMove = 2;
}  // namespace griddrop

// Mouse key flags the handlers take.
namespace gridmk {
inline constexpr unsigned kShift = 0x4;
inline constexpr unsigned kControl = 0x8;
}  // namespace gridmk

// Commands of the preset popup menu.
namespace gridcmd {
inline constexpr int kSaveAs = 713;
inline constexpr int kLoad = 714;
inline constexpr int kDelete = 715;
}  // namespace gridcmd

struct GridCell {
  uint32_t state = 0;
  uint32_t format = 0;
  std::string text;
  std::string secondText;
  int image = -1;
  COLORREF bkColour = kGridColourDefault;
  COLORREF textColour = kGridColourDefault;
  // Shared by every cell with an equal font, the grid's own mostly: a table
  // of 100,000 cells keeps one copy, not one each. None: the grid's font.
  std::shared_ptr<const GridLogFont> font;
  intptr_t data = 0;
};

struct GridCellId {
  int row = -1;
  int col = -1;
  bool operator==(const GridCellId&) const = default;
};

// Inclusive bounds; all -1 is no range.
struct GridCellRange {
  int minRow = -1, minCol = -1, maxRow = -1, maxCol = -1;
  bool operator==(const GridCellRange&) const = default;
  GridCellRange Intersect(const GridCellRange& o) const {
    return {minRow > o.minRow ? minRow : o.minRow, minCol > o.minCol ? minCol : o.minCol,
            maxRow < o.maxRow ? maxRow : o.maxRow, maxCol < o.maxCol ? maxCol : o.maxCol};
  }
};

struct GridItem {
  int row = 0;
  int col = 0;
  uint32_t mask = 0;
  uint32_t state = 0;
  uint32_t format = 0;
  std::string text;
  int image = -1;
  COLORREF bkColour = kGridColourDefault;
  COLORREF textColour = kGridColourDefault;
  intptr_t data = 0;
  GridLogFont font;
};

// What the grid sends its owner: which grid, the code and the cell.
struct GridNotify {
  const void* grid = nullptr;
  int ctrlId = 0;
  int code = 0;
  int row = -1;
  int col = -1;
};

// What the in-place editor sends the grid when an edit ends.
struct GridDispInfo {
  const void* grid = nullptr;
  int ctrlId = 0;
  int code = 0;
  GridItem item;
};

// The end of an in-place edit: the editor's text and the key that ended it.
inline GridDispInfo EndEditInfo(const void* grid, int row, int col, std::string text, unsigned lastKey) {
  GridDispInfo info;
  info.grid = grid;
  info.ctrlId = gridedit::kControlId;
  info.code = gridnotify::kEndLabelEdit;
  info.item.mask = gridmask::kText | gridmask::kData;
  info.item.row = row;
  info.item.col = col;
  info.item.text = std::move(text);
  info.item.data = lastKey;
  return info;
}

// Pixel rectangle. Client areas and areas to repaint have exclusive right
// and bottom edges, as the window system fills them; cell rectangles are
// inclusive (a cell at x of width w ends at x + w - 1).
struct GridRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const GridRect&) const = default;
};

struct GridSize {
  int cx = 0, cy = 0;
  bool operator==(const GridSize&) const = default;
};
