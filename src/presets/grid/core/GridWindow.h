// What the grid's table and geometry need of the window that shows them:
// the client size, the two scroll bars, repainting, the font's measures, the
// keyboard focus and mouse capture, the popup menu and the way to the owner.
// The Qt grid implements it; tests use a stub.
#pragma once

#include <string>

#include "presets/grid/core/GridRecords.h"

struct GridFontMetrics {
  int height = 0;        // character cell height
  int leading = 0;       // external leading
  int avgCharWidth = 0;
  int spaceWidth = 0;    // width of one " "
};

class IGridWindow {
 public:
  virtual ~IGridWindow() = default;

  // False until the window exists (and after it is gone).
  virtual bool HasWindow() const = 0;
  // Client area, without the scroll bars.
  virtual GridSize ClientSize() const = 0;

  // Scroll bars (gridscroll::kHorz, kVert), in pixels of the scrolling area.
  // track: the thumb's position while it is dragged.
  virtual int GetScrollPos(int bar, bool track) const = 0;
  // Clamped to the range; false when the position did not change.
  virtual bool SetScrollPos(int bar, int pos) = 0;
  virtual int GetScrollMax(int bar) const = 0;
  // Range 0 .. max, page the visible length.
  virtual void SetScrollRange(int bar, int max, int page) = 0;

  // Repainting; areas have exclusive right and bottom edges.
  virtual void InvalidateAll() = 0;
  virtual void InvalidateRect(const GridRect& r) = 0;
  // Moves what is shown in `area` by (dx, dy); the part uncovered is
  // repainted by the caller's own invalidation.
  virtual void ScrollClient(int dx, int dy, const GridRect& area) = 0;

  virtual GridFontMetrics FontMetrics(const GridLogFont& font) const = 0;
  virtual GridSize TextExtent(const GridLogFont& font, const std::string& text) const = 0;

  virtual bool HasFocus() const = 0;
  virtual void TakeFocus() = 0;
  virtual bool HasCapture() const = 0;
  virtual void SetCapture(bool on) = 0;
  // The pointer in client coordinates; false when it cannot be read.
  virtual bool CursorPos(int& x, int& y) const = 0;
  virtual void KillTimer(int id) = 0;

  // Scroll actions run after the current handler returns, count times.
  virtual void PostScroll(int bar, int code, int count) = 0;
  // Shows the preset popup menu at client point (x, y) and returns the
  // command chosen, 0 for none. Item 715 has its text when this runs.
  virtual int TrackPresetMenu(int x, int y) = 0;

  // The owner: notifications are answered at once, the click and the menu
  // command reach it after the current handler returns.
  virtual long NotifyOwner(const GridNotify& n) = 0;
  virtual void PostClickToOwner() = 0;
  virtual void PostCommandToOwner(int command) = 0;
  virtual int ControlId() const = 0;
};
